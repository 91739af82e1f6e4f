#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/Cursor.h"
#include "platform/db/DbError.h"
#include "platform/db/FileIdentity.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/JetValue.h"
#include "platform/db/LruCache.h"
#include "platform/db/Row.h"
#include "platform/db/StatementFaults.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

class ChangeJournal;

// What an outermost transaction does with the database file. One that Writes begins
// IMMEDIATE: it takes the write lock at once, waiting through the busy handler for another
// workstation's writer. Begun DEFERRED, a transaction that read first would have to turn its
// read lock into the write lock at its first write, which SQLite refuses at once, without
// waiting, while another connection writes (waiting could deadlock them). One that
// ReadsOnly (reads, or writes only this connection's temporary tables) begins DEFERRED and
// takes no lock until it reads, so that readers never wait for each other; it must never
// write the file, also not in a nested begin, which is a savepoint of it. On a read-only
// file an immediate begin takes no write lock and reads as a deferred one.
enum class TransactionMode { Writes, ReadsOnly };

// The connection to one database file. Statements are written in the Jet dialect and
// translated (translations and prepared statements are cached by statement text, the least
// recently used forgotten first when a cache is full).
// Transactions nest: the outermost takes the write lock at its begin, or no lock until it
// reads when it never writes (see TransactionMode), the inner ones are savepoints. While the
// change journal has a level open, every write transaction records its changes there before
// it commits, and a write run outside a transaction gets a short one of its own for that.
class Connection final : public SchemaInfo {
public:
    Connection();
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens (creating when create is true) the file. Throws DbError on failure. A connection
    // that writes sets the rollback journal, which writes into a file in WAL mode (see
    // readUntouched for a file that must first be asked without a write).
    void open(const QString& path, bool create = false, bool readOnly = false);
    // Opens the file read-only so that nothing is written beside it either: should the file
    // be in WAL mode, its shared memory (-shm) is only read, and a missing one fails the
    // open with SQLITE_CANTOPEN instead of being created.
    void openReadOnlyNoShm(const QString& path);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    // Runs a statement that returns no rows; answers the number of rows it changed.
    int execute(const QString& jetSql, const Params& params = {});
    // Runs a statement and reads all its rows.
    ResultSet select(const QString& jetSql, const Params& params = {});
    // Runs a statement and reads its first rows only: the cursor reads the rest (see
    // Cursor). Inside a transaction, and for a statement that writes, every row is read at
    // once. Throws DbError when the statement cannot run.
    std::unique_ptr<Cursor> openCursor(const QString& jetSql, const Params& params = {});
    // The same for a list's statement, read in keyset pages (see Cursor) outside a
    // transaction: by its order where an index gives it, else by its row key and ordered in
    // memory. When the result lacks one of the order's or the row key's columns, or no index
    // gives the row key's order either, the whole statement is read by a plain cursor.
    std::unique_ptr<Cursor> openPagedCursor(const PagedSelect& select, const Params& params = {});
    // Stops the statement of every open cursor that holds one (see Cursor): before a write,
    // a transaction's begin or end. No cursor is read meanwhile.
    void stopCursors();
    // Fills select's textColumns: those of its order (row key included) that the result
    // declares as texts or computes. Throws DbError when the select does not prepare.
    void markTextColumns(PagedSelect& select);
    // Whether a cursor still has rows left to read (a list still reading).
    bool hasOpenCursors() const { return !m_cursors.isEmpty(); }
    // Whether SQLite holds a transaction open on the connection (one begun here or by a
    // statement of the caller's).
    bool inTransaction() const;
    // Writes of this connection's temporary tables only (a screen's work tables), each
    // statement run once for each set of values it is given (once when none), all in one
    // savepoint. The open cursors are not stopped: their rows cannot come from these writes,
    // except for a cursor whose statement names a table written, which is stopped as before
    // any write (it reads again from its first row). So a long list still reading does not
    // hold up a screen that only fills its own tables. Outside the change journal (it records the
    // database's own tables). Throws DbError, nothing written, when a statement would write
    // or change anything but the temporary tables' rows.
    struct TemporaryWrite {
        QString sql;
        std::vector<Params> values;
    };
    void executeTemporary(const std::vector<TemporaryWrite>& writes);
    // Runs plain SQLite SQL, several statements at once, with no translation. A script (or a
    // statement run by execute) may begin a transaction of its own and a later one end it
    // (the level stays 0 meanwhile); a transaction begun by a script that fails is rolled
    // back with it.
    void executeScript(const QString& sqliteSql);

    // The id of the row this connection inserted last.
    qint64 lastInsertId() const;

    // Transactions: begin answers the new nesting level (1 for the outermost, begun as mode
    // says; an inner one is a savepoint whatever it says).
    int beginTransaction(TransactionMode mode = TransactionMode::Writes);
    void commit();
    void rollback();
    int transactionLevel() const { return m_level; }
    // Whether the outermost open transaction was begun TransactionMode::Writes (and SQLite
    // still holds it): while it lasts, this connection holds the database's write lock.
    bool inWriteTransaction() const;

    // A file replaced under the connection (another program restored a backup over it) or
    // removed is found before a write: at the start of an outer transaction and before a
    // write outside one. The handler is called once, and that write and every later one
    // fail with DbError (code SQLITE_READONLY_DBMOVED) instead of going into the old file.
    void setReplacedHandler(std::function<void(const QString& path)> handler);
    bool fileReplaced() const { return m_replaced; }

    // The SQLite text of a Jet statement.
    QString translate(const QString& jetSql);

    // SchemaInfo, read from the database and cached until the schema changes; DbError when
    // the description cannot be read.
    QStringList columns(const QString& table) override;
    ColumnKind columnKind(const QString& table, const QString& column) override;

    // Forgets cached translations and table descriptions (after the schema changed).
    void invalidateSchema();

    // How many prepared statements and translations the connection keeps at most, and how
    // many it keeps now.
    static constexpr int StatementCacheSize = 200;
    static constexpr int TranslationCacheSize = 1000;
    int cachedStatements() const { return m_statements.size(); }
    int cachedTranslations() const { return m_translations.size(); }

    sqlite3* handle() const { return m_db; }

    // How long a statement waits for another connection's lock before it fails with
    // SQLITE_BUSY (see forgetBusyWait for the one wait per action).
    static constexpr int DefaultBusyTimeoutMs = 10000;
    void setBusyTimeout(int ms) { m_busyTimeoutMs = ms; }
    int busyTimeout() const { return m_busyTimeoutMs; }

    // A test's made-up failures of this connection's statements (see StatementFaults); null,
    // the default: none, and nothing counted. Not owned.
    void setStatementFaults(StatementFaults* faults) {
        m_faults = faults;
        m_madeUp = 0;
    }

    // The change journal of this connection (see ChangeJournal.h), also as a handle that
    // expires with the connection object.
    ChangeJournal& journal();
    std::weak_ptr<ChangeJournal> journalHandle();

private:
    friend class Cursor;
    void openFile(const QString& path, bool create, bool readOnly, bool shmReadOnly);
    struct TableInfo {
        QStringList columns;
        QHash<QString, ColumnKind> kinds;  // keyed by upper-case column name
    };

    sqlite3_stmt* prepare(const QString& sqliteSql, const QString& jetSql);
    // Runs a statement for a cursor (a paged one when paged is given; read in runs of its
    // first runKeys keys when runKeys > 0, the statement ordered by those alone).
    std::unique_ptr<Cursor> openStatement(const QString& jetSql, const Params& params,
                                          const PagedSelect* paged, int runKeys = 0);
    // openPagedCursor's choice of how the list is read.
    std::unique_ptr<Cursor> openPaged(const PagedSelect& select, const Params& params);
    // A list in an order no index gives, read as its row keys and order values first and its
    // rows by their keys once they are ordered (see openPagedCursor); null where no index
    // serves either read.
    // mayTry false: only where the keys can be read in pages or windows.
    std::unique_ptr<Cursor> openByKeys(const PagedSelect& select, const Params& params,
                                       bool mayTry = true);
    // The lowest and highest value of a list's row key (the list's condition aside), when both
    // are integers and an index gives the key's order: the span of its windows.
    std::optional<std::pair<qint64, qint64>> keySpan(const QString& select, const QString& key,
                                                     const Params& params);
    void release(const QString& sqliteSql, sqlite3_stmt* stmt);
    void bind(sqlite3_stmt* stmt, const Params& params, const QString& sql);
    void run(const QString& sql);
    // Translates, prepares, binds and steps one statement through to its end.
    void run(const QString& jetSql, const Params& params,
             const std::function<void(sqlite3_stmt*)>& onPrepared,
             const std::function<void(sqlite3_stmt*)>& onRow);
    [[noreturn]] void fail(const QString& sql, int code);
    // The first step of a statement: the made-up failure of StatementFaults in its place when
    // one falls on it, else sqlite3_step.
    int firstStep(sqlite3_stmt* stmt, const QString& sql);
    // The made-up failure (a SQLite result code) for the statement, or 0; a busy one runs the
    // action's wait out as a real one does.
    int madeUpFailure(const QString& sql);
    // SQLite's text of the failure just met (the made-up one's own, which it then forgets).
    QString failureText();
    bool journalRecording() const;
    // Runs work in a transaction of its own, committed when it returns.
    template <class Work>
    auto inOwnTransaction(Work work);
    const TableInfo& tableInfo(const QString& table);
    // Rolls back SQLite's transaction whole, whatever the level; throws DbError when the
    // connection is not outside it after.
    void rollBackAll();
    // Rolls back to a savepoint and releases it, each step checked: a step that fails rolls
    // back the whole transaction, so that no level outside commits what the savepoint wrote,
    // and is thrown.
    void undoSavepoint(const QString& name);
    // At level 0, a transaction that SQLite holds open and no statement of the caller's began
    // (one a failure left) is logged and rolled back before the next statement, so that no
    // lock stays behind.
    void endForgottenTransaction();
    // Throws when the file is no longer the one that was opened (see setReplacedHandler).
    void checkFileIdentity();

    sqlite3* m_db = nullptr;
    QString m_path;
    int m_busyTimeoutMs = DefaultBusyTimeoutMs;
    int m_level = 0;
    // The mode the outermost open transaction was begun in.
    TransactionMode m_outerMode = TransactionMode::Writes;
    // A transaction begun by a statement of the caller's own ("BEGIN EXCLUSIVE" run by
    // execute or executeScript), left for a later statement to end; the level stays 0.
    bool m_callerTransaction = false;
    LruCache<QString> m_translations{TranslationCacheSize};
    // The prepared statements not in use. A statement is taken out while it runs or an open
    // cursor steps it and put back after its reset, so the cache never finalizes one in use.
    LruCache<sqlite3_stmt*> m_statements{StatementCacheSize};
    QHash<QString, TableInfo> m_tables;
    FileIdentity m_identity;
    bool m_replaced = false;
    std::function<void(const QString& path)> m_onReplaced;
    std::shared_ptr<ChangeJournal> m_journal;
    // Cursors with rows left, in the order they were opened.
    QList<Cursor*> m_cursors;
    StatementFaults* m_faults = nullptr;
    // The code of the made-up failure just met; 0 after a real step.
    int m_madeUp = 0;
    // The limit on the work of the statement a cursor steps now (see StepLimit); null: none.
    struct StepLimit;
    StepLimit* m_stepLimit = nullptr;
    // SQLite's progress handler: stops the statement once m_stepLimit is reached.
    static int stepProgress(void* connection);
};

// The text form in which the program reads a value of a column of the given kind:
// NULL "", a date "yyyy-MM-dd" (with " HH:mm:ss" when it has a time), a boolean
// "True"/"False", a number with the system decimal separator and no ".0".
QString textForm(const QVariant& value, ColumnKind kind);

// A name of SQLite's own (a table, column or trigger read from the schema) as an identifier:
// between double quotes, its own doubled (or between the quote given, such as the grave
// accents of a workbook's column definition).
QString quotedName(const QString& name, QChar quote = QLatin1Char('"'));

}  // namespace platform::db
