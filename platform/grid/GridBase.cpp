/*
 * Shows a query result as a table, paints its cells itself and keeps the current record and the
 * selection across rebuilds of the rows. Three row numberings meet here: the view row, which also
 * counts group rows; the record number, a position in the current order starting at 1; and the
 * source row, the index in the result. GridModel translates between them, and state that must
 * outlive a rebuild is held as source rows. Columns are addressed by their place on screen, which
 * LogicalColumn turns into the model's index. saveState and restoreState bracket a rebuild, and
 * m_rebuilding holds back RowChanged in between.
 */
#include "platform/grid/GridBase.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/grid/GridHeader.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/PaintScope.h"

namespace platform::grid {

namespace {

// One path shared by the grids of the program, empty until SetLayoutFile is called. Being a local
// static, it is created on first use and does not depend on the order of static initialisation.
QString& layoutFilePath() {
    static QString path;
    return path;
}

// How far the ink of a line of text reaches above and below its baseline: the font's
// ascent and descent, or further where Polish capitals with accents and the descenders
// reach beyond them.
struct TextInk {
    int above;
    int below;
};

// Both numbers are distances from the baseline in pixels and are used for the row height as well
// as the baseline, so text centred by one fits the other.
TextInk textInk(const QFont& font) {
    // Measured once per font: cells are painted often.
    static QHash<QString, TextInk> measured;
    const QString key = font.key();
    const auto known = measured.constFind(key);
    if (known != measured.constEnd())
        return *known;
    const QFontMetrics metrics(font);
    const QRect ink = metrics.tightBoundingRect(QStringLiteral("ŻŚĆŹŃÓĄĘŁjgy"));
    // The rectangle is relative to the baseline with y growing downwards, so top is negative, and
    // bottom is the last pixel inside, hence the + 1. With ascent 12, descent 3 and ink from -14
    // to 3, the result is 14 above and 4 below.
    const TextInk result{std::max(metrics.ascent(), -ink.top()),
                         std::max(metrics.descent(), ink.bottom() + 1)};
    measured.insert(key, result);
    return result;
}

// Above and below the text: the current row's 2-pixel line and one pixel of space.
constexpr int kRowLineRoom = 3;

}  // namespace

// With 14 pixels of ink above the baseline and 4 below, a row is 14 + 4 + 2 * 3 = 24 pixels high.
int GridRowHeight(const QFont& font) {
    const TextInk ink = textInk(font);
    return ink.above + ink.below + 2 * kRowLineRoom;
}

// Spare height is split evenly above and below the ink. For a cell at top 100, height 24, and ink
// of 14 and 4: 100 + (24 - 18) / 2 + 14 = 117.
int GridTextBaseline(const QRect& cell, const QFont& font) {
    const TextInk ink = textInk(font);
    return cell.top() + (cell.height() - ink.above - ink.below) / 2 + ink.above;
}

// Hands the painting of every cell to the grid.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(TGridBase* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        m_grid->paintCell(painter, option, index);
    }

private:
    // Not owned here: the grid is the delegate's QObject parent and deletes it.
    TGridBase* m_grid;
};

void TGridBase::SetLayoutFile(const QString& path) {
    layoutFilePath() = path;
}

QString TGridBase::LayoutFile() {
    return layoutFilePath();
}

// Sets up a read-only table with one selected row at a time, then ties the model's signals to the
// code that keeps the user's place. SetMultiSelect can later change the selection mode.
TGridBase::TGridBase(QWidget* parent)
    : QTableView(parent), m_model(new GridModel(this)), m_header(new GridHeader(this)) {
    setHorizontalHeader(m_header);
    setModel(m_model);
    m_header->setSectionsMovable(true);
    m_header->setStretchLastSection(false);
    m_header->setMinimumSectionSize(4);
    m_header->setDefaultSectionSize(64);
    verticalHeader()->hide();
    // Rows share one fixed height. The scroll correction for inserted rows depends on it, because
    // it counts n rows as n times the default section size.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(4);
    verticalHeader()->setDefaultSectionSize(GridRowHeight(font()));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Per-pixel scrolling makes the scroll bar value a pixel offset. The insertion handler below
    // and updateGeometries both calculate in pixels and would be wrong with per-item scrolling.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setItemDelegate(new GridDelegate(this));
    m_color = palette().color(QPalette::Base);
    m_colorFocused = m_color;
    m_colorUnfocused = m_color;
    m_selectionColor = palette().color(QPalette::Highlight);
    m_selectionTextColor = palette().color(QPalette::HighlightedText);
    // saveState has to run while the old rows can still be mapped to source rows, restoreState
    // once the new rows are in place.
    connect(m_model, &GridModel::rowsRebuilding, this, &TGridBase::saveState);
    connect(m_model, &GridModel::rowsRebuilt, this, &TGridBase::restoreState);
    // Rows inserted at or above the first row shown (the rows of a new order before the
    // clerk's row, read after it) push the rows shown down: the view follows them, so that it
    // keeps showing the same rows and the clerk's row stays where he sees it.
    auto shown = std::make_shared<std::pair<int, int>>(-1, 0);
    // Notes the first row on screen and the scroll offset before the insertion, since afterwards
    // rowAt(0) may name a different row. Both handlers share the pair; -1 means nothing was noted,
    // which is also what rowAt gives for an empty table.
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this, shown](const QModelIndex& parent) {
                if (!parent.isValid())
                    *shown = {rowAt(0), verticalScrollBar()->value()};
            });
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this, shown](const QModelIndex& parent, int first, int last) {
                const auto [top, value] = std::exchange(*shown, {-1, 0});
                // The current row moved with the rows: it is the same row.
                if (!m_rebuilding)
                    m_lastSourceRow = CurrentSourceRow();
                // Rows inserted below the top row do not move what is on screen. Rows inserted
                // exactly at the top row push it down, so first == top is still corrected.
                if (parent.isValid() || top < 0 || first > top)
                    return;
                // The scroll range must grow first, or setValue would be cut off at the old
                // maximum. With an offset of 240, five new rows and a height of 24, the new offset
                // is 240 + 5 * 24 = 360.
                updateGeometries();
                verticalScrollBar()->setValue(value + (last - first + 1) *
                                                          verticalHeader()->defaultSectionSize());
            });
}

TGridBase::~TGridBase() = default;

void TGridBase::SetResult(db::ResultSet result, const QString& sql) {
    SetResult(std::make_shared<const db::ResultSet>(std::move(result)), sql);
}

// The keep flag is off while the model takes the new result, so a rebuild it triggers does not
// carry over the current row and selection: source row 7 of the old result is another record in
// the new one. Later rebuilds, with the flag on again, work on the same result and keep both.
void TGridBase::SetResult(std::shared_ptr<const db::ResultSet> result, const QString& sql,
                          GridModel::RowFetcher fetcher) {
    m_statementParts.reset();
    m_statementParams.clear();
    m_keepStateOnRebuild = false;
    m_model->setResult(std::move(result), sql, std::move(fetcher));
    m_keepStateOnRebuild = true;
}

// An inactive query shows as an empty result set, yet its SQL text is still passed on.
void TGridBase::SetQuery(const db::Query& query) {
    SetResult(query.isActive() ? query.data() : db::ResultSet(), query.sql());
}

void TGridBase::ClearResult() {
    SetResult(nullptr, QString());
}

QString TGridBase::Sql() const {
    return m_model->sql();
}

int TGridBase::ColumnCount() const {
    return m_model->columnCount();
}

// A negative width leaves the header's default. Note the two numberings: Qt's setColumnWidth takes
// the logical column, while SetColumnWidth and the value returned here use the place on screen.
int TGridBase::AddColumn(const QString& fieldName, const QString& title, int width) {
    const int logical = m_model->addColumn(fieldName, title);
    if (width >= 0)
        setColumnWidth(logical, width);
    return ColumnPlace(logical);
}

// The saved widths are keyed by logical column and would be applied to unrelated columns added
// later.
void TGridBase::ClearColumns() {
    m_model->clearColumns();
    m_hiddenWidths.clear();
}

// Turns a place on screen into the model's column, or -1 when out of range. After column C of A,
// B, C is dragged to the front, LogicalColumn(0) is 2 and ColumnPlace(2) is 0.
int TGridBase::LogicalColumn(int index) const {
    if (index < 0 || index >= ColumnCount())
        return -1;
    return m_header->logicalIndex(index);
}

int TGridBase::ColumnPlace(int logicalColumn) const {
    if (logicalColumn < 0 || logicalColumn >= ColumnCount())
        return -1;
    return m_header->visualIndex(logicalColumn);
}

// Searches from left to right as the columns now stand, hidden ones included, ignoring case. The
// result is a place, so it stops being valid once a column is moved.
int TGridBase::ColumnIndex(const QString& fieldName) const {
    for (int i = 0; i < ColumnCount(); ++i) {
        if (ColumnFieldName(i).compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TGridBase::ColumnFieldName(int index) const {
    return m_model->columnFieldName(LogicalColumn(index));
}

void TGridBase::SetColumnFieldName(int index, const QString& fieldName) {
    m_model->setColumnFieldName(LogicalColumn(index), fieldName);
}

QString TGridBase::ColumnTitle(int index) const {
    return m_model->columnTitle(LogicalColumn(index));
}

void TGridBase::SetColumnTitle(int index, const QString& title) {
    m_model->setColumnTitle(LogicalColumn(index), title);
}

int TGridBase::ColumnWidth(int index) const {
    const int logical = LogicalColumn(index);
    if (logical < 0)
        return 0;
    // A hidden column keeps the width it had, for when it is shown again.
    if (m_header->isSectionHidden(logical))
        return m_hiddenWidths.value(logical, m_header->defaultSectionSize());
    return m_header->sectionSize(logical);
}

// A hidden column must not be resized now; the width is stored and used when SetColumnVisible
// shows it again. Negative widths count as 0.
void TGridBase::SetColumnWidth(int index, int width) {
    const int logical = LogicalColumn(index);
    if (logical < 0)
        return;
    width = std::max(width, 0);
    if (m_header->isSectionHidden(logical)) {
        m_hiddenWidths.insert(logical, width);
        return;
    }
    m_header->resizeSection(logical, width);
}

bool TGridBase::ColumnVisible(int index) const {
    const int logical = LogicalColumn(index);
    return logical >= 0 && !m_header->isSectionHidden(logical);
}

// Returns early when nothing would change, which also protects the saved width: the header reports
// size 0 for a hidden section, so hiding twice would overwrite, say, 120 with 0. For the same
// reason the width is read before the section is hidden.
void TGridBase::SetColumnVisible(int index, bool visible) {
    const int logical = LogicalColumn(index);
    if (logical < 0 || m_header->isSectionHidden(logical) == !visible)
        return;
    if (!visible) {
        m_hiddenWidths.insert(logical, m_header->sectionSize(logical));
        m_header->setSectionHidden(logical, true);
    } else {
        m_header->setSectionHidden(logical, false);
        m_header->resizeSection(logical,
                                m_hiddenWidths.value(logical, m_header->defaultSectionSize()));
        m_hiddenWidths.remove(logical);
    }
    emit ColumnsChanged();
}

bool TGridBase::ColumnCustomizable(int index) const {
    return m_model->columnCustomizable(LogicalColumn(index));
}

void TGridBase::SetColumnCustomizable(int index, bool on) {
    m_model->setColumnCustomizable(LogicalColumn(index), on);
}

void TGridBase::SetDisplayFormat(const QString& fieldName, const QString& format) {
    m_model->setDisplayFormat(fieldName, format);
}

QString TGridBase::DisplayFormat(const QString& fieldName) const {
    return m_model->displayFormat(fieldName);
}

QString TGridBase::CellText(int recNo, int column) const {
    // Painting a cell reads no further than its row: the rest of a long result keeps
    // arriving in the background.
    const int row = recNo < 1 ? -1 : m_model->orderedRowAt(recNo - 1);
    return row < 0 ? QString() : m_model->displayText(row, LogicalColumn(column));
}

// moveSection takes places on screen, so the numbers go to it without passing through
// LogicalColumn.
void TGridBase::MoveColumn(int from, int to) {
    if (from < 0 || to < 0 || from >= ColumnCount() || to >= ColumnCount() || from == to)
        return;
    m_header->moveSection(from, to);
}

int TGridBase::RecordCount() const {
    return m_model->dataRowCount();
}

// Asks for the one row instead of comparing with RecordCount, which needs the number of rows in
// the whole result.
bool TGridBase::HasRecord(int recNo) const {
    return recNo >= 1 && m_model->orderedRowAt(recNo - 1) >= 0;
}

int TGridBase::CurrentSourceRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? m_model->sourceRow(current.row()) : -1;
}

// Gives 0 for a view row that stands for no record, such as a group row; real record numbers start
// at 1.
int TGridBase::RecNoOfRow(int row) const {
    const int source = m_model->sourceRow(row);
    return source < 0 ? 0 : m_model->orderPosition(source) + 1;
}

// Gives -1 when there is no such record and also when the record has no row in the view because
// its group is collapsed.
int TGridBase::RowOfRecNo(int recNo) const {
    const int source = m_model->orderedRowAt(recNo - 1);
    return source < 0 ? -1 : m_model->rowOfSource(source);
}

int TGridBase::RecNo() const {
    const int source = CurrentSourceRow();
    return source < 0 ? 0 : m_model->orderPosition(source) + 1;
}

// Numbers out of range go to the nearest record: with 300 records, 500 leads to 300 and 0 to 1.
// The full count is asked for only when recNo lies beyond the rows loaded so far; otherwise the
// loaded count is enough for the clamp.
void TGridBase::SetRecNo(int recNo) {
    const int count = recNo > m_model->loadedRowCount() ? RecordCount() : m_model->loadedRowCount();
    if (count == 0)
        return;
    recNo = std::clamp(recNo, 1, count);
    int row = RowOfRecNo(recNo);
    if (row < 0) {
        // The row lies in a collapsed group.
        m_model->setAllGroupsExpanded(true);
        row = RowOfRecNo(recNo);
    }
    if (row < 0)
        return;
    const int column = homeColumn();
    // With multiple selection only the current row moves and the selected rows stay as they are.
    // In single mode the selection follows the current row.
    selectionModel()->setCurrentIndex(
        m_model->index(row, column),
        m_multiSelect ? QItemSelectionModel::NoUpdate
                      : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(m_model->index(row, column));
}

bool TGridBase::HasField(const QString& fieldName) const {
    return m_model->fieldIndex(fieldName) >= 0;
}

QString TGridBase::FieldText(const QString& fieldName) const {
    return m_model->sourceText(CurrentSourceRow(), m_model->fieldIndex(fieldName));
}

QString TGridBase::FieldText(int recNo, const QString& fieldName) const {
    return m_model->sourceText(m_model->orderedRowAt(recNo - 1), m_model->fieldIndex(fieldName));
}

QVariant TGridBase::FieldValue(int recNo, const QString& fieldName) const {
    return m_model->sourceValue(m_model->orderedRowAt(recNo - 1), m_model->fieldIndex(fieldName));
}

db::ColumnKind TGridBase::FieldKind(const QString& fieldName) const {
    return m_model->fieldKind(m_model->fieldIndex(fieldName));
}

// Looks for the first record, in the current order, whose whole text in the field equals the given
// text. When nothing matches, or the field is unknown, the current record stays where it is. The
// loop has no upper bound of its own: it ends when orderedRowAt reports no further row.
bool TGridBase::Locate(const QString& fieldName, const QString& text, bool caseInsensitive) {
    const int field = m_model->fieldIndex(fieldName);
    if (field < 0)
        return false;
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The rows read so far first: the rest is read only when they do not hold the text.
    for (int i = 0;; ++i) {
        const int source = m_model->orderedRowAt(i);
        if (source < 0)
            return false;
        if (m_model->sourceText(source, field).compare(text, cs) == 0) {
            SetRecNo(i + 1);
            return true;
        }
    }
}

void TGridBase::SetMultiSelect(bool on) {
    m_multiSelect = on;
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                        : QAbstractItemView::SingleSelection);
    // The list of selected rows starts empty; one row at a time selects the current one.
    if (on)
        selectionModel()->clearSelection();
    else if (currentIndex().isValid())
        selectionModel()->select(currentIndex(),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Gives source rows, which stay valid when the same result is sorted or grouped anew. Empty in
// single mode. The order follows the selection ranges, so it is neither sorted nor tied to the
// screen.
QList<int> TGridBase::SelectedSourceRows() const {
    QList<int> rows;
    if (!m_multiSelect)
        return rows;
    // Ranges can cover the same row more than once, for instance in different columns; the flags
    // let each source row in once. Group rows have a negative source and are skipped.
    std::vector<char> seen(m_model->sourceRowCount(), 0);
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const int source = m_model->sourceRow(row);
            if (source >= 0 && !seen[source]) {
                seen[source] = 1;
                rows << source;
            }
        }
    }
    return rows;
}

// Sorted because SelectedSourceRows gives no useful order; callers get the records from first to
// last in the current order.
QList<int> TGridBase::SelectedRecNos() const {
    QList<int> recNos;
    for (int source : SelectedSourceRows())
        recNos << m_model->orderPosition(source) + 1;
    std::sort(recNos.begin(), recNos.end());
    return recNos;
}

// Counts records and not view rows, and walks the whole selection on each call, so a loop should
// keep the result in a variable.
int TGridBase::SelectedCount() const {
    return SelectedSourceRows().size();
}

bool TGridBase::IsRecordSelected(int recNo) const {
    const int row = RowOfRecNo(recNo);
    return m_multiSelect && row >= 0 && selectionModel()->isRowSelected(row, QModelIndex());
}

// Joins neighbouring rows into one range, because selection work grows with the number of ranges:
// rows 2, 3, 4, 7 become 2-4 and 7-7. Negative rows, meaning not in the view, are skipped.
// Unsorted input selects the same rows but joins fewer of them. Ranges span the full width, as
// isRowSelected expects.
QItemSelection TGridBase::selectionOfRows(const QList<int>& rows) const {
    QItemSelection selection;
    const int lastColumn = m_model->columnCount() - 1;
    if (lastColumn < 0)
        return selection;
    int start = -1;
    int end = -1;
    for (int row : rows) {
        if (row < 0)
            continue;
        if (start >= 0 && row == end + 1) {
            end = row;
            continue;
        }
        if (start >= 0)
            selection.append(
                QItemSelectionRange(m_model->index(start, 0), m_model->index(end, lastColumn)));
        start = end = row;
    }
    // The loop closes a range only when the next one begins, so the last is still open here.
    if (start >= 0)
        selection.append(
            QItemSelectionRange(m_model->index(start, 0), m_model->index(end, lastColumn)));
    return selection;
}

void TGridBase::SelectRecord(int recNo, bool selected) {
    const int row = RowOfRecNo(recNo);
    if (!m_multiSelect || row < 0)
        return;
    selectionModel()->select(selectionOfRows({row}), selected ? QItemSelectionModel::Select
                                                              : QItemSelectionModel::Deselect);
}

// Adds to the selection; what was selected before stays. The ends may come in either order and are
// cut to the existing records, so 8 to 3 selects records 3 to 8.
void TGridBase::SelectRecordRange(int first, int last) {
    if (!m_multiSelect)
        return;
    if (last < first)
        std::swap(first, last);
    first = std::max(first, 1);
    last = std::min(last, RecordCount());
    QList<int> rows;
    for (int recNo = first; recNo <= last; ++recNo)
        rows << RowOfRecNo(recNo);
    // Record order need not be row order, so the rows are sorted to let selectionOfRows join them.
    // Records in collapsed groups give -1, move to the front and are skipped there.
    std::sort(rows.begin(), rows.end());
    selectionModel()->select(selectionOfRows(rows), QItemSelectionModel::Select);
}

// Goes through the rows of the view, so records inside collapsed groups are not selected and group
// rows are left out. Replaces the earlier selection.
void TGridBase::SelectAllRecords() {
    if (!m_multiSelect)
        return;
    QList<int> rows;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->rowKind(row) == RowKind::Data)
            rows << row;
    }
    selectionModel()->select(selectionOfRows(rows), QItemSelectionModel::ClearAndSelect);
}

// Flags the rows selected now, then selects the data rows without a flag. With a group row 0, data
// rows 1 to 4, and 1 and 2 selected, the result is 3 and 4.
void TGridBase::InvertSelection() {
    if (!m_multiSelect)
        return;
    std::vector<char> selected(m_model->rowCount(), 0);
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            selected[row] = 1;
    }
    QList<int> rows;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (!selected[row] && m_model->rowKind(row) == RowKind::Data)
            rows << row;
    }
    const QItemSelection selection = selectionOfRows(rows);
    if (selection.isEmpty())
        selectionModel()->clearSelection();
    else
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TGridBase::ClearSelectedRecords() {
    if (m_multiSelect)
        selectionModel()->clearSelection();
}

// Calls nest: the first one stops repainting, and only the matching last EnableControls starts it
// again. A surplus EnableControls has no effect, as the count does not go below zero.
void TGridBase::DisableControls() {
    if (m_disableCount++ == 0)
        setUpdatesEnabled(false);
}

void TGridBase::EnableControls() {
    if (m_disableCount > 0 && --m_disableCount == 0)
        setUpdatesEnabled(true);
}

// The rows are painted with m_color, but the empty area of the viewport uses the palette's Base,
// so both are set. The focus handlers also call this, so a colour set directly lasts until the
// grid is next entered or left.
void TGridBase::SetColor(const QColor& color) {
    m_color = color;
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
    viewport()->update();
}

QColor TGridBase::TitleColor() const {
    return m_header->color();
}

void TGridBase::SetTitleColor(const QColor& color) {
    m_header->setColor(color);
}

void TGridBase::SetSelectionColors(const QColor& background, const QColor& text) {
    m_selectionColor = background;
    m_selectionTextColor = text;
    viewport()->update();
}

void TGridBase::SetZebra(const QColor& odd, const QColor& even) {
    m_zebraOdd = odd;
    m_zebraEven = even;
    viewport()->update();
}

// The model's index of the leftmost column, where the current cell is put. A grid without columns
// gives -1, which becomes 0.
int TGridBase::homeColumn() const {
    return std::max(0, LogicalColumn(0));
}

// The stripes apply only when both colours are valid, and then replace m_color. Rows are counted
// as the user does: index 0 is the first row and therefore odd. Group rows take part in the count.
QColor TGridBase::rowBackground(int row) const {
    if (m_zebraOdd.isValid() && m_zebraEven.isValid())
        return row % 2 == 0 ? m_zebraOdd : m_zebraEven;
    return m_color;
}

// Paints from back to front: background, then check box or text, then the mark of the current row.
// Selection colours take the place of both the stripes and the plain colour.
void TGridBase::paintCell(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    QColor background = rowBackground(index.row());
    QColor text = palette().color(QPalette::Text);
    if (selected) {
        background = m_selectionColor;
        text = m_selectionTextColor;
    }
    painter->fillRect(option.rect, background);
    const QVariant check = index.data(Qt::CheckStateRole);
    // A value with a check state is drawn as a box alone, with no text.
    if (check.isValid()) {
        QStyleOptionButton box;
        box.state = QStyle::State_Enabled |
                    (check.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        const QSize size = style()->sizeFromContents(QStyle::CT_CheckBox, &box, QSize(), this);
        // The box takes the smallest of the style's height, the cell height less 2, and 13. With a
        // style height of 18, a 24-pixel cell gives 13 and a 12-pixel cell gives 10.
        const int side = std::min({size.height(), option.rect.height() - 2, 13});
        box.rect = QRect(option.rect.center().x() - side / 2, option.rect.center().y() - side / 2,
                         side, side);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, this);
    } else {
        const QString value = index.data(Qt::DisplayRole).toString();
        if (!value.isEmpty()) {
            // Leaves 2 pixels free at the left and right; the text is shortened with an ellipsis
            // to that narrower width.
            const QRect r = option.rect.adjusted(2, 0, -2, 0);
            const QVariant alignment = index.data(Qt::TextAlignmentRole);
            painter->setPen(text);
            painter->setFont(option.font);
            painter->drawText(r,
                              alignment.isValid() ? Qt::Alignment(alignment.toInt())
                                                  : Qt::AlignLeft | Qt::AlignVCenter,
                              option.fontMetrics.elidedText(value, Qt::ElideRight, r.width()));
        }
    }
    // With several rows selectable the current row need not be selected: mark it.
    if (m_multiSelect && currentIndex().isValid() && currentIndex().row() == index.row()) {
        // Each cell draws its own piece of the two lines, and together they run across the row.
        // They come last because the background fill would cover them.
        painter->setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        painter->drawLine(option.rect.topLeft(), option.rect.topRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    }
}

// Without a current row the first step goes to row 0, whatever the delta. Otherwise the target is
// held within the table, so a step down from the last row stays there. The column is kept.
void TGridBase::moveCurrentRow(int delta) {
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    const int from = currentIndex().isValid() ? currentIndex().row() : -1;
    const int row = std::clamp(from < 0 ? 0 : from + delta, 0, rows - 1);
    const int column = currentIndex().isValid() ? currentIndex().column() : homeColumn();
    const QModelIndex target = m_model->index(row, column);
    selectionModel()->setCurrentIndex(
        target, m_multiSelect ? QItemSelectionModel::NoUpdate
                              : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
}

// The row height follows from the font's measurements and has to be set anew when the font
// changes.
void TGridBase::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        verticalHeader()->setDefaultSectionSize(GridRowHeight(font()));
}

void TGridBase::paintEvent(QPaintEvent* event) {
    // The scope object is named so that it lives until the base class has finished painting; an
    // unnamed temporary would end at once.
    const ui::PaintScope painting;
    QTableView::paintEvent(event);
}

// The label is created with the first non-empty text and afterwards only hidden, not deleted. An
// unchanged text and tip return early, which saves a new layout.
void TGridBase::SetNotice(const QString& text, const QString& tip) {
    if (text.isEmpty() && !m_notice)
        return;
    if (!m_notice) {
        m_notice = new QLabel(this);
        m_notice->setObjectName(QStringLiteral("gridNotice"));
        ui::SetNoticeLook(m_notice);
    }
    if (m_notice->text() == text && m_notice->toolTip() == tip)
        return;
    m_notice->setText(text);
    m_notice->setToolTip(tip);
    m_notice->setVisible(!text.isEmpty());
    // Reserves the strip for the notice, or gives the room back when the text is empty.
    updateGeometries();
    viewport()->update();
}

QString TGridBase::Notice() const {
    return m_notice ? m_notice->text() : QString();
}

int TGridBase::noticeHeight() const {
    return m_notice && !m_notice->text().isEmpty() ? m_notice->sizeHint().height() : 0;
}

void TGridBase::placeNotice(const QRect& rect) {
    if (m_notice && rect.height() > 0)
        m_notice->setGeometry(rect);
}

// The base class sets the margins anew for the headers, so the bottom margin for the notice has to
// be added after it on each call. With no notice its layout stands as it is.
void TGridBase::updateGeometries() {
    QTableView::updateGeometries();
    const int height = noticeHeight();
    if (height == 0)
        return;
    QMargins margins = viewportMargins();
    margins.setBottom(height);
    setViewportMargins(margins);
    // Read after the margins are set, so it is already the smaller area. The notice starts at the
    // first pixel below it, and adding the side margins makes it as wide as the rows and the row
    // header together.
    const QRect rows = viewport()->geometry();
    placeNotice(QRect(rows.left() - margins.left(), rows.bottom() + 1,
                      rows.width() + margins.left() + margins.right(), height));
    // The rows now have less room than the table computed its scrolling for.
    verticalScrollBar()->setRange(0, std::max(0, verticalHeader()->length() - rows.height()));
    verticalScrollBar()->setPageStep(rows.height());
}

// The wheel moves the current row by one step per event, whatever the size of the turn, and the
// view follows through scrollTo. Accepting the event keeps a surrounding scroll area from moving
// as well.
void TGridBase::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    moveCurrentRow(delta > 0 ? -1 : 1);
    event->accept();
}

// Chooses one of three places: the bar's simple text when it is not hidden, otherwise the panel
// numbered m_panelNr, and on a bar without a simple text its own message. An empty text clears the
// hint in whichever applies.
void TGridBase::putHint(const QString& text) {
    if (!m_statusBar)
        return;
    // A bar with panels names its simple text "simpleText" and its panels "panel<n>".
    auto* simple = m_statusBar->findChild<QLabel*>(QStringLiteral("simpleText"));
    if (simple) {
        if (!simple->isHidden()) {
            simple->setText(text);
        } else if (auto* panel =
                       m_statusBar->findChild<QLabel*>(QStringLiteral("panel%1").arg(m_panelNr))) {
            panel->setText(text);
        }
    } else if (text.isEmpty()) {
        m_statusBar->clearMessage();
    } else {
        m_statusBar->showMessage(text);
    }
}

void TGridBase::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // m_entered pairs OnEnter with OnExit. Switching windows is not an entry, and after a popup
    // closes the flag is still set, so the signal is not repeated.
    if (m_entered || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    m_entered = true;
    if (m_statusBar) {
        putHint(m_xHint);
        m_statusBar->setToolTip(m_xHint);
    }
    SetColor(m_colorFocused);
    emit OnEnter();
}

void TGridBase::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    if (!m_entered || event->reason() == Qt::ActiveWindowFocusReason ||
        event->reason() == Qt::PopupFocusReason)
        return;
    // Focus moving to a child widget of the grid still counts as being inside, so the hint and
    // colour stay and OnExit is not sent.
    const QWidget* next = QApplication::focusWidget();
    if (next && (next == this || isAncestorOf(next)))
        return;
    m_entered = false;
    putHint(QString());
    SetColor(m_colorUnfocused);
    emit OnExit();
}

void TGridBase::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (verticalHeader()->isVisible())
        verticalHeader()->viewport()->update();
    // The dotted mark has to vanish from the old row and appear on the new one, though the
    // selection may not have changed at all.
    if (m_multiSelect)
        viewport()->update();
    // RowChanged reports a different record, so a move to another column of the same row sends
    // nothing. During a rebuild the current index passes through states that mean nothing to
    // listeners; restoreState reports the outcome instead.
    if (!m_rebuilding) {
        const int source = CurrentSourceRow();
        if (source != m_lastSourceRow) {
            m_lastSourceRow = source;
            emit RowChanged();
        }
    }
}

// Holds the place as source rows, since view rows change with sorting and grouping. For a new
// result nothing is saved: the list is empty and the current row is -1.
void TGridBase::saveState() {
    m_rebuilding = true;
    m_savedSelection = m_keepStateOnRebuild ? SelectedSourceRows() : QList<int>();
    m_lastSourceRow = CurrentSourceRow();
    m_savedCurrent = m_keepStateOnRebuild ? m_lastSourceRow : -1;
}

void TGridBase::restoreState() {
    if (!m_savedSelection.isEmpty()) {
        QList<int> rows;
        for (int source : m_savedSelection)
            rows << m_model->rowOfSource(source);
        // Records that now lie in collapsed groups give -1 and drop out of the selection here.
        selectionModel()->select(selectionOfRows(rows), QItemSelectionModel::ClearAndSelect);
    }
    m_savedSelection.clear();
    // Falls back to the first row when nothing was saved or the saved record no longer has a row
    // in the view.
    int row = m_savedCurrent >= 0 ? m_model->rowOfSource(m_savedCurrent) : -1;
    if (row < 0 && m_model->rowCount() > 0)
        row = 0;
    if (row >= 0) {
        const int column = homeColumn();
        selectionModel()->setCurrentIndex(
            m_model->index(row, column),
            m_multiSelect ? QItemSelectionModel::NoUpdate
                          : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Scrolls only to follow a record that was current before; a new result is not scrolled.
        if (m_savedCurrent >= 0)
            scrollTo(m_model->index(row, column));
    }
    // Cleared before the signal below, so a listener that moves to another record gets a
    // RowChanged for that move too.
    m_rebuilding = false;
    const int previous = m_lastSourceRow;
    m_lastSourceRow = CurrentSourceRow();
    // A new result is reported even if the number is unchanged, because source row 0 is then a
    // different record. For the same result the signal comes only when another record became
    // current, and once at most.
    if (!m_keepStateOnRebuild || m_lastSourceRow != previous)
        emit RowChanged();
}

}  // namespace platform::grid
