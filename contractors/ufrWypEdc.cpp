/*
 * Edits the issue of an item: the form shows names, while the row stores ids. SetControls
 * registers the id fields without a control, the pick buttons change them together with the text
 * beside them, and AfterLoad translates the loaded ids into those texts. Validate checks the form
 * and points at the control to correct, and the rules in saveCheck repeat the period and receiver
 * checks on the stored row. AfterSave then refuses a new issue of an item that is already out, and
 * brings the calendar up to date.
 */
#include "contractors/ufrWypEdc.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "calendar/uKalendarzSync.h"
#include "contractors/RentalEditing.h"
#include "contractors/uLogKontrahenci.h"
#include "core/Connect.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "platform/controls/XDateTimePicker.h"

namespace contractors {

namespace {

// Shared by the save rule and Validate, so the user reads the same text whichever check stops the
// save.
const QString kReturnBeforeIssue =
    QStringLiteral("Planowana data zwrotu nie może być wczesniejsza od daty wydania!");
const QString kNoReceiver = QStringLiteral("Nie wybrano odbierającego!");

}  // namespace

TfrWypEdc::TfrWypEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrWypEdc"));
    // The period is checked again on the row as the save stores it.
    saveCheck.addRule(core::PeriodRule(QStringLiteral("DATA_WYD_WYP"),
                                       QStringLiteral("DATA_ZWR_WYP"), kReturnBeforeIssue));
    // So is the receiver: a contractor, or else an employee.
    saveCheck.addRule([](const core::TStringMap& row) {
        // Text that is not a number converts to 0, which counts as nobody chosen in the test
        // below.
        const auto number = [&row](const char* column) {
            return core::PeekMapValue(&row, QLatin1String(column)).trimmed().toLongLong();
        };
        // Contractor 1 means none, matching the default set in SetControls, whereas for employees
        // none is 0. Contractor 1 with employee 0 is refused; contractor 1 with employee 7, or
        // contractor 2 with employee 0, passes. An empty string reports no objection.
        return number("ID_KNT_WYP") > 1 || number("ID_PRA_WYP") > 0 ? QString() : kNoReceiver;
    });
    auto* grid = new QGridLayout(paClient);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(4);
    // The buttons are created before the rows because AddPickRow takes the button it places beside
    // the text.
    sbMasDo = NewPickButton(paClient, "sbMasDo", QStringLiteral("Wybierz"));
    sbWyd = NewPickButton(paClient, "sbWyd", QStringLiteral("Wybierz pracownika"));
    sbPrcKnt = NewPickButton(paClient, "sbPrcKnt", QStringLiteral("Wybierz pracownika"));
    sbMie = NewPickButton(paClient, "sbMie", QStringLiteral("Wybierz lokalizację"));
    sbStan = NewPickButton(paClient, "sbStan", QStringLiteral("Określ stan maszyny"));
    // There is no pick button here, so the item to be lent cannot be changed in this editor.
    edMas = AddPickRow(grid, 0, QStringLiteral("Wydana maszyna/osprzęt: "), "edMas", nullptr);
    edMasDo = AddPickRow(grid, 1, QStringLiteral("Wydanie do maszyny: "), "edMasDo", sbMasDo);
    edWyd = AddPickRow(grid, 2, QStringLiteral("Wydający:"), "edWyd", sbWyd);
    edOdb = AddPickRow(grid, 3, QStringLiteral("Odbierający:"), "edOdb", sbPrcKnt);
    edMie = AddPickRow(grid, 4, QStringLiteral("Lokalizacja:"), "edMie", sbMie);
    edSms = AddPickRow(grid, 5, QStringLiteral("Stan maszyny:"), "edSms", sbStan);
    dtpDataWyd = NewRentalDate(paClient, "dtpDataWyd");
    AddFormRow(grid, 6, QStringLiteral("Data wydania:"), dtpDataWyd);
    dtpDataZwr = NewRentalDate(paClient, "dtpDataZwr");
    AddFormRow(grid, 7, QStringLiteral("Planowana data zwrotu: "), dtpDataZwr);
    meOpis = NewRemarks(paClient, "meOpis");
    AddFormRow(grid, 8, QStringLiteral("Uwagi: "), meOpis);

    // Both entries fill the same field and text; the flag decides whether all machines or just the
    // related ones are offered.
    AddPickMenuItem(sbMasDo, QStringLiteral("Wybierz spośród wszystkich maszyn/osprzętu"),
                    [this] { PickTargetMachine(*this, false, edMasDo); });
    AddPickMenuItem(sbMasDo, QStringLiteral("Wybierz spośród powiązanych maszyn/osprzętu"),
                    [this] { PickTargetMachine(*this, true, edMasDo); });
    AddPickMenuItem(sbPrcKnt, QStringLiteral("Wybierz pracownika"),
                    [this] { PickEmployeeBorrower(*this, edOdb); });
    AddPickMenuItem(sbPrcKnt, QStringLiteral("Wybierz kontrahenta"),
                    [this] { PickContractorBorrower(*this, edOdb); });
    core::Connect(sbWyd, &QToolButton::clicked, this,
                  [this] { PickEmployeeInto(*this, QStringLiteral("ID_PRAWYD_WYP"), edWyd); });
    core::Connect(sbMie, &QToolButton::clicked, this, [this] { PickRentalLocation(*this, edMie); });
    core::Connect(sbStan, &QToolButton::clicked, this, [this] { PickRentalState(*this, edSms); });
}

int TfrWypEdc::Prepare() {
    TableName = QStringLiteral("WYPOZYCZENIA");
    KeyField = QStringLiteral("ID_WYP");
    TitleNew = QStringLiteral("NOWE WYPOŻYCZENIE");
    TitleEdit = QStringLiteral("EDYCJA WYPOŻYCZENIA");
    return 1;
}

int TfrWypEdc::SetControls() {
    // These ids have no control of their own, so a change to one of them does not show until its
    // text is set too. The defaults state what counts as not chosen: 0 for machines and employees,
    // 1 for contractor, state and location.
    const std::pair<const char*, const char*> ids[] = {
        {"ID_MAS_WYP", "0"},    {"ID_MASDOT_WYP", "0"}, {"ID_PRA_WYP", "0"}, {"ID_KNT_WYP", "1"},
        {"ID_PRAWYD_WYP", "0"}, {"ID_SMS_WYP", "1"},    {"ID_MIE_WYP", "1"}};
    for (const auto& [field, value] : ids)
        RegisterControl(QLatin1String(field), QLatin1String(value), core::TD_CALKOWITA, nullptr);
    // The kind "W" marks the row as an issue; the return editor stores "Z" in the same table.
    RegisterControl(QStringLiteral("TYP_WYP"), QStringLiteral("W"), core::TD_TEKST, nullptr);
    RegisterControl(QStringLiteral("OPIS_WYP"), QString(), core::TD_TEKST, meOpis);
    RegisterControl(QStringLiteral("ID_WYP_WYP"), QStringLiteral("1"), core::TD_CALKOWITA, nullptr);
    RegisterControl(QStringLiteral("DATA_WYD_WYP"), QString(), core::TD_DATA, dtpDataWyd);
    RegisterControl(QStringLiteral("DATA_ZWR_WYP"), QString(), core::TD_DATA, dtpDataZwr);
    return 1;
}

int TfrWypEdc::AfterLoad(core::TStringMap& values) {
    // The machine an issue went to is fixed once the issue is saved.
    if (!IsNew)
        sbMasDo->hide();
    // The texts from here on are for display and are not registered for saving. Each is looked up
    // from the id in the loaded values, so a wrong text points to a wrong id or a failed look-up.
    edOdb->setText(BorrowerText(values));
    edMas->setText(MachineCode(core::PeekMapValue(&values, QStringLiteral("ID_MAS_WYP"))));
    edMasDo->setText(MachineCode(core::PeekMapValue(&values, QStringLiteral("ID_MASDOT_WYP"))));
    edWyd->setText(
        EmployeeSurnameFirst(core::PeekMapValue(&values, QStringLiteral("ID_PRAWYD_WYP"))));
    edMie->setText(
        core::SelectField(QStringLiteral("MIEJSCA"), QStringLiteral("ID_MIE"),
                          core::SqlId(core::PeekMapValue(&values, QStringLiteral("ID_MIE_WYP"))),
                          QStringLiteral("NAZWA_MIE")));
    edSms->setText(
        core::SelectField(QStringLiteral("STANY_MASZYN"), QStringLiteral("ID_SMS"),
                          core::SqlId(core::PeekMapValue(&values, QStringLiteral("ID_SMS_WYP"))),
                          QStringLiteral("NAZWA_SMS")));
    return 1;
}

// Checks in a fixed order and stops at the first failure, so one message is shown at a time. The
// item comes first, then the issuer, the receiver and the period.
bool TfrWypEdc::Validate() {
    const auto none = [this](const char* field) {
        return !FieldGreaterThan(QLatin1String(field), 0);
    };
    if (none("ID_MAS_WYP")) {
        // No control is named, as the item has no pick button the user could be sent to.
        ShowFieldError(QStringLiteral("Nie wybrano maszyny / osprzętu do wypożyczenia !"), nullptr);
        return false;
    }
    if (none("ID_PRAWYD_WYP")) {
        ShowFieldError(QStringLiteral("Nie wybrano pracownika wydającego!"), sbWyd);
        return false;
    }
    // The contractor is compared with 1 and the employee with 0, as in the save rule; one of the
    // two is enough.
    if (!FieldGreaterThan(QStringLiteral("ID_KNT_WYP"), 1) && none("ID_PRA_WYP")) {
        ShowFieldError(kNoReceiver, sbPrcKnt);
        return false;
    }
    // Equal dates pass, so an item may be issued and returned on the same day: the 10th to the
    // 10th is accepted, the 10th to the 9th is not.
    if (dtpDataWyd->pickerDate() > dtpDataZwr->pickerDate()) {
        ShowFieldError(kReturnBeforeIssue, dtpDataZwr);
        return false;
    }
    return true;
}

int TfrWypEdc::BeforeSave(core::TStringMap&) {
    return 1;
}

// Runs when the row already exists, so Id is usable for the queries and the calendar. A result of
// -1 reports the save as failed.
int TfrWypEdc::AfterSave() {
    // Inside the save transaction, which holds the write lock since the insert: an item
    // lent on another workstation after this editor opened is seen here and refused.
    if (IsNew) {
        core::TStringMap open;
        // The issue just inserted may itself be among the unreturned ones, so it is left out by
        // its id. For item 5 and new issue 90, a row found here is therefore another open issue of
        // item 5.
        const int count = core::SelectToMap(
            &open, QStringLiteral(" select * from v_wyp_niezwrocone   where id_mas_wyp = ") +
                       core::SqlId(FieldValue(QStringLiteral("ID_MAS_WYP"))) +
                       QStringLiteral(" and id_wyp <> ") + core::SqlId(Id) + QLatin1Char(' '));
        // Not read (told by SelectToMap) is no answer: the save stops without "not available".
        if (count < 0)
            return -1;
        if (count != 0) {
            core::ShowAlert(core::AlertWarning, QStringLiteral("Maszyna niedostępna! "));
            return -1;
        }
    }
    // The two events are written after the availability check, so a refused issue does not reach
    // the calendar code. Edited issues skip that check but are synchronised as well.
    if (calendar::SyncRentalEvent(Id) < 0)
        return -1;
    if (calendar::SyncPlannedReturnEvent(Id) < 0)
        return -1;
    return 1;
}

}  // namespace contractors
