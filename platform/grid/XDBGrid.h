#pragma once

#include <QColor>
#include <QFont>
#include <QMap>
#include <QString>
#include <functional>

#include "platform/grid/GridBase.h"

namespace platform::files {
class TIniFile;
}

namespace platform::grid {

// The older data grid: a click on a column title chooses the sort column and direction
// (the title of the sort column highlighted and marked " +" or " -"), column moves keep
// ColumnNr on the sort column, the layout (fields, widths, visibility, sort column and
// direction) is stored in the layout file under UniqueName, the background follows the
// focus, a hint shows in the status bar while the grid has the focus and the wheel moves
// the current row. Columns are addressed by their place on screen.
//
// The grid orders the rows it holds by FieldName and AscendingSort itself (SortRows, on
// by default), so a list sorts at once on a title click; an owner that orders its query
// by the same state may refresh from OnTitleClick as well.
class TXDBGrid : public TGridBase {
    Q_OBJECT
public:
    explicit TXDBGrid(QWidget* parent = nullptr);

    QString UniqueName() const { return m_uniqueName; }
    void SetUniqueName(const QString& name) { m_uniqueName = name; }
    QColor ActiveColumnColor() const { return m_activeColumnColor; }
    void SetActiveColumnColor(const QColor& color) { m_activeColumnColor = color; }
    QFont ActiveColumnFont() const { return m_activeColumnFont; }
    void SetActiveColumnFont(const QFont& font) { m_activeColumnFont = font; }
    QColor InactiveColumnColor() const { return m_inactiveColumnColor; }
    void SetInactiveColumnColor(const QColor& color) { m_inactiveColumnColor = color; }
    QFont InactiveColumnFont() const { return m_inactiveColumnFont; }
    void SetInactiveColumnFont(const QFont& font) { m_inactiveColumnFont = font; }
    bool FormatColumnTitles() const { return m_formatColumnTitles; }
    void SetFormatColumnTitles(bool on) { m_formatColumnTitles = on; }
    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& name) { m_fieldName = name; }
    int ColumnNr() const { return m_columnNr; }
    void SetColumnNr(int index) { m_columnNr = index; }
    bool SortData() const { return m_sortData; }
    void SetSortData(bool on) { m_sortData = on; }
    bool AscendingSort() const { return m_ascendingSort; }
    void SetAscendingSort(bool on) { m_ascendingSort = on; }
    bool ShowSortDirection() const { return m_showSortDirection; }
    void SetShowSortDirection(bool on) { m_showSortDirection = on; }
    // Whether the grid orders its rows by the sort state itself.
    bool SortRows() const { return m_sortRows; }
    void SetSortRows(bool on);

    // The layout in the grid's section (UniqueName) of an ini file; a null file does
    // nothing. Without arguments: the layout file of the grid family (TGridBase).
    void SaveLayout(files::TIniFile* ini);
    void LoadLayout(files::TIniFile* ini);
    void SaveLayout();
    void LoadLayout();
    // Remembers the titles the columns have now, by upper-case field name.
    void CaptureTitles();
    QMap<QString, QString> CapturedTitles() const { return m_titles; }

    // A click on the title of the column at a place (what the header's click does).
    void TitleClick(int column);

    // Painting over each cell after the grid's own, the fixed forms' cell-drawing event:
    // the painter, the cell, its record number (from 1), its column's place and state.
    using DrawColumnCellHandler = std::function<void(
        QPainter& painter, const QRect& rect, int recNo, int column, const TGridDrawState& state)>;
    void SetOnDrawColumnCell(DrawColumnCellHandler handler) { m_onDraw = std::move(handler); }

signals:
    void OnTitleClick(int column);
    void OnColumnMoved(int from, int to);
    // A typed character, after the grid's own handling; a handler may change or clear it.
    void OnKeyPress(QChar& key);
    void OnKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // A click on a data cell, with the place of its column.
    void OnCellClick(int column);
    void OnDblClick();

protected:
    void SetSortColumn(int column);
    void RemoveSortMark(int index);
    void ShowSortMark(int index);

    void paintCell(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sectionMoved(int logical, int from, int to);
    void applySort();
    // The hidden diagnostic: "S" shows the statement, "I" the current row's ID.
    void diagnosticKey(QChar key);

    QString m_uniqueName;
    QColor m_activeColumnColor;
    QFont m_activeColumnFont;
    QColor m_inactiveColumnColor;
    QFont m_inactiveColumnFont;
    bool m_formatColumnTitles = false;
    QString m_fieldName;
    int m_columnNr = 0;
    bool m_sortData = false;
    bool m_ascendingSort = false;
    bool m_showSortDirection = false;
    bool m_sortRows = true;
    QMap<QString, QString> m_titles;
    bool m_moved = false;
    int m_diagnosticState = 0;
    bool m_headerPressed = false;
    bool m_movedByDrag = false;
    DrawColumnCellHandler m_onDraw;
};

}  // namespace platform::grid
