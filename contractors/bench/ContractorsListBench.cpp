// The contractors module's list over 20,000 contractors that performed 1,000,000 repairs:
// opening the list (statement, rows into the grid, first paint) against listing the same
// contractors from KONTRAHENCI alone in the same run, and the contractor picker to its first
// rows. The counter "ratio" is the module's time over the plain listing's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>

#include "bench/support/BenchHome.h"
#include "bench/support/WindowBenchmarks.h"
#include "contractors/ufmKntLst.h"
#include "contractors/ufmKntMain.h"
#include "core/DMMaszynyUnit.h"
#include "core/NewDatabase.h"
#include "framework/uxfmLst.h"
#include "platform/db/Connection.h"
#include "platform/grid/XDBGrid.h"

namespace {

constexpr int kContractors = 20000;
constexpr int kRepairs = 1000000;

struct Program {
    bench::BenchHome home;
    std::unique_ptr<core::TDMMaszyny> dm;

    Program() {
        const QString file = home.databasePath();
        {
            platform::db::Connection db;
            db.open(file);
            db.beginTransaction();
            db.execute(
                QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO KONTRAHENCI (KOD_KNT, NAZWA_KNT, ADRES_KNT, TELEFON_KNT, "
                    "EMAIL_KNT, "
                    "OSOBA_KNT, TYP_SER_KNT) SELECT 'K' || i, 'Serwis ' || i || ' Sp. z o.o.', "
                    "'ul. Przemysłowa ' || (i % 200), '+48 ' || (100000000 + i), 'biuro' || i || "
                    "'@firma.pl', 'Jan Kowalski', -1 FROM n")
                    .arg(kContractors));
            db.execute(
                QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO NAPRAWY (fk_knt, koszt_nap) SELECT 2 + (i % %2), (i % 500) * 1.5 "
                    "FROM n")
                    .arg(kRepairs)
                    .arg(kContractors));
            db.commit();
        }
        dm = std::make_unique<core::TDMMaszyny>();
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
    }
};

Program& program() {
    static Program instance;
    return instance;
}

// Mean times of the two openings, for the ratio.
double plainMs = 0;

// The same contractors listed from the table alone, by a list frame with the same texts.
class PlainContractorList : public TxfmLst {
public:
    PlainContractorList(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
        KeyField = QStringLiteral("id_knt");
        SetView(QStringLiteral("KONTRAHENCI"), QStringLiteral("id_knt"));
        for (const char* field : {"kod_knt", "nazwa_knt", "telefon_knt", "adres_knt", "nip_knt",
                                  "email_knt", "regon_knt", "fax_knt", "osoba_knt", "opis_knt"})
            AddColumn(QLatin1String(field), QLatin1String(field), 110);
        SetSortField(QStringLiteral("nazwa_knt"));
    }

protected:
    void FillAddConditions(int, QStringList& addConditions) override {
        addConditions << QStringLiteral("id_knt > 1");
    }
};

// Opens the frame, shows and paints it; the milliseconds it took.
template <class T>
double openMs(benchmark::State& state) {
    QElapsedTimer timer;
    timer.start();
    core::TStringMap params;
    auto frame = std::make_unique<T>(&params, nullptr);
    frame->Init();
    frame->resize(1000, 700);
    frame->show();
    frame->repaint();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    state.counters["rows"] = frame->qMain->RecordCount();
    state.PauseTiming();
    frame.reset();
    QApplication::processEvents();
    state.ResumeTiming();
    return ms;
}

void BM_PlainContractors(benchmark::State& state) {
    program();
    double total = 0;
    for (auto _ : state)
        total += openMs<PlainContractorList>(state);
    plainMs = total / static_cast<double>(state.iterations());
}

// The module's list: construction, Init (the list and both tabs), first paint.
void BM_ContractorsModule(benchmark::State& state) {
    program();
    double total = 0;
    for (auto _ : state)
        total += openMs<contractors::TfmKntMain>(state);
    if (plainMs > 0)
        state.counters["ratio"] = total / static_cast<double>(state.iterations()) / plainMs;
}

// The contractor picker (the contractors list the other modules open to choose one): its
// construction, Init and first paint.
void BM_ContractorPicker(benchmark::State& state) {
    program();
    for (auto _ : state) {
        core::TStringMap params;
        auto picker = std::make_unique<contractors::TfmKntLst>(&params, nullptr);
        picker->Init();
        picker->resize(1000, 700);
        picker->show();
        picker->repaint();
        state.counters["first rows"] = picker->qMain->FetchedCount();
        state.PauseTiming();
        picker.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// For comparison: the module's statement alone, run and read by the connection.
void BM_ModuleStatement(benchmark::State& state) {
    program();
    for (auto _ : state) {
        auto rows = program().dm->ADOConnection.select(
            QStringLiteral("SELECT * FROM qKontrahenci WHERE (id_knt > 1) ORDER BY nazwa_knt"));
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(BM_ModuleStatement)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PlainContractors)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ContractorsModule)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ContractorPicker)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWindowBenchmarks(argc, argv, [] { program(); });
}
