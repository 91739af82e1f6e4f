#include "core/SaveCheck.h"

#include <sqlite3.h>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/DetailRows.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace core {

const QString SaveConflictText = QStringLiteral(
    "Dane zmienione w tym oknie zmieniono od chwili jego otwarcia także na innym stanowisku. "
    "Czy zapisać mimo to? Zmiany tych danych wprowadzone na innym stanowisku zostaną "
    "zastąpione; pozostałe zmiany z tamtego stanowiska zostaną zachowane.");
const QString SaveRowDeletedText =
    QStringLiteral("Rekord usunięto na innym stanowisku. Nie można go zapisać.");

namespace {

platform::db::Connection& connection() {
    if (!DMMaszyny || !DMMaszyny->SharedConnection())
        throw platform::db::DbError(QStringLiteral("Brak połączenia z bazą danych"));
    return DMMaszyny->ADOConnection;
}

// Runs a script that makes, fills or drops this connection's temporary table and triggers
// only, in a transaction that only reads the database file: it takes no write lock, so an
// editor that opens (or ends) while another workstation writes does not wait for it, and the
// change journal, which records the main database's tables, notes nothing of it.
void changeTemporary(platform::db::Connection& db, const QString& script) {
    platform::db::Transaction transaction(db, platform::db::TransactionMode::ReadsOnly);
    db.executeScript(script);
    transaction.commit();
}

}  // namespace

// A temporary trigger of this connection on the remembered row: it fires only for this
// workstation's own writes and notes, at each write, the columns it changed. Dropped with
// the check, unless the connection went first.
struct SaveCheck::Watch {
    sqlite3* db = nullptr;
    int number = 0;
    QString trigger() const { return QStringLiteral("zelm_own_writes_%1").arg(number); }
    ~Watch() {
        if (!DMMaszyny || DMMaszyny->ADOConnection.handle() != db)
            return;
        try {
            changeTemporary(
                DMMaszyny->ADOConnection,
                QStringLiteral("DROP TRIGGER IF EXISTS temp.") + trigger() +
                    QStringLiteral("; DELETE FROM temp.zelm_own_writes WHERE watch = %1")
                        .arg(number));
        } catch (const platform::db::DbError&) {
        }
    }
};

SaveCheck::SaveCheck() = default;
SaveCheck::~SaveCheck() = default;

void SaveCheck::watch() {
    m_watch.reset();
    if (!DMMaszyny || !DMMaszyny->ADOConnection.handle())
        return;
    static int watches = 0;
    auto watch = std::make_unique<Watch>();
    watch->db = DMMaszyny->ADOConnection.handle();
    watch->number = ++watches;
    try {
        QStringList changed;
        for (const QString& column : connection().columns(m_table)) {
            const QString name = platform::db::quotedName(column);
            changed << QStringLiteral("CASE WHEN OLD.%1 IS NOT NEW.%1 THEN %2 ELSE '' END")
                           .arg(name, TextLiteral(column.toUpper() + QLatin1Char(',')));
        }
        if (changed.isEmpty())
            return;
        changeTemporary(
            connection(),
            QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS zelm_own_writes (watch INTEGER, "
                           "cols TEXT); CREATE TEMP TRIGGER ") +
                watch->trigger() + QStringLiteral(" AFTER UPDATE ON main.") +
                platform::db::quotedName(m_table) + QStringLiteral(" WHEN OLD.") +
                platform::db::quotedName(m_keyField) + QStringLiteral(" = ") + m_id +
                QStringLiteral(" BEGIN INSERT INTO zelm_own_writes (watch, cols) VALUES (%1, ")
                    .arg(watch->number) +
                changed.join(QStringLiteral(" || ")) + QStringLiteral("); END;"));
    } catch (const platform::db::DbError&) {
        watch->db = nullptr;  // nothing to drop
        return;
    }
    m_watch = std::move(watch);
}

QStringList SaveCheck::ownChanges() const {
    QStringList changed;
    if (!m_watch || !DMMaszyny || DMMaszyny->ADOConnection.handle() != m_watch->db)
        return changed;
    platform::db::Query q(&connection());
    q.setSql(QStringLiteral("select cols from zelm_own_writes where watch = ") +
             QString::number(m_watch->number));
    q.open();
    for (q.first(); !q.eof(); q.next())
        changed << q.text(0).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return changed;
}

void SaveCheck::remember(const QString& table, const QString& keyField, const QString& id) {
    clear();
    const QString key = SqlId(id);
    if (table.isEmpty() || keyField.isEmpty() || key.isEmpty())
        return;
    m_table = table;
    m_keyField = keyField;
    m_id = key;
    try {
        m_row = readRow();
    } catch (const platform::db::DbError&) {
        clear();
        throw;
    }
    watch();
}

void SaveCheck::remember(const QString& table, const QString& keyField, const QString& id,
                         const TStringMap& row) {
    clear();
    const QString key = SqlId(id);
    if (table.isEmpty() || keyField.isEmpty() || key.isEmpty() || row.empty())
        return;
    m_table = table;
    m_keyField = keyField;
    m_id = key;
    m_row = row;
    watch();
}

void SaveCheck::addList(DetailRows* list) {
    if (list && std::find(m_detailLists.begin(), m_detailLists.end(), list) == m_detailLists.end())
        m_detailLists.push_back(list);
}

void SaveCheck::refresh() {
    if (!isSet())
        return;
    m_state = State::Unchanged;
    m_overwrite = false;
    m_overwriting = false;
    // What cannot be read again stays as remembered: the own writes noted since keep this
    // workstation's save from counting as another's.
    try {
        for (DetailRows* list : m_detailLists)
            list->refresh();
        TStringMap row = readRow();
        // The row as stored now is the new starting point: earlier own writes are in it.
        if (m_watch)
            changeTemporary(connection(),
                            QStringLiteral("DELETE FROM temp.zelm_own_writes WHERE watch = %1")
                                .arg(m_watch->number));
        m_row = std::move(row);
    } catch (const platform::db::DbError&) {
    }
}

void SaveCheck::clear() {
    m_table.clear();
    m_keyField.clear();
    m_id.clear();
    m_row.clear();
    m_detailLists.clear();
    m_state = State::Unchanged;
    m_overwrite = false;
    m_overwriting = false;
    m_declined = false;
    m_watch.reset();
}

TStringMap SaveCheck::readRow() const {
    platform::db::Query q(&connection());
    q.setSql(QStringLiteral(" select * from ") + m_table + QStringLiteral(" where ") + m_keyField +
             QStringLiteral(" = ") + m_id);
    q.open();
    TStringMap row;
    if (q.recordCount() > 0)
        RecordToMap(q, &row);
    return row;
}

bool SaveCheck::verify(const QStringList& columns) {
    m_state = State::Unchanged;
    m_declined = false;
    if (!isSet())
        return true;
    // "Tak" to the question: this save goes over, once; the lists' writes read overwrite().
    m_overwriting = m_overwrite;
    m_overwrite = false;
    if (m_overwriting)
        return true;
    const TStringMap stored = readRow();
    if (stored.empty()) {
        m_state = State::Deleted;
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
    for (const QString& column : columns) {
        const QString name = column.trimmed().toUpper();
        if (differs(name))
            different << name;
    }
    // What this workstation wrote into the row meanwhile (the editor's own detail lines
    // recomputing a column of it) is no other workstation's change.
    if (!different.isEmpty()) {
        for (const QString& column : ownChanges())
            different.removeAll(column);
    }
    bool changed = !different.isEmpty();
    for (size_t i = 0; !changed && i < m_detailLists.size(); ++i)
        changed = !m_detailLists[i]->verify();
    if (changed)
        m_state = State::Changed;
    return !changed;
}

bool SaveCheck::resolve() {
    const State state = m_state;
    m_state = State::Unchanged;
    if (state == State::Deleted) {
        ShowAlert(AlertError, SaveRowDeletedText);
        m_declined = true;
        return false;
    }
    if (state != State::Changed)
        return false;
    m_overwrite = ShowAlert(AlertQuestion, SaveConflictText) == AlertYes;
    m_declined = !m_overwrite;
    return m_overwrite;
}

}  // namespace core
