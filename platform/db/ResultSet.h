#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "platform/db/JetValue.h"
#include "platform/db/Row.h"

namespace platform::db {

// One result read in full: column names, their kinds, and the rows as SQLite values.
struct ResultSet {
    QStringList names;
    std::vector<ColumnKind> kinds;
    std::vector<Row> rows;
    // The declared type of each column ("TEXT(50)"); empty for an expression.
    QStringList declaredTypes;
};

// Named (":ID_MAS") and positional ("?", counted from 1 as ":1") parameter values.
using Params = QHash<QString, QVariant>;

}  // namespace platform::db
