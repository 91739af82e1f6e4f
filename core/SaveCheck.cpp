/*
 * Keeps an editor's save from silently undoing what another workstation wrote to the same row.
 * remember stores the row as the editor opened it and starts a watch that notes this workstation's
 * own updates. verify runs before the save's writes and reads the row again; settle runs after
 * them and compares the opened, earlier and written values column by column. When either returns
 * false, resolve tells the clerk or asks him, and his "Tak" lets the next verify and settle go
 * over the other changes once.
 */
#include "core/SaveCheck.h"

#include <sqlite3.h>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/DetailRows.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "platform/db/ChangeJournal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/JetValue.h"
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

// Throws instead of handing out a missing connection, so callers handle it like a failed read.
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
    // Tells whether the program still uses the connection the trigger was made on. Temporary
    // objects vanish with their connection, so after a change of connection there is nothing to
    // drop.
    sqlite3* db = nullptr;
    int number = 0;
    QString trigger() const { return QStringLiteral("zelm_own_writes_%1").arg(number); }
    ~Watch() {
        if (!DMMaszyny || DMMaszyny->ADOConnection.handle() != db)
            return;
        // The error is swallowed because an exception must not leave a destructor.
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

// Defaulted here and not in the class, because destroying the held Watch needs its full
// definition, which only this file has.
SaveCheck::SaveCheck() = default;
SaveCheck::~SaveCheck() = default;

void SaveCheck::watch() {
    // The old trigger goes first, so a check holds at most one watch.
    m_watch.reset();
    if (!DMMaszyny || !DMMaszyny->ADOConnection.handle())
        return;
    // Each watch gets a number of its own, so several editors on one connection have separate
    // triggers and can share one table of notes.
    static int watches = 0;
    auto watch = std::make_unique<Watch>();
    watch->db = DMMaszyny->ADOConnection.handle();
    watch->number = ++watches;
    try {
        QStringList changed;
        // Builds one expression for each column that yields its name and a comma when the update
        // changed it. An update that changes NAZWA and CENA is noted as "NAZWA,CENA,". IS NOT also
        // sees a change from or to NULL, where <> would give NULL.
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

// Returns nothing when no watch could be set or the connection has changed since; this
// workstation's own updates then count as another's. A name may appear several times, which does
// not matter to settle, as it only asks whether a name is contained.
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
    // A failed read clears the check before the error goes on, so no key is left behind without
    // its row.
    try {
        m_row = readRow();
    } catch (const platform::db::DbError&) {
        clear();
        throw;
    }
    // The watch needs the table, key and id set above. It starts after the read, so its notes
    // cover only updates later than the remembered row.
    watch();
}

// Takes the row the caller has already read instead of reading it again. Its keys must be named as
// readRow names them: settle passes over a column that it does not find in the remembered row.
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

// Keeps only the pointer, so the list must stay alive as long as the check uses it. remember
// empties these lists through clear, so they are added after it.
void SaveCheck::addList(DetailRows* list) {
    if (list && std::find(m_detailLists.begin(), m_detailLists.end(), list) == m_detailLists.end())
        m_detailLists.push_back(list);
}

// Names are kept trimmed and in upper case here and in derive, because settle compares them with
// the row's keys as they are.
void SaveCheck::writtenAtEverySave(const QStringList& columns) {
    for (const QString& column : columns) {
        if (!m_stamps.contains(column.trimmed().toUpper()))
            m_stamps << column.trimmed().toUpper();
    }
}

QStringList SaveCheck::alwaysWritten() const {
    return QStringList{QStringLiteral("DATA_ZM"), QStringLiteral("LOGIN_ZM")} + m_stamps;
}

QStringList SaveCheck::computedColumns() const {
    return platform::db::derivedColumns(m_table);
}

// The expression is placed into an UPDATE of the remembered row, so it may use that row's columns.
// settle runs the expressions in the order in which they were added.
void SaveCheck::derive(const QString& column, const QString& expression) {
    m_derived.emplace_back(column.trimmed().toUpper(), expression);
}

QStringList SaveCheck::derivedColumns() const {
    QStringList columns;
    for (const auto& [column, expression] : m_derived)
        columns << column;
    return columns;
}

// Rules are asked in the order added and the first refusal ends the check; kind is the sort of
// alert resolve shows for it.
void SaveCheck::addRule(Rule rule, AlertKind kind) {
    if (rule)
        m_rules.emplace_back(std::move(rule), kind);
}

void SaveCheck::refresh() {
    if (!isSet())
        return;
    m_state = State::Unchanged;
    m_overwrite = false;
    m_overwriting = false;
    m_verified = false;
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
        // Replaced last, once the notes are deleted. If the deletion fails, the old row and its
        // notes stay together and still match each other.
        m_row = std::move(row);
    } catch (const platform::db::DbError&) {
    }
}

// Forgets the row, its lists and the state of any save. The stamps, derived columns and rules
// stay, since they describe the table's handling and not one row, so they may be set up before
// remember.
void SaveCheck::clear() {
    m_table.clear();
    m_keyField.clear();
    m_id.clear();
    m_row.clear();
    m_detailLists.clear();
    m_verified = false;
    m_before.clear();
    m_beforeLiterals.clear();
    m_state = State::Unchanged;
    m_overwrite = false;
    m_overwriting = false;
    m_declined = false;
    m_refused = false;
    m_gone = false;
    m_watch.reset();
}

QString SaveCheck::rowCondition() const {
    return QStringLiteral(" where ") + m_keyField + QStringLiteral(" = ") + m_id;
}

TStringMap SaveCheck::readRow() const {
    platform::db::Query q(&connection());
    q.setSql(QStringLiteral(" select * from ") + m_table + rowCondition());
    q.open();
    TStringMap row;
    // An empty map is how the callers learn that the row is gone.
    if (q.recordCount() > 0)
        RecordToMap(q, &row);
    return row;
}

// quote() returns each value as an SQL literal that keeps its type: the text '12' stays apart from
// the number 12, and NULL stays NULL. settle can put such a value back without any conversion.
TStringMap SaveCheck::readLiterals() const {
    QStringList quoted;
    const QStringList columns = connection().columns(m_table);
    for (const QString& column : columns)
        quoted << QStringLiteral("quote(%1)").arg(column);
    TStringMap literals;
    const platform::db::ResultSet row =
        connection().select(QStringLiteral(" select ") + quoted.join(QStringLiteral(", ")) +
                            QStringLiteral(" from ") + m_table + rowCondition());
    if (row.rows.empty())
        return literals;
    for (int i = 0; i < columns.size(); ++i)
        literals[columns[i].toUpper()] = row.rows[0].at(static_cast<size_t>(i)).toString();
    return literals;
}

// Runs before the save's own writes; columns names those the editor itself sets. A changed column
// of the row is not judged yet, because only settle can see what the save wrote over it. False
// means that the row is gone or that a detail list reports a change.
bool SaveCheck::verify(const QStringList& columns) {
    m_state = State::Unchanged;
    m_declined = false;
    m_refused = false;
    m_gone = false;
    m_verified = false;
    if (!isSet())
        return true;
    // "Tak" to the question: this save goes over, once; the lists' writes read overwrite().
    m_overwriting = m_overwrite;
    // The permission is used up here, so a later save asks again if there is a new conflict.
    m_overwrite = false;
    // Gone: nothing is written, whatever the clerk answered before (a detail row of a record
    // that is no more would be an orphan).
    m_before = readRow();
    if (m_before.empty()) {
        m_state = State::Deleted;
        return false;
    }
    m_beforeLiterals = readLiterals();
    // What this workstation wrote into the row meanwhile (the editor's own detail lines
    // recomputing a column of it) is no other workstation's change.
    m_ownBefore = ownChanges();
    m_mine.clear();
    for (const QString& column : columns)
        m_mine << column.trimmed().toUpper();
    // settle does nothing without this flag. It stays set when the clerk chose to go over, since
    // columns he did not touch must still be put back.
    m_verified = true;
    if (m_overwriting)
        return true;
    for (DetailRows* list : m_detailLists) {
        if (!list->verify()) {
            m_state = State::Changed;
            m_verified = false;
            return false;
        }
    }
    return true;
}

// Runs after the save's writes and before they are made final: it may write to the row itself, and
// on false it undoes nothing. It does its work once for each verify.
bool SaveCheck::settle() {
    if (!isSet() || !m_verified)
        return true;
    m_verified = false;
    const TStringMap after = readRow();
    if (after.empty()) {
        m_state = State::Deleted;
        return false;
    }
    const QStringList stamps = alwaysWritten();
    const auto derived = [this](const QString& column) {
        return std::any_of(m_derived.begin(), m_derived.end(),
                           [&](const auto& d) { return d.first == column; });
    };
    // The program's values of other rows (a document's totals of its items, a part's price):
    // one the save computed anew stands.
    const QStringList computed = computedColumns();
    QStringList putBack;
    bool otherChanged = false;
    bool conflict = false;
    // Say a column was 5 at opening and another workstation made it 7. If it is still 7, the save
    // left it alone. If it is 5 again and the editor did not name it, the save only wrote back its
    // old copy, and 7 is restored. If it is now 9, or 5 in a column the editor names, that is a
    // conflict, unless the clerk agreed to go over it or the column is computed.
    for (const auto& [column, written] : after) {
        const auto remembered = m_row.find(column);
        const auto before = m_before.find(column);
        if (remembered == m_row.end() || before == m_before.end())
            continue;
        const bool other = before->second != remembered->second && !m_ownBefore.contains(column);
        // Noted before the exceptions below, so another workstation's change to a stamp or a
        // derived column is also enough to have the rules asked.
        otherChanged = otherChanged || other;
        if (written == before->second || !other || stamps.contains(column) || derived(column))
            continue;
        if (!m_mine.contains(column) && written == remembered->second)
            putBack << column;
        else if (!m_overwriting && !computed.contains(column))
            conflict = true;
    }
    // Returns before anything is put back, so a conflict adds no further writes.
    if (conflict) {
        m_state = State::Changed;
        return false;
    }
    QStringList assignments;
    for (const QString& column : putBack) {
        const auto literal = m_beforeLiterals.find(column);
        if (literal != m_beforeLiterals.end())
            assignments << platform::db::quotedName(column) + QStringLiteral(" = ") +
                               literal->second;
    }
    // Naming the main schema keeps a temporary table of the same name from being written instead.
    const QString table = QStringLiteral("main.") + platform::db::quotedName(m_table);
    const QString key = platform::db::quotedName(m_keyField) + QStringLiteral(" = ") + m_id;
    if (!assignments.isEmpty())
        connection().executeScript(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                                   assignments.join(QStringLiteral(", ")) +
                                   QStringLiteral(" WHERE ") + key);
    // Comes after the values are put back, so that the expressions work on the merged row. With 3
    // * 20 = 60 a stored 40 is replaced, a stored 60 is not written again, and an expression that
    // gives NULL leaves the stored value. The single arg call fills all places in one pass, so a
    // "%1" inside an expression is left as it is.
    for (const auto& [column, expression] : m_derived) {
        const QString name = platform::db::quotedName(column);
        connection().executeScript(
            QStringLiteral("UPDATE %1 SET %2 = (%3) WHERE %4 AND (%3) IS NOT NULL AND %2 IS NOT "
                           "(%3)")
                .arg(table, name, expression, key));
    }
    // The rules judge the mixture of both workstations' values, so they are asked only when the
    // other one changed something. One clerk may move a start to 10 May and another the end to 8
    // May; each change fits the row its clerk saw, but together they do not.
    if (!otherChanged || m_rules.empty())
        return true;
    // Read again because the updates above may have changed the row since the first read.
    const TStringMap row = readRow();
    for (const auto& [rule, kind] : m_rules) {
        const QString refusal = rule(row);
        if (!refusal.isEmpty()) {
            m_state = State::Refused;
            m_refusal = refusal;
            m_refusalKind = kind;
            return false;
        }
    }
    return true;
}

// Called after verify or settle returned false. True comes only from "Tak" to the question and
// means that the save may be tried again; the next verify picks the permission up. The state is
// taken and reset at once, so a second call shows nothing and returns false.
bool SaveCheck::resolve() {
    const State state = m_state;
    m_state = State::Unchanged;
    m_declined = false;
    m_refused = false;
    m_gone = false;
    if (state == State::Deleted) {
        ShowAlert(AlertError, SaveRowDeletedText);
        m_refused = true;
        m_gone = true;
        return false;
    }
    if (state == State::Refused) {
        ShowAlert(m_refusalKind, m_refusal);
        m_refused = true;
        return false;
    }
    if (state != State::Changed)
        return false;
    m_overwrite = ShowAlert(AlertQuestion, SaveConflictText) == AlertYes;
    // A declined question is kept apart from a refusal: there the clerk chose not to save, while a
    // deleted row or a broken rule gave him no choice.
    m_declined = !m_overwrite;
    return m_overwrite;
}

// An absent or blank value gives no moment. The name is put in upper case to match the row's keys.
std::optional<QDateTime> RowMoment(const TStringMap& row, const QString& column) {
    const QString text = PeekMapValue(&row, column.toUpper()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return platform::db::parseJetDateTime(text);
}

SaveCheck::Rule PeriodRule(const QString& start, const QString& end, const QString& text,
                           bool byMoment) {
    // The texts are captured as copies, because the rule is stored in the check and called long
    // after the arguments are gone.
    return [start, end, text, byMoment](const TStringMap& row) {
        const std::optional<QDateTime> from = RowMoment(row, start);
        const std::optional<QDateTime> to = RowMoment(row, end);
        // An open period, with either end missing, is accepted.
        if (!from || !to)
            return QString();
        // With a start on 10 May at 14:00 and an end on 10 May at 8:00, the comparison by moment
        // refuses the row and the one by day accepts it. Equal ends pass in both.
        const bool before = byMoment ? *to < *from : to->date() < from->date();
        return before ? text : QString();
    };
}

}  // namespace core
