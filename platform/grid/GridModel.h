#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QMap>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/grid/GridFilter.h"

namespace platform::grid {

enum class SummaryKind { None, Sum, Min, Max, Count, Average };

// A summary of one field over a set of rows, shown in the footer, in group footers or in
// group rows. decimals -1 writes the number in its general form (no trailing zeros). A
// format is a text holding one number pattern ("Netto: 0.00", "Ilość: 0"): the value takes
// the pattern's place with as many decimals as the pattern has zeros after its point, in
// the system's number format; without a format the text is "Suma=12,5" and the like.
struct GridSummary {
    QString fieldName;
    SummaryKind kind = SummaryKind::None;
    int decimals = -1;
    QString format = QString();
};

// A summary value written into its format (see GridSummary); an invalid value leaves the
// pattern's place empty.
QString FormatSummary(const QString& format, const QVariant& value);

// A value written through a display format: a number pattern as FormatSummary reads it
// ("0.00", "#,##0.00"), or a date pattern whose letters, in either case, stand for the
// year (y), month (m), day (d), hour (h), minutes (n, or m right after an hour) and seconds
// (s), doubled letters with a leading zero ("YYYY-MM-dd  HH:mm", "yyyy-mm-dd hh:nn"); any
// other character is written as it is. NULL gives an empty text; a value that reads
// neither as a number nor as a date keeps its text form.
QString FormatDisplay(const QString& format, const QVariant& value,
                      db::ColumnKind kind = db::ColumnKind::Text);

// How a column of the newer grid is edited in place: not at all, as text, as a check box
// or as a group of radio buttons, each a caption standing for the value it writes.
enum class ColumnEditorKind { None, Text, Check, RadioGroup };
struct RadioItem {
    QString caption;
    QVariant value;
};
struct ColumnEditor {
    ColumnEditorKind kind = ColumnEditorKind::None;
    QVector<RadioItem> items;
};

// One key of an ordering: a field and its direction.
struct GridSortKey {
    QString fieldName;
    bool ascending = true;
    bool operator==(const GridSortKey& other) const {
        return fieldName.compare(other.fieldName, Qt::CaseInsensitive) == 0 &&
               ascending == other.ascending;
    }
};

enum class RowKind { Data, Group, GroupFooter };
enum class GroupFooterMode { Hidden, WhenExpanded, Always };

// A filter-row pattern: letters compared without regard to case (Polish letters too),
// "*" any run of characters, "?" one character. A pattern without wildcards matches the
// values that begin with it; a pattern with wildcards must match the whole value.
class FilterPattern {
public:
    explicit FilterPattern(const QString& pattern = QString());
    bool isEmpty() const { return m_folded.isEmpty(); }
    bool matches(const QString& value) const;

private:
    QString m_folded;
    bool m_wildcards = false;
};

// The rows of one query result shown in a grid: columns bound to fields by name, rows
// filtered, ordered (Polish order for texts, without regard to case) and grouped, with
// summaries. Texts are computed when asked for; orderings are kept as index vectors, so
// nothing is stored per row beyond the result itself and a few integers.
//
// Display rows are data rows, group rows and group footer rows; a data row's "source
// row" is its index in the result. Rebuilding the rows (new result, filter, order,
// grouping, expansion) emits rowsRebuilding() before the rows are removed and
// rowsRebuilt() after the new ones are inserted, so that views keep their current row
// and selection.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Header: the column's field name (as TXComboBox::FillFromGrid reads it).
    static constexpr int FieldNameRole = Qt::UserRole + 1;
    // Rows: RowKind as int; the source row (-1 for group rows); the group level.
    static constexpr int RowKindRole = Qt::UserRole + 2;
    static constexpr int SourceRowRole = Qt::UserRole + 3;
    static constexpr int GroupLevelRole = Qt::UserRole + 4;

    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    // The result. A result still being read comes with its fetcher: fetch(count) reads at
    // least count more rows into it (every row left when count < 0) and reports them
    // through sourceRowsAppended. Until then the model shows the rows read so far, in the
    // order they came; whatever needs every row (an order of the model's own, grouping, a
    // filter, summaries, the count of data rows, the ordered rows) reads the rest first.
    using RowFetcher = std::function<void(int count)>;
    void setResult(std::shared_ptr<const db::ResultSet> result, const QString& sql = QString(),
                   RowFetcher fetcher = RowFetcher());
    void clearResult();
    const db::ResultSet& result() const { return *m_result; }
    const QString& sql() const { return m_sql; }
    int fieldCount() const { return static_cast<int>(m_result->names.size()); }
    // Field index found without regard to letter case; -1 when there is none.
    int fieldIndex(const QString& name) const;
    db::ColumnKind fieldKind(int field) const;
    // Rows of the result read so far.
    int sourceRowCount() const { return static_cast<int>(m_result->rows.size()); }
    // Whether the result has every row; reads the rest of a result still being read.
    bool allRowsRead() const { return !m_fetcher; }
    void fetchAll();
    // More rows of the result (the one given) were read; complete: they were the last.
    void sourceRowsAppended(const db::ResultSet* result, bool complete);
    // Rows of the result (the one given) were read and inserted at the source row at, count of
    // them (the rows of a new order before the clerk's row, read after it): every source row
    // from at on moved count rows down. Shown as they came, they go to the same place.
    void sourceRowsInserted(const db::ResultSet* result, int at, int count);
    // Scrolling to the end of the rows read so far reads a slice more.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant sourceValue(int sourceRow, int field) const;
    QString sourceText(int sourceRow, int field) const;

    // Columns. With autoColumns on (the default), a model that has no columns of its own
    // shows one column per field of each result, titled with the field name.
    int addColumn(const QString& fieldName, const QString& title);
    void clearColumns();
    void setAutoColumns(bool on) { m_autoColumns = on; }
    bool autoColumns() const { return m_autoColumns; }
    QString columnFieldName(int column) const;
    void setColumnFieldName(int column, const QString& fieldName);
    // Field index of the column's field in the result, -1 when it has none.
    int columnField(int column) const;
    QString columnTitle(int column) const;
    void setColumnTitle(int column, const QString& title);
    // Title font and background of one column; unset ones take the header's own.
    void setColumnTitleFont(int column, const std::optional<QFont>& font);
    std::optional<QFont> columnTitleFont(int column) const;
    void setColumnTitleColor(int column, const QColor& color);
    QColor columnTitleColor(int column) const;
    // Index of the first column bound to the field (without regard to case), -1 if none.
    int columnOfField(const QString& fieldName) const;

    // The display format of a field (FormatDisplay) for every column bound to it; an empty
    // format shows the field's own text form again.
    void setDisplayFormat(const QString& fieldName, const QString& format);
    QString displayFormat(const QString& fieldName) const;
    // The text a column shows for a source row: the display format of its field applied.
    QString displayText(int sourceRow, int column) const;

    // Boolean fields shown as check marks (the newer grid) instead of "True"/"False".
    void setBooleanChecks(bool on) { m_booleanChecks = on; }

    // Editing in place: a column's editor, and the writer that stores an edited value. The
    // writer stores the value in the row (and in the result, calling sourceValueChanged)
    // and answers true, or answers false and the cell keeps its old value. Without a writer
    // nothing is editable.
    using ValueWriter =
        std::function<bool(int sourceRow, const QString& fieldName, const QVariant& value)>;
    void setColumnEditor(int column, const ColumnEditor& editor);
    ColumnEditor columnEditor(int column) const;
    void setValueWriter(ValueWriter writer) { m_writer = std::move(writer); }
    bool hasValueWriter() const { return static_cast<bool>(m_writer); }
    // Writes a value of a data row's cell through the writer; false when it was refused.
    bool writeValue(int row, int column, const QVariant& value);
    // The result's value of a source row changed in place (a write): orders, summaries and
    // the row's cells are brought up to date; the rows stay where they are.
    void sourceValueChanged(int sourceRow, int field);

    // A column that quick customisation and the column chooser do not offer (it keeps the
    // visibility its owner gives it).
    void setColumnCustomizable(int column, bool on);
    bool columnCustomizable(int column) const;

    // Rows.
    RowKind rowKind(int row) const;
    // Source row of a data row; -1 for other rows and rows out of range.
    int sourceRow(int row) const;
    // Display row of a source row; -1 when it is filtered out or in a collapsed group.
    int rowOfSource(int sourceRow) const;
    // The data rows that pass the filter, in display order (collapsed ones included); both
    // read every row first.
    const std::vector<int>& orderedRows() const;
    int dataRowCount() const;
    // The same among the rows read so far, which come first in display order while the
    // rest is being read.
    int loadedRowCount() const { return static_cast<int>(m_order.size()); }
    // Source row at a position of orderedRows(), reading more rows only when the position
    // lies beyond those read; -1 when there is no such position.
    int orderedRowAt(int position) const;
    // Position of a source row in orderedRows(), -1 when filtered out.
    int orderPosition(int sourceRow) const;

    // The order the rows of the next result come in (the ORDER BY of their statement). While
    // the model's own ordering is the start of it and nothing is grouped, the rows are shown
    // as they came, without sorting them again. An empty result (of a closed dataset) in
    // between keeps it for the next.
    void setResultOrder(const QVector<GridSortKey>& keys) { m_nextResultOrder = keys; }

    // The fields that order the rows whose group and sort keys are equal, as the list's
    // statement orders them after the keys it is given: each in the direction of the last key
    // (every one descending after a descending key). Without them such rows keep the order
    // they came in.
    void setTieFields(const QStringList& fields) {
        m_tieFields = fields;
        m_tieArrival = {};
    }
    const QStringList& tieFields() const { return m_tieFields; }

    // Ordering (after the group keys).
    void setSortKeys(const QVector<GridSortKey>& keys);
    const QVector<GridSortKey>& sortKeys() const { return m_sortKeys; }

    // Filter row: one pattern per field; an empty pattern removes the field's filter.
    void setFilter(const QString& fieldName, const QString& pattern);
    QString filter(const QString& fieldName) const;
    // Patterns by field name as first given, in field-name order.
    QMap<QString, QString> filters() const;
    void clearFilters();
    // The custom filter (the filter dialog's and the filter builder's), applied beside the
    // filter row; an empty group removes it.
    void setCustomFilter(const FilterGroup& filter);
    const FilterGroup& customFilter() const { return m_customFilter; }
    // Whether the filter row or the custom filter holds anything.
    bool hasFilter() const { return !m_filters.isEmpty() || !m_customFilter.isEmpty(); }
    // A filter can be switched off without forgetting it (the filter box's check box).
    void setFilterActive(bool active);
    bool filterActive() const { return m_filterActive; }

    // Grouping: the group fields in level order, each with its direction.
    void setGroupKeys(const QVector<GridSortKey>& keys);
    const QVector<GridSortKey>& groupKeys() const { return m_groupKeys; }
    int groupLevel(int row) const;
    // "Title : value" of a group row (title of the field's column, else the field name); the
    // value alone when the field's column has an empty title.
    QString groupText(int row) const;
    // Data rows in the group of a group or group footer row.
    int groupRecordCount(int row) const;
    // Positions in orderedRows() covered by the group of a group or group footer row.
    std::pair<int, int> groupRange(int row) const;
    bool isGroupExpanded(int row) const;
    void setGroupExpanded(int row, bool expanded);
    void setAllGroupsExpanded(bool expanded);
    // Every group expanded again by each new result.
    void setExpandAllOnResult(bool on) { m_expandAllOnResult = on; }
    void setGroupFooterMode(GroupFooterMode mode);
    GroupFooterMode groupFooterMode() const { return m_groupFooterMode; }

    // Summaries.
    void setFooterSummaries(const QVector<GridSummary>& summaries);
    const QVector<GridSummary>& footerSummaries() const { return m_footerSummaries; }
    void setGroupSummaries(const QVector<GridSummary>& summaries);
    const QVector<GridSummary>& groupSummaries() const { return m_groupSummaries; }
    // Summaries a group row shows after its title and count, in this order.
    void setGroupRowSummaries(const QVector<GridSummary>& summaries);
    const QVector<GridSummary>& groupRowSummaries() const { return m_groupRowSummaries; }
    // The texts of the group row summaries of a group row, separated by two blanks.
    QString groupRowSummaryText(int row) const;
    // Footer text of a column: its field's first footer summary over all filtered rows.
    QString footerText(int column) const;
    // The value of a summary over positions [first, last] of orderedRows(); an invalid
    // variant when there is nothing to summarise (min of no rows).
    QVariant summaryValue(const GridSummary& summary, int first, int last) const;
    // "Suma=12,5" and the like.
    QString summaryText(const GridSummary& summary, int first, int last) const;
    // A field's value read as a number: numbers as they are, texts in the system's number
    // format; empty when it is NULL or not a number.
    std::optional<double> numberAt(int sourceRow, int field) const;

    // QAbstractTableModel.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A text column's edit (the delegate's) goes through writeValue.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void rowsRebuilding();
    void rowsRebuilt();
    // The footer's texts may have changed.
    void summariesChanged();

private:
    struct Column {
        QString fieldName;
        QString title;
        int field = -1;
        std::optional<QFont> titleFont;
        QColor titleColor;
        ColumnEditor editor;
        bool customizable = true;
    };
    struct Group {
        int level = 0;
        int first = 0;  // positions in m_order
        int last = -1;
        QString path;  // values of the group and its parents, for the expansion state
        QString valueText;
        std::vector<int> children;
        mutable std::vector<std::optional<QString>> summaryTexts;
    };

    void resolveFields();
    void syncAutoColumns();
    // Whether rows are shown in the order they came (no order of the model's own, no groups).
    bool shownAsCame(const QVector<GridSortKey>& sortKeys) const;
    bool rowPasses(int sourceRow) const;
    // Rank of every source row's value of a field in the field's order (equal values,
    // letter case ignored, share a rank; NULL ranks lowest).
    const std::vector<int>& ranks(int field) const;
    bool isNumericField(int field) const;
    void applyFilter();
    void applyOrder();
    // A key of the order: the ranks of its field's values and its direction.
    struct OrderKey {
        const std::vector<int>* ranks;
        bool ascending;
    };
    // Orders the runs of rows equal on every key by the tie fields (indexes), in the last
    // key's direction.
    void orderTies(const std::vector<OrderKey>& keys, const std::vector<int>& tieFields,
                   bool ascending);
    // A number's value as the order compares it (a boolean as Jet's truth).
    double sortNumber(const QVariant& v, int field) const;
    // A tie field's number of a source row as the ties are ordered by it: (false, 0) for NULL,
    // the lowest.
    std::pair<bool, double> tieNumber(int sourceRow, int field) const;
    // Follows the source rows read so far in the tie fields (all numbers): whether they came
    // ascending, as a list reads them in its order of row keys. The runs of ties a stable sort
    // leaves in the order the rows came are then in order already, or reversed.
    void followTieArrival() const;
    // Filters, orders, groups and lays out the rows shown again, from the source rows.
    void rebuildRows();
    // Looks at the source rows from..to-1, each against the one before it, for the tie order.
    void checkTieRows(int from, int to) const;
    void buildGroups();
    void buildGroupsAt(int level, int first, int last, const QString& parentPath,
                       std::vector<int>& out);
    void buildRows();
    void emitRebuild(std::vector<int>&& rows);
    bool groupExpanded(const Group& group) const;
    const Group* groupOfRow(int row) const;
    void appendGroupRows(int group, std::vector<int>& rows) const;
    QString formatNumber(double value, int decimals) const;

    std::shared_ptr<const db::ResultSet> m_result;
    QString m_sql;
    QVector<Column> m_columns;
    bool m_autoColumns = true;
    bool m_columnsAreAuto = false;
    bool m_booleanChecks = false;

    QVector<GridSortKey> m_sortKeys;
    QStringList m_tieFields;
    QVector<GridSortKey> m_nextResultOrder;
    QVector<GridSortKey> m_resultOrder;
    FilterGroup m_customFilter;
    ValueWriter m_writer;
    QVector<GridSortKey> m_groupKeys;
    QMap<QString, QString> m_filters;          // upper-case field name -> pattern
    QMap<QString, QString> m_filterNames;      // upper-case field name -> name as given
    QHash<QString, QString> m_displayFormats;  // upper-case field name -> format
    bool m_filterActive = true;

    RowFetcher m_fetcher;  // empty once every row is read
    bool m_settingResult = false;
    int m_seenRows = 0;                           // source rows the filter has seen
    std::vector<int> m_filtered;                  // source rows passing the filter, in source order
    std::vector<int> m_order;                     // the same, in display order
    mutable std::vector<int> m_positionOfSource;  // built when asked
    mutable std::vector<int> m_rowOfSource;       // built when asked
    std::vector<Group> m_groups;
    std::vector<int> m_topGroups;
    // Display rows: >= 0 a source row; < 0 a group (-1 - 2g) or group footer (-2 - 2g).
    std::vector<int> m_rows;
    bool m_defaultExpanded = false;
    bool m_expandAllOnResult = false;
    QSet<QString> m_toggledGroups;
    GroupFooterMode m_groupFooterMode = GroupFooterMode::Hidden;

    QVector<GridSummary> m_footerSummaries;
    QVector<GridSummary> m_groupSummaries;
    QVector<GridSummary> m_groupRowSummaries;
    mutable QHash<int, QString> m_footerCache;  // column -> text

    mutable std::vector<std::vector<int>> m_ranks;  // by field, built when asked
    // What followTieArrival found up to the source row checkedTo: the tie fields (indexes; none
    // followed when one is not a number), whether each row's tie numbers are at least, and
    // more than, the row's before it.
    struct TieArrival {
        bool followed = false;
        std::vector<int> fields;
        int checkedTo = 0;
        bool nonDecreasing = true;
        bool increasing = true;
    };
    mutable TieArrival m_tieArrival;
};

}  // namespace platform::grid
