// Line repairs: the member repairs written without a window, the editor with its tab, and
// the line repair of a request.
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "core/uLogApp.h"
#include "framework/TxDataSet.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/db/BusyFailures.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/GradientPanel.h"
#include "production/LineRepairs.h"
#include "production/tests/ProductionTest.h"
#include "production/ufmLprMain.h"
#include "production/ufmNgrLst.h"
#include "production/ufmNgrNapLst.h"
#include "production/ufrNgrEdc.h"
#include "repairs/RequestDispatch.h"
#include "tests/support/DatabaseFaults.h"

namespace linerepairstest {
namespace {

using production::TfrNgrEdc;

// Every test starts from line L-1 with P-1 and W-1 as its components, and X-1 standing apart. A
// test that opens the editor first hands over a script, then makes the production call that opens
// it; the script runs inside that call. Results are therefore captured by reference and checked
// once the call has returned.
class LineRepairsTest : public productiontest::ProductionTest {
protected:
    LineRepairsTest() : ProductionTest(QStringLiteral("UNM")) {}

    // The base set-up comes first, because the machines below are written to the database it
    // prepares.
    void SetUp() override {
        ProductionTest::SetUp();
        // The second argument is the kind of machine: 2 makes a production line, the other values
        // used here make machines and equipment.
        line = machine(QStringLiteral("L-1"), 2);
        press = machine(QStringLiteral("P-1"), 0);
        cart = machine(QStringLiteral("W-1"), 1);
        // X-1 is never made a component, so a picker that offered every machine would show it and
        // fail the first test.
        other = machine(QStringLiteral("X-1"), 0);
        for (const QString& component : {press, cart})
            addComponent(line, component);
    }
    // Give the script before the call that opens the editor; each opening in these tests gets a
    // script of its own.
    void editor(const std::function<void(TfrNgrEdc&)>& script) { scriptEditor(script); }
    // The list of machine repairs is the editor's first detail. The cast gives null when no list
    // of that class is there, which the first test checks before using it.
    static production::TfmNgrNapLst* members(TfrNgrEdc& e) {
        return qobject_cast<production::TfmNgrNapLst*>(e.Details[0].data());
    }

    // The ids are kept as text because they are joined into SQL; the production calls that want
    // numbers convert them with toInt().
    QString line, press, cart, other;
};

// Follows one line repair from its opening through OK to a second edit. The checks cover the
// group's own row and the two machine repairs, which must take over the reporter, the downtime,
// the done mark and both moments.
TEST_F(LineRepairsTest, NewLineRepairCarriesItsValuesOntoTheMachineRepairsOnOk) {
    const QString reporter = exec(QStringLiteral(
        "insert into pracownicy (kod_pra, nazwisko_pra, imie_pra) values ('K', 'Kowal', 'Jan')"));
    QString pickerTitle;
    // Stands in for the employee list: it notes the title it was opened with, puts the chosen id
    // under ID_PRA and returns 1 for a choice made.
    core::ModuleServices().employees.EmployeeList = [&](core::TStringMap* map, QWidget*) {
        pickerTitle = (*map)[QStringLiteral("_@TITLE#")];
        (*map)[QStringLiteral("ID_PRA")] = reporter;
        return 1;
    };
    QStringList offered;
    QString shownLine, shownReporter, groupWhileOpen;
    int membersWhileOpen = 0;
    editor([&](TfrNgrEdc& e) {
        EXPECT_EQ(e.paTitle->caption(), QStringLiteral("NOWA NAPRAWA LINII PRODUKCYJNEJ "));
        shownLine = e.edLpr->text();
        // The row is already in the database while the editor is open, with the system employee as
        // reporter until another one is picked.
        shownReporter =
            one(QStringLiteral("select id_prc_ngr from naprawy_grupy where id_ngr = ") + e.Id);
        // Kept to show that the id returned after OK is that of the row the editor worked on, not
        // of a second one.
        groupWhileOpen = e.Id;
        EXPECT_FALSE(e.ckWyk->isChecked());
        EXPECT_EQ(e.seDp->value() + e.seGp->value() + e.seMp->value(), 0);
        // With hours up to 23 and minutes up to 59, each downtime has a single way of being split
        // into days, hours and minutes.
        EXPECT_EQ(e.seGp->maximum(), 23);
        EXPECT_EQ(e.seMp->maximum(), 59);
        ASSERT_NE(members(e), nullptr);
        // The picker offers the line's machines and equipment only.
        pickMachine(QStringLiteral("P-1"), &offered);
        // Each click takes the pick prepared just before it, so the two lines must stay in pairs.
        members(e)->lbDodaj->click();
        pickMachine(QStringLiteral("W-1"));
        members(e)->lbDodaj->click();
        // An empty code stands for a cancelled picker: the third click must add nothing, and the
        // count below stays at 2.
        pickMachine(QString());
        members(e)->lbDodaj->click();
        membersWhileOpen = members(e)->qMain->RecordCount();
        e.sbTpr->click();
        // The downtime is stored in minutes: 1 day is 1440, 2 hours are 120, and with the 3
        // minutes that makes 1563.
        e.seDp->setValue(1);
        e.seGp->setValue(2);
        e.seMp->setValue(3);
        e.ckWyk->setChecked(true);
        e.dtpDataUsz->setDate(QDate(2024, 5, 6));
        // Date and time have separate pickers. The day in the time picker, 1 January 2000, must be
        // dropped: the stored moment is 2024-05-06 07:30:00.
        e.dtpCzasUsz->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(7, 30)));
        e.dtpDataNap->setDate(QDate(2024, 5, 7));
        e.dtpCzasNap->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(15, 45)));
        e.sbOK->click();
    });
    // The script above runs during this call, which returns the id of the stored repair.
    const int id = production::NewLineRepairForLine(line.toInt());
    ASSERT_GT(id, 0);
    EXPECT_EQ(QString::number(id), groupWhileOpen);
    EXPECT_EQ(shownLine, QStringLiteral("L-1"));
    EXPECT_EQ(shownReporter, systemEmployee);
    EXPECT_EQ(pickerTitle, QStringLiteral("Wybierz pracownika"));  // not the list's placeholder
    EXPECT_EQ(offered, (QStringList{"P-1", "W-1"}));
    EXPECT_EQ(membersWhileOpen, 2);
    // The columns are joined into one text so that one comparison covers them. A ticked box is
    // stored as -1 in the group's row, while the machine repairs below hold the word TAK.
    EXPECT_EQ(one(QStringLiteral("select id_mid_ngr || '|' || id_prc_ngr || '|' || "
                                 "czas_przestoju_ngr || '|' || wykonano_ngr || '|' || "
                                 "data_uszkodzenia_ngr || '|' || data_naprawy_ngr from "
                                 "naprawy_grupy where id_ngr = ") +
                  QString::number(id)),
              line + QLatin1Char('|') + reporter +
                  QStringLiteral("|1563|-1|2024-05-06 07:30:00|2024-05-07 15:45:00"));
    // A row counts only if it meets every condition, so 2 means that both machine repairs took all
    // the values over, with contractor 1 and no cost or working time.
    EXPECT_EQ(count(QStringLiteral("naprawy"),
                    QStringLiteral("id_ngr_nap = %1 and id_pra_nap = %2 and czas_pos_nap = 1563 "
                                   "and wykonano_nap = 'TAK' and data_uszkodzenia_nap = "
                                   "'2024-05-06 07:30:00' and data_naprawy_nap = '2024-05-07 "
                                   "15:45:00' and fk_knt = 1 and koszt_nap = 0 and czas_nap = 0")
                        .arg(id)
                        .arg(reporter)),
              2);

    // Reopened, 1563 shows as 1 day 2 hours 3 minutes; unticked, the members follow.
    editor([](TfrNgrEdc& e) {
        EXPECT_EQ(e.paTitle->caption(), QStringLiteral("EDYCJA NAPRAWY LINII PRODUKCYJNEJ"));
        EXPECT_EQ(e.seDp->value(), 1);
        EXPECT_EQ(e.seGp->value(), 2);
        EXPECT_EQ(e.seMp->value(), 3);
        e.ckWyk->setChecked(false);
        e.sbOK->click();
    });
    // Accepted with OK, the edit returns the id it was given.
    EXPECT_EQ(production::EditLineRepair(id), id);
    EXPECT_EQ(count(QStringLiteral("naprawy"),
                    QStringLiteral("id_ngr_nap = %1 and wykonano_nap = 'NIE'").arg(id)),
              2);
}

// A repair that ends before the damage began, to the minute, is refused with the editor
// kept open and nothing stored; the very moment of the damage passes.
TEST_F(LineRepairsTest, ARepairEndingBeforeItsDamageIsRefused) {
    // The tests of the order use 10:30 as the damage and 10:29 as the refused end, the smallest
    // step a check to the minute can see.
    const QDateTime damage(QDate(2024, 5, 2), QTime(10, 30));
    QString id;
    QString storedWhileRefused;
    editor([&](TfrNgrEdc& e) {
        id = e.Id;
        // Both pickers of a pair get the full moment, so the date comes from one and the time from
        // the other without a mismatch.
        for (auto* picker : {e.dtpDataUsz, e.dtpCzasUsz})
            picker->setDateTime(damage);
        for (auto* picker : {e.dtpDataNap, e.dtpCzasNap})
            picker->setDateTime(damage.addSecs(-60));
        // Cleared so that the comparison below sees only what this click on OK says.
        alerts.clear();
        e.sbOK->click();
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(alertTexts(),
                  QStringList{QStringLiteral(
                      "Data końcowa nie może być wcześniejsza niż data początkowa!")});
        // Read while the editor is still open, since the second OK will overwrite the value.
        storedWhileRefused =
            one(QStringLiteral("select data_naprawy_ngr from naprawy_grupy where id_ngr = ") + id);
        for (auto* picker : {e.dtpDataNap, e.dtpCzasNap})
            picker->setDateTime(damage);
        // The end now equals the damage, so this OK is accepted and closes the editor.
        e.sbOK->click();
    });
    EXPECT_GT(production::NewLineRepairForLine(line.toInt()), 0);
    // Had the refused 10:29 been written, the stored text would begin with 2024-05-02.
    EXPECT_FALSE(storedWhileRefused.startsWith(QStringLiteral("2024-05-02")));
    EXPECT_TRUE(
        one(QStringLiteral("select data_naprawy_ngr from naprawy_grupy where id_ngr = ") + id)
            .startsWith(QStringLiteral("2024-05-02 10:30")));
}

// Opening the editor already writes the line repair, and adding a machine writes its repair, so
// cancelling has to take both away again.
TEST_F(LineRepairsTest, CancellingANewLineRepairLeavesNeitherItNorItsMachineRepairs) {
    // Counted before the editor opens, because the opening itself adds a row.
    const int groups = count(QStringLiteral("naprawy_grupy"), QStringLiteral("1 = 1"));
    const int repairs = count(QStringLiteral("naprawy"), QStringLiteral("1 = 1"));
    int openRows = 0;
    editor([&](TfrNgrEdc& e) {
        pickMachine(QStringLiteral("P-1"));
        members(e)->lbDodaj->click();
        // Shows that a machine repair really was stored before the cancel; without it the
        // unchanged totals would prove nothing.
        openRows = count(QStringLiteral("naprawy"), QStringLiteral("id_ngr_nap = ") + e.Id);
        e.sbAnuluj->click();
    });
    // A cancelled new repair gives no id: the result is zero or less.
    EXPECT_LE(production::NewLineRepairForLine(line.toInt()), 0);
    EXPECT_EQ(openRows, 1);
    EXPECT_EQ(count(QStringLiteral("naprawy_grupy"), QStringLiteral("1 = 1")), groups);
    EXPECT_EQ(count(QStringLiteral("naprawy"), QStringLiteral("1 = 1")), repairs);
}

TEST_F(LineRepairsTest, DeleteTakesTheMachineRepairsWithItOrNothingAtAll) {
    // The empty second argument means that the repair comes from no request.
    const int group = production::InsertLineRepair(line, QString(), nullptr, nullptr);
    ASSERT_GT(group, 0);
    QStringList ids;
    // P-1 is added twice on purpose: one line repair may hold several repairs of the same machine,
    // which gives three rows.
    for (const QString& m : {press, cart, press})
        ids << QString::number(production::AddLineMachineRepair(group, m.toInt()));
    // Checks the starting values of a machine repair. In SQLite one null would turn the whole
    // joined text into null, so the empty notes must be empty text. The cost is compared inside
    // the query, where 1 means true, so its number format does not matter.
    EXPECT_EQ(
        one(QStringLiteral("select fk_knt || '|' || id_pra_nap || '|' || czas_nap || '|' || "
                           "(koszt_nap = 0) || '|' || wykonano_nap || '|' || uwagi_nap || '|' || "
                           "(data_naprawy_nap = data_uszkodzenia_nap) from naprawy where "
                           "id_nap = ") +
            ids[0]),
        QStringLiteral("1|") + systemEmployee + QStringLiteral("|0|1|NIE||1"));

    // One member refused: its message after the rollback, nothing deleted.
    db().execute(QStringLiteral("create trigger keep before delete on naprawy when old.id_nap = ") +
                 ids[2] + QStringLiteral(" begin select raise(abort, 'zablokowana'); end"));
    alerts.clear();
    // The trigger refuses only the third repair, so whatever was deleted before it must come back
    // with the rollback.
    EXPECT_EQ(production::DeleteLineRepair(group), -1);
    EXPECT_EQ(count(QStringLiteral("naprawy"), QStringLiteral("id_ngr_nap = %1").arg(group)), 3);
    EXPECT_EQ(count(QStringLiteral("naprawy_grupy"), QStringLiteral("id_ngr = %1").arg(group)), 1);
    ASSERT_FALSE(alerts.empty());
    // A message waits for the user, and waiting inside an open transaction would keep the database
    // held meanwhile. Hence level 0 for each message.
    for (const auto& alert : alerts)
        EXPECT_EQ(alert.transactionLevel, 0) << alert.text.toStdString();

    // Free to go: all three and the row.
    db().execute(QStringLiteral("drop trigger keep"));
    // A successful delete returns the id of the deleted line repair.
    EXPECT_EQ(production::DeleteLineRepair(group), group);
    EXPECT_EQ(count(QStringLiteral("naprawy"), QStringLiteral("id_ngr_nap = %1").arg(group)), 0);
    EXPECT_EQ(count(QStringLiteral("naprawy_grupy"), QStringLiteral("id_ngr = %1").arg(group)), 0);
}

// The dispatch makes a line repair the first time and opens the same one afterwards; the direct
// calls at the end show the codes for a repeated and an unknown request.
TEST_F(LineRepairsTest, ARequestOfALineOpensItsLineRepairOnceThroughTheDispatch) {
    const QString reporter = exec(QStringLiteral(
        "insert into pracownicy (kod_pra, nazwisko_pra, imie_pra) values ('Z', 'Zych', 'Ewa')"));
    // The request carries its own reporter and moment, which differ from the defaults, so the
    // editor can only have them from this row.
    const QString request =
        exec(QStringLiteral("insert into zgloszenie (id_mas_zgl, typ_zgl, id_prac_zglaszajacy_zgl, "
                            "data_biezaca_zgl, czas_zgl) values (%1, 0, %2, '2024-03-04', "
                            "'2024-03-04 09:15:00')")
                 .arg(line, reporter));
    int opened = 0;
    editor([&](TfrNgrEdc& e) {
        // Counts the openings, so that a dispatch which opened no editor cannot pass unnoticed.
        ++opened;
        EXPECT_EQ(e.edPra->text(), QStringLiteral("Zych Ewa"));
        EXPECT_EQ(e.dtpDataUsz->date(), QDate(2024, 3, 4));
        EXPECT_EQ(e.dtpCzasUsz->dateTime().time().toString(QStringLiteral("HH:mm")),
                  QStringLiteral("09:15"));
        e.sbOK->click();
    });
    repairs::OpenRequestRepairOrInspection(request);
    EXPECT_EQ(opened, 1);
    const QString group =
        one(QStringLiteral("select id_ngr from naprawy_grupy where id_zgl_ngr = ") + request);
    // The text <no row> is what one() gives when the query finds nothing.
    ASSERT_NE(group, QStringLiteral("<no row>"));
    EXPECT_EQ(one(QStringLiteral("select id_mid_ngr || '|' || id_prc_ngr || '|' || "
                                 "data_uszkodzenia_ngr from naprawy_grupy where id_ngr = ") +
                  group),
              line + QLatin1Char('|') + reporter + QStringLiteral("|2024-03-04 09:15:00"));

    // The second time the same one opens; asked directly for a new one: -1; no request: -2.
    QString edited;
    // The script only notes which repair was opened and then cancels; the existing repair must
    // outlive that, as the final count of 1 shows.
    editor([&](TfrNgrEdc& e) {
        edited = e.Id;
        e.sbAnuluj->click();
    });
    repairs::OpenRequestRepairOrInspection(request);
    EXPECT_EQ(edited, group);
    EXPECT_EQ(production::NewLineRepairForRequest(request.toInt()), -1);
    // This id plus 100 belongs to no request, because only one was inserted.
    EXPECT_EQ(production::NewLineRepairForRequest(request.toInt() + 100), -2);
    EXPECT_EQ(production::EditLineRepairOfRequest(request.toInt() + 100), -1);
    EXPECT_EQ(count(QStringLiteral("naprawy_grupy"), QStringLiteral("1 = 1")), 1);
}

TEST_F(LineRepairsTest, TheLinesModuleTabListsAndDeletesLineRepairs) {
    const int group = production::InsertLineRepair(line, QString(), nullptr, nullptr);
    production::AddLineMachineRepair(group, press.toInt());
    // Loading the module makes its frame the form's current module, which the cast below then
    // checks.
    form->WczytajModul(1900);
    auto* frame = qobject_cast<production::TfmLprMain*>(form->CurrentModule);
    ASSERT_NE(frame, nullptr);
    // Switching to the tab comes first, since the list is fetched from the tab's place in Details
    // afterwards.
    frame->pcDetails->setCurrentIndex(production::TfmLprMain::TabRepairs);
    auto* list = qobject_cast<production::TfmNgrLst*>(
        frame->Details[production::TfmLprMain::TabRepairs].data());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->qMain->RecordCount(), 1);
    alerts.clear();
    // No answer is queued for the question, and the delete goes ahead, so an unqueued question
    // counts as agreed to.
    list->lbUsun->click();
    EXPECT_EQ(alertTexts().value(0), QStringLiteral("Czy usunąć wybrany przegląd?"));
    EXPECT_EQ(list->qMain->RecordCount(), 0);
    EXPECT_EQ(count(QStringLiteral("naprawy"), QStringLiteral("id_ngr_nap = %1").arg(group)), 0);
    // Without the repairs' right nothing is asked.
    production::InsertLineRepair(line, QString(), nullptr, nullptr);
    // The new row was written past the list, which has to be read again before it can show it.
    list->RefreshList(0);
    form->RightsText = QStringLiteral("U");
    alerts.clear();
    list->lbUsun->click();
    // A refusal may be told, so only the question itself is ruled out; value(0) gives an empty
    // text if there was no message at all.
    EXPECT_NE(alertTexts().value(0), QStringLiteral("Czy usunąć wybrany przegląd?"));
    EXPECT_EQ(list->qMain->RecordCount(), 1);
}

// A request or line repair whose row cannot be read (a damaged page) gives no reporter: no
// line repair or machine repair is written with the system employee and no moment instead,
// and the cause is told.
TEST_F(LineRepairsTest, ARowNotReadWritesNoRepairWithAReporterOfItsOwn) {
    const QString request =
        exec(QStringLiteral("insert into zgloszenie (id_mas_zgl, typ_zgl, data_biezaca_zgl, "
                            "czas_zgl) values (%1, 0, '2024-03-04', '2024-03-04 09:15:00')")
                 .arg(line));
    // Made while the table is still whole, because the second case needs an existing line repair
    // to add to.
    const int group = production::InsertLineRepair(line, QString(), nullptr, nullptr);
    ASSERT_GT(group, 0);
    // Each case names the table to damage and the write that has to read it first. The name goes
    // into the trace of a failed check.
    const struct {
        const char* what;
        const char* table;
        std::function<int()> write;
    } cases[] = {
        {"line repair of a request", "ZGLOSZENIE",
         [&] { return production::InsertLineRepair(line, request, nullptr, nullptr); }},
        {"machine repair of a line repair", "NAPRAWY_GRUPY",
         [&] { return production::AddLineMachineRepair(group, press.toInt()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both totals are taken before the damage and again after the cure, since the counting
        // reads the damaged table as well.
        const QString before =
            one(QStringLiteral("select (select count(*) from naprawy_grupy) || '|' || (select "
                               "count(*) from naprawy)"));
        // This only prepares the damage; fault() brings it about and cure() takes it back.
        const zelmtest::DatabaseFault damaged = zelmtest::DamagedInPlaceFault(db(), c.table);
        alerts.clear();
        // Each write is an action of the clerk's own.
        platform::db::forgetBusyWait();
        damaged.fault();
        EXPECT_EQ(c.write(), -1);
        damaged.cure();
        EXPECT_EQ(one(QStringLiteral("select (select count(*) from naprawy_grupy) || '|' || "
                                     "(select count(*) from naprawy)")),
                  before);
        ASSERT_FALSE(alertTexts().isEmpty());
        // Only the last message has to carry the cause, so others may come before it.
        EXPECT_TRUE(alertTexts().last().contains(damaged.phrase))
            << alertTexts().join('|').toStdString();
    }
}

}  // namespace
}  // namespace linerepairstest
