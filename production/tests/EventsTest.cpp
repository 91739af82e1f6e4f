// Downtime and events: the event editor with its durations, kinds and device, the events of a
// machine's and a line's tab, the event kinds and the downtime module.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "framework/uInterface.h"
#include "machines/MachineForms.h"
#include "machines/MaszynyFrameUnit.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/GradientPanel.h"
#include "production/tests/ProductionTest.h"
#include "production/ufmPrdLst.h"
#include "production/ufmPrzestoje.h"
#include "production/ufmPrzestojeMain.h"
#include "production/ufmPrzezLst.h"
#include "production/ufmPrzezMain.h"
#include "production/ufrPrdEdc.h"
#include "production/ufrPrzezEdc.h"
#include "tests/support/ListReads.h"

namespace eventstest {
namespace {

using production::TfrPrzezEdc;

// Fixture around one machine, P-1, and one production line, L-1, whose ids are kept as strings so
// that they can be pasted into SQL. Tests that open the event editor first set a script with
// editor() and then make the call that opens it. The script works the widgets and has to end with
// OK or Cancel, and the checks on the database follow once the call has returned.
class EventsTest : public productiontest::ProductionTest {
protected:
    EventsTest() : ProductionTest(QStringLiteral("UNM2")) {}

    void SetUp() override {
        ProductionTest::SetUp();
        // The second argument is the kind of device: 0 gives a machine and 2 a line. The editor's
        // label and the tabs tested below depend on this difference.
        press = machine(QStringLiteral("P-1"), 0);
        line = machine(QStringLiteral("L-1"), 2);
    }
    void TearDown() override {
        // 2100 is the number under which openDowntime() loads the downtime module. It is taken out
        // after each test, whether or not the test opened it, so that no registration is carried
        // into the next one.
        core::UnregisterModule(2100);
        ProductionTest::TearDown();
    }
    void editor(const std::function<void(TfrPrzezEdc&)>& script) { scriptEditor(script); }
    // Writes the event straight into the table, past the editor and its checks. The kind is pasted
    // in as SQL, so the default text NULL becomes a real null and an id stays a number. Both
    // durations are 0, which matters where rows are chosen by downtime.
    QString event(const QString& device, const QString& kind = QStringLiteral("NULL")) {
        return exec(QStringLiteral("insert into przezbrojenia (fk_mas_przez, fk_prd_przez, "
                                   "czas_przez, czas_przestoju_przez) values (%1, %2, 0, 0)")
                        .arg(device, kind));
    }
    TMaszynyFrame* openMachines() {
        form->WczytajModul(100);
        auto* frame = qobject_cast<TMaszynyFrame*>(form->CurrentModule);
        // The loaded module may be the frame itself or a parent that holds it, so the children are
        // searched when the cast fails.
        if (!frame && form->CurrentModule)
            frame = form->CurrentModule->findChild<TMaszynyFrame*>();
        // A fatal ASSERT cannot be used in a function that returns a value. The failure is only
        // recorded here, and callers have to test the pointer before they use it.
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    production::TfmPrzestoje* openDowntime() {
        form->WczytajModul(2100);
        auto* module = qobject_cast<production::TfmPrzestoje*>(form->CurrentModule);
        EXPECT_NE(module, nullptr);
        return module;
    }

    QString press, line;
};

TEST_F(EventsTest, DurationsAreStoredInMinutesAndShownBackAsDaysHoursAndMinutes) {
    // The boxes accept more than a full day or hour and the total is split again on reading. 2 d 3
    // h 4 min is 2880 + 180 + 4 = 3064; 30 h is 1800 min and comes back as 1 d 6 h; 99 min comes
    // back as 1 h 39 min.
    const struct {
        int d, h, m;
        const char* minutes;
        int shownD, shownH, shownM;
    } cases[] = {
        {2, 3, 4, "3064", 2, 3, 4}, {0, 30, 0, "1800", 1, 6, 0}, {0, 0, 99, "99", 0, 1, 39}};
    for (const auto& c : cases) {
        const QString id = event(press);
        // The editor has two groups of boxes: seD, seG and seM feed czas_przez, while seDp, seGp
        // and seMp feed czas_przestoju_przez. Both get the same numbers here, so the stored pair
        // is the same total twice.
        editor([&](TfrPrzezEdc& e) {
            for (QSpinBox* spin : {e.seD, e.seDp})
                typeValue(spin, c.d);
            for (QSpinBox* spin : {e.seG, e.seGp})
                typeValue(spin, c.h);
            for (QSpinBox* spin : {e.seM, e.seMp})
                typeValue(spin, c.m);
            e.sbOK->click();
        });
        EXPECT_EQ(production::EditEvent(id, nullptr, nullptr), id.toInt());
        EXPECT_EQ(one(QStringLiteral("select czas_przez || '|' || czas_przestoju_przez from "
                                     "przezbrojenia where id = ") +
                      id),
                  QString::fromLatin1(c.minutes) + QLatin1Char('|') + QLatin1String(c.minutes));
        editor([&](TfrPrzezEdc& e) {
            EXPECT_EQ(e.seD->value(), c.shownD) << c.minutes;
            EXPECT_EQ(e.seG->value(), c.shownH) << c.minutes;
            EXPECT_EQ(e.seM->value(), c.shownM) << c.minutes;
            EXPECT_EQ(e.seGp->value(), c.shownH) << c.minutes;
            e.sbAnuluj->click();
        });
        production::EditEvent(id, nullptr, nullptr);
    }

    // A value set while the form loads is not taken.
    core::TStringMap params{{QStringLiteral("_@VAL#FK_MAS_PRZEZ"), press}};
    // Built directly instead of through EditEvent, so that a box can be changed before Execute().
    // The id "0" stands for a new event, and the map presets its device.
    TfrPrzezEdc early(QStringLiteral("0"), &params, form.get());
    early.seD->setValue(5);
    ASSERT_EQ(early.Execute(), 1);
    EXPECT_EQ(early.FieldValue(QStringLiteral("CZAS_PRZEZ")), QStringLiteral("0"));
    // Any later change recomputes the field from all the boxes of the group. The 5 days set too
    // early are still in their box, so one minute more gives 5 * 1440 + 1 = 7201, not 1.
    early.seM->setValue(1);
    EXPECT_EQ(early.FieldValue(QStringLiteral("CZAS_PRZEZ")), QStringLiteral("7201"));
    early.EndSession(0);
}

TEST_F(EventsTest, AMachinesTabAddsItsEventsThroughTheProductionMember) {
    const QString kind =
        exec(QStringLiteral("insert into przezbrojenia_rodzaje (nazwa_prd) values ('Zmiana')"));
    TMaszynyFrame* machines = openMachines();
    ASSERT_NE(machines, nullptr);
    // The machine is made current before the tab is shown, because the tab's list and the event
    // added from it belong to the current machine.
    ASSERT_TRUE(machines->qMasMaszyny->Locate(QStringLiteral("id_mas"), press));
    auto* sheet = machines->findChild<QWidget*>(QStringLiteral("tsPrzezbrojenia"));
    ASSERT_NE(sheet, nullptr);
    machines->pcMaszyny->setCurrentWidget(sheet);
    // The list is searched for only after its tab has become current, since the tab loads its
    // content on the first visit.
    auto* list = sheet->findChild<production::TfmPrzezLst*>();
    ASSERT_NE(list, nullptr);

    QString shownMachine, shownEmployee, shownKind, label;
    // What the editor shows is copied into locals while it is open and compared after the click on
    // lbDodaj has returned.
    editor([&](TfrPrzezEdc& e) {
        shownMachine = e.edMas->text();
        shownEmployee = e.FieldValue(QStringLiteral("FK_PRA_PRZEZ"));
        shownKind = e.edPrd->text();
        label = e.Label17->text();
        EXPECT_EQ(e.seD->value() + e.seG->value() + e.seM->value() + e.seDp->value() +
                      e.seGp->value() + e.seMp->value(),
                  0);
        // A kind chosen from the kinds' pick list.
        dialogs.next([&](QDialog* d) {
            auto* pick = qobject_cast<TxfrListaWyboru*>(d);
            ASSERT_NE(pick, nullptr);
            ASSERT_NE(qobject_cast<production::TfmPrdLst*>(pick->List), nullptr);
            ASSERT_TRUE(pick->List->qMain->Locate(QStringLiteral("ID"), kind));
            pick->sbOK->click();
        });
        // Opens the pick list, which the script queued just above answers. That script has to be
        // queued before this click, because the click does not come back until the list is closed.
        e.sbPrd->click();
        // One hour goes to the first group and 20 minutes to the second, so the stored row ends in
        // 60|20. Different values show that the two durations are not swapped.
        e.seG->setValue(1);
        e.seMp->setValue(20);
        e.sbOK->click();
    });
    list->lbDodaj->click();
    EXPECT_EQ(shownMachine, QStringLiteral("P-1"));
    EXPECT_EQ(shownEmployee, systemEmployee);
    EXPECT_EQ(shownKind, QString());
    EXPECT_EQ(label, QStringLiteral("Maszyna/Osprzęt"));
    ASSERT_EQ(list->qMain->RecordCount(), 1);
    const QString id = list->qMain->Text(0, QStringLiteral("ID"));
    EXPECT_EQ(one(QStringLiteral("select fk_mas_przez || '|' || fk_prd_przez || '|' || czas_przez "
                                 "|| '|' || czas_przestoju_przez from przezbrojenia where id = ") +
                  id),
              press + QLatin1Char('|') + kind + QStringLiteral("|60|20"));

    // "Usuń powiązanie" takes the kind away without a question.
    alerts.clear();
    editor([](TfrPrzezEdc& e) {
        e.lbtPrdUs->click();
        e.sbOK->click();
    });
    list->lbEdytuj->click();
    EXPECT_TRUE(alerts.empty());
    // coalesce turns a null kind into the text NULL, so the check sees a column that was really
    // emptied.
    EXPECT_EQ(one(QStringLiteral("select coalesce(fk_prd_przez, 'NULL') from przezbrojenia where "
                                 "id = ") +
                  id),
              QStringLiteral("NULL"));

    // Without production the tab says so on its first visit.
    core::ModuleServices().production.EventsDetailList = nullptr;
    // Loading another module and then the machines again gives a frame whose events tab has not
    // been visited yet. The earlier frame and list pointers are not used after this.
    form->WczytajModul(2100);
    machines = openMachines();
    ASSERT_NE(machines, nullptr);
    alerts.clear();
    machines->pcMaszyny->setCurrentWidget(
        machines->findChild<QWidget*>(QStringLiteral("tsPrzezbrojenia")));
    EXPECT_EQ(alertTexts().value(0), QStringLiteral("Nie można wczytać modułu!"));
}

TEST_F(EventsTest, TheDeviceIsRequiredAndALineKeepsItsLabel) {
    production::TfmPrzestoje* module = openDowntime();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->apcMain->currentIndex(), 0);
    alerts.clear();
    QString label;
    editor([&](TfrPrzezEdc& e) {
        // Refused, because no device is chosen yet. The editor stays open, so the same script can
        // go on to pick one and press OK again.
        e.sbOK->click();
        label = e.Label17->text();
        // A line chosen as the device keeps "Urządzenie: ".
        core::ModuleServices().machines.MachineList = [&](core::TStringMap* map, QWidget*) {
            (*map)[QStringLiteral("ID_MAS")] = line;
            // A positive result tells the editor that a device was picked; its id is handed back
            // in the map under ID_MAS.
            return 1;
        };
        e.btMas->click();
        label += QLatin1Char('|') + e.Label17->text() + QLatin1Char('|') + e.edMas->text();
        e.sbOK->click();
    });
    module->fmZdarzenia->sbDodaj->click();
    EXPECT_EQ(alertTexts().value(0), QStringLiteral("Nie wybrano urządzenia!"));
    EXPECT_EQ(label, QStringLiteral("Urządzenie: |Urządzenie: |L-1"));
    // Exactly one event for the line: the first OK stored nothing and the second stored the row.
    EXPECT_EQ(count(QStringLiteral("przezbrojenia"), QStringLiteral("fk_mas_przez = ") + line), 1);

    // A machine's event shows "Maszyna/Osprzęt", a line's "Urządzenie: ".
    for (const auto& [device, expected] : {std::pair{press, QStringLiteral("Maszyna/Osprzęt")},
                                           std::pair{line, QStringLiteral("Urządzenie: ")}}) {
        const QString id = event(device);
        // The expected text is captured by an explicit copy, because C++17 does not let a lambda
        // capture a structured binding by name.
        editor([&, expected = expected](TfrPrzezEdc& e) {
            EXPECT_EQ(e.Label17->text(), expected);
            e.sbAnuluj->click();
        });
        production::EditEvent(id, nullptr, nullptr);
    }

    // The lines module's tab "Zdarzenia" lists the line's events.
    production::TfmLprMain* lines = openModule();
    ASSERT_NE(lines, nullptr);
    ASSERT_TRUE(lines->qMain->Locate(QStringLiteral("id_mas"), line));
    lines->pcDetails->setCurrentIndex(production::TfmLprMain::TabEvents);
    auto* events = qobject_cast<production::TfmPrzezLst*>(
        lines->Details[production::TfmLprMain::TabEvents].data());
    ASSERT_NE(events, nullptr);
    // By now the line has two events, one saved by the editor and one inserted by event(line). The
    // machine's event from the same loop must not be among them.
    EXPECT_EQ(events->qMain->RecordCount(),
              count(QStringLiteral("przezbrojenia"), QStringLiteral("fk_mas_przez = ") + line));
}

// An event done before the device was stopped is refused and nothing is stored; done on the
// day of the stop, or not done yet, it is saved.
TEST_F(EventsTest, AnEventDoneBeforeItsStopIsRefused) {
    struct Case {
        QDate done;  // null: not done yet
        bool saved;
    };
    // The stop is on 2 May 2024 in each case. 1 May lies before it and is refused, 2 May is the
    // earliest day accepted, and the null date leaves the done date unchecked.
    const Case cases[] = {{QDate(2024, 5, 1), false}, {QDate(2024, 5, 2), true}, {QDate(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.done.toString(Qt::ISODate).toStdString());
        // Counted anew for each case, since a case that saves leaves its row behind for the next
        // one.
        const int before = count(QStringLiteral("przezbrojenia"), QStringLiteral("1 = 1"));
        alerts.clear();
        editor([&](TfrPrzezEdc& e) {
            // The device is put in directly because it is required. Without it the save would be
            // refused for the missing device and the comparison of dates would not be what is
            // tested.
            e.Values[QStringLiteral("FK_MAS_PRZEZ")] = press;
            e.dtDataZatrzymania->setDate(QDate(2024, 5, 2));
            e.dtpDataWyk->setChecked(c.done.isValid());
            if (c.done.isValid())
                e.dtpDataWyk->setDate(c.done);
            e.sbOK->click();
            // After a refusal the editor is still open. It has to be cancelled here, or EditEvent
            // below would not return.
            if (e.isVisible())
                e.sbAnuluj->click();
        });
        production::EditEvent(QStringLiteral("0"), nullptr, nullptr);
        EXPECT_EQ(count(QStringLiteral("przezbrojenia"), QStringLiteral("1 = 1")),
                  before + (c.saved ? 1 : 0));
        // The whole list of messages is compared, so a saved event must raise none and a refused
        // one exactly this one.
        EXPECT_EQ(alertTexts(),
                  c.saved ? QStringList()
                          : QStringList{QStringLiteral(
                                "Data końcowa nie może być wcześniejsza niż data początkowa!")});
    }
}

TEST_F(EventsTest, KindsNeedANameMayRepeatItAndStayWhileEventsNameThem) {
    const auto addKind = [&](const QString& name) {
        // The name is captured by value because the script runs at a later click. By then addKind
        // has returned and the temporary string its reference pointed to is gone.
        dialogs.next([name](QDialog* d) {
            auto* e = qobject_cast<production::TfrPrdEdc*>(d);
            ASSERT_NE(e, nullptr);
            e->edNazwa->setText(name);
            e->sbOK->click();
            // A refused name leaves the dialog open, and Cancel then closes it so that the click
            // on sbDodaj can return.
            if (e->isVisible() || e->result() != QDialog::Accepted)
                e->sbAnuluj->click();
        });
    };
    auto* kinds = Interface::FrameSimple<production::TfmPrdLst>(nullptr, form.get());
    alerts.clear();
    // Three spaces count as an empty name, so the check has to ignore surrounding blanks.
    addKind(QStringLiteral("   "));
    kinds->sbDodaj->click();
    EXPECT_EQ(alertTexts().value(0), QStringLiteral("Pole nazwa nie może być puste!"));
    addKind(QStringLiteral("Zmiana"));
    kinds->sbDodaj->click();
    addKind(QStringLiteral("Zmiana"));
    kinds->sbDodaj->click();
    EXPECT_EQ(
        count(QStringLiteral("przezbrojenia_rodzaje"), QStringLiteral("nazwa_prd = 'Zmiana'")), 2);

    // A kind named by an event is refused with the database's reason and stays.
    const QString named = one(QStringLiteral("select max(id) from przezbrojenia_rodzaje"));
    event(press, named);
    kinds->RefreshList(0);
    // Locate can find only rows that have been read, so the test waits for the refreshed list
    // first.
    zelmtest::WaitForLists();
    ASSERT_TRUE(kinds->qMain->Locate(QStringLiteral("ID"), named));
    const int before = shown().size();
    kinds->sbUsun->click();
    // Two more messages: the question whether to delete, then the reason for the refusal. Only the
    // text of the question is compared.
    ASSERT_EQ(shown().size(), before + 2);
    EXPECT_EQ(shown()[before], QStringLiteral("Czy na pewno chcesz usunąć wybrany rekord?"));
    EXPECT_EQ(count(QStringLiteral("przezbrojenia_rodzaje"), QStringLiteral("id = ") + named), 1);
    delete kinds;
}

TEST_F(EventsTest, DowntimeListsRowsWithDowntimeOfTheUsersMachinesEventsOfAll) {
    const QString other = machine(QStringLiteral("X-1"), 0);
    // A repair with 0 minutes of downtime. It must not appear in the downtime list, while the 45
    // and 30 minute repairs below must.
    exec(
        QStringLiteral("insert into naprawy (id_mas_nap, czas_pos_nap) values (%1, 0)").arg(press));
    exec(QStringLiteral("insert into naprawy (id_mas_nap, czas_pos_nap) values (%1, 45)")
             .arg(press));
    exec(QStringLiteral("insert into naprawy (id_mas_nap, czas_pos_nap) values (%1, 30)")
             .arg(other));
    exec(
        QStringLiteral("insert into naprawy_grupy (id_mid_ngr, czas_przestoju_ngr) values (%1, 90)")
            .arg(line));
    // The line's stoppages, with the machine repair and inspection made within them, which
    // carry the line's downtime: each stoppage is one row.
    exec(QStringLiteral("insert into naprawy (id_mas_nap, czas_pos_nap, id_ngr_nap) values (%1, "
                        "90, (select max(id_ngr) from naprawy_grupy))")
             .arg(press));
    exec(QStringLiteral(
             "insert into przeglady_grupy (id_mid_pgr, czas_przestoju_pgr) values (%1, 20)")
             .arg(line));
    exec(QStringLiteral("insert into przeglady (id_mas_prz, czas_pos_prz, id_pgr_prz) values (%1, "
                        "20, (select max(id_pgr) from przeglady_grupy))")
             .arg(press));
    // These events have zero durations, so they add nothing to the downtime list and still count
    // in the events list.
    event(press);
    event(other);
    production::TfmPrzestoje* module = openDowntime();
    ASSERT_NE(module, nullptr);
    TxDataSet* downtime = module->fmPrzestoje->qMain;
    QStringList rows;
    for (int row = 0; row < downtime->RecordCount(); ++row)
        rows << downtime->Text(row, QStringLiteral("kod_mas")) + QLatin1Char('|') +
                    downtime->Text(row, QStringLiteral("czas_postoju")) + QLatin1Char('|') +
                    downtime->Text(row, QStringLiteral("LPR_KOD"));
    rows.sort();
    // Seven records with repairs or inspections give four rows: the zero repair is left out, and
    // the two made within the line's stoppages are covered by L-1|90 and L-1|20. The last part is
    // empty for machines stopped on their own. Sorting makes the check independent of the list's
    // order.
    EXPECT_EQ(rows, (QStringList{"L-1|20|L-1", "L-1|90|L-1", "P-1|45|", "X-1|30|"}));
    EXPECT_EQ(module->fmZdarzenia->qMain->RecordCount(), 2);

    // A user limited to his machines sees their downtime only, and every event.
    const QString worker = employee(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    // This row ties the employee to P-1 alone. Of the four rows above only P-1|45 is left for the
    // user; the line's stoppages go too, although P-1 was worked on within them.
    exec(QStringLiteral("insert into pra2mas (id_pra_p2m, id_mas_p2m) values (%1, %2)")
             .arg(worker, press));
    addUser(QStringLiteral("nowak"), QStringLiteral("Haslo-1234"), QStringLiteral("U2"), QString(),
            false, worker.toInt(), true);
    // The old form goes before the next login, and its module with it. Both module and downtime
    // are therefore fetched again below and not reused.
    form.reset();
    ASSERT_TRUE(loginAs(QStringLiteral("nowak"), QStringLiteral("Haslo-1234")));
    module = openDowntime();
    ASSERT_NE(module, nullptr);
    downtime = module->fmPrzestoje->qMain;
    ASSERT_EQ(downtime->RecordCount(), 1);
    EXPECT_EQ(downtime->Text(0, QStringLiteral("kod_mas")), QStringLiteral("P-1"));
    EXPECT_EQ(module->fmZdarzenia->qMain->RecordCount(), 2);
}

TEST_F(EventsTest, DowntimeRowsAreFoundByKindAndNumberNotByNumberAlone) {
    // A repair and an inspection with the same number, the repair shown first.
    const QString number = exec(
        QStringLiteral("insert into naprawy (id_mas_nap, czas_pos_nap, data_naprawy_nap) values "
                       "(%1, 45, '2024-01-10')")
            .arg(press));
    // The inspection is given the repair's id on purpose. Repairs and inspections are numbered in
    // separate tables, so a number alone can point to two rows of the downtime list.
    exec(QStringLiteral("insert into przeglady (id_prz, id_mas_prz, czas_pos_prz, data_wyk_prz) "
                        "values (%1, %2, 30, '2024-02-10')")
             .arg(number, press));
    production::TfmPrzestoje* module = openDowntime();
    ASSERT_NE(module, nullptr);
    production::TfmPrzestojeMain* list = module->fmPrzestoje;
    ASSERT_EQ(list->qMain->RecordCount(), 2);
    const QString inspection = QStringLiteral("Przegląd");
    ASSERT_TRUE(list->LocateRow(inspection, number));
    // 30 minutes belong to the inspection; 45 would mean that the search had stopped at the repair
    // with the same number.
    EXPECT_EQ(list->qMain->FieldText(QStringLiteral("czas_postoju")), QStringLiteral("30"));
    // A refresh keeps the inspection current, not the repair of the same number.
    list->RefreshList(0);
    EXPECT_EQ(list->qMain->FieldText(QStringLiteral("rodzaj")), inspection);
    EXPECT_EQ(list->qMain->FieldText(QStringLiteral("numer")), number);
    // The number exists in the list, but not with this kind, so both parts must match for a row to
    // be found.
    EXPECT_FALSE(list->LocateRow(QStringLiteral("Zdarzenie"), number));
}

}  // namespace
}  // namespace eventstest
