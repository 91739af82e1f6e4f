#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace core {

class SaveCheck;

// The columns of a record that a card's clerk changed since the card opened it (CardColumns
// tells them by the controls' one rule): a save writes these, every other column keeps what is
// stored, and its check (check(): the stored record's, none for a new one) compares these with
// what is stored now. Names compare without case.
class ColumnChanges {
public:
    void add(const QString& column) { m_columns.insert(column.toLower()); }
    bool has(const QString& column) const { return m_columns.contains(column.toLower()); }
    bool isEmpty() const { return m_columns.isEmpty(); }
    void clear() { m_columns.clear(); }
    SaveCheck* check() const { return m_check; }
    void setCheck(SaveCheck* check) { m_check = check; }
    QStringList columns() const {
        QStringList names(m_columns.begin(), m_columns.end());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Of "column = value" assignments, those of the changed columns. With none changed and a
    // key column named, "key = key", so that the save still runs its statement.
    QStringList assignmentsOf(const QStringList& assignments,
                              const QString& keyColumn = QString()) const {
        QStringList changed;
        for (const QString& assignment : assignments) {
            if (has(assignment.section(QLatin1Char('='), 0, 0).trimmed()))
                changed << assignment;
        }
        if (changed.isEmpty() && !keyColumn.isEmpty())
            changed << keyColumn + QStringLiteral(" = ") + keyColumn;
        return changed;
    }

private:
    QSet<QString> m_columns;
    SaveCheck* m_check = nullptr;
};

// Whether a save writes column: every column without changes (a new record, a copy), else a
// changed one.
inline bool Writes(const ColumnChanges* changes, const QString& column) {
    return !changes || changes->has(column);
}

}  // namespace core
