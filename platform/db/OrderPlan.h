#pragma once

#include <QString>

namespace platform::db {

class Connection;

// Whether SQLite's plan for a statement (Jet dialect, translated as the connection runs it)
// sorts or groups its rows through a temporary b-tree before the first one, so that the
// statement gives nothing until it has read every row: no index gives its order. A statement
// that does not prepare counts as one (it is read as it stands, and fails there).
bool sortsBeforeFirstRow(Connection& db, const QString& jetSql);

// Whether the only temporary b-trees of SQLite's plan for a statement are those of the keys
// after the ones an index gives (RIGHT PART OF ORDER BY): it sorts each run of equal leading
// keys, not the whole order.
bool sortsOnlyRuns(Connection& db, const QString& jetSql);

// Whether SQLite's plan for a statement that reads rows by their keys finds them through an
// index: each loop's first table is searched, not scanned whole (a table-valued function such
// as json_each, which lists the keys, aside), and nothing is sorted first.
bool findsRowsByKey(Connection& db, const QString& jetSql);

}  // namespace platform::db
