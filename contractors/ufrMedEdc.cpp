/*
 * Builds the form for one media cost entry, loads it, keeps its amounts and links in step while
 * the user edits, and checks it before it is stored. A picked record lives in two places: its id
 * goes into Values, while the edit beside the pick button holds just the text shown. The kind of
 * entry is held by the radio buttons and is worked out on load from whether a machine is set.
 * BeforeSave drops the machine and its links from a global entry, and ConfirmSave then has the
 * costs recomputed.
 */
#include "contractors/ufrMedEdc.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QToolTip>

#include "contractors/RentalEditing.h"
#include "contractors/uLogKontrahenci.h"
#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppDomain.h"
#include "framework/FormInput.h"
#include "framework/uSlowniki.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"

namespace contractors {

namespace {

// Id first, code second: AfterLoad fills the unit list from this query and units are then selected
// by id.
const QString kUnitsSql = QStringLiteral("select id_jm, kod_jm from jednostki_miary");
// Stands in the rate list after the numeric rates, for a VAT amount that follows no single rate.
// edVatChange selects it by its text, so the list entry and that call must use the same string.
const QString kVariousRates = QStringLiteral("Różne stawki");

// Makes an edit that takes numbers only. A negative digits value skips SetDigits and leaves the
// control's own setting, as for the quantity, while the money edits pass 2.
TXEdit* amountEdit(QWidget* parent, const char* name, int digits, int length) {
    auto* edit = new TXEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->SetNumbersOnly(true);
    if (digits >= 0)
        edit->SetDigits(digits);
    edit->SetLengthLimit(length);
    return edit;
}

}  // namespace

// Creates the controls first and connects the signals last, so the starting values set here (local
// kind, today's dates, mixed rate) run none of the handlers. The counter row places each line of
// the form, so a line inserted in the middle moves the ones below it without renumbering.
TfrMedEdc::TfrMedEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrMedEdc"));
    // The period is checked again on the row as the save stores it.
    saveCheck.addRule(
        StoredPeriodRule(QStringLiteral("DATA_OD_MED"), QStringLiteral("DATA_DO_MED")));
    auto* grid = new QGridLayout(paClient);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(4);
    int row = 0;

    auto* kind = new QHBoxLayout;
    rgRodzaj = new QButtonGroup(this);
    rgRodzaj->setObjectName(QStringLiteral("rgRodzaj"));
    const QString kinds[] = {QStringLiteral("Media lokalne"), QStringLiteral("Media globalne")};
    // The button ids carry the meaning of the kind: 0 is local, 1 is global. IsGlobal and
    // AfterLoad rely on this order.
    for (int i = 0; i < 2; ++i) {
        auto* button = new QRadioButton(kinds[i], paClient);
        button->setObjectName(QStringLiteral("rgRodzaj%1").arg(i));
        rgRodzaj->addButton(button, i);
        kind->addWidget(button);
    }
    rgRodzaj->button(0)->setChecked(true);
    sbInfo = new QToolButton(paClient);
    sbInfo->setObjectName(QStringLiteral("sbInfo"));
    sbInfo->setText(QStringLiteral("?"));
    kind->addWidget(sbInfo);
    kind->addStretch(1);
    grid->addLayout(kind, row++, 1);

    // The machine and the repair or inspection of a local entry.
    paMaszyna = new QWidget(paClient);
    paMaszyna->setObjectName(QStringLiteral("paMaszyna"));
    auto* machine = new QGridLayout(paMaszyna);
    machine->setContentsMargins(0, 0, 0, 0);
    lbtMas = NewPickButton(paMaszyna, "lbtMas", QStringLiteral("Wybierz maszynę/osprzęt"));
    edMas = AddPickRow(machine, 0, QStringLiteral("Maszyna/Osprzęt  "), "edMas", lbtMas);
    sbNapPrz = NewPickButton(paMaszyna, "sbNapPrz", QStringLiteral("Wybierz przegląd/naprawę"));
    lbtPrzUs = new QToolButton(paMaszyna);
    lbtPrzUs->setObjectName(QStringLiteral("lbtPrzUs"));
    lbtPrzUs->setToolTip(QStringLiteral("Usuń powiązanie"));
    lbtPrzUs->setText(QStringLiteral("X"));
    // The row has one place for a button, so the pick button and the unlink button are wrapped in
    // a widget that AddPickRow takes as one.
    auto* links = new QWidget(paMaszyna);
    auto* linksLine = new QHBoxLayout(links);
    linksLine->setContentsMargins(0, 0, 0, 0);
    linksLine->setSpacing(2);
    linksLine->addWidget(sbNapPrz);
    linksLine->addWidget(lbtPrzUs);
    edPrz = AddPickRow(machine, 1, QStringLiteral("Dotyczy przeglądu/naprawy "), "edPrz", links);
    // Both rows sit in one panel, so a single setVisible hides the machine together with its
    // repair or inspection. The panel spans both columns because it has a grid of its own inside.
    grid->addWidget(paMaszyna, row++, 0, 1, 2);

    lbtRdz = NewPickButton(paClient, "lbtRdz", QStringLiteral("Wybierz rodzaj mediów"));
    edRod = AddPickRow(grid, row++, QStringLiteral("Rodzaj "), "edRod", lbtRdz);
    edIlosc = amountEdit(paClient, "edIlosc", -1, 8);
    AddFormRow(grid, row++, QStringLiteral("Ilość "), edIlosc);
    cbJm = new TXComboBox(paClient);
    cbJm->setObjectName(QStringLiteral("cbJm"));
    AddFormRow(grid, row++, QStringLiteral("Jednostka "), cbJm);
    dtpDataOd = NewRentalDate(paClient, "dtpDataOd");
    AddFormRow(grid, row++, QStringLiteral("Od "), dtpDataOd);
    dtpDataDo = NewRentalDate(paClient, "dtpDataDo");
    AddFormRow(grid, row++, QStringLiteral("Do "), dtpDataDo);
    edNetto = amountEdit(paClient, "edNetto", 2, 12);
    AddFormRow(grid, row++, QStringLiteral("Całkowita wartość netto "), edNetto);
    cbStawka = new TXComboBox(paClient);
    cbStawka->setObjectName(QStringLiteral("cbStawka"));
    cbStawka->addItems({QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("5"),
                        QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("22"),
                        QStringLiteral("23"), kVariousRates});
    AddFormRow(grid, row++, QStringLiteral("Stawka VAT"), cbStawka);
    edVat = amountEdit(paClient, "edVat", 2, 12);
    AddFormRow(grid, row++, QStringLiteral("Kwota VAT "), edVat);
    edBrutto = amountEdit(paClient, "edBrutto", 2, 12);
    // The gross is a computed amount, so the user cannot type it. It is still registered in
    // SetControls and saved in its own column.
    edBrutto->setReadOnly(true);
    AddFormRow(grid, row++, QStringLiteral("Całkowita wartość brutto "), edBrutto);
    edFakt = new TXEdit(paClient);
    edFakt->setObjectName(QStringLiteral("edFakt"));
    // The width of FAKTURA_MED.
    edFakt->SetLengthLimit(50);
    AddFormRow(grid, row++, QStringLiteral("Numer faktury "), edFakt);
    dtpDataWpro = NewRentalDate(paClient, "dtpDataWpro");
    AddFormRow(grid, row++, QStringLiteral("Data wprowadzenia "), dtpDataWpro);
    LMDDockButton2 =
        NewPickButton(paClient, "LMDDockButton2", QStringLiteral("Wybierz pracownika"));
    edPra = AddPickRow(grid, row++, QStringLiteral("Wprowadził "), "edPra", LMDDockButton2);
    meUwagi = new LimitedMemo(255, paClient);
    meUwagi->setObjectName(QStringLiteral("meUwagi"));
    meUwagi->setFixedHeight(60);
    core::InstallKeyFilter(meUwagi);
    AddFormRow(grid, row++, QStringLiteral("  Uwagi: "), meUwagi);
    for (TXDateTimePicker* picker : {dtpDataOd, dtpDataDo, dtpDataWpro})
        picker->setDate(platform::clock::Today());
    cbStawka->setCurrentText(kVariousRates);

    // Both items lead to one handler; the flag decides which list opens and which of the two link
    // columns is filled.
    AddPickMenuItem(sbNapPrz, QStringLiteral("Wybierz przegląd"), [this] { sbNapPrzClick(true); });
    AddPickMenuItem(sbNapPrz, QStringLiteral("Wybierz naprawę"), [this] { sbNapPrzClick(false); });
    core::Connect(lbtMas, &QToolButton::clicked, this, &TfrMedEdc::sbMasClick);
    core::Connect(lbtRdz, &QToolButton::clicked, this, &TfrMedEdc::sbMrClick);
    core::Connect(LMDDockButton2, &QToolButton::clicked, this, &TfrMedEdc::sbWydClick);
    core::Connect(lbtPrzUs, &QToolButton::clicked, this, &TfrMedEdc::lbtPrzUsClick);
    core::Connect(sbInfo, &QToolButton::clicked, this, &TfrMedEdc::sbInfoClick);
    // Switching the kind turns one button off and the other on, so the group signals twice. Acting
    // on the button that goes on runs the handler once per switch.
    core::Connect(rgRodzaj, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            rgRodzajChange();
    });
    // textChanged also reports text set by code, so edNettoChange carries a guard of its own. The
    // VAT edit uses textEdited, which fires for the user's typing alone: an amount that code
    // writes into it is not taken for a VAT entered by hand.
    core::Connect(edNetto, &QLineEdit::textChanged, this, &TfrMedEdc::edNettoChange);
    core::Connect(cbStawka, &QComboBox::currentIndexChanged, this, &TfrMedEdc::edNettoChange);
    core::Connect(edVat, &QLineEdit::textEdited, this, &TfrMedEdc::edVatChange);
}

int TfrMedEdc::Prepare() {
    TableName = QStringLiteral("MEDIA");
    KeyField = QStringLiteral("ID_MED");
    TitleNew = QStringLiteral("NOWE MEDIA");
    TitleEdit = QStringLiteral("EDCYJA MEDIÓW");
    return 1;
}

// Ties each column to its default, its type and the control that shows it. The five ids in the
// loop have no control: the pick handlers write them straight into Values, so a new link column
// needs a registration here as well as a handler.
int TfrMedEdc::SetControls() {
    for (const char* field : {"ID_MR_MED", "ID_PRA_MED", "ID_MAS_MED", "ID_PRZ_MED", "ID_NAP_MED"})
        RegisterControl(QLatin1String(field), QString(), core::TD_CALKOWITA, nullptr);
    RegisterControl(QStringLiteral("ID_JM_MED"), QString(), core::TD_ID, cbJm);
    RegisterControl(QStringLiteral("ILOSC_MED"), QStringLiteral("0"), core::TD_ILOSC, edIlosc);
    RegisterControl(QStringLiteral("WARTOSC_MED"), QStringLiteral("0"), core::TD_KWOTA, edNetto);
    RegisterControl(QStringLiteral("DATA_OD_MED"), QString(), core::TD_DATA, dtpDataOd);
    RegisterControl(QStringLiteral("DATA_DO_MED"), QString(), core::TD_DATA, dtpDataDo);
    RegisterControl(QStringLiteral("DATA_WPROWADZENIA_MED"), QString(), core::TD_DATA, dtpDataWpro);
    RegisterControl(QStringLiteral("UWAGI_MED"), QString(), core::TD_TEKST, meUwagi);
    RegisterControl(QStringLiteral("FAKTURA_MED"), QString(), core::TD_TEKST, edFakt);
    RegisterControl(QStringLiteral("WARTOSC_BRUTTO_MED"), QStringLiteral("0"), core::TD_KWOTA,
                    edBrutto);
    RegisterControl(QStringLiteral("KWOTA_VAT_MED"), QStringLiteral("0"), core::TD_KWOTA, edVat);
    RegisterControl(QStringLiteral("STAWKA_VAT_MED"), QStringLiteral("23"), core::TD_TEKST,
                    cbStawka);
    return 1;
}

// Turns the ids of the row into the texts of the form. The order matters: the unit list must be
// filled before a unit can be selected, and the machine must be settled before the kind is derived
// from it.
int TfrMedEdc::AfterLoad(core::TStringMap& values) {
    core::FillComboWithIds(cbJm, kUnitsSql, -1, QString());
    cbJm->setCurrentIndex(-1);
    // Reads the map anew at each call, so a machine written for a new entry in the branch below is
    // seen by the checks after it.
    const auto value = [&values](const char* field) {
        return core::PeekMapValue(&values, QLatin1String(field)).trimmed();
    };
    if (IsNew) {
        // Opened from an inspection or a repair: the entry is of its machine.
        const QString inspection = core::SqlId(value("ID_PRZ_MED"));
        const QString repair = core::SqlId(value("ID_NAP_MED"));
        if (!inspection.isEmpty()) {
            edPrz->setText(inspection);
            values[QStringLiteral("ID_MAS_MED")] =
                core::SelectField(QStringLiteral("PRZEGLADY"), QStringLiteral("ID_PRZ"), inspection,
                                  QStringLiteral("ID_MAS_PRZ"));
        }
        // If the opener passes both ids, the repair wins: this block runs second and overwrites
        // both the shown number and the machine.
        if (!repair.isEmpty()) {
            edPrz->setText(repair);
            values[QStringLiteral("ID_MAS_MED")] =
                core::SelectField(QStringLiteral("NAPRAWY"), QStringLiteral("ID_NAP"), repair,
                                  QStringLiteral("ID_MAS_NAP"));
        }
    } else {
        core::SelectById(cbJm, value("ID_JM_MED").toInt());
        if (!core::SqlId(value("ID_MR_MED")).isEmpty())
            edRod->setText(
                core::SelectField(QStringLiteral("MEDIA_RODZAJE"), QStringLiteral("ID_MR"),
                                  core::SqlId(value("ID_MR_MED")), QStringLiteral("NAZWA_MR")));
        // One edit shows the id of either link, since an entry has a repair or an inspection but
        // not both.
        if (!value("ID_PRZ_MED").isEmpty())
            edPrz->setText(value("ID_PRZ_MED"));
        if (!value("ID_NAP_MED").isEmpty())
            edPrz->setText(value("ID_NAP_MED"));
    }
    // An entry without a machine is global. A new entry opened with no machine, inspection or
    // repair therefore starts as global, although the constructor checked the local button.
    const bool global = value("ID_MAS_MED").isEmpty();
    rgRodzaj->button(global ? 1 : 0)->setChecked(true);
    if (!global)
        edMas->setText(MachineCode(value("ID_MAS_MED")));
    // Checking a button that is already checked emits no signal, so the panel is set here directly
    // and not left to rgRodzajChange.
    paMaszyna->setVisible(!global);
    if (!value("ID_PRA_MED").isEmpty())
        edPra->setText(EmployeeSurnameFirst(value("ID_PRA_MED")));
    return 1;
}

bool TfrMedEdc::IsGlobal() const {
    return rgRodzaj->checkedId() == 1;
}

// Changes what is visible and nothing else. The machine and its link stay in Values, so switching
// to global and back before saving loses nothing; BeforeSave drops them if the entry is still
// global by then.
void TfrMedEdc::rgRodzajChange() {
    paMaszyna->setVisible(!IsGlobal());
}

// Shows the explanation at once on a click, below the button. showText takes screen coordinates,
// hence the mapping of the button's lower left corner.
void TfrMedEdc::sbInfoClick() {
    QToolTip::showText(sbInfo->mapToGlobal(QPoint(0, sbInfo->height())),
                       QStringLiteral("Media globalne dotyczą całego przedsiębiorstwa, natomiast "
                                      "lokalne konkretnej maszyny."),
                       sbInfo);
}

// Serves changes of both the net value and the rate. While the form is hidden nothing is
// recomputed, so amounts loaded at that point stay as stored, even where they do not match the
// rate.
void TfrMedEdc::edNettoChange() {
    if (isVisible())
        core::RecalcVat(edNetto, edVat, cbStawka, edBrutto);
}

// A VAT typed by hand no longer follows from a listed rate, so the rate gives way to the typed
// amount. With net 100 and rate 23, changing the VAT from 23 to 20 moves the rate to the mixed
// entry before RecalcVat is called. The focus test limits this to the edit the user is working in.
void TfrMedEdc::edVatChange() {
    if (!isVisible() || !edVat->hasFocus())
        return;
    // With its signals on, the list would run edNettoChange on the new rate and recompute in the
    // middle of this handler. Blocked, it leaves the single call below.
    cbStawka->blockSignals(true);
    cbStawka->setCurrentText(kVariousRates);
    cbStawka->blockSignals(false);
    core::RecalcVat(edNetto, edVat, cbStawka, edBrutto);
}

// Any result but 1 leaves the entry untouched. The unit of the chosen media type replaces the one
// selected in the list, and a type without a unit passes -1 as the id.
void TfrMedEdc::sbMrClick() {
    core::TStringMap chosen;
    if (PickMediaType(&chosen, this) != 1)
        return;
    edRod->setText(core::PeekMapValue(&chosen, QStringLiteral("NAZWA_MR")));
    Values[QStringLiteral("ID_MR_MED")] =
        core::SqlId(core::PeekMapValue(&chosen, QStringLiteral("ID_MR")));
    const QString unit = core::PeekMapValue(&chosen, QStringLiteral("ID_JM_MR")).trimmed();
    // The units read as the editor opened: no read here that could fail and leave the list
    // empty for the save.
    core::SelectById(cbJm, unit.isEmpty() ? -1 : unit.toInt());
}

// The id goes to Values, where Validate looks for it, and the edit shows the code. The two must
// change together, or the form would show a machine other than the one saved.
void TfrMedEdc::sbMasClick() {
    core::TStringMap chosen;
    if (PickMachine(&chosen, this) < 1)
        return;
    Values[QStringLiteral("ID_MAS_MED")] =
        core::SqlId(core::PeekMapValue(&chosen, QStringLiteral("ID_MAS")));
    edMas->setText(core::PeekMapValue(&chosen, QStringLiteral("KOD_MAS")));
}

void TfrMedEdc::sbWydClick() {
    PickEmployeeInto(*this, QStringLiteral("ID_PRA_MED"), edPra);
}

// Links the entry to one inspection or repair in three stages: pick, read, write. Whatever can be
// cancelled or fail comes before the first write to Values, so an early return leaves both the
// form and the entry as they were.
void TfrMedEdc::sbNapPrzClick(bool inspection) {
    core::TStringMap chosen;
    if ((inspection ? PickInspection(&chosen, this) : PickRepair(&chosen, this)) != 1)
        return;
    const QString id = core::SqlId(core::PeekMapValue(
        &chosen, inspection ? QStringLiteral("ID_PRZ") : QStringLiteral("ID_NAP")));
    if (id.isEmpty())
        return;
    // The record's machine (for an entry without one) and its code are read before the
    // entry changes: not read (told once), the entry keeps its link and machine.
    const bool ownMachine = FieldGreaterThan(QStringLiteral("ID_MAS_MED"), 0);
    core::TStringMap row;
    int found = 0;
    QString machine, code;
    // With a machine already set, the short circuit skips the read and that machine stays. Without
    // one, the row and the machine's code are read together into locals, so a failure halfway has
    // changed nothing yet.
    if (!ownMachine && !core::ReadWhole([&] {
            const QString sql = inspection
                                    ? QStringLiteral("select * from przeglady where id_prz = ")
                                    : QStringLiteral("select * from naprawy where id_nap = ");
            found = core::SelectToMap(&row, sql + id + QLatin1Char(' '));
            if (found == 1) {
                machine = core::SqlId(core::PeekMapValue(&row, inspection
                                                                   ? QStringLiteral("ID_MAS_PRZ")
                                                                   : QStringLiteral("ID_MAS_NAP")));
                code = MachineCode(machine);
            }
        }))
        return;
    // An entry belongs to one repair or one inspection at most.
    Values[QStringLiteral("ID_NAP_MED")] = inspection ? QString() : id;
    // Picking repair 12 stores 12 in ID_NAP_MED and empties ID_PRZ_MED; picking inspection 12 does
    // the reverse.
    Values[QStringLiteral("ID_PRZ_MED")] = inspection ? id : QString();
    edPrz->setText(id);
    // found is still 0 when no read was made, and differs from 1 when the record was not found.
    // The new link is kept in both cases, but no machine is filled in.
    if (ownMachine || found != 1)
        return;
    Values[QStringLiteral("ID_MAS_MED")] = machine;
    edMas->setText(code);
}

// The edit may be showing either link, so both columns are cleared. The second call runs only
// after the first has returned 1, and it gets no edit because the shared one was already passed to
// the first.
void TfrMedEdc::lbtPrzUsClick() {
    if (ClearLink(edPrz, QStringLiteral("ID_PRZ_MED"), true) == 1)
        ClearLink(nullptr, QStringLiteral("ID_NAP_MED"), false);
}

// Stops at the first failed check, reports it at the control where the user can put it right and
// refuses the save. Ids must be greater than 0, so a stored 0 counts as nothing chosen.
bool TfrMedEdc::Validate() {
    if (!FieldGreaterThan(QStringLiteral("ID_MR_MED"), 0)) {
        ShowFieldError(QStringLiteral("Proszę wybrać rodzaj mediów!"), lbtRdz);
        return false;
    }
    // Quantity and net value must both be above zero, so the 0 that both columns have as default
    // is refused until the user enters something.
    if (NumberOrZero(FieldValue(QStringLiteral("ILOSC_MED"))) <= 0) {
        ShowFieldError(QStringLiteral("Proszę wprowadzić ilość!"), edIlosc);
        return false;
    }
    if (NumberOrZero(FieldValue(QStringLiteral("WARTOSC_MED"))) <= 0) {
        ShowFieldError(QStringLiteral("Proszę określić wartość!"), edNetto);
        return false;
    }
    if (!FieldGreaterThan(QStringLiteral("ID_JM_MED"), 0)) {
        ShowFieldError(QStringLiteral("Proszę wybrać jednostkę miary!"), cbJm);
        return false;
    }
    if (!FieldGreaterThan(QStringLiteral("ID_PRA_MED"), 0)) {
        ShowFieldError(QStringLiteral("Proszę wybrać pracownika wprowadzającego!"), LMDDockButton2);
        return false;
    }
    // A machine is demanded of a local entry alone, and its repair or inspection stays optional.
    if (!IsGlobal() && !FieldGreaterThan(QStringLiteral("ID_MAS_MED"), 0)) {
        ShowFieldError(QStringLiteral("Proszę wybrać maszynę/osprzęt!"), lbtMas);
        return false;
    }
    return CheckPeriod(dtpDataOd->date(), dtpDataDo->date(), dtpDataDo);
}

// Makes the row match the chosen kind, whatever was picked while the entry was local. AfterLoad
// knows a global entry by its empty machine, so an id left here would bring the entry back as
// local.
int TfrMedEdc::BeforeSave(core::TStringMap& values) {
    if (IsGlobal()) {
        for (const char* field : {"ID_MAS_MED", "ID_PRZ_MED", "ID_NAP_MED"})
            values[QLatin1String(field)] = QStringLiteral("NULL");
    }
    return 1;
}

// Runs in the save transaction, right after the write: the totals take the entry as saved.
bool TfrMedEdc::ConfirmSave(const core::TStringMap& savedValues,
                            const core::TStringMap& currentValues) {
    // Both sets of values are needed: an entry moved from repair 5 to repair 7 changes the cost of
    // each.
    return RecomputeMediaCosts(savedValues, currentValues);
}

}  // namespace contractors
