// The dictionary pickers: titles, the lists of other subsystems through the module
// services, the wrappers of the older pickers and the linked-machine narrowing.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "framework/SlownikiEdc.h"
#include "framework/TfmNapPrzLst.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "framework/uxfrListaWyboru.h"
#include "platform/db/BusyFailures.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/ShellTestFixture.h"

namespace {

using core::TStringMap;

// Takes the map by const reference, so looking up a key cannot add it to a map that a test later
// compares or counts.
QString at(const TStringMap& map, const QString& key) {
    return core::PeekMapValue(&map, key);
}

class PickersTest : public shelltest::ShellTest {
protected:
    // The base is set up first because the login needs what it prepares. A failed assertion here
    // is fatal, so googletest skips the test body instead of running it without a logged-in user.
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    }
    // A list service that records the map it was opened with and answers result.
    core::ListService recorder(TStringMap& seen, int result) {
        // seen is held by reference and must outlive the calls made through the service, while
        // result is copied in. The map is copied at the moment of the call, so what the picker
        // does to it afterwards does not show.
        return [&seen, result](TStringMap* map, QWidget*) {
            seen = *map;
            return result;
        };
    }
    // The next pick-list dialog: its title is recorded, then it is cancelled or chooses
    // the row whose column has value.
    void nextPick(QString& title, const QString& column = QString(),
                  const QString& value = QString()) {
        // Must be called before the picker that opens the dialog. title is written while that
        // dialog runs, so it has to live until then; column and value are copied. A failed
        // assertion leaves just this handler, not the test.
        dialogs.next([&title, column, value](QDialog* d) {
            auto* pick = qobject_cast<TxfrListaWyboru*>(d);
            ASSERT_NE(pick, nullptr);
            // Read before either button path, since both close the dialog.
            title = pick->List->paTitle->text();
            if (column.isEmpty()) {
                pick->reject();
                return;
            }
            // The row is made the current one first, then confirmed through the same button a user
            // would press.
            ASSERT_TRUE(pick->List->qMain->Locate(column, value));
            pick->sbOK->click();
        });
    }
    // Inserts by text substitution, so code must hold no quote and be unused in the table, as the
    // id is read back by it. insertMachine("M1", 0) stores 'M1', 'Maszyna M1', 0. The tests use
    // kind 0 for a machine, 1 for equipment and 2 for a line.
    QString insertMachine(const QString& code, int kind) {
        db().execute(QStringLiteral("insert into MASZYNY (kod_mas, nazwa_mas, rodzaj_mas) "
                                    "values ('%1', 'Maszyna %1', %2)")
                         .arg(code)
                         .arg(kind));
        return one(QStringLiteral("select id_mas from MASZYNY where kod_mas = '") + code + "'");
    }
    QWidget owner;
};

// Runs a table of pickers, each against a service answering 1, one answering 0 and an empty slot.
// This checks both what the picker sends to the list and what it hands back.
TEST_F(PickersTest, ListsOfOtherSubsystemsGetTheirTitlesAndAnswerTheListsResult) {
    auto& s = core::ModuleServices();
    struct Case {
        const char* name;
        // Points at the live slot, not at a copy, so assigning through it changes what the picker
        // finds.
        core::ListService* service;
        int (*picker)(TStringMap*, QWidget*);
        TStringMap given;
        const char* title;  // null: the caller's map goes on unchanged
    };
    // Five cases share the MachineList slot and differ by FILTR: M, O and L have a title of their
    // own, while MO and a missing filter both fall back to the general one. The blanks around the
    // titles are part of the compared text.
    const std::vector<Case> cases = {
        {"contractors", &s.contractors.ContractorList, PickContractor, {}, " KONTRAHENCI  "},
        {"task types", &s.calendar.TaskTypeList, PickTaskType, {}, " TYPY ZADAN  "},
        {"inspection types",
         &s.inspections.InspectionTypeList,
         PickInspectionType,
         {},
         " TYPY PRZEGLĄDÓW  "},
        {"warehouses", &s.warehouse.WarehouseList, PickWarehouse, {}, " MAGAZYNY  "},
        {"rentals", &s.contractors.RentalList, PickRental, {}, " WYPOZYCZENIA / ZWROTY "},
        {"machines", &s.machines.MachineList, PickMachineByKind, {{"FILTR", "M"}}, " MASZYNY "},
        {"equipment", &s.machines.MachineList, PickMachineByKind, {{"FILTR", "O"}}, " OSPRZĘT "},
        {"lines",
         &s.machines.MachineList,
         PickMachineWithLines,
         {{"FILTR", "L"}},
         " LINIE PRODUKCYJNE "},
        {"several kinds",
         &s.machines.MachineList,
         PickMachineByKind,
         {{"FILTR", "MO"}},
         " URZĄDZENIA "},
        {"no kind", &s.machines.MachineList, PickMachineByKind, {}, " URZĄDZENIA "},
        {"stock parts",
         &s.warehouse.StockPartList,
         PickStockPart,
         {{"_@TITLE#", "Części"}},
         nullptr},
        {"stock value",
         &s.warehouse.StockValueList,
         ShowStockValue,
         {{"_@TITLE#", "Wartość"}},
         nullptr},
    };
    for (const Case& c : cases) {
        // Two different answers are needed: a picker returning a constant would pass with one of
        // them.
        for (const int result : {1, 0}) {
            // Declared inside the loop so that a picker which never calls the service leaves it
            // empty and fails the comparison.
            TStringMap seen;
            *c.service = recorder(seen, result);
            // The picker may write into the map it gets, so it works on a copy and c.given stays
            // usable for the next round.
            TStringMap map = c.given;
            EXPECT_EQ(c.picker(&map, &owner), result) << c.name;
            // The whole map is compared, not just the title: a key that the picker lost or added
            // on the way fails too.
            TStringMap expected = c.given;
            if (c.title)
                expected[QStringLiteral("_@TITLE#")] = QString::fromUtf8(c.title);
            EXPECT_EQ(seen, expected) << c.name;
        }
        // Without the subsystem the user is told and nothing is chosen.
        *c.service = nullptr;
        alerts.clear();
        TStringMap map = c.given;
        EXPECT_EQ(c.picker(&map, &owner), 0) << c.name;
        // An ASSERT, because front() on an empty list would be undefined behaviour.
        ASSERT_EQ(alerts.size(), 1u) << c.name;
        EXPECT_EQ(alerts.front().text, QStringLiteral("Nie można wczytać modułu!"));
    }
}

// These pickers get a string list from the service and read the chosen row from the database
// themselves. The results differ from the list pickers: -1 for a cancel, 0 for no row found, 1 for
// a row.
TEST_F(PickersTest, OlderPickersAnswerTheChosenRowOrLeaveTheMapOnCancel) {
    db().execute(
        QStringLiteral("insert into CZESCI (NAZWA_CZE, KOD_CZE) values ('Łożysko', 'L1')"));
    const QString part = one(QStringLiteral("select ID_CZE from CZESCI where KOD_CZE = 'L1'"));
    // The id stands first, the name second and the closing word, OK or CANCEL, last.
    QStringList answer{QString(), QString(), QString(), QStringLiteral("CANCEL")};
    // answer is captured by reference, so each new value assigned below becomes the next pick
    // without installing the service again.
    core::ModuleServices().warehouse.PartPicker = [&](QWidget*) { return answer; };

    TStringMap map{{QStringLiteral("X"), QStringLiteral("1")}};
    EXPECT_EQ(PickPart(&map, &owner), -1);
    EXPECT_EQ(map, (TStringMap{{QStringLiteral("X"), QStringLiteral("1")}}));

    answer = {part, QStringLiteral("Łożysko"), QString(), QStringLiteral("OK")};
    EXPECT_EQ(PickPart(&map, &owner), 1);
    EXPECT_EQ(at(map, QStringLiteral("ID_CZE")), part);
    EXPECT_EQ(at(map, QStringLiteral("NAZWA_CZE")), QStringLiteral("Łożysko"));
    // The chosen row replaces the map's content; it is not merged into it, so the caller's X is
    // gone.
    EXPECT_FALSE(map.count(QStringLiteral("X")));

    // A part deleted meanwhile: the map is emptied and no row is counted.
    answer = {QStringLiteral("999"), QString(), QString(), QStringLiteral("OK")};
    EXPECT_EQ(PickPart(&map, &owner), 0);
    EXPECT_TRUE(map.empty());

    // An answer that is no id never reaches the statement.
    answer = {QStringLiteral("1 or 1=1"), QString(), QString(), QStringLiteral("OK")};
    // The part L1 is still in the table, so the 0 does not come from a lack of rows.
    EXPECT_EQ(PickPart(&map, &owner), 0);

    // The service names just the id. KOD_MAS can therefore reach the map by no other way than the
    // row read from MASZYNY.
    const QString machine = insertMachine(QStringLiteral("T1"), 0);
    core::ModuleServices().machines.MachinePicker = [&](QWidget*) {
        return QStringList{machine, QString(), QString(), QStringLiteral("OK")};
    };
    EXPECT_EQ(PickMachine(&map, &owner), 1);
    EXPECT_EQ(at(map, QStringLiteral("KOD_MAS")), QStringLiteral("T1"));

    alerts.clear();
    // No employee service was installed in this test. The user gets the same message as for a
    // missing list, but the answer is -1 where the list pickers give 0.
    EXPECT_EQ(PickEmployee(&map, &owner), -1);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front().text, QStringLiteral("Nie można wczytać modułu!"));
}

// The picker looks up the kind of the machine in ID_MAS and opens the list for the other side of
// the link: equipment leads to machines and a machine to equipment, while a line leads to both.
TEST_F(PickersTest, LinkedMachinesAreNarrowedByTheMachinesKind) {
    const QString machine = insertMachine(QStringLiteral("M1"), 0);
    const QString equipment = insertMachine(QStringLiteral("O1"), 1);
    const QString line = insertMachine(QStringLiteral("L1"), 2);
    TStringMap seen;
    core::ModuleServices().machines.MachineList = recorder(seen, 1);

    // ZAWEZ set to 1 asks for the linked rows alone. The equipment's id goes into a sub-select on
    // mas2mas, which returns the machines tied to it.
    TStringMap map{{QStringLiteral("ID_MAS"), equipment}, {QStringLiteral("ZAWEZ"), "1"}};
    EXPECT_EQ(PickLinkedMachine(&map, &owner), 1);
    EXPECT_EQ(at(seen, QStringLiteral("_@TITLE#")), QStringLiteral(" MASZYNY "));
    EXPECT_EQ(at(seen, QStringLiteral("FILTR")), QStringLiteral("M"));
    EXPECT_EQ(at(seen, QStringLiteral("_@WARUNEK#1")),
              QStringLiteral(" ID_MAS IN ( select ID_MAS_M2M from mas2mas where ID_OSP_M2M = ") +
                  equipment + QStringLiteral(" ) "));

    // With ZAWEZ at 0 the title and filter still follow the kind, but no condition is added. The
    // recorder overwrites seen as a whole, so the condition of the call before cannot linger in
    // it.
    map = {{QStringLiteral("ID_MAS"), machine}, {QStringLiteral("ZAWEZ"), "0"}};
    EXPECT_EQ(PickLinkedMachine(&map, &owner), 1);
    EXPECT_EQ(at(seen, QStringLiteral("_@TITLE#")), QStringLiteral(" OSPRZĘT "));
    EXPECT_EQ(at(seen, QStringLiteral("FILTR")), QStringLiteral("O"));
    EXPECT_FALSE(seen.count(QStringLiteral("_@WARUNEK#1")));

    // For a line the caller's FILTR goes on as given, and no condition is added even though ZAWEZ
    // is 1.
    map = {{QStringLiteral("ID_MAS"), line},
           {QStringLiteral("ZAWEZ"), "1"},
           {QStringLiteral("FILTR"), "MOL"}};
    EXPECT_EQ(PickLinkedMachine(&map, &owner), 1);
    EXPECT_EQ(at(seen, QStringLiteral("_@TITLE#")), QStringLiteral(" MASZYNY i OSPRZĘT "));
    EXPECT_EQ(at(seen, QStringLiteral("FILTR")), QStringLiteral("MOL"));
    EXPECT_FALSE(seen.count(QStringLiteral("_@WARUNEK#1")));

    // A machine that is not there, or no machine given (reported), opens nothing.
    seen.clear();
    map = {{QStringLiteral("ID_MAS"), QStringLiteral("999")}};
    EXPECT_EQ(PickLinkedMachine(&map, &owner), 0);
    map.clear();
    EXPECT_EQ(PickLinkedMachine(&map, &owner), 0);
    EXPECT_TRUE(seen.empty());
}

// These pickers open the framework's own dialog, so the title is read from the dialog itself. A
// handler is queued before each call and serves that one dialog.
TEST_F(PickersTest, FrameworkListsShowTheirTitles) {
    QString title;
    TStringMap map;
    nextPick(title);
    EXPECT_EQ(PickLocation(&map, &owner), 0);
    EXPECT_EQ(title, QStringLiteral(" LOKALIZACJE "));

    // Needs a location with id 1 in the test database. The column is named in lower case for
    // Locate, but its key in the map is in upper case.
    nextPick(title, QStringLiteral("id_mie"), QStringLiteral("1"));
    EXPECT_EQ(PickLocation(&map, &owner), 1);
    EXPECT_EQ(at(map, QStringLiteral("ID_MIE")), QStringLiteral("1"));

    // The inspection picker keeps a title given by the caller and uses its own when there is none,
    // which the second call checks with an emptied map.
    map = {{QStringLiteral("_@TITLE#"), QStringLiteral("Skąd kopiować")}};
    nextPick(title);
    EXPECT_EQ(PickInspection(&map, &owner), 0);
    EXPECT_EQ(title, QStringLiteral("Skąd kopiować"));
    map.clear();
    nextPick(title);
    EXPECT_EQ(PickInspection(&map, &owner), 0);
    EXPECT_EQ(title, QStringLiteral(" Przeglądy "));

    const std::vector<std::pair<int (*)(TStringMap*, QWidget*), const char*>> titled = {
        {PickMachineState, " STANY MASZYN "},
        {PickRepair, " Naprawy "},
        {PickUnit, " Jednostki Miary "},
        {PickMediaType, " Rodzaje Mediów "},
        {PickDefectType, " Rodzaje usterek "}};
    for (const auto& [picker, expected] : titled) {
        // A title is passed in on purpose: these pickers must replace it with their own.
        map = {{QStringLiteral("_@TITLE#"), QStringLiteral("inny")}};
        nextPick(title);
        EXPECT_EQ(picker(&map, &owner), 0) << expected;
        EXPECT_EQ(title, QString::fromUtf8(expected));
    }

    db().execute(QStringLiteral("insert into CENTRUM_KOSZTOW (KOD) values ('Wydział A')"));
    const QString centre =
        one(QStringLiteral("select ID from CENTRUM_KOSZTOW where KOD = 'Wydział A'"));
    map.clear();
    nextPick(title);
    EXPECT_EQ(PickCostCentre(&map, &owner), 0);
    EXPECT_EQ(title, QStringLiteral(" Centrum kosztów "));
    nextPick(title, QStringLiteral("ID"), centre);
    // Unlike the pickers above, which answer 1 for a choice, this one answers the id of the chosen
    // row.
    EXPECT_EQ(PickCostCentre(&map, &owner), centre.toInt());
}

TEST_F(PickersTest, TheRepairListShowsItsDatesWithTheTimeAfterTwoBlanks) {
    const QString machine = insertMachine(QStringLiteral("N-1"), 0);
    // One date is stored with a time and seconds, the other as a bare day. The list should drop
    // the seconds of the first and show midnight for the second.
    db().execute(QStringLiteral("insert into NAPRAWY (id_mas_nap, data_naprawy_nap, "
                                "data_uszkodzenia_nap) values (%1, '2024-05-01 08:05:00', "
                                "'2024-04-30')")
                     .arg(machine));
    QStringList shown;
    // The cells are copied out inside the handler, as the grid belongs to a dialog that is there
    // just while PickRepair runs. Records count from 1, and columns are found by field name.
    dialogs.next([&shown](QDialog* d) {
        auto* pick = qobject_cast<TxfrListaWyboru*>(d);
        ASSERT_NE(pick, nullptr);
        auto* grid = pick->List->dbMain;
        ASSERT_EQ(grid->RecordCount(), 1);
        for (const char* field : {"data_naprawy_nap", "data_uszkodzenia_nap"})
            shown << grid->CellText(1, grid->ColumnIndex(QLatin1String(field)));
        pick->reject();
    });
    TStringMap map;
    EXPECT_EQ(PickRepair(&map, &owner), 0);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("2024-05-01  08:05"),
                                  QStringLiteral("2024-04-30  00:00")}));
}

TEST_F(PickersTest, TheMediaKindEditorPicksItsUnitFromTheTitledUnitList) {
    db().execute(QStringLiteral("insert into JEDNOSTKI_MIARY (KOD_JM) values ('kWh')"));
    const QString unit =
        one(QStringLiteral("select ID_JM from JEDNOSTKI_MIARY where KOD_JM = 'kWh'"));
    TfrRmEdc editor(QStringLiteral("0"), nullptr, nullptr);
    // The editor has to load successfully before its unit button is used.
    ASSERT_GE(editor.Execute(), 0);
    QString title;
    // Queued before the click, because the click opens the list and returns after it is closed.
    nextPick(title, QStringLiteral("ID_JM"), unit);
    editor.sbJm->click();
    EXPECT_EQ(title, QStringLiteral(" Jednostki Miary "));
    EXPECT_EQ(editor.edJm->text(), QStringLiteral("kWh"));
    // The box shows the unit's code while the values keep its id, under the editor's own field
    // name ID_JM_MR and not the list's ID_JM.
    EXPECT_EQ(at(editor.Values, QStringLiteral("ID_JM_MR")), unit);
}

// A key chosen whose display text cannot be read (another program's lock, a damaged page):
// neither the box nor the values change, one failure is told, and the answer is no key.
TEST_F(PickersTest, AChosenKeyWhoseTextIsNotReadChangesNothing) {
    const QString machine = insertMachine(QStringLiteral("KEY-1"), 0);
    QLineEdit box;
    box.setText(QStringLiteral("dotychczasowa"));
    // The target field ID_MAS_X differs from the key column ID_MAS, and both it and the box start
    // with old content, so an unwanted write would show.
    TStringMap values{{QStringLiteral("ID_MAS_X"), QStringLiteral("7")}};
    const TStringMap chosen{{QStringLiteral("ID_MAS"), machine}};
    platform::db::Connection other;
    for (const zelmtest::DatabaseFault& c : zelmtest::LockedAndDamagedFaults(
             db(), other, home.file(QStringLiteral("db/maszyny.mdb")), "MASZYNY")) {
        // Emptied for each fault, so that the last alert read below belongs to this round.
        alerts.clear();
        platform::db::forgetBusyWait();
        c.fault();
        const int key = Interface::ApplyChosenKey(
            chosen, &box, &values, QStringLiteral("ID_MAS_X"), QStringLiteral("MASZYNY"),
            QStringLiteral("KOD_MAS"), QStringLiteral("ID_MAS"));
        // Cured before the checks: a failed ASSERT leaves the test at once and would otherwise
        // leave the fault in place.
        c.cure();
        EXPECT_LT(key, 0) << c.what;
        EXPECT_EQ(box.text(), QStringLiteral("dotychczasowa")) << c.what;
        EXPECT_EQ(at(values, QStringLiteral("ID_MAS_X")), QStringLiteral("7")) << c.what;
        ASSERT_FALSE(alerts.empty()) << c.what;
        EXPECT_TRUE(alertTexts().back().contains(c.phrase)) << c.what;
    }
    // The same call without a fault succeeds, which shows that the refusals above came from the
    // faults and not from the arguments.
    EXPECT_EQ(Interface::ApplyChosenKey(chosen, &box, &values, QStringLiteral("ID_MAS_X"),
                                        QStringLiteral("MASZYNY"), QStringLiteral("KOD_MAS"),
                                        QStringLiteral("ID_MAS")),
              machine.toInt());
    EXPECT_EQ(box.text(), QStringLiteral("KEY-1"));
}

}  // namespace
