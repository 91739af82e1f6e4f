/*
 * Lets the user add or edit one row of dzialania: an activity that falls due after a number of
 * units, with a reminder range around that point. The caller sets EditMode and the machine's or
 * activity's id after construction; Open, or else the first show, then fills the form through
 * FormShow. On OK the boxes are validated and either inserted as a new row or compared with the
 * row as read, which m_columns keeps, so that an update writes what changed. A failed write leaves
 * the dialog open.
 */
#include "analyses/ufrCzasDzialanie.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "analyses/DialogParts.h"
#include "core/CardColumns.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/UserSession.h"
#include "core/WriteTransaction.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "framework/ListaElementowFormUnit.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/DbError.h"
#include "platform/db/JetValue.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/GradientPanel.h"
#include "platform/ui/Icons.h"

namespace analyses {

namespace {

// Makes a box for a whole number. Twelve typed digits stay far below the limit of qint64, so
// wholeNumber can't overflow on them.
TXEdit* numberEdit(QWidget* parent, const QString& name) {
    auto* edit = new TXEdit(parent);
    edit->setObjectName(name);
    edit->SetNumbersOnly(true);
    edit->SetDigits(0);
    edit->SetLengthLimit(12);
    return edit;
}

// The whole number typed or read, or -1 when the box holds none.
qint64 wholeNumber(const TXEdit* edit) {
    // The conversion refuses empty text, fractions and numbers too large for qint64, and a
    // negative number also gives -1. Callers therefore test for less than zero; zero itself is a
    // valid entry.
    bool ok = false;
    const qint64 value = edit->TextToSave().trimmed().toLongLong(&ok);
    return ok && value >= 0 ? value : -1;
}

// The reminder's bounds against the point the activity falls due: the message of the one
// they break, else an empty text.
QString boundsText(qint64 from, qint64 due, qint64 to) {
    // The start must lie strictly before the due point, while the end may coincide with it. For an
    // activity due at 500, the range 450 to 500 passes, a start of 500 gives the first message and
    // an end of 499 the second. The start is tested first, so one message is given even when both
    // are wrong.
    if (from >= due)
        return QStringLiteral("Przypomnienie musi zaczynać się przed planowanym przeglądem !");
    if (to < due)
        return QStringLiteral("Przypomnienie nie może się konczyć przed planowanym przegladem!");
    return QString();
}

// The same of the stored row; a bound stored as no whole number is none to compare.
QString storedBoundsText(const core::TStringMap& row) {
    bool ok[3] = {false, false, false};
    const qint64 from =
        core::PeekMapValue(&row, QStringLiteral("PRZYP_OD_DZI")).trimmed().toLongLong(&ok[0]);
    const qint64 due =
        core::PeekMapValue(&row, QStringLiteral("PRZEG_PO_DZI")).trimmed().toLongLong(&ok[1]);
    const qint64 to =
        core::PeekMapValue(&row, QStringLiteral("PRZYP_DO_DZI")).trimmed().toLongLong(&ok[2]);
    // The flags tell a stored zero from text that failed to convert, since toLongLong gives 0 for
    // both. An empty result means no objection, so a row with a missing bound passes this rule.
    return ok[0] && ok[1] && ok[2] ? boundsText(from, due, to) : QString();
}

}  // namespace

// Builds the controls, their signals and the column bindings. The record is not read here, because
// EditMode and the ids can only be set once the object exists; FormShow does that later.
TfrCzasDzialanie::TfrCzasDzialanie(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrCzasDzialanie"));
    setWindowTitle(QStringLiteral("Działania"));
    // CustomizeWindowHint turns off the default title bar hints, which leaves a title without a
    // close button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QVBoxLayout* headerLayout = nullptr;
    laHeader = AddDialogHeader(this, layout, QStringLiteral("Nowe działanie"),
                               QStringLiteral("laHeader"), &headerLayout);
    auto* Label3 = new QLabel(
        QStringLiteral("Należy wypełnić zgodnie z dokumentacją techniczno - ruchową"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    platform::ui::setTextColor(Label3, Qt::white);
    headerLayout->addWidget(Label3);

    auto* client = new QWidget(this);
    auto* form = new QFormLayout(client);
    form->setContentsMargins(12, 10, 12, 10);
    form->setLabelAlignment(Qt::AlignRight);
    laKodMas = new QLabel(client);
    laKodMas->setObjectName(QStringLiteral("laKodMas"));
    form->addRow(QStringLiteral("Kod Maszyny:"), laKodMas);
    laNazwaMas = new QLabel(client);
    laNazwaMas->setObjectName(QStringLiteral("laNazwaMas"));
    laNazwaMas->setWordWrap(true);
    form->addRow(QStringLiteral("Nazwa Maszyny:"), laNazwaMas);

    auto* typeRow = new QHBoxLayout;
    xedTyp = new TXEdit(client);
    xedTyp->setObjectName(QStringLiteral("xedTyp"));
    xedTyp->SetLengthLimit(50);
    // Only digits from the keyboard: a type name comes from the pick list.
    xedTyp->SetNumbersOnly(true);
    // The content is a name, even if it is typed in digits, so it must not be read as a number.
    xedTyp->SetReadAsNumber(false);
    xedTyp->SetDigits(0);
    sbSzukajWytworce = new platform::ui::TFlatButton(client);
    sbSzukajWytworce->setObjectName(QStringLiteral("sbSzukajWytworce"));
    sbSzukajWytworce->setToolTip(QStringLiteral("Wybierz"));
    sbSzukajWytworce->setIcon(platform::ui::Icon("edit-find"));
    sbSzukajWytworce->setFixedSize(24, 24);
    typeRow->addWidget(xedTyp, 1);
    typeRow->addWidget(sbSzukajWytworce);
    form->addRow(QStringLiteral("Typ Działania:"), typeRow);

    ckOkresowe = new QCheckBox(QStringLiteral("Działanie okresowe"), client);
    ckOkresowe->setObjectName(QStringLiteral("ckOkresowe"));
    form->addRow(QString(), ckOkresowe);

    auto* nRow = new QHBoxLayout;
    xedPo = numberEdit(client, QStringLiteral("xedPo"));
    cbbJednostka = new TXComboBox(client);
    cbbJednostka->setObjectName(QStringLiteral("cbbJednostka"));
    // The three units are suggestions: another may be typed, and Validate only asks that the text
    // is not blank. This call must come before lineEdit() is used below, since a combo box that is
    // not editable returns null there.
    cbbJednostka->setEditable(true);
    cbbJednostka->addItems({QStringLiteral("Rh"), QStringLiteral("Szt"), QStringLiteral("Km")});
    cbbJednostka->lineEdit()->setMaxLength(20);
    cbbJednostka->setToolTip(QStringLiteral("Jednostka"));
    nRow->addWidget(xedPo, 1);
    nRow->addWidget(cbbJednostka);
    Label2 = new QLabel(QStringLiteral("Po:"), client);
    Label2->setObjectName(QStringLiteral("Label2"));
    form->addRow(Label2, nRow);

    auto* fromRow = new QHBoxLayout;
    xedOd = numberEdit(client, QStringLiteral("xedOd"));
    laJedn1 = new QLabel(client);
    laJedn1->setObjectName(QStringLiteral("laJedn1"));
    laJedn1->setMinimumWidth(40);
    fromRow->addWidget(new QLabel(QStringLiteral("Od:"), client));
    fromRow->addWidget(xedOd, 1);
    fromRow->addWidget(laJedn1);
    fromRow->addSpacing(10);
    xedDo = numberEdit(client, QStringLiteral("xedDo"));
    laJedn2 = new QLabel(client);
    laJedn2->setObjectName(QStringLiteral("laJedn2"));
    laJedn2->setMinimumWidth(40);
    fromRow->addWidget(new QLabel(QStringLiteral("Do:"), client));
    fromRow->addWidget(xedDo, 1);
    fromRow->addWidget(laJedn2);
    form->addRow(QStringLiteral("Przypomnienie "), fromRow);

    ckWyk = new QCheckBox(QStringLiteral("Do wykonania"), client);
    ckWyk->setObjectName(QStringLiteral("ckWyk"));
    ckWyk->setToolTip(QStringLiteral(
        "Zaznaczona opcja spowoduje wyświetlenie działania \r\nna czerwono na liście działań"));
    form->addRow(QString(), ckWyk);
    meOpis = new LimitedMemo(255, client);
    meOpis->setObjectName(QStringLiteral("meOpis"));
    meOpis->setFixedHeight(70);
    form->addRow(QStringLiteral("  Uwagi: "), meOpis);
    layout->addWidget(client, 1);

    paZmiany = new QLabel(this);
    paZmiany->setObjectName(QStringLiteral("paZmiany"));
    paZmiany->setContentsMargins(12, 2, 12, 2);
    layout->addWidget(paZmiany);
    // There is no record yet; LoadActivity calls this again with the row it read.
    core::ShowLastChange(paZmiany, nullptr);

    AddOkCancelBar(this, layout, QStringLiteral("&Zatwierdź"),
                   platform::ui::Icon(QStyle::SP_DialogOkButton), &sbOK, &sbAnuluj);
    setMinimumWidth(460);

    // The signal is clicked, which setChecked does not emit. Code that sets the box itself must
    // call ckOkresoweClick afterwards, as LoadActivity does.
    core::Connect(ckOkresowe, &QAbstractButton::clicked, this, &TfrCzasDzialanie::ckOkresoweClick);
    core::Connect(ckWyk, &QAbstractButton::clicked, this, &TfrCzasDzialanie::ckOkresoweClick);
    // This signal comes for a picked unit, a typed one and one set by code, so the labels beside
    // the reminder boxes follow all three.
    core::Connect(cbbJednostka, &QComboBox::currentTextChanged, this,
                  &TfrCzasDzialanie::cbbJednostkaChange);
    core::Connect(sbSzukajWytworce, &QAbstractButton::clicked, this,
                  &TfrCzasDzialanie::sbSzukajWytworceClick);
    core::Connect(sbOK, &QAbstractButton::clicked, this, &TfrCzasDzialanie::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TfrCzasDzialanie::sbAnulujClick);

    // The eight columns bound here are the ones activityColumns lists for the update. A column
    // added to or renamed in one place has to be changed in the other too.
    m_columns = new core::CardColumns(this);
    m_columns->bind(QStringLiteral("nazwa_dzi"), xedTyp);
    m_columns->bind(QStringLiteral("okresowe_dzi"), ckOkresowe);
    m_columns->bind(QStringLiteral("przeg_po_dzi"), xedPo);
    m_columns->bind(QStringLiteral("jednostka_dzi"), cbbJednostka);
    m_columns->bind(QStringLiteral("przyp_od_dzi"), xedOd);
    m_columns->bind(QStringLiteral("przyp_do_dzi"), xedDo);
    m_columns->bind(QStringLiteral("opis_dzi"), meOpis);
    m_columns->bind(QStringLiteral("wykonac_dzi"), ckWyk);
    // The bounds are checked again on the row as the save stores it, another workstation's
    // change of one of them included.
    m_columns->check().addRule(storedBoundsText, core::AlertWarning);
}

void TfrCzasDzialanie::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog gets a show event each time it is shown again. Without the flag a second one would
    // refill the form over what the user had typed.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

bool TfrCzasDzialanie::Open() {
    // Set before the read, so that the show event that follows does not fill the form a second
    // time, even when the read failed.
    m_shown = true;
    return core::ReadWhole([this] { FormShow(); });
}

void TfrCzasDzialanie::FormShow() {
    cbbJednostka->setEditText(QString());
    // Called directly because setting an already empty text emits no change signal, and the unit
    // labels must still be brought in line.
    cbbJednostkaChange();
    if (EditMode) {
        LoadActivity(ActivityId);
        laHeader->setText(QStringLiteral("Edycja Działania"));
        ckWyk->setVisible(true);
    } else {
        ShowMachine(MachineId);
        ckWyk->setChecked(false);
        // The insert does not write wykonac_dzi, so the box is offered only when an existing
        // activity is edited.
        ckWyk->setVisible(false);
    }
}

void TfrCzasDzialanie::ShowMachine(const QString& machineId) {
    const QString id = core::SqlId(machineId);
    // With an unusable id, or when no machine is found, the two labels keep the text they had.
    if (id.isEmpty())
        return;
    core::TStringMap row;
    if (core::SelectToMap(&row, QStringLiteral(" select kod_mas, nazwa_mas from maszyny where "
                                               "id_mas = ") +
                                    id + QStringLiteral("  ")) < 1)
        return;
    laKodMas->setText(core::PeekMapValue(&row, QStringLiteral("KOD_MAS")));
    laNazwaMas->setText(core::PeekMapValue(&row, QStringLiteral("NAZWA_MAS")));
}

void TfrCzasDzialanie::LoadActivity(const QString& activityId) {
    // What the record's reading sets in the controls is no change.
    const StoredValue::LoadScope load;
    const QString id = core::SqlId(activityId);
    if (id.isEmpty())
        return;
    core::TStringMap row;
    // The columns are closed before the read and opened again as the last step. A record that is
    // not found therefore returns with them still closed, rather than open on an earlier row.
    m_columns->closed();
    if (core::SelectToMap(&row, QStringLiteral(" select * from dzialania where id_dzi = ") + id +
                                    QStringLiteral(" ")) < 1)
        return;
    // The row as read is what the save compares with.
    m_columns->remember(QStringLiteral("dzialania"), QStringLiteral("id_dzi"), id, row);
    const auto value = [&row](const char* column) {
        return core::PeekMapValue(&row, QString::fromLatin1(column));
    };
    xedTyp->setText(value("NAZWA_DZI"));
    ckOkresowe->setChecked(platform::db::jetTruth(value("OKRESOWE_DZI")));
    // Numbers read are shown without exponent and saved as read until changed.
    xedPo->ShowStoredValue(value("PRZEG_PO_DZI"));
    cbbJednostka->setEditText(value("JEDNOSTKA_DZI"));
    xedOd->ShowStoredValue(value("PRZYP_OD_DZI"));
    xedDo->ShowStoredValue(value("PRZYP_DO_DZI"));
    // The machine comes from the record, so editing needs ActivityId alone and does not look at
    // MachineId.
    ShowMachine(value("ID_MAS_DZI"));
    ckWyk->setChecked(platform::db::jetTruth(value("WYKONAC_DZI")));
    meOpis->setPlainText(value("OPIS_DZI"));
    // Both are called by hand: setChecked above emitted no click, and a unit equal to the text
    // already shown emitted no change.
    ckOkresoweClick();
    cbbJednostkaChange();
    core::ShowLastChange(paZmiany, &row);
    // From here on, what a control is given is a change of its column.
    m_columns->opened(false);
}

void TfrCzasDzialanie::ckOkresoweClick() {
    // "Co" means every and suits a periodic activity; "Po" means after and suits one that is not
    // repeated.
    Label2->setText(ckOkresowe->isChecked() ? QStringLiteral("Co:") : QStringLiteral("Po:"));
}

void TfrCzasDzialanie::cbbJednostkaChange() {
    // Both reminder bounds are counted in the unit of the due value, so the labels repeat it.
    laJedn1->setText(cbbJednostka->currentText());
    laJedn2->setText(cbbJednostka->currentText());
}

void TfrCzasDzialanie::sbSzukajWytworceClick() {
    TListaElementowForm list(this);
    const QStringList answer = list.Execute(
        QStringLiteral("id_tdz"), QStringLiteral("nazwa_tdz"), QStringLiteral("opis_tdz"),
        QStringLiteral("typdzialania"), QString(), QStringLiteral("Typ działania"),
        QStringLiteral("Opis"), QStringLiteral("Typy Działań"), true);
    // Entry 3 is the outcome and entry 1 the text taken as the type. value() gives an empty string
    // beyond the end of the list, so a shorter answer counts as not confirmed and xedTyp keeps its
    // text.
    if (answer.value(3) == QLatin1String("OK"))
        xedTyp->setText(answer.value(1));
}

bool TfrCzasDzialanie::Validate() {
    // Returns false so that a failed check can show its message and leave Validate in one
    // statement. The texts hold Polish letters in narrow literals, hence fromUtf8.
    const auto warn = [](const char* text) {
        core::ShowAlert(core::AlertWarning, QString::fromUtf8(text));
        return false;
    };
    if (xedTyp->text().trimmed().isEmpty())
        return warn("Proszę wybrać/wpisać typ działania!");
    if (wholeNumber(xedPo) < 0)
        return warn("Proszę wpisać wartość po jakiej ma nastąpić działanie!");
    if (cbbJednostka->currentText().trimmed().isEmpty())
        return warn("Proszę wybrać/wpisać jednostkę!");
    if (wholeNumber(xedOd) < 0)
        return warn(
            "Proszę wpisać po przekroczeniu jakiej wartości ma być wyświetlane przypomnienie!");
    if (wholeNumber(xedDo) < 0)
        return warn("Proszę wpisać do jakiej wartości ma być wyświetlane przypomnienie!");
    // Comes last because it needs three valid numbers. If the due box were still empty, its -1
    // would lie below any start, and the user would be told the reminder begins too late instead
    // of that a value is missing.
    const QString bounds = boundsText(wholeNumber(xedOd), wholeNumber(xedPo), wholeNumber(xedDo));
    if (!bounds.isEmpty()) {
        core::ShowAlert(core::AlertWarning, bounds);
        return false;
    }
    return true;
}

// Runs a statement and turns a DbError into an alert and false; another kind of exception passes
// through to the caller. The reason is copied out, so the alert opens after the handler has ended.
bool TfrCzasDzialanie::write(const QString& sql) {
    QString reason;
    try {
        core::DMMaszyny->ADOConnection.execute(sql);
        return true;
    } catch (const platform::db::DbError& e) {
        reason = e.message();
    }
    core::ShowAlert(core::AlertError, QStringLiteral("Nie można zapisać działania!"), reason);
    return false;
}

bool TfrCzasDzialanie::InsertActivity() {
    const QString machine = core::SqlId(MachineId);
    // Without a usable machine id or the database module nothing is written, and false keeps the
    // dialog open.
    if (machine.isEmpty() || !core::DMMaszyny)
        return false;
    const QString today = core::DateLiteral(platform::clock::Today());
    // Relies on Validate having passed: an unreadable number box would be stored as -1 here. A
    // checked flag is written as -1, the Jet value for true, which jetTruth turns back into a
    // check on loading.
    return write(
        QStringLiteral(" INSERT INTO dzialania(id_mas_dzi, nazwa_dzi, okresowe_dzi, przeg_po_dzi, "
                       "jednostka_dzi, przyp_od_dzi, przyp_do_dzi, data_zm, login_zm, opis_dzi ) "
                       " VALUES (  ") +
        machine + QStringLiteral(", ") + core::TextLiteral(xedTyp->text()) + QStringLiteral(", ") +
        (ckOkresowe->isChecked() ? QStringLiteral("'-1'") : QStringLiteral("'0'")) +
        QStringLiteral(", ") + QString::number(wholeNumber(xedPo)) + QStringLiteral(", ") +
        core::TextLiteral(cbbJednostka->currentText()) + QStringLiteral(", ") +
        QString::number(wholeNumber(xedOd)) + QStringLiteral(", ") +
        QString::number(wholeNumber(xedDo)) + QStringLiteral(", ") + today + QStringLiteral(", ") +
        core::TextLiteral(core::UserSession().Login) + QStringLiteral(", ") +
        core::TextLiteral(meOpis->toPlainText()) + QStringLiteral(" ) "));
}

// Pairs each editable column with the SQL literal of what its control shows now, changed or not;
// UpdateActivity narrows the list. Like the insert, it expects boxes that Validate has accepted.
std::vector<std::pair<QString, QString>> TfrCzasDzialanie::activityColumns() const {
    const auto yesNo = [](const QCheckBox* box) {
        return box->isChecked() ? QStringLiteral("-1") : QStringLiteral("0");
    };
    return {
        {QStringLiteral("nazwa_dzi"), core::TextLiteral(xedTyp->text())},
        {QStringLiteral("okresowe_dzi"), yesNo(ckOkresowe)},
        {QStringLiteral("przeg_po_dzi"), QString::number(wholeNumber(xedPo))},
        {QStringLiteral("jednostka_dzi"), core::TextLiteral(cbbJednostka->currentText())},
        {QStringLiteral("przyp_od_dzi"), QString::number(wholeNumber(xedOd))},
        {QStringLiteral("przyp_do_dzi"), QString::number(wholeNumber(xedDo))},
        {QStringLiteral("opis_dzi"), core::TextLiteral(meOpis->toPlainText())},
        {QStringLiteral("wykonac_dzi"), yesNo(ckWyk)},
    };
}

bool TfrCzasDzialanie::UpdateActivity() {
    const QString id = core::SqlId(ActivityId);
    if (id.isEmpty() || !core::DMMaszyny)
        return false;
    // Only what the clerk changed since the editor opened is written: a flag or a number
    // nobody changed stays as stored. The change stamp is set at every save.
    QStringList shown;
    // Each entry is a complete assignment, such as "przeg_po_dzi = 500", ready to be joined into
    // the SET clause.
    for (const auto& [column, literal] : activityColumns())
        shown << column + QStringLiteral(" = ") + literal;
    QStringList assignments = m_columns->changes().assignmentsOf(shown);
    // These two also keep the SET clause from being empty when no column changed. If only the
    // reminder's start was changed to 450, the statement sets przyp_od_dzi, data_zm and login_zm.
    assignments << QStringLiteral("data_zm = ") + core::DateLiteral(platform::clock::Today())
                << QStringLiteral("login_zm = ") + core::TextLiteral(core::UserSession().Login);
    const QString sql = QStringLiteral(" UPDATE dzialania SET ") +
                        assignments.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE id_dzi = ") + id + QStringLiteral(" ");
    // The editor's check: another workstation's change of what this clerk changed asks first.
    return core::RunCardSave(&m_columns->changes(), QStringLiteral("Nie można zapisać działania!"),
                             [&] {
                                 // Nothing is caught here, unlike in write(): an error leaves the
                                 // lambda for RunCardSave, which was given the failure text.
                                 core::DMMaszyny->ADOConnection.execute(sql);
                                 return true;
                             });
}

void TfrCzasDzialanie::sbOKClick() {
    // The number boxes are checked first, and Validate is skipped when they fail, so the user does
    // not get a second message for the same entry.
    if (!core::CheckNumberBoxes(this) || !Validate())
        return;
    if (!EditMode) {
        // A failed insert keeps the dialog open with everything typed.
        if (InsertActivity())
            done(QDialog::Accepted);
        return;
    }
    if (core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy chcesz zapisać zmiany?")) !=
        core::AlertYes) {
        // Any answer but yes drops the edits and closes the dialog; it does not lead back to the
        // form.
        done(QDialog::Rejected);
        return;
    }
    // When the update returns false the dialog stays open with the edits, so the user can try
    // again or cancel.
    if (UpdateActivity())
        done(QDialog::Accepted);
}

void TfrCzasDzialanie::sbAnulujClick() {
    // Closes without asking, whatever has been typed, and writes nothing.
    done(QDialog::Rejected);
}

}  // namespace analyses
