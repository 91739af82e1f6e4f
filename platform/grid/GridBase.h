#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStatusBar>
#include <QString>
#include <QTableView>
#include <memory>
#include <optional>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/StatementParts.h"

class QLabel;

namespace platform::grid {

class TGridHeader;

// A row of text in a grid: the row height that holds one line of the font with the accents
// over capitals ("Ż", "Ś", which reach above the font's ascent in some faces) and the
// descenders, with room above and below for the 2-pixel lines that mark the current row;
// and the baseline that centres that line in a cell.
int GridRowHeight(const QFont& font);
int GridTextBaseline(const QRect& cell, const QFont& font);

// What the painter of one cell is told about it.
struct TGridDrawState {
    bool selected = false;     // the cell is in the current row (whole-row selection)
    bool focused = false;      // ... and the grid has the focus
    bool rowSelected = false;  // the row is among the selected rows
};

// What the two grids of the program share: a QTableView over a TGridModel fed by a query
// result, columns addressed by their place on screen (0 = leftmost, hidden ones
// included), a dataset-like cursor over the data rows (record numbers from 1, in the
// order shown), the selected rows, the colours for focus and no focus, the status-bar
// hint while the grid has the focus, and the mouse wheel moving the current row.
class TGridBase : public QTableView {
    Q_OBJECT
public:
    explicit TGridBase(QWidget* parent = nullptr);
    ~TGridBase() override;

    // The layout file of every grid ("data//gridy.ini" in the program folder); the program
    // sets it once at start-up.
    static void SetLayoutFile(const QString& path);
    static QString LayoutFile();

    // Data. A new result puts the cursor on the first row and clears the selection.
    void SetResult(db::ResultSet result, const QString& sql = QString());
    // A result still being read comes with its fetcher (see TGridModel::setResult).
    void SetResult(std::shared_ptr<const db::ResultSet> result, const QString& sql = QString(),
                   TGridModel::RowFetcher fetcher = TGridModel::RowFetcher());
    // A snapshot of an open query's rows (and its statement).
    void SetQuery(const db::Query& query);
    void ClearResult();
    QString Sql() const;
    // The statement's condition and order; none for a statement given whole (a new result
    // forgets them, the list query gives them again).
    const std::optional<TStatementParts>& StatementParts() const { return m_statementParts; }
    void SetStatementParts(std::optional<TStatementParts> parts) {
        m_statementParts = std::move(parts);
    }
    // The values of the statement's parameters (a detail list's ":ID_MAS"), kept with the
    // result so that an export runs the statement as the grid's rows were read; a new
    // result forgets them.
    const db::Params& StatementParams() const { return m_statementParams; }
    void SetStatementParams(db::Params params) { m_statementParams = std::move(params); }
    TGridModel* GridModel() const { return m_model; }

    // Columns, by place on screen.
    int ColumnCount() const;
    // Adds a column bound to a field; width -1 keeps the default. Answers its place.
    int AddColumn(const QString& fieldName, const QString& title, int width = -1);
    void ClearColumns();
    // Place of the first column bound to the field (without regard to case), -1 if none.
    int ColumnIndex(const QString& fieldName) const;
    QString ColumnFieldName(int index) const;
    void SetColumnFieldName(int index, const QString& fieldName);
    QString ColumnTitle(int index) const;
    void SetColumnTitle(int index, const QString& title);
    int ColumnWidth(int index) const;
    void SetColumnWidth(int index, int width);
    bool ColumnVisible(int index) const;
    void SetColumnVisible(int index, bool visible);
    // Whether the column chooser and the quick customisation offer the column (they do
    // unless its owner says not; the column keeps the visibility its owner gives it).
    bool ColumnCustomizable(int index) const;
    void SetColumnCustomizable(int index, bool on);
    // The display format of a field (see FormatDisplay): every column bound to it shows its
    // values so, while FieldText keeps giving the values' own text form.
    void SetDisplayFormat(const QString& fieldName, const QString& format);
    QString DisplayFormat(const QString& fieldName) const;
    // The text the column at a place shows in a data row (record number from 1).
    QString CellText(int recNo, int column) const;
    // Moves a column as a drag by the user would.
    void MoveColumn(int from, int to);
    // The model column of a place, and the place of a model column.
    int LogicalColumn(int index) const;
    int ColumnPlace(int logicalColumn) const;

    // The cursor over the data rows. The count reads every row of a result still being
    // read; the other members read more only when a record number lies beyond those read.
    int RecordCount() const;
    // Whether the data row exists (record number from 1).
    bool HasRecord(int recNo) const;
    // Number of the current data row, from 1; 0 when there is none.
    int RecNo() const;
    // Makes a data row current (clamped to the rows); the selection is not changed unless
    // the grid selects one row at a time.
    void SetRecNo(int recNo);
    bool HasField(const QString& fieldName) const;
    // Text form of a field in the current row, or in a given row.
    QString FieldText(const QString& fieldName) const;
    QString FieldText(int recNo, const QString& fieldName) const;
    QVariant FieldValue(int recNo, const QString& fieldName) const;
    db::ColumnKind FieldKind(const QString& fieldName) const;
    // Makes current the first row whose field's text equals text; false (cursor kept)
    // when there is none.
    bool Locate(const QString& fieldName, const QString& text, bool caseInsensitive = false);
    // Source row of the current data row, -1 when there is none.
    int CurrentSourceRow() const;
    // Record number of a display row (0 for group rows) and the display row of a record.
    int RecNoOfRow(int row) const;
    int RowOfRecNo(int recNo) const;

    // Selection of several rows.
    void SetMultiSelect(bool on);
    bool MultiSelect() const { return m_multiSelect; }
    // Record numbers of the selected data rows, ascending.
    QList<int> SelectedRecNos() const;
    // Source rows of the selected data rows in the order they were selected.
    QList<int> SelectedSourceRows() const;
    int SelectedCount() const;
    bool IsRecordSelected(int recNo) const;
    void SelectRecord(int recNo, bool selected = true);
    void SelectRecordRange(int first, int last);
    void SelectAllRecords();
    void InvertSelection();
    void ClearSelectedRecords();

    // Redrawing off and on while code walks the rows (nesting).
    void DisableControls();
    void EnableControls();

    // Colours.
    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);
    QColor ColorFocused() const { return m_colorFocused; }
    void SetColorFocused(const QColor& color) { m_colorFocused = color; }
    QColor ColorUnfocused() const { return m_colorUnfocused; }
    void SetColorUnfocused(const QColor& color) { m_colorUnfocused = color; }
    // Background of the column titles (the fixed colour).
    QColor TitleColor() const;
    void SetTitleColor(const QColor& color);
    QColor SelectionColor() const { return m_selectionColor; }
    QColor SelectionTextColor() const { return m_selectionTextColor; }
    void SetSelectionColors(const QColor& background, const QColor& text);
    // Alternating row colours (odd = the first row); invalid colours: none.
    void SetZebra(const QColor& odd, const QColor& even);

    // Status-bar hint shown while the grid has the focus. The bar is not owned; a bar
    // destroyed meanwhile is forgotten. A status bar with panels (TXStatusBar) gets the
    // hint in its simple text when in simple mode, else in panel PanelNr when it exists;
    // a plain QStatusBar shows it as its message.
    QStatusBar* StatusBar() const { return m_statusBar; }
    void SetStatusBar(QStatusBar* bar) { m_statusBar = bar; }
    int PanelNr() const { return m_panelNr; }
    void SetPanelNr(int panel) { m_panelNr = panel; }
    QString XHint() const { return m_xHint; }
    void SetXHint(const QString& hint) { m_xHint = hint; }

    TGridHeader* Header() const { return m_header; }

    // A line under the rows that says the rows shown are not the whole list (a read cut
    // short, a list not read), tip its longer text; an empty text takes it away. A grid
    // with it shows no "no data" text.
    void SetNotice(const QString& text, const QString& tip = QString());
    QString Notice() const;

signals:
    // The current data row changed (also after a new result).
    void RowChanged();
    void OnEnter();
    void OnExit();
    // A column was shown or hidden.
    void ColumnsChanged();

protected:
    // Paints one cell (background, text or check mark); grids paint more over it.
    virtual void paintCell(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const;
    // Background of a data row before selection.
    virtual QColor rowBackground(int row) const;
    // The column the current cell takes when a row becomes current by code: the leftmost.
    virtual int homeColumn() const;
    // The wheel moves the current row by one, towards the user to the next row.
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A new font changes the height of the rows.
    void changeEvent(QEvent* event) override;
    // Paints in a TPaintScope: nothing the cells' painting drives waits for the user.
    void paintEvent(QPaintEvent* event) override;
    // Makes room for the notice under the rows.
    void updateGeometries() override;
    // The notice's height (0 without one), and its place: grids that lay out more bands
    // under the rows place it below them.
    int noticeHeight() const;
    void placeNotice(const QRect& rect);
    // Typing does not jump to a row starting with the typed letters.
    void keyboardSearch(const QString&) override {}
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // Whether a rebuild of the rows keeps the current row and the selection.
    bool m_keepStateOnRebuild = true;
    // Moves the current row by delta display rows.
    void moveCurrentRow(int delta);

private:
    friend class TGridDelegate;
    void saveState();
    void restoreState();
    void putHint(const QString& text);
    QItemSelection selectionOfRows(const QList<int>& rows) const;

    TGridModel* m_model;
    TGridHeader* m_header;
    QLabel* m_notice = nullptr;
    std::optional<TStatementParts> m_statementParts;
    db::Params m_statementParams;
    bool m_multiSelect = false;
    QColor m_color;
    QColor m_colorFocused;
    QColor m_colorUnfocused;
    QColor m_selectionColor;
    QColor m_selectionTextColor;
    QColor m_zebraOdd;
    QColor m_zebraEven;
    QPointer<QStatusBar> m_statusBar;
    int m_panelNr = 0;
    QString m_xHint;
    bool m_entered = false;
    int m_disableCount = 0;
    QHash<int, int> m_hiddenWidths;  // by model column
    // Saved across a rebuild of the rows.
    bool m_rebuilding = false;
    int m_savedCurrent = -1;
    QList<int> m_savedSelection;
    int m_lastSourceRow = -1;
};

}  // namespace platform::grid
