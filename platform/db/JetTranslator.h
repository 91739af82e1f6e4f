#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/JetValue.h"

namespace platform::db {

// What the translator needs to know of the database: the columns of a table in their
// order, and the kind of one column (Unknown when the table or column is not known).
class SchemaInfo {
public:
    virtual ~SchemaInfo() = default;
    virtual QStringList columns(const QString& table) = 0;
    virtual ColumnKind columnKind(const QString& table, const QString& column) = 0;
};

// Translates one statement of the Jet dialect into SQLite's, token by token, never
// inside string literals: "..." and '...' literals, [names], #date# literals, the &
// and \ operators, / as real division, Mod, TRUE/FALSE/YES/NO, TOP n, DISTINCTROW,
// @@identity, DELETE * FROM, SELECT ... INTO, Jet column types in CREATE and ALTER
// TABLE, Jet function names (renamed to "jet_" + name), a text literal operand of
// arithmetic that is a number in the system's decimal form ('12,50' is 12.5), and an
// alias of a select list used by a later column of the same list (replaced by its
// expression unless a FROM table has a column of that name; when the alias holds a
// subquery, a plain SELECT is split so that a derived table computes it once). The
// values that INSERT and UPDATE write are wrapped in the conversion of their column's
// kind, as Jet converted a written value to its column's type. schema may be null (no
// conversions then, and every later use of an alias's name is taken for the alias).
QString translateJet(const QString& jetSql, SchemaInfo* schema);

// True when the statement changes the schema (CREATE, ALTER, DROP).
bool isSchemaStatement(const QString& sql);

}  // namespace platform::db
