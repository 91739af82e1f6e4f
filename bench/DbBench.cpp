// Measures what the Jet layer costs over raw SQLite on one 100,000-row table: a
// filtered, Polish-sorted list of 100 rows and a full count, each run through the data
// module, the dataset and raw sqlite3 calls; and a sort of all names in Polish order
// against the binary sort; the search bar's LIKE conditions over every row; and the Jet date
// functions over every row's date, stored as a date alone and as a date and time.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>

#include "bench/support/BenchHome.h"
#include "core/DMMaszynyUnit.h"
#include "core/NewDatabase.h"
#include "core/uConst.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace {

const QString kList = QStringLiteral(
    "SELECT TOP 100 ID_MAS, kod_mas, nazwa_mas, data_rej FROM BENCH_MASZYNY "
    "WHERE nazwa_mas LIKE 'Ł%' OR nazwa_mas LIKE 'z%' ORDER BY nazwa_mas");
const QString kCount = QStringLiteral("SELECT count(*) FROM BENCH_MASZYNY");

struct Fixture {
    bench::BenchHome home;
    std::unique_ptr<core::TDMMaszyny> dm;

    Fixture() {
        const QString path = home.databasePath();
        platform::db::Connection db;
        db.open(path);
        db.executeScript(QStringLiteral(
            "CREATE TABLE BENCH_MASZYNY (ID_MAS INTEGER PRIMARY KEY AUTOINCREMENT, "
            "kod_mas TEXT(50) COLLATE POLISH_NOCASE, nazwa_mas TEXT(255) COLLATE POLISH_NOCASE, "
            "data_rej DATETIME, cena_mas REAL)"));
        const QStringList stems = {QStringLiteral("łopata"),    QStringLiteral("Żuraw"),
                                   QStringLiteral("zbiornik"),  QStringLiteral("Ćwiartownica"),
                                   QStringLiteral("sprężarka"), QStringLiteral("Tokarka"),
                                   QStringLiteral("frezarka"),  QStringLiteral("Ładowarka"),
                                   QStringLiteral("piła"),      QStringLiteral("Wiertarka")};
        QRandomGenerator random(42);
        db.beginTransaction();
        platform::db::Query insert(&db);
        insert.setSql(
            QStringLiteral("insert into BENCH_MASZYNY (kod_mas, nazwa_mas, data_rej, cena_mas) "
                           "values (:KOD, :NAZWA, :DATA, :CENA)"));
        for (int i = 0; i < 100000; ++i) {
            insert.setParam(QStringLiteral("KOD"),
                            QStringLiteral("K%1").arg(i, 6, 10, QLatin1Char('0')));
            insert.setParam(QStringLiteral("NAZWA"),
                            QStringLiteral("%1 %2")
                                .arg(stems[static_cast<int>(random.bounded(stems.size()))])
                                .arg(random.bounded(100000)));
            insert.setParam(QStringLiteral("DATA"), QStringLiteral("2024-03-05"));
            insert.setParam(QStringLiteral("CENA"), random.bounded(10000.0));
            insert.execSql();
        }
        db.commit();
        dm = std::make_unique<core::TDMMaszyny>();
        dm->DataModuleCreate();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void runRaw(benchmark::State& state, const QString& jetSql) {
    auto& db = fixture().dm->ADOConnection;
    const QByteArray sql = db.translate(jetSql).toUtf8();
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &stmt, nullptr);
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, i));
            }
            ++rows;
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(rows);
    }
}

void runDataset(benchmark::State& state, const QString& jetSql) {
    platform::db::Query q(&fixture().dm->ADOConnection);
    q.setSql(jetSql);
    for (auto _ : state) {
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            for (int i = 0; i < q.fieldCount(); ++i)
                benchmark::DoNotOptimize(q.text(i));
        }
    }
}

void runDoSelect(benchmark::State& state, const QString& jetSql) {
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture().dm->DoSelect(jetSql));
}

void BM_List_Raw(benchmark::State& s) {
    runRaw(s, kList);
}
void BM_List_Dataset(benchmark::State& s) {
    runDataset(s, kList);
}
void BM_List_DoSelect(benchmark::State& s) {
    runDoSelect(s, kList);
}
void BM_Count_Raw(benchmark::State& s) {
    runRaw(s, kCount);
}
void BM_Count_Dataset(benchmark::State& s) {
    runDataset(s, kCount);
}
void BM_Count_DoSelect(benchmark::State& s) {
    runDoSelect(s, kCount);
}
void BM_Sort_Polish(benchmark::State& s) {
    runRaw(s, QStringLiteral("SELECT nazwa_mas FROM BENCH_MASZYNY ORDER BY nazwa_mas"));
}
void BM_Sort_Binary(benchmark::State& s) {
    runRaw(s,
           QStringLiteral("SELECT nazwa_mas FROM BENCH_MASZYNY ORDER BY nazwa_mas COLLATE BINARY"));
}

// The search bar's condition over every row (no index helps): a prefix and a part of the
// name in upper case, as the list writes them, patterns with "_" and a class, UCASE alone
// and the bare scan.
void BM_Like(benchmark::State& s) {
    static const QString conditions[] = {
        QStringLiteral("UCASE(nazwa_mas) LIKE 'ŻURAW%'"),
        QStringLiteral("UCASE(nazwa_mas) LIKE '%URAW 1%'"),
        QStringLiteral("nazwa_mas LIKE 'ż_raw 1%'"),
        QStringLiteral("nazwa_mas LIKE '[Żz]uraw 1%'"),
        QStringLiteral("length(UCASE(nazwa_mas)) > 0"),
        QStringLiteral("length(nazwa_mas) > 0"),
    };
    const QString& condition = conditions[s.range(0)];
    s.SetLabel(condition.toStdString());
    runRaw(s, QStringLiteral("SELECT count(*) FROM BENCH_MASZYNY WHERE ") + condition);
}

// The Jet date functions over every row: the bare scan, then each function on the stored date
// and on a date with a time of day.
void BM_DateFunctions(benchmark::State& s) {
    static const QString expressions[] = {
        QStringLiteral("length(data_rej)"),
        QStringLiteral("DateValue(data_rej)"),
        QStringLiteral("DateValue(data_rej & ' 14:30:00')"),
        QStringLiteral("CDate(data_rej)"),
        QStringLiteral("Year(data_rej)"),
        QStringLiteral("Month(data_rej)"),
        QStringLiteral("DatePart('m', data_rej)"),
        QStringLiteral("DateAdd('d', 1, data_rej)"),
        QStringLiteral("IIF(ISNULL(cena_mas), 0, cena_mas)"),
    };
    const QString& expression = expressions[s.range(0)];
    s.SetLabel(expression.toStdString());
    runRaw(s, QStringLiteral("SELECT ") + expression + QStringLiteral(" FROM BENCH_MASZYNY"));
}

}  // namespace

BENCHMARK(BM_DateFunctions)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Like)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_Dataset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_DoSelect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Count_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Count_Dataset)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Count_DoSelect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sort_Polish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort_Binary)->Unit(benchmark::kMillisecond);
