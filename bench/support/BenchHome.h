#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>

#include "core/NewDatabase.h"
#include "core/uConst.h"
#include "platform/db/Connection.h"

// What every benchmark starts from: a temporary program folder (ZELM_HOME) with a new,
// empty database, removed at the end (kept, and its path printed, when ZELM_BENCH_KEEP is
// set, for looking at the filled database's plans), and the row series its fills select from.
namespace bench {

class BenchHome {
public:
    BenchHome() {
        if (qEnvironmentVariableIsSet("ZELM_BENCH_KEEP")) {
            m_dir.setAutoRemove(false);
            std::fprintf(stderr, "program folder kept: %s\n", qPrintable(m_dir.path()));
        }
        qputenv("ZELM_HOME", QFile::encodeName(m_dir.path()));
        QDir(m_dir.path()).mkpath(QStringLiteral("db"));
        QDir(m_dir.path()).mkpath(QStringLiteral("data"));
        core::CreateNewDatabase(databasePath(), QStringLiteral("Bench-Haslo1"));
    }
    QString databasePath() const { return core::ProgramPath(core::DatabaseFile); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The value of the benchmark's argument --name=value, or byDefault.
inline int ArgumentValue(const char* name, int byDefault) {
    const QString prefix = QStringLiteral("--%1=").arg(QLatin1String(name));
    for (const QString& arg : QCoreApplication::arguments()) {
        if (arg.startsWith(prefix))
            return arg.mid(prefix.size()).toInt();
    }
    return byDefault;
}

// A common table expression naming the numbers 1 to count as the rows n of s, for
// "INSERT ... SELECT ... FROM s" fills.
inline QString Series(int count) {
    return QStringLiteral(
               "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) ")
        .arg(count);
}

// Runs ANALYZE on the filled database when the benchmark measures with the planner's
// statistics: by default as the benchmark says, or as ZELM_BENCH_ANALYZE says (1: with, 0:
// without), so that each list benchmark can be run both ways.
inline void AnalyzeIfAsked(platform::db::Connection& db, bool byDefault = false) {
    const QByteArray asked = qgetenv("ZELM_BENCH_ANALYZE");
    if (asked.isEmpty() ? byDefault : asked != "0")
        db.executeScript(QStringLiteral("ANALYZE"));
}

}  // namespace bench
