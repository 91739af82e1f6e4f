#pragma once

#include <QString>

namespace platform::grid {

// The condition and the order of the statement whose rows a grid shows, as the list query
// that wrote it keeps them (" WHERE (...) AND (...)", " ORDER BY ..."; either may be empty),
// so that an export can read the same rows with other columns.
struct StatementParts {
    QString where;
    QString orderBy;
};

}  // namespace platform::grid
