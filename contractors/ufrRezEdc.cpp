/*
 * Edits one reservation of a machine or accessory as a row of the rentals table. The constructor
 * lays out the form and connects the pick buttons to shared helpers, which get the editor and the
 * edit to fill. SetControls sets the columns and their defaults, AfterLoad turns the ids of the
 * row into readable texts, and Validate checks the item, the employee and the dates. Once the row
 * is saved, AfterSave brings the calendar in line with it.
 */
#include "contractors/ufrRezEdc.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

#include "calendar/uKalendarzSync.h"
#include "contractors/RentalEditing.h"
#include "core/Connect.h"
#include "core/uLogApp.h"
#include "platform/controls/XDateTimePicker.h"

namespace contractors {

namespace {

// Shared by Validate and the rule on the stored row, so both refusals read the same.
const QString kReturnBeforeIssue =
    QStringLiteral("Planowana data zwrotu nie może być wczesniejsza od planowanej daty wydania!");

}  // namespace

TfrRezEdc::TfrRezEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrRezEdc"));
    // The period is checked again on the row as the save stores it.
    saveCheck.addRule(core::PeriodRule(QStringLiteral("DATA_WYD_WYP"),
                                       QStringLiteral("DATA_ZWR_WYP"), kReturnBeforeIssue));
    auto* grid = new QGridLayout(paClient);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(4);
    // No button is passed for the reserved item: the form shows it but offers no way to pick
    // another.
    edMas = AddPickRow(grid, 0, QStringLiteral("Rezerwowana maszyna/osprzęt:"), "edMas", nullptr);
    sbWyd = NewPickButton(paClient, "sbWyd", QStringLiteral("Wybierz pracownika"));
    edRez = AddPickRow(grid, 1, QStringLiteral("Pracownik rezerwujący: "), "edRez", sbWyd);
    dtpDataWyp = NewRentalDate(paClient, "dtpDataWyp");
    AddFormRow(grid, 2, QStringLiteral("Planowana data wypożyczenia:"), dtpDataWyp);
    dtpDataZwr = NewRentalDate(paClient, "dtpDataZwr");
    AddFormRow(grid, 3, QStringLiteral("Planowana data zwrotu: "), dtpDataZwr);
    sbMie = NewPickButton(paClient, "sbMie", QStringLiteral("Wybierz lokalizację"));
    edMie = AddPickRow(grid, 4, QStringLiteral("Lokalizacja:"), "edMie", sbMie);
    LMDSpeedButton1 =
        NewPickButton(paClient, "LMDSpeedButton1", QStringLiteral("Wybierz wydanie do maszyny"));
    edMasDo =
        AddPickRow(grid, 5, QStringLiteral("Rezerwacja do maszyny:"), "edMasDo", LMDSpeedButton1);
    meOpis = NewRemarks(paClient, "meOpis");
    AddFormRow(grid, 6, QStringLiteral("Uwagi: "), meOpis);

    AddPickMenuItem(LMDSpeedButton1, QStringLiteral("Wybierz spośród wszystkich maszyn/osprzętu"),
                    [this] { PickTargetMachine(*this, false, edMasDo); });
    AddPickMenuItem(LMDSpeedButton1, QStringLiteral("Wybierz spośród powiązanych maszyn/osprzętu"),
                    [this] { PickTargetMachine(*this, true, edMasDo); });
    // The names can be set only after both items are added: at(0) and at(1) follow the order of
    // adding and need both actions to exist.
    LMDSpeedButton1->menu()->setObjectName(QStringLiteral("pmWMO"));
    LMDSpeedButton1->menu()->actions().at(0)->setObjectName(QStringLiteral("N11"));
    LMDSpeedButton1->menu()->actions().at(1)->setObjectName(QStringLiteral("N21"));
    core::Connect(sbWyd, &QToolButton::clicked, this,
                  [this] { PickEmployeeInto(*this, QStringLiteral("ID_PRAWYD_WYP"), edRez); });
    core::Connect(sbMie, &QToolButton::clicked, this, [this] { PickRentalLocation(*this, edMie); });
}

int TfrRezEdc::Prepare() {
    TableName = QStringLiteral("WYPOZYCZENIA");
    KeyField = QStringLiteral("ID_WYP");
    TitleNew = QStringLiteral("REZERWACJA MASZYNY / OSPRZĘTU");
    TitleEdit = QStringLiteral("EDYCJA REZERWACJI MASZYNY / OSPRZĘTU");
    return 1;
}

int TfrRezEdc::SetControls() {
    // None of these ids has a control, so a default stays until the opener, the loaded row or a
    // pick replaces it. The item and the employee start empty and must be supplied before Validate
    // lets the save through; the target machine starts at 0 and is not checked.
    const std::pair<const char*, const char*> ids[] = {
        {"ID_MAS_WYP", ""},  {"ID_MASDOT_WYP", "0"}, {"ID_PRA_WYP", "0"},
        {"ID_KNT_WYP", "1"}, {"ID_PRAWYD_WYP", ""},  {"ID_MIE_WYP", "1"}};
    for (const auto& [field, value] : ids)
        RegisterControl(QLatin1String(field), QLatin1String(value), core::TD_CALKOWITA, nullptr);
    // The kind has no control either. The default R is what marks a new row of this table as a
    // reservation.
    RegisterControl(QStringLiteral("TYP_WYP"), QStringLiteral("R"), core::TD_TEKST, nullptr);
    RegisterControl(QStringLiteral("OPIS_WYP"), QString(), core::TD_TEKST, meOpis);
    RegisterControl(QStringLiteral("DATA_WYD_WYP"), QString(), core::TD_DATA, dtpDataWyp);
    RegisterControl(QStringLiteral("DATA_ZWR_WYP"), QString(), core::TD_DATA, dtpDataZwr);
    return 1;
}

// The item, the target machine and the location are looked up for a new reservation too, as their
// ids may come from the defaults or the opener. The employee is looked up for an existing one
// alone, so on a new form that edit stays empty until someone is picked.
int TfrRezEdc::AfterLoad(core::TStringMap& values) {
    if (!IsNew)
        edRez->setText(
            EmployeeSurnameFirst(core::PeekMapValue(&values, QStringLiteral("ID_PRAWYD_WYP"))));
    edMas->setText(MachineCode(core::PeekMapValue(&values, QStringLiteral("ID_MAS_WYP"))));
    edMasDo->setText(MachineCode(core::PeekMapValue(&values, QStringLiteral("ID_MASDOT_WYP"))));
    edMie->setText(
        core::SelectField(QStringLiteral("MIEJSCA"), QStringLiteral("ID_MIE"),
                          core::SqlId(core::PeekMapValue(&values, QStringLiteral("ID_MIE_WYP"))),
                          QStringLiteral("NAZWA_MIE")));
    return 1;
}

bool TfrRezEdc::Validate() {
    // The module presets "0" when its list is empty: no machine either.
    if (!FieldGreaterThan(QStringLiteral("ID_MAS_WYP"), 0)) {
        // No control goes with this message, because the form has none for choosing the item.
        ShowFieldError(QStringLiteral("Nie wybrano maszyny / osprzętu do rezerwacji !"), nullptr);
        return false;
    }
    if (FieldEmpty(QStringLiteral("ID_PRAWYD_WYP"))) {
        ShowFieldError(QStringLiteral("Nie wybrano pracownika rezerwującego !"), sbWyd);
        return false;
    }
    // Issue and return on the same day are accepted: the 10th to the 10th passes, the 11th to the
    // 10th of the same month is refused at the return date.
    if (dtpDataWyp->pickerDate() > dtpDataZwr->pickerDate()) {
        ShowFieldError(kReturnBeforeIssue, dtpDataZwr);
        return false;
    }
    return true;
}

int TfrRezEdc::BeforeSave(core::TStringMap&) {
    return 1;
}

// Works from Id, so the reservation must already have its key. A negative result of the sync
// becomes -1 and anything else becomes 1, so a sync that returns 0 is not reported as a failure.
int TfrRezEdc::AfterSave() {
    return calendar::SyncReservationEvent(Id) < 0 ? -1 : 1;
}

}  // namespace contractors
