#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/db/ChangeJournal.h"

namespace platform::db {
class Connection;
}

namespace core {

// Where a record's figures come from: its own columns, and the rows of a child table that
// name the record in one column (a media entry naming its repair, for example).
struct UndoneRecordSource {
    QString table;             // the record's table
    QString key;               // its key column
    QStringList columns;       // its own columns the figures are computed from
    QString childTable;        // a table whose rows count towards the record
    QString childKey;          // that table's key column
    QString childRecord;       // its column naming the record
    QStringList childColumns;  // its columns that count
};

// The keys (as text, each once, in the order met) of the records whose figures an undo's rows
// may have moved: a row of the record that carries one of its columns, or a child row that
// carries one of the child columns. A child row that does not name its record (the undo wrote
// back other columns only) is looked up as it now stands.
QStringList RecordsTouchedByUndo(platform::db::Connection& connection,
                                 const std::vector<platform::db::UndoneRow>& rows,
                                 const UndoneRecordSource& source);

}  // namespace core
