// Looks at statements on a database left by a benchmark (ZELM_BENCH_KEEP): for each
// statement (Jet dialect, as the program writes it) its SQLite text, its query plan, the
// time to its first 200 rows and to its last row.
//   zelm_bench_statement DATABASE [--update] [--analyze] [--drop-statistics] STATEMENT...
// --update gives the database what the schema scripts have gained (core::UpdateSchema);
// --analyze and --drop-statistics run ANALYZE or remove its statistics first.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>

#include "core/NewDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace {

double ms(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void explain(platform::db::Connection& db, const QString& statement) {
    const QString translated = db.translate(statement);
    std::printf("%s\n", qPrintable(translated));
    sqlite3_stmt* plan = nullptr;
    sqlite3_prepare_v2(db.handle(), ("EXPLAIN QUERY PLAN " + translated).toUtf8().constData(), -1,
                       &plan, nullptr);
    while (plan && sqlite3_step(plan) == SQLITE_ROW)
        std::printf("  %s\n", reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
    sqlite3_finalize(plan);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr,
                     "usage: %s DATABASE [--update] [--analyze] [--drop-statistics] "
                     "STATEMENT...\n",
                     argv[0]);
        return 2;
    }
    try {
        platform::db::Connection db;
        db.open(args.takeFirst());
        for (const QString& arg : args) {
            if (arg == QLatin1String("--update")) {
                QElapsedTimer timer;
                timer.start();
                const bool changed = core::UpdateSchema(db);
                std::printf("schema updated: %s (%.0f ms)\n", changed ? "yes" : "no", ms(timer));
            } else if (arg == QLatin1String("--analyze")) {
                db.executeScript(QStringLiteral("ANALYZE"));
            } else if (arg == QLatin1String("--drop-statistics")) {
                db.executeScript(
                    QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1; "
                                   "DROP TABLE IF EXISTS sqlite_stat4; ANALYZE "
                                   "sqlite_schema"));
            } else {
                explain(db, arg);
                QElapsedTimer timer;
                timer.start();
                auto cursor = db.openCursor(arg);
                cursor->fetch(200);
                const double first = ms(timer);
                cursor->fetch(-1);
                std::printf("  first rows %.1f ms, all %d rows %.1f ms\n", first,
                            static_cast<int>(cursor->result()->rows.size()), ms(timer));
            }
        }
    } catch (const platform::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
