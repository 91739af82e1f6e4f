#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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
class SliceTimer;
class Connection;

// One result read in full: column names, their kinds, and the rows as SQLite values.
struct ResultSet {
    QStringList names;
    std::vector<ColumnKind> kinds;
    std::vector<Row> rows;
    // The declared type of each column ("TEXT(50)"); empty for an expression.
    QStringList declaredTypes;
};

// Named (":ID_MAS") and positional ("?", counted from 1 as ":1") parameter values.
using Params = QHash<QString, QVariant>;

// A list's statement as its pieces, so that it can be read in pages: the select list and
// source ("SELECT * FROM qKontrahenci", Jet, with no WHERE or ORDER BY), its condition
// (Jet, without WHERE; empty for none), the order of its rows (each key a column of the
// result as the statement names it, with its direction) and the row key: the columns whose
// values together tell one row of the result from every other (the list's record key where
// the view shows a record once; the record key and the warehouse where it shows a part per
// warehouse). The row key's columns not among the order's follow it, so the order is total.
// With no row key given, the last order key is the row key.
struct PagedSelect {
    struct Key {
        QString column;
        bool ascending = true;
    };
    QString select;
    QString where;
    QVector<Key> keys;
    QStringList rowKey;
    // The columns of the order (as the result names them) ordered and compared as texts in
    // the Polish case-insensitive collation, written COLLATE after each: a text column, and an
    // expression, which has no collation of its own (SQLite would compare it by bytes). The
    // connection finds them when it opens the cursor (Connection::markTextColumns).
    QStringList textColumns;
    // The order's keys and then the row key's columns not among them (in the last key's
    // direction).
    QVector<Key> totalOrder() const;
    // A key's column as the statement compares it: with the collation for a text column.
    QString compared(const QString& column) const;
    // The whole statement: select, condition and the total order.
    QString statement() const;
};

// A statement whose rows are read a slice at a time into a result that grows in place
// (shared with whoever shows it). A write of the connection never waits for a cursor's
// rows: before it writes, begins or ends a transaction, the connection stops every cursor
// that holds its statement open (a plain one, or one read to its end in one statement), and
// that cursor reads again from its first row at its next fetch, into a new result (the rows
// of one moment, none of them from before the write and some from after). A cursor read in
// pages holds no statement between two fetches and goes on from its last page. While the
// connection is in a transaction, a fetch that reads a slice (a row count or a time limit)
// reads nothing (waitsForTransaction), so that no row read comes from a write of its own
// that may yet be undone; a fetch of every row left reads them now, as the transaction sees
// them (whoever needs every row needs them now).
//
// A plain cursor keeps its statement while it has rows left, and with it the file's read
// lock, which stops every other workstation's write: its rows are those of the moment the
// statement ran. A paged cursor (Connection::openPagedCursor) reads in keyset pages: each
// page is a statement of its own that starts at the last row read (by the total order of
// PagedSelect) and ends within 150 milliseconds, and no statement stays open
// between two calls of fetch, so another workstation's write waits for one page at most.
// Its rows are then not all of one moment:
// - a row another workstation changes between two pages shows as its page read it: once,
//   even when the change moves it behind the pages read (its row key was read before);
// - a row inserted behind the page being read (after it in the list's order) appears in a
//   later page; one inserted before it, or moved there, does not;
// - a row deleted before its page is read is not listed;
// - every other row is listed once, in the statement's order.
// That holds while the row key is unique among the rows. A page that meets a row key (or
// the whole order's keys) twice in one statement shows the key is not unique: it lists
// that row and reads the rest as one statement, like a plain cursor. So does a read that
// can go neither on in pages nor by its row key (a warning is logged).
//
// A list in an order no index gives whole (its plan keeps rows in a temporary b-tree: a sort
// of every row, or of each run of equal leading keys, see sortsBeforeFirstRow) is read by its
// row key instead, and its rows are put in the list's order in memory once every one is in
// (RowOrder, on a thread of its own for a long list): the cursor holds its rows back until
// then (holdsRowsBack), and hands them over in the list's order. The row keys (with the
// order's values) are read in windows of the key, a number: each window's statements take
// the keys from the window's start to its end by the key's own index, so that a statement
// looks at the rows of its window's keys only, however few of them the list's condition
// keeps; a window whose statement works PageMs without a key is narrowed. Its rows are of as
// many moments as its statements, as above.
class Cursor {
public:
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // The rows read so far (the column names and kinds from the start).
    const std::shared_ptr<ResultSet>& result() const { return m_result; }
    bool atEnd() const { return m_done; }
    // Whether the rows are read in pages: no statement of the read runs longer than a page
    // (false for a plain cursor, and once the rest is read as one statement).
    bool paged() const;
    // Whether the cursor gives no row until it has read every one (it orders them itself).
    bool holdsRowsBack() const { return m_sorting != nullptr; }
    // Reads up to maxRows more rows (every row left when maxRows < 0), stopping early once
    // maxMs milliseconds have passed (no limit when maxMs < 0); answers how many it read. A
    // failing step ends the cursor (the rows read stay) and throws DbError.
    int fetch(int maxRows, int maxMs = -1);
    // Whether the last fetch read nothing because the connection is in a transaction: the
    // read goes on once it has ended.
    bool waitsForTransaction() const;
    // How many times a write of the connection stopped the cursor's statement and the read
    // began again from its first row (each time into a new result).
    int restarts() const { return m_restarts; }
    // The failure that ended the read before the last row (also one the connection met
    // reading on its own); null while rows are left and after a read to the end.
    const DbError* failure() const { return m_failure ? &*m_failure : nullptr; }
    // Under a brief try (BriefAttempt), a statement that meets another connection's lock
    // before its first row leaves the cursor as it was before the statement: the fetch throws
    // and metLock tells so until the next fetch, which tries the statement again. giveUp
    // ends the cursor with that failure.
    bool metLock() const { return m_lockMet.has_value(); }
    void giveUp();

    // How long one page reads before it ends its statement (longer for a slow start), and how
    // long its statement may work without giving a row before it is stopped.
    static constexpr int PageMs = 40;

private:
    friend class Connection;
    struct Pages;
    struct Sorting;
    Cursor(Connection* connection, QString sql, sqlite3_stmt* stmt,
           std::shared_ptr<ResultSet> result);
    // Ends the statement being stepped, if any (its lock goes with it).
    void endStatement();
    // Lets go of the rows and keys held to be ordered and of the pages' state (see
    // ~Cursor).
    void releaseState();
    // Before a write of the connection: a statement held open is ended, and read again from
    // its first row at the next fetch.
    void stopForWrite();
    // Opens the cursor's statement again (as it was first opened) and takes over the new
    // cursor's state and result.
    void restart();
    void finish();
    int fetchPaged(int maxRows, int maxMs);
    // A page's statement stopped, having worked PageMs without a row: the page ends at the
    // last row it gave; without one, a window of keys is narrowed, or the rest of an ordered
    // list is read by its row key (switchToKeys), or, where neither can be, the rest is read
    // to its end as one statement. False when the cursor now reads by its row key.
    bool pageStopped();
    // Reads the keys of a list by their one statement without an order (see openByKeys): to
    // its end, or, when it was only tried and ran out of time, the keys are read in windows
    // instead (false then: nothing read yet).
    bool readKeysTried();
    // Reads the rest of a list read in pages of its order (the rows after the last one read)
    // by its row key and orders it in memory, the rows read so far kept first; false where it
    // cannot be (the cursor is as it was).
    bool switchToKeys();
    int fetchSorted(int maxRows, int maxMs);
    // Hands over rows read by their keys in the order, a statement per slice of keys: of every
    // key once all are sorted (whole), else of the first keys only.
    int fetchByKey(int maxRows, int maxMs, const SliceTimer& timer, bool whole);
    // The row key repeats: every row of the keys read is read, to be ordered as rows.
    void readRowsOfRepeatedKeys();
    // Runs the statement of the rows of the keys given (one statement).
    void readRowsOfKeys(const std::vector<QVariant>& keys,
                        const std::function<void(sqlite3_stmt*)>& onRow);
    // The parameter that lists the keys of the rows to read (a JSON array).
    static constexpr const char* KeysParam = ":ZELM_ROW_KEYS";
    // The parameter of the lower bound of every page of the row keys (below every key).
    static constexpr const char* LowestKeyParam = ":ZELM_LOWEST_KEY";
    // The parameter of the end of a window of the row keys (excluded).
    static constexpr const char* WindowEndParam = ":ZELM_WINDOW_END";
    // The parameters of the keys of the last row read when the rest of the list is read by its
    // row key (switchToKeys).
    static constexpr const char* ReadUpToParam = ":ZELM_READ_UP_TO";
    // Reads the statement's row into the result, or among the rows held back to be ordered.
    void readRow();
    // Steps the statement once: true with its row read; false at its end, the statement
    // finished. A failure finishes it and throws.
    bool stepRow();
    // Whether a failed step (rc) of the statement, its first when first, leaves the cursor
    // to be tried again (metLock): the statement is then reset and the failure kept.
    bool keptForRetry(int rc, bool first, const DbError& failure);
    // Ends a step that gave no row: the statement finished, or its failure kept or thrown.
    void endStep(int rc, bool first);
    // Prepares and binds the statement of the next page.
    void startPage();

    Connection* m_connection;
    QString m_sql;
    sqlite3_stmt* m_stmt;
    std::shared_ptr<ResultSet> m_result;
    // How the cursor was opened, for its restart: the statement and its values, and the
    // list's pieces when it was opened as one.
    QString m_jet;
    Params m_params;
    std::optional<PagedSelect> m_select;
    bool m_restartDue = false;
    int m_restarts = 0;
    bool m_waited = false;
    bool m_done = false;
    // The database has no more rows to give this cursor (its statement ended for good).
    bool m_readEnded = false;
    // Whether the statement being stepped has taken its first step.
    bool m_started = false;
    std::optional<DbError> m_failure;
    std::optional<DbError> m_lockMet;
    std::unique_ptr<Pages> m_pages;
    std::unique_ptr<Sorting> m_sorting;
};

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
    // Runs a statement for a cursor (a paged one when paged is given).
    std::unique_ptr<Cursor> openStatement(const QString& jetSql, const Params& params,
                                          const PagedSelect* paged);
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
