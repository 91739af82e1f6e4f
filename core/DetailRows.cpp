/*
 * Saves a card's edited list by comparing images of its rows: as remembered at the read, as shown
 * at the save and as stored now. remember() or forget() comes first, then setShown(), then
 * verify() and write() in the save's transaction, then refresh(). verify() and write() each read
 * the table again, so both need that transaction to judge the same rows. Neither alters the
 * members, so the same difference can be tried again after a failed save.
 */
#include "core/DetailRows.h"

#include "core/DMMaszynyUnit.h"
#include "core/uLogApp.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace core {

namespace {

// A missing data module or connection becomes a DbError, so callers meet it as they meet a failed
// statement.
platform::db::Connection& connection() {
    if (!DMMaszyny || !DMMaszyny->SharedConnection())
        throw platform::db::DbError(QStringLiteral("Brak połączenia z bazą danych"));
    return DMMaszyny->ADOConnection;
}

}  // namespace

// The names and the condition are joined into the SQL as they stand. The order of columns is also
// the order of the values in a Line, with the identity columns first.
DetailRows::DetailRows(QString table, QString keyColumn, QString parentColumn, QStringList columns,
                       int identityColumns, QString condition)
    : m_table(std::move(table)),
      m_keyColumn(std::move(keyColumn)),
      m_parentColumn(std::move(parentColumn)),
      m_columns(std::move(columns)),
      m_identityColumns(identityColumns),
      m_condition(std::move(condition)) {}

DetailRows::Rows DetailRows::read(const QString& parentId) const {
    Rows rows;
    const QString parent = SqlId(parentId);
    // Without a usable parent key the WHERE clause would have nothing to compare with, so no
    // statement runs.
    if (parent.isEmpty())
        return rows;
    platform::db::Query q(&connection());
    // The key is field 0, hence columns[i] is field i + 1 below. The parentheses keep an OR inside
    // the condition from reaching rows of other parents.
    q.setSql(QStringLiteral(" SELECT ") + m_keyColumn + QStringLiteral(", ") +
             m_columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + m_table +
             QStringLiteral(" WHERE ") + m_parentColumn + QStringLiteral(" = ") + parent +
             (m_condition.isEmpty()
                  ? QString()
                  : QStringLiteral(" AND ( ") + m_condition + QStringLiteral(" )")) +
             QStringLiteral(" ORDER BY ") + m_keyColumn);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        QStringList values;
        for (int i = 0; i < m_columns.size(); ++i)
            values << q.text(i + 1);
        rows[q.text(0).toLongLong()] = values;
    }
    return rows;
}

// The separator keeps neighbouring values apart: "ab", "c" and "a", "bc" would otherwise join to
// the same identity.
QString DetailRows::identityOf(const QStringList& values) const {
    return values.mid(0, m_identityColumns).join(QChar(0x1f));
}

qlonglong DetailRows::addedElsewhere(const Rows& stored, const QStringList& values) const {
    if (m_identityColumns <= 0)
        return 0;
    const QString identity = identityOf(values);
    for (const auto& [key, row] : stored) {
        // A stored key that was not remembered belongs to a row that appeared since. The first
        // match in key order is answered; 0 means none.
        if (!m_rows.count(key) && identityOf(row) == identity)
            return key;
    }
    return 0;
}

void DetailRows::remember(const QString& parentId) {
    // Read before the other members change: if it throws, the earlier state stays whole.
    m_rows = read(parentId);
    m_parentId = parentId;
    m_remembered = true;
    m_shown.clear();
    m_shownSet = false;
}

void DetailRows::forget() {
    m_rows.clear();
    m_parentId.clear();
    m_remembered = false;
    m_shown.clear();
    m_shownSet = false;
}

std::vector<DetailRows::Line> DetailRows::rememberedLines() const {
    std::vector<Line> lines;
    for (const auto& [key, values] : m_rows)
        lines.push_back({{QString::number(key)}, values});
    return lines;
}

void DetailRows::setShown(std::vector<Line> lines) {
    for (Line& line : lines) {
        // Rows from read() have a value for each column, so a shorter line would differ by its
        // length alone: with two columns, "A" becomes "A", "".
        while (line.values.size() < m_columns.size())
            line.values << QString();
    }
    m_shown = std::move(lines);
    // Tells an empty list, whose remembered rows are to be deleted, from no list given, which
    // writes nothing.
    m_shownSet = true;
}

bool DetailRows::changed() const {
    if (!m_shownSet)
        return false;
    std::map<qlonglong, const QStringList*> shown;
    for (const Line& line : m_shown) {
        if (line.keys.isEmpty())
            return true;
        // Several keys may share one line, so each is compared with the same values. The pointers
        // lead into m_shown, which must not change while the map is used.
        for (const QString& key : line.keys)
            shown[key.toLongLong()] = &line.values;
    }
    for (const auto& [key, values] : m_rows) {
        const auto on = shown.find(key);
        if (on == shown.end() || *on->second != values)
            return true;
    }
    return false;
}

bool DetailRows::verify() const {
    // Nothing changed here means nothing to conflict with, and spares the read.
    if (!changed())
        return true;
    const Rows stored = read(m_parentId);
    std::map<qlonglong, const QStringList*> shown;
    for (const Line& line : m_shown) {
        for (const QString& key : line.keys)
            shown[key.toLongLong()] = &line.values;
    }
    for (const auto& [key, was] : m_rows) {
        const auto on = shown.find(key);
        const auto now = stored.find(key);
        if (on == shown.end()) {
            // Removed here: another workstation may have removed it too, not changed it.
            if (now != stored.end() && now->second != was)
                return false;
        } else if (*on->second != was) {
            // Changed here: still there, and as it was, or already as this clerk has it.
            if (now == stored.end())
                return false;
            // Remembered "A" and shown "B": a stored "A" or "B" passes, a stored "C" is a
            // conflict.
            if (now->second != was && now->second != *on->second)
                return false;
        }
    }
    for (const Line& line : m_shown) {
        if (line.keys.isEmpty()) {
            // Added here: another workstation may have added the same row, not another one.
            const qlonglong other = addedElsewhere(stored, line.values);
            if (other && stored.at(other) != line.values)
                return false;
            continue;
        }
        // A row stored after this list was remembered (shown by the card's own read): as it
        // is shown, or another workstation changed it since.
        for (const QString& key : line.keys) {
            const auto now = stored.find(key.toLongLong());
            if (!m_rows.count(key.toLongLong()) && now != stored.end() &&
                now->second != line.values)
                return false;
        }
    }
    return true;
}

void DetailRows::write(const QString& parentId, bool overwrite) const {
    if (!m_shownSet)
        return;
    // Rows remembered for another record must not be compared with this one's, or they would be
    // taken as removed or changed here.
    const bool remembered = m_remembered && SqlId(m_parentId) == SqlId(parentId);
    const Rows stored = remembered ? read(parentId) : Rows();
    const Rows none;
    const Rows& was = remembered ? m_rows : none;
    std::map<qlonglong, const QStringList*> shown;
    for (const Line& line : m_shown) {
        for (const QString& key : line.keys)
            shown[key.toLongLong()] = &line.values;
    }
    for (const auto& [key, values] : was) {
        const auto on = shown.find(key);
        const auto now = stored.find(key);
        if (on == shown.end()) {
            // Removed here; one another workstation removed too is gone already.
            if (now != stored.end())
                remove(key);
        } else if (*on->second != values) {
            // update() sets the columns that differ between its two lists. Remembered A, 1, shown
            // A, 2 and stored B, 1: without overwrite just the second column is set and B stays;
            // with it both are, giving A, 2.
            if (now != stored.end())
                update(key, overwrite ? now->second : values, *on->second);
            else if (overwrite)
                insert(parentId, *on->second);  // removed meanwhile: written again over it
        }
    }
    for (const Line& line : m_shown) {
        if (line.keys.isEmpty()) {
            // stored was read before the first insert, so lines added in this same save are not
            // taken for another workstation's.
            const qlonglong other = remembered ? addedElsewhere(stored, line.values) : 0;
            if (!other)
                insert(parentId, line.values);
            else if (overwrite && stored.at(other) != line.values)
                update(other, stored.at(other), line.values);
            continue;
        }
        for (const QString& key : line.keys) {
            const auto now = stored.find(key.toLongLong());
            if (!was.count(key.toLongLong()) && overwrite && now != stored.end() &&
                now->second != line.values)
                update(now->first, now->second, line.values);
        }
    }
}

void DetailRows::insert(const QString& parentId, const QStringList& values) const {
    // Names and literals must stay in step. The key column is not added here, so the database has
    // to supply the key.
    QStringList names{m_parentColumn};
    QStringList literals{SqlId(parentId)};
    for (int i = 0; i < m_columns.size(); ++i) {
        names << m_columns[i];
        literals << TextLiteral(values.value(i));
    }
    connection().execute(QStringLiteral(" INSERT INTO ") + m_table + QStringLiteral(" ( ") +
                         names.join(QStringLiteral(", ")) + QStringLiteral(" ) VALUES ( ") +
                         literals.join(QStringLiteral(", ")) + QStringLiteral(" ) "));
}

void DetailRows::update(qlonglong key, const QStringList& from, const QStringList& to) const {
    QStringList assignments;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (from.value(i) != to.value(i))
            assignments << m_columns[i] + QStringLiteral(" = ") + TextLiteral(to.value(i));
    }
    // An UPDATE with an empty SET list would be invalid SQL.
    if (assignments.isEmpty())
        return;
    connection().execute(QStringLiteral(" UPDATE ") + m_table + QStringLiteral(" SET ") +
                         assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                         m_keyColumn + QStringLiteral(" = ") + QString::number(key));
}

// Callers check first that the row is still stored.
void DetailRows::remove(qlonglong key) const {
    connection().execute(QStringLiteral(" DELETE FROM ") + m_table + QStringLiteral(" WHERE ") +
                         m_keyColumn + QStringLiteral(" = ") + QString::number(key));
}

void DetailRows::writeAll(const QString& parentId, std::vector<Line> lines) {
    remember(parentId);
    // Keys the lines already carry are reserved before matching, so that no other line takes their
    // rows.
    std::map<qlonglong, bool> taken;
    for (const Line& line : lines) {
        for (const QString& key : line.keys)
            taken[key.toLongLong()] = true;
    }
    // A stored row of the same values first, then one of the same identity (a linked machine
    // whose duties changed keeps its row and the columns the lines do not give).
    for (const bool sameValues : {true, false}) {
        for (Line& line : lines) {
            // Without identity columns each identity is empty and would match any row. Equal
            // values go first for a reason: with rows 5 (A, x) and 6 (A, y) and lines (A, y) and
            // (A, z), the first line takes 6 and the second then takes 5, so one row is updated
            // instead of two.
            if (!line.keys.isEmpty() || (!sameValues && m_identityColumns <= 0))
                continue;
            for (const auto& [key, values] : m_rows) {
                const bool same = sameValues ? values == line.values
                                             : identityOf(values) == identityOf(line.values);
                if (!taken[key] && same) {
                    taken[key] = true;
                    line.keys << QString::number(key);
                    break;
                }
            }
        }
    }
    setShown(std::move(lines));
    // The rows were read just above, so write() finds the differences without overwrite.
    write(parentId, false);
}

void DetailRows::refresh() {
    if (!m_remembered)
        return;
    // Reading again brings in the keys of the rows just inserted, which the next save needs to
    // know them as stored.
    m_rows = read(m_parentId);
    m_shown.clear();
    m_shownSet = false;
}

}  // namespace core
