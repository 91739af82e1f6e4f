// Measures the data module's opening with the question whether the file is the program's
// database (what the start does before the login window) on a program file of about 200 MB,
// as a start meets it: alone, beside an empty -journal, beside a -shm left over by a
// program that ran it in WAL mode, and with the hot journal of a writer that died (the
// start recovers it, so each run gets the file and its journal again, untimed).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <memory>

#include "bench/support/BenchHome.h"
#include "core/DMMaszynyUnit.h"
#include "platform/db/Connection.h"

namespace {

enum class Beside { Nothing, EmptyJournal, LeftoverShm, HotJournal };

// The history's rows (about 260 bytes each) that make the file about 200 MB.
constexpr int kHistoryRows = 700000;

struct BigFile {
    bench::BenchHome home;
    QString path = home.databasePath();
    // The file and the hot journal a writer that died over it left, to put back before
    // each run of the hot journal's case.
    QString killed = home.filePath(QStringLiteral("zabity.mdb"));

    BigFile() {
        platform::db::Connection db;
        db.open(path);
        db.executeScript(
            bench::Series(kHistoryRows) +
            QStringLiteral("INSERT INTO HISTORIA (MODUL, AKCJA, KOD, FK_UZT, REC_ID) SELECT n % "
                           "5 + 1, n % 3, printf('Maszyna %0240d', n), 1, n FROM s"));
        db.close();
        // A writer with a page cache of two pages writes most of its transaction into the
        // file before its commit; killed there, it leaves the file and its hot journal.
        platform::db::Connection writer;
        writer.open(path);
        writer.executeScript(QStringLiteral(
            "PRAGMA cache_size = 2; BEGIN; UPDATE HISTORIA SET KOD = upper(KOD) WHERE ID <= "
            "40000"));
        copy(path, killed);
        copy(path + QStringLiteral("-journal"), killed + QStringLiteral("-journal"));
        writer.executeScript(QStringLiteral("ROLLBACK"));
    }

    static void copy(const QString& from, const QString& to) {
        QFile::remove(to);
        QFile::copy(from, to);
    }

    // Puts beside the file what the case needs (the start may have removed it).
    void place(Beside beside) {
        const QString journal = path + QStringLiteral("-journal");
        const QString shm = path + QStringLiteral("-shm");
        switch (beside) {
            case Beside::Nothing:
                break;
            case Beside::EmptyJournal:
                QFile(journal).open(QIODevice::WriteOnly);
                break;
            case Beside::LeftoverShm: {
                QFile file(shm);
                if (file.size() == 0 && file.open(QIODevice::WriteOnly))
                    file.write(QByteArray(32768, '\0'));
                break;
            }
            case Beside::HotJournal:
                copy(killed, path);
                copy(killed + QStringLiteral("-journal"), journal);
                break;
        }
    }
};

BigFile& bigFile() {
    static BigFile file;
    return file;
}

void BM_Start(benchmark::State& state, Beside beside) {
    BigFile& file = bigFile();
    for (auto _ : state) {
        state.PauseTiming();
        file.place(beside);
        state.ResumeTiming();
        auto dm = std::make_unique<core::TDMMaszyny>();
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
        const bool started = dm->SharedConnection() != nullptr;
        dm.reset();
        core::DMMaszyny = nullptr;
        if (!started) {
            state.SkipWithError("the start failed");
            break;
        }
    }
    state.counters["file_MB"] = static_cast<double>(QFileInfo(file.path).size()) / 1e6;
}
BENCHMARK_CAPTURE(BM_Start, plain, Beside::Nothing)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Start, empty_journal, Beside::EmptyJournal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Start, leftover_shm, Beside::LeftoverShm)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Start, hot_journal, Beside::HotJournal)->Unit(benchmark::kMillisecond);

}  // namespace
