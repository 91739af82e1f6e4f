#pragma once

#include <QString>

namespace platform::db {

class Connection;

// True when the Jet statement is exactly one statement that reads rows and writes nothing
// (only blanks or a closing ";" may follow it); false for anything else, including text
// that does not translate or prepare. Nothing runs.
bool isReadOnlySelect(Connection& connection, const QString& jetSql);

}  // namespace platform::db
