#include <sqlite3.h>

#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSet>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <iterator>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionParts.h"
#include "platform/db/JetCollation.h"
#include "platform/db/OrderPlan.h"
#include "platform/db/RowOrder.h"
#include "platform/db/SliceClock.h"

namespace platform::db {

QVector<PagedSelect::Key> PagedSelect::totalOrder() const {
    QVector<Key> order = keys;
    const bool ascending = keys.isEmpty() || keys.last().ascending;
    for (const QString& column : rowKey) {
        const QString name = keyColumnName(column);
        const bool ordered = std::any_of(keys.begin(), keys.end(), [&name](const Key& key) {
            return keyColumnName(key.column).compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!ordered)
            order << Key{column, ascending};
    }
    return order;
}

QString PagedSelect::compared(const QString& column) const {
    const QString name = keyColumnName(column);
    const bool text = std::any_of(
        textColumns.begin(), textColumns.end(),
        [&name](const QString& c) { return c.compare(name, Qt::CaseInsensitive) == 0; });
    return text ? column + QStringLiteral(" COLLATE ") + QLatin1String(PolishCollationName)
                : column;
}

void PagedSelect::andWhere(const QString& condition) {
    where = where.trimmed().isEmpty()
                ? condition
                : QLatin1Char('(') + where + QStringLiteral(") AND ") + condition;
}

QString PagedSelect::statement() const {
    QString sql = select;
    if (!where.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    const QVector<Key> order = totalOrder();
    for (int i = 0; i < order.size(); ++i) {
        sql += (i == 0 ? QStringLiteral(" ORDER BY ") : QStringLiteral(", ")) +
               compared(order[i].column);
        if (!order[i].ascending)
            sql += QStringLiteral(" DESC");
    }
    return sql;
}

namespace {

// Two values of a key as SQLite orders them: NULL first, then numbers by value, texts (in the
// Polish collation when text), blobs.
int compareValues(const QVariant& a, const QVariant& b, bool text) {
    const auto rank = [](const QVariant& v) {
        if (v.isNull())
            return 0;
        switch (v.typeId()) {
            case QMetaType::LongLong:
            case QMetaType::Double:
            case QMetaType::Int:
                return 1;
            case QMetaType::QString:
                return 2;
            default:
                return 3;
        }
    };
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb || ra == 0)
        return ra < rb ? -1 : (ra > rb ? 1 : 0);
    if (ra == 1) {
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
            return a.toLongLong() < b.toLongLong() ? -1 : (a.toLongLong() > b.toLongLong());
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ra == 2) {
        const int c = text ? polishCompare(a.toString(), b.toString())
                           : a.toString().toUtf8().compare(b.toString().toUtf8());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const int c = a.toByteArray().compare(b.toByteArray());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

// The state of a paged read. Each page after the first starts at the last row read (its
// keys and every row after them), the row itself skipped. NULL sorts lowest (first when
// ascending, last when descending); the first key narrows a page to a range that an index
// on it serves, and where that range leaves out the first key's NULLs (or its values) the
// NULLs (or values) are read once it ends.
struct Cursor::Pages {
    enum class Phase {
        First,       // the statement as it stands
        After,       // the rows at and after the last row read
        NullsOnly,   // the rows whose first key is NULL (descending, after its values)
        ValuesOnly,  // the rows whose first key is not NULL (ascending, after its NULLs)
    };
    PagedSelect select;
    QVector<PagedSelect::Key> keys;  // the total order
    Params params;
    std::vector<int> keyFields;
    // Of each key, whether it compares as a text in the Polish collation.
    std::vector<bool> keyTexts;
    // The row key's fields (the last key's when the select names no row key).
    std::vector<int> rowKeyFields;
    Phase phase = Phase::First;
    // What the page being read goes on with when its statement ends: another phase, or the
    // end (First).
    Phase next = Phase::First;
    // The keys of the row the last page ended at; whether a page ended.
    std::vector<QVariant> last;
    bool anyRead = false;
    // Rows the statement being read has given so far, and whether they all had the keys
    // of the row the last page ended at.
    int statementRows = 0;
    bool atBoundary = false;
    // The statement being read is read to its end (its keys are not unique, or it is slow
    // to start): no page ends, no row is skipped.
    bool toEnd = false;
    // A row key was met twice in one statement.
    bool notUnique = false;
    SliceTimer pageTimer;
    // The thread's processor time when the statement being read began (see sliceWorkMs).
    qint64 cpuAtStart = 0;
    int page = 0;
    // Rows the statement being read has handed over.
    int taken = 0;
    // The next statement starts at last, that row not read yet (a window's start).
    bool lastIncluded = false;
    // Windows of the row key (the keys of a list read by its row key, an integer, ordered by
    // it alone): each statement reads from the window's start (or the last key read) to its
    // end, excluded, so that it looks at the rows of those keys only; the last window, from
    // beyond the highest key the read began with, has no end (keys added meanwhile).
    struct Windows {
        qint64 from = 0;  // where the next statement starts (the window's start, or the last key)
        qint64 end = 0;
        bool open = false;  // the last window
        qint64 highest = 0;
        qint64 width = 0;
        // The processor time the window's statements took so far.
        qint64 spent = 0;
    };
    std::optional<Windows> windows;
    // The row keys read so far, each with the page that read it, so that a row met again
    // in a later page is not listed twice.
    // (An open-addressed table: one of nodes would take tens of milliseconds to free at the
    // end of a long list's read.)
    QHash<qint64, int> seenNumbers;
    QHash<QString, int> seenTexts;
    // The pages of the row keys from 0 up read so far, by key (0: not read): for the record
    // keys of a table or a view, which mostly lie close together, far cheaper than the table
    // above, which keeps the rest.
    std::vector<int> seenDense;
    qint64 seenCount = 0;
    // The order is the row key alone: a row met again is the one before it (a key that
    // repeats), no table needed.
    bool orderIsRowKey = false;
    qint64 previousNumber = 0;
    int previousPage = -1;
    // Read in runs (see Connection::openPaged): keys are the leading keys of the order, which
    // an index gives, and the statements order by them alone. The rows of a run (equal on
    // them) are held in run as they come, put in the whole order in memory (runOrder) and
    // handed over once the run is complete; a page ends after its last complete run, and the
    // next starts after that run. A run that a page cannot read whole is read by its row key
    // (runCursor, of the run whose keys are runValues), the pages going on after it.
    bool runs = false;
    std::vector<RowOrder::Field> runOrder;

    std::vector<Row> run;
    std::unique_ptr<Cursor> runCursor;
    std::vector<QVariant> runValues;
    // The rows of runCursor's result (runResult) already handed over.
    const ResultSet* runResult = nullptr;
    size_t runHanded = 0;

    enum class Reading { New, Again, NotUnique };
    // Whether the row key was read before: in an earlier page (its order keys moved behind
    // the pages read while they were read), or in this page's statement, which lists a row
    // once: the key is then not unique.
    Reading reading(sqlite3_stmt* stmt) {
        if (rowKeyFields.size() == 1 &&
            sqlite3_column_type(stmt, rowKeyFields.front()) == SQLITE_INTEGER) {
            const qint64 key = sqlite3_column_int64(stmt, rowKeyFields.front());
            if (orderIsRowKey) {
                const bool again = previousPage >= 0 && key == previousNumber;
                const int pageBefore = previousPage;
                previousNumber = key;
                previousPage = page;
                if (!again)
                    return Reading::New;
                return pageBefore == page ? Reading::NotUnique : Reading::Again;
            }
            return readingNumber(key);
        }
        QString text;
        for (const int field : rowKeyFields) {
            const QVariant value = columnValue(stmt, field);
            text += QString::number(value.typeId()) + QLatin1Char(':') + value.toString() +
                    QLatin1Char('\x1f');
        }
        const auto it = seenTexts.constFind(text);
        if (it == seenTexts.constEnd()) {
            seenTexts.insert(text, page);
            return Reading::New;
        }
        return it.value() == page ? Reading::NotUnique : Reading::Again;
    }

    // The same for a row read by a run's own cursor: whether it was handed over before.
    bool readBefore(const Row& row) {
        const QVariant first = row.at(static_cast<size_t>(rowKeyFields.front()));
        if (rowKeyFields.size() == 1 && first.typeId() == QMetaType::LongLong && !orderIsRowKey)
            return readingNumber(first.toLongLong()) == Reading::Again;
        QString text;
        for (const int field : rowKeyFields) {
            const QVariant value = row.at(static_cast<size_t>(field));
            text += QString::number(value.typeId()) + QLatin1Char(':') + value.toString() +
                    QLatin1Char('\x1f');
        }
        if (seenTexts.contains(text))
            return true;
        seenTexts.insert(text, page);
        return false;
    }

    Reading readingNumber(qint64 key) {
        // Up to 16 entries of the dense table for each key read: a key beyond goes to the
        // hash table.
        const qint64 denseLimit = 16 * (seenCount + 65536);
        if (key >= 0 && key < static_cast<qint64>(seenDense.size()) &&
            seenDense[static_cast<size_t>(key)] != 0)
            return seenDense[static_cast<size_t>(key)] == page + 1 ? Reading::NotUnique
                                                                   : Reading::Again;
        if (!seenNumbers.isEmpty()) {
            const auto it = seenNumbers.constFind(key);
            if (it != seenNumbers.constEnd())
                return it.value() == page ? Reading::NotUnique : Reading::Again;
        }
        if (key >= 0 && key < denseLimit) {
            if (key >= static_cast<qint64>(seenDense.size()))
                seenDense.resize(static_cast<size_t>(
                    std::min(denseLimit, std::max<qint64>(key + 1, 2 * seenDense.size()))));
            seenDense[static_cast<size_t>(key)] = page + 1;
        } else {
            seenNumbers.insert(key, page);
        }
        ++seenCount;
        return Reading::New;
    }

    // Gives up the run held: its rows, read again, are new.
    void discardRun() {
        for (const Row& row : run)
            forget(row);
        run.clear();
    }

    // Forgets that a row held in a run given up was read: read again, it is new.
    void forget(const Row& row) {
        if (orderIsRowKey)
            return;
        const QVariant first = row.at(static_cast<size_t>(rowKeyFields.front()));
        if (rowKeyFields.size() == 1 && first.typeId() == QMetaType::LongLong) {
            const qint64 key = first.toLongLong();
            if (key >= 0 && key < static_cast<qint64>(seenDense.size()) &&
                seenDense[static_cast<size_t>(key)] != 0) {
                seenDense[static_cast<size_t>(key)] = 0;
                --seenCount;
            } else if (seenNumbers.remove(key) > 0) {
                --seenCount;
            }
            return;
        }
        QString text;
        for (const int field : rowKeyFields) {
            const QVariant value = row.at(static_cast<size_t>(field));
            text += QString::number(value.typeId()) + QLatin1Char(':') + value.toString() +
                    QLatin1Char('\x1f');
        }
        seenTexts.remove(text);
    }

    // Whether the statement's row belongs to the run held (equal on the keys, a text by the
    // collation).
    bool inRun(sqlite3_stmt* stmt) const {
        const Row& held = run.front();
        for (size_t k = 0; k < keyFields.size(); ++k) {
            const QVariant value = columnValue(stmt, keyFields[k]);
            const QVariant runValue = held.at(static_cast<size_t>(keyFields[k]));
            if (value.isNull() || runValue.isNull()) {
                if (value.isNull() != runValue.isNull())
                    return false;
            } else if (keyTexts[k] && value.typeId() == QMetaType::QString &&
                       runValue.typeId() == QMetaType::QString) {
                if (polishCompare(value.toString(), runValue.toString()) != 0)
                    return false;
            } else if (value != runValue) {
                return false;
            }
        }
        return true;
    }

    // Where the statement's row lies in the order against the keys given (as keys, or the
    // runs' keys): <0 before them, 0 equal on them, >0 after them.
    int compareTo(sqlite3_stmt* stmt, const std::vector<QVariant>& values) const {
        for (size_t k = 0; k < keyFields.size(); ++k) {
            int c = compareValues(columnValue(stmt, keyFields[k]), values[k], keyTexts[k]);
            if (!keys[static_cast<int>(k)].ascending)
                c = -c;
            if (c != 0)
                return c;
        }
        return 0;
    }

    // Where a read stands between two statements: what the next statement reads, and, read
    // in runs, the run read by its row key.
    struct Position {
        Phase phase = Phase::First;
        Phase next = Phase::First;
        std::vector<QVariant> last;
        bool anyRead = false;
        bool lastIncluded = false;
        std::unique_ptr<Cursor> runCursor;
        std::vector<QVariant> runValues;
        const ResultSet* runResult = nullptr;
        size_t runHanded = 0;
    };
    Position take() {
        Position p;
        p.phase = phase;
        p.next = next;
        p.last = last;
        p.anyRead = anyRead;
        p.lastIncluded = lastIncluded;
        p.runCursor = std::move(runCursor);
        p.runValues = std::move(runValues);
        p.runResult = std::exchange(runResult, nullptr);
        p.runHanded = std::exchange(runHanded, 0);
        return p;
    }
    void resume(Position&& p) {
        phase = p.phase;
        next = p.next;
        last = std::move(p.last);
        anyRead = p.anyRead;
        lastIncluded = p.lastIncluded;
        runCursor = std::move(p.runCursor);
        runValues = std::move(p.runValues);
        runResult = p.runResult;
        runHanded = p.runHanded;
    }

    // Whether the statement's row has the keys of the row the last page ended at.
    bool atLast(sqlite3_stmt* stmt) const {
        if (!anyRead)
            return false;
        // From the last key, which tells rows apart most often.
        for (size_t k = keyFields.size(); k-- > 0;) {
            if (columnValue(stmt, keyFields[k]) != last[k])
                return false;
        }
        return true;
    }

    static QString param(int key) { return QStringLiteral(":ZELM_PAGE_KEY%1").arg(key + 1); }

    // The Jet text of the next page's statement, and its parameters.
    QString pageStatement(Params& values) {
        values = params;
        const QString first = keys.front().column;
        QStringList conditions;
        if (!select.where.trimmed().isEmpty())
            conditions << QLatin1Char('(') + select.where + QLatin1Char(')');
        next = Phase::First;
        // (Read in runs, a list begins with its NULLs ascending, with its values descending.)
        const bool firstAscending = keys.front().ascending;
        if (phase == Phase::NullsOnly) {
            conditions << first + QStringLiteral(" IS NULL");
            if (firstAscending)
                next = Phase::ValuesOnly;
        } else if (phase == Phase::ValuesOnly) {
            conditions << first + QStringLiteral(" IS NOT NULL");
            if (!firstAscending)
                next = Phase::NullsOnly;
        } else if (phase == Phase::After) {
            for (int i = 0; i < keys.size(); ++i) {
                if (!last[static_cast<size_t>(i)].isNull())
                    values.insert(param(i), last[static_cast<size_t>(i)]);
            }
            const bool ascending = keys.front().ascending;
            if (last.front().isNull()) {
                conditions << first + QStringLiteral(" IS NULL");
                if (ascending)
                    next = Phase::ValuesOnly;
            } else {
                conditions << select.compared(first) +
                                  (ascending ? QStringLiteral(" >= ") : QStringLiteral(" <= ")) +
                                  param(0);
                if (!ascending)
                    next = Phase::NullsOnly;
            }
            // Lexicographically at or after the last row: equal on the keys before one,
            // beyond it on that one, or equal on all of them (the last row itself, which is
            // skipped; another with its keys shows they are not unique).
            QStringList after;
            QStringList equal;
            for (int i = 0; i < keys.size(); ++i) {
                const QString& column = keys[i].column;
                const QString compared = select.compared(column);
                const bool null = last[static_cast<size_t>(i)].isNull();
                QString beyond;
                if (keys[i].ascending)
                    beyond = null ? column + QStringLiteral(" IS NOT NULL")
                                  : compared + QStringLiteral(" > ") + param(i);
                else if (!null)
                    beyond = QLatin1Char('(') + compared + QStringLiteral(" < ") + param(i) +
                             QStringLiteral(" OR ") + column + QStringLiteral(" IS NULL)");
                if (!beyond.isEmpty())
                    after << QLatin1Char('(') +
                                 (equal + QStringList{beyond}).join(QStringLiteral(" AND ")) +
                                 QLatin1Char(')');
                equal << (null ? column + QStringLiteral(" IS NULL")
                               : compared + QStringLiteral(" = ") + param(i));
            }
            // Runs: strictly after the last run read (but from a run not read yet).
            if (!runs || lastIncluded)
                after << QLatin1Char('(') + equal.join(QStringLiteral(" AND ")) + QLatin1Char(')');
            conditions << (after.isEmpty() ? QStringLiteral("0 = 1")
                                           : QLatin1Char('(') + after.join(QStringLiteral(" OR ")) +
                                                 QLatin1Char(')'));
        }
        // The last window too ends at a bound (beyond every key), so that every window's
        // statement has the form whose plan was looked at (see Connection::openByKeys): a plan
        // for a key only bounded below may take a condition's index and sort the keys.
        if (windows) {
            values.insert(QString::fromLatin1(Cursor::WindowEndParam),
                          windows->open ? std::numeric_limits<qint64>::max() : windows->end);
            conditions << first + QStringLiteral(" < ") + QLatin1String(Cursor::WindowEndParam);
        }
        PagedSelect page = select;
        page.keys = keys;
        page.rowKey.clear();
        page.where = conditions.join(QStringLiteral(" AND "));
        return page.statement();
    }

    // The next window, once a window's statements have read it to its end: as wide as the
    // time its statements took allows (a window read in a fraction of a page is widened).
    void nextWindow() {
        Windows& w = *windows;
        if (w.spent < Cursor::PageMs / 8)
            w.width = std::min(w.width * 4, kMostWindow);
        else if (w.spent < Cursor::PageMs / 2)
            w.width = std::min(w.width * 2, kMostWindow);
        else if (w.spent > Cursor::PageMs)
            w.width = std::max(w.width / 2, kLeastWindow);
        w.spent = 0;
        last = {QVariant(w.end)};
        lastIncluded = true;
        anyRead = true;
        phase = Phase::After;
        w.from = w.end;
        if (w.end > w.highest)
            w.open = true;
        else
            w.end += w.width;
    }

    // A window whose statement worked a page's time without a key: half of what was left of
    // it, or the last window given an end; false when it cannot be narrowed further.
    bool narrowWindow() {
        Windows& w = *windows;
        w.width = std::max(w.width / 2, kLeastWindow);
        if (w.open) {
            w.open = false;
            w.end = w.from + w.width;
            return true;
        }
        const qint64 left = w.end - w.from;
        if (left <= 1)
            return false;
        w.end = w.from + left / 2;
        return true;
    }

    // Keys a window starts with; the least and most it narrows or widens to.
    static constexpr qint64 kFirstWindow = 4096;
    static constexpr qint64 kLeastWindow = 16;
    static constexpr qint64 kMostWindow = qint64(1) << 40;
};

namespace {

// Rows up to which a cursor puts its rows in order on its own thread; more are sorted on
// another, so that the list's window goes on meanwhile.
constexpr size_t kSortHereRows = 20000;
// Rows a call with a time limit hands over at most.
constexpr int kHandOverRows = 8192;
// Keys whose rows one statement reads.
constexpr size_t kKeysPerStatement = 128;
// Keys whose rows are read before the rest of the keys is sorted.
constexpr size_t kFirstKeys = 8 * 128;
// Rows a page reads between two looks at the clock (a power of two).
constexpr int kRowsPerClockLook = 16;

// The lowest value a column of the declared type holds but NULL, as a parameter compared
// with it: the empty text where the type gives the column text affinity (its values are
// texts, each at or after it in any collation), else minus infinity (below every number, and
// texts and blobs sort after numbers).
QVariant lowestValueOf(const QString& declaredType) {
    const QString type = declaredType.toUpper();
    const bool text =
        !type.contains(QLatin1String("INT")) &&
        (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) ||
         type.contains(QLatin1String("TEXT")));
    return text ? QVariant(QStringLiteral("")) : QVariant(-std::numeric_limits<double>::infinity());
}

// A row key's value as one text (a number and a text of the same digits differ), to find
// the row read for it.
QString keyText(const QVariant& value) {
    return QString::number(value.typeId()) + QLatin1Char(':') + value.toString();
}

// Whether a row key's value is the one given: an integer as a number, else by keyText.
class SameKey {
public:
    explicit SameKey(const QVariant& key)
        : m_key(key),
          m_number(key.typeId() == QMetaType::LongLong),
          m_text(m_number ? QString() : keyText(key)) {}
    bool operator()(const QVariant& value) const {
        return m_number ? value.typeId() == QMetaType::LongLong &&
                              value.toLongLong() == m_key.toLongLong()
                        : keyText(value) == m_text;
    }

private:
    QVariant m_key;
    bool m_number;
    QString m_text;
};

}  // namespace

// The limit on the work of the statement a cursor steps, while one lives: SQLite's progress
// handler stops the statement (SQLITE_INTERRUPT, reached) once it has worked limitMs of the
// thread's processor time since its last row, or since restart when none came; a wait for
// another workstation's lock, or for the processor on a busy machine, is no work. With a
// slice, a statement that handed over a row since restart is stopped too once the slice has
// run out (sliceOut): its page ends at that row, within the slice, however slowly the rows
// come; so it is once its page has held its statement pageMs (pageOut), the read going on with
// the next page. Looked at every kInstructionsPerLook instructions; nothing while not armed.
struct Connection::StepLimit {
    StepLimit(Connection& connection, qint64 ms)
        : connection(connection), previous(connection.m_stepLimit), limitMs(ms) {
        connection.m_stepLimit = this;
        restart();
    }
    ~StepLimit() { connection.m_stepLimit = previous; }
    StepLimit(const StepLimit&) = delete;
    StepLimit& operator=(const StepLimit&) = delete;

    void restart() {
        base = sliceWorkMs();
        rowsAtBase = rows;
        handedAtRestart = handed;
        reached = false;
        sliceOut = false;
        pageOut = false;
    }
    void rowCame() { ++rows; }
    void rowHanded() { ++handed; }

    Connection& connection;
    StepLimit* previous;
    qint64 limitMs;
    qint64 base = 0;
    quint64 rows = 0;
    quint64 rowsAtBase = 0;
    bool reached = false;
    bool armed = true;
    const SliceTimer* slice = nullptr;
    qint64 sliceMs = -1;
    quint64 handed = 0;
    quint64 handedAtRestart = 0;
    bool sliceOut = false;
    const SliceTimer* page = nullptr;
    qint64 pageMs = -1;
    bool pageOut = false;
};

int Connection::stepProgress(void* self) {
    StepLimit* limit = static_cast<Connection*>(self)->m_stepLimit;
    if (!limit || !limit->armed)
        return 0;
    if (limit->slice && limit->handed != limit->handedAtRestart &&
        limit->slice->elapsed() >= limit->sliceMs) {
        limit->reached = limit->sliceOut = true;
        return 1;
    }
    if (limit->page && limit->handed != limit->handedAtRestart &&
        limit->page->elapsed() >= limit->pageMs) {
        limit->reached = limit->pageOut = true;
        return 1;
    }
    const qint64 now = sliceWorkMs();
    if (limit->rows != limit->rowsAtBase) {
        limit->rowsAtBase = limit->rows;
        limit->base = now;
        return 0;
    }
    if (now - limit->base < limit->limitMs)
        return 0;
    limit->reached = true;
    return 1;
}

// The rows of a cursor that orders them itself: held back as read until every one is in,
// their keys taken and put in order, and handed over in that order. For a short list all of
// it happens here once the last row is in; a long one's rows go to a thread of their own as
// they are read, which takes their keys meanwhile and sorts them once the last is in (a
// cursor ended early stops it and waits for it). Where the rows held are only the row keys
// and the order's values (ByKey), the rows themselves are then read by their keys, a short
// statement for each slice of keys in the order.
struct Cursor::Sorting {
    struct ByKey {
        // The statement of the rows whose keys its parameter KeysParam lists, and its values.
        QString jet;
        Params params;
        // The row key's column among the rows', and the order's.
        int keyField = -1;
        std::vector<RowOrder::Field> rowFields;
        // The keys are read by one statement tried for a page's time (see openByKeys); the
        // list with its condition written so that no index serves it, whose keys are read in
        // windows when the try runs out, and its values.
        bool tried = false;
        std::optional<PagedSelect> unindexed;
        Params unindexedParams;
    };
    explicit Sorting(std::vector<RowOrder::Field> fields) : order(std::move(fields)) {}
    ~Sorting() { stop(); }

    // Takes the keys of rows and keeps the rows, in the order read.
    void take(std::vector<Row>& rows) {
        for (Row& row : rows) {
            if (cancel.load(std::memory_order_relaxed))
                return;
            order.add(row);
            keyed.push_back(std::move(row));
        }
        rows.clear();
    }
    // Gives the rows held to the thread, started once they are more than a short list.
    void feed(bool force) {
        if (!worker.joinable()) {
            if (!force && held.size() <= kSortHereRows)
                return;
            worker = std::thread([this] { work(); });
        }
        given += held.size();
        {
            const std::lock_guard<std::mutex> lock(mutex);
            batches.push_back(std::move(held));
        }
        held = {};
        more.notify_one();
    }
    // Every row is in: sorted here for a short list, else by the thread.
    void seal() {
        if (worker.joinable() || held.size() > kSortHereRows) {
            feed(true);
            {
                const std::lock_guard<std::mutex> lock(mutex);
                allIn = true;
            }
            more.notify_one();
            return;
        }
        take(held);
        permutation = order.sorted();
        sorted = true;
    }
    void work() {
        for (;;) {
            std::vector<Row> batch;
            {
                std::unique_lock<std::mutex> lock(mutex);
                more.wait(lock, [this] { return cancel || allIn || !batches.empty(); });
                if (cancel)
                    return;
                if (batches.empty())
                    break;
                batch = std::move(batches.front());
                batches.pop_front();
            }
            take(batch);
        }
        // Rows read by their keys are shown from the first keys in the order on, before the
        // rest is sorted.
        // The kept key's slice too, found before the rest is sorted.
        std::vector<int> result = byKey ? order.sorted(
                                              &cancel, kFirstKeys,
                                              [this](std::vector<int> first) {
                                                  const std::lock_guard<std::mutex> lock(mutex);
                                                  firstPart = std::move(first);
                                                  done.notify_all();
                                              },
                                              keptIndex(), kKeysPerStatement,
                                              [this](RowOrder::Slice slice) {
                                                  const std::lock_guard<std::mutex> lock(mutex);
                                                  keptSlice = std::move(slice);
                                                  keptReady = true;
                                                  done.notify_all();
                                              })
                                        : order.sorted(&cancel);
        const std::lock_guard<std::mutex> lock(mutex);
        permutation = std::move(result);
        sorted = true;
        done.notify_all();
    }
    // The index (as added) of the key kept (keptKey), -1 when none or not among them.
    int keptIndex() const {
        if (keptKey.isNull())
            return -1;
        const SameKey kept(keptKey);
        for (size_t i = 0; i < keyed.size(); ++i) {
            if (kept(keyed[i].front()))
                return static_cast<int>(i);
        }
        return -1;
    }
    // The rows (or keys) read so far, on the cursor's thread.
    size_t heldRows() const { return given + held.size(); }
    void stop() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            cancel = true;
        }
        more.notify_all();
        if (worker.joinable())
            worker.join();
    }

    RowOrder order;
    // Rows read and not yet given to be keyed (the cursor's thread's), and how many were
    // given to the thread.
    std::vector<Row> held;
    size_t given = 0;
    // Rows whose keys are taken, in the order read (the thread's until it has sorted them).
    std::vector<Row> keyed;
    std::thread worker;
    std::mutex mutex;
    std::condition_variable more;
    std::condition_variable done;
    std::deque<std::vector<Row>> batches;
    bool allIn = false;
    std::atomic<bool> cancel{false};
    // Every row is in (seal was called).
    bool sealed = false;
    bool sorted = false;
    std::vector<int> permutation;
    // The first of permutation, known before the rest is sorted (the thread's until then).
    std::vector<int> firstPart;
    // The kept row's key (set before seal), and its place and slice in the order, known
    // before the rest is sorted (keptReady; the thread's until then).
    QVariant keptKey;
    RowOrder::Slice keptSlice;
    bool keptReady = false;
    // The next row to hand over, counted in the order.
    size_t next = 0;
    std::optional<ByKey> byKey;
    // Keys read by one statement, not in pages: those seen, whether one repeats, and the
    // rows held whose keys are looked at.
    QSet<qint64> seenNumbers;
    QSet<QString> seenTexts;
    bool repeats = false;
    size_t checked = 0;
};

// How many rows of the kept part are read before the rows before it: a screen of them.
constexpr int kKeptFirstRows = 200;

// The kept row's part of a read (see keepRow). Read in pages: after the list's first rows, the
// pages from the kept row's keys on (the kept part's position), as many rows as a list shows
// first; then the pages before it, each row put before the kept part, up to its keys (bound);
// then the kept part's pages go on. Read by the keys ordered here: once they are ordered, the
// rows of the slice of keys from the kept key's place on, then those of the keys before it,
// then the rest.
struct Cursor::Split {
    // The kept row's values, by upper-case column name.
    QHash<QString, QVariant> kept;
    // Read in pages (else by the keys ordered here).
    bool paged = false;
    // Whether the kept part was placed, or found needless: nothing is looked for any more.
    bool settled = false;
    // While the rows before the kept part are read, they are put at from, before it.
    bool apart = false;
    int from = -1;
    Inserted inserted;
    // Pages: the keys the rows before the kept part end at, and where the kept part's pages
    // stand meanwhile.
    std::vector<QVariant> bound;
    Pages::Position keptPart;
    // By keys: the place of the kept key in the order, and the key after the kept part's first
    // slice.
    size_t keptPlace = 0;
    size_t keptNext = 0;
    // Pages: the kept part's first rows are being read; the rows before the kept part are all
    // read; the kept part's pages reached the end of the list.
    bool readingKept = false;
    bool beforeDone = false;
    bool keptEnded = false;
    // Where the kept part's rows begin in the result (-1: none read yet), and how many of them
    // were looked at for the kept row.
    int keptBegin = -1;
    size_t lookedAt = 0;

    // Whether the kept part's rows read so far hold the kept row (its row key's values).
    bool keptRead(const Cursor& cursor) {
        const std::vector<Row>& rows = cursor.m_result->rows;
        const std::vector<int>& fields = cursor.m_pages->rowKeyFields;
        for (; lookedAt < rows.size(); ++lookedAt) {
            const Row& row = rows[lookedAt];
            if (std::all_of(fields.begin(), fields.end(), [&](int field) {
                    return row.at(static_cast<size_t>(field)) ==
                           kept.value(cursor.m_result->names[field].toUpper());
                }))
                return true;
        }
        return false;
    }

    // Pages: reads the kept part's first rows, after the list's first rows, and puts them at
    // the end, up to the kept row (its run read whole); the rows before them are read next.
    // Where its pages cannot go on alone (they would be read as one statement), the kept part
    // is given up: the list is read as without it.
    static int readFirst(Cursor& cursor, int maxMs) {
        Split& split = *cursor.m_split;
        Pages& pages = *cursor.m_pages;
        std::vector<Row>& rows = cursor.m_result->rows;
        Pages::Position before = pages.take();
        const bool toEnd = std::exchange(pages.toEnd, false);
        pages.resume(std::move(split.keptPart));
        if (split.keptBegin < 0) {
            split.keptBegin = static_cast<int>(rows.size());
            split.lookedAt = rows.size();
        }
        const size_t size = static_cast<size_t>(split.keptBegin);
        split.readingKept = true;
        int read = 0;
        std::exception_ptr failure;
        try {
            read = cursor.fetchPaged(kKeptFirstRows, maxMs);
        } catch (...) {
            failure = std::current_exception();
        }
        split.readingKept = false;
        if (pages.toEnd || cursor.m_stmt) {
            cursor.endStatement();
            for (size_t i = size; i < rows.size(); ++i)
                pages.forget(rows[i]);
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(size), rows.end());
            pages.take();
            pages.resume(std::move(before));
            pages.toEnd = toEnd;
            cursor.m_split.reset();
            if (failure)
                std::rethrow_exception(failure);
            return 0;
        }
        split.keptPart = pages.take();
        pages.resume(std::move(before));
        pages.toEnd = toEnd;
        if (split.keptRead(cursor) || split.keptEnded) {
            split.settled = true;
            if (rows.size() > size) {
                split.apart = true;
                split.from = static_cast<int>(size);
            }
        }
        if (failure)
            std::rethrow_exception(failure);
        return read;
    }

    // Pages: the rows before the kept part are all read (they reached its keys, or the end of
    // the list): its pages go on, their rows put at the end.
    static void toKeptPart(Cursor& cursor) {
        Split& split = *cursor.m_split;
        Pages& pages = *cursor.m_pages;
        split.beforeDone = true;
        split.apart = false;
        split.settled = true;
        pages.toEnd = false;
        pages.resume(std::move(split.keptPart));
        if (split.keptEnded)
            cursor.finish();
    }

    // Whether the pages read the kept part apart from the rows before it: the rest of the list
    // is then not read by its row key (that would list the kept part again).
    static bool pagesApart(const Cursor& cursor) {
        return cursor.m_split && cursor.m_split->paged && !cursor.m_split->beforeDone;
    }

    // The row put last (the last before the kept part while rows are put before it).
    static const Row& lastPut(const Cursor& cursor) {
        const Split* split = cursor.m_split.get();
        const std::vector<Row>& rows = cursor.m_result->rows;
        return split && split->apart ? rows[static_cast<size_t>(split->from - 1)] : rows.back();
    }
};

Cursor::Cursor(Connection* connection, QString sql, sqlite3_stmt* stmt,
               std::shared_ptr<ResultSet> result)
    : m_connection(connection), m_sql(std::move(sql)), m_stmt(stmt), m_result(std::move(result)) {
    m_connection->m_cursors.append(this);
}

namespace {

// How many rows (or keys) held to be ordered a cursor lets go on a thread of the pool, not
// its own: freeing a long list's keys takes tens of milliseconds, which the window's thread
// (a title clicked again, a read stopped by a write) should not wait for. A cursor's rows come
// from statements and hold no variant kept apart, so any thread may free them.
constexpr size_t kReleaseElsewhereRows = 4096;

template <class State>
void releaseElsewhere(std::unique_ptr<State> state) {
    if (!state)
        return;
    auto held = std::make_shared<std::unique_ptr<State>>(std::move(state));
    QThreadPool::globalInstance()->start([held] { held->reset(); });
}

}  // namespace

Cursor::~Cursor() {
    finish();
    releaseState();
}

void Cursor::put(Row&& row) {
    std::vector<Row>& rows = m_result->rows;
    if (!m_split || !m_split->apart) {
        rows.push_back(std::move(row));
        return;
    }
    Split& split = *m_split;
    rows.insert(rows.begin() + split.from, std::move(row));
    if (split.inserted.count == 0)
        split.inserted.at = split.from;
    ++split.inserted.count;
    ++split.from;
}

void Cursor::keepRow(const QStringList& names, const Row& row) {
    if (m_done || (!m_pages && !m_sorting))
        return;
    auto split = std::make_unique<Split>();
    for (int i = 0; i < names.size(); ++i)
        split->kept.insert(names[i].toUpper(), row.at(static_cast<size_t>(i)));
    if (m_pages && !m_sorting) {
        // The kept part's pages start at the kept row's keys in the new order (its run's).
        Pages& pages = *m_pages;
        for (const PagedSelect::Key& key : std::as_const(pages.keys)) {
            const auto value = split->kept.constFind(keyColumnName(key.column).toUpper());
            if (value == split->kept.constEnd())
                return;
            split->bound.push_back(*value);
        }
        split->keptPart.phase = Pages::Phase::After;
        split->keptPart.last = split->bound;
        split->keptPart.anyRead = true;
        split->keptPart.lastIncluded = true;
        split->paged = true;
    }
    m_split = std::move(split);
}

int Cursor::keptFrom() const {
    return m_split && m_split->apart ? m_split->from : -1;
}

Cursor::Inserted Cursor::takeInserted() {
    return m_split ? std::exchange(m_split->inserted, Inserted{}) : Inserted{};
}

void Cursor::releaseState() {
    // A short list's state goes here and now; a long one's keys, its pages' table of the keys
    // seen with them, elsewhere (its sorting thread stopped there).
    if ((m_sorting && m_sorting->heldRows() >= kReleaseElsewhereRows) ||
        (m_pages && static_cast<size_t>(m_pages->seenTexts.size()) >= kReleaseElsewhereRows)) {
        releaseElsewhere(std::move(m_sorting));
        releaseElsewhere(std::move(m_pages));
    }
    m_sorting.reset();
    m_pages.reset();
}

void Cursor::endStatement() {
    if (!m_stmt)
        return;
    m_connection->release(m_sql, m_stmt);
    m_stmt = nullptr;
}

void Cursor::finish() {
    // A cursor that orders its rows still has them to hand over once the database has
    // given them all.
    if (!m_sorting)
        m_done = true;
    if (m_readEnded)
        return;
    m_readEnded = true;
    m_connection->m_cursors.removeOne(this);
    endStatement();
}

void Cursor::readRow() {
    // Rows held back have the result's columns, or the keys' only when the rows are read by
    // their keys.
    if (!m_sorting) {
        put(Row::fromStatement(m_stmt, static_cast<int>(m_result->names.size())));
        return;
    }
    m_sorting->held.push_back(Row::fromStatement(m_stmt, sqlite3_column_count(m_stmt)));
}

bool Cursor::stepRow() {
    const bool first = !m_started;
    const int rc = m_started ? sqlite3_step(m_stmt) : m_connection->firstStep(m_stmt, m_sql);
    m_started = true;
    if (rc == SQLITE_ROW) {
        readRow();
        return true;
    }
    endStep(rc, first);
    return false;
}

void Cursor::endStep(int rc, bool first) {
    const QString message = m_connection->failureText();
    if (rc != SQLITE_DONE) {
        noteFailure(rc, message, m_connection->m_path);
        const DbError failure(message, m_sql, rc);
        if (keptForRetry(rc, first, failure))
            throw failure;
        finish();
        m_failure = failure;
        throw *m_failure;
    }
    finish();
}

bool Cursor::keptForRetry(int rc, bool first, const DbError& failure) {
    if ((rc & 0xff) != SQLITE_BUSY || !first || !briefAttemptUnderWay() || !m_stmt)
        return false;
    sqlite3_reset(m_stmt);
    m_started = false;
    m_lockMet = failure;
    if (m_pages) {
        m_pages->pageTimer.start();
        m_pages->cpuAtStart = sliceWorkMs();
    }
    return true;
}

void Cursor::giveUp() {
    if (!m_lockMet)
        return;
    m_failure = std::move(m_lockMet);
    m_lockMet.reset();
    m_done = true;
    finish();
}

void Cursor::stopForWrite() {
    // A statement prepared and not yet stepped holds no lock and reads the moment it starts.
    if (!m_stmt || !m_started || m_readEnded)
        return;
    endStatement();
    m_restartDue = true;
}

bool Cursor::waitsForTransaction() const {
    return m_waited && !m_done && m_connection->inTransaction();
}

void Cursor::restart() {
    m_restartDue = false;
    std::unique_ptr<Cursor> fresh = m_select ? m_connection->openPagedCursor(*m_select, m_params)
                                             : m_connection->openCursor(m_jet, m_params);
    // The old read's sorting (and its thread) ends before the new one's is taken.
    releaseState();
    m_pages = std::move(fresh->m_pages);
    m_sorting = std::move(fresh->m_sorting);
    m_sql = fresh->m_sql;
    m_stmt = std::exchange(fresh->m_stmt, nullptr);
    m_result = fresh->m_result;
    m_done = fresh->m_done;
    m_readEnded = fresh->m_readEnded;
    m_started = fresh->m_started;
    m_failure = fresh->m_failure;
    m_lockMet.reset();
    // The new read is of the statement as it was opened: no row kept apart.
    m_split.reset();
    // One cursor of the two stays among the connection's open ones: this, unless it is read.
    fresh->m_readEnded = true;
    m_connection->m_cursors.removeOne(fresh.get());
    if (m_readEnded)
        m_connection->m_cursors.removeOne(this);
    ++m_restarts;
}

int Cursor::fetch(int maxRows, int maxMs) {
    const LockWaitScope statement;
    m_lockMet.reset();
    m_waited = false;
    // A slice read inside a transaction would take in its writes, which may yet be undone.
    if (!m_done && (maxRows >= 0 || maxMs >= 0) && m_connection->inTransaction()) {
        m_waited = true;
        return 0;
    }
    if (m_restartDue) {
        try {
            restart();
        } catch (const DbError& e) {
            m_failure = e;
            m_done = true;
            finish();
            throw;
        }
    }
    if (m_sorting)
        return fetchSorted(maxRows, maxMs);
    if (m_pages)
        return fetchPaged(maxRows, maxMs);
    SliceTimer timer;
    timer.start();
    int read = 0;
    // A call reads one row at least, however short its slice.
    while (m_stmt && (maxRows < 0 || read < maxRows) &&
           (maxMs < 0 || read == 0 || timer.elapsed() < maxMs)) {
        if (stepRow())
            ++read;
    }
    return read;
}

void Cursor::startPage() {
    Params values;
    const QString jet = m_pages->pageStatement(values);
    const QString sql = m_connection->translate(jet);
    sqlite3_stmt* stmt = m_connection->prepare(sql, jet);
    try {
        m_connection->bind(stmt, values, sql);
    } catch (...) {
        m_connection->release(sql, stmt);
        throw;
    }
    m_sql = sql;
    m_stmt = stmt;
    m_started = false;
    m_pages->pageTimer.start();
    m_pages->cpuAtStart = sliceWorkMs();
}

bool Cursor::paged() const {
    // Keys read by one statement only tried for a page's time are a page too.
    if (!m_pages)
        return m_sorting && m_sorting->byKey && m_sorting->byKey->tried;
    if (m_pages->runCursor)
        return m_pages->runCursor->paged();
    return !m_pages->toEnd;
}

namespace {

// How long a page keeps its statement, and with it the file's read lock that another
// workstation's write waits for, counted from the statement's start: the page ends at the
// first row it reads past this, or at the last row it handed over while its next row is slow
// to come (see StepLimit).
constexpr qint64 kPageHoldMs = 40;

}  // namespace

int Cursor::fetchPaged(int maxRows, int maxMs) {
    SliceTimer timer;
    timer.start();
    int read = 0;
    Pages& pages = *m_pages;
    // The kept part's first rows once the list's first rows are in (an earlier call's).
    // (A split of the keys' pages of a read by its row key is the sorting's, not theirs.)
    Split* const split = m_split && m_split->paged ? m_split.get() : nullptr;
    if (split && !split->settled && !split->readingKept && !split->beforeDone && !m_stmt &&
        !m_readEnded && !m_result->rows.empty() && !pages.runCursor)
        return Split::readFirst(*this, maxMs);
    const int keyCount = static_cast<int>(pages.keyFields.size());
    // A statement read to its end (toEnd) is never stopped; inside a transaction (a read of
    // every row left, which the transaction's own lock holds anyway) neither.
    Connection::StepLimit limit(*m_connection, Cursor::PageMs);
    limit.armed = !pages.toEnd && !m_connection->inTransaction();
    if (maxMs >= 0) {
        limit.slice = &timer;
        limit.sliceMs = maxMs;
    }
    limit.page = &pages.pageTimer;
    limit.pageMs = kPageHoldMs;
    const auto take = [&] {
        readRow();
        ++read;
        ++pages.taken;
        limit.rowHanded();
    };
    // Ends the page's statement at its current row, whose keys the next page starts at.
    const auto endPage = [&] {
        for (int k = 0; k < keyCount; ++k)
            pages.last[static_cast<size_t>(k)] =
                columnValue(m_stmt, pages.keyFields[static_cast<size_t>(k)]);
        pages.anyRead = true;
        pages.lastIncluded = false;
        if (pages.windows) {
            pages.windows->from = pages.last.front().toLongLong();
            pages.windows->spent += sliceWorkMs() - pages.cpuAtStart;
        }
        endStatement();
    };
    const auto notUnique = [&] {
        pages.notUnique = true;
        qWarning().noquote() << "Klucz wiersza listy nie jest jednoznaczny, reszta czytana "
                                "jednym zapytaniem:"
                             << m_sql;
        pages.toEnd = true;
    };
    // Whether the call has moved the read on (a row past the one the last page ended at, a
    // run handed over, or a statement ended): until then the slice does not end it, so that a
    // slice spent before the first step, however short, never leaves the read where it was.
    bool movedOn = false;
    // Runs: the run held, complete, in the whole order.
    const auto handRun = [&] {
        if (pages.run.empty())
            return;
        RowOrder order(pages.runOrder);
        for (const Row& row : pages.run)
            order.add(row);
        for (const int i : order.sorted()) {
            put(std::move(pages.run[static_cast<size_t>(i)]));
            ++read;
            ++pages.taken;
            limit.rowHanded();
        }
        pages.run.clear();
        movedOn = true;
    };
    try {
        // The clock is read every few rows: reading it costs a tenth of a row's read.
        int steps = 0;
        const auto clockDue = [&steps] { return (steps & (kRowsPerClockLook - 1)) == 0; };
        while (!m_readEnded && (maxRows < 0 || read < maxRows) &&
               (maxMs < 0 || !movedOn || !clockDue() || timer.elapsed() < maxMs)) {
            ++steps;
            if (pages.runCursor) {
                if (!readRunRows(maxRows < 0 ? -1 : maxRows - read,
                                 maxMs < 0 ? -1 : std::max<qint64>(0, maxMs - timer.elapsed()),
                                 read))
                    break;
                movedOn = true;
                steps = 0;
                continue;
            }
            if (!m_stmt) {
                ++pages.page;
                pages.statementRows = 0;
                pages.taken = 0;
                startPage();
                limit.restart();
                limit.armed = !pages.toEnd && !m_connection->inTransaction();
            }
            const bool first = !m_started;
            // The page holds its statement from its first step on.
            if (first)
                pages.pageTimer.start();
            const int rc =
                m_started ? sqlite3_step(m_stmt) : m_connection->firstStep(m_stmt, m_sql);
            m_started = true;
            if (rc == SQLITE_ROW) {
                limit.rowCame();
                // The rows before the kept part end at its keys (its run's).
                if (split && !split->readingKept && !split->beforeDone &&
                    (!pages.runs || pages.run.empty() || !pages.inRun(m_stmt)) &&
                    pages.compareTo(m_stmt, split->bound) >= 0) {
                    handRun();
                    endStatement();
                    Split::toKeptPart(*this);
                    movedOn = true;
                    steps = 0;
                    continue;
                }
                // A page after another starts at the row the last one ended at, read then;
                // another row with all its keys shows they are not unique.
                if (pages.statementRows++ == 0)
                    pages.atBoundary = pages.phase == Pages::Phase::After && !pages.lastIncluded;
                if (pages.atBoundary)
                    pages.atBoundary = pages.atLast(m_stmt);
                if (pages.runs) {
                    // A row of another run completes the one held.
                    if (!pages.run.empty() && !pages.inRun(m_stmt))
                        handRun();
                    const Pages::Reading reading =
                        pages.toEnd ? Pages::Reading::New : pages.reading(m_stmt);
                    if (reading == Pages::Reading::NotUnique)
                        notUnique();
                    if (reading != Pages::Reading::Again)
                        pages.run.push_back(
                            Row::fromStatement(m_stmt, static_cast<int>(m_result->names.size())));
                    if (!pages.toEnd && clockDue() && pages.pageTimer.elapsed() >= kPageHoldMs &&
                        !endAfterRun() && !readRunByKeys())
                        pages.toEnd = true;
                    continue;
                }
                if (!pages.atBoundary || pages.statementRows > 1)
                    movedOn = true;
                if (pages.toEnd) {
                    take();
                } else if (pages.atBoundary) {
                    if (pages.statementRows > 1) {
                        notUnique();
                        take();
                    }
                } else {
                    switch (pages.reading(m_stmt)) {
                        case Pages::Reading::New:
                            take();
                            break;
                        case Pages::Reading::Again:
                            // Moved behind the pages read: listed where it was read first.
                            break;
                        case Pages::Reading::NotUnique:
                            notUnique();
                            take();
                            break;
                    }
                }
                pages.phase = Pages::Phase::After;
                if (!pages.toEnd && clockDue() && pages.pageTimer.elapsed() >= kPageHoldMs)
                    endPage();
                continue;
            }
            if ((rc & 0xff) == SQLITE_INTERRUPT && limit.reached) {
                // The slice is over: the page ends at the last row it handed over.
                if (limit.sliceOut) {
                    pageStopped();
                    break;
                }
                if (!pageStopped())
                    return read;
                movedOn = true;
                limit.armed = !pages.toEnd;
                // A statement ended: the clock is looked at before the next one.
                steps = 0;
                continue;
            }
            if (rc != SQLITE_DONE) {
                const QString message = m_connection->failureText();
                noteFailure(rc, message, m_connection->m_path);
                const DbError failure(message, m_sql, rc);
                keptForRetry(rc, first, failure);
                throw failure;
            }
            if (pages.windows)
                pages.windows->spent += sliceWorkMs() - pages.cpuAtStart;
            handRun();
            endStatement();
            if (pages.windows && !pages.windows->open) {
                pages.nextWindow();
            } else if (pages.next != Pages::Phase::First) {
                pages.phase = pages.next;
            } else if (split && split->readingKept) {
                split->keptEnded = true;
                break;
            } else if (split && !split->beforeDone) {
                Split::toKeptPart(*this);
            } else {
                finish();
            }
            // Statements that give few rows or none (windows of keys a condition leaves out)
            // each end here: the clock is looked at before the next one, not after several.
            steps = 0;
            movedOn = true;
        }
    } catch (const DbError& e) {
        if (m_lockMet)
            throw;
        m_failure = e;
        finish();
        throw;
    } catch (...) {
        finish();
        throw;
    }
    // No statement, and no lock, stays open between two calls (but one read to its end). One
    // not stepped yet holds none and has no row to end at.
    if (!pages.toEnd && m_stmt && m_started) {
        // A run not complete is read again by the next page.
        if (!pages.runs) {
            endPage();
        } else if (!endAfterRun()) {
            pages.discardRun();
            endStatement();
        }
    }
    return read;
}

bool Cursor::endAfterRun() {
    Pages& pages = *m_pages;
    if (pages.taken == 0)
        return false;
    pages.discardRun();
    const Row& row = Split::lastPut(*this);
    for (size_t k = 0; k < pages.keyFields.size(); ++k)
        pages.last[k] = row.at(static_cast<size_t>(pages.keyFields[k]));
    pages.anyRead = true;
    pages.lastIncluded = false;
    pages.phase = Pages::Phase::After;
    endStatement();
    return true;
}

bool Cursor::readRunByKeys() {
    Pages& pages = *m_pages;
    if (pages.run.empty())
        return false;
    std::vector<QVariant> values;
    for (const int field : pages.keyFields)
        values.push_back(pages.run.front().at(static_cast<size_t>(field)));
    pages.discardRun();
    endStatement();
    // The rows equal to the run on its keys, in the whole order.
    PagedSelect run = pages.select;
    Params params = pages.params;
    QStringList equal;
    for (size_t k = 0; k < values.size(); ++k) {
        const QString& column = pages.keys[static_cast<int>(k)].column;
        if (values[k].isNull()) {
            equal << column + QStringLiteral(" IS NULL");
            continue;
        }
        const QString param = QLatin1String(RunKeyParam) + QString::number(k + 1);
        equal << run.compared(column) + QStringLiteral(" = ") + param;
        params.insert(param, values[k]);
    }
    run.andWhere(equal.join(QStringLiteral(" AND ")));
    std::unique_ptr<Cursor> cursor;
    try {
        cursor = m_connection->openByKeys(run, params);
    } catch (const DbError& e) {
        qWarning().noquote() << "Przebiegu listy nie da się czytać po kluczu wiersza:" << e.what();
    }
    if (!cursor) {
        qWarning().noquote() << "Przebieg listy dłuższy niż strona, reszta czytana jednym "
                                "zapytaniem:"
                             << m_sql;
        return false;
    }
    cursor->m_jet = run.statement();
    cursor->m_params = params;
    cursor->m_select = run;
    pages.runCursor = std::move(cursor);
    pages.runValues = std::move(values);
    pages.runResult = nullptr;
    return true;
}

bool Cursor::readRunRows(int maxRows, qint64 maxMs, int& read) {
    Pages& pages = *m_pages;
    Cursor& run = *pages.runCursor;
    // The run's cursor limits its own statements; this page's limit is not theirs.
    Connection::StepLimit none(*m_connection, Cursor::PageMs);
    none.armed = false;
    try {
        run.fetch(maxRows, static_cast<int>(maxMs));
    } catch (const DbError& e) {
        // Another workstation's lock met in a brief try: tried again at the next fetch.
        if (run.metLock())
            m_lockMet = e;
        throw;
    }
    // A write of this workstation read the run again from its first row: the rows handed over
    // are met again and skipped.
    if (run.m_result.get() != pages.runResult) {
        pages.runResult = run.m_result.get();
        pages.runHanded = 0;
    }
    std::vector<Row>& rows = run.m_result->rows;
    for (; pages.runHanded < rows.size(); ++pages.runHanded) {
        Row& row = rows[pages.runHanded];
        // One read before, its keys since moved into the run, is listed where it was read.
        if (pages.readBefore(row))
            continue;
        put(std::move(row));
        ++read;
    }
    if (!run.atEnd())
        return false;
    // The run is read: the pages go on after it.
    pages.last = pages.runValues;
    pages.anyRead = true;
    pages.lastIncluded = false;
    pages.phase = Pages::Phase::After;
    pages.runCursor.reset();
    return true;
}

bool Cursor::pageStopped() {
    Pages& pages = *m_pages;
    // What runs from here (the statements of a read by the row key) has no limit.
    m_connection->m_stepLimit->armed = false;

    if (pages.windows)
        pages.windows->spent += sliceWorkMs() - pages.cpuAtStart;
    if (pages.runs) {
        // After the last complete run; a run the page could not read whole, by its row key.
        if (endAfterRun() || readRunByKeys())
            return true;
        endStatement();
        if (!Split::pagesApart(*this) && switchToKeys())
            return false;
        qWarning().noquote() << "Strona listy nie dała wiersza w swoim czasie, reszta czytana "
                                "jednym zapytaniem:"
                             << m_sql;
        pages.toEnd = true;
        return true;
    }
    endStatement();
    if (pages.taken > 0) {
        // The last row handed over: the rows moved behind the pages read that came after it
        // are met again and skipped.
        const Row& row = m_sorting ? m_sorting->held.back() : Split::lastPut(*this);
        for (size_t k = 0; k < pages.keyFields.size(); ++k)
            pages.last[k] = row[static_cast<size_t>(pages.keyFields[k])];
        pages.anyRead = true;
        pages.lastIncluded = false;
        if (pages.windows)
            pages.windows->from = pages.last.front().toLongLong();
        return true;
    }
    if (pages.windows) {
        if (pages.narrowWindow())
            return true;
    } else if (!m_sorting && !Split::pagesApart(*this) && switchToKeys()) {
        // m_pages is now the keys' read.
        return false;
    }
    qWarning().noquote() << "Strona listy nie dała wiersza w swoim czasie, reszta czytana "
                            "jednym zapytaniem:"
                         << m_sql;
    pages.toEnd = true;
    return true;
}

int Cursor::fetchSorted(int maxRows, int maxMs) {
    SliceTimer timer;
    timer.start();
    Sorting& s = *m_sorting;
    const auto timeLeft = [&] { return maxMs < 0 || timer.elapsed() < maxMs; };
    if (!m_readEnded) {
        try {
            if (m_pages) {
                fetchPaged(-1, maxMs);
            } else {
                // The keys of a list under a condition whose index leaves the row key's order
                // to a sort: their one statement, without an order, read in one call (no
                // statement stays open between two), for a page's time at most when the keys
                // can also be read in windows.
                if (!readKeysTried())
                    return 0;
                // Whether a key repeats, which no page tells here.
                for (size_t i = s.checked; i < s.held.size(); ++i) {
                    const QVariant key = s.held[i].front();
                    const bool added = key.typeId() == QMetaType::LongLong
                                           ? !s.seenNumbers.contains(key.toLongLong())
                                           : !s.seenTexts.contains(keyText(key));
                    if (!added)
                        s.repeats = true;
                    else if (key.typeId() == QMetaType::LongLong)
                        s.seenNumbers.insert(key.toLongLong());
                    else
                        s.seenTexts.insert(keyText(key));
                }
            }
        } catch (...) {
            // Nothing is handed over of a read that failed (one to be tried again goes on).
            if (!m_lockMet)
                m_done = true;
            throw;
        }
        s.feed(false);
        s.checked = s.held.size();
        if (!m_readEnded || !timeLeft())
            return 0;
    }
    if (!s.sealed) {
        if (s.byKey && (m_pages ? m_pages->notUnique : s.repeats))
            readRowsOfRepeatedKeys();
        // The kept row's key, whose slice the thread finds before it sorts the rest.
        if (s.byKey && m_split && !m_split->settled)
            s.keptKey = m_split->kept.value(m_result->names[s.byKey->keyField].toUpper());
        s.sealed = true;
        s.seal();
    }
    // A call with a time limit reads the rows of the first keys while the rest is sorted.
    // So does one that keeps a row, the row's slice once the thread has found it.
    bool whole = false;
    bool keptNow = false;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        // Under a clock of the caller's the sort is awaited whole: how far the thread has come
        // by a moment of its own does not decide what is read.
        const bool awaitWhole = maxMs < 0 || sliceClockSet();
        const bool keptWanted = m_split && !m_split->settled;
        const auto ready = [&s, maxMs, awaitWhole, keptWanted] {
            return s.sorted || (!awaitWhole && maxMs >= 0 && s.byKey &&
                                (s.next < s.firstPart.size() ||
                                 (keptWanted && s.keptReady && !s.firstPart.empty())));
        };
        if (awaitWhole)
            s.done.wait(lock, ready);
        else if (!s.done.wait_for(
                     lock, std::chrono::milliseconds(std::max<qint64>(0, maxMs - timer.elapsed())),
                     ready))
            return 0;
        whole = s.sorted;
        keptNow = !awaitWhole && s.keptReady;
    }
    if (whole && s.worker.joinable())
        s.worker.join();
    if (s.byKey)
        return fetchByKey(maxRows, maxMs, timer, whole, keptNow);
    // A call with a time limit hands over as many rows as a page's slice would read at most,
    // so that whoever shows them takes them in steps of that size too.
    int limit =
        maxMs < 0 ? maxRows : (maxRows < 0 ? kHandOverRows : std::min(maxRows, kHandOverRows));
    int read = 0;
    const size_t count = s.permutation.size();
    // A kept row: every row up to it is handed over now (they are all here).
    size_t reach = 0;
    if (m_split && !m_split->settled) {
        m_split->settled = true;
        std::vector<std::pair<int, QVariant>> key;
        for (int i = 0; i < m_result->names.size(); ++i) {
            const bool inRowKey =
                m_pages && std::find(m_pages->rowKeyFields.begin(), m_pages->rowKeyFields.end(),
                                     i) != m_pages->rowKeyFields.end();
            if (inRowKey)
                key.emplace_back(i, m_split->kept.value(m_result->names[i].toUpper()));
        }
        for (size_t i = s.next; !key.empty() && i < count && reach == 0; ++i) {
            const Row& row = s.keyed[static_cast<size_t>(s.permutation[i])];
            if (std::all_of(key.begin(), key.end(), [&row](const auto& k) {
                    return row.at(static_cast<size_t>(k.first)) == k.second;
                }))
                reach = i + 1;
        }
        if (reach > s.next && limit >= 0)
            limit = std::max(limit, static_cast<int>(reach - s.next));
    }
    // A call hands over rows however short its slice; the clock is looked at every 1024.
    while (s.next < count && (limit < 0 || read < limit) &&
           (read == 0 || read % 1024 != 0 || s.next < reach || timeLeft())) {
        put(std::move(s.keyed[static_cast<size_t>(s.permutation[s.next++])]));
        ++read;
    }
    if (s.next == count) {
        m_done = true;
        s.keyed = {};
        s.permutation = {};
    }
    return read;
}

bool Cursor::readKeysTried() {
    Sorting::ByKey& byKey = *m_sorting->byKey;
    Connection::StepLimit limit(*m_connection, Cursor::PageMs);
    // No row counts as progress here: the statement has its page's time from its start.
    limit.armed = byKey.tried && !m_connection->inTransaction();
    while (m_stmt) {
        const bool first = !m_started;
        const int rc = m_started ? sqlite3_step(m_stmt) : m_connection->firstStep(m_stmt, m_sql);
        m_started = true;
        if (rc == SQLITE_ROW) {
            readRow();
            continue;
        }
        if ((rc & 0xff) == SQLITE_INTERRUPT && limit.reached) {
            endStatement();
            limit.armed = false;
            std::unique_ptr<Cursor> windows;
            try {
                windows = m_connection->openByKeys(*byKey.unindexed, byKey.unindexedParams, false);
            } catch (const DbError& e) {
                qWarning().noquote() << "Klucze listy nie dają się czytać w oknach:" << e.what();
            }
            if (!windows) {
                // Read as it was tried, to its end.
                qWarning().noquote() << "Klucze listy czytane jednym zapytaniem:" << m_sql;
                byKey.tried = false;
                m_stmt = m_connection->prepare(m_sql, m_sql);
                m_connection->bind(m_stmt, byKey.params, m_sql);
                m_started = false;
                m_sorting->held.clear();
                limit.armed = false;
                continue;
            }
            // The keys read so far are read again in the windows.
            takeReadOf(*windows);
            return false;
        }
        endStep(rc, first);
    }
    return true;
}

bool Cursor::switchToKeys() {
    if (!m_select || !m_pages || m_pages->toEnd || m_pages->windows)
        return false;
    const Pages& pages = *m_pages;
    PagedSelect rest = *m_select;
    Params params = m_params;
    if (pages.anyRead) {
        // The rows after the last one read, lexicographically by the total order (NULL lowest),
        // compared through expressions no index serves (a unary +), so that the keys are still
        // read by the row key's own index.
        QStringList after;
        QStringList equal;
        for (int i = 0; i < pages.keys.size(); ++i) {
            const QString column = QLatin1Char('+') + pages.keys[i].column;
            const QString compared = QLatin1Char('+') + rest.compared(pages.keys[i].column);
            const QVariant& value = pages.last[static_cast<size_t>(i)];
            const QString param = QLatin1String(Cursor::ReadUpToParam) + QString::number(i + 1);
            QString beyond;
            if (value.isNull()) {
                if (pages.keys[i].ascending)
                    beyond = column + QStringLiteral(" IS NOT NULL");
            } else {
                params.insert(param, value);
                beyond = pages.keys[i].ascending
                             ? compared + QStringLiteral(" > ") + param
                             : QLatin1Char('(') + compared + QStringLiteral(" < ") + param +
                                   QStringLiteral(" OR ") + column + QStringLiteral(" IS NULL)");
            }
            if (!beyond.isEmpty())
                after << QLatin1Char('(') +
                             (equal + QStringList{beyond}).join(QStringLiteral(" AND ")) +
                             QLatin1Char(')');
            equal << (value.isNull() ? column + QStringLiteral(" IS NULL")
                                     : compared + QStringLiteral(" = ") + param);
        }
        rest.andWhere(after.isEmpty() ? QStringLiteral("0 = 1")
                                      : QLatin1Char('(') + after.join(QStringLiteral(" OR ")) +
                                            QLatin1Char(')'));
    }
    std::unique_ptr<Cursor> keys;
    try {
        keys = m_connection->openByKeys(rest, params);
    } catch (const DbError& e) {
        qWarning().noquote() << "Reszty listy nie da się czytać po kluczu wiersza:" << e.what();
        return false;
    }
    if (!keys)
        return false;
    // The rows read so far stay in the result; the rest follows once it is ordered.
    takeReadOf(*keys);
    return true;
}

void Cursor::takeReadOf(Cursor& other) {
    releaseState();
    m_pages = std::move(other.m_pages);
    m_sorting = std::move(other.m_sorting);
    m_sql = other.m_sql;
    m_stmt = std::exchange(other.m_stmt, nullptr);
    m_started = other.m_started;
    other.m_readEnded = true;
    m_connection->m_cursors.removeOne(&other);
}

void Cursor::readRowsOfRepeatedKeys() {
    Sorting& s = *m_sorting;
    // The keys read: the thread's (it is let finish) and those still held.
    s.seal();
    if (s.worker.joinable())
        s.worker.join();
    std::vector<Row> keyRows = std::move(s.keyed);
    std::move(s.held.begin(), s.held.end(), std::back_inserter(keyRows));
    std::vector<QVariant> keys;
    QSet<QString> distinct;
    for (const Row& row : keyRows) {
        const QString text = keyText(row.front());
        if (!distinct.contains(text)) {
            distinct.insert(text);
            keys.push_back(row.front());
        }
    }
    std::vector<Row> rows;
    const int columns = static_cast<int>(m_result->names.size());
    try {
        for (size_t from = 0; from < keys.size(); from += kKeysPerStatement) {
            const auto first = keys.begin() + static_cast<std::ptrdiff_t>(from);
            const auto last = keys.begin() + static_cast<std::ptrdiff_t>(
                                                 std::min(keys.size(), from + kKeysPerStatement));
            readRowsOfKeys(std::vector<QVariant>(first, last), [&](sqlite3_stmt* stmt) {
                rows.push_back(Row::fromStatement(stmt, columns));
            });
        }
    } catch (const DbError& e) {
        m_failure = e;
        m_done = true;
        throw;
    }
    // Ordered as rows from here on.
    s.order = RowOrder(s.byKey->rowFields);
    s.byKey.reset();
    s.held = std::move(rows);
    s.keyed = {};
    s.permutation = {};
    s.sorted = false;
    s.allIn = false;
}

void Cursor::readRowsOfKeys(const std::vector<QVariant>& keys,
                            const std::function<void(sqlite3_stmt*)>& onRow) {
    QJsonArray list;
    for (const QVariant& key : keys)
        list.append(QJsonValue::fromVariant(key));
    Params params = m_sorting->byKey->params;
    params.insert(QString::fromLatin1(KeysParam),
                  QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    m_connection->run(m_sorting->byKey->jet, params, nullptr, onRow);
}

int Cursor::fetchByKey(int maxRows, int maxMs, const SliceTimer& timer, bool whole,
                       bool keptReady) {
    Sorting& s = *m_sorting;
    const std::vector<int>& order = whole ? s.permutation : s.firstPart;
    const size_t count = order.size();
    const int columns = static_cast<int>(m_result->names.size());
    int read = 0;
    // Reads the rows of n keys from the place at in the order given (the keys' indexes) and
    // puts them.
    const auto readKeys = [&](const std::vector<int>& order, size_t at, size_t n) {
        // The place of each key in this slice.
        // (An integer key, the usual, is looked up as a number.)
        std::vector<QVariant> keys;
        QHash<qint64, size_t> numberPlaces;
        QHash<QString, size_t> places;
        for (size_t i = 0; i < n; ++i) {
            keys.push_back(s.keyed[static_cast<size_t>(order[at + i])].front());
            if (keys.back().typeId() == QMetaType::LongLong)
                numberPlaces.insert(keys.back().toLongLong(), i);
            else
                places.insert(keyText(keys.back()), i);
        }
        const auto placeOf = [&](sqlite3_stmt* stmt) -> std::optional<size_t> {
            const int field = s.byKey->keyField;
            if (sqlite3_column_type(stmt, field) == SQLITE_INTEGER) {
                const auto it = numberPlaces.constFind(sqlite3_column_int64(stmt, field));
                if (it != numberPlaces.constEnd())
                    return it.value();
                if (places.isEmpty())
                    return std::nullopt;
            }
            const auto it = places.constFind(keyText(columnValue(stmt, field)));
            return it != places.constEnd() ? std::optional<size_t>(it.value()) : std::nullopt;
        };
        std::vector<std::optional<Row>> rows(n);
        try {
            readRowsOfKeys(keys, [&](sqlite3_stmt* stmt) {
                // A row of a key outside the slice (one that compares equal to it by the
                // collation) is read with its own slice.
                const std::optional<size_t> place = placeOf(stmt);
                if (place && !rows[*place])
                    rows[*place] = Row::fromStatement(stmt, columns);
            });
        } catch (const DbError& e) {
            // The lock meets a statement at its first step only: no row of the slice
            // was read, which is tried again as it was.
            if ((e.code() & 0xff) == SQLITE_BUSY && briefAttemptUnderWay())
                m_lockMet = e;
            throw;
        }
        // The keys' rows are let go as their rows are read, not all at the end.
        for (size_t i = 0; i < n; ++i)
            s.keyed[static_cast<size_t>(order[at + i])] = Row();
        // A row deleted since its key was read is not listed.
        for (std::optional<Row>& row : rows) {
            if (row) {
                put(std::move(*row));
                ++read;
            }
        }
    };
    const auto readSlice = [&](size_t at, size_t n) { readKeys(order, at, n); };
    // A call reads the rows of one slice of keys at least, however short its time.
    const size_t from = s.next;
    try {
        // The kept key is found among the keys, by the sorting thread before it sorts the
        // rest, else in the order: the rows of its slice come now, after those handed over,
        // and those of the keys before it are put before them.
        if (m_split && !m_split->settled && (whole || keptReady)) {
            Split& split = *m_split;
            // Before the rest is sorted the list's first rows come from the first keys: it
            // waits for the whole order when they are too few.
            const size_t total = s.keyed.size();
            size_t place = total;
            std::vector<int> slice;
            if (!s.keptSlice.keys.empty()) {
                // Found by the thread (the same place the whole order gives it).
                place = s.keptSlice.place;
                slice = s.keptSlice.keys;
            } else if (whole) {
                // A list sorted here, or a key the thread did not find: looked for in the order.
                const QVariant kept =
                    split.kept.value(m_result->names[s.byKey->keyField].toUpper());
                if (!kept.isNull()) {
                    const SameKey same(kept);
                    for (size_t i = s.next; i < count && place == total; ++i) {
                        if (same(s.keyed[static_cast<size_t>(order[i])].front()))
                            place = i;
                    }
                }
                if (place < count)
                    slice.assign(order.begin() + static_cast<std::ptrdiff_t>(place),
                                 order.begin() + static_cast<std::ptrdiff_t>(
                                                     std::min(count, place + kKeysPerStatement)));
            }
            const bool firstKnown =
                whole || s.next > 0 || count >= std::min(kKeysPerStatement, place);
            if (firstKnown || place >= total) {
                split.settled = true;
                // The list's first rows, then those of the kept key's slice: this call ends
                // with them, so that they are shown at once.
                if (place < total && place > s.next && s.next == 0) {
                    const size_t n = std::min(kKeysPerStatement, place);
                    readSlice(0, n);
                    s.next = n;
                }
                if (place < total && place > s.next) {
                    split.from = static_cast<int>(m_result->rows.size());
                    readKeys(slice, 0, slice.size());
                    split.keptPlace = place;
                    split.keptNext = place + slice.size();
                    split.apart = true;
                    return read;
                }
            }
        }
        while (s.next < count && (maxRows < 0 || read < maxRows) &&
               (maxMs < 0 || s.next == from || timer.elapsed() < maxMs)) {
            // The keys before the kept part end at its place; then its rest follows.
            size_t end = count;
            if (m_split && m_split->apart) {
                if (s.next == m_split->keptPlace) {
                    m_split->apart = false;
                    s.next = m_split->keptNext;
                    continue;
                }
                end = std::min(end, m_split->keptPlace);
            }
            size_t n = std::min(kKeysPerStatement, end - s.next);
            if (maxRows >= 0)
                n = std::min(n, static_cast<size_t>(maxRows - read));
            readSlice(s.next, n);
            s.next += n;
        }
    } catch (const DbError& e) {
        if (m_lockMet)
            throw;
        m_failure = e;
        m_done = true;
        s.stop();
        s.keyed = {};
        s.permutation = {};
        throw;
    }
    if (whole && s.next == count) {
        m_done = true;
        s.keyed = {};
        s.permutation = {};
    }
    return read;
}

std::unique_ptr<Cursor> Connection::openCursor(const QString& jetSql, const Params& params) {
    std::unique_ptr<Cursor> cursor = openStatement(jetSql, params, nullptr);
    cursor->m_jet = jetSql;
    cursor->m_params = params;
    return cursor;
}

void Connection::markTextColumns(PagedSelect& select) {
    ResultSet described;
    {
        const QString sql = translate(select.select);
        sqlite3_stmt* stmt = prepare(sql, select.select);
        describeColumns(stmt, described);
        release(sql, stmt);
    }
    select.textColumns.clear();
    for (const PagedSelect::Key& key : select.totalOrder()) {
        const QString name = keyColumnName(key.column);
        // A row key computed by the view (a record's id made unique across a UNION ALL) is a
        // number whose index on the same expression gives its order; a collation after it
        // would leave that order to a sort, and the keys' pages to one statement.
        const bool rowKey =
            std::any_of(select.rowKey.begin(), select.rowKey.end(), [&name](const QString& c) {
                return keyColumnName(c).compare(name, Qt::CaseInsensitive) == 0;
            });
        for (int i = 0; i < described.names.size(); ++i) {
            const ColumnKind kind = described.kinds[static_cast<size_t>(i)];
            if (described.names[i].compare(name, Qt::CaseInsensitive) == 0 &&
                (kind == ColumnKind::Text || (kind == ColumnKind::Unknown && !rowKey))) {
                select.textColumns << name;
                break;
            }
        }
    }
}

std::unique_ptr<Cursor> Connection::openPagedCursor(const PagedSelect& given,
                                                    const Params& params) {
    // Every text key in the Polish collation, as the rows ordered in memory compare them.
    PagedSelect select = given;
    if (!select.keys.isEmpty())
        markTextColumns(select);
    std::unique_ptr<Cursor> cursor = openPaged(select, params);
    cursor->m_jet = select.statement();
    cursor->m_params = params;
    cursor->m_select = select;
    return cursor;
}

std::unique_ptr<Cursor> Connection::openPaged(const PagedSelect& select, const Params& params) {
    if (select.keys.isEmpty() || m_level > 0)
        return openCursor(select.statement(), params);
    const QString statement = select.statement();
    if (!sortsBeforeFirstRow(*this, statement))
        return openStatement(statement, params, &select);
    // An index gives the leading keys of the order (the date of the movements, whose items of
    // one date it does not order): read in runs of rows equal on them, each page's statement
    // ordered by those keys alone, so that none sorts a row, and each run ordered here (see
    // Cursor::Pages). The first rows come at once, as in an order an index gives whole.
    // Its values and its NULLs are read apart (NULLs first ascending, last descending), a
    // condition on the first key making its index the plan's choice whatever the statistics.
    for (int runKeys = static_cast<int>(select.keys.size()); runKeys > 0; --runKeys) {
        PagedSelect values = select;
        values.keys.resize(runKeys);
        values.rowKey.clear();
        PagedSelect nulls = values;
        values.andWhere(values.keys.front().column + QStringLiteral(" IS NOT NULL"));
        nulls.andWhere(values.keys.front().column + QStringLiteral(" IS NULL"));
        if (sortsBeforeFirstRow(*this, values.statement()) ||
            sortsBeforeFirstRow(*this, nulls.statement()))
            continue;
        const bool ascending = values.keys.front().ascending;
        std::unique_ptr<Cursor> cursor =
            openStatement((ascending ? nulls : values).statement(), params, &select, runKeys);
        if (!cursor->m_pages)
            break;
        cursor->m_pages->phase =
            ascending ? Cursor::Pages::Phase::NullsOnly : Cursor::Pages::Phase::ValuesOnly;
        cursor->m_pages->next =
            ascending ? Cursor::Pages::Phase::ValuesOnly : Cursor::Pages::Phase::NullsOnly;
        return cursor;
    }
    // No index gives the order: every page would sort the whole rest again, and one
    // statement would hold the lock while it sorts. Where the row key is one column whose
    // rows an index finds, only the row keys and the order's values are read, in pages by
    // the row key, then ordered here and the rows read by their keys in that order: the
    // first rows come once the keys are in. Else whole rows by the row key, ordered here.
    if (std::unique_ptr<Cursor> cursor = openByKeys(select, params))
        return cursor;
    PagedSelect byKey = select;
    byKey.keys.clear();
    byKey.rowKey = select.rowKey.isEmpty() ? QStringList{select.keys.last().column} : select.rowKey;
    for (const QString& column : std::as_const(byKey.rowKey))
        byKey.keys << PagedSelect::Key{column, true};
    if (sortsBeforeFirstRow(*this, byKey.statement()))
        return openCursor(statement, params);
    std::unique_ptr<Cursor> cursor = openStatement(byKey.statement(), params, &byKey);
    std::vector<RowOrder::Field> fields;
    for (const PagedSelect::Key& key : select.totalOrder()) {
        const QString name = keyColumnName(key.column);
        const QStringList& names = cursor->m_result->names;
        int field = -1;
        for (int i = 0; i < names.size() && field < 0; ++i) {
            if (names[i].compare(name, Qt::CaseInsensitive) == 0)
                field = i;
        }
        fields.push_back({field, key.ascending});
    }
    const bool named = std::none_of(fields.begin(), fields.end(),
                                    [](const RowOrder::Field& f) { return f.index < 0; });
    if (!cursor->m_pages || !named) {
        cursor.reset();
        return openCursor(statement, params);
    }
    cursor->m_sorting = std::make_unique<Cursor::Sorting>(std::move(fields));
    return cursor;
}

std::optional<std::pair<qint64, qint64>> Connection::keySpan(const QString& select,
                                                             const QString& key,
                                                             const Params& params) {
    const QString source = QStringLiteral(" FROM (") + select + QStringLiteral(") WHERE ") + key +
                           QStringLiteral(" >= ") + QLatin1String(Cursor::LowestKeyParam) +
                           QStringLiteral(" ORDER BY ") + key;
    std::optional<qint64> ends[2];
    for (int i = 0; i < 2; ++i) {
        const QString jet = QStringLiteral("SELECT TOP 1 ") + key + source +
                            (i == 0 ? QString() : QStringLiteral(" DESC"));
        if (sortsBeforeFirstRow(*this, jet))
            return std::nullopt;
        const ResultSet found = this->select(jet, params);
        // No key yet: one window from the lowest key on, with no end.
        if (found.rows.empty())
            return std::make_pair(qint64(0), qint64(-1));
        const QVariant value = found.rows.front().front();
        if (value.typeId() != QMetaType::LongLong)
            return std::nullopt;
        ends[i] = value.toLongLong();
    }
    // Far from the ends of the integers, so that no window's end overflows.
    constexpr qint64 kMargin = qint64(1) << 42;
    if (*ends[0] < std::numeric_limits<qint64>::min() + kMargin ||
        *ends[1] > std::numeric_limits<qint64>::max() - kMargin)
        return std::nullopt;
    return std::make_pair(*ends[0], *ends[1]);
}

std::unique_ptr<Cursor> Connection::openByKeys(const PagedSelect& select, const Params& params,
                                               bool mayTry) {
    const QString rowKey = select.rowKey.isEmpty()     ? select.keys.last().column
                           : select.rowKey.size() == 1 ? select.rowKey.front()
                                                       : QString();
    if (rowKey.isEmpty())
        return nullptr;
    const QString source = select.where.trimmed().isEmpty()
                               ? select.select
                               : select.select + QStringLiteral(" WHERE ") + select.where;
    // The keys: the row key first, then the order's columns not among it.
    const QString keyName = keyColumnName(rowKey);
    QStringList columns{keyName};
    std::vector<RowOrder::Field> fields;
    for (const PagedSelect::Key& key : select.totalOrder()) {
        const QString name = keyColumnName(key.column);
        int field = static_cast<int>(columns.size());
        for (int i = 0; i < columns.size(); ++i) {
            if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
                field = i;
        }
        if (field == columns.size())
            columns << name;
        fields.push_back({field, key.ascending});
    }
    // Named between brackets: a view's column may be named "KONTRAHENCI.nazwa_knt".
    const auto named = [](const QString& name) {
        return QLatin1Char('[') + name + QLatin1Char(']');
    };
    const QString key = named(keyName);
    QStringList selected;
    for (const QString& column : std::as_const(columns))
        selected << named(column);
    const auto keysOf = [&](const QString& from) {
        PagedSelect keys;
        keys.select = QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) +
                      QStringLiteral(" FROM (") + from + QStringLiteral(")");
        keys.keys << PagedSelect::Key{key, true};
        keys.rowKey << key;
        // Every page of the keys is a range of the key from a lower bound, the first page too:
        // the bare order may be taken by a sort once the file's statistics weigh against the
        // key's index (a view of two tables, one joined from a small one), a range on it is
        // not. The bound lies below every value of the key but NULL, whose row no key finds
        // anyway.
        keys.where = key + QStringLiteral(" >= ") + QLatin1String(Cursor::LowestKeyParam);
        keys.textColumns = select.textColumns;
        return keys;
    };
    PagedSelect keys = keysOf(source);
    Params keyParams = params;
    {
        const QString sql = translate(keys.select);
        sqlite3_stmt* stmt = prepare(sql, keys.select);
        ResultSet described;
        describeColumns(stmt, described);
        release(sql, stmt);
        keyParams.insert(QString::fromLatin1(Cursor::LowestKeyParam),
                         lowestValueOf(described.declaredTypes.value(0)));
    }
    Cursor::Sorting::ByKey byKey;
    byKey.jet = QStringLiteral("SELECT * FROM (") + source + QStringLiteral(") WHERE ") + key +
                QStringLiteral(" IN (SELECT value FROM json_each(") +
                QLatin1String(Cursor::KeysParam) + QStringLiteral("))");
    byKey.params = params;
    if (!findsRowsByKey(*this, byKey.jet))
        return nullptr;
    // How the keys are read. In windows of the key where its span is known (its ends are
    // integers) and each window's statement takes the keys by the key's own index (its plan
    // keeps no temporary b-tree); else in pages of the key from its lowest value. A condition
    // whose own index the plan prefers (it then sorts the keys by the row key) is tried first
    // as one statement without an order, which serves a condition that keeps few rows at
    // once: when it has not read every key within a page's time, the keys are read in windows
    // with the condition written so that no index serves it (the keys' own index then does).
    // Where neither serves, the keys are read by that one statement.
    const auto windowed = [&](const PagedSelect& read) {
        PagedSelect window = read;
        window.where += QStringLiteral(" AND ") + key + QStringLiteral(" < ") +
                        QLatin1String(Cursor::WindowEndParam);
        return !sortsBeforeFirstRow(*this, window.statement());
    };
    const std::optional<std::pair<qint64, qint64>> span = keySpan(select.select, key, keyParams);
    enum class Read { Windows, Pages, Tried, Whole } how = Read::Whole;
    std::optional<PagedSelect> unindexed;
    if (span && windowed(keys)) {
        how = Read::Windows;
    } else if (!span && !sortsBeforeFirstRow(*this, keys.statement())) {
        how = Read::Pages;
    } else if (span && mayTry && !select.where.trimmed().isEmpty()) {
        PagedSelect plain = select;
        plain.where = QStringLiteral("CASE WHEN (") + select.where +
                      QStringLiteral(") THEN 1 ELSE 0 END = 1");
        if (windowed(keysOf(plain.select + QStringLiteral(" WHERE ") + plain.where))) {
            how = Read::Tried;
            unindexed = plain;
        }
    }
    if (how == Read::Whole) {
        qWarning().noquote() << "Klucze listy czytane jednym zapytaniem (żaden indeks nie daje "
                                "ich porządku):"
                             << keys.select;
        if (!mayTry)
            return nullptr;
    }
    // The rows' columns, as the list's statement gives them.
    auto result = std::make_shared<ResultSet>();
    {
        const QString sql = translate(byKey.jet);
        sqlite3_stmt* stmt = prepare(sql, byKey.jet);
        describeColumns(stmt, *result);
        release(sql, stmt);
    }
    for (int i = 0; i < result->names.size() && byKey.keyField < 0; ++i) {
        if (result->names[i].compare(keyName, Qt::CaseInsensitive) == 0)
            byKey.keyField = i;
    }
    if (byKey.keyField < 0)
        return nullptr;
    for (const PagedSelect::Key& orderKey : select.totalOrder()) {
        const QString name = keyColumnName(orderKey.column);
        int field = -1;
        for (int i = 0; i < result->names.size() && field < 0; ++i) {
            if (result->names[i].compare(name, Qt::CaseInsensitive) == 0)
                field = i;
        }
        if (field < 0)
            return nullptr;
        byKey.rowFields.push_back({field, orderKey.ascending});
    }
    const bool inPages = how == Read::Windows || how == Read::Pages;
    std::unique_ptr<Cursor> cursor = inPages ? openStatement(keys.statement(), keyParams, &keys)
                                             : openStatement(keys.select, params, nullptr);
    if ((inPages && !cursor->m_pages) || cursor->m_result->names.size() != columns.size())
        return nullptr;
    if (how == Read::Windows) {
        // The first window from below every key (one added since the span was read included)
        // to a width beyond the lowest key.
        Cursor::Pages::Windows windows;
        windows.from = span->first;
        windows.highest = span->second;
        windows.width = Cursor::Pages::kFirstWindow;
        windows.end = windows.from + windows.width;
        cursor->m_pages->windows = windows;
        // The first statement too is one of the first window's.
        cursor->endStatement();
    }
    if (how == Read::Tried) {
        byKey.unindexed = std::move(unindexed);
        byKey.unindexedParams = params;
        byKey.tried = true;
    }
    cursor->m_result = std::move(result);
    cursor->m_sorting = std::make_unique<Cursor::Sorting>(std::move(fields));
    cursor->m_sorting->byKey = std::move(byKey);
    cursor->m_sorting->order.keepFirst(kFirstKeys);
    return cursor;
}

std::unique_ptr<Cursor> Connection::openStatement(const QString& jetSql, const Params& params,
                                                  const PagedSelect* paged, int runKeys) {
    const LockWaitScope statement;
    endForgottenTransaction();
    const QString sql = translate(jetSql);
    sqlite3_stmt* stmt = prepare(sql, jetSql);
    auto result = std::make_shared<ResultSet>();
    const bool readOnly = sqlite3_stmt_readonly(stmt) != 0;
    std::unique_ptr<Cursor::Pages> pages;
    try {
        if (m_level == 0 && !readOnly)
            checkFileIdentity();
        describeColumns(stmt, *result);
        bind(stmt, params, sql);
        if (paged && readOnly) {
            pages = std::make_unique<Cursor::Pages>();
            const auto fieldOf = [&result](const QString& column) {
                const QString name = keyColumnName(column);
                for (int i = 0; i < result->names.size(); ++i) {
                    if (result->names[i].compare(name, Qt::CaseInsensitive) == 0)
                        return i;
                }
                return -1;
            };
            pages->keys = paged->totalOrder();
            QStringList rowKey = paged->rowKey;
            if (rowKey.isEmpty())
                rowKey << pages->keys.last().column;
            if (runKeys > 0) {
                // The statements order by the runs' keys; the rows of a run by the keys after.
                pages->runs = true;
                for (int k = runKeys; k < pages->keys.size(); ++k)
                    pages->runOrder.push_back(
                        {fieldOf(pages->keys[k].column), pages->keys[k].ascending});
                pages->keys.resize(runKeys);
            }
            for (const PagedSelect::Key& key : std::as_const(pages->keys))
                pages->keyTexts.push_back(paged->compared(key.column) != key.column);
            for (const PagedSelect::Key& key : pages->keys)
                pages->keyFields.push_back(fieldOf(key.column));
            for (const QString& column : rowKey)
                pages->rowKeyFields.push_back(fieldOf(column));
            const auto missing = [](const std::vector<int>& fields) {
                return std::find(fields.begin(), fields.end(), -1) != fields.end();
            };
            const bool runFieldMissing =
                std::any_of(pages->runOrder.begin(), pages->runOrder.end(),
                            [](const RowOrder::Field& f) { return f.index < 0; });
            if (missing(pages->keyFields) || missing(pages->rowKeyFields) || runFieldMissing)
                pages.reset();
            else
                pages->orderIsRowKey = pages->keyFields == pages->rowKeyFields;
        }
    } catch (...) {
        release(sql, stmt);
        throw;
    }
    std::unique_ptr<Cursor> cursor(new Cursor(this, sql, stmt, std::move(result)));
    if (pages) {
        pages->select = *paged;
        pages->params = params;
        pages->last.resize(pages->keyFields.size());
        pages->pageTimer.start();
        pages->cpuAtStart = sliceWorkMs();
        cursor->m_pages = std::move(pages);
    }
    // A read kept open inside a transaction would outlive its end; a write is done at once.
    if (m_level > 0 || !readOnly)
        cursor->fetch(-1);
    return cursor;
}

void Connection::stopCursors() {
    for (Cursor* cursor : std::as_const(m_cursors))
        cursor->stopForWrite();
}

}  // namespace platform::db
