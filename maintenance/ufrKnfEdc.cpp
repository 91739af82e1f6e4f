/*
 * Edits the program's configuration record in a tabbed form: approval field captions, mail
 * settings and free weekend days. The constructor creates the controls, SetControls ties them to
 * columns by name and Prepare names the table and key, so a new setting needs both a control and a
 * registration. The encryption choice is the exception: it is registered without a control and
 * carried by AfterLoad and BeforeSave. The two mail buttons bypass the record and send what the
 * edits hold at that moment, so settings can be tried before they are saved.
 */
#include "maintenance/ufrKnfEdc.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "calendar/uEmail.h"
#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/uLogAppCtl.h"
#include "framework/uInterface.h"
#include "maintenance/ufmDwlLst.h"
#include "maintenance/ufrMailDialog.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/DbError.h"
#include "platform/ui/ModalSeam.h"

namespace maintenance {

namespace {

// Serves as both the subject and the body of the test message.
const QString kTestMessage = QStringLiteral("Wiaodmosc testowa z programu ZELM");

// Creates an edit owned by parent. The length limit is the caller's only guard on the text's size,
// and the minimum width of 260 can be lowered afterwards, as is done for the port.
TXEdit* textEdit(QWidget* parent, const char* name, int length) {
    auto* edit = new TXEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->SetLengthLimit(length);
    edit->setMinimumWidth(260);
    return edit;
}

// A caption and its edit on the next row of the grid.
void addRow(QGridLayout* grid, const QString& caption, QWidget* control) {
    // An empty QGridLayout already reports one row, so the first call fills row 1, the next row 2
    // and so on; row 0 stays empty and takes no space. The label gets the control's parent, so the
    // control must already have one.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(caption, control->parentWidget()), row, 0, Qt::AlignRight);
    grid->addWidget(control, row, 1);
}

}  // namespace

TfrKnfEdc::TfrKnfEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrKnfEdc"));
    // The form shows its fields on the tabs of pcDetails instead, which are made visible at the
    // end of the constructor.
    paClient->hide();

    // "Zamówienia": the approval fields.
    auto* orders = new QWidget;
    auto* ordersLayout = new QVBoxLayout(orders);
    auto* approval = new QGroupBox(QStringLiteral("Akceptacja"), orders);
    auto* approvalGrid = new QGridLayout(approval);
    // Addresses of the member pointers, so that the loop below can assign edZam1 to edZam3 through
    // one reference.
    TXEdit** captions[] = {&edZam1, &edZam2, &edZam3};
    for (int field = 1; field <= 3; ++field) {
        TXEdit*& edit = *captions[field - 1];
        // The temporary Latin-1 name lives until the end of this statement, and textEdit turns it
        // into a QString before that, so the raw pointer is not kept.
        edit = textEdit(approval, QStringLiteral("edZam%1").arg(field).toLatin1().constData(), 50);
        auto* statuses = new QPushButton(QStringLiteral("Definicje statusów"), approval);
        statuses->setObjectName(QStringLiteral("btStatusy%1").arg(field));
        approvalGrid->addWidget(new QLabel(QStringLiteral("Nazwa pola %1 ").arg(field), approval),
                                field - 1, 0, Qt::AlignRight);
        approvalGrid->addWidget(edit, field - 1, 1);
        approvalGrid->addWidget(statuses, field - 1, 2);
        // The field number is captured by value, because the loop variable is gone by the time a
        // button is clicked.
        core::Connect(statuses, &QPushButton::clicked, this,
                      [this, field] { DefinicjeStatusowClick(field); });
    }
    ordersLayout->addWidget(approval);
    ordersLayout->addStretch(1);

    // "Poczta elektroniczna": the mail server and the sender.
    auto* mail = new QWidget;
    auto* mailLayout = new QVBoxLayout(mail);
    auto* server = new QGroupBox(QStringLiteral("Konfiguracja serwera SMTP"), mail);
    auto* serverGrid = new QGridLayout(server);
    edServer = textEdit(server, "edServer", 50);
    edLogin = textEdit(server, "edLogin", 50);
    edPassword = textEdit(server, "edPassword", 50);
    core::SetPasswordBox(edPassword);
    // The echo mode changes only what is displayed; text() still returns the real password, which
    // currentServerSettings relies on.
    edPassword->setEchoMode(QLineEdit::Password);
    // Five characters are enough for 65535 but also admit 99999, so Validate still has to check
    // the range.
    edPort = textEdit(server, "edPort", 5);
    edPort->SetNumbersOnly(true);
    edPort->SetDigits(-1);
    edPort->setMinimumWidth(60);
    cbSzyfrowanie = new TXComboBox(server);
    cbSzyfrowanie->setObjectName(QStringLiteral("cbSzyfrowanie"));
    // The order matters: currentServerSettings passes the position as the number, 0 for "Brak", 1
    // for "SSLv3" and 2 for "TLSv1". Moving an item or inserting one before the others changes
    // what settings already stored mean.
    cbSzyfrowanie->addItems(
        {QStringLiteral("Brak"), QStringLiteral("SSLv3"), QStringLiteral("TLSv1")});
    addRow(serverGrid, QStringLiteral("Serwer SMTP  "), edServer);
    addRow(serverGrid, QStringLiteral("Login  "), edLogin);
    addRow(serverGrid, QStringLiteral("Hasło "), edPassword);
    addRow(serverGrid, QStringLiteral("Port "), edPort);
    // The row just added is the last one, hence rowCount() - 1. Left alignment keeps the short
    // field from being stretched across the column.
    serverGrid->itemAtPosition(serverGrid->rowCount() - 1, 1)->setAlignment(Qt::AlignLeft);
    addRow(serverGrid, QStringLiteral("Szyfrowanie "), cbSzyfrowanie);
    serverGrid->itemAtPosition(serverGrid->rowCount() - 1, 1)->setAlignment(Qt::AlignLeft);
    auto* test = new QPushButton(QStringLiteral("Test połączenia"), server);
    test->setObjectName(QStringLiteral("btTest"));
    auto* message = new QPushButton(QStringLiteral("Wiadomość testowa"), server);
    message->setObjectName(QStringLiteral("btWiadomosc"));
    btTest = test;
    btWiadomosc = message;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(test);
    buttons->addWidget(message);
    // The five rows above occupy 1 to 5, so rowCount() is 6 here and the buttons go into row 6,
    // across both columns.
    serverGrid->addLayout(buttons, serverGrid->rowCount(), 0, 1, 2);
    core::Connect(test, &QPushButton::clicked, this, &TfrKnfEdc::btTestClick);
    core::Connect(message, &QPushButton::clicked, this, &TfrKnfEdc::btWiadomoscClick);

    auto* other = new QGroupBox(QStringLiteral("Inne ustawienia"), mail);
    auto* otherGrid = new QGridLayout(other);
    edNadawca = textEdit(other, "edNadawca", 50);
    edEmailNadawcy = textEdit(other, "edEmailNadawcy", 50);
    meStopka = new QPlainTextEdit(other);
    meStopka->setObjectName(QStringLiteral("meStopka"));
    meStopka->setFixedHeight(70);
    core::Connect(meStopka, &QPlainTextEdit::textChanged, this, [this] {
        // The column holds 1000 characters.
        const QString text = meStopka->toPlainText();
        // setPlainText emits textChanged again, so this handler re-enters once; the text then has
        // exactly 1000 characters and the condition stops it. A pasted text of 1003 characters
        // loses its last three. The cursor is moved because setPlainText puts it back at the
        // start.
        if (text.size() > 1000) {
            meStopka->setPlainText(text.left(1000));
            meStopka->moveCursor(QTextCursor::End);
        }
    });
    addRow(otherGrid, QStringLiteral("Nazwa nadawcy "), edNadawca);
    addRow(otherGrid, QStringLiteral("E-mail nadawcy "), edEmailNadawcy);
    // The row is taken once, since adding the label raises rowCount() and a second call would put
    // the footer's edit one row lower. addRow is not used because this caption is aligned to the
    // top of a tall field.
    const int footerRow = otherGrid->rowCount();
    otherGrid->addWidget(new QLabel(QStringLiteral("Stopka/sygnatura "), other), footerRow, 0,
                         Qt::AlignRight | Qt::AlignTop);
    otherGrid->addWidget(meStopka, footerRow, 1);
    mailLayout->addWidget(server);
    mailLayout->addWidget(other);
    mailLayout->addStretch(1);

    // "Dni Wolne": the free weekend days; the list is put below them on the first visit.
    auto* daysOff = new QWidget;
    auto* daysOffLayout = new QVBoxLayout(daysOff);
    cbWolnaSobota = new QCheckBox(QStringLiteral("Czy sobota jest dniem wolnym"), daysOff);
    cbWolnaSobota->setObjectName(QStringLiteral("cbWolnaSobota"));
    cbWolnaNiedziela = new QCheckBox(QStringLiteral("Czy niedziela jest dniem wolnym"), daysOff);
    cbWolnaNiedziela->setObjectName(QStringLiteral("cbWolnaNiedziela"));
    daysOffLayout->addWidget(cbWolnaSobota);
    daysOffLayout->addWidget(cbWolnaNiedziela);

    // The order of these calls sets the tab indexes: the days off come third, at index 2, which is
    // what DaysOffTab holds and TabChanged compares with.
    pcDetails->addTab(orders, QStringLiteral("Zamówienia"));
    pcDetails->addTab(mail, QStringLiteral("Poczta elektroniczna"));
    pcDetails->addTab(daysOff, QStringLiteral("Dni Wolne"));
    pcDetails->show();
    paDetIn->show();
    resize(560, 520);
}

// Checks the port alone. For text that is not a number toInt clears ok; "70000" converts but fails
// the range, as does "0", while "587" passes. Blanks around the number are trimmed, so a field of
// blanks counts as empty. A failure is shown at edPort and false is returned.
bool TfrKnfEdc::Validate() {
    // A port may stay empty (no mail is sent then); a given one is a TCP port.
    const QString port = FieldValue(QStringLiteral("SMTP_PORT_NUMBER")).trimmed();
    bool ok = port.isEmpty();
    if (!ok) {
        const int number = port.toInt(&ok);
        ok = ok && number >= 1 && number <= 65535;
    }
    if (!ok)
        ShowFieldError(QStringLiteral("Numer portu musi być liczbą od 1 do 65535!"), edPort);
    return ok;
}

// Ties each column of the record to its control and data type. The controls must exist by now,
// since their pointers are copied into the table below.
int TfrKnfEdc::SetControls() {
    const std::pair<const char*, QWidget*> texts[] = {{"ZAM1_KNF", edZam1},
                                                      {"ZAM2_KNF", edZam2},
                                                      {"ZAM3_KNF", edZam3},
                                                      {"SMTP_SERVER", edServer},
                                                      {"SMTP_LOGIN", edLogin},
                                                      {"SMTP_PASSWORD", edPassword},
                                                      {"SMTP_NADAWCA_NAZWA", edNadawca},
                                                      {"SMTP_NADAWCA_MAIL", edEmailNadawcy},
                                                      {"SMTP_STOPKA", meStopka}};
    for (const auto& [field, control] : texts)
        RegisterControl(QLatin1String(field), QString(), core::TD_TEKST, control);
    RegisterControl(QStringLiteral("SMTP_PORT_NUMBER"), QString(), core::TD_CALKOWITA, edPort);
    // No control is given because the value is a list position, not a text: AfterLoad shows it and
    // BeforeSave writes it. The column must still be registered under the same name those two use.
    RegisterControl(QStringLiteral("SMTP_SECURE_CONNECTION"), QStringLiteral("0"),
                    core::TD_CALKOWITA, nullptr);
    RegisterControl(QStringLiteral("WOLNA_SOBOTA"), QStringLiteral("0"), core::TD_LOGICZNY,
                    cbWolnaSobota);
    RegisterControl(QStringLiteral("WOLNA_NIEDZIELA"), QStringLiteral("0"), core::TD_LOGICZNY,
                    cbWolnaNiedziela);
    return 1;
}

// Names the table and its key column for the base editor. Both titles are the same, as the window
// reads alike for a new and an existing record.
int TfrKnfEdc::Prepare() {
    TableName = QStringLiteral("KONFIGURACJA");
    KeyField = QStringLiteral("ID_KNF");
    TitleNew = QStringLiteral("KONFIGURACJA PROGRAMU");
    TitleEdit = QStringLiteral("KONFIGURACJA PROGRAMU");
    return 1;
}

// Puts the encryption choice into the values about to be saved, as no registered control supplies
// it.
int TfrKnfEdc::BeforeSave(core::TStringMap& values) {
    values[QStringLiteral("SMTP_SECURE_CONNECTION")] = cbSzyfrowanie->positionToSave();
    return 1;
}

// The counterpart of BeforeSave: selects the encryption item from the loaded value, with position
// 0 as the fallback.
int TfrKnfEdc::AfterLoad(core::TStringMap& values) {
    cbSzyfrowanie->showStoredPosition(
        core::PeekMapValue(&values, QStringLiteral("SMTP_SECURE_CONNECTION")), 0);
    return 1;
}

// Acts only on the days-off tab; the other two hold plain controls built by the constructor and
// need nothing on a visit.
void TfrKnfEdc::TabChanged(int tabIndex) {
    if (tabIndex != DaysOffTab)
        return;
    core::TStringMap params;
    Interface::EdcDetListSimple<TfmDwlLst>(&params, this, DaysOffTab);
}

// Opens the status list through the warehouse module's service, so this form needs no header of
// that list. The field number goes both into the title and into NUMER_ZST: for field 2 the title
// ends in "pola 2" and NUMER_ZST is "2".
void TfrKnfEdc::DefinicjeStatusowClick(int field) {
    const QString number = QString::number(field);
    core::TStringMap params{
        {QStringLiteral("_@TITLE#"), QStringLiteral("Definicje statusów dla pola ") + number},
        {QStringLiteral("_@ZAMKNIJ#"), QStringLiteral("1")},
        {QStringLiteral("ZALEZNA"), QStringLiteral("1")},
        {QStringLiteral("NUMER_ZST"), number}};
    core::CallModuleService(core::ModuleServices().warehouse.OrderStatusList, 0, &params,
                            static_cast<QWidget*>(this));
}

// Reads the edits, not the stored record, so unsaved changes are included. The prefix suits the
// receiver: "_" gives "_SMTP_SERVER" for the connection test, an empty one gives "SMTP_SERVER" for
// the message. A combo box without a selection has index -1, which qMax turns into 0, "Brak".
core::TStringMap TfrKnfEdc::currentServerSettings(const QString& prefix) const {
    return {{prefix + QStringLiteral("SMTP_SERVER"), edServer->text()},
            {prefix + QStringLiteral("SMTP_LOGIN"), edLogin->text()},
            {prefix + QStringLiteral("SMTP_PASSWORD"), edPassword->text()},
            {prefix + QStringLiteral("SMTP_PORT_NUMBER"), edPort->text()},
            {prefix + QStringLiteral("SMTP_SECURE_CONNECTION"),
             QString::number(qMax(0, cbSzyfrowanie->currentIndex()))}};
}

// Only the result 1 counts as success; every other result leads to the box asking to check the
// settings.
void TfrKnfEdc::btTestClick() {
    core::TStringMap settings = currentServerSettings(QStringLiteral("_"));
    if (calendar::TestSmtpConnection(&settings) == 1)
        core::ShowAlert(core::AlertInfo, QStringLiteral(" Połączenie z serwerem jest poprawnie. "));
    else
        core::ShowAlert(core::AlertInfo,
                        QStringLiteral(" Nie udało się nawązać połączenia z serwerem. Sprawdź "
                                       "poprawność ustawień serwera SMTP. "));
}

// Collects the message from the edits, asks for the address in TfrMailDialog, then sends it and
// reports the outcome. Cancelling the dialog ends the method silently. The footer is not put into
// the message here, not even an edited one.
void TfrKnfEdc::btWiadomoscClick() {
    core::TStringMap message = currentServerSettings(QString());
    message[QStringLiteral("SMTP_NADAWCA_NAZWA")] = edNadawca->text();
    message[QStringLiteral("SMTP_NADAWCA_MAIL")] = edEmailNadawcy->text();
    message[QStringLiteral("TEMAT_EML")] = kTestMessage;
    message[QStringLiteral("TRESC_EML")] = kTestMessage;
    message[QStringLiteral("ZALACZNIK")] = QString();

    // objects and answer are declared before the dialog because it is given their addresses; being
    // destroyed in reverse order, they outlive it.
    const core::TObjectMap objects;
    core::TStringMap answer;
    TfrMailDialog dialog(nullptr, &objects, &answer);
    if (platform::ui::ShowModal(&dialog) != QDialog::Accepted || dialog.Accepted() != 1)
        return;
    // Writes the typed address into answer under ADRES_EML, so it has to run before the next line
    // reads that key.
    dialog.StoreParams();
    message[QStringLiteral("ADRES_EML")] = core::PeekMapValue(&answer, QStringLiteral("ADRES_EML"));
    // Starts at a value other than 1, so only a result returned by SendEmail can report success.
    int sent = -1;
    try {
        sent = calendar::SendEmail(message);
    } catch (const platform::db::DbError& e) {
        // The footer not read: nothing was sent, the cause told once.
        core::ShowFailure(e, QStringLiteral("Nie wysłano wiadomości testowej."));
        return;
    }
    if (sent == 1)
        core::ShowAlert(core::AlertInfo, QStringLiteral(" Wiadomość wysłana poprawnie. "));
    else
        core::ShowAlert(core::AlertInfo,
                        QStringLiteral(" Nie udało się wysłać wiadomości testowej. "));
}

}  // namespace maintenance
