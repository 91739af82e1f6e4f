/*
 * Records what committed transactions change, through SQLite's session extension, so that a block
 * of writes can be taken back later, even after the program ended in the middle of it. A level
 * opened by begin collects the changeset that beforeCommit takes from the session; committed adds
 * it to the innermost level and appends its inverse to an undo file. From there keep hands a level
 * down, undo applies its inverse, and setAside leaves the inverse for withdraw. A file left on
 * disk is applied by recoverUndoFiles. These undo paths meet in applyChangeset, which settles
 * conflicts, checks references and runs the recompute handlers in one transaction. Levels, their
 * tags and their records are parallel stacks that must grow and shrink together.
 */
#include "platform/db/ChangeJournal.h"

// The session extension's declarations are compiled in only with these two.
#define SQLITE_ENABLE_SESSION
#define SQLITE_ENABLE_PREUPDATE_HOOK
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

namespace platform::db {

namespace {

// The text comes from the result code and not from sqlite3_errmsg, because the changegroup and
// changeset calls that report here work without a connection handle. The code itself travels on in
// the DbError, so a caller can still tell the causes apart.
[[noreturn]] void failWith(int rc, const QString& what) {
    throw DbError(what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errstr(rc)), QString(),
                  rc);
}

// Copies the bytes and then gives SQLite's buffer back, so data must come from SQLite's allocator
// and must not be used afterwards. A null pointer with size 0, as an empty changeset may be handed
// out, becomes an empty array.
QByteArray takeBuffer(void* data, int size) {
    QByteArray bytes(static_cast<const char*>(data), size);
    sqlite3_free(data);
    return bytes;
}

// The caller owns the group and has to free it with sqlite3changegroup_delete: begin wraps it in a
// Group, applyUndoRecords in a unique_ptr, so an exception thrown later does not leak it.
sqlite3_changegroup* newGroup() {
    sqlite3_changegroup* group = nullptr;
    const int rc = sqlite3changegroup_new(&group);
    if (rc != SQLITE_OK)
        failWith(rc, QStringLiteral("Nie można utworzyć dziennika zmian"));
    return group;
}

// Merges a changeset into the group, row by row, as something that happened after what the group
// already holds. The order of the calls therefore matters: 5 to 6 followed by 6 to 7 becomes one
// change from 5 to 7, and an insert followed by a delete of the same row vanishes.
void groupAdd(sqlite3_changegroup* group, const QByteArray& changeset) {
    if (changeset.isEmpty())
        return;
    QByteArray copy = changeset;  // the API takes a writable buffer
    const int rc = sqlite3changegroup_add(group, static_cast<int>(copy.size()), copy.data());
    if (rc != SQLITE_OK)
        failWith(rc, QStringLiteral("Nie można dopisać zmian do dziennika"));
}

// Reads the merged changes without emptying the group, so a level can be written out by
// rewriteUndoFile and go on collecting. The result is empty when the group holds no change, also
// when its changes cancelled one another out.
QByteArray groupOutput(sqlite3_changegroup* group) {
    int size = 0;
    void* data = nullptr;
    const int rc = sqlite3changegroup_output(group, &size, &data);
    if (rc != SQLITE_OK) {
        sqlite3_free(data);
        failWith(rc, QStringLiteral("Nie można odczytać dziennika zmian"));
    }
    return takeBuffer(data, size);
}

// What the program registered about derived columns. The names are upper-case because SQLite
// compares table and column names without case, while the lookups here compare exactly.
struct DerivedRegistry {
    QHash<QString, QStringList> columns;  // by upper-case table name, upper-case columns
    std::vector<RecomputeHandler> handlers;
};

// A local static is built on the first call, so a registration made while other globals are still
// being initialised finds the registry ready.
DerivedRegistry& derivedRegistry() {
    static DerivedRegistry registry;
    return registry;
}

// Asked by beforeCommit in the order of registration. A guard answers an empty string to let the
// write pass and a text to refuse it; the first refusal ends the round.
std::vector<WriteGuard>& writeGuards() {
    static std::vector<WriteGuard> guards;
    return guards;
}

// A changed table with derived columns: its columns' names and which are derived.
struct DerivedTable {
    // Both lists are indexed by the column's position in the table, which is also its index in a
    // changeset; conflictContext fills them side by side.
    QStringList names;
    std::vector<bool> derived;
};

// The derived values that another connection stored in a row the undo writes over: they
// are put back after the undo (the recompute handlers may then compute them again).
struct KeptValues {
    QString table;
    QStringList columns;  // the derived columns first, then the key
    QVariantList values;
    // How many entries at the end of columns and values make up the key. With three columns and a
    // count of 1, restoreKept sets the first two and finds the row by the third.
    int keyColumns = 0;
};

// What the conflict handler knows (per changed table, by upper-case name) and gathers.
struct ConflictContext {
    // Holds just the tables with registered derived columns. A table missing here gives onConflict
    // an empty DerivedTable, and then a difference in its values refuses the undo.
    QHash<QString, DerivedTable> tables;
    std::vector<KeptValues> kept;
};

// Compares type and content the way the conflict check needs it: text and a blob with equal bytes
// differ, and two nulls are equal, unlike in SQL. Two integers are compared as 64-bit numbers,
// since as doubles 9007199254740992 and 9007199254740993 would look the same.
bool sameValue(sqlite3_value* a, sqlite3_value* b) {
    const int type = sqlite3_value_type(a);
    if (type != sqlite3_value_type(b)) {
        // 1 and 1.0 are the same number.
        const bool numbers =
            (type == SQLITE_INTEGER || type == SQLITE_FLOAT) &&
            (sqlite3_value_type(b) == SQLITE_INTEGER || sqlite3_value_type(b) == SQLITE_FLOAT);
        return numbers && sqlite3_value_double(a) == sqlite3_value_double(b);
    }
    switch (type) {
        case SQLITE_NULL:
            return true;
        case SQLITE_INTEGER:
            return sqlite3_value_int64(a) == sqlite3_value_int64(b);
        case SQLITE_FLOAT:
            return sqlite3_value_double(a) == sqlite3_value_double(b);
        default: {
            // The size is compared first, and memcmp is left out for size 0, where the pointer to
            // the content may be null.
            const int size = sqlite3_value_bytes(a);
            return size == sqlite3_value_bytes(b) &&
                   (size == 0 ||
                    memcmp(sqlite3_value_blob(a), sqlite3_value_blob(b), size_t(size)) == 0);
        }
    }
}

QVariant variantOf(sqlite3_value* value);

// Refuses every conflict but those of derived columns only: a row whose stored values differ
// from those expected in derived columns alone is written over (its stored derived values
// are kept, to be put back), and a row to be deleted, or changed in derived columns only,
// that is gone already is left.
int onConflict(void* pointer, int kind, sqlite3_changeset_iter* it) {
    auto& context = *static_cast<ConflictContext*>(pointer);
    const char* table = nullptr;
    int columns = 0;
    int op = 0;
    int indirect = 0;
    // Returning SQLITE_CHANGESET_ABORT here and below makes sqlite3changeset_apply end with
    // SQLITE_ABORT, which applyChangeset turns into a rollback and the outcome Refused.
    if (sqlite3changeset_op(it, &table, &columns, &op, &indirect) != SQLITE_OK)
        return SQLITE_CHANGESET_ABORT;
    const QString name = QString::fromUtf8(table);
    const DerivedTable info = context.tables.value(name.toUpper());
    const auto isDerived = [&](int i) {
        return i < int(info.derived.size()) && info.derived[size_t(i)];
    };
    // The row with the change's key is not there. For a delete that is already the state wanted.
    // An update may be dropped if it would have written derived columns alone; another column's
    // value would be lost, so that refuses the undo.
    if (kind == SQLITE_CHANGESET_NOTFOUND) {
        if (op == SQLITE_DELETE)
            return SQLITE_CHANGESET_OMIT;
        if (op != SQLITE_UPDATE)
            return SQLITE_CHANGESET_ABORT;
        for (int i = 0; i < columns; ++i) {
            sqlite3_value* value = nullptr;
            // A null pointer means that the update does not write this column; a column set to SQL
            // null has a value object of its own. An update names its key among the old values, so
            // key columns do not count as written here.
            if (sqlite3changeset_new(it, i, &value) == SQLITE_OK && value && !isDerived(i))
                return SQLITE_CHANGESET_ABORT;
        }
        return SQLITE_CHANGESET_OMIT;
    }
    // The remaining kinds, such as a key already taken by another row or a broken constraint, are
    // refused. The size check keeps info.names[i] in range below if the table now has fewer
    // columns than the change.
    if (kind != SQLITE_CHANGESET_DATA || info.derived.empty() || info.names.size() < columns)
        return SQLITE_CHANGESET_ABORT;
    // Say a recorded write took a derived value from 100 to 120 and another connection has since
    // stored 150. The undo expects 120, finds 150 and writes 100; the 150 kept here is put back by
    // restoreKept.
    KeptValues kept;
    kept.table = name;
    for (int i = 0; i < columns; ++i) {
        sqlite3_value* expected = nullptr;
        sqlite3_value* stored = nullptr;
        if (sqlite3changeset_old(it, i, &expected) != SQLITE_OK || !expected)
            continue;  // a column the change does not name
        if (sqlite3changeset_conflict(it, i, &stored) != SQLITE_OK || !stored)
            return SQLITE_CHANGESET_ABORT;
        if (sameValue(expected, stored))
            continue;
        // Someone else changed a column that is not computed, so the undo would destroy their
        // entry. One such column refuses the whole changeset, also when derived columns of the row
        // differ too.
        if (!isDerived(i))
            return SQLITE_CHANGESET_ABORT;
        // The stored value has to be taken now: once this handler answers with a replace, SQLite
        // overwrites it.
        kept.columns << info.names[i];
        kept.values << variantOf(stored);
    }
    // A deleted row has no place to put values back into, so the key is gathered for updates
    // alone. The old key still finds the row afterwards, because a session records a changed
    // primary key as a delete and an insert, not as an update.
    if (op == SQLITE_UPDATE && !kept.columns.isEmpty()) {
        unsigned char* key = nullptr;
        int keyCount = 0;
        if (sqlite3changeset_pk(it, &key, &keyCount) != SQLITE_OK)
            return SQLITE_CHANGESET_ABORT;
        for (int i = 0; i < keyCount; ++i) {
            sqlite3_value* value = nullptr;
            if (!key[i])
                continue;
            if (sqlite3changeset_old(it, i, &value) != SQLITE_OK || !value)
                return SQLITE_CHANGESET_ABORT;
            kept.columns << info.names[i];
            kept.values << variantOf(value);
            ++kept.keyColumns;
        }
        context.kept.push_back(std::move(kept));
    }
    // The change is carried out although the stored values differ: an update writes over them, a
    // delete removes the row.
    return SQLITE_CHANGESET_REPLACE;
}

// Copies the value out of SQLite's object, which is valid just until the iterator or statement
// moves on. Null becomes an invalid QVariant, and bindValue turns that back into null.
QVariant variantOf(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            // The cast matters: bindValue recognises integers by the LongLong type, and a variant
            // of another integer type would fall into its default case and be stored as null.
            return QVariant(qlonglong(sqlite3_value_int64(value)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_value_double(value));
        case SQLITE_TEXT:
            return QVariant(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                  sqlite3_value_bytes(value)));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(value)),
                                       sqlite3_value_bytes(value)));
        default:
            return QVariant();
    }
}

// Runs a statement on the handle and hands every row to onRow.
void eachRow(sqlite3* db, const QString& sql, const std::function<void(sqlite3_stmt*)>& onRow) {
    // Covers the whole run of the statement, so a wait for a lock that starts in prepare or in a
    // step ends with it, before the caller handles a failure.
    const LockWaitScope statement;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    int rc =
        sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (onRow)
                onRow(stmt);
        }
    }
    // The message belongs to the connection, not to the statement, so it is copied before another
    // SQLite call has a chance to replace it.
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_OK)
        throw DbError(message, sql, rc);
}

// A null column gives an empty string, the same as empty text. Where the difference counts, as for
// the referenced column in readForeignKeys, the column's type is tested first.
QString textAt(sqlite3_stmt* stmt, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
}

// Lists the tables in the order of their first change, each once whatever the case of its name.
// The iterator reads from the buffer as it advances, so copy has to live until the finalize.
QStringList changedTables(const QByteArray& changeset) {
    QByteArray copy = changeset;
    sqlite3_changeset_iter* it = nullptr;
    int rc = sqlite3changeset_start(&it, static_cast<int>(copy.size()), copy.data());
    QStringList tables;
    if (rc == SQLITE_OK) {
        while (sqlite3changeset_next(it) == SQLITE_ROW) {
            const char* table = nullptr;
            int columns = 0;
            int op = 0;
            int indirect = 0;
            sqlite3changeset_op(it, &table, &columns, &op, &indirect);
            const QString name = QString::fromUtf8(table);
            if (!tables.contains(name, Qt::CaseInsensitive))
                tables << name;
        }
        // The loop above ends at a damaged record just as it does at the end of the changes;
        // finalize hands back the error met on the way, so this one check covers both start and
        // iteration.
        rc = sqlite3changeset_finalize(it);
    }
    if (rc != SQLITE_OK)
        failWith(rc, QStringLiteral("Uszkodzony dziennik zmian"));
    return tables;
}

bool foreignKeysOn(sqlite3* db) {
    bool on = false;
    eachRow(db, QStringLiteral("PRAGMA foreign_keys"),
            [&](sqlite3_stmt* stmt) { on = sqlite3_column_int(stmt, 0) != 0; });
    return on;
}

// The names of a table's columns in their order, upper-case.
QStringList columnNames(sqlite3* db, const QString& table) {
    QStringList names;
    eachRow(db, QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(table)),
            [&](sqlite3_stmt* stmt) { names << textAt(stmt, 1).toUpper(); });
    return names;
}

// Does nothing once rc holds an error, so a caller can prepare, bind a whole list and look at rc
// once. Parameters count from 1, lists from 0, hence the i + 1 at the calls.
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value, int& rc) {
    if (rc != SQLITE_OK)
        return;
    switch (value.metaType().id()) {
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(stmt, index, value.toDouble());
            break;
        case QMetaType::QString: {
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the local array is gone before
            // the statement is stepped.
            rc = sqlite3_bind_text(stmt, index, text.constData(), int(text.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray data = value.toByteArray();
            rc = sqlite3_bind_blob(stmt, index, data.constData(), int(data.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        default:
            // Reached by an invalid variant, which is how variantOf hands over a null, and by
            // types other than the four that variantOf produces.
            rc = sqlite3_bind_null(stmt, index);
    }
}

// A foreign key: the child's columns and the parent's columns they refer to (the parent's
// primary key when the schema names none), upper-case.
struct ForeignKey {
    QString child;
    // The two lists are matched by position: from[i] of the child refers to to[i] of the parent.
    // The check compares values in that order, so they must not be sorted or filled separately.
    QStringList from;
    QString parent;
    QStringList to;
    bool zeroIsNone = false;  // an undeclared link: 0, as null, refers to no row
};

// The references the schema does not declare (registerUndeclaredReference), upper-case.
std::vector<ForeignKey>& undeclaredReferences() {
    static std::vector<ForeignKey> references;
    return references;
}

// One row of a changeset: its operation, primary-key flags and the values it names (an
// empty optional for a column it does not name; a null value is an invalid QVariant).
struct ChangedRow {
    QString table;
    int op = 0;
    std::vector<bool> key;
    // Both lists have one entry per column of the table. An insert leaves before empty, a delete
    // leaves after empty, and an update names its key and the old values of what it changed in
    // before, and the new values in after. An empty optional means "not named"; an optional with
    // an invalid variant means "named, and null".
    std::vector<std::optional<QVariant>> before;
    std::vector<std::optional<QVariant>> after;
};

// Reads the whole changeset into memory, because ReferenceCheck walks it twice: before the apply
// to find the keys about to go, and after it to check the rows written.
std::vector<ChangedRow> changedRows(const QByteArray& changeset) {
    std::vector<ChangedRow> rows;
    QByteArray copy = changeset;
    sqlite3_changeset_iter* it = nullptr;
    int rc = sqlite3changeset_start(&it, static_cast<int>(copy.size()), copy.data());
    if (rc == SQLITE_OK) {
        while (sqlite3changeset_next(it) == SQLITE_ROW) {
            const char* table = nullptr;
            int columns = 0;
            int indirect = 0;
            ChangedRow row;
            sqlite3changeset_op(it, &table, &columns, &row.op, &indirect);
            row.table = QString::fromUtf8(table);
            unsigned char* key = nullptr;
            int keyCount = 0;
            sqlite3changeset_pk(it, &key, &keyCount);
            for (int i = 0; i < columns; ++i) {
                row.key.push_back(key && i < keyCount && key[i]);
                sqlite3_value* value = nullptr;
                std::optional<QVariant> before;
                if (row.op != SQLITE_INSERT && sqlite3changeset_old(it, i, &value) == SQLITE_OK &&
                    value)
                    before = variantOf(value);
                value = nullptr;
                std::optional<QVariant> after;
                if (row.op != SQLITE_DELETE && sqlite3changeset_new(it, i, &value) == SQLITE_OK &&
                    value)
                    after = variantOf(value);
                row.before.push_back(before);
                row.after.push_back(after);
            }
            rows.push_back(std::move(row));
        }
        rc = sqlite3changeset_finalize(it);
    }
    if (rc != SQLITE_OK)
        failWith(rc, QStringLiteral("Uszkodzony dziennik zmian"));
    return rows;
}

// Whether a references check finds a row: statements prepared once per text.
class RowProbe {
public:
    // The statement cache is keyed by the SQL text, so callers should pass keys as parameters;
    // values written into the text would prepare a new statement for each row. The statements are
    // finalized once by the destructor, which is why copying is forbidden.
    explicit RowProbe(sqlite3* db) : m_db(db) {}
    ~RowProbe() {
        for (sqlite3_stmt* stmt : std::as_const(m_statements))
            sqlite3_finalize(stmt);
    }
    RowProbe(const RowProbe&) = delete;
    RowProbe& operator=(const RowProbe&) = delete;

    bool found(const QString& sql, const QVariantList& values) {
        // A new text gets a null entry that the prepare fills through this reference. If the
        // prepare fails the entry stays null, and finalizing a null statement does nothing.
        sqlite3_stmt*& stmt = m_statements[sql];
        int rc = SQLITE_OK;
        if (!stmt) {
            const QByteArray utf8 = sql.toUtf8();
            rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
        } else {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
        for (int i = 0; i < values.size(); ++i)
            bindValue(stmt, i + 1, values[i], rc);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
                // Reset at once, not at the next use: the probe lives through the apply and the
                // commit in applyChangeset, and a statement left on a row would keep its read open
                // through them.
                sqlite3_reset(stmt);
                return rc == SQLITE_ROW;
            }
        }
        // Reached by a failed prepare, bind or step alike, so a check that could not be made
        // throws and is not taken for "no such row".
        throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)), sql, rc);
    }

private:
    sqlite3* m_db;
    QHash<QString, sqlite3_stmt*> m_statements;
};

// The alias carries its own dot, so "c." with two columns gives two terms on c joined with AND,
// each with one placeholder in the order of the columns. An equality with a null parameter matches
// no row.
QString equalities(const QString& alias, const QStringList& columns) {
    QStringList terms;
    for (const QString& column : columns)
        terms << alias + quotedName(column) + QStringLiteral(" = ?");
    return terms.join(QStringLiteral(" AND "));
}

// Checks the references that an undo's changes could break, and those only: the rows it
// writes must find what they refer to, and no row may be left referring to a key it
// removes. A reference that was broken before the undo does not count against it.
class ReferenceCheck {
public:
    // Has to be built before the changes are applied: it notes which referenced keys exist now and
    // will be removed or rewritten. The foreign keys are read completely first, because
    // m_removable keeps pointers into m_keys, and a later push_back would invalidate them.
    ReferenceCheck(sqlite3* db, const QByteArray& changeset)
        : m_db(db), m_rows(changedRows(changeset)), m_probe(db) {
        QStringList changed;
        for (const ChangedRow& row : m_rows) {
            if (!changed.contains(row.table, Qt::CaseInsensitive))
                changed << row.table;
        }
        readForeignKeys(changed);
        if (m_keys.empty())
            return;
        for (const ChangedRow& row : m_rows) {
            if (row.op != SQLITE_DELETE && row.op != SQLITE_UPDATE)
                continue;
            const QStringList names = columns(row.table);
            for (const ForeignKey& key : m_keys) {
                if (key.parent.compare(row.table, Qt::CaseInsensitive) != 0)
                    continue;
                QVariantList values;
                if (!parentKey(row, names, key, values))
                    continue;
                const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                                        .arg(quotedName(key.parent), equalities({}, key.to));
                // A key already gone leaves nothing new dangling.
                if (m_probe.found(sql, values))
                    m_removable.push_back({&key, values});
            }
        }
    }

    // Whether the changes, now applied, left a reference dangling.
    bool broken() {
        // The key counts as broken if the parent is gone and a child still has its values. If the
        // changes delete a parent and insert one with the same key again, the parent is found and
        // nothing dangles. With the cascades switched off, a line added to document 12 by another
        // connection survives the undo of that document and is found here.
        for (const auto& [key, values] : m_removable) {
            const QString parent = QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                                       .arg(quotedName(key->parent), equalities({}, key->to));
            const QString child = QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                                      .arg(quotedName(key->child), equalities({}, key->from));
            if (!m_probe.found(parent, values) && m_probe.found(child, values))
                return true;
        }
        // The other direction: rows the undo has inserted or updated must find the parents they
        // name. Deleted rows refer to nothing any more.
        for (const ChangedRow& row : m_rows) {
            if (row.op != SQLITE_INSERT && row.op != SQLITE_UPDATE)
                continue;
            const QStringList names = columns(row.table);
            QStringList keyColumns;
            QVariantList keyValues;
            for (size_t i = 0; i < row.key.size() && int(i) < names.size(); ++i) {
                if (!row.key[i])
                    continue;
                keyColumns << names[int(i)];
                // An insert carries its key among the new values, an update among the old ones,
                // and the update does not change it, so both find the row as it is now.
                keyValues << (row.op == SQLITE_INSERT ? row.after[i] : row.before[i])
                                 .value_or(QVariant());
            }
            for (const ForeignKey& key : m_keys) {
                // An update that leaves the link's columns alone is passed over, so a reference
                // that was dangling before in an untouched column does not refuse the undo.
                if (key.child.compare(row.table, Qt::CaseInsensitive) != 0 ||
                    !writes(row, names, key.from))
                    continue;
                QStringList present;
                QStringList joined;
                // A link counts when none of its columns is null, as in SQLite's own check of
                // composite keys, and for an undeclared link when none is 0 either. For one
                // undeclared column A pointing to B this gives c.A IS NOT NULL AND c.A <> 0,
                // joined by p.B = c.A.
                for (int i = 0; i < key.from.size() && i < key.to.size(); ++i) {
                    present << QStringLiteral("c.") + quotedName(key.from[i]) +
                                   QStringLiteral(" IS NOT NULL");
                    if (key.zeroIsNone)
                        present << QStringLiteral("c.") + quotedName(key.from[i]) +
                                       QStringLiteral(" <> 0");
                    joined << QStringLiteral("p.") + quotedName(key.to[i]) +
                                  QStringLiteral(" = c.") + quotedName(key.from[i]);
                }
                // Finds the written row if its link is complete and no parent matches, so a hit
                // means a dangling reference. The link is compared column with column, and the
                // placeholders are those of the row's key, which is why keyValues alone is bound.
                const QString sql =
                    QStringLiteral(
                        "SELECT 1 FROM %1 c WHERE %2 AND %3 AND NOT EXISTS "
                        "(SELECT 1 FROM %4 p WHERE %5)")
                        .arg(quotedName(row.table), equalities(QStringLiteral("c."), keyColumns),
                             present.join(QStringLiteral(" AND ")), quotedName(key.parent),
                             joined.join(QStringLiteral(" AND ")));
                if (m_probe.found(sql, keyValues))
                    return true;
            }
        }
        return false;
    }

private:
    void readForeignKeys(const QStringList& changed) {
        // The sort order puts the columns of one key next to one another, in the order of their
        // sequence, and the grouping below depends on it.
        eachRow(m_db,
                QStringLiteral("SELECT m.name, f.id, f.\"table\", f.\"from\", f.\"to\" FROM "
                               "sqlite_master m, pragma_foreign_key_list(m.name) f WHERE m.type = "
                               "'table' ORDER BY m.name, f.id, f.seq"),
                [&](sqlite3_stmt* stmt) {
                    const QString child = textAt(stmt, 0);
                    const int id = sqlite3_column_int(stmt, 1);
                    const QString parent = textAt(stmt, 2);
                    if (!changed.contains(child, Qt::CaseInsensitive) &&
                        !changed.contains(parent, Qt::CaseInsensitive))
                        return;
                    // A new key begins when the child table or the key's id changes. Rows with ids
                    // 0, 0 and 1 of one table thus make two keys, the first with two columns. The
                    // ids start again in every table, so the id alone would not do.
                    if (m_keys.empty() || m_keys.back().child != child || m_lastId != id) {
                        m_keys.push_back({child, {}, parent, {}});
                        m_lastId = id;
                    }
                    m_keys.back().from << textAt(stmt, 3).toUpper();
                    if (sqlite3_column_type(stmt, 4) != SQLITE_NULL)
                        m_keys.back().to << textAt(stmt, 4).toUpper();
                });
        for (ForeignKey& key : m_keys) {
            if (key.to.isEmpty()) {
                eachRow(
                    m_db,
                    QStringLiteral("SELECT name FROM pragma_table_info(%1) WHERE pk > 0 "
                                   "ORDER BY pk")
                        .arg(QLatin1Char('\'') +
                             QString(key.parent).replace(QLatin1Char('\''), QLatin1String("''")) +
                             QLatin1Char('\'')),
                    [&](sqlite3_stmt* stmt) { key.to << textAt(stmt, 0).toUpper(); });
            }
        }
        // Links the schema does not declare are checked as declared ones are.
        for (const ForeignKey& key : undeclaredReferences()) {
            if (changed.contains(key.child, Qt::CaseInsensitive) ||
                changed.contains(key.parent, Qt::CaseInsensitive))
                m_keys.push_back(key);
        }
    }

    // Cached by upper-case name, so a changeset with many rows of one table asks for its columns
    // once. The reference points into the hash and may dangle after the next table is added; both
    // callers copy the list.
    const QStringList& columns(const QString& table) {
        const QString upper = table.toUpper();
        auto found = m_columns.find(upper);
        if (found == m_columns.end())
            found = m_columns.insert(upper, columnNames(m_db, table));
        return *found;
    }

    // An exact comparison is enough because the names from columnNames and those of the foreign
    // keys are upper-case. An unknown column gives -1, which the callers must test before
    // indexing.
    static int indexOf(const QStringList& names, const QString& column) {
        return int(names.indexOf(column));
    }

    // Whether the row's change writes one of the columns (an insert writes them all).
    static bool writes(const ChangedRow& row, const QStringList& names, const QStringList& cols) {
        for (const QString& column : cols) {
            const int i = indexOf(names, column);
            if (i >= 0 && size_t(i) < row.after.size() && row.after[size_t(i)])
                return true;
        }
        return false;
    }

    // The key of the parent row that the change removes or rewrites (the values before it;
    // a column it does not name is read from the row as it is); false when the change
    // leaves that key as it was or it holds a null.
    bool parentKey(const ChangedRow& row, const QStringList& names, const ForeignKey& key,
                   QVariantList& values) {
        // An update that writes none of the referenced columns leaves the parent's key as it is,
        // so no child can lose it. A delete goes on, since the key disappears with the row.
        if (row.op == SQLITE_UPDATE && !writes(row, names, key.to))
            return false;
        QStringList keyColumns;
        QVariantList keyValues;
        for (size_t i = 0; i < row.key.size() && int(i) < names.size(); ++i) {
            if (row.key[i]) {
                keyColumns << names[int(i)];
                keyValues << row.before[i].value_or(QVariant());
            }
        }
        for (const QString& column : key.to) {
            const int i = indexOf(names, column);
            if (i < 0 || size_t(i) >= row.before.size())
                return false;
            QVariant value;
            // A delete names all old values, an update just its key and what it changes. If
            // children refer to the pair (1, 5) and the change turns 5 into 6, the 5 comes from
            // the record and the 1 is read from the row, giving (1, 5) as the key to watch.
            if (row.before[size_t(i)]) {
                value = *row.before[size_t(i)];
            } else {
                // Not named by the change: unchanged, as it is in the row now.
                const QString sql =
                    QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                        .arg(quotedName(column), quotedName(row.table), equalities({}, keyColumns));
                bool found = false;
                sqlite3_stmt* stmt = nullptr;
                const QByteArray utf8 = sql.toUtf8();
                // This reads the row before the undo touches it, which holds because the
                // constructor runs ahead of the apply. RowProbe is not used, as it tells whether a
                // row exists but not what it holds.
                int rc =
                    sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
                for (int k = 0; k < keyValues.size(); ++k)
                    bindValue(stmt, k + 1, keyValues[k], rc);
                if (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
                    found = true;
                    sqlite3_value* stored = sqlite3_column_value(stmt, 0);
                    value = variantOf(stored);
                }
                sqlite3_finalize(stmt);
                if (!found)
                    return false;
            }
            if (!value.isValid())
                return false;  // a null key is referred to by nothing
            values << value;
        }
        return true;
    }

    sqlite3* m_db;
    std::vector<ChangedRow> m_rows;
    RowProbe m_probe;
    // Must not change once the constructor has filled m_removable, whose entries point into it.
    std::vector<ForeignKey> m_keys;
    int m_lastId = -1;
    QHash<QString, QStringList> m_columns;
    // The keys that existed before the apply and that a delete or update takes away, with their
    // values in the order of the key's to list.
    std::vector<std::pair<const ForeignKey*, QVariantList>> m_removable;
};

// Run inside the transaction ahead of the apply, so the column order matches the table that the
// changes are about to meet. A table without derived columns gets no entry, which makes onConflict
// strict for it.
ConflictContext conflictContext(sqlite3* db, const QStringList& tables) {
    ConflictContext context;
    const DerivedRegistry& registry = derivedRegistry();
    for (const QString& table : tables) {
        const QString key = table.toUpper();
        const auto derived = registry.columns.constFind(key);
        if (derived == registry.columns.cend())
            continue;
        DerivedTable info;
        info.names = columnNames(db, table);
        for (const QString& name : info.names)
            info.derived.push_back(derived->contains(name));
        context.tables.insert(key, info);
    }
    return context;
}

// Puts back the derived values that the undo wrote over.
void restoreKept(sqlite3* db, const std::vector<KeptValues>& kept) {
    // Comes after the apply has finished, since a row could be touched by it again until then. An
    // update that finds no row ends with SQLITE_DONE too and passes without an error.
    for (const KeptValues& row : kept) {
        QStringList set;
        QStringList where;
        const int derived = int(row.columns.size()) - row.keyColumns;
        // Columns d1, d2 and key k with keyColumns 1 give SET d1 = ?, d2 = ? WHERE k = ?. The
        // values were stored in that same order, so they can be bound straight through without
        // being split.
        for (int i = 0; i < row.columns.size(); ++i) {
            (i < derived ? set : where) << quotedName(row.columns[i]) + QStringLiteral(" = ?");
        }
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                .arg(quotedName(row.table), set.join(QStringLiteral(", ")),
                                     where.join(QStringLiteral(" AND ")));
        sqlite3_stmt* stmt = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
        for (int i = 0; i < row.values.size(); ++i)
            bindValue(stmt, i + 1, row.values[i], rc);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK)
            throw DbError(message, sql, rc);
    }
}

// The rows a changeset changes, with the values it names.
std::vector<UndoneRow> undoneRows(sqlite3* db, const QByteArray& changeset) {
    // Builds what the recompute handlers are told. The changeset is the inverse just applied, so
    // its new values are those in the row after the undo. Columns that the change does not name
    // are missing from values, and a handler that needs them has to read the row.
    std::vector<UndoneRow> rows;
    QHash<QString, QStringList> names;
    QByteArray copy = changeset;
    sqlite3_changeset_iter* it = nullptr;
    int rc = sqlite3changeset_start(&it, static_cast<int>(copy.size()), copy.data());
    if (rc == SQLITE_OK) {
        while (sqlite3changeset_next(it) == SQLITE_ROW) {
            const char* table = nullptr;
            int columns = 0;
            int op = 0;
            int indirect = 0;
            sqlite3changeset_op(it, &table, &columns, &op, &indirect);
            UndoneRow row;
            row.table = QString::fromUtf8(table);
            const QString key = row.table.toUpper();
            if (!names.contains(key))
                names.insert(key, columnNames(db, row.table));
            const QStringList& columnList = names[key];
            for (int i = 0; i < columns && i < columnList.size(); ++i) {
                sqlite3_value* value = nullptr;
                if (op != SQLITE_INSERT && sqlite3changeset_old(it, i, &value) == SQLITE_OK &&
                    value)
                    row.values.insert(columnList[i], variantOf(value));
                value = nullptr;
                // Runs after the old values were inserted and replaces them where the column
                // changed. An update from 7 to 5 therefore reports 5, a deleted row keeps its last
                // values, and an updated row still has its key from the old side.
                if (op != SQLITE_DELETE && sqlite3changeset_new(it, i, &value) == SQLITE_OK &&
                    value)
                    row.values.insert(columnList[i], variantOf(value));
            }
            rows.push_back(std::move(row));
        }
        rc = sqlite3changeset_finalize(it);
    }
    if (rc != SQLITE_OK)
        failWith(rc, QStringLiteral("Uszkodzony dziennik zmian"));
    return rows;
}

// The canonical path makes a symlink and the real file lead to the same undo files. It is empty
// when the file does not exist, and the absolute path then takes its place. Sixteen hex digits of
// the hash keep the name short and free of characters a file name may not hold.
QString undoFileStem(const QString& databasePath) {
    const QFileInfo info(databasePath);
    QString path = info.canonicalFilePath();
    if (path.isEmpty())
        path = info.absoluteFilePath();
    const QByteArray hash =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("cofnij-") + QString::fromLatin1(hash);
}

const QString kUndoSuffix = QStringLiteral(".zmiany");
// The limit per database in one folder, counting slots in use as well as files still waiting to be
// applied. When none is free the journal works without a file: undo still works from memory, but
// nothing is left for the next start.
constexpr int kMaxUndoSlots = 32;
// The marks must stay equally long: readUndoRecords cuts as many bytes as this one has and
// compares them with each of the three.
const QByteArray kUndoMagic = QByteArrayLiteral("ZELMUNDO");
const QByteArray kTaggedMagic = QByteArrayLiteral("ZELMUNDT");
// The last record of a file whose outermost level was given up after its undo failed.
const QByteArray kCancelMagic = QByteArrayLiteral("ZELMUNDA");

QByteArray hashOf(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha1);
}

// Writes the lowest byte first, whatever the machine's own order. 300 in 4 bytes becomes 2C 01 00
// 00. A length too large for size would lose its upper bytes.
void appendLength(QByteArray& bytes, quint64 length, int size) {
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((length >> (8 * i)) & 0xff);
}

// The reverse of appendLength. The step through uchar keeps a byte of 0x80 or more from being
// extended with sign bits. The caller has to make sure that size bytes exist from at on.
quint64 lengthAt(const QByteArray& bytes, qsizetype at, int size) {
    quint64 length = 0;
    for (int i = 0; i < size; ++i)
        length |= static_cast<quint64>(static_cast<uchar>(bytes[at + i])) << (8 * i);
    return length;
}

// An undo file is a run of records, one per recorded write (or one per level after an inner
// level was undone): the mark, the length of the body (8 bytes, little-endian), its hash,
// and the body. The body is the inverse changes, after the tags of the levels open at the
// write (their length in 4 bytes, then the tags one a line); files written before the tags
// have bodies of changes alone under the older mark. A file whose cancel could not be
// finished ends in a record of its own mark with an empty body.
struct UndoRecord {
    QStringList tags;
    QByteArray changes;
    bool cancelUnfinished = false;
};

// For the single tag "PZ:12" the body is 4 bytes of length, 5 of tag and the changes; the mark,
// the length and the hash add 8, 8 and 20 bytes in front. Without tags the 4 bytes are zero. A tag
// must not contain a line break, which separates the tags.
QByteArray undoRecord(const QByteArray& changes, const QStringList& tags) {
    QByteArray body;
    const QByteArray tagBytes = tags.join(QLatin1Char('\n')).toUtf8();
    appendLength(body, static_cast<quint64>(tagBytes.size()), 4);
    body += tagBytes;
    body += changes;
    QByteArray record = kTaggedMagic;
    appendLength(record, static_cast<quint64>(body.size()), 8);
    record += hashOf(body);
    record += body;
    return record;
}

// Has the same head as the other records, with length 0 and the hash of nothing, 36 bytes in all,
// so the reader checks it like the rest.
QByteArray cancelNote() {
    QByteArray record = kCancelMagic;
    appendLength(record, 0, 8);
    record += hashOf(QByteArray());
    return record;
}

// The records of an undo file, in the order written; false when one is damaged.
bool readUndoRecords(const QByteArray& bytes, QList<UndoRecord>& records) {
    const qsizetype head = kUndoMagic.size() + 8;
    const qsizetype hashSize = QCryptographicHash::hashLength(QCryptographicHash::Sha1);
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < head + hashSize)
            return false;
        const QByteArray magic = bytes.mid(at, kUndoMagic.size());
        const bool tagged = magic == kTaggedMagic;
        const bool note = magic == kCancelMagic;
        if (!tagged && !note && magic != kUndoMagic)
            return false;
        const quint64 length = lengthAt(bytes, at + kUndoMagic.size(), 8);
        // The length comes from the file, so it is compared as an unsigned number with what is
        // left before it is cast or added to a position. The check above keeps the right-hand side
        // from being negative.
        if (length > static_cast<quint64>(bytes.size() - at - head - hashSize))
            return false;
        const QByteArray body = bytes.mid(at + head + hashSize, static_cast<qsizetype>(length));
        if (hashOf(body) != bytes.mid(at + head, hashSize))
            return false;
        UndoRecord record;
        record.cancelUnfinished = note;
        if (tagged) {
            if (body.size() < 4)
                return false;
            const quint64 tagLength = lengthAt(body, 0, 4);
            if (tagLength > static_cast<quint64>(body.size() - 4))
                return false;
            const QString tags = QString::fromUtf8(body.mid(4, static_cast<qsizetype>(tagLength)));
            // Splitting an empty text would give one empty tag, and a record without tags would
            // then look like one with a document to ask about.
            if (!tags.isEmpty())
                record.tags = tags.split(QLatin1Char('\n'));
            record.changes = body.mid(4 + static_cast<qsizetype>(tagLength));
        } else if (!note) {
            record.changes = body;
        }
        records << record;
        at += head + hashSize + static_cast<qsizetype>(length);
    }
    return true;
}

// Applies the records of an undo file (recovered.slot's) in one transaction: their inverses
// of the writes, the latest first, make one changeset, without those of a tag that held
// says the slot's workstation no longer holds. Each tag is asked once, inside the
// transaction, under the write lock, so that a take-over committed meanwhile is seen and none
// can commit before the apply. What became of the tags goes to recovered.
UndoOutcome applyUndoRecords(Connection& connection, const QList<UndoRecord>& records,
                             const std::function<bool(int slot, const QString& tag)>& held,
                             const std::function<void(Connection&)>& alongside,
                             RecoveredUndoFile& recovered) {
    QStringList applied;
    bool untagged = false;
    // Run by applyChangeset once its transaction is open. It fills applied, untagged and
    // recovered.skipped on the side, which is why they are declared outside and can be reported
    // after a refusal as well.
    const auto changes = [&](Connection&) {
        QHash<QString, bool> holds;
        for (const UndoRecord& record : records) {
            for (const QString& tag : record.tags) {
                if (holds.contains(tag))
                    continue;
                // Without a held function each tag counts as still held, so nothing is left out.
                const bool holding = !held || held(recovered.slot, tag);
                holds.insert(tag, holding);
                if (!holding)
                    recovered.skipped << tag;
            }
        }
        const std::unique_ptr<sqlite3_changegroup, void (*)(sqlite3_changegroup*)> all(
            newGroup(), sqlite3changegroup_delete);
        // Two writes took a value from 5 to 6 and from 6 to 7, so their inverses are 6 to 5 and 7
        // to 6. Added latest first they join into 7 to 5, which fits the row as it is now; in the
        // written order they would not join up.
        for (auto it = records.crbegin(); it != records.crend(); ++it) {
            // One tag that is no longer held drops the whole record, since the changes of one
            // write cannot be divided among its documents. A record without tags has nothing to be
            // asked about and goes in.
            if (std::any_of(it->tags.cbegin(), it->tags.cend(),
                            [&holds](const QString& tag) { return !holds.value(tag); }))
                continue;
            groupAdd(all.get(), it->changes);
            untagged = untagged || (it->tags.isEmpty() && !it->changes.isEmpty());
            for (const QString& tag : it->tags) {
                if (!applied.contains(tag))
                    applied << tag;
            }
        }
        return groupOutput(all.get());
    };
    for (const UndoRecord& record : records)
        recovered.cancelUnfinished = recovered.cancelUnfinished || record.cancelUnfinished;
    // Undone is also the answer when no record was left to apply; recovered.skipped then tells
    // why. On a refusal the whole transaction was rolled back, so the collected tags are reported
    // as refused, not as undone.
    if (applyChangeset(connection, changes, alongside) == UndoOutcome::Refused) {
        recovered.refused = applied;
        recovered.refusedUntagged = untagged;
        return UndoOutcome::Refused;
    }
    recovered.undone = applied;
    return UndoOutcome::Undone;
}

// The tags that can still be read in a damaged undo file: those of every record that begins
// with the mark of a tagged record, its changes damaged or not, each once. A tag is a table
// and a key ("PZ:12"): what a damaged tag list holds besides is not taken for one.
QStringList readableTags(const QByteArray& bytes) {
    // Keeps chance bytes out: a mark may also turn up inside changes, and what follows it there
    // would be read as a tag list.
    static const QRegularExpression tagPattern(QStringLiteral("^[A-Z0-9_]+:[0-9]+$"));
    const qsizetype head =
        kTaggedMagic.size() + 8 + QCryptographicHash::hashLength(QCryptographicHash::Sha1);
    QStringList tags;
    for (qsizetype at = bytes.indexOf(kTaggedMagic); at >= 0;
         at = bytes.indexOf(kTaggedMagic, at + 1)) {
        // Too little is left for a head and a tag length, and a later mark would have even less,
        // so the search ends. A tag length beyond the end, below, skips just that one mark.
        if (bytes.size() - at < head + 4)
            break;
        const quint64 tagLength = lengthAt(bytes, at + head, 4);
        if (tagLength > static_cast<quint64>(bytes.size() - at - head - 4))
            continue;
        const QString text =
            QString::fromUtf8(bytes.mid(at + head + 4, static_cast<qsizetype>(tagLength)));
        for (const QString& tag : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (tagPattern.match(tag).hasMatch() && !tags.contains(tag))
                tags << tag;
        }
    }
    return tags;
}

}  // namespace

void ChangeJournal::GroupDeleter::operator()(sqlite3_changegroup* group) const {
    sqlite3changegroup_delete(group);
}

ChangeJournal::ChangeJournal(Connection& connection) : m_connection(connection) {}

// Ends like a closed connection: an undo file with open levels stays on disk and its lock is let
// go, so recoverUndoFiles can apply it later.
ChangeJournal::~ChangeJournal() {
    connectionClosed();
}

// Opens a level and answers its number, 1 for the outermost, which tagLevel takes. The group is
// created first because that can throw, and the three stacks are then still untouched. A failed
// claim of an undo file is no error: the level is kept in memory.
int ChangeJournal::begin() {
    Group group(newGroup());
    if (m_levels.empty())
        claimUndoFile();
    m_levels.push_back(std::move(group));
    m_tags.emplace_back();
    m_records.emplace_back();
    // Called in the middle of a transaction, the journal starts to record from here; what the
    // transaction wrote earlier is not in the session. An inner level finds the session of the
    // outer one and uses it.
    if (m_connection.transactionLevel() > 0 && !m_session)
        startSession();
    return depth();
}

void ChangeJournal::keep() {
    if (m_levels.empty())
        return;
    // The changes stay in the database and go over to the enclosing level, which can still undo
    // them. The file needs no rewriting, since its records describe the same writes. With the last
    // level gone there is nothing left to undo, and endUndoFile settles what becomes of the file.
    popLevel(true);
    if (m_levels.empty())
        endUndoFile();
}

UndoOutcome ChangeJournal::undo(const std::function<void(Connection&)>& alongside,
                                const HeldCheck& held, QStringList* skipped) {
    // Its statements run on the handle: a wait for a lock ends with the undo.
    const LockWaitScope statements;
    if (m_levels.empty())
        return UndoOutcome::Undone;
    UndoOutcome outcome = UndoOutcome::Undone;
    // With a held check the writes are applied one by one from m_records, because each has its own
    // tags and may be left out. Without it the level's merged changes are inverted in one piece.
    if (held) {
        // Write by write, as a withdrawal applies them, so that a document's are left out.
        QList<UndoRecord> records;
        for (const auto& [inverse, tags] : std::as_const(m_records.back()))
            records << UndoRecord{tags, inverse, false};
        if (!records.isEmpty()) {
            RecoveredUndoFile recovered;
            recovered.slot = m_slot;
            outcome = unrecorded([&] {
                return applyUndoRecords(m_connection, records, held, alongside, recovered);
            });
            if (skipped)
                *skipped = recovered.skipped;
        }
    } else {
        const QByteArray forward = groupOutput(m_levels.back().get());
        if (!forward.isEmpty()) {
            const QByteArray inverse = invertChangeset(forward);
            outcome = unrecorded([&] { return applyChangeset(m_connection, inverse, alongside); });
        }
    }
    // Refused means that the changes are still in the database, so they pass to the enclosing
    // level as keep would pass them. If the apply throws, this line is not reached and the level
    // stays open.
    popLevel(outcome == UndoOutcome::Refused);
    if (m_levels.empty())
        endUndoFile();
    else if (outcome == UndoOutcome::Undone)
        rewriteUndoFile();
    return outcome;
}

// Runs an apply without recording it, since an undo that was itself journalled would become a
// change of the enclosing level. A session already open in an outer transaction is paused, and
// recording resumes on an exception too.
UndoOutcome ChangeJournal::unrecorded(const std::function<UndoOutcome()>& apply) {
    m_applying = true;
    if (m_session)
        sqlite3session_enable(m_session, 0);
    const auto recordAgain = [this] {
        m_applying = false;
        if (m_session)
            sqlite3session_enable(m_session, 1);
    };
    try {
        const UndoOutcome outcome = apply();
        recordAgain();
        return outcome;
    } catch (...) {
        recordAgain();
        throw;
    }
}

// Gives up the innermost level without touching the database and keeps its inverse for a later
// withdraw. Answers the number of the withdrawal, or 0 when nothing waits. Several inner levels
// set aside in turn share one withdrawal as long as the file is open.
int ChangeJournal::setAside() {
    if (m_levels.empty())
        return 0;
    Withdrawal* waiting = withdrawalInOpenFile();
    if (m_levels.size() == 1) {
        // The whole undo file, its records as written; rebuilt from the level when the file
        // could not be kept.
        QByteArray records;
        QList<UndoRecord> written;
        QFile file(m_undoFile);
        // The file already contains the records of an earlier inner level that waits. That is why
        // its content replaces waiting->records below, and why they are appended by hand when the
        // level had to be rebuilt.
        if (!m_undoFile.isEmpty() && file.open(QIODevice::ReadOnly))
            records = file.readAll();
        if (records.isEmpty() || !readUndoRecords(records, written)) {
            records.clear();
            try {
                records =
                    undoRecord(invertChangeset(groupOutput(m_levels.back().get())), tagsUpTo(1));
            } catch (const DbError& e) {
                qWarning().noquote() << e.message();
            }
            if (waiting)
                records += waiting->records;
        }
        // Nothing is handed down: the withdrawal has the changes from now on, and an enclosing
        // level must not undo them a second time.
        popLevel(false);
        if (records.isEmpty()) {
            endUndoFile();
            return 0;
        }
        if (!waiting)
            waiting = newWithdrawal();
        waiting->records = records;
        const int number = waiting->number;
        endUndoFile();
        return number;
    }
    // Only the level's own documents decide whether its changes are still this
    // workstation's: the levels below may end before them.
    QByteArray record;
    try {
        const QByteArray forward = groupOutput(m_levels.back().get());
        if (!forward.isEmpty())
            record = undoRecord(invertChangeset(forward), m_tags.back());
    } catch (const DbError& e) {
        qWarning().noquote() << e.message();
    }
    popLevel(false);
    if (record.isEmpty())
        return waiting ? waiting->number : 0;
    if (!waiting)
        waiting = newWithdrawal();
    waiting->records += record;
    // Replaces the level's separate records by the one record made above, which carries the
    // level's own tags alone. Without this the file would keep the tags of the enclosing levels on
    // them.
    rewriteUndoFile();
    return waiting->number;
}

// There is at most one: setAside makes a new withdrawal just when none is found here, and
// endUndoFile marks it as owning its file when the last level ends.
ChangeJournal::Withdrawal* ChangeJournal::withdrawalInOpenFile() {
    for (Withdrawal& withdrawal : m_withdrawals) {
        if (!withdrawal.ownFile)
            return &withdrawal;
    }
    return nullptr;
}

ChangeJournal::Withdrawal* ChangeJournal::newWithdrawal() {
    Withdrawal withdrawal;
    withdrawal.number = ++m_lastWithdrawal;
    withdrawal.slot = m_slot;
    m_withdrawals.push_back(std::move(withdrawal));
    // The pointer leads into the vector and is good until the next withdrawal is added or removed.
    return &m_withdrawals.back();
}

// Called when the last level has gone. If nothing waits, the file is deleted and the slot is
// freed. Otherwise the file, its lock and its slot number go over to the withdrawal, and the next
// begin has to claim another slot.
void ChangeJournal::endUndoFile() {
    Withdrawal* waiting = withdrawalInOpenFile();
    if (!waiting || waiting->records.isEmpty()) {
        if (waiting)
            m_withdrawals.erase(m_withdrawals.begin() + (waiting - m_withdrawals.data()));
        releaseUndoFile(true);
        return;
    }
    // The file keeps the withdrawal alone, and says at the next start that a cancel could
    // not be finished.
    writeUndoRecord(waiting->records + cancelNote(), true);
    m_file.reset();
    waiting->ownFile = true;
    // Moving the path and the lock out together leaves the journal without a file, while the slot
    // stays locked for the withdrawal. Another copy of the program therefore passes over the file
    // in recoverUndoFiles.
    waiting->file = std::exchange(m_undoFile, QString());
    waiting->lock = std::move(m_lock);
    m_slot = 0;
}

QList<int> ChangeJournal::withdrawals() const {
    QList<int> numbers;
    for (const Withdrawal& withdrawal : m_withdrawals)
        numbers << withdrawal.number;
    return numbers;
}

int ChangeJournal::withdrawalSlot(int withdrawal) const {
    for (const Withdrawal& w : m_withdrawals) {
        if (w.number == withdrawal)
            return w.slot;
    }
    return 0;
}

UndoOutcome ChangeJournal::withdraw(int withdrawal, const HeldCheck& held,
                                    const std::function<void(Connection&)>& alongside,
                                    RecoveredUndoFile* what) {
    const auto found =
        std::find_if(m_withdrawals.begin(), m_withdrawals.end(),
                     [withdrawal](const Withdrawal& w) { return w.number == withdrawal; });
    // An unknown number, for instance one withdrawn already, has nothing to take back; what is
    // then left untouched.
    if (found == m_withdrawals.end())
        return UndoOutcome::Undone;
    const LockWaitScope statements;
    RecoveredUndoFile recovered;
    recovered.slot = found->slot;
    QList<UndoRecord> records;
    UndoOutcome outcome = UndoOutcome::Undone;
    // Not recorded: an open level is another document's.
    if (readUndoRecords(found->records, records)) {
        // If this throws, the withdrawal and its file are still there and can be tried again.
        // After a normal return they are removed whatever the outcome, so a refused withdrawal is
        // not offered twice.
        outcome = unrecorded(
            [&] { return applyUndoRecords(m_connection, records, held, alongside, recovered); });
    } else {
        recovered.damaged = true;
        recovered.lost = readableTags(found->records);
    }
    const bool ownFile = found->ownFile;
    if (ownFile) {
        // The file goes before the lock. In the other order another copy could take the free lock,
        // find the file and apply it again.
        QFile::remove(found->file);
        found->lock.reset();
    }
    m_withdrawals.erase(found);
    // The records lay in the file of the levels still open, so that file is written anew without
    // them.
    if (!ownFile)
        rewriteUndoFile();
    if (what)
        *what = recovered;
    return outcome;
}

// Takes the top off the three stacks in one go. With handDown its changes, records and tags are
// merged into the level below; without it, or at the outermost level, they are dropped. The
// records keep the tags they were written with.
void ChangeJournal::popLevel(bool handDown) {
    Group top = std::move(m_levels.back());
    m_levels.pop_back();
    QStringList tags = std::move(m_tags.back());
    m_tags.pop_back();
    const auto records = std::move(m_records.back());
    m_records.pop_back();
    if (handDown && !m_levels.empty()) {
        groupAdd(m_levels.back().get(), groupOutput(top.get()));
        m_records.back() += records;
        for (const QString& tag : tags) {
            if (!m_tags.back().contains(tag))
                m_tags.back() << tag;
        }
    }
}

// A tag set inside a transaction waits for the commit and is forgotten on a rollback, as the work
// it stands for was then not done. The guards in beforeCommit therefore see the tags from before
// this transaction.
void ChangeJournal::tagLevel(int level, const QString& tag) {
    if (m_connection.transactionLevel() > 0)
        m_pendingTags.emplace_back(level, tag);
    else
        addTag(level, tag);
}

void ChangeJournal::addTag(int level, const QString& tag) {
    // A waiting tag is added after the commit, and its level may have ended by then; such a tag is
    // dropped.
    if (level < 1 || level > depth() || tag.isEmpty())
        return;
    QStringList& tags = m_tags[static_cast<size_t>(level - 1)];
    if (!tags.contains(tag))
        tags << tag;
}

// The tags from the outermost level up to the given one, each once. A negative level means all
// open ones, and a number beyond the depth is cut to it.
QStringList ChangeJournal::tagsUpTo(int level) const {
    QStringList all;
    const int last = level < 0 ? depth() : std::min(level, depth());
    for (int i = 0; i < last; ++i) {
        for (const QString& tag : m_tags[static_cast<size_t>(i)]) {
            if (!all.contains(tag))
                all << tag;
        }
    }
    return all;
}

void ChangeJournal::transactionBegun() {
    // The counter runs over the life of the connection, so beforeCommit can tell from the
    // difference whether this transaction wrote rows.
    m_changesAtBegin = m_connection.handle() ? sqlite3_total_changes64(m_connection.handle()) : 0;
    if (recording() && !m_session)
        startSession();
}

// Takes the changes out while the transaction is still open, because the session reads the current
// rows to build them. An exception from here means that the changes could not be recorded or a
// guard refused the write.
void ChangeJournal::beforeCommit() {
    if (!m_session)
        return;
    int size = 0;
    void* data = nullptr;
    const int rc = sqlite3session_changeset(m_session, &size, &data);
    if (rc != SQLITE_OK) {
        sqlite3_free(data);
        failWith(rc, QStringLiteral("Nie można zapisać dziennika zmian"));
    }
    m_pending = takeBuffer(data, size);
    // A write of a document that is no longer this workstation's is refused whole, also one
    // that changed no value (an update writing what the row holds leaves no change).
    const QStringList tags = tagsUpTo(-1);
    const bool changed = !m_pending.isEmpty();
    // Writing 5 over 5 leaves the changeset empty but raises the count of changed rows by one, so
    // the write is still put before the guards.
    const bool wrote =
        changed || (m_connection.inWriteTransaction() &&
                    sqlite3_total_changes64(m_connection.handle()) > m_changesAtBegin);
    if (!wrote || tags.isEmpty())
        return;
    for (const WriteGuard& guard : writeGuards()) {
        const QString refusal = guard(m_connection, m_slot, tags, changed);
        if (!refusal.isEmpty()) {
            // Cleared before the throw, so the refused changes cannot reach a level.
            m_pending.clear();
            throw DbError(refusal, QString(), DocumentTakenOverCode);
        }
    }
}

void ChangeJournal::committed() {
    const QByteArray changes = std::move(m_pending);
    m_pending.clear();
    dropSession();
    // Added before the record is made below, so the write that took a document already carries its
    // tag in the undo file.
    for (const auto& [level, tag] : m_pendingTags)
        addTag(level, tag);
    m_pendingTags.clear();
    if (changes.isEmpty() || m_levels.empty())
        return;
    // The write is committed already: a failure here can only be logged.
    try {
        // The same write is kept in three forms: merged into the level for a plain undo, alone
        // with its tags for an undo or withdrawal by document, and in the file for the next start.
        // A change in one has to be followed in the others.
        groupAdd(m_levels.back().get(), changes);
        const QByteArray inverse = invertChangeset(changes);
        const QStringList tags = tagsUpTo(-1);
        m_records.back().append({inverse, tags});
        writeUndoRecord(undoRecord(inverse, tags), false);
    } catch (const DbError& e) {
        qWarning().noquote() << e.message();
    }
}

// Drops what a transaction left pending. After a rollback neither its changes nor its tags may
// reach a level.
void ChangeJournal::transactionEnded() {
    m_pending.clear();
    m_pendingTags.clear();
    dropSession();
}

void ChangeJournal::connectionClosed() {
    // Counts up when open levels are thrown away, and not when the connection closes with none
    // open.
    if (!m_levels.empty())
        ++m_generation;
    m_pending.clear();
    // SQLite requires a session to be deleted before its connection is closed, so this must run
    // while the handle is still open.
    dropSession();
    m_levels.clear();
    m_tags.clear();
    m_records.clear();
    m_pendingTags.clear();
    releaseUndoFile(false);
    // What waits to be withdrawn stays in its files for the next start.
    m_withdrawals.clear();
}

void ChangeJournal::startSession() {
    sqlite3* db = m_connection.handle();
    if (!db)
        return;
    sqlite3_session* session = nullptr;
    // Covers the main database. The session extension records tables that declare a primary key;
    // changes to tables without one do not get into the journal and cannot be undone by it.
    int rc = sqlite3session_create(db, "main", &session);
    if (rc == SQLITE_OK)
        rc = sqlite3session_attach(session, nullptr);  // every table
    if (rc != SQLITE_OK) {
        if (session)
            sqlite3session_delete(session);
        failWith(rc, QStringLiteral("Nie można rozpocząć dziennika zmian"));
    }
    m_session = session;
}

void ChangeJournal::dropSession() {
    if (m_session)
        sqlite3session_delete(m_session);
    m_session = nullptr;
}

void ChangeJournal::rewriteUndoFile() {
    // A record per level, with the tags of that level and of those around it: its changes
    // were made while they were open.
    try {
        QByteArray records;
        // The outermost level is written first. Reading applies the records from the end, so the
        // innermost changes are undone before those they were built on. The separate writes of a
        // level become one record here, while m_records keeps them apart.
        for (int level = 1; level <= depth(); ++level) {
            const QByteArray changes = groupOutput(m_levels[static_cast<size_t>(level - 1)].get());
            if (!changes.isEmpty())
                records += undoRecord(invertChangeset(changes), tagsUpTo(level));
        }
        if (const Withdrawal* waiting = withdrawalInOpenFile())
            records += waiting->records;
        // With no changes left this empties the file without deleting it, and the slot remains
        // claimed.
        writeUndoRecord(records, true);
    } catch (const DbError& e) {
        qWarning().noquote() << e.message();
    }
}

void ChangeJournal::writeUndoRecord(const QByteArray& record, bool replace) {
    if (m_undoFile.isEmpty())
        return;
    // One unbuffered write per record, which the program's own end cannot cut short. Not
    // synced to the disk: the file guards against the program ending, and waiting for the
    // disk at every save would cost more than the save itself.
    if (!m_file) {
        // Opened at the first record, so a level that writes nothing leaves no undo file behind,
        // just its lock. A failure to open or write is logged and the work goes on with the levels
        // in memory.
        m_file = std::make_unique<QFile>(m_undoFile);
        if (!m_file->open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered)) {
            qWarning().noquote() << "Nie można zapisać pliku" << m_undoFile
                                 << m_file->errorString();
            m_file.reset();
            return;
        }
    }
    if ((replace && !m_file->resize(0)) || m_file->write(record) != record.size())
        qWarning().noquote() << "Nie można zapisać pliku" << m_undoFile << m_file->errorString();
}

bool ChangeJournal::claimUndoFile() {
    const QString folder = undoFileFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    for (int slot = 1; slot <= kMaxUndoSlots; ++slot) {
        const QString path = folder + QLatin1Char('/') + undoFileName(m_connection.path(), slot);
        auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
        // Turns off the age limit after which QLockFile would take over a lock, since the program
        // may hold a slot for hours. A lock whose process no longer runs is still recognised as
        // left over.
        lock->setStaleLockTime(0);
        // A slot held by another running copy of the program (or by this one, while work of
        // the slot waits: slotLock), or one whose file waits to be applied at the next start,
        // is not ours.
        if (!lock->tryLock(0) || QFileInfo::exists(path))
            continue;
        m_lock = noteLock(slot, std::move(lock));
        m_undoFile = path;
        m_slot = slot;
        return true;
    }
    return false;
}

std::shared_ptr<QLockFile> ChangeJournal::noteLock(int slot, std::unique_ptr<QLockFile> lock) {
    std::shared_ptr<QLockFile> shared(std::move(lock));
    // The list holds weak references, so it does not keep a slot locked itself; entries whose lock
    // is gone are cleared at the next claim.
    m_slotLocks.erase(std::remove_if(m_slotLocks.begin(), m_slotLocks.end(),
                                     [](const auto& held) { return held.second.expired(); }),
                      m_slotLocks.end());
    m_slotLocks.emplace_back(slot, shared);
    return shared;
}

// Gives the caller a share in the lock of a slot this journal claimed: the slot stays taken until
// the last holder lets go, even after releaseUndoFile. Null when nobody holds it any more.
std::shared_ptr<QLockFile> ChangeJournal::slotLock(int slot) const {
    for (const auto& [held, lock] : m_slotLocks) {
        if (held == slot) {
            if (std::shared_ptr<QLockFile> alive = lock.lock())
                return alive;
        }
    }
    return nullptr;
}

void ChangeJournal::releaseUndoFile(bool remove) {
    // Closed first, because an open file cannot be deleted on every platform. The lock goes last,
    // so the slot does not look free while its file is still being removed.
    m_file.reset();
    if (remove && !m_undoFile.isEmpty())
        QFile::remove(m_undoFile);
    m_undoFile.clear();
    m_slot = 0;
    m_lock.reset();
}

// Turns inserts into deletes and back, and swaps the old and new values of updates. Inverting an
// empty changeset gives an empty one without a call to SQLite.
QByteArray invertChangeset(const QByteArray& changeset) {
    if (changeset.isEmpty())
        return {};
    int size = 0;
    void* data = nullptr;
    const int rc = sqlite3changeset_invert(static_cast<int>(changeset.size()),
                                           changeset.constData(), &size, &data);
    if (rc != SQLITE_OK) {
        sqlite3_free(data);
        failWith(rc, QStringLiteral("Uszkodzony dziennik zmian"));
    }
    return takeBuffer(data, size);
}

UndoOutcome applyChangeset(Connection& connection, const QByteArray& changeset,
                           const std::function<void(Connection&)>& alongside) {
    // No transaction is opened for nothing, and alongside is not called either. The overload below
    // treats changes that turn out to be empty the same way.
    if (changeset.isEmpty())
        return UndoOutcome::Undone;
    return applyChangeset(
        connection, [&changeset](Connection&) { return changeset; }, alongside);
}

UndoOutcome applyChangeset(Connection& connection,
                           const std::function<QByteArray(Connection&)>& changes,
                           const std::function<void(Connection&)>& alongside) {
    sqlite3* db = connection.handle();
    if (!db)
        throw DbError(QStringLiteral("Brak połączenia z bazą danych"));
    // Outside a transaction the foreign keys are switched off for the apply: the inverse of
    // a new parent row with its lines would otherwise delete the lines by cascade ahead of
    // its own deletes and conflict with itself. What the changes would leave dangling is
    // checked instead, before the commit.
    // Each switch is checked: the pragma does nothing inside a transaction, which a failure
    // may have left open.
    const bool checkKeys = connection.transactionLevel() == 0 && foreignKeysOn(db);
    struct KeysOff {
        sqlite3* db;
        bool on;
        KeysOff(sqlite3* handle, bool active) : db(handle), on(active) {
            if (!on)
                return;
            eachRow(db, QStringLiteral("PRAGMA foreign_keys=OFF"), nullptr);
            if (foreignKeysOn(db))
                throw DbError(QStringLiteral("Nie można wyłączyć kluczy obcych"),
                              QStringLiteral("PRAGMA foreign_keys=OFF"));
        }
        ~KeysOff() {
            if (!on)
                return;
            try {
                eachRow(db, QStringLiteral("PRAGMA foreign_keys=ON"), nullptr);
                if (!foreignKeysOn(db))
                    throw DbError(QStringLiteral("Klucze obce pozostały wyłączone"),
                                  QStringLiteral("PRAGMA foreign_keys=ON"));
            } catch (const DbError& e) {
                qWarning().noquote() << e.message();
            }
        }
    } keysOff(db, checkKeys);

    connection.beginTransaction();
    try {
        // Produced under the transaction, so a decision made here about what to undo still holds
        // at the commit.
        const QByteArray changeset = changes(connection);
        if (changeset.isEmpty()) {
            connection.rollback();
            return UndoOutcome::Undone;
        }
        const QStringList changed = changedTables(changeset);
        std::optional<ReferenceCheck> references;
        // Must come before the apply, as it notes the keys that exist now.
        if (checkKeys)
            references.emplace(db, changeset);
        ConflictContext context = conflictContext(db, changed);
        QByteArray copy = changeset;
        const int rc = sqlite3changeset_apply(db, static_cast<int>(copy.size()), copy.data(),
                                              nullptr, onConflict, &context);
        // SQLITE_ABORT is how the apply reports that onConflict refused. That is an expected
        // outcome and not an error, so it is returned, while other codes are thrown.
        bool refused = rc == SQLITE_ABORT;
        if (!refused && rc != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), QString(), rc);
        if (!refused && references)
            refused = references->broken();
        if (refused) {
            connection.rollback();
            return UndoOutcome::Refused;
        }
        // The order counts: the values of other connections go back first, the handlers may then
        // compute them anew from the restored rows, and alongside sees the finished state. The
        // commit covers all three steps.
        restoreKept(db, context.kept);
        const std::vector<RecomputeHandler>& handlers = derivedRegistry().handlers;
        if (!handlers.empty()) {
            const std::vector<UndoneRow> rows = undoneRows(db, changeset);
            for (const RecomputeHandler& handler : handlers)
                handler(connection, rows);
        }
        if (alongside)
            alongside(connection);
        connection.commit();
        return UndoOutcome::Undone;
    } catch (...) {
        // A failure of the rollback is swallowed so that the caller gets the exception that caused
        // it.
        try {
            connection.rollback();
        } catch (...) {
        }
        throw;
    }
}

// Can be called several times for one table: the columns add up and repeated ones are ignored.
// Columns missing here are treated by onConflict as someone's entry.
void registerDerivedColumns(const QString& table, const QStringList& columns) {
    QStringList& known = derivedRegistry().columns[table.toUpper()];
    for (const QString& column : columns) {
        if (!known.contains(column.toUpper()))
            known << column.toUpper();
    }
}

QStringList derivedColumns(const QString& table) {
    return derivedRegistry().columns.value(table.toUpper());
}

void registerUndeclaredReference(const QString& child, const QStringList& from,
                                 const QString& parent, const QStringList& to) {
    // The last value sets zeroIsNone. The parent's columns must be named in to, in the order of
    // from: the step that fills in a primary key runs before these references are added.
    ForeignKey key{child.toUpper(), {}, parent.toUpper(), {}, true};
    for (const QString& column : from)
        key.from << column.toUpper();
    for (const QString& column : to)
        key.to << column.toUpper();
    for (const ForeignKey& known : undeclaredReferences()) {
        if (known.child == key.child && known.from == key.from && known.parent == key.parent &&
            known.to == key.to)
            return;
    }
    undeclaredReferences().push_back(key);
}

// Empty functions are ignored, here and for the handlers below. The same function registered twice
// is kept and called twice.
void registerWriteGuard(WriteGuard guard) {
    if (guard)
        writeGuards().push_back(std::move(guard));
}

void registerRecomputeHandler(RecomputeHandler handler) {
    if (handler)
        derivedRegistry().handlers.push_back(std::move(handler));
}

// Runs the handlers that an undo runs, for rows the caller names, under one transaction. Nothing
// is opened when there are no rows or no handlers.
void recomputeDerivedValues(Connection& connection, const std::vector<UndoneRow>& rows) {
    const std::vector<RecomputeHandler>& handlers = derivedRegistry().handlers;
    if (rows.empty() || handlers.empty())
        return;
    Transaction transaction(connection);
    for (const RecomputeHandler& handler : handlers)
        handler(connection, rows);
    transaction.commit();
}

bool undoSlotHeld(const QString& databasePath, int slot) {
    const QString folder = undoFileFolder();
    if (folder.isEmpty() || slot <= 0)
        return false;
    // Finds out by trying to take the lock, and lets it go again at once. A slot held by this very
    // process counts as held too, because this is a separate lock object. The answer describes the
    // moment and may change right after.
    QLockFile lock(folder + QLatin1Char('/') + undoFileName(databasePath, slot) +
                   QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return true;
    lock.unlock();
    return false;
}

QString undoFileFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

namespace {

// Eight hex digits of the path's hash, so a short key stands for the folder without showing its
// path.
QString keyOfPath(const QString& path) {
    return QString::fromLatin1(
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
}

// The absolute path with "." and ".." removed but symlinks left in, in contrast to the canonical
// path that undoFolderKey prefers.
QString namedUndoFolder() {
    return QDir::cleanPath(QFileInfo(undoFileFolder()).absoluteFilePath());
}

}  // namespace

QString undoFolderKey() {
    // The folder as it is on disk, made first so that the key is the same before and after:
    // a symlink or a relative HOME names the same folder otherwise.
    const QString named = namedUndoFolder();
    QDir().mkpath(named);
    const QString canonical = QFileInfo(named).canonicalFilePath();
    return keyOfPath(canonical.isEmpty() ? named : canonical);
}

// The key made from the path as named. It differs from undoFolderKey when a symlink lies on the
// way; when both agree the answer is empty, so a caller need not handle the same key twice.
QString earlierUndoFolderKey() {
    const QString earlier = keyOfPath(namedUndoFolder());
    return earlier == undoFolderKey() ? QString() : earlier;
}

QString undoFileName(const QString& databasePath, int slot) {
    // Slot 3 gives "cofnij-", sixteen hex digits, "-3" and the suffix. recoverUndoFiles takes the
    // number back out of the name, so both must change together.
    return undoFileStem(databasePath) + QLatin1Char('-') + QString::number(slot) + kUndoSuffix;
}

// Applies the files that ended copies of the program left for this database, each in its own
// transaction. One refused file makes the overall answer Refused, but the others are still tried;
// files tells what became of each.
UndoOutcome recoverUndoFiles(Connection& connection,
                             const std::function<bool(int slot, const QString& tag)>& held,
                             std::vector<RecoveredUndoFile>* files) {
    const QDir folder(undoFileFolder());
    const QString stem = undoFileStem(connection.path()) + QLatin1Char('-');
    const QStringList names =
        folder.entryList({stem + QLatin1Char('*') + kUndoSuffix}, QDir::Files, QDir::Name);
    UndoOutcome result = UndoOutcome::Undone;
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        QLockFile lock(path + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;  // a running copy of the program is still working on it
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        file.close();
        RecoveredUndoFile recovered;
        // Cuts the stem with its dash off the front and the suffix off the end, so a name ending
        // in "-12" and the suffix gives 12. Text that is not a number gives 0.
        recovered.slot =
            name.mid(stem.size(), name.size() - stem.size() - kUndoSuffix.size()).toInt();
        // A damaged file is not applied in part: it goes, and what it names is told.
        QList<UndoRecord> records;
        if (readUndoRecords(bytes, records)) {
            if (applyUndoRecords(connection, records, held, {}, recovered) == UndoOutcome::Refused)
                result = UndoOutcome::Refused;
        } else {
            qWarning().noquote() << "Uszkodzony plik" << path;
            recovered.damaged = true;
            recovered.lost = readableTags(bytes);
        }
        // Reached after a refusal and for a damaged file too, so neither is tried at every start.
        // If the apply throws, for instance on a busy database, the file stays for another try.
        // The lock is still held here and goes at the end of the round.
        QFile::remove(path);
        if (files)
            files->push_back(recovered);
    }
    return result;
}

}  // namespace platform::db
