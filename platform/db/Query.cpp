/*
 * Runs a statement through the connection and walks a cursor over the in-memory snapshot of its
 * rows. The position is a row index from 0 to the row count, where the count itself means past the
 * end, plus a separate flag for the beginning. Reading a field pairs the snapshot's value with its
 * column kind, and the conversions to number or truth happen only when asked for. Moving and
 * reading never touch the database again, so later changes show only after another open().
 */
#include "platform/db/Query.h"

#include <cmath>

#include "platform/db/SystemFormats.h"

namespace platform::db {

int Field::asInteger() const {
    if (isNull())
        return 0;
    if (m_value.typeId() == QMetaType::QString) {
        double v = 0;
        if (!parseNumber(m_value.toString(), v, true)) {
            throw DbError(QStringLiteral("'%1' nie jest poprawną wartością całkowitą")
                              .arg(m_value.toString()));
        }
        // Rounds to the nearest whole number, halves away from zero: "2.5" gives 3 and -2.5 gives
        // -3.
        return static_cast<int>(std::llround(v));
    }
    return static_cast<int>(std::llround(m_value.toDouble()));
}

double Field::asFloat() const {
    if (isNull())
        return 0.0;
    if (m_value.typeId() == QMetaType::QString) {
        double v = 0;
        if (!parseNumber(m_value.toString(), v, true)) {
            throw DbError(QStringLiteral("'%1' nie jest poprawną liczbą").arg(m_value.toString()));
        }
        return v;
    }
    return m_value.toDouble();
}

bool Field::asBoolean() const {
    return jetTruth(m_value);
}

// Parameters survive the change of text, so values set for the previous statement are passed to
// the next one too.
void Query::setSql(const QString& sql) {
    close();
    m_sql = sql;
}

Connection* Query::connectionOrThrow() const {
    if (!m_connection || !m_connection->isOpen()) {
        throw DbError(QStringLiteral("Brak połączenia z bazą danych"), m_sql);
    }
    return m_connection;
}

void Query::open() {
    close();
    // If this throws, the close() above has already dropped the old rows and the dataset stays
    // inactive.
    m_data = connectionOrThrow()->select(m_sql, m_params);
    m_active = true;
    first();
}

int Query::execSql() {
    close();
    return connectionOrThrow()->execute(m_sql, m_params);
}

void Query::close() {
    m_active = false;
    m_data = ResultSet();
    m_row = 0;
    m_bof = true;
}

void Query::first() {
    m_row = 0;
    m_bof = true;
}

// Stops one past the last row: with 3 rows the index goes 0, 1, 2, 3, and 3 is eof.
void Query::next() {
    if (m_row < recordCount())
        ++m_row;
    m_bof = false;
}

void Query::prior() {
    if (m_row > 0) {
        --m_row;
        // Stepping back onto row 0 does not yet set bof; only a further prior() from there does,
        // so a backward loop still visits the first row.
        m_bof = false;
    } else {
        m_bof = true;
    }
}

void Query::last() {
    m_row = recordCount() > 0 ? recordCount() - 1 : 0;
    m_bof = recordCount() == 0;
}

void Query::moveTo(int row) {
    // The row count is allowed as a target, so a bookmark taken at eof returns there.
    m_row = std::max(0, std::min(row, recordCount()));
    m_bof = m_row == 0;
}

// When two columns share a name, the first one wins.
int Query::fieldIndex(const QString& name) const {
    for (int i = 0; i < m_data.names.size(); ++i) {
        if (m_data.names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

ColumnKind Query::fieldKind(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_data.kinds.size()
               ? m_data.kinds[static_cast<size_t>(index)]
               : ColumnKind::Unknown;
}

QVariant Query::value(int index) const {
    if (!m_active || eof() || index < 0 || index >= fieldCount())
        return QVariant();
    return m_data.rows[static_cast<size_t>(m_row)][static_cast<size_t>(index)];
}

QString Query::text(int index) const {
    return textForm(value(index), fieldKind(index));
}

Field Query::field(int index) const {
    if (index < 0 || index >= fieldCount()) {
        throw DbError(QStringLiteral("Nie znaleziono pola o numerze %1").arg(index), m_sql);
    }
    // Past the last row a valid index gives a null field, not an error.
    return Field(m_data.names[index], fieldKind(index), value(index));
}

Field Query::fieldByName(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0)
        throw DbError(QStringLiteral("Nie znaleziono pola '%1'").arg(name), m_sql);
    return field(index);
}

bool Query::locate(const QString& fieldName, const QVariant& value, bool caseInsensitive,
                   bool partialKey) {
    const int index = fieldIndex(fieldName);
    if (index < 0 || !m_active)
        return false;
    const ColumnKind kind = fieldKind(index);
    const QString wanted = value.toString();
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Searches from the first row wherever the cursor stands, so repeating a call finds the same
    // row.
    for (int row = 0; row < recordCount(); ++row) {
        const QVariant& v = m_data.rows[static_cast<size_t>(row)][static_cast<size_t>(index)];
        const QString text = textForm(v, kind);
        const bool match = partialKey ? text.startsWith(wanted, cs) : text.compare(wanted, cs) == 0;
        if (match) {
            moveTo(row);
            return true;
        }
    }
    return false;
}

}  // namespace platform::db
