// The inspections module over 100,000 inspections of 5,000 machines with locations and
// media: opening it (statement, rows into the grid, the parts tabs, first paint) against
// listing the same PRZEGLADY rows by a plain list frame in the same run. The counter
// "ratio" is the module's time over the plain listing's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

#include "bench/support/WindowBenchmarks.h"
#include "core/DMMaszynyUnit.h"
#include "core/NewDatabase.h"
#include "framework/TxDataSet.h"
#include "framework/uxfmLst.h"
#include "inspections/ufmPrzeglady.h"
#include "platform/db/Connection.h"
#include "platform/grid/XDBGrid.h"

namespace {

constexpr int kMachines = 5000;
constexpr int kInspections = 100000;

// The database and data module shared by all the benchmarks. Members are destroyed in reverse
// order, so dm goes before dir removes the files under it.
struct Program {
    QTemporaryDir dir;
    std::unique_ptr<core::TDMMaszyny> dm;

    Program() {
        qputenv("ZELM_HOME", dir.path().toUtf8());
        QDir(dir.path()).mkpath(QStringLiteral("db"));
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        const QString file = dir.filePath(QStringLiteral("db/maszyny.mdb"));
        core::CreateNewDatabase(file, QStringLiteral("Bench-Haslo1"));
        {
            // This connection lives only in the block, so it is gone before the data module below
            // starts on the database.
            platform::db::Connection db;
            db.open(file);
            // Builds the head of a statement: a table n whose column i runs from 1 to count, for
            // the INSERT ... SELECT appended to it. series(3) yields the rows 1, 2 and 3; a count
            // below 1 would still yield the row 1.
            const auto series = [](int count) {
                return QStringLiteral(
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < %1) ")
                    .arg(count);
            };
            QElapsedTimer fill;
            fill.start();
            // One transaction spans all the inserts, so that SQLite commits once and not after
            // each statement.
            db.beginTransaction();
            db.executeScript(
                series(kMachines) +
                QStringLiteral("INSERT INTO MASZYNY (KOD_MAS, NAZWA_MAS, NR_FABRYCZNY_MAS, "
                               "RODZAJ_MAS) SELECT 'M' || i, 'Maszyna ' || i, 'F' || i, "
                               "i % 4 FROM n;"));
            // A permanent location for each machine, a running temporary one for every
            // fifth.
            db.executeScript(
                series(kMachines) +
                QStringLiteral("INSERT INTO LOKALIZACJE (ID_MAS_LOK, MIEJSCE_LOK, "
                               "STALA_LOK, DATA_OD_LOK) SELECT i, 'Hala ' || (i % 40), "
                               "'tak', '2020-01-01' FROM n;"));
            // 1,000 rows, with i * 5 naming machines 5, 10 and so on up to 5,000. That relies on
            // MASZYNY numbering its rows from 1 without gaps.
            db.executeScript(
                series(kMachines / 5) +
                QStringLiteral("INSERT INTO LOKALIZACJE (ID_MAS_LOK, MIEJSCE_LOK, "
                               "STALA_LOK, DATA_OD_LOK) SELECT i * 5, 'Serwis', 'nie', "
                               "'2024-01-01' FROM n;"));
            // 1 + i % 5000 gives each machine 20 inspections: i = 7 and i = 5007 both go to
            // machine 8. Every fifth row has no completion date, and since 5 divides 5,000 these
            // rows fall on the same machines (1, 6, 11 and so on), which have no completed
            // inspection. arg() replaces only %1, as the other percent signs are followed by a
            // space.
            db.executeScript(
                series(kInspections) +
                QStringLiteral(
                    "INSERT INTO PRZEGLADY (ID_MAS_PRZ, DATA_NASTEPNEGO_PRZ, DATA_WYK_PRZ, "
                    "KOSZT_PRZ, KOSZT_CZESCI_PRZ, KOSZT_ROB_PRZ, CZAS_PRZ, CZAS_POS_PRZ, "
                    "WYKONAWCA_PRZ, ZAKRES_PRZ) SELECT 1 + i % %1, date('2015-01-01', '+' "
                    "|| (i % 3650) || ' days'), CASE WHEN i % 5 = 0 THEN NULL ELSE "
                    "date('2015-01-01', '+' || (i % 3650) || ' days') END, i % 900, "
                    "i % 300, i % 600, i % 500, i % 700, 'Kowalski Jan', 'Przegląd "
                    "okresowy ' || i FROM n;")
                    .arg(kMachines));
            // Media on every tenth inspection.
            db.executeScript(
                series(kInspections / 10) +
                QStringLiteral("INSERT INTO MEDIA (ID_PRZ_MED, WARTOSC_MED, ILOSC_MED) "
                               "SELECT i * 10, 12.5, 3 FROM n;"));
            db.commit();
            // Gathers table statistics for SQLite's query planner, so it has to follow the
            // inserts.
            db.execute(QStringLiteral("ANALYZE"));
            std::printf("database filled in %lld ms\n", static_cast<long long>(fill.elapsed()));
        }
        dm = std::make_unique<core::TDMMaszyny>();
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
    }
};

// Creates the database on the first call and returns the same one afterwards. main() hands a call
// to the runner, and each benchmark calls it before its loop, so the filling is not timed.
Program& program() {
    static Program instance;
    return instance;
}

// Average of BM_PlainInspections in milliseconds, kept for BM_InspectionsModule. It stays 0 when
// the plain listing has not run, and no ratio is reported then.
double plainMs = 0;

// The same inspections listed from the table alone, newest first, by a list frame with as
// many columns.
class PlainInspectionList : public TxfmLst {
public:
    PlainInspectionList(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
        KeyField = QStringLiteral("id_prz");
        SetView(QStringLiteral("PRZEGLADY"), QStringLiteral("id_prz"));
        for (const char* field : {"id_prz",
                                  "data_nastepnego_prz",
                                  "data_wyk_prz",
                                  "data_zatrzymania_prz",
                                  "koszt_prz",
                                  "koszt_czesci_prz",
                                  "koszt_rob_prz",
                                  "czas_prz",
                                  "czas_pos_prz",
                                  "wykonawca_prz",
                                  "wykonawca2_prz",
                                  "wykonawca3_prz",
                                  "wykonawca4_prz",
                                  "wykonawca5_prz",
                                  "dopuszczenie_prz",
                                  "gwarancja_prz",
                                  "uwagi_prz",
                                  "zakres_prz",
                                  "wykonane_prace_prz",
                                  "wymagane_naprawy_prz",
                                  "nr_faktury_prz",
                                  "id_mas_prz",
                                  "id_tprz_prz",
                                  "fk_knt",
                                  "id_udtknt_prz",
                                  "id_zgl_prz",
                                  "id_pgr_prz",
                                  "id_praodb_prz",
                                  "stan_licznika_prz",
                                  "remont_prz"})
            AddColumn(QLatin1String(field), QLatin1String(field), 100);
        SetSortField(QStringLiteral("id_prz"), false);
    }
};

// Returns the milliseconds from before the widget's construction to the end of its first paint.
// Open must return the widget together with a function that counts its rows. The benchmark library
// keeps its own time as well, from which the pause excludes the clean-up.
template <class Open>
double timedMs(benchmark::State& state, Open open) {
    QElapsedTimer timer;
    timer.start();
    auto [widget, rows] = open();
    widget->resize(1280, 800);
    widget->show();
    // repaint() paints at once, where update() would only queue the paint for later event
    // processing, outside the measured time.
    widget->repaint();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // Counted after the clock is read, and before the delete, because rows() uses the frame.
    state.counters["rows"] = rows();
    state.PauseTiming();
    delete widget;
    // Works off events still pending after the delete so that they do not fall into the next
    // iteration.
    QApplication::processEvents();
    state.ResumeTiming();
    return ms;
}

void BM_PlainInspections(benchmark::State& state) {
    program();
    double total = 0;
    for (auto _ : state)
        total += timedMs(state, [] {
            core::TStringMap params;
            auto* frame = new PlainInspectionList(&params, nullptr);
            frame->Init();
            return std::pair<QWidget*, std::function<int()>>(
                frame, [frame] { return frame->qMain->RecordCount(); });
        });
    plainMs = total / static_cast<double>(state.iterations());
}

// The module: construction (filter, list, search columns, details, the three parts lists)
// and first paint.
void BM_InspectionsModule(benchmark::State& state) {
    program();
    double total = 0;
    for (auto _ : state)
        total += timedMs(state, [] {
            auto* frame = new inspections::TfmPrzeglady(nullptr);
            return std::pair<QWidget*, std::function<int()>>(
                frame, [frame] { return frame->qPrzeglady->RecordCount(); });
        });
    // Average over average: 1,200 ms in 5 iterations is 240, and against a plainMs of 80 the ratio
    // is 3.
    if (plainMs > 0)
        state.counters["ratio"] = total / static_cast<double>(state.iterations()) / plainMs;
}

// For comparison: the module's statement alone, run and read by the connection.
void BM_ModuleStatement(benchmark::State& state) {
    program();
    for (auto _ : state) {
        auto rows = program().dm->ADOConnection.select(
            QStringLiteral("SELECT * FROM qPrzeglady ORDER BY id_prz DESC"));
        benchmark::DoNotOptimize(rows);
    }
}

// Benchmarks run in the order registered here, and the plain listing has to come before the module
// for the ratio to exist. The fixed iteration counts stop the library from choosing its own.
BENCHMARK(BM_ModuleStatement)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainInspections)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_InspectionsModule)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWindowBenchmarks(argc, argv, [] { program(); });
}
