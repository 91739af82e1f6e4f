#include "platform/db/Connection.h"

#include <sqlite3.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <utility>

#include "platform/db/BusyFailures.h"
#include "platform/db/ChangeJournal.h"
#include "platform/db/ConnectionParts.h"
#include "platform/db/JetCollation.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/ProgramVfs.h"
#include "platform/db/SystemFormats.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform::db {

namespace {

thread_local int busyFailures = 0;

// Set when a statement of this thread waited the whole busy timeout in vain; until
// forgetBusyWait, the statements that meet a lock fail at once instead of waiting again.
thread_local bool waitedOut = false;
// How many waits ran out on this thread.
thread_local int waitsRunOut = 0;
// How many actions began on this thread (forgetBusyWait).
thread_local int actions = 0;

thread_local int failures = 0;
thread_local LastFailure lastFailure;

// The brief tries (BriefAttempt) under way on this thread.
thread_local int briefAttempts = 0;

// The hooks of setBusyWaitHooks, the statements of LockWaitScope under way and whether
// one of them began waiting for a lock.
thread_local BusyWaitHooks waitHooks;
thread_local int statementsRunning = 0;
thread_local bool waitingForLock = false;

// When the wait of this thread's statement for another connection's lock began (the busy
// handler's first call for the statement).
thread_local QElapsedTimer lockWaitTimer;

// The waits for another connection's lock up to the connection's busy timeout (arg); none
// once a statement of the same action has waited in vain. The lock is
// tried again every few milliseconds (lockRetryDelayMs). The first wait of a statement calls
// the begin hook; no events run while it sleeps.
int waitWhileBusy(void* arg, int attempt) {
    if (waitedOut)
        return 0;
    const int timeoutMs = *static_cast<const int*>(arg);
    if (attempt == 0)
        lockWaitTimer.start();
    const qint64 delay =
        std::min<qint64>(lockRetryDelayMs(attempt), timeoutMs - lockWaitTimer.elapsed());
    if (delay <= 0) {
        waitedOut = true;
        ++waitsRunOut;
        return 0;
    }
    if (!waitingForLock && statementsRunning > 0) {
        waitingForLock = true;
        if (waitHooks.begins)
            waitHooks.begins();
    }
    sqlite3_sleep(static_cast<int>(delay));
    return 1;
}

// When the wait of a connection of waitForLocksInShortSteps began, on this thread.
thread_local QElapsedTimer plainWaitTimer;

// The wait of waitForLocksInShortSteps: its timeout is the handler's argument.
int waitInShortSteps(void* arg, int attempt) {
    const qint64 timeoutMs = reinterpret_cast<std::intptr_t>(arg);
    if (attempt == 0)
        plainWaitTimer.start();
    const qint64 delay =
        std::min<qint64>(lockRetryDelayMs(attempt), timeoutMs - plainWaitTimer.elapsed());
    if (delay <= 0)
        return 0;
    sqlite3_sleep(static_cast<int>(delay));
    return 1;
}

// A made-up busy failure (StatementFaults) as the busy handler ends a real one: the first of
// an action begins the wait (its hook) and runs it out; after that the statement fails at
// once.
void waitRunOutMadeUp() {
    if (waitedOut)
        return;
    if (!waitingForLock && statementsRunning > 0) {
        waitingForLock = true;
        if (waitHooks.begins)
            waitHooks.begins();
    }
    waitedOut = true;
    ++waitsRunOut;
}

// Statements that only end what another began: never made to fail.
bool endsTransaction(const QString& sql) {
    for (const char* start : {"ROLLBACK", "RELEASE", "SAVEPOINT"}) {
        if (sql.startsWith(QLatin1String(start), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void readRow(sqlite3_stmt* stmt, ResultSet& result) {
    result.rows.push_back(Row::fromStatement(stmt, static_cast<int>(result.names.size())));
}

}  // namespace

QVariant columnValue(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            return QVariant(static_cast<qint64>(sqlite3_column_int64(stmt, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt, i));
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, i)));
        }
        case SQLITE_BLOB: {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, i));
            return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, i)));
        }
        default:
            return QVariant();
    }
}

void describeColumns(sqlite3_stmt* stmt, ResultSet& result) {
    const int count = sqlite3_column_count(stmt);
    for (int i = 0; i < count; ++i) {
        result.names << QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char* decl = sqlite3_column_decltype(stmt, i);
        result.kinds.push_back(decl ? kindOfDeclaredType(QString::fromUtf8(decl))
                                    : ColumnKind::Unknown);
        result.declaredTypes << (decl ? QString::fromUtf8(decl) : QString());
    }
}

QString keyColumnName(const QString& column) {
    const QString name = column.trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        return name.mid(1, name.size() - 2);
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

void noteFailure(int code, const QString& message, const QString& path) {
    if ((code & 0xff) == SQLITE_BUSY)
        ++busyFailures;
    ++failures;
    lastFailure = LastFailure{code, message, path};
}

bool briefAttemptUnderWay() {
    return briefAttempts > 0;
}

int lockRetryDelayMs(int attempt) {
    // Another workstation that writes steadily frees the lock only for the moment between
    // two of its writes, which a longer sleep would mostly miss.
    static constexpr int kFirstDelays[] = {1, 2, 3, 4};
    static constexpr int kLongestDelay = 5;
    return attempt >= 0 && attempt < static_cast<int>(std::size(kFirstDelays))
               ? kFirstDelays[attempt]
               : kLongestDelay;
}

void waitForLocksInShortSteps(sqlite3* db, int timeoutMs) {
    sqlite3_busy_handler(db, waitInShortSteps,
                         reinterpret_cast<void*>(static_cast<std::intptr_t>(timeoutMs)));
}

int busyFailuresOnThisThread() {
    return busyFailures;
}

int failuresOnThisThread() {
    return failures;
}

LastFailure lastFailureOnThisThread() {
    return lastFailure;
}

bool busyWaitedOut() {
    return waitedOut;
}

int busyWaitsRunOut() {
    return waitsRunOut;
}

void forgetBusyWait() {
    waitedOut = false;
    ++actions;
}

int actionsBegun() {
    return actions;
}

BusyWaitHooks setBusyWaitHooks(BusyWaitHooks hooks) {
    std::swap(waitHooks, hooks);
    return hooks;
}

BriefAttempt::BriefAttempt(Connection& connection, int waitMs)
    : m_connection(connection),
      m_timeoutMs(connection.busyTimeout()),
      m_busyFailures(busyFailures),
      m_failures(failures),
      m_waitedOut(waitedOut),
      m_waitsRunOut(waitsRunOut),
      m_hooks(setBusyWaitHooks({})),
      m_lastFailure(lastFailure) {
    // The try's own short wait, whatever the action around it waited.
    ++briefAttempts;
    waitedOut = false;
    connection.setBusyTimeout(waitMs);
}

BriefAttempt::~BriefAttempt() {
    --briefAttempts;
    m_connection.setBusyTimeout(m_timeoutMs);
    setBusyWaitHooks(std::move(m_hooks));
    busyFailures = m_busyFailures;
    failures = m_failures;
    waitedOut = m_waitedOut;
    waitsRunOut = m_waitsRunOut;
    lastFailure = m_lastFailure;
}

LockWaitScope::LockWaitScope() {
    ++statementsRunning;
}

LockWaitScope::~LockWaitScope() {
    if (--statementsRunning > 0 || !waitingForLock)
        return;
    waitingForLock = false;
    if (waitHooks.ends)
        waitHooks.ends();
}

Connection::Connection() {
#if defined(__GLIBC__)
    // glibc keeps small freed blocks (a row's, a key's) in fast bins and merges them all at
    // once at the next large free: after a long list's rows or keys are let go, that one free
    // takes tens of milliseconds on whichever thread makes it, mostly the window's. Without
    // fast bins every free merges its block at once (the thread's cache still serves the
    // small blocks that come and go).
    static const bool mergedAtOnce = mallopt(M_MXFAST, 0) == 1;
    Q_UNUSED(mergedAtOnce);
#endif
}

Connection::~Connection() {
    close();
}

void Connection::open(const QString& path, bool create, bool readOnly) {
    openFile(path, create, readOnly, false);
}

void Connection::openReadOnlyNoShm(const QString& path) {
    openFile(path, false, true, true);
}

void Connection::openFile(const QString& path, bool create, bool readOnly, bool shmReadOnly) {
    close();
    if (!create && !QFileInfo::exists(path)) {
        const QString message =
            QStringLiteral("Nie można znaleźć pliku bazy danych '%1'").arg(path);
        noteFailure(SQLITE_CANTOPEN, message, path);
        throw DbError(message, QString(), SQLITE_CANTOPEN);
    }
    // SQLite would take an empty file for a new database and write its header into it.
    if (!create && QFileInfo(path).size() == 0) {
        const QString message = QStringLiteral("Plik bazy danych '%1' jest pusty").arg(path);
        noteFailure(SQLITE_NOTADB, message, path);
        throw DbError(message, QString(), SQLITE_NOTADB);
    }
    // A connection is used by one thread at a time (the thread that sorts a list's rows never
    // touches it): without its own mutex, which SQLite would otherwise take for every value
    // read, a long list reads a fifth faster.
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (create && !readOnly)
        flags |= SQLITE_OPEN_CREATE;
    // SQLite takes the read-only shared memory as a parameter of a URI file name.
    QByteArray name = QFile::encodeName(path);
    if (shmReadOnly) {
        name = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() +
               QByteArrayLiteral("?readonly_shm=1");
        flags |= SQLITE_OPEN_URI;
    }
    // SQL's 'now' is the program's clock.
    useProgramVfs();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        noteFailure(rc, message, path);
        throw DbError(message, QString(), rc);
    }
    m_db = db;
    m_path = path;
    m_identity = FileIdentity::of(path);
    m_replaced = false;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_handler(m_db, waitWhileBusy, &m_busyTimeoutMs);
    sqlite3_progress_handler(m_db, kInstructionsPerLook, &Connection::stepProgress, this);
    registerPolishText(m_db);
    registerJetFunctions(m_db);
    try {
        run(QStringLiteral("PRAGMA foreign_keys=ON"));
        // A page cache of 32 MB instead of SQLite's 2 MB: a document's writes and their undo
        // touch the pages of the items' tables and indexes again and again, which would
        // otherwise be read from the file each time. SQLite drops the cache when another
        // workstation has written the file.
        run(QStringLiteral("PRAGMA cache_size=-32768"));
        // Reading the schema here makes a file that is not a database fail at once.
        run(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        // A rollback journal beside the file is safe on a shared network folder, where
        // the shared memory of WAL is not. Setting it writes into a file in WAL mode.
        if (!readOnly)
            run(QStringLiteral("PRAGMA journal_mode=DELETE"));
    } catch (...) {
        close();
        throw;
    }
}

void Connection::close() {
    if (!m_db)
        return;
    // Cursors left open end where they are: their rows go with the connection.
    while (!m_cursors.isEmpty())
        m_cursors.first()->finish();
    if (m_journal)
        m_journal->connectionClosed();
    for (sqlite3_stmt* stmt : m_statements.takeAll())
        sqlite3_finalize(stmt);
    m_translations.clear();
    m_tables.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_level = 0;
    m_callerTransaction = false;
}

void Connection::fail(const QString& sql, int code) {
    const QString message = failureText();
    noteFailure(code, message, m_path);
    // SQLite itself refuses some writes into a file that was renamed over.
    if (code == SQLITE_READONLY_DBMOVED)
        checkFileIdentity();
    throw DbError(message, sql, code);
}

int Connection::madeUpFailure(const QString& sql) {
    m_madeUp = 0;
    if (!m_faults)
        return 0;
    const bool lockHeld = inWriteTransaction() && !sql.startsWith(QLatin1String("COMMIT"));
    const int code = m_faults->next(sql, lockHeld);
    if ((code & 0xff) == SQLITE_BUSY)
        waitRunOutMadeUp();
    m_madeUp = code;
    return code;
}

int Connection::firstStep(sqlite3_stmt* stmt, const QString& sql) {
    if (m_faults) {
        if (const int code = madeUpFailure(sql))
            return code;
    }
    return sqlite3_step(stmt);
}

QString Connection::failureText() {
    const int madeUp = std::exchange(m_madeUp, 0);
    return madeUp ? QString::fromUtf8(sqlite3_errstr(madeUp))
                  : QString::fromUtf8(sqlite3_errmsg(m_db));
}

void Connection::setReplacedHandler(std::function<void(const QString& path)> handler) {
    m_onReplaced = std::move(handler);
}

void Connection::checkFileIdentity() {
    if (!m_replaced && FileIdentity::of(m_path) == m_identity)
        return;
    if (!m_replaced) {
        m_replaced = true;
        if (m_onReplaced)
            m_onReplaced(m_path);
    }
    throw DbError(QStringLiteral("Plik bazy danych '%1' został zastąpiony innym plikiem albo "
                                 "usunięty: nic nie zapisano.")
                      .arg(m_path),
                  QString(), SQLITE_READONLY_DBMOVED);
}

void Connection::run(const QString& sql) {
    const LockWaitScope statement;
    char* error = nullptr;
    const int madeUp = m_faults && !endsTransaction(sql) ? madeUpFailure(sql) : 0;
    const int rc =
        madeUp ? madeUp : sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message =
            error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        noteFailure(rc, message, m_path);
        throw DbError(message, sql, rc);
    }
}

QString Connection::translate(const QString& jetSql) {
    if (const QString* kept = m_translations.find(jetSql))
        return *kept;
    const QString translated = translateJet(jetSql, this);
    m_translations.insert(jetSql, translated);
    return translated;
}

sqlite3_stmt* Connection::prepare(const QString& sqliteSql, const QString& jetSql) {
    if (!m_db)
        throw DbError(QStringLiteral("Brak połączenia z bazą danych"), jetSql);
    if (const std::optional<sqlite3_stmt*> kept = m_statements.take(sqliteSql))
        return *kept;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sqliteSql.toUtf8();
    const int rc =
        sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(sqliteSql, rc);
    }
    if (!stmt)
        throw DbError(QStringLiteral("Puste zapytanie"), sqliteSql);
    return stmt;
}

void Connection::release(const QString& sqliteSql, sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // What the cache lets go of is a copy of the same text or the least recently used, and
    // no statement in the cache is in use.
    if (const std::optional<sqlite3_stmt*> dropped = m_statements.insert(sqliteSql, stmt))
        sqlite3_finalize(*dropped);
}

void Connection::bind(sqlite3_stmt* stmt, const Params& params, const QString& sql) {
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
        const char* rawName = sqlite3_bind_parameter_name(stmt, i);
        QString name = rawName ? QString::fromUtf8(rawName) : QStringLiteral(":%1").arg(i);
        QVariant value;
        bool found = false;
        // The name as written is found at once; other spellings by a walk over the values.
        if (const auto exact = params.constFind(name); exact != params.constEnd()) {
            value = exact.value();
            found = true;
        }
        for (auto it = params.constBegin(); !found && it != params.constEnd(); ++it) {
            QString key = it.key();
            if (!key.startsWith(QLatin1Char(':')))
                key.prepend(QLatin1Char(':'));
            if (key.compare(name, Qt::CaseInsensitive) == 0) {
                value = it.value();
                found = true;
                break;
            }
        }
        if (!found) {
            throw DbError(QStringLiteral("Brak wartości parametru %1").arg(name), sql);
        }
        int rc = SQLITE_OK;
        switch (value.typeId()) {
            case QMetaType::UnknownType:
                rc = sqlite3_bind_null(stmt, i);
                break;
            case QMetaType::Bool:
                rc = sqlite3_bind_int(stmt, i, value.toBool() ? -1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(stmt, i, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, i, value.toDouble());
                break;
            case QMetaType::QDate:
                rc = sqlite3_bind_text(
                    stmt, i, value.toDate().toString(shortDateFormat()).toUtf8().constData(), -1,
                    SQLITE_TRANSIENT);
                break;
            case QMetaType::QDateTime: {
                const QByteArray text = storedDateTime(value.toDateTime()).toUtf8();
                rc = sqlite3_bind_text(stmt, i, text.constData(), static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray data = value.toByteArray();
                rc = sqlite3_bind_blob(stmt, i, data.constData(), static_cast<int>(data.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            default: {
                if (value.isNull()) {
                    rc = sqlite3_bind_null(stmt, i);
                    break;
                }
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, i, text.constData(), static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT);
            }
        }
        if (rc != SQLITE_OK)
            fail(sql, rc);
    }
}

void Connection::run(const QString& jetSql, const Params& params,
                     const std::function<void(sqlite3_stmt*)>& onPrepared,
                     const std::function<void(sqlite3_stmt*)>& onRow) {
    const LockWaitScope statement;
    const QString sql = translate(jetSql);
    sqlite3_stmt* stmt = prepare(sql, jetSql);
    int rc = SQLITE_OK;
    try {
        if (m_level == 0 && !sqlite3_stmt_readonly(stmt))
            checkFileIdentity();
        if (onPrepared)
            onPrepared(stmt);
        bind(stmt, params, sql);
        for (rc = firstStep(stmt, sql); rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
            if (onRow)
                onRow(stmt);
        }
        if (rc != SQLITE_DONE)
            fail(sql, rc);
    } catch (...) {
        release(sql, stmt);
        throw;
    }
    release(sql, stmt);
    if (isSchemaStatement(sql))
        invalidateSchema();
}

bool Connection::journalRecording() const {
    return m_level == 0 && m_journal && m_journal->recording();
}

template <class Work>
auto Connection::inOwnTransaction(Work work) {
    beginTransaction(TransactionMode::Writes);
    try {
        auto result = work();
        commit();
        return result;
    } catch (...) {
        try {
            rollback();
        } catch (...) {
        }
        throw;
    }
}

int Connection::execute(const QString& jetSql, const Params& params) {
    stopCursors();
    endForgottenTransaction();
    const auto runIt = [&] {
        run(jetSql, params, nullptr, nullptr);
        return sqlite3_changes(m_db);
    };
    // Outside a transaction the write would commit before the journal could record it.
    if (journalRecording())
        return inOwnTransaction(runIt);
    const int changed = runIt();
    if (m_level == 0)
        m_callerTransaction = !sqlite3_get_autocommit(m_db);
    return changed;
}

ResultSet Connection::select(const QString& jetSql, const Params& params) {
    endForgottenTransaction();
    ResultSet result;
    const auto describe = [&result](sqlite3_stmt* stmt) { describeColumns(stmt, result); };
    const auto read = [&result](sqlite3_stmt* stmt) { readRow(stmt, result); };
    run(jetSql, params, describe, read);
    return result;
}

bool Connection::inTransaction() const {
    return m_db && (m_level > 0 || !sqlite3_get_autocommit(m_db));
}

namespace {

// The authorizer of executeTemporary while it prepares: reads, and rows written into tables of
// the temporary schema, whose names it collects; anything else is refused.
int temporaryRowsOnly(void* written, int action, const char* table, const char*,
                      const char* database, const char*) {
    switch (action) {
        case SQLITE_SELECT:
        case SQLITE_READ:
        case SQLITE_FUNCTION:
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
            if (!database || qstrcmp(database, "temp") != 0)
                return SQLITE_DENY;
            static_cast<QStringList*>(written)->append(QString::fromUtf8(table));
            return SQLITE_OK;
        default:
            return SQLITE_DENY;
    }
}

}  // namespace

void Connection::executeTemporary(const std::vector<TemporaryWrite>& writes) {
    const LockWaitScope statement;
    if (!m_db)
        throw DbError(QStringLiteral("Brak połączenia z bazą danych"));
    endForgottenTransaction();
    // Prepared apart from the cache, under the authorizer, and finalized at the end.
    std::vector<std::pair<QString, sqlite3_stmt*>> statements;
    const auto finalizeAll = [&statements] {
        for (const auto& statement : statements)
            sqlite3_finalize(statement.second);
        statements.clear();
    };
    // Translated before the authorizer is set: the translation reads the tables'
    // descriptions, which the authorizer would refuse.
    QStringList translated;
    for (const TemporaryWrite& write : writes)
        translated << translate(write.sql);
    QStringList written;
    sqlite3_set_authorizer(m_db, temporaryRowsOnly, &written);
    for (const QString& sql : translated) {
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()),
                                          &stmt, nullptr);
        if (rc != SQLITE_OK || !stmt) {
            const QString message = rc != SQLITE_OK ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                                    : QStringLiteral("Puste zapytanie");
            sqlite3_finalize(stmt);
            sqlite3_set_authorizer(m_db, nullptr, nullptr);
            finalizeAll();
            throw DbError(message, sql, rc);
        }
        statements.emplace_back(sql, stmt);
    }
    sqlite3_set_authorizer(m_db, nullptr, nullptr);

    // Only a cursor that reads a table written is stopped.
    const auto readsWritten = [&written](const Cursor* cursor) {
        for (const QString& table : written) {
            if (cursor->m_sql.contains(table, Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    for (Cursor* cursor : std::as_const(m_cursors)) {
        if (readsWritten(cursor))
            cursor->stopForWrite();
    }

    // Outside a transaction the savepoint begins one, deferred (the temporary tables need no
    // lock of the file), which a failure rolls back whole; inside one it is undone alone.
    const bool ownTransaction = sqlite3_get_autocommit(m_db) != 0;
    try {
        run(QStringLiteral("SAVEPOINT zelm_temporary"));
    } catch (...) {
        finalizeAll();
        throw;
    }
    try {
        for (size_t i = 0; i < statements.size(); ++i) {
            const auto& [sql, stmt] = statements[i];
            const std::vector<Params>& values = writes[i].values;
            const size_t runs = std::max<size_t>(values.size(), 1);
            for (size_t r = 0; r < runs; ++r) {
                sqlite3_reset(stmt);
                bind(stmt, values.empty() ? Params() : values[r], sql);
                const int rc = sqlite3_step(stmt);
                if (rc != SQLITE_DONE && rc != SQLITE_ROW)
                    fail(sql, rc);
            }
            sqlite3_reset(stmt);
        }
        finalizeAll();
        run(QStringLiteral("RELEASE zelm_temporary"));
    } catch (...) {
        // The statements end first: one that met a lock stays in progress until reset, and
        // a transaction with a statement in progress cannot end. A step of the cleanup that
        // fails is thrown in place of the write's failure.
        finalizeAll();
        if (ownTransaction)
            rollBackAll();
        else if (!sqlite3_get_autocommit(m_db))
            undoSavepoint(QStringLiteral("zelm_temporary"));
        throw;
    }
}

void Connection::executeScript(const QString& sqliteSql) {
    if (!m_db)
        throw DbError(QStringLiteral("Brak połączenia z bazą danych"), sqliteSql);
    stopCursors();
    endForgottenTransaction();
    try {
        if (journalRecording()) {
            inOwnTransaction([&] {
                run(sqliteSql);
                return 0;
            });
        } else {
            run(sqliteSql);
        }
    } catch (...) {
        invalidateSchema();
        // A transaction that the failing script began ends with it; one an earlier
        // statement began stays for the statement that ends it.
        if (m_level == 0 && !m_callerTransaction)
            rollBackAll();
        throw;
    }
    invalidateSchema();
    if (m_level == 0)
        m_callerTransaction = !sqlite3_get_autocommit(m_db);
}

qint64 Connection::lastInsertId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Connection::beginTransaction(TransactionMode mode) {
    if (!m_db)
        throw DbError(QStringLiteral("Brak połączenia z bazą danych"));
    stopCursors();
    endForgottenTransaction();
    if (m_level > 0 && sqlite3_get_autocommit(m_db)) {
        // SQLite ended the transaction itself after an error; start afresh.
        m_level = 0;
        if (m_journal)
            m_journal->transactionEnded();
    }
    if (m_level > 0) {
        run(QStringLiteral("SAVEPOINT zelm_%1").arg(m_level + 1));
        return ++m_level;
    }
    checkFileIdentity();
    run(mode == TransactionMode::Writes ? QStringLiteral("BEGIN IMMEDIATE")
                                        : QStringLiteral("BEGIN DEFERRED"));
    m_level = 1;
    m_outerMode = mode;
    if (m_journal) {
        try {
            m_journal->transactionBegun();
        } catch (...) {
            rollback();
            throw;
        }
    }
    return m_level;
}

bool Connection::inWriteTransaction() const {
    return m_db && m_level > 0 && m_outerMode == TransactionMode::Writes &&
           !sqlite3_get_autocommit(m_db);
}

void Connection::commit() {
    if (!m_db || m_level == 0)
        throw DbError(QStringLiteral("Brak aktywnej transakcji"));
    if (sqlite3_get_autocommit(m_db)) {
        m_level = 0;
        if (m_journal)
            m_journal->transactionEnded();
        throw DbError(QStringLiteral("Transakcja została wycofana przez bazę danych"));
    }
    if (m_level == 1) {
        stopCursors();
        try {
            // The journal's check of the write refuses it as a failed COMMIT would be.
            if (m_journal) {
                try {
                    m_journal->beforeCommit();
                } catch (const DbError& e) {
                    noteFailure(e.code(), e.message(), m_path);
                    throw;
                }
            }
            run(QStringLiteral("COMMIT"));
        } catch (...) {
            // A refused COMMIT (a deferred constraint, the write lock not had in time)
            // leaves SQLite's transaction open: it is rolled back, so that the connection
            // is outside any transaction and the next write commits on its own. A rollback
            // that fails is thrown instead (and tried again before the next statement).
            m_level = 0;
            if (m_journal)
                m_journal->transactionEnded();
            rollBackAll();
            throw;
        }
        if (m_journal)
            m_journal->committed();
    } else {
        run(QStringLiteral("RELEASE zelm_%1").arg(m_level));
    }
    --m_level;
}

void Connection::rollback() {
    if (!m_db || m_level == 0)
        throw DbError(QStringLiteral("Brak aktywnej transakcji"));
    if (sqlite3_get_autocommit(m_db)) {
        m_level = 0;
        if (m_journal)
            m_journal->transactionEnded();
        return;
    }
    if (m_level == 1) {
        stopCursors();
        if (m_journal)
            m_journal->transactionEnded();
        // Outside the transaction even when the ROLLBACK fails: the transaction left open is
        // no one's to end but the connection's, which tries again before its next statement.
        m_level = 0;
        rollBackAll();
        return;
    }
    // A failure takes the whole transaction with the savepoint: the levels outside it then
    // find it ended, as after SQLite ended it itself.
    undoSavepoint(QStringLiteral("zelm_%1").arg(m_level));
    --m_level;
}

void Connection::rollBackAll() {
    if (sqlite3_get_autocommit(m_db))
        return;
    run(QStringLiteral("ROLLBACK"));
    if (!sqlite3_get_autocommit(m_db)) {
        const QString message = QStringLiteral("Transakcja nie została wycofana");
        noteFailure(SQLITE_ERROR, message, m_path);
        throw DbError(message, QStringLiteral("ROLLBACK"));
    }
}

void Connection::undoSavepoint(const QString& name) {
    for (const QString& step : {QStringLiteral("ROLLBACK TO "), QStringLiteral("RELEASE ")}) {
        try {
            run(step + name);
        } catch (const DbError&) {
            // Whatever the savepoint wrote must not be committed by a level outside it.
            try {
                rollBackAll();
            } catch (const DbError& e) {
                qWarning().noquote() << e.message();
            }
            if (m_journal && sqlite3_get_autocommit(m_db))
                m_journal->transactionEnded();
            throw;
        }
    }
}

void Connection::endForgottenTransaction() {
    if (!m_db || m_level > 0)
        return;
    if (sqlite3_get_autocommit(m_db)) {
        m_callerTransaction = false;
        return;
    }
    if (m_callerTransaction)
        return;
    qWarning().noquote() << "Połączenie z bazą danych" << m_path
                         << "było w transakcji pozostawionej przez błąd; wycofano ją.";
    stopCursors();
    rollBackAll();
}

ChangeJournal& Connection::journal() {
    if (!m_journal)
        m_journal = std::make_shared<ChangeJournal>(*this);
    return *m_journal;
}

std::weak_ptr<ChangeJournal> Connection::journalHandle() {
    journal();
    return m_journal;
}

const Connection::TableInfo& Connection::tableInfo(const QString& table) {
    const QString key = table.toUpper();
    auto it = m_tables.constFind(key);
    if (it != m_tables.constEnd())
        return it.value();
    TableInfo info;
    if (m_db) {
        const LockWaitScope statement;
        sqlite3_stmt* stmt = nullptr;
        const QString sql =
            QStringLiteral("PRAGMA table_info(") + quotedName(table) + QLatin1Char(')');
        int rc = sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                const QString name =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
                const QString type =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
                info.columns << name;
                info.kinds.insert(name.toUpper(), kindOfDeclaredType(type));
            }
        }
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        // A description not read (the file locked or damaged) is neither kept nor used: a
        // statement translated from it would convert its values wrongly, and be kept so.
        if (rc != SQLITE_OK && rc != SQLITE_DONE) {
            noteFailure(rc, message, m_path);
            throw DbError(message, sql, rc);
        }
    }
    return m_tables.insert(key, info).value();
}

QStringList Connection::columns(const QString& table) {
    return tableInfo(table).columns;
}

ColumnKind Connection::columnKind(const QString& table, const QString& column) {
    return tableInfo(table).kinds.value(column.toUpper(), ColumnKind::Unknown);
}

void Connection::invalidateSchema() {
    // Cached statements would report the columns they were prepared with.
    for (sqlite3_stmt* stmt : m_statements.takeAll())
        sqlite3_finalize(stmt);
    m_translations.clear();
    m_tables.clear();
}

QString textForm(const QVariant& value, ColumnKind kind) {
    if (!value.isValid() || value.isNull())
        return QString();
    const int type = value.typeId();
    switch (kind) {
        case ColumnKind::Date: {
            if (type == QMetaType::Double || type == QMetaType::LongLong) {
                return dateTextForm(storedDateTime(fromOleDate(value.toDouble())));
            }
            return dateTextForm(value.toString());
        }
        case ColumnKind::Boolean:
            return jetTruth(value) ? QStringLiteral("True") : QStringLiteral("False");
        default:
            break;
    }
    if (type == QMetaType::Double)
        return formatNumber(value.toDouble());
    if (type == QMetaType::LongLong)
        return QString::number(value.toLongLong());
    if (type == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QString quotedName(const QString& name, QChar quote) {
    return quote + QString(name).replace(quote, QString(2, quote)) + quote;
}

}  // namespace platform::db
