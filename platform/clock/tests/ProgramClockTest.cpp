#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

#include "platform/clock/ProgramClock.h"
#include "platform/db/Connection.h"

using platform::clock::MachineNow;
using platform::clock::Now;
using platform::clock::Pinned;
using platform::clock::PinnedDay;
using platform::clock::Today;

namespace {

// The first column of the first row of plain SQLite SQL, as text.
std::string plain(platform::db::Connection& db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db.handle(), sql, -1, &stmt, nullptr), SQLITE_OK) << sql;
    std::string text;
    if (stmt && sqlite3_step(stmt) == SQLITE_ROW)
        text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return text;
}

}  // namespace

TEST(ProgramClockTest, PinnedDayHoldsNowUntilItEndsAndPinsNest) {
    const bool wasPinned = Pinned();
    const QDateTime before = Now();
    {
        const PinnedDay yearEnd(QDate(2031, 12, 31), QTime(23, 59, 30));
        EXPECT_TRUE(Pinned());
        EXPECT_EQ(Now(), QDateTime(QDate(2031, 12, 31), QTime(23, 59, 30)));
        EXPECT_EQ(Today(), QDate(2031, 12, 31));
        EXPECT_NE(MachineNow().date(), QDate(2031, 12, 31));
        {
            const PinnedDay next(QDate(2032, 1, 1));
            EXPECT_EQ(Now(), QDateTime(QDate(2032, 1, 1), QTime(12, 0)));
            // A pin without a moment keeps the one pinned.
            const PinnedDay same;
            EXPECT_EQ(Today(), QDate(2032, 1, 1));
        }
        EXPECT_EQ(Now(), QDateTime(QDate(2031, 12, 31), QTime(23, 59, 30)));
    }
    EXPECT_EQ(Pinned(), wasPinned);
    if (wasPinned)
        EXPECT_EQ(Now(), before);
    else
        EXPECT_GE(Now(), before);
}

// SQLite's 'now' (the schema's defaults and views, CURRENT_DATE) and Jet's Date() and Now()
// read the program's clock: the pinned moment, on either side of a day's, a month's and a
// year's end.
TEST(ProgramClockTest, SqlNowIsTheProgramClock) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::db::Connection db;
    db.open(dir.filePath(QStringLiteral("maszyny.mdb")), true);
    db.executeScript(QStringLiteral(
        "CREATE TABLE T (ID INTEGER PRIMARY KEY, D DATETIME DEFAULT (datetime('now', "
        "'localtime'))); CREATE VIEW V AS SELECT date('now', 'localtime') AS DZIS;"));
    for (const QDateTime& moment : {QDateTime(QDate(2031, 12, 31), QTime(23, 59, 59)),
                                    QDateTime(QDate(2032, 1, 1), QTime(0, 0, 1)),
                                    QDateTime(QDate(2032, 2, 29), QTime(12, 30, 5))}) {
        SCOPED_TRACE(moment.toString(Qt::ISODate).toStdString());
        const PinnedDay pinned(moment);
        const std::string day = moment.date().toString(Qt::ISODate).toStdString();
        const std::string stamp =
            moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        EXPECT_EQ(plain(db, "SELECT date('now', 'localtime')"), day);
        EXPECT_EQ(plain(db, "SELECT DZIS FROM V"), day);
        EXPECT_EQ(plain(db, "SELECT CURRENT_TIMESTAMP"),
                  moment.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString());
        db.execute(QStringLiteral("DELETE FROM T"));
        db.execute(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
        EXPECT_EQ(plain(db, "SELECT D FROM T"), stamp);
        const platform::db::ResultSet jet = db.select(QStringLiteral("SELECT Date(), Now()"));
        ASSERT_EQ(jet.rows.size(), 1u);
        EXPECT_EQ(jet.rows[0][0].toString().toStdString(), day);
        EXPECT_EQ(jet.rows[0][1].toString().toStdString(), stamp);
    }
}

namespace {

// The functions each object file of a list calls from elsewhere: "object: symbol", the symbol
// without its version. ZELM_PROGRAM_OBJECTS lists the program's (its libraries, the program and
// its tools), ZELM_TEST_OBJECTS the tests' (every test program and the tests' support).
QStringList objectCalls(const char* listed) {
    QFile list(QString::fromUtf8(listed));
    EXPECT_TRUE(list.open(QIODevice::ReadOnly)) << listed;
    QStringList objects;
    for (const QByteArray& line : list.readAll().split('\n'))
        if (line.endsWith(".o"))
            objects << QDir::cleanPath(QString::fromLocal8Bit(line));
    EXPECT_GT(objects.size(), 100);
    QStringList calls;
    for (qsizetype first = 0; first < objects.size(); first += 200) {
        const QStringList batch = objects.mid(first, 200);
        QProcess nm;
        nm.start(QStringLiteral(ZELM_NM),
                 QStringList{QStringLiteral("-C"), QStringLiteral("--undefined-only"),
                             QStringLiteral("--print-file-name")} +
                     batch);
        EXPECT_TRUE(nm.waitForFinished(120000));
        EXPECT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
        // --print-file-name: "object: U symbol" on every line.
        for (const QByteArray& raw : nm.readAllStandardOutput().split('\n')) {
            const QString line = QString::fromLocal8Bit(raw);
            const qsizetype colon = line.indexOf(QLatin1String(": "));
            if (colon < 0)
                continue;
            const QString symbol = line.mid(colon + 2).trimmed();
            if (symbol.startsWith(QLatin1String("U ")))
                calls << line.left(colon) + QLatin1String(": ") +
                             symbol.mid(2).section(QLatin1Char('@'), 0, 0);
        }
    }
    return calls;
}

// Why the objects cannot be read, or empty: the checks then skip saying so and what they need.
QString nmMissing() {
    if (QFileInfo(QStringLiteral(ZELM_NM)).isExecutable())
        return QString();
    return QStringLiteral("nm (\"" ZELM_NM
                          "\") is missing: the objects' calls are read with it; "
                          "install GNU binutils (Debian's binutils) and configure again");
}

QStringList programCalls() {
    return objectCalls(ZELM_PROGRAM_OBJECTS);
}

// The machine's date and time, read directly: any of these undefined in an object.
const QRegularExpression& machineClock() {
    static const QRegularExpression clock(QStringLiteral(
        R"(: (QDate::currentDate\(\)|QTime::currentTime\(\)|QDateTime::current\w*\(.*\)|)"
        R"(std::chrono::(_V2::)?system_clock::now\(\)|time|localtime|localtime_r|gettimeofday|)"
        R"(clock_gettime|timespec_get|ftime)$)"));
    return clock;
}

}  // namespace

// Only platform/clock reads the machine's date and time: no object file of the program calls
// a function of the machine's clock; the time slices' processor clock
// (platform/db/SliceClock) alone may read clock_gettime.
TEST(ProgramClockTest, OnlyTheProgramClockReadsTheMachineClock) {
    if (const QString missing = nmMissing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    QStringList found;
    int clockReads = 0;
    for (const QString& call : programCalls()) {
        if (!machineClock().match(call).hasMatch())
            continue;
        if (call.contains(QLatin1String("/zelm_platform_clock.dir/"))) {
            ++clockReads;
            continue;
        }
        if (call.endsWith(QLatin1String("/zelm_platform_db.dir/SliceClock.cpp.o: clock_gettime")))
            continue;
        found << call;
    }
    // The clock's own reads are seen: the check reads what the objects call.
    EXPECT_GT(clockReads, 0);
    EXPECT_TRUE(found.isEmpty()) << "the machine's clock read outside platform/clock "
                                    "(read platform::clock::Now, Today or MachineNow):\n"
                                 << found.join(QLatin1Char('\n')).toStdString();
}

// A slice of work (a read's slice, a page, a release of rows, a list's tries) is timed on the
// slice clock (platform::db::SliceTimer), which tests set to counted time: no object file
// of the program but those stated here calls the machine's steady clock.
TEST(ProgramClockTest, OnlyTheSliceClockTimesTheProgramsSlices) {
    if (const QString missing = nmMissing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    static const QRegularExpression steadyClock(
        QStringLiteral(R"(: (QElapsedTimer::\w+\(.*\)|QDeadlineTimer::\w+\(.*\)|)"
                       R"(std::chrono::(_V2::)?steady_clock::now\(\))( const)?$)"));
    // Waits measured in real time, none of them a slice of the program's work.
    static const QStringList stated = {
        // The slice clock itself, when no clock of the caller's is set.
        QStringLiteral("/zelm_platform_db.dir/SliceClock.cpp.o"),
        // How long this workstation has waited for another one's lock (the busy timeout).
        QStringLiteral("/zelm_platform_db.dir/Connection.cpp.o"),
        // How long a read waits for its sorting thread's first keys within the caller's time
        // (under a clock of the caller's it waits for the sort whole).
        QStringLiteral("/zelm_platform_db.dir/Cursor.cpp.o"),
        // How long a copy of the file is retried while another workstation keeps changing it.
        QStringLiteral("/zelm_platform_db.dir/UntouchedRead.cpp.o"),
        // The mail server's answer, against its time-out.
        QStringLiteral("/zelm_platform_mail.dir/SmtpClient.cpp.o"),
        // A new window's exposure by the window system, waited for before the work it shows.
        QStringLiteral("/zelm_platform_ui.dir/FormStyle.cpp.o"),
        // The progress window's repaints, at most a few a second.
        QStringLiteral("/ufrPostep.cpp.o"),
    };
    QStringList found;
    QSet<QString> statedSeen;
    for (const QString& call : programCalls()) {
        if (!steadyClock.match(call).hasMatch())
            continue;
        const QString object = call.section(QLatin1String(": "), 0, 0);
        bool isStated = false;
        for (const QString& tail : stated)
            if (object.endsWith(tail)) {
                statedSeen << tail;
                isStated = true;
            }
        if (!isStated)
            found << call;
    }
    // Every stated object is seen calling it: the check reads what the objects call, and a
    // stated object that no longer needs the steady clock leaves the list.
    for (const QString& tail : stated)
        EXPECT_TRUE(statedSeen.contains(tail)) << tail.toStdString() << " calls no steady clock";
    EXPECT_TRUE(found.isEmpty()) << "a time measured on the machine's steady clock outside the "
                                    "stated waits (time a slice with platform::db::SliceTimer):\n"
                                 << found.join(QLatin1Char('\n')).toStdString();
}

// The tests read the day as the program does: no object of a test program or of the tests'
// support reads the machine's clock itself, so that a test's verdict never depends on the day
// it runs on. A date a test expects is platform::clock::Today(); what it compares with a time
// the system keeps (a file's time, the age of another workstation's mark) or seeds with is
// platform::clock::MachineNow().
TEST(ProgramClockTest, TheTestsReadOnlyTheProgramClock) {
    if (const QString missing = nmMissing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    QStringList found;
    int programClockReads = 0;
    for (const QString& call : objectCalls(ZELM_TEST_OBJECTS)) {
        if (call.contains(QLatin1String(": platform::clock::")))
            ++programClockReads;
        else if (machineClock().match(call).hasMatch())
            found << call;
    }
    // The tests' reads of the program's clock are seen: the check reads what the objects call.
    EXPECT_GT(programClockReads, 10);
    EXPECT_TRUE(found.isEmpty()) << "the machine's clock read by a test (read "
                                    "platform::clock::Today, Now or MachineNow):\n"
                                 << found.join(QLatin1Char('\n')).toStdString();
}
