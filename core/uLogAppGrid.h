#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

#include "core/TStringMap.h"
#include "platform/grid/XDBGrid.h"

class QComboBox;
class QMenu;
class QPainter;

// The old grids' shared look and selection behaviour: the cell, tab and menu-item
// painters, reading, extending and inverting the selected rows (Ctrl+A, Ctrl+R,
// Shift+click), and small utilities over a grid. Only the Shift+click anchor lives
// between calls.
namespace core {

using platform::grid::TGridDrawState;
using platform::grid::TXDBGrid;

// Painting.

// Paints one cell of an old grid over the grid's own drawing (the grid's cell-drawing
// hook): zebra rows (odd white, even 16379885), selected rows 14005919 with white text,
// a colour given by the module over both (the text colour stays), the text the column shows
// (its field's display format applied), amounts (REAL values) right-aligned, and two black
// lines over and under the cells of the current row.
void PaintGridCell(TXDBGrid& grid, QPainter& painter, const QRect& rect, int recNo, int column,
                   const TGridDrawState& state, const QColor& color = QColor());
// PaintGridCell showing a text of the caller's in place of the column's own.
void PaintGridCellText(TXDBGrid& grid, QPainter& painter, const QRect& rect, int recNo, int column,
                       const TGridDrawState& state, const QString& text,
                       const QColor& color = QColor());
// One tab of a page control drawn by the program.
void DrawPageTab(QPainter& painter, const QRect& rect, const QString& caption, bool active);
// One item of a grid's pop-up menu: background 15391696, or 15644046 with a grey frame when
// selected, and the caption in black at (left + 5, top + 3).
void DrawMenuItem(QPainter& painter, const QRect& rect, const QString& caption, bool selected);
// Has every item of a grid's pop-up menu (separators too) drawn by DrawMenuItem.
void SetGridMenuLook(QMenu* menu);

// Selection.

// The values of a field over the selected rows, in row order; the cursor is left on the
// last of them. 1; 0 when no row is selected; -2 for a null grid or list or a field name
// that is empty or "0"; -3 when the rows have no such field (list emptied).
int GetGridSelection(TXDBGrid* grid, const QString& fieldName, QStringList* list);
// " field in ( v1,v2 ) " over the selected rows, or over the current row when none is
// selected; empty without rows. Numbers are written as they are, other values as text
// literals.
QString GridSelectionInList(TXDBGrid* grid, const QString& fieldName);
// The selected rows' values as comma text (values with blanks, commas or double quotes
// enclosed in double quotes, inner ones doubled); empty when none is selected.
QString GridSelectionText(TXDBGrid* grid, const QString& fieldName);
// Widens each shown column to its title and to the texts it shows in the first rows read
// (at most maxRows; a longer result is not read further for this), up to maxWidth, and again
// as the rows of a list still being read come; a column is never made narrower.
void FitColumnsToTexts(TXDBGrid* grid, int maxRows = 500, int maxWidth = 400);

// Selects every row, or inverts the selection of every row; the current row stays.
void GridSelectAll(TXDBGrid* grid);
void GridInvertSelection(TXDBGrid* grid);
// The grids' key-up routine: Ctrl+A selects all, Ctrl+R inverts.
void GridSelectionKeyUp(int key, Qt::KeyboardModifiers modifiers, TXDBGrid* grid);
// The grids' mouse-up routine: with Shift on the grid of the last plain click, selects
// the rows from that click's row to the current one; otherwise that grid and row become
// the anchor.
void GridShiftClick(TXDBGrid* grid, Qt::KeyboardModifiers modifiers);
// Selects the rows from a to b (record numbers, either order) and makes the larger
// current; nothing when a equals b.
void GridSelectRange(TXDBGrid* grid, int a, int b);
void SwapInts(int& a, int& b);

// Rows and columns.

// "Title: value\r\n" for every column, in order, whose value in the current row is not
// blank.
QString GridRowText(TXDBGrid* grid);
// Place of the first column bound to the field (letter case ignored), -1 if none.
int GridColumnIndex(TXDBGrid* grid, const QString& fieldName);
// Titles from "_@CHANGETITLE#" + FIELD entries and hidden columns from "_@HIDEFIELD#" +
// FIELD entries (field names in upper case; empty values change nothing).
void ApplyColumnTitles(const TStringMap* params, TXDBGrid* grid);
void ApplyHiddenColumns(const TStringMap* params, TXDBGrid* grid);
void ApplyGridParams(const TStringMap* params, TXDBGrid* grid);
// Titles of the extra-field columns (field names containing "DOD_"). Answers 1.
int SetExtraFieldTitles(TXDBGrid* grid);
// Sum of a field's values over all rows, read in the system's number format (0 for a
// value that is not a number).
double SumGridColumn(TXDBGrid* grid, const QString& fieldName);
// The label list of a detail panel: for every field of the grid's rows, in field order,
// the titles of the columns bound to it (names compared exactly), or "##" and the field
// name for a memo or a field no column shows. Answers 1.
int FillDetailsLabels(QStringList& labels, TXDBGrid* grid);
// Removes the first item of a search combo box whose field name (item data) equals the
// given one, letter case ignored.
void RemoveSearchField(QComboBox* combo, const QString& fieldName);

}  // namespace core
