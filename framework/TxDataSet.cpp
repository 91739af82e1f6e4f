#include "framework/TxDataSet.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>
#include <QtDebug>
#include <algorithm>
#include <deque>
#include <utility>

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "framework/StatementParameters.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/DbError.h"
#include "platform/db/ReadHolds.h"
#include "platform/db/Transaction.h"
#include "platform/grid/GridBase.h"
#include "platform/ui/PaintScope.h"

using platform::db::ResultSet;
using platform::grid::TGridBase;

namespace {

// Rows read by Open before the list is shown: more than any screen holds.
int firstRows = 200;
// A slice read from the event loop takes about this long, so the window stays responsive.
constexpr int kSliceMs = 25;
// How long the rest waits for a shown grid to paint the first rows at most.
constexpr int kPaintWaitMs = 50;
// How long Open reads before it lets the window go on (a statement's rows may come later:
// they are ordered in memory first, a timed read holds them back, or a condition keeps few of
// the rows it looks at): a short list's rows come within it, a long one's are read from the
// event loop. Two clicks in a row (a title, then "+") each take it on the window's thread.
int heldOpenMs = 20;
// How often the rest is tried again while the connection is in a transaction (a slice read
// waits for its end; see platform::db::Cursor).
constexpr int kTransactionWaitMs = 10;

thread_local int timedReads = 0;

// What the grids show under the rows of a list cut short or not read, and what the clerk is
// told before the cause of a cut read. A list not read is told by its cause alone, as the
// caller of a failed Open tells it (core::ShowFailure): one wording wherever the first read
// fails.
const QString kCutNotice =
    QStringLiteral("Lista niepełna: nie udało się odczytać wszystkich wierszy.");
const QString kNotReadNotice = QStringLiteral("Lista nie została odczytana z bazy danych.");
const QString kCutTold = QStringLiteral(
    "Lista jest niepełna: nie udało się odczytać wszystkich jej wierszy, pokazano tylko "
    "odczytane.");
// The cause of a failure that is not one of the database's (a fault of the statement).
const QString kReadFailed = QStringLiteral("Nie udało się odczytać danych z bazy danych.");

// The result of a closed dataset; never written (it has no rows to write to).
const std::shared_ptr<ResultSet>& emptyResult() {
    static const std::shared_ptr<ResultSet> empty = std::make_shared<ResultSet>();
    return empty;
}

bool isPlainName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// Starts a dataset's timer of the rest of its rows after Open: at the first paint of a shown
// grid's rows (a slice read before that paint would hold the first rows back from the
// screen), or after kPaintWaitMs when none paints; at once when no grid is shown. A child
// of the dataset, kept for its next Open.
class FirstPaintStart : public QObject {
public:
    FirstPaintStart(QObject* dataSet, QTimer* timer) : QObject(dataSet), m_timer(timer) {}

    void watch(const QList<TGridBase*>& grids) {
        unwatch();
        for (TGridBase* grid : grids) {
            if (grid->isVisible()) {
                grid->viewport()->installEventFilter(this);
                m_watched << grid->viewport();
            }
        }
        m_timer->start(m_watched.isEmpty() ? 0 : kPaintWaitMs);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            unwatch();
            // Fires once this paint has ended.
            if (m_timer->isActive())
                m_timer->start(0);
        }
        return false;
    }

private:
    void unwatch() {
        for (const QPointer<QWidget>& viewport : std::as_const(m_watched)) {
            if (viewport)
                viewport->removeEventFilter(this);
        }
        m_watched.clear();
    }

    QTimer* m_timer;
    QList<QPointer<QWidget>> m_watched;
};

void startAfterFirstPaint(QObject* dataSet, QTimer* timer, const QList<TGridBase*>& grids) {
    FirstPaintStart* start = nullptr;
    for (QObject* child : dataSet->children()) {
        if ((start = dynamic_cast<FirstPaintStart*>(child)))
            break;
    }
    if (!start)
        start = new FirstPaintStart(dataSet, timer);
    start->watch(grids);
}

// Rows a dataset no longer shows are released from the event loop a slice at a time: freeing
// the rows of a long list takes tens of milliseconds, which neither showing the next list nor
// the window's other events should wait for. Rows still shared (a grid or an export holding
// them) go with their last holder.
class RowRelease : public QObject {
public:
    static void add(std::shared_ptr<ResultSet> rows) {
        if (!rows || rows.use_count() > 1 || rows->rows.empty())
            return;
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        static QPointer<RowRelease> release;
        if (!release)
            release = new RowRelease(app);
        release->m_pending.push_back(std::move(rows));
        if (!release->m_timer.isActive())
            release->m_timer.start();
    }

private:
    // Rows freed between two looks at the clock.
    static constexpr size_t kRowsPerStep = 1024;
    // A slice frees rows for about this long.
    static constexpr qint64 kSliceMs = 4;

    explicit RowRelease(QObject* parent) : QObject(parent) {
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        core::Connect(&m_timer, &QTimer::timeout, this, &RowRelease::releaseSlice);
    }

    void releaseSlice() {
        platform::db::SliceTimer slice;
        slice.start();
        while (!m_pending.empty()) {
            std::vector<platform::db::Row>& rows = m_pending.front()->rows;
            while (!rows.empty()) {
                rows.erase(
                    rows.end() - static_cast<std::ptrdiff_t>(std::min(kRowsPerStep, rows.size())),
                    rows.end());
                if (slice.elapsed() >= kSliceMs && !rows.empty()) {
                    m_timer.start();
                    return;
                }
            }
            m_pending.pop_front();
        }
    }

    std::deque<std::shared_ptr<ResultSet>> m_pending;
    QTimer m_timer;
};

}  // namespace

TxDataSet::TxDataSet(QObject* parent)
    : QObject(parent), m_result(emptyResult()), m_fetchTimer(new QTimer(this)) {
    m_fetchTimer->setSingleShot(true);
    m_fetchTimer->setInterval(0);
    core::Connect(m_fetchTimer, &QTimer::timeout, this, [this] { fetchRows(-1, kSliceMs); });
}

TxDataSet::~TxDataSet() = default;

platform::db::Connection* TxDataSet::Connection() const {
    if (m_connection)
        return m_connection;
    return core::DMMaszyny ? &core::DMMaszyny->ADOConnection : nullptr;
}

void TxDataSet::SetSql(const QString& sql) {
    Close();
    m_sql = sql;
    m_parts.reset();
    m_paged.reset();
    m_restrictedSqlWritten = false;
}

void TxDataSet::SetRestrictedSql(const QString& sql) {
    SetSql(sql);
    m_restrictedSqlWritten = true;
}

void TxDataSet::SetStatementParts(const platform::grid::StatementParts& parts) {
    m_parts = parts;
    for (const QPointer<TGridBase>& grid : m_grids) {
        if (grid)
            grid->SetStatementParts(m_parts);
    }
}

void TxDataSet::SetParam(const QString& name, const QVariant& value) {
    m_params.insert(name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name, value);
}

const QString& TxDataSet::NotReadNotice() {
    return kNotReadNotice;
}

void TxDataSet::Open() {
    // A restricted list runs only the statement its reader has just written, once.
    if (m_restrictedRead && !m_restrictedSqlWritten) {
        const std::function<void()> read = m_restrictedRead;
        read();
        return;
    }
    m_restrictedSqlWritten = false;
    platform::db::Connection* connection = Connection();
    if (!connection)
        throw platform::db::DbError(QStringLiteral("Brak połączenia z bazą danych"), m_sql);
    platform::db::Params params = m_params;
    // Parameters are named without regard to letter case: a value replaces any other
    // spelling of its name.
    auto find = [&params](const QString& name) {
        for (auto it = params.begin(); it != params.end(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it;
        }
        return params.end();
    };
    // Parameters named after the master's fields take its current row's values; while the
    // master has no current row (or is closed), every parameter not given is NULL.
    if (m_master) {
        const ResultSet& master = *m_master->m_result;
        const int row = m_master->m_current;
        for (int f = 0; f < master.names.size(); ++f) {
            const QString name = QLatin1Char(':') + master.names[f];
            const auto it = find(name);
            if (it != params.end())
                params.erase(it);
            params.insert(name, row >= 0
                                    ? master.rows[static_cast<size_t>(row)][static_cast<size_t>(f)]
                                    : QVariant());
        }
        for (const QString& name : StatementParameters(m_sql, ParameterForm::AsWritten)) {
            if (find(name) == params.end())
                params.insert(name, QVariant());
        }
    }
    m_cursor.reset();
    m_fetchTimer->stop();
    m_pendingField = -1;
    ++m_reads;
    m_incoming = false;
    m_keptEarlier = false;
    m_keptFields.clear();
    const QStringList keepFields = std::exchange(m_keepFields, {});
    const QStringList keepTexts = std::exchange(m_keepTexts, {});
    const bool timed = TimedRead::Active();
    bool holding = false;
    std::unique_ptr<platform::db::Cursor> cursor;
    try {
        cursor = m_paged ? connection->openPagedCursor(*m_paged, params)
                         : connection->openCursor(m_sql, params);
        // The row kept is found in the new order by its keys, its rows before it read after
        // it (a read of the clerk's, not a timed one, which shows its rows once all are in).
        if (!keepFields.isEmpty() && m_active && !timed && m_current >= 0 &&
            m_current < FetchedCount()) {
            bool current = true;
            for (int i = 0; current && i < keepFields.size(); ++i)
                current = Text(m_current, keepFields[i]) == keepTexts[i];
            if (current)
                cursor->keepRow(m_result->names, m_result->rows[static_cast<size_t>(m_current)]);
        }
        // The rows shown stay while a read that orders its rows reads, while a timed read
        // reads at all, and until a read that keeps a row has it. The first rows come within
        // heldOpenMs (a condition that keeps few of the rows it looks at may find none by
        // then): the rest from the event loop.
        holding = m_active && (timed || cursor->holdsRowsBack() || !keepFields.isEmpty());
        const int count = holding && timed ? -1 : firstRows;
        // As on a machine too busy to give rows in time (platform::db::holdsShort): a read
        // that orders its rows hands over none within the hold, another held read gets as
        // far as a call whose time is up at once.
        if (!platform::db::holdsShort())
            cursor->fetch(count, heldOpenMs);
        else if (cursor->holdsRowsBack())
            cursor->fetch(0, heldOpenMs);
        else
            cursor->fetch(count, holding ? 0 : heldOpenMs);
        // A read that found no row in its own order by then orders the rest in memory: as
        // one that did so from its start.
        if (!holding && m_active && cursor->holdsRowsBack() && cursor->result()->rows.empty())
            holding = true;
    } catch (const platform::db::DbError& e) {
        // A statement that met another workstation's lock is tried again from the event loop.
        if (timed && holding && cursor && cursor->metLock()) {
            m_lockMetSince.start();
        } else if (timed && m_active) {
            keepEarlierRows(e);
            throw;
        } else {
            Close();
            // No rows, which are not "no rows": the grids say the list was not read.
            setReadState(ReadState::NotRead, &e);
            throw;
        }
    } catch (...) {
        Close();
        throw;
    }
    // In the test programs a held read (one that orders its rows, a timed one, one that keeps a
    // row, whatever order an index gives it) hands its rows over from the event loop only,
    // however few they are: a test that reads the list before its rows came fails on every run.
    // Its statement has started here, as on any machine: what fails at its first row fails now.
    const bool heldToTheEventLoop = holding && platform::db::holdsShort();
    std::shared_ptr<ResultSet> rows = cursor->result();
    if (!cursor->atEnd() || heldToTheEventLoop)
        m_cursor = std::move(cursor);
    m_incomingCurrent = 0;
    m_keptFrom = 0;
    for (const QString& field : keepFields) {
        const auto at = std::find_if(
            rows->names.begin(), rows->names.end(),
            [&](const QString& name) { return name.compare(field, Qt::CaseInsensitive) == 0; });
        if (at == rows->names.end()) {
            m_keptFields.clear();
            break;
        }
        m_keptFields.push_back(static_cast<int>(at - rows->names.begin()));
    }
    m_keptTexts = keepTexts;
    if (holding && m_cursor) {
        m_incomingTimed = timed;
        m_incomingRows = 1;
        if (heldToTheEventLoop || !incomingReady()) {
            m_incoming = true;
            m_incomingParams = params;
            m_fetchTimer->start(0);
            return;
        }
    }
    // A read that keeps a row and came in whole within the opening shows it current at once.
    if (!keptRowIn(*rows))
        m_incomingCurrent = 0;
    m_keptFields.clear();
    showRows(std::move(rows), params, m_incomingCurrent);
    // With no row read yet there is nothing the rest could hold back from the screen, and a
    // list empty before stays as painted: no paint would come to start it.
    if (m_cursor)
        startAfterFirstPaint(this, m_fetchTimer,
                             m_result->rows.empty() ? QList<TGridBase*>{} : Grids());
}

void TxDataSet::SetOpeningRead(int rows, int heldMs) {
    firstRows = rows;
    heldOpenMs = heldMs;
}

void TxDataSet::KeepRowAtNextOpen(const QStringList& fields, const QStringList& texts) {
    m_keepFields = fields.size() == texts.size() ? fields : QStringList();
    m_keepTexts = m_keepFields.isEmpty() ? QStringList() : texts;
}

void TxDataSet::Replace(const QString& sql, const std::optional<platform::db::PagedSelect>& paged) {
    m_sql = sql;
    m_parts.reset();
    m_paged = paged;
    m_restrictedSqlWritten = true;
    Open();
}

void TxDataSet::showRows(std::shared_ptr<ResultSet> rows, const platform::db::Params& params,
                         int current) {
    m_incoming = false;
    std::shared_ptr<ResultSet> previous = std::move(m_result);
    m_result = std::move(rows);
    m_boundParams = params;
    m_active = true;
    m_current = m_result->rows.empty() ? -1 : 0;
    m_readState = ReadState::Whole;
    publish();
    if (current > 0 && !m_result->rows.empty()) {
        // Told once, with the new rows, below.
        const QSignalBlocker quiet(this);
        setCurrent(std::min(current, FetchedCount() - 1), nullptr);
    }
    RowRelease::add(std::move(previous));
    emit AfterOpen();
    emit DataChanged();
}

bool TxDataSet::incomingReady() {
    return !m_cursor || m_cursor->atEnd() ||
           (!m_incomingTimed &&
            m_cursor->result()->rows.size() >= static_cast<size_t>(m_incomingRows) &&
            keptRowIn(*m_cursor->result()));
}

bool TxDataSet::keptRowIn(const ResultSet& incoming) {
    if (m_keptFields.empty())
        return true;
    const auto kept = [&](int row) {
        const auto& cells = incoming.rows[static_cast<size_t>(row)];
        bool all = true;
        for (size_t i = 0; all && i < m_keptFields.size(); ++i) {
            const auto field = static_cast<size_t>(m_keptFields[i]);
            all = platform::db::textForm(cells[field], incoming.kinds[field]) ==
                  m_keptTexts[static_cast<int>(i)];
        }
        return all;
    };
    // A read that found the row by its keys has it first in its kept part; the rows it put
    // before that part since the last look are looked at too (they moved the rows after).
    if (m_cursor && &incoming == m_cursor->result().get()) {
        const int from = m_cursor->keptFrom();
        for (int row = std::max(0, from); from >= 0 && row < static_cast<int>(incoming.rows.size());
             ++row) {
            if (kept(row)) {
                m_incomingCurrent = row;
                return true;
            }
        }
        const platform::db::Cursor::Inserted inserted = m_cursor->takeInserted();
        if (inserted.count > 0 && inserted.at < m_keptFrom) {
            for (int row = inserted.at; row < inserted.at + inserted.count; ++row) {
                if (kept(row)) {
                    m_incomingCurrent = row;
                    return true;
                }
            }
            m_keptFrom += inserted.count;
        }
    }
    for (; m_keptFrom < static_cast<int>(incoming.rows.size()); ++m_keptFrom) {
        if (kept(m_keptFrom)) {
            m_incomingCurrent = m_keptFrom;
            return true;
        }
    }
    return false;
}

void TxDataSet::keepEarlierRows(const platform::db::DbError& e) {
    qWarning().noquote() << "Odświeżenie listy nie powiodło się, lista pokazuje wcześniej "
                            "odczytane wiersze:"
                         << e.what();
    m_cursor.reset();
    m_fetchTimer->stop();
    m_incoming = false;
    m_keptEarlier = true;
}

void TxDataSet::incomingRead() {
    // A timed read's statement that met another workstation's lock is tried again, each try
    // as brief as the first, until the lock has kept it out for GiveUpMs.
    if (m_cursor->metLock()) {
        if (!m_lockMetSince.isValid())
            m_lockMetSince.start();
        if (!m_incomingTimed || m_lockMetSince.elapsed() >= TimedRead::GiveUpMs)
            m_cursor->giveUp();
    } else {
        m_lockMetSince.invalidate();
    }
    if (m_cursor->atEnd() && m_cursor->failure()) {
        const platform::db::DbError failure = *m_cursor->failure();
        if (m_incomingTimed) {
            keepEarlierRows(failure);
            return;
        }
        // The clerk's read failed before its first rows: as a failed Open.
        Close();
        setReadState(ReadState::NotRead, &failure);
        tellLater();
        return;
    }
    if (!incomingReady()) {
        m_fetchTimer->start(m_cursor->waitsForTransaction() ? kTransactionWaitMs : 0);
        return;
    }
    // A locate waiting for the new rows goes on waiting for them, unless they come with the
    // kept row current; every row read without the kept one (it is gone), the first row is.
    const bool kept = !m_keptFields.empty() && keptRowIn(*m_cursor->result());
    if (!m_keptFields.empty() && !kept)
        m_incomingCurrent = 0;
    m_keptFields.clear();
    const int field = kept ? -1 : m_pendingField;
    const QString text = m_pendingText;
    const std::vector<int> more = m_pendingMore;
    const QStringList moreTexts = m_pendingMoreTexts;
    // The grids take the rows whole: what was inserted before now is in them.
    m_cursor->takeInserted();
    showRows(m_cursor->result(), m_incomingParams, m_incomingCurrent);
    m_pendingField = field;
    m_pendingText = text;
    m_pendingMore = more;
    m_pendingMoreTexts = moreTexts;
    m_pendingFrom = 0;
    rowsRead();
}

void TxDataSet::FailRead(const platform::db::DbError& e) {
    ++m_reads;
    Close();
    setReadState(ReadState::NotRead, &e);
}

void TxDataSet::Close() {
    m_incoming = false;
    m_keptEarlier = false;
    m_keptFields.clear();
    if (!m_active && m_result == emptyResult()) {
        if (m_readState != ReadState::Whole)
            setReadState(ReadState::Whole);
        return;
    }
    m_readState = ReadState::Whole;
    m_active = false;
    m_cursor.reset();
    m_fetchTimer->stop();
    m_pendingField = -1;
    std::shared_ptr<ResultSet> previous = std::move(m_result);
    m_result = emptyResult();
    m_boundParams.clear();
    m_current = -1;
    publish();
    RowRelease::add(std::move(previous));
    emit AfterClose();
    emit DataChanged();
}

void TxDataSet::LeaveNotRead(const platform::db::DbError& error) {
    Close();
    ++m_reads;
    m_toldRead = m_reads;
    setReadState(ReadState::NotRead, &error);
}

void TxDataSet::publish() {
    // The grids get the new rows; the first grid's first row becomes current.
    m_syncing = true;
    for (const QPointer<TGridBase>& grid : m_grids) {
        if (grid) {
            grid->SetResult(m_result, m_sql, fetcher());
            grid->SetStatementParts(m_parts);
            grid->SetStatementParams(m_boundParams);
            showReadState(grid);
        }
    }
    m_syncing = false;
    for (const QPointer<TGridBase>& grid : m_grids) {
        if (grid) {
            m_current = grid->CurrentSourceRow();
            break;
        }
    }
    setCurrent(m_current, nullptr);
}

void TxDataSet::SetUpdateTable(const QString& table, const QString& keyField) {
    m_updateTable = table;
    m_updateKey = keyField;
}

void TxDataSet::PostValue(int row, const QString& field, const QVariant& value) {
    const int f = FieldIndex(field);
    const int key = FieldIndex(m_updateKey);
    if (row < 0 || row >= RecordCount() || f < 0 || key < 0 || !isPlainName(m_updateTable) ||
        !isPlainName(field) || !isPlainName(m_updateKey))
        throw platform::db::DbError(QStringLiteral("Nie można zapisać zmiany w tej liście."));
    platform::db::Connection* connection = Connection();
    if (!connection)
        throw platform::db::DbError(QStringLiteral("Brak połączenia z bazą danych"));
    auto& cells = m_result->rows[static_cast<size_t>(row)];
    const QString sql = QStringLiteral("UPDATE ") + m_updateTable + QStringLiteral(" SET ") +
                        m_result->names[f] + QStringLiteral(" = :VALUE WHERE ") +
                        m_result->names[key] + QStringLiteral(" = :KEY");
    platform::db::Params params;
    params.insert(QStringLiteral(":VALUE"), value);
    params.insert(QStringLiteral(":KEY"), cells[static_cast<size_t>(key)]);
    {
        // Rolled back when the write or its commit fails, before the error reaches the caller.
        platform::db::Transaction transaction(*connection);
        connection->execute(sql, params);
        transaction.commit();
    }
    cells.set(static_cast<size_t>(f), value);
    for (const QPointer<TGridBase>& grid : m_grids) {
        if (grid)
            grid->gridModel()->sourceValueChanged(row, f);
    }
    if (row == m_current)
        emit DataChanged();
}

void TxDataSet::SetMasterSource(TxDataSet* master) {
    if (m_master == master)
        return;
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    if (m_master)
        core::Connect(m_master, &TxDataSet::DataChanged, this, &TxDataSet::masterChanged);
}

void TxDataSet::masterChanged() {
    // A closed detail stays closed, so hidden details do not run for every master row; one
    // whose read failed tries again with the new row.
    if (!m_active && !NotRead())
        return;
    // The master read again on the record it had: the clerk's row stays current, or the row
    // that a read of this list in progress keeps.
    if (m_keepFields.isEmpty() && sameMasterRecord()) {
        if (m_incoming && m_cursor && !m_keptFields.empty()) {
            QStringList fields;
            for (const int field : m_keptFields)
                fields << m_cursor->result()->names[field];
            KeepRowAtNextOpen(fields, m_keptTexts);
        } else if (!m_incoming && m_current >= 0 && !m_rowKey.isEmpty()) {
            QStringList texts;
            for (const QString& field : m_rowKey)
                texts << FieldText(field);
            KeepRowAtNextOpen(m_rowKey, texts);
        }
    }
    // A restricted list is read by its reader, with the restriction read now (Open).
    try {
        Open();
    } catch (const platform::db::DbError&) {
        // The master moved in a click, a paint or as its rows arrived: the failure is told
        // once that event has returned.
        tellLater();
    }
}

bool TxDataSet::sameMasterRecord() const {
    if (!m_master || !m_active || m_master->m_current < 0)
        return false;
    const ResultSet& master = *m_master->m_result;
    const auto& row = master.rows[static_cast<size_t>(m_master->m_current)];
    const platform::db::Params& bound = m_incoming ? m_incomingParams : m_boundParams;
    bool any = false;
    for (const QString& name : StatementParameters(m_sql, ParameterForm::EachNameOnce)) {
        const int field =
            static_cast<int>(std::find_if(master.names.begin(), master.names.end(),
                                          [&](const QString& n) {
                                              return n.compare(name, Qt::CaseInsensitive) == 0;
                                          }) -
                             master.names.begin());
        if (field == master.names.size())
            continue;
        const QString key = QLatin1Char(':') + name;
        auto value = bound.constEnd();
        for (auto it = bound.constBegin(); it != bound.constEnd(); ++it) {
            if (it.key().compare(key, Qt::CaseInsensitive) == 0)
                value = it;
        }
        if (value == bound.constEnd() || value.value() != row[static_cast<size_t>(field)])
            return false;
        any = true;
    }
    return any;
}

void TxDataSet::AddGrid(TGridBase* grid) {
    if (!grid || Grids().contains(grid))
        return;
    m_grids.append(grid);
    core::Connect(grid, &TGridBase::RowChanged, this, [this, grid] { gridRowChanged(grid); });
    grid->SetResult(m_result, m_sql, fetcher());
    grid->SetStatementParts(m_parts);
    grid->SetStatementParams(m_boundParams);
    showReadState(grid);
    if (m_current >= 0) {
        m_syncing = true;
        grid->SetRecNo(grid->gridModel()->orderPosition(m_current) + 1);
        m_syncing = false;
    }
}

void TxDataSet::RemoveGrid(TGridBase* grid) {
    for (int i = m_grids.size() - 1; i >= 0; --i) {
        if (m_grids[i] == grid || !m_grids[i])
            m_grids.removeAt(i);
    }
    if (grid) {
        disconnect(grid, nullptr, this, nullptr);
        grid->ClearResult();
    }
}

QList<TGridBase*> TxDataSet::Grids() const {
    QList<TGridBase*> grids;
    for (const QPointer<TGridBase>& grid : m_grids) {
        if (grid)
            grids << grid;
    }
    return grids;
}

void TxDataSet::gridRowChanged(TGridBase* grid) {
    if (m_syncing)
        return;
    const int row = grid->CurrentSourceRow();
    if (row < 0 || row == m_current)
        return;
    setCurrent(row, grid);
}

void TxDataSet::setCurrent(int row, TGridBase* except) {
    // Any move of the current row (the user's or the code's) wins over a waiting locate, and
    // a read that keeps a row keeps the row moved to.
    m_pendingField = -1;
    if (m_incoming && !m_keptFields.empty() && row >= 0 && row < FetchedCount()) {
        for (size_t i = 0; i < m_keptFields.size(); ++i)
            m_keptTexts[static_cast<int>(i)] =
                Text(row, m_cursor->result()->names[m_keptFields[i]]);
        m_keptFrom = 0;
    }
    const int previous = m_current;
    m_current = row;
    m_syncing = true;
    for (const QPointer<TGridBase>& grid : m_grids) {
        if (!grid || grid == except || row < 0)
            continue;
        if (grid->CurrentSourceRow() != row) {
            const int position = grid->gridModel()->orderPosition(row);
            if (position >= 0)
                grid->SetRecNo(position + 1);
        }
    }
    m_syncing = false;
    if (row != previous)
        emit DataChanged();
}

int TxDataSet::FieldIndex(const QString& name) const {
    const QStringList& names = m_result->names;
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

platform::db::ColumnKind TxDataSet::FieldKind(const QString& name) const {
    const int field = FieldIndex(name);
    return field < 0 ? platform::db::ColumnKind{} : m_result->kinds[static_cast<size_t>(field)];
}

QVariant TxDataSet::Value(int row, const QString& field) const {
    const int f = FieldIndex(field);
    fetchUpTo(row);
    if (f < 0 || row < 0 || row >= FetchedCount())
        return QVariant();
    return m_result->rows[static_cast<size_t>(row)][static_cast<size_t>(f)];
}

QString TxDataSet::Text(int row, const QString& field) const {
    const int f = FieldIndex(field);
    fetchUpTo(row);
    if (f < 0 || row < 0 || row >= FetchedCount())
        return QString();
    return platform::db::textForm(m_result->rows[static_cast<size_t>(row)][static_cast<size_t>(f)],
                                  m_result->kinds[static_cast<size_t>(f)]);
}

void TxDataSet::SetCurrentRow(int row) {
    fetchUpTo(row);
    if (row < 0 || row >= FetchedCount())
        return;
    setCurrent(row, nullptr);
}

int TxDataSet::RecNo() const {
    if (m_current < 0)
        return 0;
    for (const QPointer<TGridBase>& grid : m_grids) {
        if (grid)
            return grid->gridModel()->orderPosition(m_current) + 1;
    }
    return m_current + 1;
}

void TxDataSet::SetRecNo(int recNo) {
    if (IsEmpty())
        return;
    fetchUpTo(recNo - 1);
    recNo = std::clamp(recNo, 1, FetchedCount());
    for (const QPointer<TGridBase>& grid : m_grids) {
        if (grid) {
            const int row = grid->gridModel()->orderedRowAt(recNo - 1);
            if (row >= 0)
                SetCurrentRow(row);
            return;
        }
    }
    SetCurrentRow(recNo - 1);
}

int TxDataSet::FieldAsInteger(const QString& field) const {
    const QVariant value = FieldValue(field);
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : 0;
}

bool TxDataSet::Locate(const QString& field, const QString& text) {
    // The rows shown are about to be replaced: the record is found among the new ones.
    if (m_incoming)
        return LocateWhenRead(field, text);
    m_pendingField = -1;
    const int f = FieldIndex(field);
    if (f < 0)
        return false;
    const auto kind = m_result->kinds[static_cast<size_t>(f)];
    auto matches = [&](int row) {
        return platform::db::textForm(
                   m_result->rows[static_cast<size_t>(row)][static_cast<size_t>(f)], kind) == text;
    };
    // In the order shown, so that the first match is the one the user sees first; the rows
    // not read yet are read only when those read do not hold the text.
    for (const QPointer<TGridBase>& grid : m_grids) {
        if (!grid)
            continue;
        for (int position = 0;; ++position) {
            const int row = grid->gridModel()->orderedRowAt(position);
            if (row < 0)
                return false;
            if (matches(row)) {
                SetCurrentRow(row);
                return true;
            }
        }
    }
    for (int row = 0; row < RecordCount(); ++row) {
        if (matches(row)) {
            SetCurrentRow(row);
            return true;
        }
    }
    return false;
}

bool TxDataSet::LocateWhenRead(const QString& field, const QString& text) {
    return LocateWhenRead(QStringList{field}, QStringList{text});
}

bool TxDataSet::LocateWhenRead(const QStringList& fields, const QStringList& texts) {
    if (fields.isEmpty() || fields.size() != texts.size())
        return false;
    if (!m_cursor && fields.size() == 1)
        return Locate(fields.front(), texts.front());
    m_pendingField = -1;
    std::vector<int> found;
    for (const QString& field : fields) {
        int f = FieldIndex(field);
        if (m_incoming) {
            f = -1;
            const QStringList& names = m_cursor->result()->names;
            for (int i = 0; i < names.size() && f < 0; ++i) {
                if (names[i].compare(field, Qt::CaseInsensitive) == 0)
                    f = i;
            }
        }
        if (f < 0)
            return false;
        found.push_back(f);
    }
    // While rows are being read the grids show them in the statement's order (an order of
    // their own reads every row first), so the rows read are looked at in their own order.
    m_pendingField = found.front();
    m_pendingText = texts.front();
    m_pendingMore.assign(found.begin() + 1, found.end());
    m_pendingMoreTexts = texts.mid(1);
    m_pendingFrom = 0;
    return resolvePendingLocate();
}

bool TxDataSet::resolvePendingLocate() {
    if (m_pendingField < 0 || m_incoming)
        return false;
    const auto matches = [this](const platform::db::Row& cells, int field, const QString& text) {
        return platform::db::textForm(cells[static_cast<size_t>(field)],
                                      m_result->kinds[static_cast<size_t>(field)]) == text;
    };
    const int count = FetchedCount();
    for (int row = m_pendingFrom; row < count; ++row) {
        const auto& cells = m_result->rows[static_cast<size_t>(row)];
        bool all = matches(cells, m_pendingField, m_pendingText);
        for (size_t i = 0; all && i < m_pendingMore.size(); ++i)
            all = matches(cells, m_pendingMore[i], m_pendingMoreTexts[static_cast<int>(i)]);
        if (all) {
            setCurrent(row, nullptr);
            return true;
        }
    }
    m_pendingFrom = count;
    // Every row is read and none holds the texts: the current row stays.
    if (!m_cursor)
        m_pendingField = -1;
    return false;
}

int TxDataSet::RecordToMap(core::TStringMap* map) const {
    if (!map)
        return 0;
    map->clear();
    if (m_current < 0)
        return 0;
    for (int f = 0; f < FieldCount(); ++f)
        (*map)[m_result->names[f].toUpper()] = Text(m_current, m_result->names[f]);
    return FieldCount();
}

std::shared_ptr<const ResultSet> TxDataSet::Result() const {
    fetchUpTo(-1);
    return m_result;
}

int TxDataSet::RecordCount() const {
    fetchUpTo(-1);
    return FetchedCount();
}

void TxDataSet::FetchAll() {
    fetchRows(-1);
}

void TxDataSet::fetchUpTo(int row) const {
    // While a read's rows are held back, the rows shown are those asked for, unless every
    // row is.
    if (m_cursor && (row < 0 || (!m_incoming && row >= FetchedCount())))
        const_cast<TxDataSet*>(this)->fetchRows(-1);
}

platform::grid::GridModel::RowFetcher TxDataSet::fetcher() {
    if (!m_cursor)
        return {};
    // A grid asks for more rows as it shows them: within a slice, so that a read whose order
    // is still being sorted gives them from the event loop instead of holding the window.
    return [self = QPointer<TxDataSet>(this)](int count) {
        if (self)
            self->fetchRows(count, kSliceMs);
    };
}

void TxDataSet::fetchRows(int count, int maxMs) {
    if (!m_cursor)
        return;
    {
        // A timed read's rest tries the lock as briefly as its start did.
        std::optional<TimedRead> timed;
        if (m_incoming && m_incomingTimed && !TimedRead::Active() && Connection())
            timed.emplace(*Connection());
        try {
            m_cursor->fetch(count, maxMs);
        } catch (const platform::db::DbError&) {
            // The cursor keeps the failure, and the rows read so far stay: see rowsRead.
        }
    }
    rowsRead();
}

void TxDataSet::rowsRead() {
    if (!m_cursor)
        return;
    if (!m_incoming && m_cursor->result() != m_result) {
        // A write of this workstation stopped the statement, which reads again from its first
        // row: the rows shown stay until the new read has as many (or all of its own), and
        // the current row stays where it was.
        m_incoming = true;
        m_incomingTimed = false;
        m_incomingParams = m_boundParams;
        m_incomingRows = std::max(1, FetchedCount());
        m_incomingCurrent = m_current;
    }
    if (m_incoming) {
        incomingRead();
        return;
    }
    const bool complete = m_cursor->atEnd();
    const platform::db::Cursor::Inserted inserted = m_cursor->takeInserted();
    // A read that orders its rows and failed before it gave one: not read, as a failed Open.
    if (complete && m_cursor->failure() && m_cursor->holdsRowsBack() && m_result->rows.empty()) {
        const platform::db::DbError failure = *m_cursor->failure();
        Close();
        setReadState(ReadState::NotRead, &failure);
        tellLater();
        return;
    }
    std::optional<platform::db::DbError> failure;
    if (complete && m_cursor->failure())
        failure = *m_cursor->failure();
    if (complete) {
        m_cursor.reset();
        m_fetchTimer->stop();
    } else {
        m_fetchTimer->start(m_cursor->waitsForTransaction() ? kTransactionWaitMs : 0);
    }
    if (failure) {
        qWarning().noquote() << "Nie odczytano wszystkich wierszy:" << failure->what();
        setReadState(ReadState::Cut, &*failure);
        tellLater();
    }
    // Rows of a new order read before the kept row's part were put before it: the rows from
    // there on (the current one among them) moved down.
    if (inserted.count > 0) {
        if (m_current >= inserted.at)
            m_current += inserted.count;
        if (m_pendingFrom > inserted.at)
            m_pendingFrom = inserted.at;
        const bool syncing = std::exchange(m_syncing, true);
        for (const QPointer<TGridBase>& grid : m_grids) {
            if (grid)
                grid->gridModel()->sourceRowsInserted(m_result.get(), inserted.at, inserted.count);
        }
        m_syncing = syncing;
    }
    for (const QPointer<TGridBase>& grid : m_grids) {
        if (grid)
            grid->gridModel()->sourceRowsAppended(m_result.get(), complete);
    }
    // The first rows of a list that showed none (its first slice found none) make its first
    // row current, as Open does with the rows it shows; a locate waiting goes on waiting.
    if (m_current < 0 && m_active && FetchedCount() > 0)
        takeFirstRow();
    // A row found during a paint becomes current once the paint has ended: the move reads
    // the details of the row.
    if (platform::ui::Painting() && m_pendingField >= 0)
        core::SingleShot(0, this, [this] { resolvePendingLocate(); });
    else
        resolvePendingLocate();
    emit RowsFetched();
}

void TxDataSet::takeFirstRow() {
    int first = 0;
    for (const QPointer<TGridBase>& grid : m_grids) {
        if (grid) {
            first = grid->gridModel()->orderedRowAt(0);
            break;
        }
    }
    if (first < 0)
        return;
    const int field = m_pendingField;
    setCurrent(first, nullptr);
    m_pendingField = field;
}

void TxDataSet::setReadState(ReadState state, const platform::db::DbError* error) {
    m_readState = state;
    m_failure.reset();
    m_failureText.clear();
    if (error) {
        m_failure = *error;
        const platform::db::Connection* connection = Connection();
        m_failureText =
            core::DatabaseErrorMessage(*error, connection ? connection->path() : QString());
        if (m_failureText.isEmpty())
            m_failureText = kReadFailed;
        m_failureWait = platform::db::busyWaitsRunOut();
    }
    if (state != ReadState::Whole)
        emit ReadNotWhole();
    // The grids' layout changes once a paint that cut the read has ended.
    if (platform::ui::Painting()) {
        core::SingleShot(0, this, [this] {
            for (TGridBase* grid : Grids())
                showReadState(grid);
        });
        return;
    }
    for (TGridBase* grid : Grids())
        showReadState(grid);
}

void TxDataSet::showReadState(TGridBase* grid) const {
    switch (m_readState) {
        case ReadState::Whole:
            grid->SetNotice(QString());
            break;
        case ReadState::Cut:
            grid->SetNotice(kCutNotice, m_failureText);
            break;
        case ReadState::NotRead:
            grid->SetNotice(kNotReadNotice, m_failureText);
            break;
    }
}

void TxDataSet::tellLater() {
    if (m_tellQueued || m_toldRead == m_reads)
        return;
    m_tellQueued = true;
    core::SingleShot(0, this, [this] { tellWhenNoBox(); });
}

void TxDataSet::tellWhenNoBox() {
    // A box's own event loop runs this too: the failure is told after that box.
    if (core::ShowingMessage()) {
        core::SingleShot(50, this, [this] { tellWhenNoBox(); });
        return;
    }
    m_tellQueued = false;
    tellReadFailure();
}

void TxDataSet::tellReadFailure() {
    // A list read again meanwhile, whole, has nothing to tell.
    if (m_readState == ReadState::Whole || !m_failure || m_toldRead == m_reads)
        return;
    m_toldRead = m_reads;
    const QString lead = m_readState == ReadState::Cut ? kCutTold : QString();
    const platform::db::Connection* connection = Connection();
    if (!core::TellKeptFailure(*m_failure, connection ? connection->path() : QString(),
                               m_failureWait, lead))
        core::ShowAlert(core::AlertError,
                        lead.isEmpty() ? kReadFailed : lead + QLatin1Char('\n') + kReadFailed,
                        m_failure->message());
}

TimedRead::TimedRead(platform::db::Connection& connection) : m_attempt(connection, TryMs) {
    ++timedReads;
}

TimedRead::~TimedRead() {
    --timedReads;
}

bool TimedRead::Active() {
    return timedReads > 0;
}
