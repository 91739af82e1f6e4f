// Measures a list frame over qKontrahenci with 100,000 contractors in a new database: from
// Init to the first painted rows (old and new grid), a sort by a click on the name title
// (against a plain binary sort of the same texts),
// a search typed into the search bar that leaves 100 rows, and the memory the open list
// takes. "--analyze" gives the database the statistics of ANALYZE first.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "bench/support/BenchHome.h"
#include "bench/support/WindowBenchmarks.h"
#include "core/DMMaszynyUnit.h"
#include "core/NewDatabase.h"
#include "framework/uxfmLst.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/Connection.h"
#include "platform/grid/TxGridView.h"
#include "platform/grid/XDBGrid.h"

namespace {

constexpr int kRows = 100000;
// Names of this stem are given to exactly 100 contractors.
const QString kRareStem = QStringLiteral("Żurawie");

// Heap memory in use by the process, in bytes.
double heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The program folder with a new database holding the contractors, and the data module on it.
struct Program {
    bench::BenchHome home;
    std::unique_ptr<core::TDMMaszyny> dm;

    Program() {
        const QString file = home.databasePath();
        {
            platform::db::Connection db;
            db.open(file);
            fill(db);
            // "--analyze": with the statistics of ANALYZE, which a new database lacks.
            if (QCoreApplication::arguments().contains(QStringLiteral("--analyze")))
                db.executeScript(QStringLiteral("ANALYZE;"));
        }
        dm = std::make_unique<core::TDMMaszyny>();
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
    }

    static void fill(platform::db::Connection& db) {
        const QStringList stems = {QStringLiteral("Łopaty"),       QStringLiteral("Zbiorniki"),
                                   QStringLiteral("Ćwiartowanie"), QStringLiteral("Sprężarki"),
                                   QStringLiteral("Tokarnia"),     QStringLiteral("Frezy"),
                                   QStringLiteral("Ładowarki"),    QStringLiteral("Piły"),
                                   QStringLiteral("Wiertła"),      QStringLiteral("Serwis")};
        QRandomGenerator random(7);
        db.beginTransaction();
        for (int i = 0; i < kRows; ++i) {
            platform::db::Params p;
            const QString stem = i % 1000 == 0 ? kRareStem : stems[random.bounded(stems.size())];
            p.insert(QStringLiteral(":K"), QStringLiteral("K%1").arg(i, 6, 10, QLatin1Char('0')));
            p.insert(QStringLiteral(":N"), stem + QStringLiteral(" Sp. z o.o. ") +
                                               QString::number(random.bounded(1000000)));
            p.insert(QStringLiteral(":A"), QStringLiteral("ul. Przemysłowa %1, 00-%2 Miasto")
                                               .arg(random.bounded(200))
                                               .arg(random.bounded(1000), 3, 10, QLatin1Char('0')));
            p.insert(QStringLiteral(":T"),
                     QStringLiteral("+48 %1").arg(random.bounded(1000000000)));
            p.insert(QStringLiteral(":P"), QStringLiteral("%1").arg(random.bounded(1000000000), 10,
                                                                    10, QLatin1Char('0')));
            p.insert(QStringLiteral(":E"), QStringLiteral("biuro%1@firma.pl").arg(i));
            p.insert(QStringLiteral(":O"), QStringLiteral("Jan Kowalski"));
            db.execute(QStringLiteral("INSERT INTO KONTRAHENCI (KOD_KNT, NAZWA_KNT, ADRES_KNT, "
                                      "TELEFON_KNT, NIP_KNT, EMAIL_KNT, OSOBA_KNT, TYP_SER_KNT) "
                                      "VALUES (:K, :N, :A, :T, :P, :E, :O, -1)"),
                       p);
        }
        db.commit();
    }
};

Program& program() {
    static Program instance;
    return instance;
}

// The contractors list as a module writes it; with the newer grid when asked.
class TfmKntLst : public TxfmLst {
public:
    TfmKntLst(core::TStringMap* params, QWidget* owner, bool newGrid) : TxfmLst(params, owner) {
        KeyField = QStringLiteral("id_knt");
        if (newGrid)
            UseNewGrid();
        SetView(QStringLiteral("qKontrahenci"), QStringLiteral("id_knt"));
        AddColumn(QStringLiteral("kod_knt"), QStringLiteral("Kod"), 80);
        AddColumn(QStringLiteral("nazwa_knt"), QStringLiteral("Nazwa"), 240);
        AddColumn(QStringLiteral("adres_knt"), QStringLiteral("Adres"), 220);
        AddColumn(QStringLiteral("telefon_knt"), QStringLiteral("Telefon"), 100);
        AddColumn(QStringLiteral("nip_knt"), QStringLiteral("NIP"), 90);
        AddColumn(QStringLiteral("typ_knt_text"), QStringLiteral("Typ"), 120);
        AddColumn(QStringLiteral("id_knt"), QStringLiteral("Id"), 50);
        SetSortField(QStringLiteral("kod_knt"));
        resize(1000, 700);
    }
};

std::unique_ptr<TfmKntLst> openList(core::TStringMap& params, bool newGrid) {
    auto frame = std::make_unique<TfmKntLst>(&params, nullptr, newGrid);
    frame->Init();
    frame->show();
    frame->repaint();
    return frame;
}

// From Init (the query run, its first rows handed to the grid) to the first rows painted;
// the memory counter is what the open list adds to the process once every row is read.
void BM_OpenAndPaint(benchmark::State& state) {
    program();
    const bool newGrid = state.range(0) != 0;
    double added = 0;
    int shown = 0;
    int rows = 0;
    for (auto _ : state) {
        core::TStringMap params;
        const double before = heapInUse();
        auto frame = openList(params, newGrid);
        state.PauseTiming();
        shown = frame->qMain->FetchedCount();
        rows = frame->qMain->RecordCount();
        added = heapInUse() - before;
        frame.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["list_MB"] = added / (1024.0 * 1024.0);
    state.counters["rows_first"] = shown;
    state.counters["rows"] = rows;
}

// From Init until every row is read by the slices the event loop runs (the list can be
// used meanwhile).
void BM_OpenAndReadAll(benchmark::State& state) {
    program();
    int rows = 0;
    for (auto _ : state) {
        core::TStringMap params;
        auto frame = openList(params, false);
        while (frame->qMain->Fetching())
            QApplication::processEvents();
        rows = frame->qMain->FetchedCount();
        state.PauseTiming();
        frame.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

// A click on the name title of the open list: the grid sorts the rows it holds (Polish
// order, on sort keys built for the column on the first click after new rows) and paints
// them; the statement does not run again. Each iteration starts from rows just read (all
// of them: a click before the last slice reads the rest first), so the keys are built
// every time.
void BM_TitleClickSort(benchmark::State& state) {
    core::TStringMap params;
    auto frame = openList(params, false);
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        frame->RefreshList(0);
        frame->qMain->FetchAll();
        QApplication::processEvents();
        state.ResumeTiming();
        frame->dbMain->TitleClick(2);
        frame->dbMain->viewport()->repaint();
    }
}

// For the ratio: a plain binary sort (QString's operator<) of the same column's texts.
void BM_BinarySortOfNames(benchmark::State& state) {
    const auto rows = program().dm->ADOConnection.select(
        QStringLiteral("SELECT nazwa_knt FROM qKontrahenci ORDER BY kod_knt"));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QString> names;
        names.reserve(rows.rows.size());
        for (const auto& row : rows.rows)
            names.push_back(row[0].toString());
        state.ResumeTiming();
        std::sort(names.begin(), names.end());
        benchmark::DoNotOptimize(names);
    }
}

// Typing the search text that leaves 100 rows (the search runs on each change of the
// text; here the whole word arrives at once, as when it is pasted).
void BM_SearchTo100Rows(benchmark::State& state) {
    core::TStringMap params;
    auto frame = openList(params, false);
    frame->cbFiltr->setCurrentIndex(1);
    QApplication::processEvents();
    int left = 0;
    for (auto _ : state) {
        frame->edFiltr->setText(kRareStem.toLower());
        frame->dbMain->viewport()->repaint();
        left = frame->qMain->RecordCount();
        state.PauseTiming();
        frame->edFiltr->clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows_left"] = left;
}

// For comparison: the list's statement alone, run and read by the connection, ordered as
// at opening (0) and after the click on the name title (1).
void BM_StatementOnly(benchmark::State& state) {
    program();
    const QString sql =
        QStringLiteral("SELECT * FROM qKontrahenci ORDER BY ") +
        (state.range(0) == 0 ? QStringLiteral("kod_knt") : QStringLiteral("nazwa_knt"));
    for (auto _ : state) {
        auto rows = program().dm->ADOConnection.select(sql);
        benchmark::DoNotOptimize(rows);
        state.PauseTiming();
        rows = platform::db::ResultSet();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_StatementOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenAndPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenAndReadAll)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TitleClickSort)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BinarySortOfNames)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchTo100Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWindowBenchmarks(argc, argv, [] { program(); });
}
