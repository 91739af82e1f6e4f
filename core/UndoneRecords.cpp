/*
 * Turns the rows an undo wrote back into the keys of the records whose figures may have changed.
 * RecordsTouchedByUndo matches each row by table name, uses carriesAny to drop rows without a
 * column that counts, and takes the key from the row or, for a child row, through childRecord,
 * which may query the database.
 */
#include "core/UndoneRecords.h"

#include <algorithm>

#include "platform/db/Connection.h"

namespace core {

namespace {

// The record a child row belongs to: named by the undone row, else as the row is now.
QVariant childRecord(platform::db::Connection& connection, const platform::db::UndoneRow& row,
                     const UndoneRecordSource& source) {
    const QString column = source.childRecord.toUpper();
    const QString key = source.childKey.toUpper();
    // A record named in the row wins even when it is NULL. With neither the record nor the child
    // key there is nothing to look up, and the invalid value returned makes the caller skip the
    // row.
    if (row.values.contains(column) || !row.values.contains(key))
        return row.values.value(column);
    const platform::db::ResultSet now =
        connection.select(QStringLiteral("select %1 from %2 where %3 = :K")
                              .arg(source.childRecord, source.childTable, source.childKey),
                          {{QStringLiteral(":K"), row.values.value(key)}});
    // No row means that the child no longer exists, so no record is reported for it.
    return now.rows.empty() ? QVariant() : now.rows[0][0];
}

bool carriesAny(const platform::db::UndoneRow& row, const QStringList& columns) {
    return std::any_of(columns.begin(), columns.end(), [&](const QString& column) {
        return row.values.contains(column.toUpper());
    });
}

}  // namespace

QStringList RecordsTouchedByUndo(platform::db::Connection& connection,
                                 const std::vector<platform::db::UndoneRow>& rows,
                                 const UndoneRecordSource& source) {
    QStringList records;
    for (const platform::db::UndoneRow& row : rows) {
        const QString table = row.table.toUpper();
        QVariant id;
        if (table == source.table.toUpper()) {
            if (carriesAny(row, source.columns))
                id = row.values.value(source.key.toUpper());
        } else if (table == source.childTable.toUpper()) {
            if (carriesAny(row, source.childColumns))
                id = childRecord(connection, row, source);
        }
        if (!id.isValid() || id.isNull())
            continue;
        // One spelling per key makes the text comparison below find duplicates.
        const QString text = QString::number(id.toLongLong());
        if (!records.contains(text))
            records << text;
    }
    return records;
}

}  // namespace core
