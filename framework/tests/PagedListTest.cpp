// Lists over more rows than the first slice: what is shown at once, what reads the rest
// first, and that the rows are those of the moment the statement ran.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QStatusBar>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "core/DocumentSession.h"
#include "core/uLogAppGrid.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/SliceClock.h"
#include "platform/db/Transaction.h"
#include "platform/grid/TxGridView.h"
#include "platform/grid/XDBGrid.h"
#include "tests/support/CountedTime.h"
#include "tests/support/DamagedPages.h"
#include "tests/support/RowsStepped.h"
#include "tests/support/ShellTestFixture.h"
#include "tests/support/StatementWork.h"

namespace {

using platform::grid::GridSortKey;
using platform::grid::GridSummary;
using platform::grid::SummaryKind;
using platform::grid::TXDBGrid;

constexpr int kRows = 1500;

// Calls painted at each paint of a widget.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, std::function<void()> painted) : m_painted(std::move(painted)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            m_painted();
        return false;
    }

private:
    std::function<void()> m_painted;
};

class PagedListTest : public shelltest::ShellTest {
protected:
    // Contractors "K0001".."K1500" (after the reserved "(brak)"), named in reverse.
    void SetUp() override {
        ShellTest::SetUp();
        db().executeScript(QStringLiteral(
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 1500) "
            "INSERT INTO KONTRAHENCI (KOD_KNT, NAZWA_KNT) "
            "SELECT printf('K%04d', n), printf('Firma %04d', 1501 - n) FROM s;"));
    }

    void open(TxDataSet& list, TXDBGrid& grid) {
        grid.AddColumn(QStringLiteral("kod_knt"), QStringLiteral("Kod"));
        grid.AddColumn(QStringLiteral("nazwa_knt"), QStringLiteral("Nazwa"));
        list.AddGrid(&grid);
        list.SetSql(
            QStringLiteral("SELECT kod_knt, nazwa_knt, id_knt FROM KONTRAHENCI "
                           "WHERE id_knt > 1 ORDER BY kod_knt"));
        list.Open();
    }

    // The refresh data of a list of the contractors after the first, keyed by id_knt, read in
    // pages.
    static void readContractors(TADORefreshData& rd, TxDataSet& list, TXDBGrid& grid) {
        rd.SetMainQuery(&list);
        rd.SetMainGrid(&grid);
        rd.SetViewName(QStringLiteral("KONTRAHENCI"));
        rd.SetPrimaryKey(QStringLiteral("id_knt"));
        rd.SetPagedRead(true);
        rd.AddConditions() << QStringLiteral("id_knt > 1");
    }
};

TEST_F(PagedListTest, OpenShowsTheFirstRowsAndTheEventLoopReadsTheRest) {
    TxDataSet list;
    TXDBGrid grid;
    open(list, grid);
    ASSERT_TRUE(list.Fetching());
    const int first = list.FetchedCount();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, kRows);
    EXPECT_EQ(grid.gridModel()->rowCount(), first);
    EXPECT_EQ(list.FieldText(QStringLiteral("kod_knt")), QStringLiteral("K0001"));
    int rowsSignals = 0;
    QObject::connect(&list, &TxDataSet::RowsFetched, [&] { ++rowsSignals; });
    while (list.Fetching())
        QCoreApplication::processEvents();
    EXPECT_GE(rowsSignals, 1);
    EXPECT_EQ(list.FetchedCount(), kRows);
    EXPECT_EQ(grid.gridModel()->rowCount(), kRows);
    EXPECT_EQ(grid.FieldText(kRows, QStringLiteral("kod_knt")), QStringLiteral("K1500"));
    // The current row stayed where the user was.
    EXPECT_EQ(list.FieldText(QStringLiteral("kod_knt")), QStringLiteral("K0001"));
}

// Painting the grid with the list frames' cell painter reads no further than the rows it
// shows: the rest keeps arriving from the event loop. On counted time, so that the opening's
// hold gives the same first rows however busy the machine is.
TEST_F(PagedListTest, PaintingTheFirstRowsReadsNoFurther) {
    const zelmtest::CountedTime counted;
    TxDataSet list;
    TXDBGrid grid;
    grid.SetOnDrawColumnCell([&grid](QPainter& painter, const QRect& rect, int recNo, int column,
                                     const platform::grid::TGridDrawState& state) {
        core::PaintGridCell(grid, painter, rect, recNo, column, state);
    });
    open(list, grid);
    grid.resize(400, 300);
    ASSERT_TRUE(list.Fetching());
    const int first = list.FetchedCount();
    // A row beyond those read would read the rest.
    ASSERT_GE(first, 2);
    EXPECT_EQ(grid.CellText(2, 0), QStringLiteral("K0002"));
    EXPECT_FALSE(grid.grab().isNull());
    EXPECT_TRUE(list.Fetching());
    EXPECT_EQ(list.FetchedCount(), first);
    // A row beyond those read is read on demand.
    EXPECT_EQ(grid.CellText(first + 1, 0),
              QStringLiteral("K%1").arg(first + 1, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(grid.CellText(kRows + 1, 0), QString());
}

// A shown grid paints the first rows before the rest is read: no slice of the rest holds
// them back from the screen.
TEST_F(PagedListTest, AShownGridPaintsTheFirstRowsBeforeTheRestIsRead) {
    // Counted time: the first paint is not raced by the wait for it running out on a busy
    // machine.
    zelmtest::CountedTime time;
    TxDataSet list;
    TXDBGrid grid;
    grid.resize(400, 300);
    grid.show();
    QCoreApplication::processEvents();
    int rowsAtFirstPaint = -1;
    const PaintWatch paints(grid.viewport(), [&] {
        if (rowsAtFirstPaint < 0 && list.Active())
            rowsAtFirstPaint = list.FetchedCount();
    });
    open(list, grid);
    const int first = list.FetchedCount();
    ASSERT_TRUE(list.Fetching());
    while (list.Fetching())
        QCoreApplication::processEvents();
    EXPECT_EQ(rowsAtFirstPaint, first);
    EXPECT_EQ(list.FetchedCount(), kRows);
}

// Each of these needs every row: it reads the rest first and answers as if the list had
// been read whole.
TEST_F(PagedListTest, WhatNeedsEveryRowReadsTheRestFirst) {
    struct Case {
        const char* what;
        std::function<QString(TxDataSet&, TXDBGrid&)> run;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"record count", [](TxDataSet& l, TXDBGrid&) { return QString::number(l.RecordCount()); },
         QString::number(kRows)},
        {"grid record count",
         [](TxDataSet&, TXDBGrid& g) { return QString::number(g.RecordCount()); },
         QString::number(kRows)},
        {"locate beyond the first rows",
         [](TxDataSet& l, TXDBGrid&) {
             return l.Locate(QStringLiteral("kod_knt"), QStringLiteral("K1400"))
                        ? l.FieldText(QStringLiteral("nazwa_knt"))
                        : QString();
         },
         QStringLiteral("Firma 0101")},
        {"last record number",
         [](TxDataSet& l, TXDBGrid&) {
             l.SetRecNo(kRows);
             return l.FieldText(QStringLiteral("kod_knt"));
         },
         QStringLiteral("K1500")},
        {"sort by name (client side)",
         [](TxDataSet& l, TXDBGrid& g) {
             g.gridModel()->setSortKeys({GridSortKey{QStringLiteral("nazwa_knt"), true}});
             l.SetRecNo(1);
             return l.FieldText(QStringLiteral("kod_knt"));
         },
         QStringLiteral("K1500")},
        {"filter on the name",
         [](TxDataSet&, TXDBGrid& g) {
             g.gridModel()->setFilter(QStringLiteral("nazwa_knt"), QStringLiteral("firma 0001"));
             return g.FieldText(1, QStringLiteral("kod_knt")) + QLatin1Char('/') +
                    QString::number(g.gridModel()->rowCount());
         },
         QStringLiteral("K1500/1")},
        {"footer count",
         [](TxDataSet&, TXDBGrid& g) {
             g.gridModel()->setFooterSummaries(
                 {GridSummary{QStringLiteral("kod_knt"), SummaryKind::Count}});
             return g.gridModel()->footerText(0);
         },
         QStringLiteral("Ilość=") + QString::number(kRows)},
        {"every row of the result",
         [](TxDataSet& l, TXDBGrid&) {
             return QString::number(static_cast<int>(l.Result()->rows.size()));
         },
         QString::number(kRows)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TxDataSet list;
        TXDBGrid grid;
        open(list, grid);
        ASSERT_TRUE(list.Fetching());
        EXPECT_EQ(c.run(list, grid), c.expected);
        EXPECT_FALSE(list.Fetching());
        EXPECT_EQ(grid.gridModel()->sourceRowCount(), kRows);
    }
}

// The rows a list no longer shows (read again, closed) are freed from the event loop after
// the read or close has returned, never within it, and every one of them is freed then.
TEST_F(PagedListTest, RowsNoLongerShownAreFreedFromTheEventLoop) {
    TxDataSet list;
    TXDBGrid grid;
    open(list, grid);
    std::vector<std::weak_ptr<const platform::db::ResultSet>> released;
    released.emplace_back(list.Result());
    list.Open();
    released.emplace_back(list.Result());
    list.Close();
    for (const auto& rows : released) {
        ASSERT_FALSE(rows.expired());
        EXPECT_EQ(rows.lock()->rows.size(), static_cast<size_t>(kRows));
    }
    zelmtest::CountedTime time;
    ASSERT_TRUE(zelmtest::RunQueuedWork(time));
    for (const auto& rows : released)
        EXPECT_TRUE(rows.expired());
}

// A write on the connection reads no row of an open list, nor do the events served inside
// its transaction; after it the list reads again from its first row (its statement was held
// open), showing the rows it showed, with the current row, until the new read has as many:
// then the rows of one moment after the write, the current row where it was.
TEST_F(PagedListTest, AWriteReadsNoListAndTheListReadsAgainAfterIt) {
    TxDataSet list;
    TXDBGrid grid;
    {
        // The opening on counted time: its hold gives the same first rows however busy the
        // machine is (a row beyond them would read the rest).
        const zelmtest::CountedTime counted;
        open(list, grid);
    }
    ASSERT_TRUE(list.Fetching());
    const int shown = list.FetchedCount();
    ASSERT_GE(shown, 6);
    list.SetCurrentRow(5);
    ASSERT_EQ(list.FieldText(QStringLiteral("kod_knt")), QStringLiteral("K0006"));
    zelmtest::RowsStepped read(db());
    {
        platform::db::Transaction transaction(db());
        db().execute(QStringLiteral("DELETE FROM KONTRAHENCI WHERE KOD_KNT = 'K1500'"));
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(list.FetchedCount(), shown);
        transaction.commit();
    }
    EXPECT_EQ(read.count(), 0);
    EXPECT_TRUE(list.Fetching());
    EXPECT_EQ(grid.gridModel()->rowCount(), shown);
    QElapsedTimer guard;
    guard.start();
    while (list.Fetching() && guard.elapsed() < 10000)
        QCoreApplication::processEvents();
    EXPECT_FALSE(list.Fetching());
    EXPECT_EQ(grid.gridModel()->rowCount(), kRows - 1);
    EXPECT_EQ(grid.FieldText(kRows - 1, QStringLiteral("kod_knt")), QStringLiteral("K1499"));
    EXPECT_EQ(list.FieldText(QStringLiteral("kod_knt")), QStringLiteral("K0006"));
    EXPECT_EQ(list.RecordCount(), kRows - 1);
}

// A refresh in a new order keeps the record that was current: when its row lies beyond the
// first rows, the rows shown stay (the grid sorts them itself), with that record current,
// until its row has come in (what the user acts on meanwhile is the row he sees); a move of
// the user's meanwhile keeps the row moved to; the new rows then come with the kept record
// current, or with the first one when the record is gone. A record asked for by its key is
// found at once.
TEST_F(PagedListTest, ARefreshFindsTheCurrentRecordAgainAsItsRowArrives) {
    struct Case {
        const char* what;
        // Requery's argument; 0 keeps the current record "K0001".
        int idToLocate;
        // A condition of the refresh.
        QString condition;
        // Done after the refresh, before the rest is read.
        std::function<void(TXDBGrid&)> meanwhile;
        bool readsTheRest;
        QString expected;
        int expectedRecNo;
    };
    const std::vector<Case> cases = {
        {"deep in the new order", 0, QString(), nullptr, false, QStringLiteral("K0001"), kRows},
        {"the user moves first", 0, QString(), [](TXDBGrid& g) { g.SetRecNo(3); }, false,
         QStringLiteral("K1498"), 3},
        {"not in the new rows", 0, QStringLiteral("kod_knt <> 'K0001'"), nullptr, false,
         QStringLiteral("K1500"), 1},
        {"asked for by its key", 2, QString(), nullptr, true, QStringLiteral("K0001"), kRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TxDataSet list;
        TXDBGrid grid;
        grid.AddColumn(QStringLiteral("kod_knt"), QStringLiteral("Kod"));
        grid.AddColumn(QStringLiteral("nazwa_knt"), QStringLiteral("Nazwa"));
        grid.SetFormatColumnTitles(true);
        list.AddGrid(&grid);
        TADORefreshData rd;
        readContractors(rd, list, grid);
        grid.TitleClick(0);
        rd.Refresh(false);
        ASSERT_EQ(list.FieldText(QStringLiteral("kod_knt")), QStringLiteral("K0001"));
        ASSERT_EQ(list.FieldAsInteger(QStringLiteral("id_knt")), 2);
        // By name, "K0001" is the last row.
        grid.TitleClick(1);
        if (!c.condition.isEmpty())
            rd.AddConditions() << c.condition;
        rd.Requery(c.idToLocate);
        EXPECT_EQ(list.Fetching(), !c.readsTheRest);
        if (!c.readsTheRest) {
            EXPECT_EQ(list.FieldText(QStringLiteral("kod_knt")), QStringLiteral("K0001"));
            EXPECT_EQ(grid.FieldText(QStringLiteral("kod_knt")), QStringLiteral("K0001"));
        }
        if (c.meanwhile)
            c.meanwhile(grid);
        while (list.Fetching())
            QCoreApplication::processEvents();
        EXPECT_FALSE(list.LocatePending());
        EXPECT_EQ(list.FieldText(QStringLiteral("kod_knt")), c.expected);
        EXPECT_EQ(grid.RecNo(), c.expectedRecNo);
        EXPECT_EQ(grid.FieldText(QStringLiteral("kod_knt")), c.expected);
    }
}

// A title click keeps the clerk's row, and the new order is shown as soon as that row is
// found in it by its keys, with the row current (in the grid too), before the rows between the
// list's first rows and it are read: by its keys among those of an order no index gives (the
// remarks), by pages from its keys on in one an index gives (the names, where "K0001" comes
// last). Those rows are read after it and put above it, the row staying current, so that the
// list ends in the statement's order with the row where it belongs. On counted time, as every
// run cuts its reads alike.
TEST_F(PagedListTest, ATitleClickShowsTheNewOrderAtTheClerksRowBeforeTheRowsAboveItAreRead) {
    db().executeScript(
        QStringLiteral("UPDATE KONTRAHENCI SET OPIS_KNT = printf('Uwagi %04d', 1511 - (ID_KNT * "
                       "7) % 1511) WHERE ID_KNT > 1"));
    const struct {
        const char* column;
        const char* order;
    } cases[] = {{"nazwa_knt", "nazwa_knt, id_knt"}, {"opis_knt", "opis_knt, id_knt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        zelmtest::CountedTime time;
        TxDataSet list;
        TXDBGrid grid;
        grid.AddColumn(QStringLiteral("kod_knt"), QStringLiteral("Kod"));
        grid.AddColumn(QLatin1String(c.column), QStringLiteral("Kolumna"));
        grid.SetFormatColumnTitles(true);
        list.AddGrid(&grid);
        TADORefreshData rd;
        readContractors(rd, list, grid);
        grid.TitleClick(0);
        rd.Refresh(false);
        ASSERT_TRUE(zelmtest::RunQueuedWork(time));
        ASSERT_EQ(list.FieldText(QStringLiteral("kod_knt")), QStringLiteral("K0001"));
        const auto expected = db().select(
            QStringLiteral("SELECT kod_knt FROM KONTRAHENCI WHERE id_knt > 1 ORDER BY %1")
                .arg(QLatin1String(c.order)));
        int place = 0;
        while (expected.rows[static_cast<size_t>(place)][0].toString() != QLatin1String("K0001"))
            ++place;
        ASSERT_GT(place, kRows / 2);
        const QString first = expected.rows.front()[0].toString();

        // (The grid orders the rows it shows at the click itself: the new read's rows are
        // shown when the list opens them.)
        bool shown = false;
        const auto opened =
            QObject::connect(&list, &TxDataSet::AfterOpen, [&shown] { shown = true; });
        grid.TitleClick(1);
        rd.Requery(0);
        // The event loop, one pass at a time, until the new order shows.
        for (int pass = 0; pass < 10000 && !shown && list.Fetching(); ++pass)
            QCoreApplication::processEvents();
        QObject::disconnect(opened);
        ASSERT_TRUE(shown);
        EXPECT_EQ(grid.FieldText(1, QStringLiteral("kod_knt")), first);
        EXPECT_TRUE(list.Fetching());
        EXPECT_LT(list.FetchedCount(), place) << "the rows before the clerk's were read first";
        EXPECT_EQ(list.FieldText(QStringLiteral("kod_knt")), QStringLiteral("K0001"));
        EXPECT_EQ(grid.FieldText(QStringLiteral("kod_knt")), QStringLiteral("K0001"));

        ASSERT_TRUE(zelmtest::RunQueuedWork(time));
        ASSERT_FALSE(list.Fetching());
        EXPECT_EQ(list.FieldText(QStringLiteral("kod_knt")), QStringLiteral("K0001"));
        EXPECT_EQ(grid.FieldText(QStringLiteral("kod_knt")), QStringLiteral("K0001"));
        EXPECT_EQ(grid.RecNo(), place + 1);
        ASSERT_EQ(grid.RecordCount(), kRows);
        for (int recNo = 1; recNo <= kRows; ++recNo)
            ASSERT_EQ(grid.FieldText(recNo, QStringLiteral("kod_knt")),
                      expected.rows[static_cast<size_t>(recNo - 1)][0].toString())
                << recNo;
    }
}

// A refresh keeps the clerk's row, and that row (with others) was deleted meanwhile: the new
// rows come whole, every row once in the new order, none of the deleted ones, the first row
// current; a list left with no row shows none. In an order an index gives (the names: the
// kept row's pages start at its keys) and in one no index gives (the remarks: its keys among
// those ordered in memory).
TEST_F(PagedListTest, ARefreshAfterTheKeptRowWasDeletedShowsTheRowsLeft) {
    db().executeScript(
        QStringLiteral("UPDATE KONTRAHENCI SET OPIS_KNT = printf('Uwagi %04d', 1511 - (ID_KNT * "
                       "7) % 1511) WHERE ID_KNT > 1; CREATE TEMP TABLE kept_knt AS SELECT * "
                       "FROM KONTRAHENCI WHERE ID_KNT > 1"));
    const struct {
        const char* what;
        const char* deleted;
    } deletes[] = {
        {"the kept row", "kod_knt = 'K0700'"},
        {"the kept row and every row after it",
         "nazwa_knt >= (SELECT nazwa_knt FROM KONTRAHENCI "
         "WHERE kod_knt = 'K0700') OR opis_knt >= "
         "(SELECT opis_knt FROM KONTRAHENCI WHERE kod_knt "
         "= 'K0700')"},
        {"every row", "id_knt > 1"},
    };
    for (const char* column : {"nazwa_knt", "opis_knt"}) {
        for (const auto& d : deletes) {
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(QLatin1String(column), QLatin1String(d.what))
                             .toStdString());
            TxDataSet list;
            TXDBGrid grid;
            grid.AddColumn(QStringLiteral("kod_knt"), QStringLiteral("Kod"));
            grid.AddColumn(QLatin1String(column), QStringLiteral("Kolumna"));
            grid.SetFormatColumnTitles(true);
            list.AddGrid(&grid);
            TADORefreshData rd;
            readContractors(rd, list, grid);
            grid.TitleClick(1);
            rd.Refresh(false);
            while (list.Fetching())
                QCoreApplication::processEvents();
            ASSERT_TRUE(list.Locate(QStringLiteral("kod_knt"), QStringLiteral("K0700")));
            ASSERT_EQ(grid.FieldText(QStringLiteral("kod_knt")), QStringLiteral("K0700"));
            db().execute(
                QStringLiteral("DELETE FROM KONTRAHENCI WHERE %1").arg(QLatin1String(d.deleted)));
            rd.Requery(0);
            const auto expected = db().select(
                QStringLiteral("SELECT kod_knt FROM KONTRAHENCI WHERE id_knt > 1 ORDER BY %1, "
                               "id_knt")
                    .arg(QLatin1String(column)));
            while (list.Fetching())
                QCoreApplication::processEvents();
            ASSERT_EQ(grid.RecordCount(), static_cast<int>(expected.rows.size()));
            ASSERT_EQ(list.FetchedCount(), static_cast<int>(expected.rows.size()));
            for (int recNo = 1; recNo <= grid.RecordCount(); ++recNo)
                ASSERT_EQ(grid.FieldText(recNo, QStringLiteral("kod_knt")),
                          expected.rows[static_cast<size_t>(recNo - 1)][0].toString())
                    << recNo;
            if (!expected.rows.empty()) {
                EXPECT_EQ(grid.RecNo(), 1);
                EXPECT_EQ(list.FieldText(QStringLiteral("kod_knt")),
                          expected.rows.front()[0].toString());
            }
            db().executeScript(QStringLiteral(
                "DELETE FROM KONTRAHENCI WHERE id_knt > 1; INSERT INTO KONTRAHENCI SELECT * FROM "
                "kept_knt"));
        }
    }
}

// A list query's list reads its rest in keyset pages by the grid's order and the record
// key: between two slices no read is open, so another workstation's write goes in at
// once (it does not even wait), and a row it adds further down the list appears. The
// grid then shows every row in the statement's order, and a footer counts them all.
TEST_F(PagedListTest, AListQueryReadsItsRestInPagesThatOthersWriteBetween) {
    TxDataSet list;
    TXDBGrid grid;
    grid.AddColumn(QStringLiteral("kod_knt"), QStringLiteral("Kod"));
    grid.AddColumn(QStringLiteral("nazwa_knt"), QStringLiteral("Nazwa"));
    list.AddGrid(&grid);
    TADORefreshData rd;
    readContractors(rd, list, grid);
    grid.SetSortData(true);
    grid.SetFieldName(QStringLiteral("nazwa_knt"));
    grid.SetAscendingSort(true);
    rd.Refresh(false);
    ASSERT_TRUE(list.Fetching());
    ASSERT_TRUE(list.PagedSelect().has_value());
    EXPECT_EQ(list.FieldText(QStringLiteral("kod_knt")), QStringLiteral("K1500"));

    platform::db::Connection other;
    other.open(db().path());
    sqlite3_busy_timeout(other.handle(), 0);
    EXPECT_NO_THROW(other.execute(QStringLiteral(
        "INSERT INTO KONTRAHENCI (KOD_KNT, NAZWA_KNT) VALUES ('K9999', 'Firma 9999')")));
    while (list.Fetching()) {
        QCoreApplication::processEvents();
        EXPECT_NO_THROW(other.execute(
            QStringLiteral("UPDATE KONTRAHENCI SET OPIS_KNT = 'x' WHERE KOD_KNT = 'K9999'")));
    }
    const auto expected = db().select(QStringLiteral(
        "SELECT kod_knt FROM KONTRAHENCI WHERE id_knt > 1 ORDER BY nazwa_knt, id_knt"));
    ASSERT_EQ(grid.RecordCount(), kRows + 1);
    ASSERT_EQ(expected.rows.size(), static_cast<size_t>(kRows + 1));
    for (int recNo = 1; recNo <= kRows + 1; ++recNo)
        ASSERT_EQ(grid.FieldText(recNo, QStringLiteral("kod_knt")),
                  expected.rows[static_cast<size_t>(recNo - 1)][0].toString());
    grid.gridModel()->setFooterSummaries(
        {GridSummary{QStringLiteral("kod_knt"), SummaryKind::Count}});
    EXPECT_EQ(grid.gridModel()->footerText(0),
              QStringLiteral("Ilość=") + QString::number(kRows + 1));
}

// A typed search is read as any list is: where its condition keeps none of the rows its first
// slice looks at (the one match is the last of 120,000 in the list's order), Open shows no row
// and lets the window go on, the event loop reads on in slices, no statement working more than
// a page's time (counted: each look at the clock moves it 1 ms, SQLite looks every few
// thousand instructions), and the row found is shown and made current as it comes.
TEST_F(PagedListTest, ATypedSearchIsReadInSlicesItsFirstRowShownAsFound) {
    db().executeScript(QStringLiteral(
        "WITH RECURSIVE s(n) AS (SELECT 1501 UNION ALL SELECT n + 1 FROM s WHERE n < 120000) "
        "INSERT INTO KONTRAHENCI (KOD_KNT, NAZWA_KNT) SELECT printf('K%06d', n), 'Inna ' || n "
        "FROM s;"));
    TxDataSet list;
    TXDBGrid grid;
    grid.AddColumn(QStringLiteral("kod_knt"), QStringLiteral("Kod"));
    grid.AddColumn(QStringLiteral("nazwa_knt"), QStringLiteral("Nazwa"));
    list.AddGrid(&grid);
    QComboBox combo;
    combo.addItem(QStringLiteral("Nazwa"), QStringLiteral("nazwa_knt"));
    QLineEdit edit;
    TADORefreshData rd;
    readContractors(rd, list, grid);
    rd.SetMainCombo(&combo);
    rd.SetMainEdit(&edit);
    rd.SetUseFilters(true);
    grid.SetSortData(true);
    grid.SetFieldName(QStringLiteral("kod_knt"));
    grid.SetAscendingSort(true);
    edit.setText(QStringLiteral("Firma 0001"));

    qint64 looks = 0;
    platform::db::setSliceClock([&looks] { return ++looks; });
    const std::shared_ptr<void> clockBack(nullptr,
                                          [](void*) { platform::db::setSliceClock(nullptr); });
    zelmtest::StatementWork work(db());
    rd.Refresh(false);
    ASSERT_TRUE(list.PagedSelect().has_value());
    EXPECT_TRUE(list.Fetching());
    EXPECT_EQ(list.FetchedCount(), 0);
    while (list.Fetching())
        QCoreApplication::processEvents();
    EXPECT_GT(work.runs(), 2);
    ASSERT_EQ(list.FetchedCount(), 1);
    EXPECT_EQ(list.FieldText(QStringLiteral("kod_knt")), QStringLiteral("K1500"));
    EXPECT_LE(work.most(), (platform::db::Cursor::PageMs + 4) * 4096LL)
        << work.mostSql().toStdString();
}

// A read that meets a damaged page after the first rows keeps the rows read and says so
// under them and in the count. The clerk is told once per read, after the event that met
// the damage (here a paint whose cell painter counts every row), never inside it. The
// sound file reads whole again.
TEST_F(PagedListTest, AReadCutShortKeepsItsRowsAndIsToldAfterTheEventEachTimeItIsRead) {
    const QByteArray sound = zelmtest::DamageTableMiddle(db(), QStringLiteral("KONTRAHENCI"));
    TxDataSet list;
    TXDBGrid grid;
    grid.AddColumn(QStringLiteral("kod_knt"), QStringLiteral("Kod"));
    grid.SetOnDrawColumnCell([&grid](QPainter& painter, const QRect& rect, int recNo, int column,
                                     const platform::grid::TGridDrawState& state) {
        if (grid.RecordCount() > 0)
            core::PaintGridCell(grid, painter, rect, recNo, column, state);
    });
    list.AddGrid(&grid);
    QStatusBar status;
    TADORefreshData rd;
    readContractors(rd, list, grid);
    rd.SetStatusIlosc(&status);
    grid.SetSortData(true);
    grid.SetFieldName(QStringLiteral("id_knt"));
    grid.SetAscendingSort(true);
    grid.resize(400, 300);
    for (int reading = 1; reading <= 2; ++reading) {
        SCOPED_TRACE(reading);
        // Each read is an action of the clerk's own.
        platform::db::forgetBusyWait();
        rd.Refresh(false);
        ASSERT_TRUE(list.Fetching());
        grid.grab();
        EXPECT_FALSE(list.Fetching());
        EXPECT_TRUE(alerts.empty()) << "told inside the paint";
        QCoreApplication::processEvents();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].kind, core::AlertError);
        EXPECT_TRUE(alerts[0].text.startsWith(QStringLiteral("Lista jest niepełna")) &&
                    alerts[0].text.contains(QStringLiteral("uszkodzony")))
            << alerts[0].text.toStdString();
        EXPECT_TRUE(list.ReadCut());
        const int read = list.RecordCount();
        EXPECT_GT(read, 200);
        EXPECT_LT(read, kRows);
        EXPECT_EQ(grid.FieldText(read, QStringLiteral("kod_knt")),
                  QStringLiteral("K%1").arg(read, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(grid.Notice(),
                  QStringLiteral("Lista niepełna: nie udało się odczytać wszystkich wierszy."));
        EXPECT_EQ(status.currentMessage(),
                  TxRefreshData::CountText(read) + QStringLiteral(" (lista niepełna)"));
        // Its rows asked for again: nothing more to tell of this read.
        list.FetchAll();
        grid.grab();
        QCoreApplication::processEvents();
        EXPECT_EQ(alerts.size(), 1u);
        alerts.clear();
    }
    zelmtest::RewriteFile(db(), sound);
    rd.Refresh(false);
    EXPECT_EQ(list.RecordCount(), kRows);
    QCoreApplication::processEvents();
    EXPECT_FALSE(list.ReadCut());
    EXPECT_EQ(grid.Notice(), QString());
    EXPECT_EQ(status.currentMessage(), TxRefreshData::CountText(kRows));
    EXPECT_TRUE(alerts.empty());
}

// A withdrawal tried while a list is still reading waits for the list: a try under another
// workstation's exclusive lock neither reads the list on (its begin would, under the try's
// short wait, and cut it) nor tells anything. Once the lock goes the list reads whole and the
// next try withdraws the document.
TEST_F(PagedListTest, AWithdrawalTriedWhileAListReadsLeavesTheListWhole) {
    db().setBusyTimeout(100);
    const QString remark =
        QStringLiteral("select coalesce(opis_knt, '-') from KONTRAHENCI where kod_knt = 'K0001'");
    const QString before = db().select(remark).rows[0][0].toString();
    {
        auto session = std::make_unique<core::DocumentSession>();
        db().execute(
            QStringLiteral("UPDATE KONTRAHENCI SET OPIS_KNT = 'x' WHERE KOD_KNT = "
                           "'K0001'"));
        platform::db::Connection holder;
        holder.open(db().path());
        holder.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
        EXPECT_EQ(session->cancelOrLeave(), core::UndoResult::Failed);
    }
    ASSERT_TRUE(core::WithdrawalsPending());
    alerts.clear();

    // The list read in pages (no statement open between two), 200 rows of it read.
    TxDataSet list;
    TXDBGrid grid;
    grid.AddColumn(QStringLiteral("kod_knt"), QStringLiteral("Kod"));
    list.AddGrid(&grid);
    TADORefreshData rd;
    readContractors(rd, list, grid);
    grid.SetSortData(true);
    grid.SetFieldName(QStringLiteral("kod_knt"));
    grid.SetAscendingSort(true);
    rd.Refresh(false);
    ASSERT_TRUE(list.PagedSelect().has_value());
    EXPECT_EQ(grid.CellText(200, 0), QStringLiteral("K0200"));
    ASSERT_TRUE(list.Fetching());
    ASSERT_LT(list.FetchedCount(), kRows);
    {
        platform::db::forgetBusyWait();
        platform::db::Connection holder;
        holder.open(db().path());
        holder.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
        core::TryPendingWithdrawals();
        EXPECT_TRUE(core::WithdrawalsPending());
    }
    platform::db::forgetBusyWait();
    while (list.Fetching())
        QCoreApplication::processEvents();
    EXPECT_EQ(list.FetchedCount(), kRows);
    EXPECT_FALSE(list.ReadCut());
    EXPECT_TRUE(alerts.empty()) << alerts[0].text.toStdString();

    core::TryPendingWithdrawals();
    EXPECT_FALSE(core::WithdrawalsPending());
    EXPECT_EQ(db().select(remark).rows[0][0].toString(), before);
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.empty());
}

}  // namespace
