#pragma once

#include <QString>
#include <set>
#include <utility>

namespace platform::db {

class Connection;

// A column a statement reads: its table (as the schema names it) and the column's name;
// the column is empty for a table read without any of its columns (count(*)).
using ColumnRead = std::pair<QString, QString>;

// Every column the Jet statement reads, of the views it reads and of the tables those views
// read in turn, as SQLite reports them while it prepares the statement (its authorizer's
// reads). Nothing runs.
// Throws DbError when the statement does not translate or prepare.
std::set<ColumnRead> columnsRead(Connection& connection, const QString& jetSql);

}  // namespace platform::db
