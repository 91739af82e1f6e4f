// The costs module driven as a user: the statement its filters write, the totals of the
// listed rows, the frozen conditions, opening a row's record, the print's summary and the
// cost lists per employee and per contractor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>

#include "analyses/AnalysesRegistration.h"
#include "analyses/CostListFrame.h"
#include "analyses/ufmKntKosztyLst.h"
#include "analyses/ufmKoszty.h"
#include "analyses/ufmPraKosztyLst.h"
#include "core/DatabaseBusy.h"
#include "core/MainFormServices.h"
#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "core/tests/ShellTestFixture.h"
#include "core/uLogApp.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TxDataSet.h"
#include "framework/ufrPrintReport.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "platform/grid/XDBGrid.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/DamagedPages.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/QueryPlan.h"

namespace {

using analyses::CostsFilter;
using analyses::TfmKntKosztyLst;
using analyses::TfmKoszty;
using analyses::TfmPraKosztyLst;

// The repairs part and the inspections part of a statement.
std::pair<QString, QString> parts(const QString& sql) {
    // Splits at the first " UNION ALL ". The separator stays at the head of the second part, and
    // anything that follows the union, such as the order by, falls into the inspections part too.
    const int at = sql.indexOf(QStringLiteral(" UNION ALL "));
    return {sql.left(at), sql.mid(at)};
}

// Table-driven: each case changes a default filter, builds the statement and looks for a fragment
// in either half. The fragments are matched to the letter, spaces included, so a change of spacing
// in CostsStatement() fails here even where the SQL means the same.
TEST(CostsStatementTest, EachFilterReachesThePartsItShould) {
    struct Case {
        const char* name;
        // Sets only what the case is about; the loop hands it a fresh filter, so the other fields
        // keep their defaults and nothing carries over from the case before.
        std::function<void(CostsFilter&)> set;
        const char* repairs;      // expected in the repairs part ("" nothing asked)
        const char* inspections;  // expected in the inspections part
        const char* absent;       // in neither part
    };
    const Case cases[] = {
        {"only repairs", [](CostsFilter& f) { f.kind = 1; }, "", " 1=2 ", ""},
        {"only inspections", [](CostsFilter& f) { f.kind = 2; }, " 1=2 ", "", ""},
        {"machine name search",
         [](CostsFilter& f) {
             // Column 1 is the machine's name, the same column in both parts. The typed text is
             // put in capitals and matched from the start: "ab" gives LIKE 'AB%'.
             f.searchColumn = 1;
             f.searchText = QStringLiteral("ab");
         },
         "nazwa_mas LIKE 'AB%'", "nazwa_mas LIKE 'AB%'", ""},
        {"invoice search uses each part's column",
         [](CostsFilter& f) {
             // Repairs and inspections keep the invoice number under different names, so one
             // search column has to give a different condition in each part.
             f.searchColumn = 3;
             f.searchText = QStringLiteral("f");
         },
         "nr_faktury_nap LIKE 'F%'", "nr_faktury_prz LIKE 'F%'", ""},
        {"apostrophe and wildcard stay literal",
         [](CostsFilter& f) {
             // The text o'% is written as 'O''[%]%': capitals, the apostrophe doubled to stay
             // inside the SQL string, the typed percent in brackets to be an ordinary character,
             // and then the statement's own closing wildcard.
             f.searchColumn = 1;
             f.searchText = QStringLiteral("o'%");
         },
         "LIKE 'O''[%]%'", "LIKE 'O''[%]%'", ""},
        {"blank search adds nothing",
         [](CostsFilter& f) {
             // Two spaces count as no search. Without that the part would ask for names starting
             // with blanks and list nothing.
             f.searchColumn = 1;
             f.searchText = QStringLiteral("  ");
         },
         "", "", "LIKE '"},
        {"no column adds nothing", [](CostsFilter& f) { f.searchText = QStringLiteral("ab"); }, "",
         "", "LIKE 'AB"},
        {"period",
         [](CostsFilter& f) {
             // Both ends of the period belong to it. DATEVALUE strips the time of day from the
             // stored value, so a record made during 31 March still passes "between" with that day
             // as the end. Each part compares its own date column.
             f.period = true;
             f.from = QDate(2024, 3, 1);
             f.to = QDate(2024, 3, 31);
         },
         " DATEVALUE(data_naprawy_nap) between CDATE('2024-03-01') and CDATE('2024-03-31')  ",
         " DATEVALUE(data_nastepnego_prz) between CDATE('2024-03-01') and "
         "CDATE('2024-03-31')  ",
         ""},
        {"machine kind", [](CostsFilter& f) { f.machineKind = 3; }, " rodzaj_mas = 3 ",
         " rodzaj_mas = 3 ", ""},
        {"frozen pairs",
         [](CostsFilter& f) {
             // Frozen conditions come as two lists, one for each part, because the same search may
             // name different columns. The two letters differ here so that a swap of the lists
             // would be seen.
             f.frozenRepairs = {QStringLiteral(" kod_mas LIKE 'K%' ")};
             f.frozenInspections = {QStringLiteral(" kod_mas LIKE 'P%' ")};
         },
         "kod_mas LIKE 'K%'", "kod_mas LIKE 'P%'", ""},
    };
    for (const Case& c : cases) {
        CostsFilter filter;
        c.set(filter);
        const QString sql = analyses::CostsStatement(filter);
        // The statement has to be one line of text, whatever the filter adds to it.
        EXPECT_FALSE(sql.contains(QLatin1Char('\n'))) << c.name;
        const auto [repairs, inspections] = parts(sql);
        // An empty expectation points at the terminating zero, so the check is skipped. Searching
        // for an empty string would succeed in any statement and prove nothing.
        if (*c.repairs) {
            EXPECT_TRUE(repairs.contains(QString::fromUtf8(c.repairs)))
                << c.name << ": " << repairs.toStdString();
        }
        if (*c.inspections) {
            EXPECT_TRUE(inspections.contains(QString::fromUtf8(c.inspections)))
                << c.name << ": " << inspections.toStdString();
        }
        // Looks in the whole statement, so one check covers both parts.
        if (*c.absent) {
            EXPECT_FALSE(sql.contains(QString::fromUtf8(c.absent))) << c.name;
        }
        // The machine-kind condition stands in both parts whatever else is asked.
        EXPECT_TRUE(repairs.contains(QStringLiteral("1 = 1")) ||
                    repairs.contains(QStringLiteral("rodzaj_mas")))
            << c.name;
    }
    // Only the kind's own part gets " 1=2 ".
    CostsFilter repairsOnly;
    // The table above only shows that " 1=2 " reaches the inspections; this shows that it stays
    // out of the repairs, which would otherwise be emptied as well.
    repairsOnly.kind = 1;
    EXPECT_FALSE(parts(analyses::CostsStatement(repairsOnly)).first.contains(" 1=2 "));
    // A sort field orders the union; a field that is no plain name is left out.
    CostsFilter sorted;
    // The sort stands once, at the very end, and so applies to the union as a whole. Descending
    // adds " desc" to the field's name.
    sorted.sortField = QStringLiteral("data");
    sorted.ascending = false;
    EXPECT_TRUE(analyses::CostsStatement(sorted).endsWith(QStringLiteral(" order by data desc")));
    // With false as the second argument the sort is left out although the filter still names a
    // field.
    EXPECT_FALSE(analyses::CostsStatement(sorted, false).contains(QStringLiteral("order by")));
    // The field's name goes into the SQL as it is and cannot be quoted like a value. Anything
    // beyond a plain name drops the whole order by instead of being cut down to its first word.
    sorted.sortField = QStringLiteral("data; drop table naprawy");
    EXPECT_FALSE(analyses::CostsStatement(sorted).contains(QStringLiteral("order by")));
}

// Follows the figures from CostsTotals through their texts to the text for the print. Index 0 of
// the arrays holds the repairs, index 1 the inspections, and the third block is worked out from
// the two: 2 + 1 gives "Łączna liczba: 3" and 100.5 + 0 gives "100,50".
TEST(CostsStatementTest, PrintTextHasEighteenLinesInThreeBlocks) {
    analyses::CostsTotals totals;
    totals.count[0] = 2;
    totals.cost[0] = 100.5;
    // Minutes: 120 is printed as "2 godz  " with no minutes after it. The downtime is left at zero
    // and prints as nothing behind its label, while a zero count or sum is printed as a figure.
    totals.time[0] = 120;
    totals.count[1] = 1;
    const QString text = analyses::CostsPrintTextOf(analyses::CostsTotalsTexts(totals));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Liczba napraw: 2\n\rKoszt napraw: 100,50\n\r")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Łączny czas napraw: 2 godz  \n\rŁączny czas przestoju podczas napraw: \n\r\n\r"
        "Liczba przegladow: 1\n\r")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("Łączny czas przestoju podczas przeglądów: "
                                     "\n\r\n\rŁączna liczba: 3\n\rŁączne koszty: 100,50")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Łączny czas przestoju: \n\r\n\r")));
    // Every line ends in "\n\r" and each block is closed by one more: 3 blocks x (6 lines + 1) =
    // 21, that is 18 lines and 3 blank ones.
    EXPECT_EQ(text.count(QStringLiteral("\n\r")), 21);
    // Large sums keep their cents.
    totals.cost[0] = 123456789.01;
    // Text 1 is the cost of the repairs. Nine digits before the comma must come out in full, with
    // no exponent, rounding or grouping.
    EXPECT_EQ(analyses::CostsTotalsTexts(totals).at(1), QStringLiteral("123456789,01"));
}

// Fixture of the module's tests: a logged-out shell with one contractor, two machines, two repairs
// and one inspection. Many expected figures below are worked out from these rows, so a change in
// SetUp() shifts them in several tests at once. The usual course of a test is login(),
// openModule(), an action on the frame's own controls, settle() and then figure() or the record
// count.
class CostsModuleTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        // The base goes first, because db() is used from here on. Registering the module is what
        // lets WczytajModul(1200) find it later.
        ShellTest::SetUp();
        analyses::RegisterAnalyses();
        db().execute(QStringLiteral(
            "insert into kontrahenci (id_knt, kod_knt, nazwa_knt) values (7, 'SERWIS', "
            "'Serwis Sp.')"));
        // The machines differ in the first letter of code and name and in their kind (0 and 3), so
        // a search or a kind filter can pick out one of them.
        machineA = insert(
            QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, rodzaj_mas) values ('K-1', "
                           "'Koparka', 0)"));
        machineB = insert(
            QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, rodzaj_mas) values ('W-1', "
                           "'Wiertarka', 3)"));
        // Machine A has two permanent locations: its records are still listed once.
        for (const char* place : {"Hala A", "Hala B"})
            insert(QStringLiteral("insert into lokalizacje (id_mas_lok, miejsce_lok, stala_lok) "
                                  "values (%1, '%2', 'Tak')")
                       .arg(machineA)
                       .arg(QLatin1String(place)));
        // The paid repair: 100.50, 90 minutes, contractor 7, in March. Its number is kept because
        // later tests find, change and open this very record.
        repairPaid =
            repair(machineA, QStringLiteral("'2024-03-05'"), QStringLiteral("100.5"), 90, 7);
        // A repair without a cost, in April. It counts as a record and adds its 30 minutes, but
        // the NULL must neither add to the sum nor turn it into NULL.
        repair(machineB, QStringLiteral("'2024-04-10'"), QStringLiteral("NULL"), 30, 1);
        // The only inspection belongs to machine B and falls in March, so period and machine kind
        // together can single it out.
        inspectionId = insert(QStringLiteral("insert into przeglady (id_mas_prz, "
                                             "data_nastepnego_prz, koszt_prz, czas_prz) values "
                                             "(%1, '2024-03-20', 40, 15)")
                                  .arg(machineB));
    }
    void TearDown() override {
        // Takes back the registrations before the base closes down, so the next test starts by
        // registering again.
        core::UnregisterModule(1200);
        core::UnregisterModule(1300);
        ShellTest::TearDown();
    }
    // Gives the new row's number. It is the last one inserted on this connection, so nothing may
    // be inserted between the two calls.
    qint64 insert(const QString& sql) {
        db().execute(sql);
        return db().lastInsertId();
    }
    // Date and cost are pasted in as SQL text, not as values: the caller puts the quotes around
    // the date and can pass NULL for the cost.
    qint64 repair(qint64 machine, const QString& date, const QString& cost, int minutes, int firm) {
        return insert(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, "
                                     "koszt_nap, czas_nap, fk_knt) values (%1, %2, %3, %4, %5)")
                          .arg(machine)
                          .arg(date, cost)
                          .arg(minutes)
                          .arg(firm));
    }
    // The rights are a string of letters: "S" is enough to list the costs, and "SNR" also opens
    // the records. A failed ASSERT here leaves only this helper, not the test that called it.
    void login(const QString& rights) {
        addUser(QStringLiteral("jan"), QStringLiteral("Jan-1"), rights);
        ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Jan-1")));
    }
    // Loads module 1200 into the main form and waits for its totals. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value; the caller therefore has to test
    // the result for null before using it.
    TfmKoszty* openModule() {
        form->resize(1366, 740);
        form->WczytajModul(1200);
        auto* frame = form->findChild<TfmKoszty*>();
        EXPECT_NE(frame, nullptr);
        if (frame)
            settle(frame);
        return frame;
    }
    // Lets the totals that follow the first rows arrive.
    static void settle(TfmKoszty* frame) {
        // The totals are computed after the list, from the event loop. The limit of 20 rounds
        // keeps a test from hanging if they do not come; the comparison that follows then fails
        // instead.
        for (int i = 0; i < 20 && frame->TotalsPending(); ++i)
            QApplication::processEvents();
    }
    // The figures stand in the order of the printed text, six to a block: repairs from 0,
    // inspections from 6, both together from 12. Within a block, +0 is the count, +1 the cost, +4
    // the time and +5 the downtime. So 13 is the joint cost and 16 the joint time.
    static QString figure(TfmKoszty* frame, int index) {
        return frame->laSuma[static_cast<size_t>(index)]->text();
    }
    // Leaves a picture in the temporary directory to be looked at. Only the saving is checked;
    // nothing is compared with an earlier picture.
    static void shoot(QWidget* widget, const QString& name) {
        const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
        QDir().mkpath(dir);
        EXPECT_TRUE(widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    // Numbers given by the database in SetUp(); the tests build their SQL and expected texts from
    // them instead of fixed numbers.
    qint64 machineA = 0;
    qint64 machineB = 0;
    qint64 repairPaid = 0;
    qint64 inspectionId = 0;
};

// Walks one open module through its filters and checks list and totals after each reload. The
// steps build on each other: the period set in the last part is still in force when the machine
// kind is chosen.
TEST_F(CostsModuleTest, TotalsCountAndSumTheListedRowsPerKind) {
    login(QStringLiteral("S"));
    TfmKoszty* frame = openModule();
    ASSERT_NE(frame, nullptr);
    // Three records, machine A's repair once although it has two permanent locations.
    EXPECT_EQ(frame->qKosKoszty->RecordCount(), 3);
    // Repairs: 100.50 plus a NULL cost gives 100,50, and 90 + 30 minutes give 2 hours. With the
    // inspection's 40 and 15 minutes the joint figures are 140,50 and 135 minutes, "2 godz  15
    // min". No downtime was entered, so figure 5 is blank.
    EXPECT_EQ(figure(frame, 0), QStringLiteral("2"));
    EXPECT_EQ(figure(frame, 1), QStringLiteral("100,50"));
    EXPECT_EQ(figure(frame, 4), QStringLiteral("2 godz  "));
    EXPECT_EQ(figure(frame, 5), QString());
    EXPECT_EQ(figure(frame, 6), QStringLiteral("1"));
    EXPECT_EQ(figure(frame, 7), QStringLiteral("40,00"));
    EXPECT_EQ(figure(frame, 12), QStringLiteral("3"));
    EXPECT_EQ(figure(frame, 13), QStringLiteral("140,50"));
    EXPECT_EQ(figure(frame, 16), QStringLiteral("2 godz  15 min"));
    frame->resize(1366, 700);
    shoot(frame, QStringLiteral("costs-module"));

    // "Tylko przeglądy" takes effect at the next reload: the repairs box and columns go.
    frame->rgTyp->button(2)->setChecked(true);
    EXPECT_EQ(frame->qKosKoszty->RecordCount(), 3);
    frame->sbFiltruj->click();
    settle(frame);
    EXPECT_EQ(frame->qKosKoszty->RecordCount(), 1);
    EXPECT_EQ(figure(frame, 0), QStringLiteral("0"));
    EXPECT_EQ(figure(frame, 6), QStringLiteral("1"));
    // With one kind listed, the joint box would only repeat the inspections' figures, so it goes
    // along with the repairs' box.
    EXPECT_TRUE(frame->grpNap->isHidden());
    EXPECT_TRUE(frame->grpLacznie->isHidden());
    EXPECT_FALSE(frame->grpPrz->isHidden());
    // Looked up by field name, so the check holds when columns are moved.
    const int idNap = frame->xdgrKosz->ColumnIndex(QStringLiteral("id_nap"));
    EXPECT_FALSE(frame->xdgrKosz->ColumnVisible(idNap));
    // No column is hidden by its place.
    EXPECT_TRUE(frame->xdgrKosz->ColumnVisible(2));

    // A period and a machine kind narrow both kinds; a reversed period empties the list.
    frame->sbPokazWszystko->click();
    settle(frame);
    EXPECT_FALSE(frame->grpNap->isHidden());
    // click() ticks the box as a user would, and the date fields become usable with it.
    frame->cbOkres->click();
    EXPECT_TRUE(frame->dtpOd->isEnabled());
    frame->dtpOd->setPickerDate(QDate(2024, 3, 1));
    frame->dtpDo->setPickerDate(QDate(2024, 3, 31));
    EXPECT_EQ(frame->qKosKoszty->RecordCount(), 3);  // not before "Filtruj"
    frame->sbFiltruj->click();
    settle(frame);
    // March keeps the repair of the 5th and the inspection of the 20th; the repair of 10 April
    // drops out.
    EXPECT_EQ(frame->qKosKoszty->RecordCount(), 2);
    EXPECT_EQ(figure(frame, 12), QStringLiteral("2"));
    // Unlike the kind of record and the period, the machine kind reloads the list by itself. Of
    // the two March records only the inspection is on a machine of kind 3.
    frame->grRodzaj->button(3)->setChecked(true);
    settle(frame);
    EXPECT_EQ(frame->qKosKoszty->RecordCount(), 1);
    EXPECT_EQ(figure(frame, 6), QStringLiteral("1"));
    frame->grRodzaj->button(0)->setChecked(true);
    // The end is still 31 March, so the period now runs from 1 April back to 31 March and no date
    // can lie in it.
    frame->dtpOd->setPickerDate(QDate(2024, 4, 1));
    frame->sbFiltruj->click();
    settle(frame);
    EXPECT_EQ(frame->qKosKoszty->RecordCount(), 0);
    // An empty list still has totals: counts of 0, sums of 0,00 and blank times. Fully blank
    // figures mean something else, that the totals are not known.
    for (int i : {0, 6, 12})
        EXPECT_EQ(figure(frame, i), QStringLiteral("0"));
    for (int i : {1, 7, 13})
        EXPECT_EQ(figure(frame, i), QStringLiteral("0,00"));
    for (int i : {4, 10, 16})
        EXPECT_EQ(figure(frame, i), QString());
    // An empty or reversed choice is no error, so nothing was said to the user on the way.
    EXPECT_TRUE(alertTexts().isEmpty()) << alertTexts().join(QLatin1Char('/')).toStdString();
}

// With more rows than the list reads at first, the totals must come from the whole statement and
// not from the rows fetched so far.
TEST_F(CostsModuleTest, TotalsOfAPagedListCoverEveryRowAndAFailingStatementKeepsTheList) {
    // One transaction around the 450 inserts, so that they are not committed one by one.
    db().execute(QStringLiteral("begin"));
    for (int i = 0; i < 450; ++i)
        repair(machineB, QStringLiteral("'2025-01-01'"), QStringLiteral("1.25"), 2, 1);
    db().execute(QStringLiteral("commit"));
    login(QStringLiteral("S"));
    TfmKoszty* frame = openModule();
    ASSERT_NE(frame, nullptr);
    // The 450 new repairs and the fixture's two. 17 hours is 1020 minutes, with no odd minutes to
    // print.
    EXPECT_EQ(figure(frame, 0), QStringLiteral("452"));
    EXPECT_EQ(figure(frame, 1), QStringLiteral("663,00"));     // 100,50 + 450 x 1,25
    EXPECT_EQ(figure(frame, 4), QStringLiteral("17 godz  "));  // 90 + 30 + 900 minutes

    // A sort on a column the statement lacks fails: the rows and totals stay.
    const int before = frame->qKosKoszty->RecordCount();
    // The grid's field name becomes the sort of the next reload. This one has the form of a plain
    // name and therefore gets into the order by, where the database refuses it.
    frame->xdgrKosz->SetFieldName(QStringLiteral("brak_kolumny"));
    frame->RefreshCosts();
    settle(frame);
    // The failure is told once, not a second time for the totals.
    EXPECT_EQ(alertTexts().size(), 1);
    EXPECT_EQ(frame->qKosKoszty->RecordCount(), before);
    EXPECT_EQ(figure(frame, 0), QStringLiteral("452"));
}

// Ordered by the date (a title click), the list merges the repairs and inspections from
// their date indexes and shows its first rows without sorting every record: also once
// ANALYZE has counted many records and the one or two rows of the look-up tables.
TEST_F(CostsModuleTest, OrderByDateNeedsNoSort) {
    // The first round has the fixture's few rows, the second many rows and ANALYZE's counts, which
    // can make SQLite choose another plan for the same statement.
    for (bool analysed : {false, true}) {
        if (analysed) {
            // Adds 300 machines, and 3000 repairs spread over them and over 900 days: 3 + n % 300
            // runs from 3 to 302, the numbers following the fixture's two machines. The
            // inspections are a copy of the repairs, so both sides of the union are equally large.
            // ANALYZE has to come last, to count what was inserted.
            db().executeScript(QStringLiteral(
                "insert into typmaszyny (nazwa_tma) values ('Obrabiarka');"
                "insert into typprzegladu (nazwa_tprz) values ('Roczny');"
                "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 300) "
                "INSERT INTO maszyny (kod_mas, nazwa_mas, rodzaj_mas) SELECT 'M' || n, "
                "'Maszyna ' || n, n % 4 FROM s;"
                "INSERT INTO lokalizacje (id_mas_lok, miejsce_lok, stala_lok) SELECT id_mas, "
                "'Hala', 'Tak' FROM maszyny;"
                "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 3000) "
                "INSERT INTO naprawy (id_mas_nap, data_naprawy_nap, fk_knt) SELECT 3 + n % 300, "
                "date('2020-01-01', '+' || (n % 900) || ' days'), 7 FROM s;"
                "INSERT INTO przeglady (id_mas_prz, data_nastepnego_prz, fk_knt, id_udtknt_prz) "
                "SELECT id_mas_nap, data_naprawy_nap, 7, 7 FROM naprawy; ANALYZE;"));
        }
        // An index can be read from either end, so neither direction may need a sort.
        for (bool ascending : {true, false}) {
            analyses::CostsFilter filter;
            filter.sortField = QStringLiteral("data");
            filter.ascending = ascending;
            const QString list = analyses::CostsStatement(filter);
            // The plan is printed on failure, since it shows which table or index brought the sort
            // in.
            EXPECT_FALSE(zelmtest::SortsBeforeFirstRow(db(), list))
                << analysed << "\n"
                << zelmtest::QueryPlan(db(), list).join(QLatin1Char('\n')).toStdString();
        }
    }
}

// The list and its totals read from the costs views give the rows and sums they gave when
// read from the repairs' and inspections' list views: for each search column, with the
// machine's group, a production line's repair and inspection and the times as text.
TEST_F(CostsModuleTest, SameRowsAndTotalsAsFromTheListViews) {
    // Data that the fixture lacks: a machine's group, a production line (machine 50) with its own
    // repair and inspection group, and two locations of which one is permanent. 'TAK' stands
    // beside the fixture's 'Tak', so both spellings pass through the views.
    db().executeScript(QStringLiteral(
        "insert into grupa (id_gru, nazwa_gru) values (3, 'Koparki');"
        "update maszyny set id_gru_mas = 3 where kod_mas = 'K-1';"
        "insert into maszyny (id_mas, kod_mas, nazwa_mas, rodzaj_mas) values (50, 'L-1', "
        "'Linia', 2);"
        "insert into naprawy_grupy (id_ngr, id_mid_ngr) values (4, 50);"
        "insert into przeglady_grupy (id_pgr, id_mid_pgr) values (5, 50);"
        "insert into lokalizacje (id_mas_lok, miejsce_lok, stala_lok) values (50, 'Hala L', "
        "'TAK'), (50, 'Magazyn', 'Nie');"));
    // Hangs on the line's repair through id_ngr_nap = 4 and also fills person, invoice, parts and
    // labour. 1500 minutes is 25 hours and 61 is 1 hour 1 minute, so the times as text go past a
    // day and have odd minutes.
    db().execute(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, koszt_nap, "
                                "czas_nap, czas_pos_nap, id_ngr_nap, osoba_nap, nr_faktury_nap, "
                                "koszt_czesci_nap, koszt_rob_nap) values (%1, '2024-05-01', "
                                "12.5, 1500, 61, 4, 'Kowal', 'F/1', 15.5, 16)")
                     .arg(machineA));
    // The inspection's counterpart: group 5 of the same line and 3000 minutes, 50 hours.
    db().execute(QStringLiteral("insert into przeglady (id_mas_prz, data_nastepnego_prz, "
                                "koszt_prz, czas_prz, id_pgr_prz, wykonawca_prz) values (%1, "
                                "'2024-06-01', 7, 3000, 5, 'Serwis')")
                     .arg(machineA));
    // Turns a statement on the costs views into the same one on the list views by swapping the
    // view names. The string is taken by value, so the caller's statement stays as it was.
    const auto former = [](QString sql) {
        return sql.replace(QStringLiteral("qKosztyNaprawy"), QStringLiteral("qNapNaprawy"))
            .replace(QStringLiteral("qKosztyPrzeglady"), QStringLiteral("qPrzPrzeglady"));
    };
    // Makes one line of text of each row, so that two results can be compared as string lists.
    // NULL is written as "<null>", otherwise a view giving an empty text in its place would pass
    // as equal.
    const auto texts = [this](const QString& sql) {
        QStringList lines;
        for (const auto& row : db().select(sql).rows) {
            QStringList fields;
            for (const QVariant& value : row.values())
                fields << (value.isNull() ? QStringLiteral("<null>") : value.toString());
            lines << fields.join(QLatin1Char('|'));
        }
        return lines;
    };
    const auto& columns = analyses::CostsSearchColumns();
    // Round -1 is the list without a search. The cast matters: against an unsigned size, -1 would
    // turn into a huge number and the loop would not run at all.
    for (int column = -1; column < static_cast<int>(columns.size()); ++column) {
        analyses::CostsFilter filter;
        filter.sortField = QStringLiteral("id_mas");
        filter.searchColumn = column;
        // A letter or digit each column's values start with in some rows.
        static const char* const kStarts[] = {"1", "K", "K", "F", "K", "K", "H", "2",
                                              "1", "1", "1", "1", "6", "1", "L"};
        // kStarts is indexed by the search column, and the loop's end comes from the columns. A
        // column added to CostsSearchColumns() therefore needs its own start at the same place in
        // this array.
        if (column >= 0)
            filter.searchText = QLatin1String(kStarts[column]);
        // Lengthens the order by, which stands last because a sort field is set. Sorting by the
        // machine alone leaves ties, and two views may give tied rows in different orders; with
        // the type and both record numbers the order is fixed.
        const QString list =
            analyses::CostsStatement(filter) + QStringLiteral(", typ, id_nap, id_prz");
        const QStringList now = texts(list);
        EXPECT_EQ(now, texts(former(list))) << column;
        EXPECT_EQ(texts(analyses::CostsTotalsStatement(filter)),
                  texts(former(analyses::CostsTotalsStatement(filter))))
            << column;
        // Without a search there are the fixture's three records and the two added here. With one,
        // at least a row must be found, since two empty lists would be equal and prove nothing.
        if (column < 0)
            EXPECT_EQ(now.size(), 5);
        else
            EXPECT_FALSE(now.isEmpty()) << column << " " << kStarts[column];
    }
}

// The search as it is typed: the list follows the text without "Filtruj".
TEST_F(CostsModuleTest, SearchAndFrozenConditionsNarrowBothKinds) {
    // The doubled apostrophe is SQL's way of writing one, so the name stored is O'Brien %.
    db().execute(QStringLiteral("update maszyny set nazwa_mas = 'O''Brien %' where id_mas = %1")
                     .arg(machineB));
    login(QStringLiteral("S"));
    TfmKoszty* frame = openModule();
    ASSERT_NE(frame, nullptr);
    frame->xcbSzukaj->setCurrentIndex(1);  // "Nazwa Maszyny"
    frame->xeditSzukaj->setText(QStringLiteral("ko"));
    settle(frame);
    // "ko" finds Koparka in spite of the small letter, and that machine has one repair.
    EXPECT_EQ(frame->qKosKoszty->RecordCount(), 1);
    EXPECT_EQ(figure(frame, 12), QStringLiteral("1"));
    // Apostrophe and percent match literally.
    frame->xeditSzukaj->setText(QStringLiteral("o'brien %"));
    // Machine B's repair and its inspection, so the condition works in both parts.
    EXPECT_EQ(frame->qKosKoszty->RecordCount(), 2);
    // As a wildcard a lone percent would match every name. Taken literally it finds none, because
    // the percent in O'Brien % is not at the start.
    frame->xeditSzukaj->setText(QStringLiteral("%"));
    EXPECT_EQ(frame->qKosKoszty->RecordCount(), 0);

    // No column chosen: "+" freezes nothing and only reloads.
    frame->xcbSzukaj->setCurrentIndex(-1);
    frame->paMrozenieFiltracji->tbMF_Dodaj->click();
    EXPECT_EQ(frame->paMrozenieFiltracji->lstMF_Warunki->count(), 0);
    EXPECT_EQ(frame->qKosKoszty->RecordCount(), 3);
}

// A frozen condition is kept apart from the search fields: freezing empties those fields, and only
// the panel's own button removes it.
TEST_F(CostsModuleTest, FrozenConditionSurvivesShowAllAndClearingWaitsForTheNextReload) {
    login(QStringLiteral("S"));
    TfmKoszty* frame = openModule();
    ASSERT_NE(frame, nullptr);
    frame->xcbSzukaj->setCurrentIndex(1);
    frame->xeditSzukaj->setText(QStringLiteral("ko"));
    frame->paMrozenieFiltracji->tbMF_Dodaj->click();
    settle(frame);
    QListWidget* list = frame->paMrozenieFiltracji->lstMF_Warunki;
    ASSERT_EQ(list->count(), 1);
    // The panel shows the column's caption and the text as it was typed, not the capitals used in
    // the SQL.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Nazwa Maszyny zaczyna się od ko"));
    EXPECT_TRUE(frame->xeditSzukaj->text().isEmpty());
    EXPECT_EQ(frame->xcbSzukaj->currentIndex(), -1);
    // The search fields are empty by now, so this single row is the frozen condition's doing.
    EXPECT_EQ(frame->qKosKoszty->RecordCount(), 1);
    EXPECT_EQ(figure(frame, 0), QStringLiteral("1"));

    // Showing all drops the search and the period but not what was frozen.
    frame->sbPokazWszystko->click();
    settle(frame);
    EXPECT_EQ(frame->qKosKoszty->RecordCount(), 1);

    frame->paMrozenieFiltracji->tbMF_Czysc->click();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(frame->qKosKoszty->RecordCount(), 1);  // until the next reload
    frame->sbFiltruj->click();
    EXPECT_EQ(frame->qKosKoszty->RecordCount(), 3);
}

TEST_F(CostsModuleTest, ARowOpensItsRecordOnlyWithTheKindsRight) {
    QStringList cardCalls;
    // Stands in for the repair card and takes down its arguments. Here it must not be called, as
    // the user has only the right "S".
    core::ModuleServices().repairs.ShowRepairCard =
        [&](const QString& id, const QString& machine, const QString& name, const QString& a,
            const QString& b, const QString& c, const QString& d, const QString& firm,
            const QString& firmName, core::TStringMap*) {
            cardCalls << QStringList{id, machine, name, a + b + c + d, firm, firmName}.join('|');
            db().execute(QStringLiteral("update naprawy set koszt_nap = 200 where id_nap = ") + id);
            return 1;
        };
    login(QStringLiteral("S"));
    TfmKoszty* frame = openModule();
    ASSERT_NE(frame, nullptr);
    // Makes the paid repair the current row; the double click opens the record of that row.
    ASSERT_TRUE(frame->qKosKoszty->Locate(QStringLiteral("id_nap"), QString::number(repairPaid)));
    frame->xdgrKoszDblClick();
    EXPECT_TRUE(cardCalls.isEmpty());
    EXPECT_EQ(alertTexts().size(), 1);  // the rights warning

    // The empty grid opens nothing.
    frame->rgTyp->button(1)->setChecked(true);
    // Repairs in January 2030: there are none, so the grid has no current row.
    frame->cbOkres->setChecked(true);
    frame->dtpOd->setPickerDate(QDate(2030, 1, 1));
    frame->dtpDo->setPickerDate(QDate(2030, 1, 2));
    frame->sbFiltruj->click();
    ASSERT_EQ(frame->qKosKoszty->RecordCount(), 0);
    frame->xdgrKoszKeyUp(Qt::Key_Return, Qt::NoModifier);
    frame->xdgrKoszDblClick();
    // Still the one warning from before. With no row there is nothing to open, so the rights are
    // not brought up either.
    EXPECT_EQ(alertTexts().size(), 1);
}

TEST_F(CostsModuleTest, WithTheRightsARepairReachesItsCardWithItsFirmAndASaveReloads) {
    QStringList cardCalls;
    // This card saves: it sets the cost to 200 and returns 1. The four arguments in the middle are
    // joined without a separator, so they take one field of the text and any of them not empty
    // would show there.
    core::ModuleServices().repairs.ShowRepairCard =
        [&](const QString& id, const QString& machine, const QString& name, const QString& a,
            const QString& b, const QString& c, const QString& d, const QString& firm,
            const QString& firmName, core::TStringMap*) {
            cardCalls << QStringList{id, machine, name, a + b + c + d, firm, firmName}.join('|');
            db().execute(QStringLiteral("update naprawy set koszt_nap = 200 where id_nap = ") + id);
            return 1;
        };
    QStringList editorCalls;
    // The editor gets the inspection's number and, in the map, its machine. It returns 0, nothing
    // saved.
    core::ModuleServices().inspections.EditInspection = [&](const QString& id,
                                                            core::TStringMap* params, QWidget*) {
        editorCalls << id + QLatin1Char('|') + core::PeekMapValue(params, QStringLiteral("ID_MAS"));
        return 0;
    };
    login(QStringLiteral("SNR"));
    TfmKoszty* frame = openModule();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->qKosKoszty->Locate(QStringLiteral("id_nap"), QString::number(repairPaid)));
    // Return in the grid opens the record as a double click does; the inspection further down is
    // opened the other way.
    frame->xdgrKoszKeyUp(Qt::Key_Return, Qt::NoModifier);
    ASSERT_EQ(cardCalls.size(), 1) << alertTexts().join('/').toStdString();
    // Between the machine's name and contractor 7 the joined arguments are empty, and the firm's
    // name behind the 7 is empty too.
    EXPECT_EQ(cardCalls[0], QStringLiteral("%1|%2|Koparka||7|").arg(repairPaid).arg(machineA));
    settle(frame);
    // 200 and a NULL cost. The grid was not reloaded by the test, so the new sum shows that the
    // saved card did it.
    EXPECT_EQ(figure(frame, 1), QStringLiteral("200,00"));

    // Located only now, because the reload after the save has moved the current row.
    ASSERT_TRUE(frame->qKosKoszty->Locate(QStringLiteral("id_prz"), QString::number(inspectionId)));
    frame->xdgrKoszDblClick();
    ASSERT_EQ(editorCalls.size(), 1);
    EXPECT_EQ(editorCalls[0], QStringLiteral("%1|%2").arg(inspectionId).arg(machineB));
}

TEST_F(CostsModuleTest, PrintPutsTheSummaryUnderTheTitle) {
    int kind = 0;
    QString title;
    // Accepts the print options in place of the dialog, which would otherwise wait for a user.
    core::PrintServices().AskReportOptions = [](core::ReportOptionsDialogData&, QWidget*) {
        return true;
    };
    // Notes the request and hands it to the framework's real BuildGridReport(), so the report
    // itself is built as in use. The name without PrintServices() is the function, not this
    // replacement, and does not call itself.
    core::PrintServices().BuildGridReport = [&](const core::GridReportRequest& request) {
        kind = request.kind;
        title = request.reportTitle;
        return BuildGridReport(request);
    };
    QString pdf;
    // The preview window is replaced by a PDF file, so the document is also laid out and written
    // to its end.
    core::PrintServices().Preview = [&](const platform::report::Document& document, QWidget*) {
        pdf = QDir::temp().filePath(QStringLiteral("zelm-shots/costs-print.pdf"));
        QDir().mkpath(QFileInfo(pdf).path());
        platform::report::SavePdf(document, pdf);
    };
    // A name far longer than its column. It ends in KONIEC, so the PDF shows whether the cell kept
    // the whole of it.
    db().execute(QStringLiteral("update maszyny set nazwa_mas = 'Koparka gąsienicowa z długim "
                                "wysięgnikiem i chwytakiem do złomu, wersja polowa KONIEC' where "
                                "id_mas = %1")
                     .arg(machineA));
    login(QStringLiteral("S"));
    TfmKoszty* frame = openModule();
    ASSERT_NE(frame, nullptr);
    frame->sbDrukujPrzeglady->click();
    EXPECT_EQ(kind, 7);
    EXPECT_EQ(title, QStringLiteral("Wydruk: Koszty"));
    // The summary goes to the report through a field of the main form, set by the click on print.
    EXPECT_TRUE(form->CostsPrintText.startsWith(
        QStringLiteral("Liczba napraw: 2\n\rKoszt napraw: 100,50\n\r")))
        << form->CostsPrintText.toStdString();
    EXPECT_TRUE(QFileInfo::exists(pdf));
}

// The totals follow their list: blank while the list is not read (another workstation's
// lock), and blank when their own read fails, never the figures of an earlier list; the print,
// which carries them, is refused meanwhile as for a list cut short. Zeros stay for an empty
// list (above).
TEST_F(CostsModuleTest, TotalsAreBlankWhileTheirListIsNotWholeAndItsPrintIsRefused) {
    int asked = 0;
    core::PrintServices().AskReportOptions = [&asked](core::ReportOptionsDialogData&, QWidget*) {
        ++asked;
        return true;
    };
    core::PrintServices().BuildGridReport = [](const core::GridReportRequest& request) {
        return BuildGridReport(request);
    };
    core::PrintServices().Preview = [](const platform::report::Document&, QWidget*) {};
    login(QStringLiteral("S"));
    TfmKoszty* frame = openModule();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(figure(frame, 13), QStringLiteral("140,50"));
    // Gives name and text of the labels that are not blank. An empty result means that all are,
    // and a failure names the ones that kept a figure.
    const auto blank = [frame] {
        QStringList shown;
        for (QLabel* label : frame->laSuma)
            if (!label->text().isEmpty())
                shown << label->objectName() + QLatin1Char('=') + label->text();
        return shown;
    };
    // The lock has to be held by a second connection; the module reads through its own.
    platform::db::Connection other;
    const zelmtest::DatabaseFault locked =
        zelmtest::LockedFault(db(), other, home.file(QStringLiteral("db/maszyny.mdb")));
    // Whenever the lock changes, the busy state remembered from earlier reads is dropped with it.
    // Keep the two calls together, otherwise a later read may be judged by the state before the
    // change.
    const auto lock = [&] {
        locked.fault();
        platform::db::forgetBusyWait();
    };
    const auto unlock = [&] {
        locked.cure();
        platform::db::forgetBusyWait();
    };
    const QString refused = QStringLiteral(
        "Nie można pokazać wydruku\nLista nie została odczytana z bazy danych.\nWczytaj listę "
        "ponownie i spróbuj jeszcze raz.");

    // The list not read.
    lock();
    alerts.clear();
    frame->sbFiltruj->click();
    settle(frame);
    EXPECT_TRUE(frame->qKosKoszty->NotRead());
    // One message, though the reload has both a list and its totals to read.
    EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
    EXPECT_EQ(blank(), QStringList());
    EXPECT_FALSE(frame->TotalsShown());
    alerts.clear();
    frame->sbDrukujPrzeglady->click();
    EXPECT_EQ(alertTexts(), QStringList{refused});
    // Refused before the options are asked for, so the user does not fill them in for nothing.
    EXPECT_EQ(asked, 0);
    unlock();

    // The list read, its totals' own read refused.
    frame->RefreshCosts();
    ASSERT_TRUE(frame->TotalsPending());
    lock();
    alerts.clear();
    settle(frame);
    // The rows already read stay; only the figures are missing.
    EXPECT_EQ(frame->qKosKoszty->RecordCount(), 3);
    EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
    EXPECT_EQ(blank(), QStringList());
    alerts.clear();
    platform::db::forgetBusyWait();
    // With the list whole, the print first tries to read the missing totals itself. It meets the
    // lock, tells the cause and stops before the options.
    frame->sbDrukujPrzeglady->click();
    EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(blank(), QStringList());

    // The lock gone: the print reads the totals, shows them and carries them.
    unlock();
    alerts.clear();
    frame->sbDrukujPrzeglady->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(alertTexts().isEmpty()) << alertTexts().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(figure(frame, 13), QStringLiteral("140,50"));
    EXPECT_TRUE(form->CostsPrintText.startsWith(QStringLiteral("Liczba napraw: 2\n\r")));

    // A read cut short after the first rows (the date index damaged further down, the table
    // whole): the totals of the whole statement, read meanwhile, go with the rest of the list.
    db().executeScript(
        QStringLiteral(
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 3000) "
            "INSERT INTO naprawy (id_mas_nap, data_naprawy_nap, fk_knt) SELECT %1, "
            "date('2020-01-01', '+' || (n % 900) || ' days'), 7 FROM s;")
            .arg(machineA));
    // Sorting by the date makes the list read through the index that is damaged next. The returned
    // bytes are the sound file, needed to put it back at the end.
    frame->xdgrKosz->SetFieldName(QStringLiteral("data"));
    const QByteArray sound =
        zelmtest::DamageTableMiddle(db(), QStringLiteral("IX_NAPRAWY_DATA_NAPRAWY_NAP"));
    alerts.clear();
    frame->RefreshCosts();
    // The first rows came from before the damage and the rest is still to be read, so the list
    // does not yet know that it will be cut.
    ASSERT_TRUE(frame->qKosKoszty->Fetching());
    // Called directly instead of waiting for the event loop, so the totals are there before the
    // list breaks off: 2 + 3000 repairs.
    ASSERT_TRUE(frame->ComputeTotals());
    EXPECT_EQ(figure(frame, 0), QStringLiteral("3002"));  // the table itself reads whole
    // Reads on until the list either ends or meets the damage.
    while (frame->qKosKoszty->Fetching())
        frame->qKosKoszty->FetchAll();
    // Lets what was queued when the read broke off be carried out; the totals go with it.
    QApplication::processEvents();
    EXPECT_TRUE(frame->qKosKoszty->ReadCut());
    EXPECT_EQ(blank(), QStringList());
    alerts.clear();
    frame->sbDrukujPrzeglady->click();
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral(
                                "Nie można pokazać wydruku\nLista niepełna: nie udało się "
                                "odczytać wszystkich wierszy.\nWczytaj listę ponownie i spróbuj "
                                "jeszcze raz.")});
    // Still the one print from before the damage.
    EXPECT_EQ(asked, 1);
    // Restores the file, so the fixture closes a sound database.
    zelmtest::RewriteFile(db(), sound);
}

// Adds to the costs fixture what the lists per employee and per contractor need: one employee who
// worked on the paid repair and on the inspection, one without any work, and invoice amounts. The
// April repair is left without an employee.
class CostListsTest : public CostsModuleTest {
protected:
    void SetUp() override {
        CostsModuleTest::SetUp();
        // The rate is 60 an hour, that is 1 a minute, which makes the labour cost easy to check.
        employee = insert(QStringLiteral(
            "insert into pracownicy (kod_pra, imie_pra, nazwisko_pra, stawka_rbh_pra) values "
            "('P1', 'Jan', 'Nowak', 60)"));
        idle =
            insert(QStringLiteral("insert into pracownicy (kod_pra, imie_pra, nazwisko_pra) "
                                  "values ('P2', 'Anna', 'Lis')"));
        // 90 minutes at this rate and a fixed amount of 5 make the 95,00 expected below.
        db().execute(QStringLiteral("update naprawy set ID_WYK1_NAP = %1, czas_wykonawca1_nap = "
                                    "90, KWOTAPRA1_NAP = 5 where id_nap = %2")
                         .arg(employee)
                         .arg(repairPaid));
        // The inspection gets the same employee for 30 minutes, and contractor 7 with an invoice
        // of 12.50 for the contractors' list.
        db().execute(QStringLiteral("update przeglady set ID_WYK1_PRZ = %1, czas_wykonawca1_prz "
                                    "= 30, FK_KNT = 7, KOSZT_FAK_PRZ = 12.5 where id_prz = %2")
                         .arg(employee)
                         .arg(inspectionId));
        db().execute(QStringLiteral("update naprawy set koszt_fak_nap = 80 where id_nap = %1")
                         .arg(repairPaid));
    }
    // Switches to the tab first, since the list is built when its tab is entered, and then finds
    // it by type among the frame's children. Null is possible, so callers check it.
    template <class T>
    T* openList(TfmKoszty* frame, int tab) {
        frame->apcMain->setCurrentIndex(tab);
        auto* list = frame->findChild<T*>();
        EXPECT_NE(list, nullptr);
        return list;
    }
    // ChangeState() turns the state round, so calling it on an open panel would fold it, and
    // folding clears the filter.
    static void unfold(TXPanel* panel) {
        if (panel->Folded())
            panel->ChangeState();
    }
    // Logs in, opens the employee's cost list and chooses the employee in its filter.
    TfmPraKosztyLst* openEmployeeList() {
        login(QStringLiteral("S"));
        TfmKoszty* frame = openModule();
        if (!frame)
            return nullptr;
        auto* list = openList<TfmPraKosztyLst>(frame, 1);
        if (list) {
            unfold(list->pnlFiltrowanie2);
            list->setPerson(QString::number(employee), QStringLiteral("Nowak Jan"));
        }
        return list;
    }
    // The list's print is refused with the list's sentence alone.
    void expectPrintRefused(TfmPraKosztyLst* list) {
        alerts.clear();
        list->sbDrukujMaszynaRep->click();
        ASSERT_EQ(alertTexts().size(), 1);
        EXPECT_TRUE(alertTexts()[0].startsWith(QStringLiteral("Nie można pokazać wydruku\nLista ")))
            << alertTexts()[0].toStdString();
    }
    qint64 employee = 0;
    qint64 idle = 0;
};

// One list through all states of its filter: folded, a date alone, an employee, one without work,
// the system employee, and folded again.
TEST_F(CostListsTest, EmployeeSummaryDatesAndFolding) {
    login(QStringLiteral("S"));
    TfmKoszty* frame = openModule();
    ASSERT_NE(frame, nullptr);
    auto* list = openList<TfmPraKosztyLst>(frame, 1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(frame->findChildren<TfmPraKosztyLst*>().size(), 1);
    // The paid repair and the inspection. The April repair has no employee and is not listed.
    EXPECT_EQ(list->qMain->RecordCount(), 2);
    EXPECT_TRUE(list->paSum->isHidden());

    // Folded, ticked dates do nothing; unfolded, the start date alone narrows every person.
    list->dtpWypOd->setChecked(true);
    list->dtpWypOd->setPickerDate(QDate(2024, 3, 10));
    list->SpeedButton2->click();
    EXPECT_EQ(list->qMain->RecordCount(), 2);
    unfold(list->pnlFiltrowanie2);
    list->SpeedButton2->click();
    // From 10 March on there is only the inspection of the 20th; the repair of the 5th is left
    // out.
    EXPECT_EQ(list->qMain->RecordCount(), 1);
    // Taken off again, since the date would also narrow the employee's summary.
    list->dtpWypOd->setChecked(false);

    // The employee's summary.
    list->setPerson(QString::number(employee), QStringLiteral("Nowak Jan"));
    list->SpeedButton2->click();
    // The summary belongs to a chosen person and appears only with one.
    EXPECT_FALSE(list->paSum->isHidden());
    EXPECT_EQ(core::PeekMapValue(&list->totals(), QStringLiteral("ILE_NAP")), QStringLiteral("1"));
    EXPECT_EQ(core::PeekMapValue(&list->totals(), QStringLiteral("SUM_NAP")),
              QStringLiteral("95,00"));  // 90 min at 60 + 5
    EXPECT_EQ(core::PeekMapValue(&list->totals(), QStringLiteral("CZAS_NAP")),
              QStringLiteral("1 godz  30 min"));
    EXPECT_TRUE(list->summaryText().startsWith(
        QStringLiteral("Liczba napraw: 1\n\rKoszt robocizny wybranego pracownika dla napraw: "
                       "95,00\n\r")))
        << list->summaryText().toStdString();
    EXPECT_TRUE(list->summaryText().contains(QStringLiteral("\n\r\n\rLiczba przeglądów:1\n\r")));
    EXPECT_TRUE(list->printText().startsWith(
        QStringLiteral("Pracownik: Nowak Jan\n\rLiczba napraw: 1\n\r")));
    // The print text is the summary under a line with the person's name, and it carries the
    // inspection's 30 minutes as well.
    EXPECT_TRUE(list->printText().contains(
        QStringLiteral("Czas pracy pracownika przy przegladach: 30 min\n\r")));

    // A person without records: zeros and an empty time.
    list->setPerson(QString::number(idle), QStringLiteral("Lis Anna"));
    list->SpeedButton2->click();
    EXPECT_EQ(list->qMain->RecordCount(), 0);
    EXPECT_EQ(core::PeekMapValue(&list->totals(), QStringLiteral("ILE_PRZ")), QStringLiteral("0"));
    EXPECT_EQ(core::PeekMapValue(&list->totals(), QStringLiteral("SUM_ALL_PRZ")),
              QStringLiteral("0,00"));
    EXPECT_EQ(core::PeekMapValue(&list->totals(), QStringLiteral("CZAS_PRZ")), QString());

    // The system employee: no condition, no summary, an empty print text.
    list->setPerson(QStringLiteral("1"), QStringLiteral("System"));
    list->SpeedButton2->click();
    EXPECT_EQ(list->qMain->RecordCount(), 2);
    EXPECT_TRUE(list->paSum->isHidden());
    EXPECT_TRUE(list->printText().isEmpty());

    // Folding clears the person and lists everything.
    list->setPerson(QString::number(idle), QStringLiteral("Lis Anna"));
    // First narrows the list to no rows, so that the two rows after folding can only come from a
    // reload.
    list->SpeedButton2->click();
    list->pnlFiltrowanie2->ChangeState();
    EXPECT_EQ(list->personId(), QStringLiteral("0"));
    EXPECT_TRUE(list->edPerson->text().isEmpty());
    EXPECT_EQ(list->qMain->RecordCount(), 2);
}

TEST_F(CostListsTest, ThePersonsSummaryIsBlankWhileTheListIsNotWholeAndItsPrintIsRefused) {
    int asked = 0;
    core::PrintServices().AskReportOptions = [&asked](core::ReportOptionsDialogData&, QWidget*) {
        ++asked;
        return true;
    };
    // An empty document will do, as the test is only about whether the print gets that far.
    core::PrintServices().BuildGridReport = [](const core::GridReportRequest&) {
        return platform::report::Document();
    };
    core::PrintServices().Preview = [](const platform::report::Document&, QWidget*) {};
    // 3000 more repairs by the same employee on one machine; with the fixture's paid repair the
    // summary counts 3001.
    db().executeScript(
        QStringLiteral(
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 3000) "
            "INSERT INTO naprawy (id_mas_nap, data_naprawy_nap, ID_WYK1_NAP, "
            "czas_wykonawca1_nap) SELECT %1, date('2020-01-01', '+' || (n % 900) || ' days'), "
            "%2, 10 FROM s;")
            .arg(machineA)
            .arg(employee));
    TfmPraKosztyLst* list = openEmployeeList();
    ASSERT_NE(list, nullptr);
    list->SpeedButton2->click();
    ASSERT_TRUE(list->laSum->text().startsWith(QStringLiteral("Liczba napraw: 3001")));

    // The repairs damaged further down: the list is not whole, and the inspections' figures,
    // which still read, are no summary of it.
    const QByteArray sound = zelmtest::DamageTableMiddle(db(), QStringLiteral("NAPRAWY"));
    alerts.clear();
    list->SpeedButton2->click();
    // Accepts either outcome: a list that failed to open or one that broke off part of the way.
    // Both are not whole.
    ASSERT_FALSE(list->qMain->Active() && !list->qMain->ReadCut());
    EXPECT_TRUE(list->laSum->text().isEmpty()) << list->laSum->text().toStdString();
    EXPECT_TRUE(list->totals().empty());
    // One message for the list; the summary's failure does not add a second.
    EXPECT_EQ(alertTexts().size(), 1) << alertTexts().join(QLatin1Char('/')).toStdString();
    expectPrintRefused(list);
    EXPECT_EQ(asked, 0);

    // With the file put back, an ordinary reload is enough for list, summary and print to work
    // again.
    zelmtest::RewriteFile(db(), sound);
    alerts.clear();
    list->SpeedButton2->click();
    EXPECT_TRUE(alertTexts().isEmpty()) << alertTexts().join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(list->laSum->text().startsWith(QStringLiteral("Liczba napraw: 3001")));
    list->sbDrukujMaszynaRep->click();
    EXPECT_EQ(asked, 1);
}

// "Filtruj" under another workstation's lock: the list read before is not kept as if it were
// the new one; the cause is told once, as a failure (not as a missing system employee).
TEST_F(CostListsTest, TheEmployeesListReloadedUnderALockIsNotReadAndTellsItOnce) {
    int asked = 0;
    core::PrintServices().AskReportOptions = [&asked](core::ReportOptionsDialogData&, QWidget*) {
        ++asked;
        return true;
    };
    TfmPraKosztyLst* list = openEmployeeList();
    ASSERT_NE(list, nullptr);
    // Reads list and summary first, so there are earlier rows and figures that could wrongly be
    // kept.
    list->SpeedButton2->click();
    ASSERT_EQ(list->qMain->RecordCount(), 2);
    ASSERT_FALSE(list->laSum->text().isEmpty());

    platform::db::Connection other;
    const zelmtest::DatabaseFault locked =
        zelmtest::LockedFault(db(), other, home.file(QStringLiteral("db/maszyny.mdb")));
    locked.fault();
    platform::db::forgetBusyWait();
    alerts.clear();
    // Marks how many messages were shown so far. Comparing all later ones with a single text
    // catches a second message of another kind too.
    const qsizetype before = shown().size();
    list->SpeedButton2->click();
    // A message that was only queued would appear now and count as well.
    QApplication::processEvents();
    EXPECT_TRUE(list->qMain->NotRead());
    EXPECT_EQ(list->qMain->RecordCount(), 0);
    EXPECT_TRUE(list->laSum->text().isEmpty()) << list->laSum->text().toStdString();
    EXPECT_TRUE(list->totals().empty());
    // The cause alone: whether the employee is the system one is read as the list is, and ends
    // it at its failure.
    EXPECT_EQ(shown().mid(before), QStringList{core::DatabaseBusyMessage})
        << shown().mid(before).join(QLatin1Char('/')).toStdString();
    // The lock is still held, and yet the refusal names the list's state, not the lock.
    expectPrintRefused(list);
    EXPECT_EQ(asked, 0);

    locked.cure();
    platform::db::forgetBusyWait();
    alerts.clear();
    list->SpeedButton2->click();
    EXPECT_EQ(list->qMain->RecordCount(), 2);
    EXPECT_TRUE(list->laSum->text().startsWith(QStringLiteral("Liczba napraw: 1")));
    EXPECT_TRUE(alertTexts().isEmpty()) << alertTexts().join(QLatin1Char('/')).toStdString();
}

// The repair gets a time of day. Compared with the bare end date, 09:00 on 5 March would lie after
// the period's last day and be lost.
TEST_F(CostListsTest, ARepairOnThePeriodsLastDayCountsInThatPeriodOnly) {
    db().execute(QStringLiteral("update naprawy set data_naprawy_nap = '2024-03-05 09:00:00' "
                                "where id_nap = %1")
                     .arg(repairPaid));
    TfmPraKosztyLst* list = openEmployeeList();
    ASSERT_NE(list, nullptr);
    struct Period {
        QDate from, to;
        const char* repairs;
    };
    // The first period ends on the day of the repair, the second starts the day after, and the
    // third is the month before with its 29 days. The repair may count in the first only.
    const Period periods[] = {{QDate(2024, 3, 1), QDate(2024, 3, 5), "1"},
                              {QDate(2024, 3, 6), QDate(2024, 3, 31), "0"},
                              {QDate(2024, 2, 1), QDate(2024, 2, 29), "0"}};
    // The same list is used for all periods, so a later one also shows that nothing is left from
    // the one before.
    for (const Period& p : periods) {
        SCOPED_TRACE(p.to.toString(Qt::ISODate).toStdString());
        list->dtpWypOd->setChecked(true);
        list->dtpWypOd->setPickerDate(p.from);
        list->dtpWypDo->setChecked(true);
        list->dtpWypDo->setPickerDate(p.to);
        list->SpeedButton2->click();
        EXPECT_EQ(core::PeekMapValue(&list->totals(), QStringLiteral("ILE_NAP")),
                  QLatin1String(p.repairs));
        // When the repair is counted its cost is the whole 95,00, otherwise 0,00: count and sum
        // have to use the same period.
        EXPECT_EQ(core::PeekMapValue(&list->totals(), QStringLiteral("SUM_NAP")),
                  QLatin1String(p.repairs) == QLatin1String("1") ? QStringLiteral("95,00")
                                                                 : QStringLiteral("0,00"));
    }
}

TEST_F(CostListsTest, ExportsNameTheirSheetsAndTheListPrintCarriesThePersonsSummary) {
    QStringList sheets;
    // Takes down the name passed for the sheet in place of writing a file.
    core::PrintServices().ExportGridDirect = [&](platform::grid::TGridBase&, const QString&,
                                                 const QString& prefix) { sheets << prefix; };
    // Prepares the answer to the next dialog. It must be called before the click, as the file
    // dialog holds up the click until it is closed, and once for each export.
    const auto acceptFile = [this] {
        dialogs.next([](QDialog* d) { d->done(QDialog::Accepted); });
    };
    QStringList printed;
    core::PrintServices().AskReportOptions = [](core::ReportOptionsDialogData&, QWidget*) {
        return true;
    };
    // Reads the main form's print text at the moment the report is built, so the check also shows
    // that the summary was put there in time.
    core::PrintServices().BuildGridReport = [&](const core::GridReportRequest& request) {
        printed << request.reportTitle + QLatin1Char('|') + QString::number(request.kind) +
                       QLatin1Char('|') + form->CostsPrintText;
        return platform::report::Document();
    };
    core::PrintServices().Preview = [](const platform::report::Document&, QWidget*) {};
    login(QStringLiteral("S"));
    TfmKoszty* frame = openModule();
    ASSERT_NE(frame, nullptr);
    acceptFile();
    frame->sbExcel->click();
    auto* list = openList<TfmPraKosztyLst>(frame, 1);
    ASSERT_NE(list, nullptr);
    acceptFile();
    list->sbExcel->click();
    EXPECT_EQ(sheets, QStringList({QStringLiteral("Koszty"), QStringLiteral("PracownicyKoszty")}));

    unfold(list->pnlFiltrowanie2);
    list->setPerson(QString::number(employee), QStringLiteral("Nowak Jan"));
    list->SpeedButton2->click();
    list->sbDrukujMaszynaRep->click();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed[0].startsWith(
        QStringLiteral("Wydruk: Koszty Pracownika|7|Pracownik: Nowak Jan\n\rLiczba napraw: 1")))
        << printed[0].toStdString();
}

// A cost tab first entered while another workstation holds the database: its list is there,
// saying that it was not read (not an empty page), the cause told once; its "Filtruj" reads it
// once the database is free.
TEST_F(CostListsTest, ACostTabFirstEnteredUnderALockShowsItsListSayingItWasNotRead) {
    login(QStringLiteral("S"));
    TfmKoszty* frame = openModule();
    ASSERT_NE(frame, nullptr);
    platform::db::Connection other;
    const zelmtest::DatabaseFault locked =
        zelmtest::LockedFault(db(), other, home.file(QStringLiteral("db/maszyny.mdb")));
    const std::pair<int, QWidget*> tabs[] = {{1, frame->apaPra}, {2, frame->apaKnt}};
    for (const auto& [tab, page] : tabs) {
        SCOPED_TRACE(tab);
        // The lock is held only while the tab is entered. It is released before the checks, so
        // these look at what the entry left behind.
        locked.fault();
        platform::db::forgetBusyWait();
        alerts.clear();
        frame->apcMain->setCurrentIndex(tab);
        QApplication::processEvents();
        locked.cure();
        EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
        auto* list = page->findChild<analyses::CostListFrame*>();
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(list->isHidden());
        // The two lists have different types, so both are cast to their common base for the
        // comparison. It shows that the list found on the page is the one the frame keeps.
        EXPECT_EQ(list, tab == 1 ? static_cast<analyses::CostListFrame*>(frame->fmPra)
                                 : static_cast<analyses::CostListFrame*>(frame->fmKnt));
        // The grid itself says that it was not read, so an empty grid is not taken for an employee
        // or contractor without costs.
        EXPECT_EQ(list->dbMain->Notice(), TxDataSet::NotReadNotice());
        // Built whole: its search choice and its export are there.
        EXPECT_GT(list->cbFiltr->count(), 0);
        EXPECT_TRUE(list->sbExcel->isEnabled());

        platform::db::forgetBusyWait();
        list->SpeedButton2->click();
        EXPECT_EQ(list->qMain->RecordCount(), 2);
        EXPECT_TRUE(list->dbMain->Notice().isEmpty());
        // Leaving the tab and coming back must find the list already built; a second one on the
        // page would be counted here.
        frame->apcMain->setCurrentIndex(0);
        frame->apcMain->setCurrentIndex(tab);
        EXPECT_EQ(page->findChildren<analyses::CostListFrame*>().size(), 1);
    }
    // The alerts were cleared for the second tab, so this one is its busy message: neither
    // "Filtruj" nor entering the tab again added another.
    EXPECT_EQ(alerts.size(), 1u);
}

// An export of a list that is not whole is refused before the file is asked for: the scripted
// dialogs fail the test on a file dialog nobody expected.
TEST_F(CostListsTest, AnExportOfAListNotReadIsRefusedBeforeTheFileIsAskedFor) {
    int exported = 0;
    core::PrintServices().ExportGridDirect = [&](platform::grid::TGridBase&, const QString&,
                                                 const QString&) { ++exported; };
    login(QStringLiteral("S"));
    TfmKoszty* frame = openModule();
    ASSERT_NE(frame, nullptr);
    // Both lists are opened while the database is free; what is refused later is the reload and
    // not the building.
    auto* employees = openList<TfmPraKosztyLst>(frame, 1);
    auto* contractors = openList<TfmKntKosztyLst>(frame, 2);
    ASSERT_TRUE(employees && contractors);
    platform::db::Connection other;
    const zelmtest::DatabaseFault locked =
        zelmtest::LockedFault(db(), other, home.file(QStringLiteral("db/maszyny.mdb")));
    locked.fault();
    platform::db::forgetBusyWait();
    employees->SpeedButton2->click();
    contractors->SpeedButton2->click();
    QApplication::processEvents();
    // Released before the export, so the refusal comes from the state of the lists and not from a
    // database that is still locked.
    locked.cure();
    const std::pair<const char*, platform::ui::TFlatButton*> exports[] = {
        {"employees", employees->sbExcel}, {"contractors", contractors->sbExcel}};
    for (const auto& [what, button] : exports) {
        platform::db::forgetBusyWait();
        alerts.clear();
        button->click();
        ASSERT_EQ(alertTexts().size(), 1) << what;
        // The refusal ends with the same sentence that the grid shows as its notice.
        EXPECT_TRUE(alertTexts()[0].startsWith(QStringLiteral("Nie można wyeksportować danych.\n") +
                                               TxDataSet::NotReadNotice()))
            << what << ": " << alertTexts()[0].toStdString();
    }
    EXPECT_EQ(exported, 0);
}

TEST_F(CostListsTest, ContractorPickedShowsHisRecordsAndPerformerOneNeverShows) {
    // Stands in for the choice of a contractor: it writes number and code into the map it is given
    // and returns 1 for a choice made.
    core::ModuleServices().contractors.ContractorList = [](core::TStringMap* params, QWidget*) {
        (*params)[QStringLiteral("ID_KNT")] = QStringLiteral("7");
        (*params)[QStringLiteral("KOD_KNT")] = QStringLiteral("SERWIS");
        return 1;
    };
    login(QStringLiteral("S"));
    TfmKoszty* frame = openModule();
    ASSERT_NE(frame, nullptr);
    auto* list = openList<TfmKntKosztyLst>(frame, 2);
    ASSERT_NE(list, nullptr);
    // The repair of performer 1 is never listed.
    EXPECT_EQ(list->qMain->RecordCount(), 2);
    unfold(list->pnlFiltrowanie2);
    // Picking a contractor reloads the list by itself, without "Filtruj".
    list->sbWyd->click();
    EXPECT_EQ(list->personId(), QStringLiteral("7"));
    EXPECT_EQ(list->edPerson->text(), QStringLiteral("SERWIS"));
    EXPECT_EQ(list->qMain->RecordCount(), 2);
    // The contractor's sums come from the invoice amounts, 80 and 12.50, and not from the costs of
    // 100.50 and 40 in the same records.
    EXPECT_EQ(core::PeekMapValue(&list->totals(), QStringLiteral("SUM_FAKTURA_NAP")),
              QStringLiteral("80,00"));
    EXPECT_EQ(core::PeekMapValue(&list->totals(), QStringLiteral("SUM_FAKTURA_PRZ")),
              QStringLiteral("12,50"));
    EXPECT_TRUE(list->printText().startsWith(QStringLiteral("Kontrahent: SERWIS\n\r")));
    list->resize(1300, 600);
    shoot(frame, QStringLiteral("costs-contractors"));
    // Folding drops the contractor again: the number goes back to "0" and the summary disappears
    // with him.
    list->pnlFiltrowanie2->ChangeState();
    EXPECT_EQ(list->personId(), QStringLiteral("0"));
    EXPECT_TRUE(list->paSum->isHidden());
}

}  // namespace
