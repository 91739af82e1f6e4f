#pragma once

#include <QDate>
#include <QStringList>

#include "platform/clock/ProgramClock.h"

namespace platform::db {
class Connection;
}

namespace core {

// SQLite's query planner chooses its indexes by the statistics of ANALYZE (sqlite_stat1).
// The lists' statements are written to keep their plans with or without them; these keep
// the statistics near the tables' sizes, taken at quiet moments (start-up once a day, after
// a backup, after an import).

// Analyses the tables whose size changed much since they were last analysed (twice as many
// rows or half as many, give or take a hundred) and those never analysed that hold a
// thousand rows or more. ANALYZE reads a bounded sample of each index, so this takes a moment
// however large the tables are. Runs in a short write transaction of its own; answers the tables
// analysed. Throws platform::db::DbError (nothing changed then).
QStringList RefreshStatistics(platform::db::Connection& db);

// RefreshStatistics once a day: on the first call of a day (the day is kept in OPCJE under
// "statystyki_dnia"); false when it ran earlier that day or failed (statistics only make
// statements faster, so a failure, a busy database for one, is not reported).
bool RefreshStatisticsOncePerDay(platform::db::Connection& db,
                                 const QDate& today = platform::clock::Today());

}  // namespace core
