// The program's writes while another workstation writes the same database (a second process
// holding the write lock): each waits for the lock through the busy timeout instead of
// failing at once, also one whose transaction reads first or whose statement needs the
// description of a table the connection has not read yet; a lock held past the busy timeout
// ends in the busy sentence, said once, and nothing written.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAbstractButton>
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/DocumentSession.h"
#include "core/SaveCheck.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "framework/SlownikiEdc.h"
#include "framework/uInterface.h"
#include "inspections/uLogPrzeglady.h"
#include "machines/MaszynyFrameServices.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/BusyFailures.h"
#include "platform/ui/ModalSeam.h"
#include "tests/support/FindChild.h"
#include "tests/support/LockHolder.h"
#include "tests/support/ShellTestFixture.h"
#include "tests/support/SleepsAsked.h"
#include "tests/support/WaitsSeen.h"
#include "warehouse/ufrMagZamPoz.h"

namespace {

// One write of the program: what it needs first (run on a fresh connection before the other
// workstation takes its lock), the write (true when it wrote), whether its writes are in the
// database, and the boxes it shows when the lock is held past the busy timeout; finish ends
// what prepare began.
struct WritePath {
    const char* what;
    std::function<void()> prepare;
    std::function<bool()> write;
    std::function<bool()> written;
    QStringList boxes;
    std::function<void()> finish;
};

// What the other workstation does meanwhile.
enum class Other {
    ShortHold,     // holds its write lock until the write has begun to wait, then ends
    SteadyWriter,  // commits again and again: SteadyWriter
    LongHold,      // holds its write lock until the write has given up, past the busy timeout
};

// The busy timeout under the long hold, shorter than the program's to keep the test fast.
constexpr int kShortTimeoutMs = 1000;
// A hold lasts until the other workstation is ended: once the write has begun to wait (a
// short hold) or has given up (a long one), however late a loaded machine gets there. Its
// length only guards against a write that never gets there.
constexpr int kHoldUntilEndedMs = 10 * 60 * 1000;

// Another workstation that commits one write after another, on a thread of its own as
// another process would: each of its write locks is held until the write under test has tried
// again kTriesUnderAHold times under it (the sleeps its waits asked for, counted), and taken
// again only once that write has committed (or has ended). Every write thus meets a lock and
// finds it gone at a try after the commit, whatever the machine's load; that the tries come a
// few milliseconds apart, so that they also find the moment between two commits of a writer
// that does not wait for them, is told by the sleeps they asked for.
class SteadyWriter {
public:
    static constexpr int kTriesUnderAHold = 3;

    explicit SteadyWriter(QString path) : m_path(std::move(path)) {}
    ~SteadyWriter() {
        m_stop = true;
        m_sleeps.wake();
        if (m_thread.joinable())
            m_thread.join();
    }
    SteadyWriter(const SteadyWriter&) = delete;
    SteadyWriter& operator=(const SteadyWriter&) = delete;

    // Begins writing; true once its first write lock is held.
    bool start() {
        m_thread = std::thread([this] { run(); });
        return m_sleeps.waitUntil([this](const auto&) { return m_holds > 0 || m_failed; }) &&
               !m_failed;
    }
    // The holds the write under test tried again under, and whether a write of this
    // workstation failed.
    int holdsWaitedUnder() const { return m_waitedUnder; }
    bool failed() const { return m_failed; }
    // The longest sleep the write under test asked for between two tries.
    int longestSleep() const {
        int longest = 0;
        for (const zelmtest::SleepsAsked::Sleep& sleep : m_sleeps.all())
            longest = sleep.thread == m_tested ? std::max(longest, sleep.ms) : longest;
        return longest;
    }

private:
    int triesOfTested(const std::vector<zelmtest::SleepsAsked::Sleep>& asked) const {
        return int(std::count_if(asked.begin(), asked.end(),
                                 [this](const auto& sleep) { return sleep.thread == m_tested; }));
    }

    void run() {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(m_path).constData(), &db, SQLITE_OPEN_READWRITE,
                            nullptr) != SQLITE_OK) {
            fail();
            sqlite3_close(db);
            return;
        }
        platform::db::waitForLocksInShortSteps(db, 60000);
        const auto exec = [db](const char* sql) {
            return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        };
        if (!exec("CREATE TABLE IF NOT EXISTS zelm_other_workstation "
                  "(id INTEGER PRIMARY KEY, at TEXT)"))
            fail();
        while (!m_stop && !m_failed) {
            if (!exec("BEGIN IMMEDIATE") ||
                !exec("INSERT INTO zelm_other_workstation (at) VALUES ('')")) {
                fail();
                break;
            }
            const int tried = triesOfTested(m_sleeps.all());
            ++m_holds;
            m_sleeps.wake();
            m_sleeps.waitUntil([&](const auto& asked) {
                return m_stop || triesOfTested(asked) >= tried + kTriesUnderAHold;
            });
            if (triesOfTested(m_sleeps.all()) >= tried + kTriesUnderAHold)
                ++m_waitedUnder;
            if (!exec("COMMIT")) {
                fail();
                break;
            }
            // Free until the write under test has committed (another connection's commit
            // changes data_version) or has ended.
            const int version = dataVersion(db);
            while (!m_stop && dataVersion(db) == version)
                std::this_thread::yield();
        }
        sqlite3_close(db);
    }

    static int dataVersion(sqlite3* db) {
        sqlite3_stmt* stmt = nullptr;
        int version = -1;
        if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            version = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return version;
    }

    void fail() {
        m_failed = true;
        m_sleeps.wake();
    }

    const QString m_path;
    const std::thread::id m_tested = std::this_thread::get_id();
    zelmtest::SleepsAsked m_sleeps;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_failed{false};
    std::atomic<int> m_holds{0};
    std::atomic<int> m_waitedUnder{0};
    std::thread m_thread;
};

class WritesUnderAnotherWriterTest : public shelltest::ShellTest {
protected:
    QString path() { return home.file(QStringLiteral("db/maszyny.mdb")); }

    // The data module's connection opened anew: no table described yet.
    void reopen() { db().open(path()); }

    // Data for the writes, written without the Jet layer, which would describe its tables.
    void script(const QString& sql) { db().executeScript(sql); }

    // A write whose helper only answers "failed": told as its callers tell it.
    static bool told(const std::function<bool()>& write) {
        const core::DatabaseFailureMark failures;
        if (write())
            return true;
        failures.tellOr(core::WriteFailedMessage);
        return false;
    }

    QString knt(int id, const char* column = "NAZWA_KNT") {
        return one(QStringLiteral("select %1 from KONTRAHENCI where ID_KNT = %2")
                       .arg(QLatin1String(column))
                       .arg(id));
    }

    std::vector<WritePath> paths() {
        const QString today = platform::clock::Today().toString(Qt::ISODate);
        const auto contractor = [this](int id) {
            script(QStringLiteral("DELETE FROM KONTRAHENCI WHERE ID_KNT = %1; INSERT INTO "
                                  "KONTRAHENCI (ID_KNT, KOD_KNT, NAZWA_KNT) VALUES (%1, 'K%1', "
                                  "'Przed')")
                       .arg(id));
        };
        const QStringList busy{core::DatabaseBusyMessage};
        return {
            {"a data module's update of a table not yet read", [=] { contractor(901); },
             [this] {
                 return told([this] {
                     return dm->DoUpdate(QStringLiteral(
                         "UPDATE KONTRAHENCI SET NAZWA_KNT = 'Po' WHERE ID_KNT = 901"));
                 });
             },
             [this] { return knt(901) == QLatin1String("Po"); }, busy, nullptr},
            {"a data module's insert", nullptr,
             [this] {
                 return told([this] {
                     return dm->DoInsert(QStringLiteral(
                         "INSERT INTO TYPMASZYNY (nazwa_tma) VALUES ('Prasa krawędziowa')"));
                 });
             },
             [this] {
                 return one(QStringLiteral("select count(*) from TYPMASZYNY where nazwa_tma = "
                                           "'Prasa krawędziowa'")) == QLatin1String("1");
             },
             busy, nullptr},
            {"a data module's delete", [=] { contractor(902); },
             [this] {
                 return told([this] {
                     return dm->DoDelete(
                         QStringLiteral("DELETE FROM KONTRAHENCI WHERE ID_KNT = 902"));
                 });
             },
             [this] { return knt(902) == QLatin1String("<no row>"); }, busy, nullptr},
            {"the login's date and mark",
             [this] {
                 script(
                     QStringLiteral("UPDATE UZYTKOWNICY SET ostatnie_logowanie_uzy = "
                                    "'2020-01-02', ZALOGOWANY = 0 WHERE LOGIN_UZY = "
                                    "'ADMINISTRATOR'"));
             },
             [this] {
                 return loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword) &&
                        loggedIn();
             },
             [this] { return loggedIn(); },
             {QStringLiteral("Błąd zapytania do bazy!"), core::DatabaseBusyMessage},
             nullptr},
            {"the run counter",
             [=] {
                 // The day's statistics are made: the start writes nothing before the counter.
                 script(QStringLiteral("DELETE FROM OPCJE WHERE nazwa_opcji = 'statystyki_dnia';"
                                       "INSERT INTO OPCJE (nazwa_opcji, wartosc_opcji) VALUES "
                                       "('statystyki_dnia', '%1');"
                                       "UPDATE OPCJE SET wartosc_opcji = '41' WHERE nazwa_opcji = "
                                       "'ilosc_uruchomien'")
                            .arg(today));
             },
             [this] {
                 makeForm();
                 form->show();
                 dialogs.next([](QDialog* login) {
                     zelmtest::child<QAbstractButton>(login, "sbAnuluj")->click();
                 });
                 form->FormShow();
                 return option(QStringLiteral("ilosc_uruchomien")) == QLatin1String("42");
             },
             [this] { return option(QStringLiteral("ilosc_uruchomien")) == QLatin1String("42"); },
             {},  // a counter not written is not told
             nullptr},
            {"an inspection's delete: its reservations read, then the rows deleted",
             [this] {
                 script(
                     QStringLiteral("INSERT INTO MASZYNY (ID_MAS, KOD_MAS, NAZWA_MAS, "
                                    "RODZAJ_MAS) VALUES (903, 'M-903', 'Frezarka', 0);"
                                    "INSERT INTO PRZEGLADY (ID_PRZ, ID_MAS_PRZ, "
                                    "DATA_NASTEPNEGO_PRZ) VALUES (903, 903, '2025-04-01')"));
             },
             [] { return inspections::DeleteInspection(QStringLiteral("903")) > 0; },
             [this] {
                 return one(QStringLiteral("select count(*) from PRZEGLADY where ID_PRZ = 903")) ==
                        QLatin1String("0");
             },
             busy, nullptr},
            {"a journalled write outside a transaction while a document session records",
             [=] {
                 contractor(904);
                 m_session.emplace();
             },
             [] {
                 return core::UpdateMap({{QStringLiteral("NAZWA_KNT"), QStringLiteral("'Sesja'")}},
                                        QStringLiteral("KONTRAHENCI"),
                                        QStringLiteral("WHERE ID_KNT = 904")) == 0;
             },
             [this] { return knt(904) == QLatin1String("Sesja"); }, busy,
             [this] { m_session->commit(); }},
            {"a record editor's save (the lock taken once the editor is open)",
             [this] { m_lockInWrite = true; },
             [this] {
                 dialogs.next([this](QDialog* editor) {
                     takeLock();
                     zelmtest::child<QLineEdit>(editor, "edNazwa")
                         ->setText(QStringLiteral("Hala 9"));
                     zelmtest::child<QAbstractButton>(editor, "sbOK")->click();
                     if (editor->isVisible())
                         zelmtest::child<QAbstractButton>(editor, "sbAnuluj")->click();
                 });
                 return Interface::EdcSimple<TfrMieEdc>(QStringLiteral("0"), nullptr, nullptr) > 0;
             },
             [this] {
                 return one(QStringLiteral("select count(*) from MIEJSCA where NAZWA_MIE = "
                                           "'Hala 9'")) == QLatin1String("1");
             },
             busy, nullptr},
            {"a document line stored at once",
             [this] {
                 script(
                     QStringLiteral("INSERT INTO ZAMOWIENIA (ID_ZAM, NUMER_ZAM, DATA_ZAM) "
                                    "VALUES (905, 'ZAM 905', '2025-04-01')"));
                 m_session.emplace();
             },
             [] {
                 return told([] {
                     return warehouse::InsertOrderItemRow(
                                {QStringLiteral("905"), QStringLiteral("2"), QStringLiteral("10"),
                                 QStringLiteral("4.6"), QStringLiteral("'23'"),
                                 QStringLiteral("24.6"), QStringLiteral("'Łożysko'"),
                                 QStringLiteral("'A-1'"), QStringLiteral("''"), QStringLiteral("0"),
                                 QStringLiteral("NULL"), QStringLiteral("''"), QStringLiteral("''"),
                                 QStringLiteral("''")}) > 0;
                 });
             },
             [this] {
                 return one(QStringLiteral("select count(*) from POZYCJE_ZAM where id_zam_poz = "
                                           "905")) == QLatin1String("1");
             },
             busy, [this] { m_session->commit(); }},
            {"a cancel's undo",
             [=] {
                 contractor(906);
                 m_session.emplace();
                 core::UpdateMap({{QStringLiteral("NAZWA_KNT"), QStringLiteral("'Zmiana'")}},
                                 QStringLiteral("KONTRAHENCI"),
                                 QStringLiteral("WHERE ID_KNT = 906"));
             },
             [this] {
                 if (m_session->cancel() == core::UndoResult::Undone)
                     return true;
                 m_session->tellFailure();
                 return false;
             },
             [this] { return knt(906) == QLatin1String("Przed"); }, busy,
             [this] { EXPECT_EQ(m_session->cancel(), core::UndoResult::Undone); }},
            {"a machine's delete: its row read, then the rows deleted",
             [this] {
                 script(
                     QStringLiteral("INSERT INTO MASZYNY (ID_MAS, KOD_MAS, NAZWA_MAS, "
                                    "RODZAJ_MAS) VALUES (907, 'M-907', 'Tokarka', 0)"));
             },
             [] { return machines::DeleteMachine(QStringLiteral("907")) == 1; },
             [this] {
                 return one(QStringLiteral("select count(*) from MASZYNY where ID_MAS = 907")) ==
                        QLatin1String("0");
             },
             busy, nullptr},
            {"a save with its check of what it overwrites",
             [=] {
                 contractor(908);
                 m_check.remember(QStringLiteral("KONTRAHENCI"), QStringLiteral("ID_KNT"),
                                  QStringLiteral("908"));
             },
             [this] {
                 core::WriteTransaction save(&m_check, {QStringLiteral("ADRES_KNT")},
                                             core::WriteFailedMessage);
                 if (!save.isOpen())
                     return false;
                 if (!dm->DoUpdate(QStringLiteral(
                         "UPDATE KONTRAHENCI SET ADRES_KNT = 'Radom' WHERE ID_KNT = 908"))) {
                     save.cancel();
                     return false;
                 }
                 return save.commit();
             },
             [this] { return knt(908, "ADRES_KNT") == QLatin1String("Radom"); }, busy,
             [this] { m_check.clear(); }},
        };
    }

    bool loggedIn() {
        const QString user = QStringLiteral(" from uzytkownicy where login_uzy = 'ADMINISTRATOR'");
        return one(QStringLiteral("select ostatnie_logowanie_uzy") + user) ==
                   platform::clock::Today().toString(Qt::ISODate) &&
               one(QStringLiteral("select zalogowany") + user) != QLatin1String("0");
    }

    // Runs every write, each on a fresh connection and as a new action of the clerk, while
    // the other workstation does what other says, and checks what each owes.
    void runEach(Other other) {
        for (const WritePath& p : paths()) {
            SCOPED_TRACE(p.what);
            reopen();
            db().setBusyTimeout(other == Other::LongHold
                                    ? kShortTimeoutMs
                                    : platform::db::Connection::DefaultBusyTimeoutMs);
            platform::db::forgetBusyWait();
            if (p.prepare)
                p.prepare();
            alerts.clear();
            m_other = other;
            if (other == Other::SteadyWriter)
                m_steady = std::make_unique<SteadyWriter>(path());
            else
                m_holder = std::make_unique<zelmtest::LockHolder>();
            if (!m_lockInWrite)
                takeLock();
            const int waitsRunOut = platform::db::busyWaitsRunOut();
            QElapsedTimer timer;
            timer.start();
            const bool wrote = p.write();
            const qint64 ms = timer.elapsed();
            const int waited = m_waits ? m_waits->count() : 0;
            m_waits.reset();
            switch (other) {
                case Other::ShortHold:
                    EXPECT_TRUE(wrote);
                    // It waited for the lock to come free.
                    EXPECT_GE(waited, 1);
                    EXPECT_EQ(platform::db::busyWaitsRunOut(), waitsRunOut);
                    EXPECT_TRUE(alerts.empty()) << alertTexts().join(" / ").toStdString();
                    break;
                case Other::SteadyWriter:
                    EXPECT_TRUE(wrote);
                    // No wait ran out; the write met the other's locks and tried again every
                    // few milliseconds.
                    EXPECT_EQ(platform::db::busyWaitsRunOut(), waitsRunOut);
                    EXPECT_TRUE(alerts.empty()) << alertTexts().join(" / ").toStdString();
                    EXPECT_GE(m_steady->holdsWaitedUnder(), 1);
                    EXPECT_LE(m_steady->longestSleep(), 5);
                    EXPECT_FALSE(m_steady->failed()) << "the other workstation's write failed";
                    break;
                case Other::LongHold:
                    EXPECT_FALSE(wrote);
                    EXPECT_GE(ms, kShortTimeoutMs - 50);
                    EXPECT_EQ(alertTexts(), p.boxes);
                    break;
            }
            EXPECT_TRUE(m_taken) << "the other workstation never took its lock";
            m_holder.reset();
            m_steady.reset();
            m_taken = false;
            m_lockInWrite = false;
            platform::db::forgetBusyWait();
            EXPECT_EQ(p.written(), other != Other::LongHold);
            EXPECT_EQ(db().transactionLevel(), 0);
            // Every dialog the write was to meet came.
            EXPECT_EQ(platform::ui::pendingModalHandlers(), 0);
            platform::ui::clearModalHandlers();
            if (p.finish)
                p.finish();
            form.reset();
        }
    }

    // The other workstation begins what m_other says (once per write).
    // A short hold ends once the write has begun to wait for it (the other workstation ended),
    // however late the write begins on a busy machine.
    void takeLock() {
        ASSERT_TRUE(m_other == Other::SteadyWriter
                        ? m_steady->start()
                        : m_holder->holdWriteLockFor(path(), kHoldUntilEndedMs));
        if (m_other == Other::ShortHold)
            m_waits.emplace([this] { m_holder->kill(); });
        m_taken = true;
    }

    Other m_other = Other::ShortHold;
    std::unique_ptr<zelmtest::LockHolder> m_holder;
    std::unique_ptr<SteadyWriter> m_steady;
    // Set by a write's prepare when the write takes the lock itself, past its own opening.
    bool m_lockInWrite = false;
    bool m_taken = false;
    // The waits of the write under a short hold.
    std::optional<zelmtest::WaitsSeen> m_waits;
    std::optional<core::DocumentSession> m_session;
    core::SaveCheck m_check;
};

}  // namespace

TEST_F(WritesUnderAnotherWriterTest, EachWriteWaitsForAHoldShorterThanTheBusyTimeout) {
    runEach(Other::ShortHold);
}

TEST_F(WritesUnderAnotherWriterTest, EachWriteFindsTheMomentsBetweenASteadyWritersCommits) {
    runEach(Other::SteadyWriter);
}

TEST_F(WritesUnderAnotherWriterTest, AHoldPastTheBusyTimeoutIsToldOnceAndNothingIsWritten) {
    runEach(Other::LongHold);
}
