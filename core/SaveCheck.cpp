#include "core/SaveCheck.h"

// The session extension's declarations are compiled in only with these two.
#define SQLITE_ENABLE_SESSION
#define SQLITE_ENABLE_PREUPDATE_HOOK
#include <sqlite3.h>

#include "core/DMMaszynyUnit.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace core {

const QString SaveConflictText = QStringLiteral(
    "Dane tego rekordu zmieniono na innym stanowisku od chwili jego otwarcia. Czy zapisać mimo "
    "to? Zmiany wprowadzone na innym stanowisku zostaną zastąpione.");
const QString SaveRowDeletedText =
    QStringLiteral("Rekord usunięto na innym stanowisku. Nie można go zapisać.");

namespace {

platform::db::Connection& connection() {
    if (!DMMaszyny || !DMMaszyny->SharedConnection())
        throw platform::db::DbError(QStringLiteral("Brak połączenia z bazą danych"));
    return DMMaszyny->ADOConnection;
}

}  // namespace

// A session of SQLite's session extension on the connection, recording its own writes into
// the remembered table; ended with the check, unless the connection went first.
struct TSaveCheck::Watch {
    sqlite3* db = nullptr;
    sqlite3_session* session = nullptr;
    ~Watch() {
        if (session && DMMaszyny && DMMaszyny->ADOConnection.handle() == db)
            sqlite3session_delete(session);
    }
};

TSaveCheck::TSaveCheck() = default;
TSaveCheck::~TSaveCheck() = default;

void TSaveCheck::watch() {
    m_watch.reset();
    if (!DMMaszyny || !DMMaszyny->ADOConnection.handle())
        return;
    auto watch = std::make_unique<Watch>();
    watch->db = DMMaszyny->ADOConnection.handle();
    if (sqlite3session_create(watch->db, "main", &watch->session) != SQLITE_OK) {
        watch->session = nullptr;
        return;
    }
    if (sqlite3session_attach(watch->session, m_table.toUtf8().constData()) != SQLITE_OK)
        return;
    m_watch = std::move(watch);
}

QStringList TSaveCheck::ownChanges() const {
    QStringList changed;
    if (!m_watch || !DMMaszyny || DMMaszyny->ADOConnection.handle() != m_watch->db)
        return changed;
    int size = 0;
    void* data = nullptr;
    if (sqlite3session_changeset(m_watch->session, &size, &data) != SQLITE_OK) {
        sqlite3_free(data);
        return changed;
    }
    QStringList names;
    sqlite3_changeset_iter* it = nullptr;
    if (size > 0 && sqlite3changeset_start(&it, size, data) == SQLITE_OK) {
        const qint64 key = m_id.toLongLong();
        while (sqlite3changeset_next(it) == SQLITE_ROW) {
            const char* table = nullptr;
            int columns = 0;
            int op = 0;
            int indirect = 0;
            sqlite3changeset_op(it, &table, &columns, &op, &indirect);
            if (op != SQLITE_UPDATE)
                continue;
            unsigned char* pk = nullptr;
            int pkColumns = 0;
            sqlite3changeset_pk(it, &pk, &pkColumns);
            bool thisRow = false;
            for (int i = 0; i < pkColumns; ++i) {
                sqlite3_value* old = nullptr;
                if (pk[i] && sqlite3changeset_old(it, i, &old) == SQLITE_OK && old)
                    thisRow = sqlite3_value_int64(old) == key;
            }
            if (!thisRow)
                continue;
            if (names.isEmpty())
                names = connection().columns(m_table);
            for (int i = 0; i < columns && i < names.size(); ++i) {
                sqlite3_value* now = nullptr;
                if (sqlite3changeset_new(it, i, &now) == SQLITE_OK && now)
                    changed << names[i].toUpper();
            }
        }
        sqlite3changeset_finalize(it);
    }
    sqlite3_free(data);
    return changed;
}

void TSaveCheck::Remember(const QString& table, const QString& keyField, const QString& id) {
    Clear();
    const QString key = SqlId(id);
    if (table.isEmpty() || keyField.isEmpty() || key.isEmpty())
        return;
    m_table = table;
    m_keyField = keyField;
    m_id = key;
    try {
        m_row = readRow();
    } catch (const platform::db::DbError&) {
        // Unreadable now: nothing to compare with, so the save is not checked.
        Clear();
        return;
    }
    watch();
}

void TSaveCheck::Remember(const QString& table, const QString& keyField, const QString& id,
                          const TStringMap& row) {
    Clear();
    const QString key = SqlId(id);
    if (table.isEmpty() || keyField.isEmpty() || key.isEmpty() || row.empty())
        return;
    m_table = table;
    m_keyField = keyField;
    m_id = key;
    m_row = row;
    watch();
}

void TSaveCheck::RememberList(const QString& sql) {
    if (!IsSet())
        return;
    try {
        m_lists << readList(sql);
        m_listSql << sql;
    } catch (const platform::db::DbError&) {
        // A list that cannot be read is not compared.
    }
}

void TSaveCheck::Refresh() {
    if (!IsSet())
        return;
    m_state = TState::Unchanged;
    m_overwrite = false;
    try {
        m_row = readRow();
        watch();
        for (int i = 0; i < m_listSql.size(); ++i)
            m_lists[i] = readList(m_listSql[i]);
    } catch (const platform::db::DbError&) {
        Clear();
    }
}

void TSaveCheck::Clear() {
    m_table.clear();
    m_keyField.clear();
    m_id.clear();
    m_row.clear();
    m_listSql.clear();
    m_lists.clear();
    m_state = TState::Unchanged;
    m_overwrite = false;
    m_watch.reset();
}

TStringMap TSaveCheck::readRow() const {
    platform::db::Query q(&connection());
    q.setSql(QStringLiteral(" select * from ") + m_table + QStringLiteral(" where ") + m_keyField +
             QStringLiteral(" = ") + m_id);
    q.open();
    TStringMap row;
    if (q.recordCount() > 0)
        RecordToMap(q, &row);
    return row;
}

QString TSaveCheck::readList(const QString& sql) {
    platform::db::Query q(&connection());
    q.setSql(sql);
    q.open();
    QString text;
    for (q.first(); !q.eof(); q.next()) {
        for (int i = 0; i < q.fieldCount(); ++i)
            text += q.text(i) + QChar(0x1f);
        text += QChar(0x1e);
    }
    return text;
}

bool TSaveCheck::Verify(const QStringList& columns) {
    m_state = TState::Unchanged;
    if (!IsSet())
        return true;
    if (m_overwrite) {
        m_overwrite = false;
        return true;
    }
    const TStringMap stored = readRow();
    if (stored.empty()) {
        m_state = TState::Deleted;
        return false;
    }
    const auto differs = [&](const QString& column) {
        const auto was = m_row.find(column);
        if (was == m_row.end())
            return false;
        const auto now = stored.find(column);
        return now == stored.end() || now->second != was->second;
    };
    QStringList different;
    if (columns.isEmpty()) {
        for (const auto& entry : m_row) {
            if (differs(entry.first))
                different << entry.first;
        }
    } else {
        for (const QString& column : columns) {
            const QString name = column.trimmed().toUpper();
            if (differs(name))
                different << name;
        }
    }
    // What this workstation wrote into the row meanwhile (the editor's own detail lines
    // recomputing a column of it) is no other workstation's change.
    if (!different.isEmpty()) {
        for (const QString& column : ownChanges())
            different.removeAll(column);
    }
    bool changed = !different.isEmpty();
    for (int i = 0; !changed && i < m_listSql.size(); ++i)
        changed = readList(m_listSql[i]) != m_lists[i];
    if (changed)
        m_state = TState::Changed;
    return !changed;
}

bool TSaveCheck::Resolve() {
    const TState state = m_state;
    m_state = TState::Unchanged;
    if (state == TState::Deleted) {
        ShowAlert(AlertError, SaveRowDeletedText);
        return false;
    }
    if (state != TState::Changed)
        return false;
    m_overwrite = ShowAlert(AlertQuestion, SaveConflictText) == AlertYes;
    return m_overwrite;
}

}  // namespace core
