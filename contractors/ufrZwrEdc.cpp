/*
 * Edits the return of a lent item, a row of its own in WYPOZYCZENIA that points to its issue
 * through ID_WYP_WYP. AfterLoad reads that issue, proposes its values for a new return and shows
 * its date and cost. Validate reads the issue again and compares the dates. The cost belongs to
 * the issue, so AfterSave writes it there separately, after making sure that no other return of
 * the issue exists, and then updates the calendar.
 */
#include "contractors/ufrZwrEdc.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "calendar/uKalendarzSync.h"
#include "contractors/RentalEditing.h"
#include "core/Connect.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "framework/FormInput.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"
#include "platform/ui/FlatButton.h"

namespace contractors {

namespace {

// Keeps the first ten characters, the yyyy-MM-dd part, so a time stored after the date does not
// spoil the parsing. Empty or unreadable text gives an invalid date, which callers have to allow
// for.
QDate rowDate(const core::TStringMap& row, const QString& field) {
    return QDate::fromString(core::PeekMapValue(&row, field).left(10), Qt::ISODate);
}

}  // namespace

TfrZwrEdc::TfrZwrEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrZwrEdc"));
    auto* grid = new QGridLayout(paClient);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(4);
    edMas = AddPickRow(grid, 0, QStringLiteral("Zwracana maszyna/osprzęt:"), "edMas", nullptr);
    dtpWyp = NewRentalDate(paClient, "dtpWyp");
    // This is the issue's date, shown for reference: the picker is disabled and is not registered
    // in SetControls.
    dtpWyp->setEnabled(false);
    AddFormRow(grid, 1, QStringLiteral("Data wypożyczenia:"), dtpWyp);
    dtpDataZwr = NewRentalDate(paClient, "dtpDataZwr");
    AddFormRow(grid, 2, QStringLiteral("Data zwrotu:"), dtpDataZwr);
    auto* cost = new QWidget(paClient);
    auto* costLine = new QHBoxLayout(cost);
    costLine->setContentsMargins(0, 0, 0, 0);
    // Not registered in SetControls either, because the amount is stored on the issue and not on
    // the return. AfterLoad fills it and AfterSave writes it.
    edWartWyp = new TXEdit(cost);
    edWartWyp->setObjectName(QStringLiteral("edWartWyp"));
    edWartWyp->SetNumbersOnly(true);
    edWartWyp->SetDigits(2);
    edWartWyp->SetRound(true);
    edWartWyp->SetFillIfEmpty(true);
    edWartWyp->SetFillWith(QStringLiteral("0"));
    edWartWyp->SetLengthLimit(12);
    btKosztCzesci = new platform::ui::TFlatButton(QStringLiteral("Oblicz"), QIcon(), cost);
    btKosztCzesci->setObjectName(QStringLiteral("btKosztCzesci"));
    btKosztCzesci->setToolTip(QStringLiteral(
        "Oblicz na podstawie daty wypożyczenia i daty zwrotu oraz dobowej ceny wypożyczenia "
        "maszyny"));
    btKosztCzesci->setMinimumWidth(70);
    costLine->addWidget(edWartWyp);
    costLine->addWidget(btKosztCzesci);
    costLine->addStretch(1);
    AddFormRow(grid, 3, QStringLiteral("Koszt Wypożyczenia:"), cost);
    sbWyd = NewPickButton(paClient, "sbWyd", QStringLiteral("Wybierz pracownika"));
    // The field that names the issuer in an issue names the employee taking the item back in a
    // return, hence the different label for ID_PRAWYD_WYP.
    edWyd = AddPickRow(grid, 4, QStringLiteral("Odbierający:"), "edWyd", sbWyd);
    sbPraKnt = NewPickButton(paClient, "sbPraKnt", QStringLiteral("Wybierz Pracownika"));
    edOdb = AddPickRow(grid, 5, QStringLiteral("Zwracający:"), "edOdb", sbPraKnt);
    sbStan = NewPickButton(paClient, "sbStan", QStringLiteral("Określ stan maszyny/osprzętu"));
    edSms = AddPickRow(grid, 6, QStringLiteral("Stan maszyny:"), "edSms", sbStan);
    meOpis = NewRemarks(paClient, "meOpis");
    AddFormRow(grid, 7, QStringLiteral("Uwagi: "), meOpis);

    AddPickMenuItem(sbPraKnt, QStringLiteral("Wybierz pracownika"),
                    [this] { PickEmployeeBorrower(*this, edOdb); });
    AddPickMenuItem(sbPraKnt, QStringLiteral("Wybierz kontrahenta"),
                    [this] { PickContractorBorrower(*this, edOdb); });
    core::Connect(sbWyd, &QToolButton::clicked, this,
                  [this] { PickEmployeeInto(*this, QStringLiteral("ID_PRAWYD_WYP"), edWyd); });
    core::Connect(sbStan, &QToolButton::clicked, this, [this] { PickRentalState(*this, edSms); });
    core::Connect(btKosztCzesci, &QAbstractButton::clicked, this, &TfrZwrEdc::btKosztCzesciClick);
}

int TfrZwrEdc::Prepare() {
    TableName = QStringLiteral("WYPOZYCZENIA");
    KeyField = QStringLiteral("ID_WYP");
    TitleNew = QStringLiteral("ZWROT MASZYNY / OSPRZĘTU");
    TitleEdit = QStringLiteral("EDYCJA ZWROTU MASZYNY / OSPRZĘTU");
    return 1;
}

int TfrZwrEdc::SetControls() {
    // The registered values describe the return row alone; the issue date and the cost are absent
    // because they are kept on the issue.
    const std::pair<const char*, const char*> ids[] = {
        {"ID_MAS_WYP", ""},  {"ID_MASDOT_WYP", "0"}, {"ID_PRA_WYP", "0"},
        {"ID_KNT_WYP", "1"}, {"ID_PRAWYD_WYP", "0"}, {"ID_SMS_WYP", "1"}};
    for (const auto& [field, value] : ids)
        RegisterControl(QLatin1String(field), QLatin1String(value), core::TD_CALKOWITA, nullptr);
    RegisterControl(QStringLiteral("TYP_WYP"), QStringLiteral("Z"), core::TD_TEKST, nullptr);
    RegisterControl(QStringLiteral("OPIS_WYP"), QString(), core::TD_TEKST, meOpis);
    // The link to the issue. AfterLoad, Validate and AfterSave all depend on it, so whoever opens
    // a new return has to supply it.
    RegisterControl(QStringLiteral("ID_WYP_WYP"), QStringLiteral("0"), core::TD_CALKOWITA, nullptr);
    RegisterControl(QStringLiteral("DATA_ZWR_WYP"), QString(), core::TD_DATA, dtpDataZwr);
    return 1;
}

int TfrZwrEdc::AfterLoad(core::TStringMap& values) {
    core::TStringMap issue;
    // Without its issue a return has no date or cost to show, so the load is given up.
    if (!ReadRentalRow(core::PeekMapValue(&values, QStringLiteral("ID_WYP_WYP")), issue))
        return -1;
    if (IsNew) {
        // The issuer receives the item back, the borrower returns it, in the state it left.
        const std::pair<const char*, const char*> copied[] = {
            {"ID_MAS_WYP", "ID_MAS_WYP"}, {"ID_PRAWYD_WYP", "ID_PRAWYD_WYP"},
            {"ID_SMS_WYP", "ID_SMS_WYP"}, {"ID_PRA_WYP", "ID_PRA_WYP"},
            {"ID_KNT_WYP", "ID_KNT_WYP"}, {"DATA_ZWR_WYP", "DATA_ZWR_WYP"}};
        // The copies must be in values before the texts below are looked up from it. An issue to
        // employee 7 with contractor 1 thus opens as a return by employee 7, and the planned
        // return date becomes the proposed one.
        for (const auto& [field, source] : copied)
            values[QLatin1String(field)] = core::PeekMapValue(&issue, QLatin1String(source));
    }
    dtpWyp->setDate(rowDate(issue, QStringLiteral("DATA_WYD_WYP")));
    // The issue's cost as stored: a save of the return writes it back as read unless typed.
    const QString cost = core::PeekMapValue(&issue, QStringLiteral("WARTOSC_WYP"));
    // The stored text is passed beside its formatted form so that AfterSave can ask whether the
    // field still shows the stored value.
    edWartWyp->ShowStoredValue(cost, core::FormatAmountText(cost));
    edMas->setText(MachineCode(core::PeekMapValue(&values, QStringLiteral("ID_MAS_WYP"))));
    edWyd->setText(
        EmployeeSurnameFirst(core::PeekMapValue(&values, QStringLiteral("ID_PRAWYD_WYP"))));
    edSms->setText(
        core::SelectField(QStringLiteral("STANY_MASZYN"), QStringLiteral("ID_SMS"),
                          core::SqlId(core::PeekMapValue(&values, QStringLiteral("ID_SMS_WYP"))),
                          QStringLiteral("NAZWA_SMS")));
    // Taken after the copying, so for a new return this is the state recorded in the issue;
    // Validate compares the chosen state with it.
    m_stateAtLoad = core::PeekMapValue(&values, QStringLiteral("ID_SMS_WYP"));
    edOdb->setText(BorrowerText(values));
    return 1;
}

// Proposes a cost of whole days times the machine's daily price and puts it in the field; nothing
// is stored before the save. From the 3rd to the 8th is 5 days, which at a price of 20 gives 100.
void TfrZwrEdc::btKosztCzesciClick() {
    const QDate issued = dtpWyp->pickerDate();
    const QDate returned = dtpDataZwr->pickerDate();
    // A missing issue date, or a return on or before the day of issue, counts as 0 days, so a
    // same-day return costs 0.
    const qint64 days = issued.isValid() && issued < returned ? issued.daysTo(returned) : 0;
    core::TStringMap machine;
    double price = 0;
    const QString id = core::SqlId(FieldValue(QStringLiteral("ID_MAS_WYP")));
    // Without a machine id the query is skipped and the price stays 0, as it does when no machine
    // is found.
    const int found =
        id.isEmpty()
            ? 0
            : core::SelectToMap(&machine, QStringLiteral(" select * from maszyny where id_mas = ") +
                                              id + QLatin1Char(' '));
    // A price not read (told by SelectToMap) is no value of 0 to save: the value stays.
    if (found < 0)
        return;
    if (found == 1)
        price = NumberOrZero(core::PeekMapValue(&machine, QStringLiteral("CENA_WYP_MAS")));
    edWartWyp->setText(core::FormatAmountText(platform::db::formatNumber(price * days)));
}

bool TfrZwrEdc::Validate() {
    // Contractor 1 and employee 0 both mean none, as in the defaults of SetControls; one real
    // choice is enough.
    if (!FieldGreaterThan(QStringLiteral("ID_KNT_WYP"), 1) &&
        !FieldGreaterThan(QStringLiteral("ID_PRA_WYP"), 0)) {
        ShowFieldError(QStringLiteral("Nie wybrano odbierającego!"), sbPraKnt);
        return false;
    }
    // A notice and not a refusal: the checks go on after it. It is limited to new returns, where
    // the state at load came from the issue.
    if (IsNew && FieldValue(QStringLiteral("ID_SMS_WYP")) != m_stateAtLoad)
        core::ShowAlert(core::AlertWarning, QStringLiteral("Stan maszyny/osprzętu zmienił się!"));
    // The issue is read afresh, so the date check uses the stored row and not the date shown since
    // the editor opened.
    core::TStringMap issue;
    if (!ReadRentalRow(FieldValue(QStringLiteral("ID_WYP_WYP")), issue)) {
        ShowFieldError(QStringLiteral("Nie można odczytać wypożyczenia!"), nullptr);
        return false;
    }
    const QDate issued = rowDate(issue, QStringLiteral("DATA_WYD_WYP"));
    // An issue without a readable date is not held against the return. Equal dates pass: for an
    // issue on the 10th, the 10th is accepted and the 9th refused.
    if (issued.isValid() && issued > dtpDataZwr->pickerDate()) {
        ShowFieldError(
            QStringLiteral("Planowana data zwrotu nie może być wczesniejsza od daty wydania!"),
            dtpDataZwr);
        return false;
    }
    return true;
}

int TfrZwrEdc::BeforeSave(core::TStringMap&) {
    return 1;
}

int TfrZwrEdc::AfterSave() {
    const QString issue = core::SqlId(FieldValue(QStringLiteral("ID_WYP_WYP")));
    // An empty id would break the statements below, and the cost would have no row to go to.
    if (issue.isEmpty())
        return -1;
    // Under the save's write lock: another workstation's return of the same issue, saved
    // since this editor opened, stops this one.
    core::TStringMap other;
    // The return being saved is already in the table, so it is left out by its id; a count of 0
    // then means that it is the sole return of this issue.
    const int returns = core::SelectToMap(
        &other, QStringLiteral(" select count(*) as ILE from wypozyczenia where typ_wyp = 'Z' and "
                               "id_wyp_wyp = ") +
                    issue + QStringLiteral(" and id_wyp <> ") + core::SqlId(Id) + QLatin1Char(' '));
    // A count query yields one row even when nothing matches, so fewer than one means that the
    // read failed.
    if (returns < 1)
        return -1;
    if (core::PeekMapValue(&other, QStringLiteral("ILE")) != QLatin1String("0")) {
        ReportSaveError(QStringLiteral("Wypożyczenie zostało już zwrócone na innym stanowisku."));
        return -1;
    }
    // The issue's cost read and not changed stays as stored.
    const core::TStringMap value{
        {QStringLiteral("WARTOSC_WYP"), core::NumberLiteral(NumberOrZero(EditedText(edWartWyp)))}};
    // The update is skipped while the field still shows the stored value, which spares an
    // untouched cost from being reformatted. It addresses the issue's row, not the return's.
    if (!edWartWyp->ShowsStoredValue() &&
        core::UpdateMap(value, QStringLiteral("WYPOZYCZENIA"),
                        QStringLiteral(" where id_wyp = ") + issue + QLatin1Char(' ')) < 0)
        return -1;
    // Comes last, so a duplicate return or a failed cost update ends the save before the calendar
    // is touched.
    if (calendar::SyncReturnEvent(Id) < 0)
        return -1;
    return 1;
}

}  // namespace contractors
