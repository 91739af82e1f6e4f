// A read's mark: what a timed refresh compares before it reads a list again.
#include <gtest/gtest.h>

#include "core/ReadMark.h"
#include "platform/db/Connection.h"
#include "tests/support/FreshDatabaseTest.h"

namespace {

// Checks when core::ReadMark lets a list skip being read again: note() records the database state
// together with a statement and a day, and unchanged() holds while all of them still match. The
// first test takes one mark through a chain of changes, so each step rests on the note() before
// it. The second covers a connection that was not opened, which has no state to compare.
class ReadMarkTest : public zelmtest::FreshDatabaseTest {};

TEST_F(ReadMarkTest, ChangesWithAnotherConnectionsCommitOwnWritesTheDayAndTheStatement) {
    const QString list = QStringLiteral("SELECT * FROM maszyny ORDER BY kod_mas");
    const QDate day(2026, 3, 2);
    core::ReadMark mark;
    EXPECT_FALSE(mark.unchanged(db(), list, day)) << "never read";
    mark.note(db(), list, day);
    EXPECT_TRUE(mark.unchanged(db(), list, day));
    // Reads change nothing.
    db().select(QStringLiteral("SELECT count(*) FROM maszyny"));
    EXPECT_TRUE(mark.unchanged(db(), list, day));
    EXPECT_FALSE(mark.unchanged(db(), list + QStringLiteral(" DESC"), day));
    EXPECT_FALSE(mark.unchanged(db(), list, day.addDays(1)));

    // Another workstation's commit.
    platform::db::Connection other;
    other.open(db().path());
    other.execute(QStringLiteral("INSERT INTO maszyny (kod_mas) VALUES ('K-1')"));
    EXPECT_FALSE(mark.unchanged(db(), list, day));
    // Noted again so that the mark matches before the next change; without that the next expected
    // false would prove nothing.
    mark.note(db(), list, day);
    EXPECT_TRUE(mark.unchanged(db(), list, day));

    // This connection's own write, also one rolled back (it may have shown meanwhile).
    db().execute(QStringLiteral("UPDATE maszyny SET nazwa_mas = 'Tokarka'"));
    EXPECT_FALSE(mark.unchanged(db(), list, day));
    mark.note(db(), list, day);
    db().beginTransaction();
    db().execute(QStringLiteral("DELETE FROM maszyny"));
    db().rollback();
    EXPECT_FALSE(mark.unchanged(db(), list, day));

    mark.note(db(), list, day);
    mark.forget();
    EXPECT_FALSE(mark.unchanged(db(), list, day));
}

TEST_F(ReadMarkTest, AStateThatCannotBeReadIsNeverUnchanged) {
    platform::db::Connection closed;
    EXPECT_TRUE(core::ReadMark::DatabaseState(closed).isEmpty());
    core::ReadMark mark;
    mark.note(closed, QStringLiteral("SELECT 1"));
    // The state is empty both times and so would compare equal; an empty state therefore has to
    // count as changed, whatever was noted.
    EXPECT_FALSE(mark.unchanged(closed, QStringLiteral("SELECT 1")));
    EXPECT_FALSE(core::ReadMark::DatabaseState(db()).isEmpty());
}

}  // namespace
