#pragma once

#include <QString>
#include <QVariant>

#include "platform/db/Connection.h"

namespace platform::db {

// One field of the current row, read in the text form of its column kind or as a
// value; an empty value reads as "", 0, false.
class Field {
public:
    Field(QString name, ColumnKind kind, QVariant value)
        : m_name(std::move(name)), m_kind(kind), m_value(std::move(value)) {}

    const QString& name() const { return m_name; }
    ColumnKind kind() const { return m_kind; }
    const QVariant& value() const { return m_value; }
    bool isNull() const { return !m_value.isValid() || m_value.isNull(); }
    QString asString() const { return textForm(m_value, m_kind); }
    int asInteger() const;
    double asFloat() const;
    bool asBoolean() const;

private:
    QString m_name;
    ColumnKind m_kind;
    QVariant m_value;
};

// A dataset with a static cursor: open() runs the statement and keeps a snapshot of all
// its rows, walked with first/next/eof. Named parameters (":ID_MAS") are bound from
// params(). Several datasets may be open on one connection at once.
class Query {
public:
    explicit Query(Connection* connection = nullptr) : m_connection(connection) {}

    void setConnection(Connection* connection) { m_connection = connection; }
    Connection* connection() const { return m_connection; }

    // The statement text (Jet dialect). Setting it closes the dataset.
    void setSql(const QString& sql);
    const QString& sql() const { return m_sql; }

    void setParam(const QString& name, const QVariant& value) { m_params.insert(name, value); }
    Params& params() { return m_params; }

    // Runs the statement and positions on the first row. Throws DbError.
    void open();
    // Runs a statement that returns no rows; answers the rows it changed. Throws DbError.
    int execSql();
    void close();
    bool isActive() const { return m_active; }

    int recordCount() const { return m_active ? static_cast<int>(m_data.rows.size()) : 0; }
    bool isEmpty() const { return recordCount() == 0; }
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_row >= recordCount(); }
    bool bof() const { return m_bof; }
    // Position of the current row, counted from 0.
    int recNo() const { return m_row; }
    void moveTo(int row);

    int fieldCount() const { return static_cast<int>(m_data.names.size()); }
    QString fieldName(int index) const { return m_data.names.value(index); }
    // Index of a field found without regard to letter case, -1 when there is none.
    int fieldIndex(const QString& name) const;
    ColumnKind fieldKind(int index) const;

    // Fields of the current row. fieldByName throws DbError when there is no such field.
    Field field(int index) const;
    Field fieldByName(const QString& name) const;
    QVariant value(int index) const;
    QString text(int index) const;

    // Moves to the first row whose field equals value (texts compared without regard to
    // letter case when caseInsensitive; a partial match when partialKey). False when
    // nothing matches; the position is then unchanged.
    bool locate(const QString& fieldName, const QVariant& value, bool caseInsensitive = false,
                bool partialKey = false);

    // A bookmark is the row position; it stays valid until the dataset is reopened.
    int bookmark() const { return m_row; }
    void gotoBookmark(int bookmark) { moveTo(bookmark); }

    // The whole snapshot (for grids and exports).
    const ResultSet& data() const { return m_data; }

private:
    Connection* connectionOrThrow() const;

    Connection* m_connection;
    QString m_sql;
    Params m_params;
    ResultSet m_data;
    bool m_active = false;
    int m_row = 0;
    bool m_bof = true;
};

}  // namespace platform::db
