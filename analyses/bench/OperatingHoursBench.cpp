// Measures the activities text and the due list of one machine on 1,000,000 register rows
// over 1,000 machines (1,000 rows each), the machine having 10 activities, against raw
// sqlite3 running the same two statements and walking their rows. The ratio should stay
// within 1.2. Before timing, it checks the due rules on their table of cases and the tree
// file encoding, and exits with 1 when one fails; it links only the analyses and documents
// data libraries, so it also shows that they build and run without Qt Widgets.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "analyses/uLogCzas.h"
#include "core/DMMaszynyUnit.h"
#include "core/NewDatabase.h"
#include "core/uConst.h"
#include "documents/uDocTree.h"
#include "platform/db/Connection.h"

namespace {

constexpr int kMachines = 1000;
constexpr int kRowsPerMachine = 1000;
constexpr int kMachine = 500;

struct Fixture {
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<core::TDMMaszyny> dm;
    sqlite3* raw = nullptr;

    Fixture() {
        qputenv("ZELM_HOME", QFile::encodeName(dir.path()));
        QDir(dir.path()).mkpath(QStringLiteral("db"));
        path = core::ProgramPath(core::DatabaseFile);
        core::CreateNewDatabase(path, QStringLiteral("haslo"));
        platform::db::Connection db;
        db.open(path);
        // Row i belongs to machine 1 + i % 1000 and employee 1 + i % 50, one day each.
        db.executeScript(
            QStringLiteral(
                "BEGIN; WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < "
                "%1) INSERT INTO REJESTR (id_mas_rej, id_pra_rej, data_rej, ilosc_rej) SELECT 1 "
                "+ i % %2, 1 + i % 50, date('2020-01-01', '+' || (i / %2) || ' days'), 0.5 + "
                "(i % 7) FROM s; WITH RECURSIVE a(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM "
                "a WHERE k < 10) INSERT INTO DZIALANIA (id_mas_dzi, nazwa_dzi, okresowe_dzi, "
                "przeg_po_dzi, jednostka_dzi, przyp_od_dzi, przyp_do_dzi) SELECT %3, 'Czynność "
                "' || k, k % 2 * -1, 100 * k, 'Rh', 100 * k - 30, 100 * k + 40 FROM a; COMMIT; "
                "ANALYZE;")
                .arg(kMachines * kRowsPerMachine - 1)
                .arg(kMachines)
                .arg(kMachine));
        db.close();
        dm = std::make_unique<core::TDMMaszyny>();
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
        sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    }
    ~Fixture() { sqlite3_close(raw); }

    // Prepares, steps through every row reading each column as text, finalizes.
    void rawQuery(const QByteArray& sql) const {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(raw, sql.constData(), -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, i));
        }
        sqlite3_finalize(stmt);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

const QString kMachineId = QString::number(kMachine);

void BM_ActivitiesText(benchmark::State& state) {
    fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(analyses::ActivitiesText(kMachineId));
}
BENCHMARK(BM_ActivitiesText)->Unit(benchmark::kMicrosecond);

void BM_GetDueActivities(benchmark::State& state) {
    fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(analyses::GetDueActivities(kMachineId));
}
BENCHMARK(BM_GetDueActivities)->Unit(benchmark::kMicrosecond);

void BM_RawSqlite(benchmark::State& state) {
    const Fixture& f = fixture();
    const QByteArray sum =
        "select sum(ilosc_rej) as suma from rejestr where id_mas_rej = " + kMachineId.toUtf8() +
        " ";
    const QByteArray activities =
        " select * from dzialania where id_mas_dzi = " + kMachineId.toUtf8();
    for (auto _ : state) {
        f.rawQuery(sum);
        f.rawQuery(activities);
    }
}
BENCHMARK(BM_RawSqlite)->Unit(benchmark::kMicrosecond);

// The rule table of the due rules and one tree entry round trip; false on a mismatch.
bool rulesHold() {
    const struct {
        analyses::ActivityRule rule;
        double total;
        bool reminder;
        qint64 remaining;
        bool overdue;
        qint64 cycle;
    } cases[] = {
        {{true, 100, 80, 120}, 185, true, 15, false, 2},
        {{true, 100, 80, 120}, 110, false, 0, true, 1},
        {{true, 100, 80, 120}, 80, false, 0, false, 0},
        {{true, 100, 80, 120}, 100, false, 0, true, 1},
        {{false, 500, 450, 520}, 460, true, 40, false, 1},
        {{false, 500, 450, 520}, 510, false, 0, true, 1},
        {{false, 500, 450, 520}, 520, false, 0, false, 0},
        {{false, 500, 450, 520}, 450.5, true, 50, false, 1},
        {{false, 500, 450, 520}, 450, false, 0, false, 0},
        {{true, 0, 0, 0}, 10, false, 0, false, 0},
    };
    bool ok = true;
    for (const auto& c : cases) {
        const analyses::ActivityDue due = analyses::EvaluateActivity(c.rule, c.total);
        const qint64 cycle = due.Reminder ? due.ReminderCycle : due.OverdueCycle;
        if (due.Reminder != c.reminder || due.Remaining != c.remaining ||
            due.Overdue != c.overdue || (c.reminder || c.overdue ? cycle != c.cycle : false)) {
            std::fprintf(stderr, "due rule failed for N %lld, T %.1f\n",
                         static_cast<long long>(c.rule.N), c.total);
            ok = false;
        }
    }
    documents::TextTree tree;
    documents::LongDocTree decoded;
    const QString line = QStringLiteral("T###/x/r.pdf@@@6");
    if (!documents::ParseTreeLines({line}, tree) || !documents::DecodeLongTree(tree, decoded) ||
        documents::TreeLines(decoded) != QStringList{line}) {
        std::fprintf(stderr, "tree entry did not round-trip\n");
        ok = false;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!rulesHold())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
