// While a statement waits for another workstation's lock the pointer is the wait cursor; it is
// the cursor as it was again once the statement has ended, before the clerk is told why.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/WaitFormUnit.h"
#include "framework/TxDataSet.h"
#include "platform/db/BusyFailures.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/PaintScope.h"
#include "tests/support/ShellTestFixture.h"
#include "tests/support/WaitsSeen.h"

namespace {

using platform::grid::TXDBGrid;

constexpr int kNoOverride = -1;

// The override cursor's shape, kNoOverride without one.
int overrideShape() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? int(cursor->shape()) : kNoOverride;
}

class BusyWaitCursorTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        core::InstallBusyWaitCursor();
        // The program's hooks, watched: the cursor right after each wait began, and how many
        // waits ended.
        const platform::db::BusyWaitHooks program = platform::db::setBusyWaitHooks({});
        platform::db::setBusyWaitHooks({[this, program] {
                                            program.begins();
                                            waitCursors << overrideShape();
                                        },
                                        [this, program] {
                                            program.ends();
                                            ++waitsEnded;
                                        }});
        // The cursor each box is shown with.
        core::SetAlertHook([this](int kind, const QString& text, const QString& details) {
            if (platform::ui::Painting())
                ADD_FAILURE() << "message box during a paint: " << text.toStdString();
            boxCursors << overrideShape();
            alerts.push_back({kind, text, details, -1});
            return int(core::AlertOk);
        });
        db().setBusyTimeout(300);
        platform::db::forgetBusyWait();
    }

    void TearDown() override {
        platform::db::setBusyWaitHooks({});
        platform::db::forgetBusyWait();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        ShellTest::TearDown();
    }

    // Another workstation holding the database's lock until the returned connection closes.
    std::unique_ptr<platform::db::Connection> lockHeld() {
        auto other = std::make_unique<platform::db::Connection>();
        other->open(db().path());
        other->executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
        return other;
    }

    QList<int> waitCursors;
    int waitsEnded = 0;
    QList<int> boxCursors;
};

TEST_F(BusyWaitCursorTest, AStatementWaitingForALockShowsTheWaitCursorUntilItEnds) {
    const QString count = QStringLiteral("select count(*) from KONTRAHENCI");

    // No lock: no wait, no cursor.
    EXPECT_NO_THROW(db().select(count));
    EXPECT_TRUE(waitCursors.isEmpty());
    EXPECT_EQ(waitsEnded, 0);

    // Released while the statement waits (once its wait has begun, however late that is):
    // the statement reads, the cursor goes with its end. The busy timeout is the program's,
    // only a guard here: the lock goes at the wait's begin.
    db().setBusyTimeout(platform::db::Connection::DefaultBusyTimeoutMs);
    {
        auto other = lockHeld();
        const zelmtest::WaitsSeen waits([&other] { other.reset(); });
        EXPECT_NO_THROW(db().select(count));
        EXPECT_EQ(waits.count(), 1);
    }
    db().setBusyTimeout(300);
    EXPECT_EQ(waitCursors, QList<int>{Qt::WaitCursor});
    EXPECT_EQ(waitsEnded, 1);
    EXPECT_EQ(overrideShape(), kNoOverride);

    // Held past the busy timeout: the statement fails, the cursor is back, and the busy
    // sentence is shown with the cursor as it was. The action's next statement fails at once,
    // with no wait cursor.
    waitCursors.clear();
    waitsEnded = 0;
    {
        const auto other = lockHeld();
        try {
            db().execute(QStringLiteral("update KONTRAHENCI set OPIS_KNT = 'x'"));
            ADD_FAILURE() << "written under the lock";
        } catch (const platform::db::DbError& e) {
            EXPECT_EQ(waitCursors, QList<int>{Qt::WaitCursor});
            EXPECT_EQ(waitsEnded, 1);
            EXPECT_EQ(overrideShape(), kNoOverride);
            core::ShowFailure(e);
        }
        EXPECT_THROW(db().select(count), platform::db::DbError);
        EXPECT_EQ(waitCursors.size(), 1);
    }
    EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
    EXPECT_EQ(boxCursors, QList<int>{kNoOverride});
}

// A grid that asks for more rows while it paints reads the next page under the lock: the wait
// shows the wait cursor without running an event, and the list cut short is told after the
// paint, with the cursor back.
TEST_F(BusyWaitCursorTest, AReadAGridsFetchStartedShowsTheWaitCursorWhileItWaits) {
    db().executeScript(QStringLiteral(
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 1500) "
        "INSERT INTO KONTRAHENCI (KOD_KNT, NAZWA_KNT) "
        "SELECT printf('K%04d', n), printf('Firma %04d', n) FROM s;"));
    // Read in pages: no statement, and no lock, stays open between two reads.
    platform::db::PagedSelect select;
    select.select = QStringLiteral("SELECT kod_knt, id_knt FROM KONTRAHENCI");
    select.keys << platform::db::PagedSelect::Key{QStringLiteral("kod_knt"), true};
    select.rowKey << QStringLiteral("id_knt");
    TxDataSet list;
    TXDBGrid grid;
    list.AddGrid(&grid);
    list.SetSql(select.statement());
    list.SetPagedSelect(select);
    list.Open();
    ASSERT_TRUE(list.Fetching());
    const int first = list.FetchedCount();

    const auto other = lockHeld();
    int eventsRun = 0;
    QTimer::singleShot(0, [&] { ++eventsRun; });
    {
        const platform::ui::PaintScope painting;
        grid.gridModel()->fetchMore(QModelIndex());
    }
    EXPECT_EQ(waitCursors, QList<int>{Qt::WaitCursor});
    EXPECT_EQ(waitsEnded, 1);
    EXPECT_EQ(overrideShape(), kNoOverride);
    EXPECT_EQ(eventsRun, 0) << "events ran while the statement waited";
    EXPECT_TRUE(alerts.empty()) << "told inside the paint";
    EXPECT_TRUE(list.ReadCut());
    EXPECT_EQ(list.FetchedCount(), first);

    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].text.endsWith(core::DatabaseBusyMessage)) << alerts[0].text.toStdString();
    EXPECT_EQ(boxCursors, QList<int>{kNoOverride});
}

}  // namespace
