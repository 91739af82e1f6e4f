#pragma once

#include <QString>

namespace core {

// Creates a new database file at the current version from the schema scripts of every
// subsystem, with the rows a new database needs. Throws platform::db::DbError; an
// existing file is refused.
void CreateNewDatabase(const QString& path);

}  // namespace core
