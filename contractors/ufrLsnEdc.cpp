/*
 * Edits a leasing contract, a row of LEASINGI, with its machine, leasing company, period, amounts
 * and instalments. The machine and the company are held as ids in the shared Values map, while
 * their edits just show a readable code or name, so a pick has to update both. SetControls ties
 * the remaining columns to controls, AfterLoad fills the list of payment periods, and Validate
 * checks the entries before the save. For a new contract AfterSave also adds a payment reminder,
 * and a failure there fails the save.
 */
#include "contractors/ufrLsnEdc.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>

#include "contractors/RentalEditing.h"
#include "contractors/uLogKontrahenci.h"
#include "contractors/ufmKntLst.h"
#include "core/Connect.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "framework/FormInput.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"

namespace contractors {

namespace {

// These two names are keys in several places at once: the registered columns, the connections to
// the edits and the entries of Values. They are kept as constants so that the places cannot drift
// apart.
const QString kMachineField = QStringLiteral("ID_MID_LSN");
const QString kContractorField = QStringLiteral("ID_KNT_LSN");

// An amount: digits and one decimal separator with at most two decimals, 12 characters.
// The validator also refuses a pasted text that is no such number.
TXEdit* amountEdit(QWidget* parent, const char* name) {
    auto* edit = new TXEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->SetNumbersOnly(true);
    edit->SetDigits(2);
    // Twelve characters include the separator and the decimals, so the largest amount that fits
    // with two decimals is 999999999 and 99 hundredths.
    edit->SetLengthLimit(12);
    // Escaped because a dot would otherwise match any character in the pattern.
    const QString separator = QRegularExpression::escape(QString(TXEditRules::DecimalSeparator()));
    // With a comma as separator, "1250,50", "5," and an empty text pass, while "1,234" is refused
    // for its third decimal. The edit is the validator's parent and deletes it.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*(") + separator + QStringLiteral("[0-9]{0,2})?")),
        edit));
    return edit;
}

}  // namespace

// Creates the rows from top to bottom, then connects the two id fields to their tables and the
// buttons to their handlers. The connections come last because they need the edits and buttons to
// exist.
TfrLsnEdc::TfrLsnEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrLsnEdc"));
    // The period is checked again on the row as the save stores it.
    saveCheck.addRule(
        StoredPeriodRule(QStringLiteral("DATA_POCZ_LSN"), QStringLiteral("DATA_KON_LSN")));
    auto* grid = new QGridLayout(paClient);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(4);
    int row = 0;

    // The button is made before its row, since AddPickRow takes it as an argument and returns the
    // edit that goes with it.
    sbMid = NewPickButton(paClient, "sbMid", QStringLiteral("Wybierz urządzenie"));
    edMid = AddPickRow(grid, row++, QStringLiteral("Urządzenie: "), "edMid", sbMid);
    sbKnt = NewPickButton(paClient, "sbKnt", QStringLiteral("Wybierz kontrahenta"));
    edKnt = AddPickRow(grid, row++, QStringLiteral("Firma leasingująca: "), "edKnt", sbKnt);
    edNrUm = new TXEdit(paClient);
    edNrUm->setObjectName(QStringLiteral("edNrUm"));
    edNrUm->SetLengthLimit(255);
    AddFormRow(grid, row++, QStringLiteral("Numer umowy: "), edNrUm);
    dtpDataOd = NewRentalDate(paClient, "dtpDataOd");
    AddFormRow(grid, row++, QStringLiteral("Początek leasingu: "), dtpDataOd);
    dtpDataDo = NewRentalDate(paClient, "dtpDataDo");
    AddFormRow(grid, row++, QStringLiteral("Koniec leasingu: "), dtpDataDo);
    edKwCalkowita = amountEdit(paClient, "edKwCalkowita");
    AddFormRow(grid, row++, QStringLiteral("Całkowita kwota leasingu: "), edKwCalkowita);
    edKwotaMiesAm = amountEdit(paClient, "edKwotaMiesAm");
    AddFormRow(grid, row++, QStringLiteral("Miesięczna kwota amortyzacji: "), edKwotaMiesAm);
    edRataMies = amountEdit(paClient, "edRataMies");
    AddFormRow(grid, row++, QStringLiteral("Miesięczna kwota spłaty raty leasingu: "), edRataMies);
    edPozKw = amountEdit(paClient, "edPozKw");
    AddFormRow(grid, row++, QStringLiteral("Pozostała kwota spłaty pozostałego leasingu: "),
               edPozKw);
    edPozKwAm = amountEdit(paClient, "edPozKwAm");
    AddFormRow(grid, row++, QStringLiteral("Pozostała kwota amortyzacji: "), edPozKwAm);
    edIloscRat = new TXEdit(paClient);
    edIloscRat->setObjectName(QStringLiteral("edIloscRat"));
    edIloscRat->SetNumbersOnly(true);
    edIloscRat->SetDigits(-1);
    edIloscRat->SetLengthLimit(12);
    // Digits alone, with no separator. An empty text passes here as well; it is Validate that
    // insists on a number of instalments above 0.
    edIloscRat->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edIloscRat));
    AddFormRow(grid, row++, QStringLiteral("Ilość rat: "), edIloscRat);
    dtTerminSplatyRaty = NewRentalDate(paClient, "dtTerminSplatyRaty");
    AddFormRow(grid, row++, QStringLiteral("Termin spłaty raty: "), dtTerminSplatyRaty);
    cbOkresSplaty = new TXComboBox(paClient);
    cbOkresSplaty->setObjectName(QStringLiteral("cbOkresSplaty"));
    AddFormRow(grid, row++, QStringLiteral("Okres spłaty raty: "), cbOkresSplaty);
    // The number of days before a payment at which to remind, from 0 to 999.
    spDni = new StoredSpinBox(paClient);
    spDni->setObjectName(QStringLiteral("spDni"));
    spDni->setRange(0, 999);
    auto* reminder = new QHBoxLayout;
    reminder->addWidget(new QLabel(QStringLiteral("Przypomnij o spłacie raty:  "), paClient));
    reminder->addWidget(spDni);
    reminder->addWidget(new QLabel(QStringLiteral("dni wcześniej "), paClient));
    reminder->addStretch(1);
    // This row carries its own labels on both sides of the number, so it is placed straight into
    // the second column and not through AddFormRow.
    grid->addLayout(reminder, row++, 1);
    meOpis = NewRemarks(paClient, "meOpis");
    AddFormRow(grid, row++, QStringLiteral("Uwagi: "), meOpis);
    // The three dates start at today by the program's clock, so a new contract opens with a period
    // that begins and ends on the same day until the user changes it.
    for (TXDateTimePicker* picker : {dtpDataOd, dtpDataDo, dtTerminSplatyRaty})
        picker->setDate(platform::clock::Today());

    // Links the id in ID_MID_LSN to the row of MASZYNY with that ID_MAS, whose KOD_MAS is the text
    // for edMid. The company below is linked in the same way but is shown by its name.
    RegisterControlConnection(edMid, kMachineField, QStringLiteral("MASZYNY"),
                              QStringLiteral("KOD_MAS"), QStringLiteral("ID_MAS"), false);
    RegisterControlConnection(edKnt, kContractorField, QStringLiteral("KONTRAHENCI"),
                              QStringLiteral("NAZWA_KNT"), QStringLiteral("ID_KNT"), true);
    core::Connect(sbMid, &QToolButton::clicked, this, &TfrLsnEdc::sbMidClick);
    core::Connect(sbKnt, &QToolButton::clicked, this, &TfrLsnEdc::sbKntClick);
}

// Sets the table and key that the base class works with, and the window titles for a new and an
// existing contract.
int TfrLsnEdc::Prepare() {
    TableName = QStringLiteral("LEASINGI");
    KeyField = QStringLiteral("ID_LSN");
    TitleNew = QStringLiteral("NOWY LEASING");
    TitleEdit = QStringLiteral("EDYCJA LEASINGU");
    return 1;
}

// Pairs the five amount columns with their edits in one place. An amount added here is registered
// by the loop in SetControls without further change there.
QVector<QPair<QString, TXEdit*>> TfrLsnEdc::amounts() const {
    return {{QStringLiteral("KWOTA_CALKOWITA_LSN"), edKwCalkowita},
            {QStringLiteral("KWOTA_MIES_AMORTYZACJI_LSN"), edKwotaMiesAm},
            {QStringLiteral("RATA_MIES_LSN"), edRataMies},
            {QStringLiteral("POZ_KWOTA_SPLATY_LSN"), edPozKw},
            {QStringLiteral("POZ_KWOTA_AMORTYZACJI_LSN"), edPozKwAm}};
}

int TfrLsnEdc::SetControls() {
    // No control is given, because edMid holds the machine's code and not its id. The id lives in
    // Values, where sbMidClick puts it. The empty default leaves a new contract without a machine,
    // which Validate then refuses.
    RegisterControl(kMachineField, QString(), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("DATA_POCZ_LSN"), QString(), core::TD_DATA, dtpDataOd);
    RegisterControl(QStringLiteral("DATA_KON_LSN"), QString(), core::TD_DATA, dtpDataDo);
    RegisterControl(QStringLiteral("NUMER_UMOWY_LSN"), QString(), core::TD_TEKST, edNrUm);
    // Held in Values like the machine, but a new contract starts with contractor 1 instead of
    // none.
    RegisterControl(kContractorField, QStringLiteral("1"), core::TD_ID, nullptr);
    // The default of 0 means that a new contract whose remaining amounts are left alone meets the
    // question at the end of Validate.
    for (const auto& [field, edit] : amounts())
        RegisterControl(field, QStringLiteral("0"), core::TD_KWOTA, edit);
    RegisterControl(QStringLiteral("UWAGI_LSN"), QString(), core::TD_TEKST, meOpis);
    // Registered as text although it holds a number; Validate compares it as a number through
    // FieldGreaterThan.
    RegisterControl(QStringLiteral("ILOSC_RAT_LSN"), QString(), core::TD_TEKST, edIloscRat);
    RegisterControl(QStringLiteral("DATA_SPLATY_RATY_LSN"), QString(), core::TD_DATA,
                    dtTerminSplatyRaty);
    RegisterControl(QStringLiteral("FK_OKRES_SPLATY"), QString(), core::TD_ID, cbOkresSplaty);
    RegisterControl(QStringLiteral("PRZYPOMNIJ_DNI_LSN"), QString(), core::TD_TEKST, spDni);
    return 1;
}

int TfrLsnEdc::AfterLoad(core::TStringMap&) {
    // No empty item and nothing selected; an existing contract's period is selected when
    // the controls are written.
    core::FillComboWithIds(cbOkresSplaty, QStringLiteral("select ID, OKRES from CZASOKRES"), -1,
                           QString());
    // A combo box selects its first item by itself when it is filled. Clearing that keeps a new
    // contract from getting a period nobody chose, and Validate then asks for one.
    cbOkresSplaty->setCurrentIndex(-1);
    return 1;
}

// Goes from the required fields to the period and ends with the question, so the user is asked to
// confirm only when everything else is in order. The first failed check ends the run.
bool TfrLsnEdc::Validate() {
    if (!FieldGreaterThan(kMachineField, 0)) {
        ShowFieldError(QStringLiteral("Nie wybrano urządzenia!"), edMid);
        return false;
    }
    if (!FieldGreaterThan(QStringLiteral("ILOSC_RAT_LSN"), 0)) {
        ShowFieldError(QStringLiteral("Nie podano ilości rat!"), edIloscRat);
        return false;
    }
    if (!FieldGreaterThan(QStringLiteral("FK_OKRES_SPLATY"), 0)) {
        ShowFieldError(QStringLiteral("Nie podano okresu spłaty raty!"), cbOkresSplaty);
        return false;
    }
    // Compares the dates as they stand in the pickers. The rule added to saveCheck in the
    // constructor covers the stored values.
    if (!CheckPeriod(dtpDataOd->date(), dtpDataDo->date(), dtpDataDo))
        return false;
    // The limit of 0.001 lies below the smallest amount that can be typed, 0.01, and spares an
    // exact comparison of fractions with zero. Both amounts must be under it: 0 and 0.01 pass
    // without a question. An existing contract is not asked about, as its remaining amounts may
    // well have run down to zero.
    if (IsNew && NumberOrZero(FieldValue(QStringLiteral("POZ_KWOTA_SPLATY_LSN"))) < 0.001 &&
        NumberOrZero(FieldValue(QStringLiteral("POZ_KWOTA_AMORTYZACJI_LSN"))) < 0.001)
        return core::ShowAlert(core::AlertQuestion,
                               QStringLiteral("Pozostałe kwoty spłaty i amortyzacji leasingu są "
                                              "zerowe! Czy mimo to kontynuować? ")) ==
               core::AlertYes;
    return true;
}

// The reminder of the first payment, for a new contract only, inside the save: the contract
// and its reminder are saved together or not at all, the message after the rollback.
int TfrLsnEdc::AfterSave() {
    // The reminder is tied to the contract through Id, so the row must have been written and its
    // id known by now. For an edited contract the test stops at IsNew and no second reminder is
    // added.
    if (IsNew && AddLeaseReminder(Id) < 0) {
        ReportSaveError(
            QStringLiteral("Nie można dodać przypomnienia o spłacie raty leasingu. "
                           "Umowa nie została zapisana."));
        return -1;
    }
    return 1;
}

void TfrLsnEdc::sbMidClick() {
    // Passes the current machine's id to the list under the locate key; it is empty when none has
    // been chosen.
    core::TStringMap map{{QStringLiteral("_@LOCATE#"), core::PeekMapValue(&Values, kMachineField)}};
    if (PickMachineWithLines(&map, this) <= 0)
        return;
    const QString machine = core::SqlId(core::PeekMapValue(&map, QStringLiteral("ID_MAS")));
    // An answer without a usable id leaves the earlier choice as it was, both the id and the text.
    if (machine.isEmpty())
        return;
    // The id and the shown code change together. Setting the edit alone would display one machine
    // and save another.
    Values[kMachineField] = machine;
    edMid->setText(core::PeekMapValue(&map, QStringLiteral("KOD_MAS")));
}

void TfrLsnEdc::sbKntClick() {
    core::TStringMap map{
        {QStringLiteral("_@LOCATE#"), core::PeekMapValue(&Values, kContractorField)},
        {QStringLiteral("_@TITLE#"), QStringLiteral("Wybierz kontrahenta")}};
    // Does in one call what sbMidClick does by hand: it is given the edit and Values with the
    // field's name, along with the table, text column and key column that the constructor
    // registered for edKnt.
    Interface::EdcChooseSimple<TfmKntLst>(this, &map, edKnt, &Values, kContractorField,
                                          QStringLiteral("KONTRAHENCI"),
                                          QStringLiteral("NAZWA_KNT"), QStringLiteral("ID_KNT"));
}

}  // namespace contractors
