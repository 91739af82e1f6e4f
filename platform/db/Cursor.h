#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/DbError.h"
#include "platform/db/ResultSet.h"

struct sqlite3_stmt;

namespace platform::db {

class Connection;
class SliceTimer;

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
    // Adds a condition to where, both holding.
    void andWhere(const QString& condition);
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
// PagedSelect) and ends within 40 milliseconds of its first step (at the last row it read
// by then), and no statement stays open between two calls of fetch, so another workstation's
// write waits for one page at most.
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
// A list in an order an index gives only in its leading keys (its plan sorts each run of rows
// equal on them: see sortsOnlyRuns) is read in pages of its order too, each page sorting what
// it reads of its run; a run too long to be sorted within a page is read by the row key as
// below. A list in an order no index gives (its plan keeps rows in a temporary b-tree: a sort
// of every row, a DISTINCT or GROUP BY, see sortsBeforeFirstRow) is read by its row key instead,
// and its rows are put in the list's order in memory once every one is in (RowOrder, on a thread of
// its own for a long list): the cursor holds its rows back until then (holdsRowsBack), and hands
// them over in the list's order. The row keys (with the order's values) are read in windows of the
// key, a number: each window's statements take the keys from the window's start to its end by the
// key's own index, so that a statement looks at the rows of its window's keys only, however few of
// them the list's condition keeps; a window whose statement works PageMs without a key is narrowed.
// Its rows are of as many moments as its statements, as above.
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

    // The row the clerk keeps through a read in another order (his current row, the columns
    // of names): given before the first fetch, the read finds it by its keys (its row key, or
    // the new order's keys) without reading the rows before it first. The rows from the kept
    // row on (the kept part) come after the list's first rows, at keptFrom(); the rows
    // between those two are read after them and inserted before the kept part, each fetch's
    // as one block (takeInserted), and the rest of the list follows the kept part once they
    // are all in. Nothing changes for a read whose first rows hold the kept row, a read in
    // the statement's own order (a plain cursor), or one whose order cannot place the row.
    void keepRow(const QStringList& names, const Row& row);
    // Where the kept part begins in the result (the kept row, when it was read with its keys
    // unchanged), -1 while there is none: before it is read, and once the rows before it are
    // all in.
    int keptFrom() const;
    // The rows inserted before the kept part since the last call: a block of count rows from
    // at (count 0: none).
    struct Inserted {
        int at = 0;
        int count = 0;
    };
    Inserted takeInserted();

    // How long a statement may work without giving a row before it is stopped.
    static constexpr int PageMs = 40;

private:
    friend class Connection;
    struct Pages;
    struct Sorting;
    struct Split;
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
    // Read in runs: the page ends after the last run it handed over, the run held given up
    // (read again by the next page); false, nothing done, when it handed over none.
    bool endAfterRun();
    // Read in runs: the run held, which its page could not read whole, is read by its row key
    // (the page's statement ended); false where it cannot be (the run given up).
    bool readRunByKeys();
    // Hands over the rows the cursor of a run read by its row key has read (read counts them);
    // true once the run is read, the pages going on after it.
    bool readRunRows(int maxRows, qint64 maxMs, int& read);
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
    // Goes on with the read of other (its pages, sorting and statement), which ends without
    // them; the result stays this cursor's.
    void takeReadOf(Cursor& other);
    int fetchSorted(int maxRows, int maxMs);
    // Hands over rows read by their keys in the order, a statement per slice of keys: of every
    // key once all are sorted (whole), else of the first keys and, once the sorting thread has
    // found it (keptReady), of the kept row's slice.
    int fetchByKey(int maxRows, int maxMs, const SliceTimer& timer, bool whole, bool keptReady);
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
    // The parameters of the keys of a run read by its row key (readRunByKeys).
    static constexpr const char* RunKeyParam = ":ZELM_RUN_KEY";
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
    // The kept row's part apart from the rows before it (keepRow).
    std::unique_ptr<Split> m_split;
    // Puts a row read into the result: at its end, or, while the kept part is apart and the
    // rows before it are read, before the kept part.
    void put(Row&& row);
};

}  // namespace platform::db
