/*
 * SQL is put together from text pieces and run on the caller's query or, without one, on the main
 * query; a DbError raised on the way is logged and turned into a return value. Selects go through
 * DoSelect and RowList, which give the first row as a list ending in the row count. Changes go
 * through ExecSQL in a transaction, and InsertRec joins it with a select to find the new key.
 * Success is 1 for ExecSQL but 0 for DoQuery and DoExecQuery, so results must not be tested alike.
 * The pieces enter the SQL unchanged, so quoting values is the caller's part.
 */
#include "core/TxAccessUtils.h"

#include <QDebug>

#include "core/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace core {

using platform::db::DbError;
using platform::db::Query;
using platform::db::Transaction;

// Without noquote() the stream would wrap the message in quotes and escape quotes and line breaks
// inside it.
void LogDbError(const DbError& error) {
    qWarning().noquote() << QStringLiteral("Błąd bazy danych:")
                         << HidePasswordHashes(error.message());
}

// The last element is the row count, whatever the number of fields: three rows starting with 7 and
// "A" give "7", "A", "3", and no rows give just "0". The query stays open on its first row, so a
// caller can read on from there.
QStringList RowList(Query& query) {
    const int count = query.recordCount();
    if (count <= 0)
        return {QStringLiteral("0")};
    query.first();
    QStringList row;
    row.reserve(query.fieldCount() + 1);
    for (int i = 0; i < query.fieldCount(); ++i)
        row << query.text(i);
    row << QString::number(count);
    return row;
}

// The methods here call this inside their try blocks, so a missing query ends as their error value
// and not as an exception.
Query& TxAccessUtils::queryOrMain(Query* query) const {
    Query* q = query ? query : m_mainQuery;
    if (!q)
        throw DbError(QStringLiteral("Brak zapytania"));
    return *q;
}

platform::db::Connection& TxAccessUtils::connection() const {
    if (!m_mainConnection)
        throw DbError(QStringLiteral("Brak połączenia z bazą danych"));
    return *m_mainConnection;
}

QStringList TxAccessUtils::DoSelect(const QString& fields, const QString& table,
                                    const QString& condition, Query* query) {
    // Refused before the query is touched, so its earlier result stays open.
    if (fields.isEmpty() || table.isEmpty())
        return {QStringLiteral("-1")};
    QString sql = QStringLiteral(" SELECT ") + fields + QStringLiteral(" FROM ") + table;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    try {
        Query& q = queryOrMain(query);
        // Calls without a query of their own share the main one, so a result still being read
        // there is lost at the next call.
        q.close();
        q.setSql(sql);
        q.open();
        return RowList(q);
    } catch (const DbError& e) {
        LogDbError(e);
        return {QStringLiteral("-1")};
    }
}

QStringList TxAccessUtils::SelectSQL(const QString& fields, const QString& table,
                                     const QString& condition, Query* query) {
    return DoSelect(fields, table, condition, query);
}

QString TxAccessUtils::SelectSimpleSQL(const QString& fields, const QString& table,
                                       const QString& condition, Query* query) {
    const QStringList row = DoSelect(fields, table, condition, query);
    // The count tells a value from a marker: a stored 0 arrives as "0", "1" and is returned, while
    // no rows arrive as "0" alone and give an empty text. No row, a failed select and an empty
    // field look the same to the caller.
    return row.last().toInt() > 0 ? row.first() : QString();
}

int TxAccessUtils::ExecSQL(int kind, const QString& fields, const QString& table,
                           const QString& values, Query* query) {
    QString sql;
    // The meaning of fields and values depends on kind: values is the value list of an insert, the
    // condition of an update or delete and the select of a view, while fields is the SET list of
    // an update.
    switch (kind) {
        case iSQL_INSERT:
            sql = QStringLiteral(" INSERT INTO ") + table + QStringLiteral(" ( ") + fields +
                  QStringLiteral(" ) VALUES ( ") + values + QStringLiteral(" ) ");
            break;
        case iSQL_UPDATE:
            sql = QStringLiteral(" UPDATE ") + table + QStringLiteral(" SET ") + fields;
            // An empty condition changes every row of the table; the delete below follows the same
            // rule.
            if (!values.isEmpty())
                sql += QStringLiteral(" WHERE ") + values;
            break;
        case iSQL_DELETE:
            sql = QStringLiteral(" DELETE FROM ") + table;
            if (!values.isEmpty())
                sql += QStringLiteral(" WHERE ") + values;
            break;
        case iSQL_CREATE_TABLE:
            sql = QStringLiteral(" CREATE TABLE ") + table + QStringLiteral(" ( ") + fields +
                  QStringLiteral(" ) ");
            break;
        case iSQL_CREATE_VIEW:
            sql = QStringLiteral(" CREATE VIEW ") + table + QStringLiteral(" ( ") + fields +
                  QStringLiteral(" ) AS ") + values;
            break;
        case iSQL_DROP_TABLE:
            sql = QStringLiteral(" DROP TABLE ") + table;
            break;
        case iSQL_DROP_VIEW:
            sql = QStringLiteral(" DROP VIEW ") + table;
            break;
        // An unknown kind answers 0 like a failed statement, but nothing is logged.
        default:
            return 0;
    }
    try {
        // Opened on the main connection even when a query is passed in, so that query has to
        // belong to the same connection. Any failure leaves the block before commit().
        Transaction transaction(connection());
        Query& q = queryOrMain(query);
        q.close();
        q.setSql(sql);
        q.execSql();
        transaction.commit();
        return 1;
    } catch (const DbError& e) {
        LogDbError(e);
        return 0;
    }
}

int TxAccessUtils::InsertRec(const QString& keyColumn, const QString& fields, const QString& table,
                             const QString& values, Query* query) {
    try {
        platform::db::Connection* db = &connection();
        // Spans both the insert and the key lookup. ExecSQL opens its own Transaction inside this
        // one, so Transaction has to work nested.
        Transaction transaction(*db);
        if (ExecSQL(iSQL_INSERT, fields, table, values, query) == 1) {
            // The key of the row this connection has just inserted: another workstation may
            // have added rows with larger keys meanwhile, and callers may give the key
            // themselves.
            const QString key = SelectSimpleSQL(
                keyColumn, table, QStringLiteral("rowid = ") + QString::number(db->lastInsertId()),
                query);
            // The conversion also catches a failed lookup, which yields an empty text. A key that
            // is not a number or does not fit an int ends in -1 too, with this transaction not
            // committed.
            bool ok = false;
            const int id = key.toInt(&ok);
            if (ok) {
                transaction.commit();
                return id;
            }
        }
        return -1;
    } catch (const DbError& e) {
        LogDbError(e);
        return -1;
    }
}

// Leaves the query open for the caller to read. A result without rows still answers 0, since only
// a DbError gives -1.
int TxAccessUtils::DoQuery(const QString& sql, Query* query) {
    try {
        Query& q = queryOrMain(query);
        q.close();
        q.setSql(sql);
        q.open();
        return 0;
    } catch (const DbError& e) {
        LogDbError(e);
        return -1;
    }
}

// Unlike ExecSQL it opens no Transaction, so the statement runs within whatever transaction the
// caller holds. The number of rows changed is not reported.
int TxAccessUtils::DoExecQuery(const QString& sql, Query* query) {
    try {
        Query& q = queryOrMain(query);
        q.close();
        q.setSql(sql);
        q.execSql();
        return 0;
    } catch (const DbError& e) {
        LogDbError(e);
        return -1;
    }
}

}  // namespace core
