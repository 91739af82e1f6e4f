// Measures what document sessions cost: cancelling a document of 200 changed rows
// (updates, inserts and deletes, each saved in a write of its own, as an editor and its
// detail tabs save them), and one save with a document open (holding 200 changed rows)
// against the same save on a twin database with none. The two saves alternate, so that
// both meet the same load of the disk; the counters give their mean times and the ratio.
// Last, a save that first checks what it overwrites (the row read again by its key inside
// the save's transaction) against the same save without the check. And one save (a read of
// its row, then the update, as a checked save does) while another connection writes the same
// file: none, steadily (about 50 commits a second, each holding the write lock 12 ms), or
// holding the lock 200 ms with pauses of 4 ms; the counters give the median and the worst
// time of a save and how many failed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "core/DMMaszynyUnit.h"
#include "core/DocumentSession.h"
#include "core/NewDatabase.h"
#include "core/SaveCheck.h"
#include "core/uConst.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace {

constexpr int kRows = 10000;

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<core::TDMMaszyny> dm;
    platform::db::Connection twin;

    Fixture() {
        qputenv("ZELM_HOME", QFile::encodeName(dir.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/local")));
        QDir(dir.path()).mkpath(QStringLiteral("db"));
        const QString path = core::ProgramPath(core::DatabaseFile);
        core::CreateNewDatabase(path, QStringLiteral("haslo"));
        platform::db::Connection db;
        db.open(path);
        db.executeScript(QStringLiteral(
            "CREATE TABLE BENCH_POZ (ID_POZ INTEGER PRIMARY KEY AUTOINCREMENT, ID_DOK_POZ "
            "INTEGER, OPIS_POZ TEXT(100) COLLATE POLISH_NOCASE, ILOSC_POZ REAL, DATA_POZ "
            "DATETIME)"));
        db.beginTransaction();
        platform::db::Query insert(&db);
        insert.setSql(
            QStringLiteral("insert into BENCH_POZ (ID_DOK_POZ, OPIS_POZ, ILOSC_POZ, DATA_POZ) "
                           "values (:DOK, :OPIS, :ILOSC, '2024-03-05')"));
        for (int i = 1; i <= kRows; ++i) {
            insert.setParam(QStringLiteral("DOK"), i / 20);
            insert.setParam(QStringLiteral("OPIS"), QStringLiteral("pozycja %1").arg(i));
            insert.setParam(QStringLiteral("ILOSC"), i * 0.5);
            insert.execSql();
        }
        db.commit();
        db.close();
        const QString twinPath = dir.filePath(QStringLiteral("db/blizniak.mdb"));
        QFile::copy(path, twinPath);
        twin.open(twinPath);
        dm = std::make_unique<core::TDMMaszyny>();
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// 200 rows changed by 200 writes: 100 updated, 50 inserted, 50 deleted.
void change200Rows(core::TDMMaszyny& dm, int round) {
    for (int i = 0; i < 100; ++i) {
        dm.DoUpdate(QStringLiteral("update BENCH_POZ set ILOSC_POZ = %1, OPIS_POZ = 'zmiana' "
                                   "where ID_POZ = %2")
                        .arg(round + i)
                        .arg(1000 + i));
    }
    for (int i = 0; i < 50; ++i) {
        dm.DoInsert(QStringLiteral("insert into BENCH_POZ (ID_DOK_POZ, OPIS_POZ, ILOSC_POZ) "
                                   "values (9999, 'nowa', %1)")
                        .arg(i));
    }
    for (int i = 0; i < 50; ++i)
        dm.DoDelete(QStringLiteral("delete from BENCH_POZ where ID_POZ = %1").arg(5000 + i));
}

void BM_CancelDocumentOf200Rows(benchmark::State& state) {
    core::TDMMaszyny& dm = *fixture().dm;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<core::DocumentSession>();
        change200Rows(dm, ++round);
        state.ResumeTiming();
        if (session->cancel() != core::UndoResult::Undone)
            state.SkipWithError("the undo was refused");
    }
}

// One save as the editor makes it: an immediate transaction around the update.
void save(platform::db::Connection& db, int n) {
    db.beginTransaction();
    db.execute(QStringLiteral("update BENCH_POZ set ILOSC_POZ = %1, DATA_POZ = '2024-04-01' "
                              "where ID_POZ = 7000")
                   .arg(n));
    db.commit();
}

void BM_SaveInDocumentAgainstPlain(benchmark::State& state) {
    Fixture& f = fixture();
    auto session = std::make_unique<core::DocumentSession>();
    change200Rows(*f.dm, 0);
    using Clock = std::chrono::steady_clock;
    Clock::duration plain{};
    Clock::duration inDocument{};
    int n = 0;
    for (auto _ : state) {
        ++n;
        const auto t0 = Clock::now();
        save(f.twin, n);
        const auto t1 = Clock::now();
        save(f.dm->ADOConnection, n);
        inDocument += Clock::now() - t1;
        plain += t1 - t0;
    }
    session->cancel();
    const auto micro = [n](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / std::max(n, 1);
    };
    state.counters["plain_us"] = micro(plain);
    state.counters["in_document_us"] = micro(inDocument);
    state.counters["ratio"] = micro(inDocument) / std::max(micro(plain), 1e-9);
}

void BM_SaveWithCheckAgainstPlain(benchmark::State& state) {
    Fixture& f = fixture();
    platform::db::Connection& db = f.dm->ADOConnection;
    const QStringList written{QStringLiteral("ILOSC_POZ"), QStringLiteral("DATA_POZ")};
    // The checked save writes a row of its own, watched by the check; the plain one another.
    core::SaveCheck check;
    check.remember(QStringLiteral("BENCH_POZ"), QStringLiteral("ID_POZ"), QStringLiteral("7001"));
    using Clock = std::chrono::steady_clock;
    Clock::duration plain{};
    Clock::duration checked{};
    int n = 0;
    for (auto _ : state) {
        ++n;
        const auto t0 = Clock::now();
        save(db, n);
        const auto t1 = Clock::now();
        db.beginTransaction();
        if (!check.verify(written)) {
            state.SkipWithError("the check found a change");
            db.rollback();
            break;
        }
        db.execute(QStringLiteral("update BENCH_POZ set ILOSC_POZ = %1, DATA_POZ = '2024-04-01' "
                                  "where ID_POZ = 7001")
                       .arg(n));
        db.commit();
        checked += Clock::now() - t1;
        plain += t1 - t0;
        // The editor would close here; the next round remembers the row anew, untimed.
        state.PauseTiming();
        check.refresh();
        state.ResumeTiming();
    }
    const auto micro = [n](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / std::max(n, 1);
    };
    state.counters["plain_us"] = micro(plain);
    state.counters["checked_us"] = micro(checked);
    state.counters["ratio"] = micro(checked) / std::max(micro(plain), 1e-9);
}

// Another workstation: its own connection, committing again and again, each commit holding the
// write lock holdMs, then pausing pauseMs.
class SteadyWriter {
public:
    SteadyWriter(const QString& path, int holdMs, int pauseMs) {
        m_thread = std::thread([this, path, holdMs, pauseMs] {
            sqlite3* db = nullptr;
            sqlite3_open(QFile::encodeName(path).constData(), &db);
            sqlite3_busy_timeout(db, 10000);
            while (!m_stop) {
                if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
                    sqlite3_exec(db,
                                 "UPDATE BENCH_POZ SET ILOSC_POZ = ILOSC_POZ + 1 WHERE ID_POZ = 1",
                                 nullptr, nullptr, nullptr);
                    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            }
            sqlite3_close(db);
        });
    }
    ~SteadyWriter() {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Arguments: the other connection's hold and pause in ms (a hold of 0: no other writer).
void BM_SaveUnderAnotherWriter(benchmark::State& state) {
    Fixture& f = fixture();
    platform::db::Connection& db = f.dm->ADOConnection;
    const int holdMs = static_cast<int>(state.range(0));
    const int pauseMs = static_cast<int>(state.range(1));
    std::unique_ptr<SteadyWriter> writer;
    if (holdMs > 0)
        writer =
            std::make_unique<SteadyWriter>(core::ProgramPath(core::DatabaseFile), holdMs, pauseMs);
    std::mt19937 random(7);
    std::vector<double> times;
    int failed = 0;
    int n = 0;
    for (auto _ : state) {
        // The saves come at any moment of the other's writes.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 20));
        // Each save is a new action of the clerk, with a wait of its own.
        platform::db::forgetBusyWait();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        try {
            db.beginTransaction();
            db.select(QStringLiteral("select ILOSC_POZ from BENCH_POZ where ID_POZ = 7002"));
            db.execute(
                QStringLiteral("update BENCH_POZ set ILOSC_POZ = %1 where ID_POZ = 7002").arg(++n));
            db.commit();
        } catch (const platform::db::DbError&) {
            ++failed;
            if (db.transactionLevel() > 0)
                db.rollback();
        }
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    writer.reset();
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times.empty() ? 0.0 : times[times.size() / 2];
    state.counters["worst_ms"] = times.empty() ? 0.0 : times.back();
    state.counters["failed"] = failed;
}

}  // namespace

BENCHMARK(BM_CancelDocumentOf200Rows)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SaveInDocumentAgainstPlain)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_SaveWithCheckAgainstPlain)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_SaveUnderAnotherWriter)
    ->ArgNames({"hold_ms", "pause_ms"})
    ->Args({0, 0})
    ->Args({12, 8})
    ->Args({200, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);
