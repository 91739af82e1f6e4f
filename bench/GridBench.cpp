// Measures the data grids on a 100,000-row view: from the query to the first painted
// rows, a sort by a title click (Polish order of a text column), a filter-row pattern
// that leaves 100 rows, and the memory the open grid with its rows takes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>

#include "platform/db/Connection.h"
#include "platform/grid/TxGridView.h"
#include "platform/grid/XDBGrid.h"

namespace {

constexpr int kRows = 100000;
const QString kView = QStringLiteral("SELECT * FROM V_BENCH_MASZYNY");

// Heap memory in use by the process, in bytes (freed memory that the allocator keeps
// does not count, unlike the resident size).
double heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

struct Database {
    QTemporaryDir dir;
    platform::db::Connection db;

    Database() {
        db.open(dir.filePath(QStringLiteral("maszyny.mdb")), true);
        db.executeScript(QStringLiteral(
            "CREATE TABLE BENCH_MASZYNY (ID_MAS INTEGER PRIMARY KEY AUTOINCREMENT, "
            "kod_mas TEXT(50) COLLATE POLISH_NOCASE, nazwa_mas TEXT(255) COLLATE POLISH_NOCASE, "
            "grupa_mas TEXT(50) COLLATE POLISH_NOCASE, data_rej DATETIME, cena_mas REAL, "
            "aktywna_mas BOOLEAN);"
            "CREATE VIEW V_BENCH_MASZYNY AS SELECT ID_MAS, kod_mas, nazwa_mas, grupa_mas, "
            "data_rej, cena_mas, aktywna_mas FROM BENCH_MASZYNY;"));
        const QStringList stems = {QStringLiteral("łopata"),    QStringLiteral("Żuraw"),
                                   QStringLiteral("zbiornik"),  QStringLiteral("Ćwiartownica"),
                                   QStringLiteral("sprężarka"), QStringLiteral("Tokarka"),
                                   QStringLiteral("frezarka"),  QStringLiteral("Ładowarka"),
                                   QStringLiteral("piła"),      QStringLiteral("Wiertarka")};
        const QStringList groups = {QStringLiteral("Dźwigi"), QStringLiteral("Obrabiarki"),
                                    QStringLiteral("Piły"), QStringLiteral("Zbiorniki")};
        QRandomGenerator random(42);
        db.beginTransaction();
        for (int i = 0; i < kRows; ++i) {
            platform::db::Params p;
            p.insert(QStringLiteral(":K"), QStringLiteral("K%1").arg(i, 6, 10, QLatin1Char('0')));
            p.insert(QStringLiteral(":N"), stems[random.bounded(stems.size())] + QLatin1Char(' ') +
                                               QString::number(random.bounded(100000)));
            p.insert(QStringLiteral(":G"), groups[random.bounded(groups.size())]);
            p.insert(QStringLiteral(":D"), QDate(2000, 1, 1)
                                               .addDays(random.bounded(9000))
                                               .toString(QStringLiteral("yyyy-MM-dd")));
            p.insert(QStringLiteral(":C"), random.bounded(1000000) / 100.0);
            p.insert(QStringLiteral(":A"), random.bounded(2) ? -1 : 0);
            db.execute(QStringLiteral("INSERT INTO BENCH_MASZYNY (kod_mas, nazwa_mas, grupa_mas, "
                                      "data_rej, cena_mas, aktywna_mas) VALUES (:K, :N, :G, "
                                      ":D, :C, :A)"),
                       p);
        }
        db.commit();
    }

    std::shared_ptr<const platform::db::ResultSet> rows() {
        return std::make_shared<const platform::db::ResultSet>(db.select(kView));
    }
};

Database& database() {
    static Database instance;
    return instance;
}

template <typename Grid>
void setUpColumns(Grid& grid) {
    grid.AddColumn(QStringLiteral("ID_MAS"), QStringLiteral("Id"), 50);
    grid.AddColumn(QStringLiteral("kod_mas"), QStringLiteral("Kod"), 80);
    grid.AddColumn(QStringLiteral("nazwa_mas"), QStringLiteral("Nazwa"), 160);
    grid.AddColumn(QStringLiteral("grupa_mas"), QStringLiteral("Grupa"), 90);
    grid.AddColumn(QStringLiteral("data_rej"), QStringLiteral("Data rej."), 90);
    grid.AddColumn(QStringLiteral("cena_mas"), QStringLiteral("Cena"), 80);
    grid.AddColumn(QStringLiteral("aktywna_mas"), QStringLiteral("Aktywna"), 60);
    grid.resize(900, 600);
}

// From running the view's query to the first rows painted, in both grids; the memory
// counter is what the open grid with its rows adds to the process.
template <typename Grid>
void BM_OpenAndPaint(benchmark::State& state) {
    database();
    double added = 0;
    for (auto _ : state) {
        const double before = heapInUse();
        auto grid = std::make_unique<Grid>();
        setUpColumns(*grid);
        grid->SetResult(database().rows(), kView);
        grid->show();
        grid->viewport()->repaint();
        added = heapInUse() - before;
        state.PauseTiming();
        grid.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["grid_MB"] = added / (1024.0 * 1024.0);
}

// A click on the name title: the first sort of that column (its Polish order is computed)
// and the repaint. With the row key: a list's grid, whose rows of equal values come in the
// order of their keys as the list's statement orders them; also on the group title (four
// values, every row a tie of many).
void BM_TitleClickSort(benchmark::State& state, bool rowKey, int column) {
    platform::grid::TXDBGrid grid;
    if (rowKey)
        grid.gridModel()->setTieFields({QStringLiteral("ID_MAS")});
    setUpColumns(grid);
    grid.SetFormatColumnTitles(true);
    grid.SetShowSortDirection(true);
    grid.show();
    const auto rows = database().rows();
    for (auto _ : state) {
        state.PauseTiming();
        grid.SetResult(rows, kView);  // a fresh result forgets the orders computed
        QApplication::processEvents();
        state.ResumeTiming();
        grid.TitleClick(column);
        grid.viewport()->repaint();
    }
}

// Typing a pattern into the filter row that leaves 100 of the 100,000 rows.
void BM_FilterTo100Rows(benchmark::State& state) {
    platform::grid::TxGridView view;
    setUpColumns(view);
    view.show();
    view.SetResult(database().rows(), kView);
    QApplication::processEvents();
    int left = 0;
    for (auto _ : state) {
        view.SetFilterText(QStringLiteral("kod_mas"), QStringLiteral("k0123*"));
        view.viewport()->repaint();
        left = view.RecordCount();
        state.PauseTiming();
        view.ClearFilter();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows_left"] = left;
}

BENCHMARK_TEMPLATE(BM_OpenAndPaint, platform::grid::TXDBGrid)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_TEMPLATE(BM_OpenAndPaint, platform::grid::TxGridView)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_TitleClickSort, Plain, false, 2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_TitleClickSort, RowKey, true, 2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_TitleClickSort, GroupPlain, false, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_TitleClickSort, GroupRowKey, true, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_FilterTo100Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    database();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
