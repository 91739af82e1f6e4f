/*
 * Turns a result set into the rows a table view shows: filtered, sorted, grouped, with group lines
 * and summaries. Source row numbers pass through four stages, each built from the one before: the
 * filtered list, the ordered list, the groups as ranges of that order, and the shown rows, so a
 * change has to rerun its own stage and those after it. The result may arrive in portions: a
 * fetcher is asked for more and the new rows are reported back, to be added in place while rows
 * are shown as they came, or to cause a rebuild otherwise. Sorting, grouping and extremes compare
 * cached integer ranks instead of values. Ranks, positions, footers and group summaries are caches
 * that must be dropped when the rows or values under them change.
 */
#include "platform/grid/GridModel.h"

#include <QSet>
#include <algorithm>
#include <cstring>
#include <deque>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/clock/ProgramClock.h"
#include "platform/db/JetCollation.h"
#include "platform/db/JetValue.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/GridTexts.h"

namespace platform::grid {

namespace {

// Keeps the levels of a group path apart: without it the values "a", "bc" and "ab", "c" would join
// into the same path.
const QChar kPathSeparator(0x1F);

// An invalid value, which sourceValue gives for a row or field out of range, counts as NULL too.
bool isNull(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

bool isNumberType(const QVariant& v) {
    const int t = v.typeId();
    return t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::Int ||
           t == QMetaType::Bool;
}

// Glob match of folded texts: '*' any run, '?' one character; backtracks to the last star.
bool globMatch(const QString& value, const QString& pattern) {
    int v = 0;
    int p = 0;
    int starP = -1;
    int starV = 0;
    while (v < value.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || pattern[p] == value[v])) {
            ++v;
            ++p;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starV = v;
        } else if (starP >= 0) {
            // Lets the last star take one character more and tries again. For "abcbd" against
            // "a*bd" the star first takes nothing, fails at "c", and succeeds once it has taken
            // "bc".
            p = starP + 1;
            v = ++starV;
        } else {
            return false;
        }
    }
    // The value is used up, so what is left of the pattern may only be stars: "ab" passes "ab**"
    // but not "ab?".
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

// Stands in for a missing result, so m_result is not null and the rest of the model reads it
// without a test.
std::shared_ptr<const db::ResultSet> emptyResult() {
    static const auto empty = std::make_shared<const db::ResultSet>();
    return empty;
}

}  // namespace

// The pattern is folded once here, so one FilterPattern can test many rows and fold only their
// values.
FilterPattern::FilterPattern(const QString& pattern)
    : m_folded(pattern.toCaseFolded()),
      m_wildcards(pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'))) {}

// Without wildcards the pattern is a prefix: "ko" finds "Kowalski" but not "Jankowski". With a
// wildcard the whole text has to match, so "*ko" finds just texts that end in "ko". An empty
// pattern passes everything.
bool FilterPattern::matches(const QString& value) const {
    if (m_folded.isEmpty())
        return true;
    const QString folded = value.toCaseFolded();
    if (!m_wildcards)
        return folded.startsWith(m_folded);
    return globMatch(folded, m_folded);
}

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent), m_result(emptyResult()) {}

GridModel::~GridModel() = default;

// Takes a new result, or an empty one for null, and runs every stage again. The steps depend on
// their order: missing rows are fetched before anything is counted, the old caches go before ranks
// are asked for, and the columns are settled before buildRows lets the views read cells.
void GridModel::setResult(std::shared_ptr<const db::ResultSet> result, const QString& sql,
                          RowFetcher fetcher) {
    // Both are read before m_result is replaced; the test for automatic columns below compares the
    // old names with the new.
    const bool hadColumns = !m_columns.isEmpty();
    const QStringList oldNames = m_result->names;
    m_result = result ? std::move(result) : emptyResult();
    m_sql = sql;
    // A closed dataset's empty result (its statement is being replaced) leaves the order
    // for the result that follows it.
    if (m_result->names.isEmpty()) {
        m_resultOrder.clear();
    } else {
        // The order announced for the next result is used up by one result, so a later one without
        // an announcement counts as unordered.
        m_resultOrder = m_nextResultOrder;
        m_nextResultOrder.clear();
    }
    m_fetcher = std::move(fetcher);
    // Rows shown otherwise than as they come need every row at once.
    if (m_fetcher && (!shownAsCame(m_sortKeys) || (m_filterActive && hasFilter()))) {
        const RowFetcher fetch = m_fetcher;
        // While this is set, sourceRowsAppended and sourceRowsInserted leave the row lists alone:
        // those still describe the previous result, and the stages below take in all the rows at
        // once.
        m_settingResult = true;
        try {
            fetch(-1);
        } catch (...) {
            // The flag has to fall on this way out too, or later portions would go on being
            // ignored.
            m_settingResult = false;
            throw;
        }
        m_settingResult = false;
    }
    // One cache per field; an empty one is filled by ranks on first use.
    m_ranks.assign(m_result->names.size(), {});
    m_tieArrival = {};
    // Automatic columns are remade only when the field names differ. A refresh with the same names
    // keeps the columns, and with them the titles, fonts and editors set since.
    const bool autoChange = m_autoColumns && (!hadColumns || m_columnsAreAuto) &&
                            (!hadColumns || oldNames != m_result->names);
    if (autoChange) {
        beginResetModel();
        // The row lists are emptied inside the reset, so buildRows later finds no old rows to
        // remove and just inserts the new ones under the new columns.
        m_rows.clear();
        m_rowOfSource.clear();
        syncAutoColumns();
        endResetModel();
    }
    resolveFields();
    // Followed as the rows come, not when the clerk sorts them.
    followTieArrival();
    applyFilter();
    applyOrder();
    buildGroups();
    // Without this the toggled paths stay, and groups with the same values come back open or
    // closed as they were.
    if (m_expandAllOnResult) {
        m_defaultExpanded = true;
        m_toggledGroups.clear();
    }
    buildRows();
}

void GridModel::clearResult() {
    setResult(nullptr, QString());
}

// Leaves the field numbers unresolved and announces nothing itself: the caller brackets it with a
// model reset and calls resolveFields afterwards.
void GridModel::syncAutoColumns() {
    m_columns.clear();
    for (const QString& name : m_result->names) {
        Column c;
        c.fieldName = name;
        c.title = name;
        m_columns.push_back(c);
    }
    m_columnsAreAuto = true;
}

// Names compare without case and the first of two equal names wins. The -1 for an unknown name may
// be passed on to sourceValue, sourceText and fieldKind, which answer an empty value, an empty
// text and Unknown.
int GridModel::fieldIndex(const QString& name) const {
    const QStringList& names = m_result->names;
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

db::ColumnKind GridModel::fieldKind(int field) const {
    if (field < 0 || field >= static_cast<int>(m_result->kinds.size()))
        return db::ColumnKind::Unknown;
    return m_result->kinds[field];
}

QVariant GridModel::sourceValue(int sourceRow, int field) const {
    if (sourceRow < 0 || sourceRow >= sourceRowCount() || field < 0 || field >= fieldCount())
        return QVariant();
    const auto& row = m_result->rows[sourceRow];
    // A row may hold fewer cells than the result has names; the missing ones read as NULL.
    return field < static_cast<int>(row.size()) ? row[field] : QVariant();
}

// The plain text of a cell, without the column's display format. Filters match this text and group
// lines show it.
QString GridModel::sourceText(int sourceRow, int field) const {
    if (sourceRow < 0 || sourceRow >= sourceRowCount() || field < 0 || field >= fieldCount())
        return QString();
    const auto& row = m_result->rows[sourceRow];
    if (field >= static_cast<int>(row.size()))
        return QString();
    return db::textForm(row[field], fieldKind(field));
}

// Stores each column's field number so that painting a cell needs no search by name. It has to run
// again whenever the result or the columns are replaced; footers are cached by column and go with
// it.
void GridModel::resolveFields() {
    for (Column& c : m_columns)
        c.field = fieldIndex(c.fieldName);
    m_footerCache.clear();
}

int GridModel::addColumn(const QString& fieldName, const QString& title) {
    // The first column added by hand replaces the automatic ones: with three of them present, this
    // call leaves one column, at index 0.
    if (m_columnsAreAuto) {
        beginResetModel();
        m_columns.clear();
        m_columnsAreAuto = false;
        endResetModel();
    }
    const int index = m_columns.size();
    beginInsertColumns(QModelIndex(), index, index);
    Column c;
    c.fieldName = fieldName;
    c.title = title;
    // This may be -1 while no result is set; the next setResult resolves it.
    c.field = fieldIndex(fieldName);
    m_columns.push_back(c);
    endInsertColumns();
    m_footerCache.clear();
    return index;
}

void GridModel::clearColumns() {
    if (m_columns.isEmpty())
        return;
    beginRemoveColumns(QModelIndex(), 0, m_columns.size() - 1);
    m_columns.clear();
    // With the list empty, the next setResult makes automatic columns again if m_autoColumns is
    // on, whatever this flag says.
    m_columnsAreAuto = false;
    endRemoveColumns();
    m_footerCache.clear();
}

QString GridModel::columnFieldName(int column) const {
    return column >= 0 && column < m_columns.size() ? m_columns[column].fieldName : QString();
}

void GridModel::setColumnFieldName(int column, const QString& fieldName) {
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].fieldName = fieldName;
    m_columns[column].field = fieldIndex(fieldName);
    // One changed field makes the whole set count as made by hand, so a result with other names no
    // longer replaces it.
    m_columnsAreAuto = false;
    m_footerCache.clear();
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (!m_rows.empty())
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
    emit summariesChanged();
}

int GridModel::columnField(int column) const {
    return column >= 0 && column < m_columns.size() ? m_columns[column].field : -1;
}

QString GridModel::columnTitle(int column) const {
    return column >= 0 && column < m_columns.size() ? m_columns[column].title : QString();
}

void GridModel::setColumnTitle(int column, const QString& title) {
    if (column < 0 || column >= m_columns.size() || m_columns[column].title == title)
        return;
    m_columns[column].title = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// No font gives the title back to the header's own font, as an invalid colour does for the
// background.
void GridModel::setColumnTitleFont(int column, const std::optional<QFont>& font) {
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].titleFont = font;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

std::optional<QFont> GridModel::columnTitleFont(int column) const {
    return column >= 0 && column < m_columns.size() ? m_columns[column].titleFont : std::nullopt;
}

void GridModel::setColumnTitleColor(int column, const QColor& color) {
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].titleColor = color;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QColor GridModel::columnTitleColor(int column) const {
    return column >= 0 && column < m_columns.size() ? m_columns[column].titleColor : QColor();
}

int GridModel::columnOfField(const QString& fieldName) const {
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Expects a field of the result, not -1. For an Unknown kind the rows are read until a value that
// is not a number turns up: 3, NULL, 5 is numeric, 3 and "x" is not, and a column of NULLs is not
// either.
bool GridModel::isNumericField(int field) const {
    const db::ColumnKind kind = fieldKind(field);
    if (kind == db::ColumnKind::Number || kind == db::ColumnKind::Boolean)
        return true;
    if (kind != db::ColumnKind::Unknown)
        return false;
    // A computed column: numeric when every value it holds is a number.
    bool any = false;
    for (const auto& row : m_result->rows) {
        if (row.isNull(field))
            continue;
        if (!isNumberType(row[field]))
            return false;
        any = true;
    }
    return any;
}

// True counts as -1 and false as 0, so an ascending sort puts true first. numberAt uses the same
// numbers for the summaries.
double GridModel::sortNumber(const QVariant& v, int field) const {
    return fieldKind(field) == db::ColumnKind::Boolean ? (db::jetTruth(v) ? -1.0 : 0.0)
                                                       : v.toDouble();
}

// Gives each source row an integer that grows with its value in the field, equal for equal values
// and 0 for NULL: 7, NULL, 3, 7 gives 2, 0, 1, 2. A cache of the right length is taken as valid,
// so added rows make it stale by themselves, while a value changed in place has to clear it.
// Callers keep pointers to these vectors during a sort, so m_ranks must not be resized meanwhile.
const std::vector<int>& GridModel::ranks(int field) const {
    std::vector<int>& cache = m_ranks[field];
    const int n = sourceRowCount();
    if (static_cast<int>(cache.size()) == n)
        return cache;
    cache.assign(n, 0);
    if (n == 0)
        return cache;
    const auto value = [&](int r) { return m_result->rows[r].at(field); };
    if (isNumericField(field)) {
        std::vector<std::pair<double, int>> keys;
        keys.reserve(n);
        for (int r = 0; r < n; ++r) {
            const QVariant& v = value(r);
            if (!isNull(v))
                keys.emplace_back(sortNumber(v, field), r);
        }
        // Pairs sort by number first, which brings equal numbers together; the loop below raises
        // the rank only where the number changes.
        std::sort(keys.begin(), keys.end());
        int rank = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (i == 0 || keys[i].first != keys[i - 1].first)
                ++rank;
            cache[keys[i].second] = rank;
        }
        return cache;
    }
    const bool isDate = fieldKind(field) == db::ColumnKind::Date;
    // Distinct texts first: lists repeat their values, and each distinct text is
    // compared by the collation only while the distinct ones are sorted. Texts are taken
    // as the UTF-8 the result keeps them in; a date, or a value kept otherwise, as its
    // text form.
    std::unordered_map<std::string_view, int> distinct;
    distinct.reserve(static_cast<size_t>(n));
    // The views in distinct and texts point into these strings. A deque leaves its elements in
    // place when it grows; a vector would move them, and the views of short strings would dangle.
    std::deque<std::string> converted;
    std::vector<std::string_view> texts;
    // A row left at -1 is NULL or a number; its rank does not come from the texts.
    std::vector<int> textOfRow(n, -1);
    // Numbers among texts come before them, by value, as SQLite orders them.
    std::vector<std::pair<double, int>> numbers;
    for (int r = 0; r < n; ++r) {
        const db::Row& row = m_result->rows[r];
        std::string_view text;
        // The view points at the bytes kept by the row itself, so the result must not change until
        // the ranks are done.
        if (isDate || !row.utf8At(static_cast<size_t>(field), text)) {
            const QVariant v = row.at(static_cast<size_t>(field));
            if (isNull(v))
                continue;
            if (!isDate && isNumberType(v)) {
                numbers.emplace_back(v.toDouble(), r);
                continue;
            }
            const QString form = isDate ? db::textForm(v, db::ColumnKind::Date) : v.toString();
            converted.push_back(form.toStdString());
            text = converted.back();
        }
        // A text seen before gives back its first index: "b", "a", "b" get 0, 1, 0, and two texts
        // are sorted instead of three.
        const auto [it, added] = distinct.try_emplace(text, static_cast<int>(texts.size()));
        if (added)
            texts.push_back(text);
        textOfRow[r] = it->second;
    }
    std::vector<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<int> textRank(texts.size(), 0);
    if (isDate) {
        // Stored dates are ISO texts: their binary order is their time order.
        std::sort(order.begin(), order.end(), [&](int a, int b) { return texts[a] < texts[b]; });
        int rank = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            if (i == 0 || texts[order[i]] != texts[order[i - 1]])
                ++rank;
            textRank[order[i]] = rank;
        }
    } else {
        // Sort keys, one per distinct text, compared as bytes: the collation runs once per
        // text instead of once per comparison. Texts of plain letters, digits and
        // punctuation all get the cheap keys, else all get ICU's. The keys share one
        // buffer; their first eight bytes, as a number, decide most comparisons.
        std::string arena;
        arena.reserve(texts.size() * 32);
        std::vector<size_t> start(texts.size() + 1, 0);
        std::vector<quint64> head(texts.size(), 0);
        bool simple = true;
        for (size_t i = 0; i < texts.size() && simple; ++i) {
            start[i] = arena.size();
            simple = db::appendSimpleSortKey(texts[i], arena);
        }
        // Keys of the two kinds cannot be compared with each other, so one text refused by the
        // simple form discards the keys made so far and all are built anew.
        if (!simple) {
            arena.clear();
            for (size_t i = 0; i < texts.size(); ++i) {
                start[i] = arena.size();
                db::appendPolishSortKey(texts[i], arena);
            }
        }
        // The closing offset lets the last key's length be read like the others', as start[i + 1]
        // - start[i].
        start[texts.size()] = arena.size();
        for (size_t i = 0; i < texts.size(); ++i) {
            const size_t length = std::min<size_t>(8, start[i + 1] - start[i]);
            for (size_t k = 0; k < length; ++k)
                head[i] |= quint64(static_cast<unsigned char>(arena[start[i] + k])) << (56 - 8 * k);
        }
        const auto compare = [&](int a, int b) {
            if (head[a] != head[b])
                return head[a] < head[b] ? -1 : 1;
            const size_t la = start[a + 1] - start[a];
            const size_t lb = start[b + 1] - start[b];
            const int c =
                std::memcmp(arena.data() + start[a], arena.data() + start[b], std::min(la, lb));
            // When one key is the beginning of the other, the shorter comes first.
            return c != 0 ? c : (la < lb ? -1 : (la > lb ? 1 : 0));
        };
        std::sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
        int rank = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            // Texts that differ in their bytes but get the same key share a rank: they sort as
            // ties and fall into one group.
            if (i == 0 || compare(order[i - 1], order[i]) != 0)
                ++rank;
            textRank[order[i]] = rank;
        }
    }
    std::sort(numbers.begin(), numbers.end());
    int numberRanks = 0;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i == 0 || numbers[i].first != numbers[i - 1].first)
            ++numberRanks;
        cache[numbers[i].second] = numberRanks;
    }
    // Text ranks start after the last number's. For "b", 5, NULL, "a", 2 the numbers take 1 and 2,
    // "a" gets 3 and "b" 4, which gives 4, 2, 0, 3, 1.
    for (int r = 0; r < n; ++r) {
        if (textOfRow[r] >= 0)
            cache[r] = numberRanks + textRank[textOfRow[r]];
    }
    return cache;
}

// The test of applyFilter for a single row, used for rows that arrive later. Both have to apply
// the same conditions, or a row would show on arrival and vanish at the next rebuild, or the
// reverse.
bool GridModel::rowPasses(int sourceRow) const {
    if (!m_filterActive)
        return true;
    for (auto it = m_filters.constBegin(); it != m_filters.constEnd(); ++it) {
        if (!FilterPattern(it.value()).matches(sourceText(sourceRow, fieldIndex(it.key()))))
            return false;
    }
    if (m_customFilter.isEmpty())
        return true;
    const FilterFieldReader reader = [this, sourceRow](const QString& name) {
        const int field = fieldIndex(name);
        return std::make_pair(sourceValue(sourceRow, field), fieldKind(field));
    };
    return FilterMatches(m_customFilter, reader, platform::clock::Today());
}

// Lists the source rows that pass, in the order they came. Patterns and field numbers are prepared
// once before the loop, and one date serves the whole run, so the rows are not judged by different
// days around midnight.
void GridModel::applyFilter() {
    const int n = sourceRowCount();
    m_filtered.clear();
    m_filtered.reserve(n);
    struct Test {
        int field;
        FilterPattern pattern;
    };
    std::vector<Test> tests;
    if (m_filterActive) {
        // A filter on a field the result lacks is tested against an empty text: "a" then passes no
        // row, "*" passes each.
        for (auto it = m_filters.constBegin(); it != m_filters.constEnd(); ++it)
            tests.push_back({fieldIndex(it.key()), FilterPattern(it.value())});
    }
    const bool custom = m_filterActive && !m_customFilter.isEmpty();
    const QDate today = platform::clock::Today();
    int current = 0;
    // One reader serves all rows because it holds current by reference; current has to be set
    // before each call of FilterMatches.
    const FilterFieldReader reader = [this, &current](const QString& name) {
        const int field = fieldIndex(name);
        return std::make_pair(sourceValue(current, field), fieldKind(field));
    };
    for (int r = 0; r < n; ++r) {
        bool pass = true;
        for (const Test& t : tests) {
            if (!t.pattern.matches(sourceText(r, t.field))) {
                pass = false;
                break;
            }
        }
        if (pass && custom) {
            current = r;
            pass = FilterMatches(m_customFilter, reader, today);
        }
        if (pass)
            m_filtered.push_back(r);
    }
    // Marks how many source rows the lists account for; sourceRowsAppended goes on from here.
    m_seenRows = n;
    m_footerCache.clear();
}

// Whether the rows can stay in the order they came: no grouping, and the sort keys are none or the
// first ones of the result's own order. For a result ordered by A, B the keys A or A, B pass, but
// B alone or A, B, C do not. Filters do not matter, since they drop rows without moving the
// others.
bool GridModel::shownAsCame(const QVector<GridSortKey>& sortKeys) const {
    return m_groupKeys.isEmpty() &&
           (sortKeys.isEmpty() ||
            (sortKeys.size() <= m_resultOrder.size() &&
             std::equal(sortKeys.begin(), sortKeys.end(), m_resultOrder.begin())));
}

// Brings in the rows still to come, where -1 asks for all of them; it does nothing once the
// fetcher is gone. Whatever needs the full set, such as a sort, a footer or a record count, calls
// it first.
void GridModel::fetchAll() {
    if (!m_fetcher)
        return;
    // The fetcher reports through sourceRowsAppended, which forgets it.
    const RowFetcher fetch = m_fetcher;
    fetch(-1);
    m_fetcher = RowFetcher();
}

// The standard Qt hook through which a view asks for more as it scrolls. A valid parent is a cell,
// and cells of a table have no children.
bool GridModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_fetcher;
}

void GridModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !m_fetcher)
        return;
    const RowFetcher fetch = m_fetcher;
    // Asks for the next portion of 500; the rows come back through sourceRowsAppended, which
    // inserts them in the view.
    fetch(500);
}

// Called after rows were added at the end of the result. A report about a result replaced in the
// meantime is recognised by its address and ignored.
void GridModel::sourceRowsAppended(const db::ResultSet* result, bool complete) {
    if (result != m_result.get())
        return;
    // Done before the early return below, so the fetcher is dropped even when the last portion
    // brought no rows or came during setResult.
    if (complete)
        m_fetcher = RowFetcher();
    const int n = sourceRowCount();
    if (m_settingResult || n == m_seenRows)
        return;
    followTieArrival();
    if (!shownAsCame(m_sortKeys)) {
        rebuildRows();
        return;
    }
    // Shown as they come: the new rows that pass the filter go after the others.
    std::vector<int> added;
    for (int r = m_seenRows; r < n; ++r) {
        if (rowPasses(r))
            added.push_back(r);
    }
    m_seenRows = n;
    // These maps and the footers cover the shorter row set and are rebuilt when next asked for.
    m_positionOfSource.clear();
    m_rowOfSource.clear();
    m_footerCache.clear();
    if (!added.empty()) {
        m_filtered.insert(m_filtered.end(), added.begin(), added.end());
        m_order.insert(m_order.end(), added.begin(), added.end());
        const int first = static_cast<int>(m_rows.size());
        beginInsertRows(QModelIndex(), first, first + static_cast<int>(added.size()) - 1);
        m_rows.insert(m_rows.end(), added.begin(), added.end());
        endInsertRows();
    }
    // Portions before the last pass without this signal: a footer with a summary covers every row,
    // and asking for it would fetch the rest.
    if (complete)
        emit summariesChanged();
}

// Called when count rows already stand in the result from index at on. The old rows behind them
// have new numbers, so each list of source rows has to be renumbered before the new rows are
// placed.
void GridModel::sourceRowsInserted(const db::ResultSet* result, int at, int count) {
    if (result != m_result.get() || count <= 0 || m_settingResult)
        return;
    m_seenRows += count;
    // Whether the rows came in their tie order: the new neighbours are looked at (a pair that
    // was in order and is now apart takes nothing back).
    TieArrival& ties = m_tieArrival;
    if (ties.followed && !ties.fields.empty() && ties.checkedTo > at) {
        ties.checkedTo += count;
        // With at 5, count 2 and ten rows checked before, the limit becomes 12 and rows 5, 6 and 7
        // are compared with the row before each. Row 0 has none, hence the lower bound of 1.
        checkTieRows(std::max(1, at), std::min(at + count + 1, ties.checkedTo));
    }
    if (!shownAsCame(m_sortKeys)) {
        rebuildRows();
        return;
    }
    // Shown as they came: every row from at on moves down, and the new ones that pass the
    // filter take their place.
    const auto shift = [at, count](std::vector<int>& rows) {
        for (int& row : rows) {
            if (row >= at)
                row += count;
        }
    };
    // With rows 0 to 3 and one inserted at 2, the lists become 0, 1, 3, 4 and the new 2 goes
    // between 1 and 3. No groups exist on this path, so m_rows holds just source rows.
    shift(m_filtered);
    shift(m_order);
    shift(m_rows);
    std::vector<int> added;
    for (int r = at; r < at + count; ++r) {
        if (rowPasses(r))
            added.push_back(r);
    }
    m_positionOfSource.clear();
    m_rowOfSource.clear();
    m_footerCache.clear();
    if (added.empty())
        return;
    // The binary search needs lists in ascending order, which holds here because the rows are
    // shown as they came.
    const auto place = [at](std::vector<int>& rows) {
        return std::lower_bound(rows.begin(), rows.end(), at);
    };
    m_filtered.insert(place(m_filtered), added.begin(), added.end());
    m_order.insert(place(m_order), added.begin(), added.end());
    const auto row = place(m_rows);
    const int first = static_cast<int>(row - m_rows.begin());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(added.size()) - 1);
    m_rows.insert(m_rows.begin() + first, added.begin(), added.end());
    endInsertRows();
}

// Const to its callers, yet it may fetch, which inserts rows and emits signals. The reference
// shows the current order and changes with the next sort or filter.
const std::vector<int>& GridModel::orderedRows() const {
    const_cast<GridModel*>(this)->fetchAll();
    return m_order;
}

int GridModel::dataRowCount() const {
    const_cast<GridModel*>(this)->fetchAll();
    return static_cast<int>(m_order.size());
}

// Fetches only when the position lies past the rows at hand, so walking the first rows of a long
// list stays cheap. The answer is -1 when there is no such row.
int GridModel::orderedRowAt(int position) const {
    if (position < 0)
        return -1;
    if (position >= static_cast<int>(m_order.size()))
        const_cast<GridModel*>(this)->fetchAll();
    return position < static_cast<int>(m_order.size()) ? m_order[position] : -1;
}

// Starts again from the filtered rows, so an earlier sort leaves no trace. Sort keys and ties are
// then applied on top.
void GridModel::applyOrder() {
    m_order = m_filtered;
    m_positionOfSource.clear();
    // Rows that came in the order asked for stay as they came (the sort keys are built only
    // when the user asks for another order).
    if (shownAsCame(m_sortKeys))
        return;
    std::vector<OrderKey> keys;
    QSet<int> keyFields;
    bool ascending = true;
    // Group keys come first, so rows of one group end up next to each other; buildGroupsAt relies
    // on that. A key whose field the result lacks is skipped.
    for (const auto* list : {&m_groupKeys, &m_sortKeys}) {
        for (const GridSortKey& k : *list) {
            const int field = fieldIndex(k.fieldName);
            if (field >= 0) {
                keys.push_back({&ranks(field), k.ascending});
                keyFields.insert(field);
                // The last key's direction stays and decides the direction of the tie fields.
                ascending = k.ascending;
            }
        }
    }
    if (keys.empty() || m_order.empty())
        return;
    // One key that tells every row apart leaves no ties to order.
    const bool ties = keys.size() > 1 ||
                      *std::max_element(keys.front().ranks->begin(), keys.front().ranks->end()) <
                          static_cast<int>(keys.front().ranks->size());
    std::vector<int> tieFields;
    for (const QString& name : ties ? m_tieFields : QStringList()) {
        const int field = fieldIndex(name);
        // A field already used as a key is the same within a run and cannot separate its rows;
        // inserting each one also keeps a repeated name from counting twice.
        if (field >= 0 && !keyFields.contains(field)) {
            tieFields.push_back(field);
            keyFields.insert(field);
        }
    }
    // Stable counting sorts by rank from the last key to the first: each key orders the rows
    // its earlier ones leave equal, rows equal on every key keep the order they came in.
    std::vector<int> sorted(m_order.size());
    std::vector<int> first;
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
        const std::vector<int>& rank = *k->ranks;
        int top = 0;
        for (const int r : m_order)
            top = std::max(top, rank[r]);
        const bool up = k->ascending;
        const auto bucket = [&](int r) {
            // A descending key mirrors the ranks instead of reversing the list, so rows with equal
            // ranks keep their order. NULL, rank 0, then lands in the last bucket.
            return static_cast<size_t>(up ? rank[r] : top - rank[r]);
        };
        first.assign(static_cast<size_t>(top) + 2, 0);
        // Counts are stored one place further on, so the running sum turns them into each bucket's
        // first position. For ranks 2, 1, 2 it gives 0, 0, 1, 3: row 0 goes to place 1, row 1 to 0
        // and row 2 to 2.
        for (const int r : m_order)
            ++first[bucket(r) + 1];
        for (size_t b = 1; b < first.size(); ++b)
            first[b] += first[b - 1];
        for (const int r : m_order)
            sorted[static_cast<size_t>(first[bucket(r)]++)] = r;
        m_order.swap(sorted);
    }
    if (!tieFields.empty())
        orderTies(keys, tieFields, ascending);
}

// The pair starts with whether a value is there, so NULL sorts below negative numbers too.
// Booleans skip the direct read and go through sortNumber, to count as -1 and 0 like everywhere
// else in the sort.
std::pair<bool, double> GridModel::tieNumber(int sourceRow, int field) const {
    const db::Row& row = m_result->rows[static_cast<size_t>(sourceRow)];
    // A number read from the row's bytes (a key of every row of a long run); other cells as
    // the sort reads them, NULL lowest.
    double number = 0;
    if (fieldKind(field) == db::ColumnKind::Boolean ||
        !row.numberAt(static_cast<size_t>(field), number)) {
        const QVariant v = row.at(static_cast<size_t>(field));
        return {!isNull(v), isNull(v) ? 0.0 : sortNumber(v, field)};
    }
    return {true, number};
}

// The full chain, for changes of filter or rows. A new sort or grouping can start at applyOrder,
// and opening a group at buildRows.
void GridModel::rebuildRows() {
    applyFilter();
    applyOrder();
    buildGroups();
    buildRows();
}

// Keeps track of whether the rows came in rising order of the tie fields, which lets orderTies do
// without comparing them. Just the rows past checkedTo are read, so each portion costs no more
// than its own rows.
void GridModel::followTieArrival() const {
    TieArrival& a = m_tieArrival;
    if (!a.followed) {
        a = {};
        a.followed = true;
        for (const QString& name : m_tieFields) {
            const int field = fieldIndex(name);
            if (field < 0)
                continue;
            // One tie field that is not numeric ends the tracking: the list stays empty and
            // followed stays set, so nothing is tried again until m_tieArrival is reset.
            if (!isNumericField(field)) {
                a.fields.clear();
                break;
            }
            a.fields.push_back(field);
        }
    }
    if (a.fields.empty())
        return;
    const int n = sourceRowCount();
    checkTieRows(std::max(1, a.checkedTo), n);
    a.checkedTo = std::max(a.checkedTo, n);
}

// Compares each row with the one before it; from has to be at least 1. Values 1, 2, 2, 5 clear
// increasing but keep nonDecreasing, while 1, 3, 2 clear nonDecreasing and end the loop. A cleared
// flag is not set again here.
void GridModel::checkTieRows(int from, int to) const {
    TieArrival& a = m_tieArrival;
    for (int r = from; r < to && a.nonDecreasing; ++r) {
        for (size_t f = 0; f < a.fields.size(); ++f) {
            const auto before = tieNumber(r - 1, a.fields[f]);
            const auto here = tieNumber(r, a.fields[f]);
            if (here != before) {
                a.nonDecreasing = before < here;
                break;
            }
            // Equal in every tie field.
            if (f + 1 == a.fields.size())
                a.increasing = false;
        }
    }
}

// Expects m_order already sorted by the keys, so that rows equal on them stand together, and
// reorders rows only inside such runs.
void GridModel::orderTies(const std::vector<OrderKey>& keys, const std::vector<int>& tieFields,
                          bool ascending) {
    // Only the runs of rows equal on every key are ordered by the tie fields: a column of
    // mostly distinct values leaves few and short ones, and a number compares as it is, without
    // the ranks of every row.
    const auto equalOnKeys = [&keys](int a, int b) {
        for (const OrderKey& k : keys) {
            if ((*k.ranks)[static_cast<size_t>(a)] != (*k.ranks)[static_cast<size_t>(b)])
                return false;
        }
        return true;
    };
    // Rows that came ascending in the tie fields (a list read in its order of row keys) leave
    // each run in order after the stable sort, or, ordered the other way, reversed: nothing
    // compares them then.
    followTieArrival();
    const TieArrival& arrival = m_tieArrival;
    // The arrival order says something only about the same list of fields: if one of them became a
    // sort key, tieFields is shorter and the comparison below does the work. The descending case
    // needs strictly rising rows, since reversing would also swap rows that are equal in every tie
    // field.
    if (arrival.fields == tieFields && arrival.checkedTo >= sourceRowCount() &&
        arrival.nonDecreasing && (ascending || arrival.increasing)) {
        if (ascending)
            return;
        const size_t n = m_order.size();
        for (size_t from = 0; from < n;) {
            size_t to = from + 1;
            while (to < n && equalOnKeys(m_order[from], m_order[to]))
                ++to;
            // A run of rows 3, 7, 9 becomes 9, 7, 3.
            std::reverse(m_order.begin() + static_cast<std::ptrdiff_t>(from),
                         m_order.begin() + static_cast<std::ptrdiff_t>(to));
            from = to;
        }
        return;
    }
    struct Tie {
        bool numeric;
        const std::vector<int>* ranks;
    };
    std::vector<Tie> fields;
    for (const int field : tieFields) {
        const bool numeric = isNumericField(field);
        fields.push_back({numeric, numeric ? nullptr : &ranks(field)});
    }
    const size_t n = m_order.size();
    for (size_t from = 0; from < n;) {
        size_t to = from + 1;
        while (to < n && equalOnKeys(m_order[from], m_order[to]))
            ++to;
        if (to - from > 1) {
            const auto begin = m_order.begin() + static_cast<std::ptrdiff_t>(from);
            const auto end = m_order.begin() + static_cast<std::ptrdiff_t>(to);
            // The numbers of a run are read once, before sorting, so comparisons do not read the
            // cells again and again.
            std::vector<std::vector<std::pair<bool, double>>> numbers(fields.size());
            for (size_t f = 0; f < fields.size(); ++f) {
                if (!fields[f].numeric)
                    continue;
                numbers[f].reserve(to - from);
                for (auto it = begin; it != end; ++it)
                    numbers[f].push_back(tieNumber(*it, tieFields[f]));
            }
            // Positions in the run, ordered, then the rows put in that order.
            const auto before = [&](int a, int b) {
                for (size_t f = 0; f < fields.size(); ++f) {
                    if (fields[f].numeric) {
                        const auto& x = numbers[f][static_cast<size_t>(a)];
                        const auto& y = numbers[f][static_cast<size_t>(b)];
                        if (x != y)
                            return ascending ? x < y : y < x;
                    } else {
                        // Ranks are indexed by source row, the numbers above by position in the
                        // run, hence the different subscripts.
                        const int x = (*fields[f].ranks)[static_cast<size_t>(*(begin + a))];
                        const int y = (*fields[f].ranks)[static_cast<size_t>(*(begin + b))];
                        if (x != y)
                            return ascending ? x < y : y < x;
                    }
                }
                return false;
            };
            // Rows read in the list's order of row keys come with each run in order already,
            // or (a descending key) in the reverse order: the sort is left out then.
            const int count = static_cast<int>(to - from);
            bool inOrder = true;
            bool reversed = true;
            for (int i = 1; i < count && (inOrder || reversed); ++i) {
                // A run counts as reversed only if each row goes strictly before the one ahead of
                // it; two equal rows rule it out, because reversing would change their order.
                inOrder = inOrder && !before(i, i - 1);
                reversed = reversed && before(i, i - 1);
            }
            if (inOrder) {
                from = to;
                continue;
            }
            if (reversed) {
                std::reverse(begin, end);
                from = to;
                continue;
            }
            // Positions are sorted rather than the rows, because before reads m_order through
            // begin and needs it unchanged meanwhile. For rows 8, 3, 5 with tie values 9, 1, 4 the
            // places become 1, 2, 0 and the rows 3, 5, 8.
            std::vector<int> places(to - from);
            std::iota(places.begin(), places.end(), 0);
            std::stable_sort(places.begin(), places.end(), before);
            std::vector<int> run(begin, end);
            for (size_t i = 0; i < places.size(); ++i)
                m_order[from + i] = run[static_cast<size_t>(places[i])];
        }
        from = to;
    }
}

// Groups are ranges of positions in m_order with both ends included, so they have to be built
// again after each applyOrder. All levels lie in the one list m_groups, and m_topGroups holds the
// indexes of the outermost.
void GridModel::buildGroups() {
    m_groups.clear();
    m_topGroups.clear();
    if (m_groupKeys.isEmpty() || m_order.empty())
        return;
    buildGroupsAt(0, 0, static_cast<int>(m_order.size()) - 1, QString(), m_topGroups);
}

void GridModel::buildGroupsAt(int level, int first, int last, const QString& parentPath,
                              std::vector<int>& out) {
    const int field = fieldIndex(m_groupKeys[level].fieldName);
    const std::vector<int>* r = field >= 0 ? &ranks(field) : nullptr;
    int i = first;
    while (i <= last) {
        int j = i;
        // A group is a stretch of equal ranks, so NULLs form a group of their own. If the result
        // lacks the field, the whole range becomes one group with an empty text.
        if (r) {
            const int rank = (*r)[m_order[i]];
            while (j + 1 <= last && (*r)[m_order[j + 1]] == rank)
                ++j;
        } else {
            j = last;
        }
        Group g;
        g.level = level;
        g.first = i;
        g.last = j;
        g.valueText = sourceText(m_order[i], field);
        g.path = parentPath + kPathSeparator + g.valueText.toCaseFolded();
        const int index = static_cast<int>(m_groups.size());
        m_groups.push_back(g);
        out.push_back(index);
        if (level + 1 < m_groupKeys.size()) {
            std::vector<int> children;
            buildGroupsAt(level + 1, i, j, m_groups[index].path, children);
            m_groups[index].children = std::move(children);
        }
        i = j + 1;
    }
}

// The toggled set holds the exceptions to the default: with groups open by default, a path in the
// set means closed, and the reverse. Paths are made of case-folded values, not indexes, so the
// state outlives a rebuild.
bool GridModel::groupExpanded(const Group& group) const {
    return m_defaultExpanded != m_toggledGroups.contains(group.path);
}

void GridModel::appendGroupRows(int g, std::vector<int>& rows) const {
    const Group& group = m_groups[g];
    // Negative codes mark group lines, odd ones a heading and even ones a footer: group 0 gives -1
    // and -2, group 3 gives -7 and -8. Zero and above stay free for source rows.
    rows.push_back(-1 - 2 * g);
    const bool expanded = groupExpanded(group);
    if (expanded) {
        if (group.children.empty()) {
            for (int p = group.first; p <= group.last; ++p)
                rows.push_back(m_order[p]);
        } else {
            for (int child : group.children)
                appendGroupRows(child, rows);
        }
    }
    // The footer follows the group's rows and inner groups, so an inner footer stands above the
    // outer one. A closed group keeps its footer in the Always mode.
    if (m_groupFooterMode == GroupFooterMode::Always ||
        (m_groupFooterMode == GroupFooterMode::WhenExpanded && expanded))
        rows.push_back(-2 - 2 * g);
}

void GridModel::buildRows() {
    std::vector<int> rows;
    if (m_groupKeys.isEmpty()) {
        rows = m_order;
    } else {
        // Enough for everything open, as each group adds at most a heading and a footer.
        rows.reserve(m_order.size() + m_groups.size() * 2);
        for (int g : m_topGroups)
            appendGroupRows(g, rows);
    }
    emitRebuild(std::move(rows));
}

// Replaces the shown rows by removing all and inserting all, which leaves the columns alone,
// unlike a model reset. The removal invalidates the indexes views hold, so a listener that wants
// to keep its current row has to note it at rowsRebuilding and restore it at rowsRebuilt.
void GridModel::emitRebuild(std::vector<int>&& rows) {
    emit rowsRebuilding();
    if (!m_rows.empty()) {
        beginRemoveRows(QModelIndex(), 0, static_cast<int>(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
    }
    m_rowOfSource.clear();
    // Both halves are skipped for an empty list, since begin calls with a last row of -1 would be
    // invalid.
    if (!rows.empty()) {
        beginInsertRows(QModelIndex(), 0, static_cast<int>(rows.size()) - 1);
        m_rows = std::move(rows);
        endInsertRows();
    }
    emit rowsRebuilt();
    emit summariesChanged();
}

// A row out of range also answers Data, so this alone does not prove that a record is there;
// sourceRow does.
RowKind GridModel::rowKind(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_rows[row] >= 0)
        return RowKind::Data;
    // The reverse of the codes in appendGroupRows: -7 gives 6, even, a heading; -8 gives 7, odd, a
    // footer.
    return ((-1 - m_rows[row]) % 2 == 0) ? RowKind::Group : RowKind::GroupFooter;
}

int GridModel::sourceRow(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return -1;
    return m_rows[row] >= 0 ? m_rows[row] : -1;
}

// The shown row of a source row, or -1 when it is filtered out or inside a closed group. The map
// is built on first use and judged by its length alone, so code that changes m_rows has to clear
// it.
int GridModel::rowOfSource(int sourceRow) const {
    if (sourceRow < 0 || sourceRow >= sourceRowCount())
        return -1;
    if (static_cast<int>(m_rowOfSource.size()) != sourceRowCount()) {
        m_rowOfSource.assign(sourceRowCount(), -1);
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i] >= 0)
                m_rowOfSource[m_rows[i]] = static_cast<int>(i);
        }
    }
    return m_rowOfSource[sourceRow];
}

// The position among all filtered and sorted rows. Unlike rowOfSource it also finds rows inside
// closed groups and does not count group lines.
int GridModel::orderPosition(int sourceRow) const {
    if (sourceRow < 0 || sourceRow >= sourceRowCount())
        return -1;
    if (static_cast<int>(m_positionOfSource.size()) != sourceRowCount()) {
        m_positionOfSource.assign(sourceRowCount(), -1);
        for (size_t i = 0; i < m_order.size(); ++i)
            m_positionOfSource[m_order[i]] = static_cast<int>(i);
    }
    return m_positionOfSource[sourceRow];
}

// The fetch comes before the new keys are stored, so rows arriving from it are still placed by the
// old ones and the new sort runs once, over all of them.
void GridModel::setSortKeys(const QVector<GridSortKey>& keys) {
    if (!shownAsCame(keys))
        fetchAll();
    m_sortKeys = keys;
    applyOrder();
    buildGroups();
    buildRows();
}

// Filters are kept under the upper-case name, so one field has one filter however its name is
// written; the spelling given is kept apart for filters(). Removing one needs no fetch, as rows
// that come later are tested by rowPasses.
void GridModel::setFilter(const QString& fieldName, const QString& pattern) {
    const QString key = fieldName.toUpper();
    if (pattern.isEmpty()) {
        if (!m_filters.contains(key))
            return;
        m_filters.remove(key);
        m_filterNames.remove(key);
    } else {
        if (m_filters.value(key) == pattern)
            return;
        fetchAll();
        m_filters.insert(key, pattern);
        m_filterNames.insert(key, fieldName);
    }
    rebuildRows();
}

QString GridModel::filter(const QString& fieldName) const {
    return m_filters.value(fieldName.toUpper());
}

QMap<QString, QString> GridModel::filters() const {
    QMap<QString, QString> result;
    for (auto it = m_filters.constBegin(); it != m_filters.constEnd(); ++it)
        result.insert(m_filterNames.value(it.key()), it.value());
    return result;
}

// Drops the filter row's patterns; the custom filter stays in force.
void GridModel::clearFilters() {
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    m_filterNames.clear();
    rebuildRows();
}

// Turning filtering off keeps the patterns and the custom filter, so turning it on again brings
// the same rows back.
void GridModel::setFilterActive(bool active) {
    if (m_filterActive == active)
        return;
    fetchAll();
    m_filterActive = active;
    rebuildRows();
}

void GridModel::setGroupKeys(const QVector<GridSortKey>& keys) {
    if (!keys.isEmpty())
        fetchAll();
    m_groupKeys = keys;
    // Paths begin with the values of the old first key and would not fit groups made by other
    // keys.
    m_toggledGroups.clear();
    applyOrder();
    buildGroups();
    buildRows();
}

// Null for a data row or a row out of range. The pointer leads into m_groups and lasts until
// buildGroups runs again.
const GridModel::Group* GridModel::groupOfRow(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_rows[row] >= 0)
        return nullptr;
    const size_t g = static_cast<size_t>((-1 - m_rows[row]) / 2);
    return g < m_groups.size() ? &m_groups[g] : nullptr;
}

int GridModel::groupLevel(int row) const {
    const Group* g = groupOfRow(row);
    return g ? g->level : -1;
}

QString GridModel::groupText(int row) const {
    const Group* g = groupOfRow(row);
    if (!g)
        return QString();
    const QString& field = m_groupKeys[g->level].fieldName;
    const int column = columnOfField(field);
    // Without a column for the field, the field's own name serves as the title.
    QString title = column >= 0 ? m_columns[column].title : field;
    // A trailing "+" or "-" goes together with the character before it: "Nazwa +" becomes "Nazwa".
    if (title.endsWith(QLatin1Char('+')) || title.endsWith(QLatin1Char('-')))
        title.chop(2);
    // A grouping column without a title (one kept hidden for grouping) gives the value alone.
    if (title.isEmpty())
        return g->valueText;
    return title + QStringLiteral(" : ") + g->valueText;
}

int GridModel::groupRecordCount(int row) const {
    const Group* g = groupOfRow(row);
    return g ? g->last - g->first + 1 : 0;
}

// Positions in m_order, both ends included; 0 and -1 make an empty range for a row that is not a
// group line.
std::pair<int, int> GridModel::groupRange(int row) const {
    const Group* g = groupOfRow(row);
    return g ? std::make_pair(g->first, g->last) : std::make_pair(0, -1);
}

bool GridModel::isGroupExpanded(int row) const {
    const Group* g = groupOfRow(row);
    return g && groupExpanded(*g);
}

void GridModel::setGroupExpanded(int row, bool expanded) {
    const Group* g = groupOfRow(row);
    if (!g || groupExpanded(*g) == expanded)
        return;
    // Changing whether the path is in the set flips the state that groupExpanded works out.
    if (m_toggledGroups.contains(g->path))
        m_toggledGroups.remove(g->path);
    else
        m_toggledGroups.insert(g->path);
    buildRows();
}

// The new state is also the default for groups that later results bring.
void GridModel::setAllGroupsExpanded(bool expanded) {
    m_defaultExpanded = expanded;
    m_toggledGroups.clear();
    buildRows();
}

void GridModel::setGroupFooterMode(GroupFooterMode mode) {
    if (m_groupFooterMode == mode)
        return;
    m_groupFooterMode = mode;
    buildRows();
}

void GridModel::setFooterSummaries(const QVector<GridSummary>& summaries) {
    m_footerSummaries = summaries;
    m_footerCache.clear();
    emit summariesChanged();
}

void GridModel::setGroupSummaries(const QVector<GridSummary>& summaries) {
    m_groupSummaries = summaries;
    // These texts are filled in by data when a footer is painted, so they are cleared before the
    // signal makes the views read them again.
    for (Group& g : m_groups)
        g.summaryTexts.clear();
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Nothing for NULL and for text that is not a number, so such rows count neither in a sum nor in
// an average. In a Boolean field true is -1: three true rows add up to -3.
std::optional<double> GridModel::numberAt(int sourceRow, int field) const {
    const QVariant v = sourceValue(sourceRow, field);
    if (isNull(v))
        return std::nullopt;
    if (fieldKind(field) == db::ColumnKind::Boolean)
        return db::jetTruth(v) ? -1.0 : 0.0;
    if (isNumberType(v))
        return v.toDouble();
    double number = 0;
    if (db::parseNumber(db::textForm(v, fieldKind(field)), number))
        return number;
    return std::nullopt;
}

// Works on positions in m_order, both ends included and cut to the rows there are. For 4, NULL, 8
// the count is 3, the sum 12 and the average 6. With no numbers at all the sum is 0 but the
// average has no value.
QVariant GridModel::summaryValue(const GridSummary& summary, int first, int last) const {
    const_cast<GridModel*>(this)->fetchAll();
    const int field = fieldIndex(summary.fieldName);
    first = std::max(first, 0);
    last = std::min(last, dataRowCount() - 1);
    switch (summary.kind) {
        case SummaryKind::None:
            return QVariant();
        case SummaryKind::Count:
            return std::max(0, last - first + 1);
        case SummaryKind::Sum:
        case SummaryKind::Average: {
            double sum = 0;
            int count = 0;
            for (int p = first; p <= last; ++p) {
                if (const auto n = numberAt(m_order[p], field)) {
                    sum += *n;
                    ++count;
                }
            }
            if (summary.kind == SummaryKind::Sum)
                return sum;
            return count > 0 ? QVariant(sum / count) : QVariant();
        }
        case SummaryKind::Min:
        case SummaryKind::Max: {
            if (field < 0)
                return QVariant();
            // Ranks make this work for texts and dates as well as numbers, in the order the grid
            // sorts by. Rank 0 is NULL and is passed over; of equal values the first row found is
            // kept.
            const std::vector<int>& r = ranks(field);
            int best = -1;
            for (int p = first; p <= last; ++p) {
                const int row = m_order[p];
                if (r[row] == 0)
                    continue;
                if (best < 0 ||
                    (summary.kind == SummaryKind::Min ? r[row] < r[best] : r[row] > r[best]))
                    best = row;
            }
            return best < 0 ? QVariant() : sourceValue(best, field);
        }
    }
    return QVariant();
}

QString GridModel::formatNumber(double value, int decimals) const {
    if (decimals < 0)
        return db::formatNumber(value);
    QString text = QString::number(value, 'f', decimals);
    // QString::number writes a point whatever the locale, so the separator is put in afterwards.
    text.replace(QLatin1Char('.'), db::decimalSeparator());
    return text;
}

QString FormatSummary(const QString& format, const QVariant& value) {
    // The last run of "0" and "#" with "," (thousands, not written) and at most one "."
    // (the decimal point) inside it is the pattern.
    const auto digit = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); };
    int end = -1;
    for (int i = format.size() - 1; i >= 0 && end < 0; --i) {
        if (digit(format[i]))
            end = i;
    }
    if (end < 0)
        return format;
    int start = end;
    int point = -1;
    while (start > 0) {
        const QChar c = format[start - 1];
        const bool separator = c == QLatin1Char(',') || (c == QLatin1Char('.') && point < 0);
        if (digit(c)) {
            --start;
        } else if (separator && start >= 2 && digit(format[start - 2])) {
            if (c == QLatin1Char('.'))
                point = start - 1;
            --start;
        } else {
            break;
        }
    }
    // "0" decimals are always written, "#" decimals only when they are not trailing zeros.
    int decimals = 0;
    int required = 0;
    if (point >= 0) {
        for (int i = point + 1; i <= end; ++i) {
            decimals += digit(format[i]) ? 1 : 0;
            required += format[i] == QLatin1Char('0') ? 1 : 0;
        }
    }
    QString number;
    // With no value the pattern is replaced by nothing and the text around it stays.
    if (value.isValid() && !value.isNull()) {
        number = QString::number(value.toDouble(), 'f', decimals);
        // With "0.0##" the value 2.5 is first written 2.500 and may lose two zeros, which leaves
        // 2.5. With "0.##" the value 3 loses both zeros, and then the bare point below.
        for (int dropped = 0; dropped < decimals - required && number.endsWith(QLatin1Char('0'));
             ++dropped)
            number.chop(1);
        if (number.endsWith(QLatin1Char('.')))
            number.chop(1);
        number.replace(QLatin1Char('.'), db::decimalSeparator());
    }
    return format.left(start) + number + format.mid(end + 1);
}

namespace {

// A format is a number pattern when it holds a digit placeholder.
bool isNumberFormat(const QString& format) {
    return format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'));
}

// Reads the format as runs of one letter, upper or lower case. One letter writes the number as it
// is, two or more pad it to two digits: on the 5th, "d" gives 5 and "dd" gives 05.
QString formatMoment(const QString& format, const QDateTime& moment) {
    QString out;
    bool afterHour = false;
    for (int i = 0; i < format.size();) {
        const QChar letter = format[i].toLower();
        int run = 1;
        while (i + run < format.size() && format[i + run].toLower() == letter)
            ++run;
        const auto number = [run](int value, int width) {
            return QStringLiteral("%1").arg(value, run >= 2 ? width : 1, 10, QLatin1Char('0'));
        };
        switch (letter.unicode()) {
            case 'y':
                out += run >= 3 ? QString::number(moment.date().year())
                                : number(moment.date().year() % 100, 2);
                afterHour = false;
                break;
            case 'm':
                // An "m" right after an hour means minutes, otherwise the month: "d-mm hh:mm"
                // gives "5-03 07:09" for the fifth day of the third month. The hold lasts for one
                // field, while "n" always means minutes.
                out += afterHour ? number(moment.time().minute(), 2)
                                 : number(moment.date().month(), 2);
                afterHour = false;
                break;
            case 'd':
                out += number(moment.date().day(), 2);
                afterHour = false;
                break;
            case 'h':
                out += number(moment.time().hour(), 2);
                afterHour = true;
                break;
            case 'n':
                out += number(moment.time().minute(), 2);
                afterHour = false;
                break;
            case 's':
                out += number(moment.time().second(), 2);
                afterHour = false;
                break;
            default:
                // Separators keep an hour's hold on the minutes that follow it.
                out += format.mid(i, run);
                break;
        }
        i += run;
    }
    return out;
}

}  // namespace

// The format decides how a value is read: with "0" or "#" in it as a number, otherwise as a date
// and time. A value that cannot be read that way falls back to its plain text, so a wrong format
// does not hide data.
QString FormatDisplay(const QString& format, const QVariant& value, db::ColumnKind kind) {
    if (isNull(value))
        return QString();
    if (format.isEmpty())
        return db::textForm(value, kind);
    if (isNumberFormat(format)) {
        double number = 0;
        if (isNumberType(value))
            number = value.toDouble();
        else if (!db::parseNumber(value.toString(), number, true))
            return db::textForm(value, kind);
        return FormatSummary(format, number);
    }
    // A text value is parsed as a date whatever the field's kind; other values are taken as dates
    // only in a Date field.
    const std::optional<QDateTime> moment =
        value.typeId() == QMetaType::QString
            ? db::parseJetDateTime(value.toString())
            : (kind == db::ColumnKind::Date ? db::variantToDateTime(value) : std::nullopt);
    if (!moment || !moment->isValid())
        return db::textForm(value, kind);
    return formatMoment(format, *moment);
}

void GridModel::setDisplayFormat(const QString& fieldName, const QString& format) {
    if (format.isEmpty())
        m_displayFormats.remove(fieldName.toUpper());
    else
        m_displayFormats.insert(fieldName.toUpper(), format);
    if (!m_rows.empty() && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QString GridModel::displayFormat(const QString& fieldName) const {
    return m_displayFormats.value(fieldName.toUpper());
}

// Serves what is shown, while filters, group lines and the edit role use sourceText, so a format
// does not change what is matched or edited.
QString GridModel::displayText(int sourceRow, int column) const {
    if (column < 0 || column >= m_columns.size())
        return QString();
    const Column& c = m_columns[column];
    // Leaves early when no formats are set, which spares each painted cell the upper-case copy of
    // its field name.
    if (m_displayFormats.isEmpty())
        return sourceText(sourceRow, c.field);
    const QString format = m_displayFormats.value(c.fieldName.toUpper());
    if (format.isEmpty())
        return sourceText(sourceRow, c.field);
    return FormatDisplay(format, sourceValue(sourceRow, c.field), fieldKind(c.field));
}

// A format supplies the whole text, without the prefix used otherwise. It applies to counts, sums
// and averages and to numeric extremes; the smallest or largest of a date or text field is written
// in its plain form after the prefix.
QString GridModel::summaryText(const GridSummary& summary, int first, int last) const {
    const QVariant v = summaryValue(summary, first, last);
    if (!summary.format.isEmpty() && summary.kind != SummaryKind::None) {
        const int field = fieldIndex(summary.fieldName);
        const bool numeric = summary.kind == SummaryKind::Count ||
                             summary.kind == SummaryKind::Sum ||
                             summary.kind == SummaryKind::Average || isNumberType(v);
        if (numeric || fieldKind(field) == db::ColumnKind::Number)
            return FormatSummary(summary.format, v);
    }
    const int field = fieldIndex(summary.fieldName);
    QString prefix;
    QString value;
    switch (summary.kind) {
        case SummaryKind::None:
            return QString();
        case SummaryKind::Count:
            return texts::CountPrefix + QString::number(v.toInt());
        case SummaryKind::Sum:
            prefix = texts::SumPrefix;
            break;
        case SummaryKind::Average:
            prefix = texts::AveragePrefix;
            break;
        case SummaryKind::Min:
            prefix = texts::MinPrefix;
            break;
        case SummaryKind::Max:
            prefix = texts::MaxPrefix;
            break;
    }
    // An average or extreme with no values leaves just the prefix.
    if (!v.isValid())
        return prefix;
    if (summary.kind == SummaryKind::Sum || summary.kind == SummaryKind::Average)
        value = formatNumber(v.toDouble(), summary.decimals);
    else if (isNumberType(v) && fieldKind(field) != db::ColumnKind::Date &&
             fieldKind(field) != db::ColumnKind::Boolean)
        value = formatNumber(v.toDouble(), summary.decimals);
    else
        value = db::textForm(v, fieldKind(field));
    return prefix + value;
}

QString GridModel::footerText(int column) const {
    if (column < 0 || column >= m_columns.size())
        return QString();
    const auto cached = m_footerCache.constFind(column);
    if (cached != m_footerCache.constEnd())
        return cached.value();
    // Only a column with a summary needs every row; an empty footer cell reads none.
    QString text;
    // The first summary on the column's field is the one shown; further ones on the same field do
    // not appear here.
    for (const GridSummary& s : m_footerSummaries) {
        if (s.fieldName.compare(m_columns[column].fieldName, Qt::CaseInsensitive) == 0) {
            const_cast<GridModel*>(this)->fetchAll();
            text = summaryText(s, 0, dataRowCount() - 1);
            break;
        }
    }
    // Stored after the text is made, because rows arriving from the fetch above clear this cache.
    m_footerCache.insert(column, text);
    return text;
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size()) ||
        index.column() >= m_columns.size())
        return QVariant();
    const int code = m_rows[index.row()];
    const Column& column = m_columns[index.column()];
    // These three roles answer for every kind of row; a group line reports -1 as its source row.
    if (role == RowKindRole)
        return static_cast<int>(rowKind(index.row()));
    if (role == SourceRowRole)
        return code >= 0 ? code : -1;
    if (role == GroupLevelRole)
        return groupLevel(index.row());
    if (code >= 0) {
        switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                // Check and radio cells are painted as buttons, not as text.
                if ((m_booleanChecks && fieldKind(column.field) == db::ColumnKind::Boolean) ||
                    column.editor.kind == ColumnEditorKind::Check ||
                    (role == Qt::DisplayRole && column.editor.kind == ColumnEditorKind::RadioGroup))
                    return QVariant();
                // Editing gets the plain text, not the formatted one, so a display format does not
                // end up in the stored value.
                return role == Qt::DisplayRole ? displayText(code, index.column())
                                               : sourceText(code, column.field);
            case Qt::CheckStateRole:
                if ((m_booleanChecks && fieldKind(column.field) == db::ColumnKind::Boolean) ||
                    column.editor.kind == ColumnEditorKind::Check)
                    return db::jetTruth(sourceValue(code, column.field)) ? Qt::Checked
                                                                         : Qt::Unchecked;
                return QVariant();
            case Qt::TextAlignmentRole: {
                // A computed column has no declared kind: its numbers stand at the right too.
                const int type = sourceValue(code, column.field).typeId();
                if (fieldKind(column.field) == db::ColumnKind::Number ||
                    type == QMetaType::Double || type == QMetaType::LongLong ||
                    type == QMetaType::Int)
                    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
                return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
            }
            default:
                return QVariant();
        }
    }
    const Group* groupPtr = groupOfRow(index.row());
    if (!groupPtr)
        return QVariant();
    const Group& group = *groupPtr;
    if (rowKind(index.row()) == RowKind::Group) {
        // The heading's text is given once, in the first column; the other cells of the line stay
        // empty.
        if (role == Qt::DisplayRole && index.column() == 0)
            return groupText(index.row());
        return QVariant();
    }
    // Group footer: the group summary of the column's field.
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    // Group footers are worked out when first painted and kept in the group, one per column. A
    // different number of columns discards them, and an unset entry means not worked out yet,
    // which an empty text does not.
    if (group.summaryTexts.size() != static_cast<size_t>(m_columns.size()))
        group.summaryTexts.assign(m_columns.size(), std::nullopt);
    auto& cached = group.summaryTexts[index.column()];
    if (!cached) {
        QString text;
        for (const GridSummary& s : m_groupSummaries) {
            if (s.fieldName.compare(column.fieldName, Qt::CaseInsensitive) == 0) {
                text = summaryText(s, group.first, group.last);
                break;
            }
        }
        cached = text;
    }
    return *cached;
}

// Gives no value for a title without its own font or colour; GridHeader then uses its own.
QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical)
        return QVariant();
    if (section < 0 || section >= m_columns.size())
        return QVariant();
    const Column& c = m_columns[section];
    switch (role) {
        case Qt::DisplayRole:
            return c.title;
        case FieldNameRole:
            return c.fieldName;
        case Qt::FontRole:
            return c.titleFont ? QVariant(*c.titleFont) : QVariant();
        case Qt::BackgroundRole:
            return c.titleColor.isValid() ? QVariant(c.titleColor) : QVariant();
        default:
            return QVariant();
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // In-place editing is for text columns on data rows while a writer is set. Columns with other
    // editors do not get this flag, but writeValue accepts them.
    if (m_writer && index.column() < m_columns.size() && sourceRow(index.row()) >= 0 &&
        m_columns[index.column()].editor.kind == ColumnEditorKind::Text)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    return writeValue(index.row(), index.column(), value);
}

void GridModel::setColumnEditor(int column, const ColumnEditor& editor) {
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].editor = editor;
    if (!m_rows.empty())
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

ColumnEditor GridModel::columnEditor(int column) const {
    return column >= 0 && column < m_columns.size() ? m_columns[column].editor : ColumnEditor();
}

// Hands the value to the writer and does not touch the result itself. Group lines have no source
// row and are refused. After a success nothing is emitted here; sourceValueChanged is what
// repaints the row.
bool GridModel::writeValue(int row, int column, const QVariant& value) {
    const int source = sourceRow(row);
    if (!m_writer || source < 0 || column < 0 || column >= m_columns.size() ||
        m_columns[column].editor.kind == ColumnEditorKind::None)
        return false;
    const bool written = m_writer(source, m_columns[column].fieldName, value);
    // A refused value: the cell shows the value it had.
    if (!written)
        emit dataChanged(index(row, column), index(row, column));
    return written;
}

// Called after a cell of the result has changed. It drops what was derived from the old value and
// repaints, but does not filter, sort or group again, so the row keeps its place until the next
// rebuild.
void GridModel::sourceValueChanged(int sourceRow, int field) {
    if (field < 0 || field >= static_cast<int>(m_ranks.size()))
        return;
    // The number of rows is unchanged, so ranks would go on taking the old cache as valid.
    m_ranks[field].clear();
    // What was learned of the arrival order may no longer hold once a tie field changes; the reset
    // has all rows checked again when next needed.
    if (std::find(m_tieArrival.fields.begin(), m_tieArrival.fields.end(), field) !=
        m_tieArrival.fields.end())
        m_tieArrival = {};
    m_footerCache.clear();
    for (Group& g : m_groups)
        g.summaryTexts.clear();
    const int row = rowOfSource(sourceRow);
    if (row >= 0 && !m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, m_columns.size() - 1));
    // A change in one row can alter the footers of its group and of the groups around it, so all
    // shown rows are repainted when there are groups.
    if (!m_groups.empty() && !m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_columns.size() - 1));
    emit summariesChanged();
}

void GridModel::setColumnCustomizable(int column, bool on) {
    if (column >= 0 && column < m_columns.size())
        m_columns[column].customizable = on;
}

bool GridModel::columnCustomizable(int column) const {
    return column >= 0 && column < m_columns.size() ? m_columns[column].customizable : false;
}

void GridModel::setCustomFilter(const FilterGroup& filter) {
    // An empty filter passes every row, so the rows still to come need not be fetched for it.
    if (!filter.isEmpty())
        fetchAll();
    m_customFilter = filter;
    rebuildRows();
}

void GridModel::setGroupRowSummaries(const QVector<GridSummary>& summaries) {
    m_groupRowSummaries = summaries;
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Joins all the summaries set for group lines into one text, whatever column their fields are in.
// They are worked out anew on each call over the group's whole range, so rows of a closed group
// count too.
QString GridModel::groupRowSummaryText(int row) const {
    const Group* g = groupOfRow(row);
    if (!g)
        return QString();
    QStringList texts;
    for (const GridSummary& s : m_groupRowSummaries)
        texts << summaryText(s, g->first, g->last);
    return texts.join(QStringLiteral("  "));
}

}  // namespace platform::grid
