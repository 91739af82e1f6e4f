#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/MessageHooks.h"
#include "core/TStringMap.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SliceClock.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/StatementParts.h"

namespace platform::grid {
class TGridBase;
}

// The dataset of a list: the rows of one statement, read in full and shared (not copied)
// with the grids that show them, and one current row that those grids, the detail panels
// and the detail lists follow. It is also the list's data source: a detail list's dataset
// takes a master (SetMasterSource), binds every parameter named after a master field
// (":ID_MAS") to the master's current row, and runs again whenever the master's current
// row changes, as long as it is open.
//
// Open reads the first rows only (those it finds within a few tens of milliseconds: a
// condition that keeps few of the rows it looks at may find none by then) and shows them at
// once; the rest is read in slices from the event loop (and a slice more whenever a grid
// scrolls to the end of the rows read), each row shown as it comes, the first one current when
// Open showed none.
// A statement given as a list's pieces (SetPagedSelect) is read in keyset pages, whose
// rows are not all of one moment (see platform::db::Cursor).
// Whatever needs every row reads the rest first: the record count, a row or record number
// beyond those read, Locate (LocateWhenRead waits for the rows instead), Result, a grid's own
// order, filter, groups and summaries. A write on the connection reads nothing of it: the
// rest is read after the write's transaction, and a read of one moment that the write
// stopped reads again from its first row, its rows shown in place of those shown once it has
// as many, the current row kept (see platform::db::Cursor).
//
// A read in an order that no index gives is ordered in memory once every row is in (see
// platform::db::Cursor): while it reads, the list keeps showing the rows it showed (when it
// showed any), and the new ones replace them once they are ordered. A read nobody asked for
// (TimedRead) keeps the rows shown until its new rows are all read, and keeps them for good
// when it fails (KeptEarlierRows), telling nobody.
//
// A read cut short (a damaged page, another workstation's lock, a disk fault met after the
// first rows) keeps the rows read; a failed Open leaves the dataset closed. Either is shown
// on the grids (a notice under the rows) until the next Open; a cut read, and a detail that
// its master's move could not read again, are also told to the clerk once per read, from
// the event loop after the event in which they happened (a paint, a write that read the
// list to its end, a click), never from inside it.
//
// Rows are addressed by their index in the result ("row", from 0, in the statement's
// order); the record number (RecNo, from 1) counts in the order the first attached grid
// shows, which is the statement's order unless that grid sorts or groups by itself.
class TxDataSet : public QObject {
    Q_OBJECT
    enum class ReadState { Whole, Cut, NotRead };

public:
    explicit TxDataSet(QObject* parent = nullptr);
    ~TxDataSet() override;

    // The connection the statement runs on; the data module's when none is set.
    void SetConnection(platform::db::Connection* connection) { m_connection = connection; }
    platform::db::Connection* Connection() const;

    // The statement (Jet dialect). Setting it closes the dataset and forgets its parts.
    void SetSql(const QString& sql);
    const QString& Sql() const { return m_sql; }
    // The condition and order of the statement, as the list query that wrote it gives them;
    // the grids get them with the rows (an export reads the same rows through them).
    void SetStatementParts(const platform::grid::StatementParts& parts);
    const std::optional<platform::grid::StatementParts>& statementParts() const { return m_parts; }
    // The statement as a list's pieces, so that Open reads it in keyset pages (see
    // platform::db::Cursor): its rest is then read without holding back other
    // workstations' writes. Given after SetSql, which forgets it; its order begins with that
    // of Sql().
    void SetPagedSelect(const platform::db::PagedSelect& select) { m_paged = select; }
    const std::optional<platform::db::PagedSelect>& PagedSelect() const { return m_paged; }
    // Named parameters given by the owner; a master's fields take precedence.
    void SetParam(const QString& name, const QVariant& value);
    // The parameters the open statement was run with (the master's fields included).
    const platform::db::Params& BoundParams() const { return m_boundParams; }
    void ClearParams() { m_params.clear(); }

    // Runs the statement (again, when open) and makes the first row current. A failing
    // statement throws DbError and leaves the dataset closed, with the statement kept (a
    // TimedRead's failure keeps the rows shown instead). A restricted list (SetRestrictedRead)
    // is read by its reader instead, unless its reader has just written the statement
    // (SetRestrictedSql, Replace).
    void Open();
    // A restricted list: its rows are read only by read (its list component's read, which
    // writes the statement with the restriction read at that moment), whatever opens it (its
    // master's move, any Open); the statement it was declared with never runs. Null: none.
    void SetRestrictedRead(std::function<void()> read) { m_restrictedRead = std::move(read); }
    bool Restricted() const { return static_cast<bool>(m_restrictedRead); }
    // The statement written by the restricted list's reader, opened by the next Open.
    void SetRestrictedSql(const QString& sql);
    // Runs sql (read in keyset pages when paged is given) in place of the statement read now,
    // the rows shown staying until the new read gives its rows (see Open); SetSql and Open
    // otherwise. Called by the list's reader: for a restricted list, sql is its restricted one.
    void Replace(const QString& sql, const std::optional<platform::db::PagedSelect>& paged);
    // Whether the last read, one of a TimedRead, failed: the rows shown are those of the read
    // before it.
    bool KeptEarlierRows() const { return m_keptEarlier; }
    // A read the statement depends on failed (a condition its owner reads): closed and not
    // read with e's cause, as a failed Open leaves it.
    void FailRead(const platform::db::DbError& e);
    void Close();
    bool Active() const { return m_active; }
    // Whether rows are still being read, and how many were read so far.
    bool Fetching() const { return m_cursor != nullptr; }
    int FetchedCount() const { return static_cast<int>(m_result->rows.size()); }
    // Reads every row left now.
    void FetchAll();
    // How much Open reads before the window goes on: rows rows (200), for at most heldMs (20)
    // a read whose rows come later. A test makes it less, to act on a short list while it is
    // read.
    static void SetOpeningRead(int rows, int heldMs);
    // Whether the last read was cut short (the rows read stay), and whether the last Open
    // failed (closed, no rows); both until the next Open or Close.
    bool ReadCut() const { return m_readState == ReadState::Cut; }
    bool NotRead() const { return m_readState == ReadState::NotRead; }
    // Closes the dataset as not read without a read of its own (an action whose read of
    // another list failed reads no more): its grids say so, with the sentence of error, which
    // the action has told. A master's move reads it again (a restricted one by its reader).
    void LeaveNotRead(const platform::db::DbError& error);
    // What the grids show in place of the rows of a list not read; also what a view drawn from
    // data that could not be read shows.
    static const QString& NotReadNotice();
    // The clerk's sentence of why (empty while neither).
    QString ReadFailure() const {
        return m_readState == ReadState::Whole ? QString() : m_failureText;
    }

    // The master whose current row gives the parameters; null: none. Not owned.
    void SetMasterSource(TxDataSet* master);
    TxDataSet* MasterSource() const { return m_master; }

    // The grids that show the rows: each gets every new result and shares the current
    // row. Not owned; a destroyed grid is forgotten.
    void AddGrid(platform::grid::TGridBase* grid);
    void RemoveGrid(platform::grid::TGridBase* grid);
    QList<platform::grid::TGridBase*> Grids() const;

    // Editing in place. The table (or the view, whose INSTEAD OF triggers write its tables)
    // and its key field that edits are written to; names must be plain identifiers.
    void SetUpdateTable(const QString& table, const QString& keyField);
    const QString& UpdateTable() const { return m_updateTable; }
    // Writes the value of a row's field at once: one UPDATE of the row's key in a short
    // transaction of its own, then the value into the rows the grids show. A refused write
    // (a trigger's RAISE, a constraint) is rolled back and throws DbError with the
    // database's reason; the rows keep the old value.
    void PostValue(int row, const QString& field, const QVariant& value);

    // Rows and fields (an empty result while closed); both read every row first.
    std::shared_ptr<const platform::db::ResultSet> Result() const;
    int RecordCount() const;
    bool IsEmpty() const { return FetchedCount() == 0; }
    int FieldCount() const { return static_cast<int>(m_result->names.size()); }
    QStringList FieldNames() const { return m_result->names; }
    // Index of a field found without regard to letter case; -1 when there is none.
    int FieldIndex(const QString& name) const;
    bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }
    platform::db::ColumnKind FieldKind(const QString& name) const;
    // A field of a row: the value, and its text form (NULL as ""); a missing field or row
    // reads as empty.
    QVariant Value(int row, const QString& field) const;
    QString Text(int row, const QString& field) const;

    // The current row, -1 when there is none. Setting it moves the grids too.
    int CurrentRow() const { return m_current; }
    void SetCurrentRow(int row);
    int RecNo() const;
    void SetRecNo(int recNo);
    // Fields of the current row.
    QVariant FieldValue(const QString& field) const { return Value(m_current, field); }
    QString FieldText(const QString& field) const { return Text(m_current, field); }
    // The field's text read as an integer; 0 when it is empty or not a number.
    int FieldAsInteger(const QString& field) const;
    // Makes current the first row (in the order shown) whose field's text equals text
    // exactly; false when there is none, the current row then unchanged.
    bool Locate(const QString& field, const QString& text);
    // Like Locate, but without reading the rest first: when the rows read so far do not
    // hold the text and rows are still being read, the locate waits for them and the row
    // found becomes current (the grids scroll to it) as it arrives. A move of the current
    // row, another Locate, Open or Close before that drops it; so does the end of the rows.
    // True when the row was found at once.
    bool LocateWhenRead(const QString& field, const QString& text);
    // The same for the first row whose fields' texts all equal texts (one for each field): a
    // row of a list that shows a record more than once (a part in each warehouse).
    bool LocateWhenRead(const QStringList& fields, const QStringList& texts);
    // Whether a LocateWhenRead is still waiting for its row.
    bool LocatePending() const { return m_pendingField >= 0; }
    // The row the next Open keeps current (a list read again in another order, the clerk's row
    // kept): the first whose fields' texts equal texts. The rows shown stay, with their
    // current row, until the new read has that row (or every row) in, and the new rows come
    // with it current: whatever the clerk does meanwhile acts on the row he sees. A move of
    // the current row meanwhile makes the row moved to the one kept.
    void KeepRowAtNextOpen(const QStringList& fields, const QStringList& texts);
    // The fields that tell the rows apart (the list's key). A detail list read again because
    // its master was read again on the same record (its list read anew, in another order)
    // keeps its current row by them, or the row a read of its own in progress keeps.
    void SetRowKey(const QStringList& fields) { m_rowKey = fields; }
    // The current row into a map: one entry per field, keyed by the upper-case field name,
    // with its text. Answers the number of fields, 0 without a current row (map emptied).
    int RecordToMap(core::TStringMap* map) const;

signals:
    void AfterOpen();
    void AfterClose();
    // The current row changed (also after every open and close).
    void DataChanged();
    // More rows were read; the last ones when Fetching() turned false.
    void RowsFetched();
    // The read ended without every row: NotRead() or ReadCut() has just turned true (what
    // follows from the whole list, a sum, goes with it).
    void ReadNotWhole();

private:
    void publish();
    // Records how the read ended and shows it on the grids.
    void setReadState(ReadState state, const platform::db::DbError* error = nullptr);
    void showReadState(platform::grid::TGridBase* grid) const;
    // Tells the cut or failed read from the event loop, once per read, after any message
    // box open then.
    void tellLater();
    void tellWhenNoBox();
    void tellReadFailure();
    void gridRowChanged(platform::grid::TGridBase* grid);
    void setCurrent(int row, platform::grid::TGridBase* except);
    void masterChanged();
    // Whether the master's current row binds the values the rows shown (or being read) were
    // read with, to every parameter of the statement named after a master field.
    bool sameMasterRecord() const;
    // Reads count more rows (every row left when count < 0; for about maxMs milliseconds
    // when maxMs >= 0) and hands them to the grids.
    void fetchRows(int count, int maxMs = -1);
    void rowsRead();
    // Makes the first row shown current (the first rows of a list that showed none).
    void takeFirstRow();
    // The rows of a read that were held back: shown once they may be (every row for a timed
    // read, the first ones else), the rows shown kept when the read failed.
    void incomingRead();
    bool incomingReady();
    // Looks for the kept row among the rows of a read since the last look; true once it was
    // found (m_incomingCurrent is then its row), or when no row is kept.
    bool keptRowIn(const platform::db::ResultSet& incoming);
    // Shows a new read's rows in place of those shown, the row current (0: the first).
    void showRows(std::shared_ptr<platform::db::ResultSet> rows, const platform::db::Params& params,
                  int current = 0);
    void keepEarlierRows(const platform::db::DbError& e);
    // Reads rows until the row index exists or every row is read.
    void fetchUpTo(int row) const;
    platform::grid::GridModel::RowFetcher fetcher();
    // Looks for the waiting locate's text in the rows read since the last look; true when
    // its row was found (and made current).
    bool resolvePendingLocate();

    platform::db::Connection* m_connection = nullptr;
    QString m_sql;
    std::optional<platform::grid::StatementParts> m_parts;
    std::optional<platform::db::PagedSelect> m_paged;
    platform::db::Params m_params;
    // The values the statement ran with, given to the grids with the rows.
    platform::db::Params m_boundParams;
    bool m_active = false;
    // Shared with the grids; changed in place only by PostValue.
    std::shared_ptr<platform::db::ResultSet> m_result;
    QString m_updateTable;
    QString m_updateKey;
    int m_current = -1;
    QPointer<TxDataSet> m_master;
    QStringList m_rowKey;
    QList<QPointer<platform::grid::TGridBase>> m_grids;
    bool m_syncing = false;
    // The statement's rows not read yet; null once every row is read.
    std::unique_ptr<platform::db::Cursor> m_cursor;
    // The cursor's rows are not shown yet: the rows of the read before are (m_result), until
    // it has rows to show; whether it is a TimedRead's, and the values it runs with.
    bool m_incoming = false;
    bool m_incomingTimed = false;
    platform::db::Params m_incomingParams;
    // How many rows the cursor's read has before they are shown (a read begun again after a
    // write: as many as were shown), and the row then made current.
    int m_incomingRows = 1;
    int m_incomingCurrent = 0;
    // The row kept at the next Open (its fields and texts), and, while its read comes in, its
    // fields in the incoming rows (empty: none kept) and the rows looked at.
    QStringList m_keepFields;
    QStringList m_keepTexts;
    std::vector<int> m_keptFields;
    QStringList m_keptTexts;
    int m_keptFrom = 0;
    bool m_keptEarlier = false;
    // Since when a timed read's statement has met another workstation's lock (tried again
    // meanwhile); invalid while none has.
    platform::db::SliceTimer m_lockMetSince;
    QTimer* m_fetchTimer;
    // The locate waiting for rows not read yet: its field (-1: none), its text and the
    // rows already looked at.
    int m_pendingField = -1;
    QString m_pendingText;
    // Its further fields and texts, all to match as well.
    std::vector<int> m_pendingMore;
    QStringList m_pendingMoreTexts;
    int m_pendingFrom = 0;
    // How the last read ended, why (the failure, the clerk's sentence of it, the busy wait
    // it belongs to), and which read was told (reads counted by Open).
    ReadState m_readState = ReadState::Whole;
    // The reader of a restricted list, and whether the statement is one it has just written.
    std::function<void()> m_restrictedRead;
    bool m_restrictedSqlWritten = false;
    std::optional<platform::db::DbError> m_failure;
    QString m_failureText;
    int m_failureWait = 0;
    int m_reads = 0;
    int m_toldRead = 0;
    bool m_tellQueued = false;
};

// A read nobody asked for (a window's timed refresh), while one lives on this thread: a
// statement waits at most TryMs for another workstation's lock, with no wait cursor, and a
// failure counts nowhere (platform::db::BriefAttempt); no message box opens
// (core::UnattendedMessages); a list opened meanwhile shows its new rows only once it has
// read them all, keeping the rows it shows until then, and for good when the read fails.
class TimedRead {
public:
    explicit TimedRead(platform::db::Connection& connection);
    ~TimedRead();
    TimedRead(const TimedRead&) = delete;
    TimedRead& operator=(const TimedRead&) = delete;
    static bool Active();
    static constexpr int TryMs = 50;
    // How long a statement of a timed read that meets a lock is tried again (each try TryMs,
    // the event loop served between them) before the read gives up: longer than another
    // workstation's commit, far shorter than its long write.
    static constexpr int GiveUpMs = 1000;

private:
    platform::db::BriefAttempt m_attempt;
    core::UnattendedMessages m_messages;
};
