#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {
class Connection;
class DbError;
class Query;
}  // namespace platform::db

namespace core {

// The row list of a dataset just opened: the first row's field texts in field order (an
// empty text for NULL), then the record count in decimal; the single item "0" when
// there is no row. Moves the dataset to its first row.
QStringList RowList(platform::db::Query& query);

// Writes the message of a database failure that the caller answers quietly to the log
// (password hashes hidden), so that a refused statement leaves a trace.
void LogDbError(const platform::db::DbError& error);

// Table-level SQL on one connection: a SELECT of columns from a table, statements built
// from their parts, an insert that answers the new key, and plain open and execute of a
// ready text. Every operation takes a query or null (null: MainQuery). Parts are written
// into the statements as they are: callers make the literals (EscapeQuotes for texts).
// Quiet: a database failure is answered by the result, its message only logged.
class TxAccessUtils {
public:
    static constexpr int iSQL_INSERT = 1;
    static constexpr int iSQL_UPDATE = 2;
    static constexpr int iSQL_DELETE = 3;
    static constexpr int iSQL_CREATE_TABLE = 4;
    static constexpr int iSQL_CREATE_VIEW = 5;
    static constexpr int iSQL_DROP_TABLE = 6;
    static constexpr int iSQL_DROP_VIEW = 7;

    TxAccessUtils() = default;
    TxAccessUtils(const TxAccessUtils&) = delete;
    TxAccessUtils& operator=(const TxAccessUtils&) = delete;

    // The connection whose transactions ExecSQL and InsertRec use.
    platform::db::Connection* MainConnection() const { return m_mainConnection; }
    void SetMainConnection(platform::db::Connection* connection) { m_mainConnection = connection; }
    // The query used when an operation is given none.
    platform::db::Query* MainQuery() const { return m_mainQuery; }
    void SetMainQuery(platform::db::Query* query) { m_mainQuery = query; }

    // " SELECT fields FROM table [WHERE condition]" as a row list: the first row's field
    // texts in field order, then the record count; "0" for no row; "-1" when fields or
    // table is empty or on any error.
    QStringList DoSelect(const QString& fields, const QString& table, const QString& condition,
                         platform::db::Query* query = nullptr);
    QStringList SelectSQL(const QString& fields, const QString& table, const QString& condition,
                          platform::db::Query* query = nullptr);
    // The first value of DoSelect when it found a row, else an empty text.
    QString SelectSimpleSQL(const QString& fields, const QString& table, const QString& condition,
                            platform::db::Query* query = nullptr);
    // Builds the statement of the kind (iSQL_...) and runs it in a transaction of its own
    // on MainConnection (nested in the caller's). 1 done, 0 not (also for an unknown kind).
    int ExecSQL(int kind, const QString& fields, const QString& table, const QString& values,
                platform::db::Query* query = nullptr);
    // Inserts a row and answers the value of keyColumn in the row this connection inserted,
    // or -1; the insert is undone when the key cannot be read.
    int InsertRec(const QString& keyColumn, const QString& fields, const QString& table,
                  const QString& values, platform::db::Query* query = nullptr);
    // Opens sql on the query and leaves it open for the caller to walk. 0, or -1.
    int DoQuery(const QString& sql, platform::db::Query* query = nullptr);
    // Executes sql on the query with no transaction of its own. 0, or -1.
    int DoExecQuery(const QString& sql, platform::db::Query* query = nullptr);

private:
    platform::db::Query& queryOrMain(platform::db::Query* query) const;
    platform::db::Connection& connection() const;

    platform::db::Connection* m_mainConnection = nullptr;
    platform::db::Query* m_mainQuery = nullptr;
};

}  // namespace core
