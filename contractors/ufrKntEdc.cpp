/*
 * Builds the contractor form and ties its controls to the columns of KONTRAHENCI for the base
 * class TxfrEdc to work with. The constructor creates the controls, SetControls pairs each with
 * its column, and Validate decides whether a save may go on. Prepare has to run before Validate,
 * which reads the TableName and KeyField set there. The one-line fields and the memo share the key
 * filter core::FilterKey but reach it differently: the fields through a connected handler, the
 * memo through an event filter.
 */
#include "contractors/ufrKntEdc.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include "core/Connect.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "platform/controls/XEdit.h"

namespace contractors {

namespace {

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

TfrKntEdc::TfrKntEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrKntEdc"));
    auto* grid = new QGridLayout(paClient);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    int row = 0;
    // Takes the address of the member so that it can both create the edit and store it there. The
    // row counter is captured by reference and grows with each call, so the order of the calls is
    // the order on screen.
    auto edit = [&](TXEdit** field, const char* name, const QString& label, int length) {
        *field = new TXEdit(paClient);
        (*field)->setObjectName(QLatin1String(name));
        (*field)->SetLengthLimit(length);
        (*field)->setMinimumWidth(320);
        // The key arrives by reference, so assigning the filter's result replaces the typed
        // character itself. A refused character comes back as a null one, which eventFilter tests
        // for as well.
        core::Connect(*field, &TXEdit::OnKeyPress, this,
                      [](QChar& key) { key = core::FilterKey(key); });
        grid->addWidget(caption(label, paClient), row, 0);
        grid->addWidget(*field, row, 1);
        ++row;
    };
    edit(&edKod, "edKod", QStringLiteral("Kod Kontrahenta"), 50);
    edit(&editNazwa, "editNazwa", QStringLiteral("Nazwa:"), 255);
    edit(&editAdres, "editAdres", QStringLiteral("Adres:"), 255);
    edit(&editTelefon, "editTelefon", QStringLiteral("Telefon:"), 50);
    edit(&edFax, "edFax", QStringLiteral("Fax:"), 50);
    edit(&editNIP, "editNIP", QStringLiteral("NIP:"), 50);
    edit(&edRegon, "edRegon", QStringLiteral("REGON:"), 20);
    edit(&edKRS, "edKRS", QStringLiteral("KRS:"), 50);
    edit(&edSadRejonowy, "edSadRejonowy", QStringLiteral("Sad Rejonowy:"), 255);
    edit(&edKapitalZakladowy, "edKapitalZakladowy", QStringLiteral("Kapitał Zakładowy:"), 50);
    edit(&editEmail, "editEmail", QStringLiteral("E-mail:"), 50);
    edit(&editOsoba, "editOsoba", QStringLiteral("Osoba Kontaktowa:"), 100);
    memoOpis = new QPlainTextEdit(paClient);
    memoOpis->setObjectName(QStringLiteral("memoOpis"));
    memoOpis->setFixedHeight(60);
    // The memo is a plain Qt control without the OnKeyPress signal of TXEdit, so its keys are
    // filtered in eventFilter.
    memoOpis->installEventFilter(this);
    core::Connect(memoOpis, &QPlainTextEdit::textChanged, this, [this] {
        // The column holds 255 characters.
        const QString text = memoOpis->toPlainText();
        // Setting the text raises textChanged again from inside this handler. A paste that makes
        // 300 characters is cut to 255, the nested call finds 255, which is not above the limit,
        // and the recursion ends there.
        if (text.size() > 255) {
            memoOpis->setPlainText(text.left(255));
            // Replacing the whole text puts the cursor back at the start, so it is moved to the
            // end for typing to go on.
            memoOpis->moveCursor(QTextCursor::End);
        }
    });
    grid->addWidget(caption(QStringLiteral("Opis:"), paClient), row, 0,
                    Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(memoOpis, row, 1);
    ++row;

    auto* types = new QGridLayout;
    int box = 0;
    auto check = [&](QCheckBox** field, const char* name, const QString& label) {
        *field = new QCheckBox(label, paClient);
        (*field)->setObjectName(QLatin1String(name));
        // Four boxes to a row: the sixth one has index 5 and lands in row 1, column 1.
        types->addWidget(*field, box / 4, box % 4);
        ++box;
    };
    check(&ckProducent, "ckProducent", QStringLiteral("Producent"));
    check(&ckSprzedawca, "ckSprzedawca", QStringLiteral("Sprzedawca"));
    check(&ckSerwisant, "ckSerwisant", QStringLiteral("Serwisant"));
    check(&ckUdt, "ckUdt", QStringLiteral("Inspektor UDT"));
    check(&ckDys, "ckDys", QStringLiteral("Dystrybutor"));
    check(&ckUb, "ckUb", QStringLiteral("Ubezpieczyciel"));
    check(&ckFirmaLeasing, "ckFirmaLeasing", QStringLiteral("Firma leasingująca"));
    grid->addLayout(types, row, 1);
}

int TfrKntEdc::Prepare() {
    TableName = QStringLiteral("KONTRAHENCI");
    KeyField = QStringLiteral("ID_KNT");
    TitleNew = QStringLiteral("NOWY KONTRAHENT");
    TitleEdit = QStringLiteral("EDYCJA KONTRAHENTA");
    return 1;
}

int TfrKntEdc::SetControls() {
    const std::pair<const char*, QWidget*> texts[] = {{"KOD_KNT", edKod},
                                                      {"NAZWA_KNT", editNazwa},
                                                      {"ADRES_KNT", editAdres},
                                                      {"TELEFON_KNT", editTelefon},
                                                      {"NIP_KNT", editNIP},
                                                      {"REGON_KNT", edRegon},
                                                      {"EMAIL_KNT", editEmail},
                                                      {"OSOBA_KNT", editOsoba},
                                                      {"KRS_KNT", edKRS},
                                                      {"SAD_REJ_KNT", edSadRejonowy},
                                                      {"KAPITAL_ZAK_KNT", edKapitalZakladowy},
                                                      {"OPIS_KNT", memoOpis},
                                                      {"FAX_KNT", edFax}};
    for (const auto& [field, control] : texts)
        RegisterControl(QLatin1String(field), QString(), core::TD_TEKST, control);
    // The column names do not follow the control names: TYP_DOS_KNT belongs to ckSprzedawca and
    // TYP_FRL_KNT to ckFirmaLeasing. The default "-1" is what ticks every box for a new
    // contractor.
    const std::pair<const char*, QWidget*> flags[] = {
        {"TYP_PRO_KNT", ckProducent}, {"TYP_DOS_KNT", ckSprzedawca},
        {"TYP_SER_KNT", ckSerwisant}, {"TYP_UDT_KNT", ckUdt},
        {"TYP_DYS_KNT", ckDys},       {"TYP_FRL_KNT", ckFirmaLeasing},
        {"TYP_UB_KNT", ckUb}};
    for (const auto& [field, control] : flags)
        RegisterControl(QLatin1String(field), QStringLiteral("-1"), core::TD_LOGICZNY, control);
    return 1;
}

// Stops at the first failure, so one message is shown at a time. The uniqueness query runs only
// once the code is known not to be blank.
bool TfrKntEdc::Validate() {
    if (edKod->text().trimmed().isEmpty()) {
        ShowFieldError(QStringLiteral("Brak kodu kontrahenta!"), edKod);
        return false;
    }
    // A check that could not read has told why and stops the save.
    const QString id = HasRecord ? Id : QStringLiteral("0");
    // Three outcomes matter here: -1 when the check could not be made, 0 when the code is taken,
    // anything else lets the save go on. The id of the edited row goes along, or "0" when there is
    // no record yet.
    const int unique =
        core::IsUniqueValue(QStringLiteral("KOD_KNT"), edKod->text(), TableName, KeyField, id);
    if (unique == -1)
        return false;
    if (unique == 0) {
        ShowFieldError(QStringLiteral("Kontrahent o takim kodzie już istnieje!"), edKod);
        return false;
    }
    if (editNazwa->text().trimmed().isEmpty()) {
        ShowFieldError(QStringLiteral("Brak nazwy kontrahenta!"), editNazwa);
        return false;
    }
    return true;
}

bool TfrKntEdc::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memoOpis && event->type() == QEvent::KeyPress) {
        // Keys such as the arrows carry no text and go on to the base class. Only a key that
        // yields a single character is put to the filter.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.size() == 1 && core::FilterKey(text.at(0)).isNull())
            return true;
    }
    return TxfrEdc::eventFilter(watched, event);
}

}  // namespace contractors
