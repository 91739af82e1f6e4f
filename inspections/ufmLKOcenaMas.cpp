/*
 * Shows the control card of one machine: a checklist grid narrowed to kind 4, under a header with
 * the machine, its mileage, the date, the employee and remarks. LoadMachine fills the header, both
 * when the list collects its conditions and after another machine is chosen. Preview and save
 * first check the machine id and the header for failed reads, then hand the header's texts through
 * FillPrintParams to a TfrLK4Prn. Adding a question takes its id and position from
 * NextControlCardQuestion before the editor opens.
 */
#include "inspections/ufmLKOcenaMas.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/NotReadText.h"
#include "core/UserSession.h"
#include "core/uLogApp.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "inspections/uLKWspolne.h"
#include "inspections/ufmLKMas.h"
#include "inspections/ufrLKOEdc.h"
#include "inspections/ufrLKPrn.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FlatButton.h"

namespace inspections {

NextQuestion NextControlCardQuestion() {
    core::TStringMap row;
    // The first read not read (told) ends it: no second failure of the same cause.
    if (core::SelectToMap(&row,
                          QStringLiteral(" select IIF ( MAX( ID ) IS NULL, 1, MAX( ID ) + 1 ) "
                                         "AS MAXID FROM LISTY_KONTROLNE ")) < 0)
        return {};
    // The position counts within kind 4, while the id counts across the whole table: with a
    // largest ID of 120 and a largest LP of 7 in kind 4, the new question gets id 121 and position
    // 8.
    core::TStringMap lp;
    core::SelectToMap(&lp, QStringLiteral(" select IIF ( MAX( LP ) IS NULL, 1, MAX( LP ) + 1 ) AS "
                                          "MAXLP FROM LISTY_KONTROLNE WHERE RODZAJ = 4 "));
    // A largest number stored in any numeric form goes on from its next whole number.
    const auto next = [](core::TStringMap& map, const QString& column) {
        const QString stored = core::PeekMapValue(&map, column);
        qlonglong number = 0;
        // Text that cannot be read as a counter is passed on as it stands, so the empty value of a
        // failed second read does not turn into the number 0.
        return core::ReadStoredCounter(stored, number) ? QString::number(number) : stored;
    };
    return {next(row, QStringLiteral("MAXID")), next(lp, QStringLiteral("MAXLP"))};
}

// FillAddConditions ends in LoadMachine, which writes into edMid, edAktualnyPrzebieg and
// edPracownik. The list may therefore be refreshed only after this constructor has made those
// fields.
TfmLKOcenaMas::TfmLKOcenaMas(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmLKOcenaMas"));
    TableName = QStringLiteral("LISTY_KONTROLNE");
    MachineId = core::GetMapValue(params, QStringLiteral("MAS_ID"));
    SetUpChecklistGrid(*this, false);
    sbKolumny->hide();
    sbExcel->hide();
    sbPokazWszystko->hide();
    EditOnDoubleClick();

    // The card's header in the filter bar: machine, mileage and date, employee, remarks.
    laFilter->hide();
    auto* header = new QWidget(paFilters);
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    edMid = ReadOnlyEdit(header, "edMid");
    sbMid = DockButton(header, "sbMid", QStringLiteral("edit-find"),
                       QStringLiteral("Wybierz urządzenie"));
    // Unlike its neighbours this field is not made by ReadOnlyEdit. Text typed into it goes to the
    // print as it stands, leading label included, until the next LoadMachine writes over it.
    edAktualnyPrzebieg = new QLineEdit(QStringLiteral("Aktualny przebieg: "), header);
    edAktualnyPrzebieg->setObjectName(QStringLiteral("edAktualnyPrzebieg"));
    dtpData = new platform::ui::DateEdit(platform::clock::Today(), header);
    dtpData->setObjectName(QStringLiteral("dtpData"));
    dtpData->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpData->setCalendarPopup(true);
    edPracownik = ReadOnlyEdit(header, "edPracownik");
    sbPra = DockButton(header, "sbPra", QStringLiteral("system-users"),
                       QStringLiteral("Wybierz pracownika"));
    LMDDockButton1 = DockButton(header, "LMDDockButton1", QStringLiteral("edit-clear"),
                                QStringLiteral("Wyczyść"));
    meUwagi = new QPlainTextEdit(header);
    meUwagi->setObjectName(QStringLiteral("meUwagi"));
    meUwagi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meUwagi->setMaximumHeight(60);
    grid->addWidget(new QLabel(QStringLiteral("Maszyna:"), header), 0, 0);
    grid->addWidget(edMid, 0, 1);
    grid->addWidget(sbMid, 0, 2);
    grid->addWidget(edAktualnyPrzebieg, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Data:"), header), 1, 0);
    grid->addWidget(dtpData, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Pracownik:"), header), 2, 0);
    grid->addWidget(edPracownik, 2, 1);
    grid->addWidget(sbPra, 2, 2);
    grid->addWidget(LMDDockButton1, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Uwagi:"), header), 3, 0);
    grid->addWidget(meUwagi, 3, 1, 1, 4);
    paFiltersLayout->insertWidget(1, header, 1);
    paFilters->show();
    BindClick(sbMid, [this] { sbMidClick(); });
    BindClick(sbPra, [this] { sbPraClick(); });
    BindClick(LMDDockButton1, [this] { LMDDockButton1Click(); });

    // Add, edit and delete in the left bar.
    paSearch->hide();
    paLeft->show();
    AddPreviewSaveBar(*this, sbPodglad, sbZapisz);
    BindClick(sbPodglad, [this] { sbPodgladClick(); });
    BindClick(sbZapisz, [this] { sbZapiszClick(); });
}

// The base conditions are kept and kind 4 is added to them. Loading the machine here renews the
// header's mileage together with the list.
void TfmLKOcenaMas::FillAddConditions(int idToLocate, QStringList& addConditions) {
    TxfmLst::FillAddConditions(idToLocate, addConditions);
    addConditions << QStringLiteral(" RODZAJ IN ( 4 ) ");
    LoadMachine();
}

void TfmLKOcenaMas::LoadMachine() {
    // The id is joined to the SQL as text, so an unusable one becomes 0; an empty one would leave
    // the statement ending in an equals sign.
    const QString key = core::IsPositiveId(MachineId) == 1 ? MachineId : QStringLiteral("0");
    // Set before the first read, so that one mark covers both. A failure of the machine read also
    // skips the mileage read, which would otherwise report the same cause again.
    const core::DatabaseFailureMark failures;
    core::TStringMap machine;
    core::SelectToMap(
        &machine, QStringLiteral("SELECT KOD_MAS, NAZWA_MAS FROM MASZYNY WHERE ID_MAS = ") + key);
    MachineCode = core::PeekMapValue(&machine, QStringLiteral("KOD_MAS"));
    core::TStringMap hours;
    if (!failures.failed())
        core::SelectToMap(&hours,
                          QStringLiteral("SELECT SUMA_REJ FROM QMASMASZYNY WHERE ID_MAS = ") + key);
    Mileage = core::PeekMapValue(&hours, QStringLiteral("SUMA_REJ"));
    if (failures.failed()) {
        // Not read (told): the machine and its mileage say so, never a mileage of 0 that the
        // card's print would carry.
        edMid->setText(core::NotReadText);
        edAktualnyPrzebieg->setText(QStringLiteral("Aktualny przebieg: ") + core::NotReadText);
        return;
    }
    edMid->setText(MachineCode + QLatin1Char('(') +
                   core::PeekMapValue(&machine, QStringLiteral("NAZWA_MAS")) + QLatin1Char(')'));
    // Both reads have succeeded by this point, so an empty sum means that the machine has no
    // recorded value, and it is shown as 0.
    edAktualnyPrzebieg->setText(QStringLiteral("Aktualny przebieg: ") +
                                (Mileage.isEmpty() ? QStringLiteral("0") : Mileage));
    // The user's own employee unless another one was chosen by hand.
    if (EmployeeChosen)
        return;
    const core::UserEmployee user = core::UserEmployeeId();
    EmployeeId = user.linked() ? user.Id : QStringLiteral("0");
    // Not read (told): the card names no one, and says so.
    if (user.notRead())
        edPracownik->setText(core::NotReadText);
    else if (user.linked())
        LoadEmployee();
}

void TfmLKOcenaMas::LoadEmployee() {
    edPracownik->setText(EmployeeNameText(EmployeeId));
}

int TfmLKOcenaMas::AddItem() {
    // The next number and position not read (told): no question is added with blank ones.
    const core::DatabaseFailureMark failures;
    // The caller's mark is needed because the returned pair does not say by itself that a read
    // failed.
    const NextQuestion next = NextControlCardQuestion();
    if (failures.failed())
        return 0;
    core::TStringMap map{{QStringLiteral("_@VAL#RODZAJ"), QStringLiteral("4")},
                         {QStringLiteral("_@VAL#LP"), next.lp},
                         {QStringLiteral("_@VAL#ID"), next.id}};
    return Interface::EdcSimple<TfrLKOEdc>(QStringLiteral("0"), &map, this);
}

int TfmLKOcenaMas::EditItem(int id) {
    core::TStringMap map;
    return Interface::EdcSimple<TfrLKOEdc>(QString::number(id), &map, this);
}

int TfmLKOcenaMas::DeleteItem(int id) {
    return core::DeleteRecord(QStringLiteral("LISTY_KONTROLNE"), QStringLiteral("ID"),
                              QString::number(id), true);
}

// The values come from the header's fields at the moment of the call, not from the database, so
// the print carries what the user sees. The date is the exception in form: the field shows
// yyyy-MM-dd, the print gets the system's short format.
void TfmLKOcenaMas::FillPrintParams(core::TStringMap& map) const {
    map[QStringLiteral("ID")] = MachineId;
    map[QStringLiteral("FR_DATA")] = dtpData->valueDate().toString(platform::db::shortDateFormat());
    map[QStringLiteral("FR_AKTUALNY_PRZEBIEG")] = edAktualnyPrzebieg->text();
    map[QStringLiteral("FR_UWAGI")] = meUwagi->toPlainText();
    map[QStringLiteral("FR_PRACOWNIK")] = edPracownik->text();
}

// A cancelled choice or an unusable id leaves the card on its present machine. The list itself
// needs no requery, since its condition names the kind of question and not the machine.
void TfmLKOcenaMas::sbMidClick() {
    core::TStringMap map{{QStringLiteral("_@LOCATE#"), MachineId}};
    if (PickMachineWithLines(&map, this) <= 0)
        return;
    const QString id = core::PeekMapValue(&map, QStringLiteral("ID_MAS"));
    if (core::IsPositiveId(id) != 1)
        return;
    MachineId = id;
    LoadMachine();
}

void TfmLKOcenaMas::sbPraClick() {
    const QString id = ChooseEmployeeId(EmployeeId, this);
    if (id.isEmpty())
        return;
    EmployeeId = id;
    // The flag makes LoadMachine stop before it looks up the user's employee; without it, choosing
    // another machine would replace the name picked here.
    EmployeeChosen = true;
    LoadEmployee();
}

// The print takes the employee from this field's text, so clearing it leaves the name off the
// card.
void TfmLKOcenaMas::LMDDockButton1Click() {
    edPracownik->clear();
}

void TfmLKOcenaMas::sbPodgladClick() {
    if (core::IsPositiveId(MachineId) != 1) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Proszę wybrać maszynę!"));
        return;
    }
    // These are the three fields in which LoadMachine can leave NotReadText, and such a text must
    // not reach the print.
    if (CardNotRead({edMid, edAktualnyPrzebieg, edPracownik}))
        return;
    tvMain->PostEdit();
    core::TStringMap map;
    FillPrintParams(map);
    TfrLK4Prn print(this, &map);
    print.LoadById(core::PeekMapValue(&map, QStringLiteral("ID")));
    print.ShowReport();
}

void TfmLKOcenaMas::sbZapiszClick() {
    if (core::IsPositiveId(MachineId) != 1) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Proszę wybrać maszynę!"));
        return;
    }
    if (CardNotRead({edMid, edAktualnyPrzebieg, edPracownik}))
        return;
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral("Czy zapisać kartę kontrolną maszyny na liście dokumentów "
                                       "w module maszyny? ")) != core::AlertYes)
        return;
    core::TStringMap map;
    FillPrintParams(map);
    TfrLK4Prn print(this, &map);
    // ReadFailed reports on the rows read here, so the loading has to come before the test, and
    // Prepare after it.
    print.LoadById(MachineId);
    // A card whose rows could not be read (told) is not saved.
    if (core::MainForm && !print.ReadFailed())
        core::MainForm->SaveReportAsMachineDocument(
            MachineId.toInt(), QStringLiteral("karta_kontrolna"),
            QStringLiteral("Karta Kontrolna Maszyny - okresowa ocena stanu maszyny"),
            print.Prepare(), edPracownik->text());
}

}  // namespace inspections
