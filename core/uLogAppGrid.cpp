/*
 * Paints grid cells, page tabs and the grids' pop-up menus, and carries out the shared operations
 * on a grid's rows and columns: selecting, turning the selection into SQL or text, fitting widths,
 * setting titles, hiding columns and summing. Rows are addressed by record numbers that start at
 * 1, with 0 for no current row. Operations that walk the rows switch redrawing off and on again in
 * pairs. Shift+click depends on one anchor shared by the grids, set by an earlier plain click. Two
 * operations also connect a grid to later changes, and a property on the grid keeps that to one
 * time.
 */
#include "core/uLogAppGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>

#include "core/Connect.h"
#include "core/DataEvents.h"
#include "core/uLogApp.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/FormStyle.h"

namespace core {

namespace {

using platform::ui::winColor;

// The Shift+click anchor: the grid and row of the last plain click on any grid.
struct Anchor {
    // The pointer turns null when the grid is destroyed, so a new grid at the same address is not
    // taken for the anchored one.
    QPointer<TXDBGrid> grid;
    int recNo = 0;
};

Anchor& anchor() {
    static Anchor a;
    return a;
}

bool isNumber(const QString& text) {
    bool ok = false;
    // Numbers are read with a point whatever the system separator is. "12,5" is therefore no
    // number here and GridSelectionInList quotes it; unquoted, its comma would split it into two
    // list items.
    text.toLongLong(&ok);
    if (ok)
        return true;
    text.toDouble(&ok);
    return ok;
}

// Walks the grid's rows with the redrawing off and the current row kept.
class KeepRow {
public:
    explicit KeepRow(TXDBGrid* grid) : m_grid(grid), m_recNo(grid->RecNo()) {
        m_grid->DisableControls();
    }
    ~KeepRow() {
        // The row is put back while redrawing is still off, so the move does not show. With no
        // current row at the start there is nothing to return to.
        if (m_recNo > 0)
            m_grid->SetRecNo(m_recNo);
        m_grid->EnableControls();
    }

private:
    TXDBGrid* m_grid;
    int m_recNo;
};

}  // namespace

void PaintGridCell(TXDBGrid& grid, QPainter& painter, const QRect& rect, int recNo, int column,
                   const TGridDrawState& state, const QColor& color) {
    PaintGridCellText(grid, painter, rect, recNo, column, state, grid.CellText(recNo, column),
                      color);
}

void PaintGridCellText(TXDBGrid& grid, QPainter& painter, const QRect& rect, int recNo, int column,
                       const TGridDrawState& state, const QString& shown, const QColor& color) {
    // An empty grid (asked without reading the rest of a result still arriving).
    if (!grid.HasRecord(1)) {
        painter.fillRect(rect, Qt::white);
        return;
    }
    QColor background = recNo % 2 != 0 ? QColor(Qt::white) : winColor(16379885);
    QColor text = Qt::black;
    if (state.rowSelected) {
        background = winColor(14005919);
        text = Qt::white;
    }
    // The caller's colour comes last and so replaces both the stripe and the selection background.
    // The text colour stays as chosen above, white on a selected row.
    if (color.isValid())
        background = color;
    painter.fillRect(rect, background);
    const QString field = grid.ColumnFieldName(column);
    // The leading space is the left margin of the text; it is part of the measured width too, so
    // right-aligned values stay clear of the left edge a little sooner.
    const QString value = QLatin1Char(' ') + shown;
    painter.setPen(text);
    painter.setClipRect(rect);
    const QFontMetrics metrics = painter.fontMetrics();
    // The line stands between the current row's two lines, so that they never cover the
    // accents of capitals or the descenders.
    const int baseline = platform::grid::GridTextBaseline(rect, painter.font());
    // Numbers stand at the right: amounts (REAL values) and whole numbers alike, so that a
    // computed column holding 0 for one row and 2.5 for the next keeps one alignment.
    const int type = grid.FieldValue(recNo, field).typeId();
    if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int) {
        // The text ends 6 pixels before the right edge: with rect.right() at 200 and a width of 40
        // it starts at 154.
        const int width = metrics.horizontalAdvance(value);
        painter.drawText(QPoint(rect.right() - width - 6, baseline), value);
    } else {
        painter.drawText(QPoint(rect.left(), baseline), value);
    }
    // Clipping must be off before the lines are drawn, because they start one pixel left of the
    // cell to join those of the neighbouring cell.
    painter.setClipping(false);
    if (state.selected) {
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(rect.left() - 1, rect.top() + 1, rect.right(), rect.top() + 1);
        painter.drawLine(rect.left() - 1, rect.bottom() - 1, rect.right(), rect.bottom() - 1);
    }
}

void DrawPageTab(QPainter& painter, const QRect& rect, const QString& caption, bool active) {
    painter.fillRect(rect, active ? winColor(14005919) : winColor(15257798));
    painter.setPen(active ? Qt::white : Qt::black);
    painter.setClipRect(rect);
    // drawText with a point takes the baseline, so the ascent is added to put the top of the
    // caption 4 pixels below the edge.
    painter.drawText(QPoint(rect.left() + 4, rect.top() + 4 + painter.fontMetrics().ascent()),
                     caption);
    painter.setClipping(false);
}

void DrawMenuItem(QPainter& painter, const QRect& rect, const QString& caption, bool selected) {
    painter.fillRect(rect, selected ? winColor(15644046) : winColor(15391696));
    if (selected) {
        painter.setPen(QColor(128, 128, 128));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen makes drawRect reach one pixel further right and down than the
        // rectangle, so it is shrunk to keep the frame inside the item.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter.setPen(Qt::black);
    painter.drawText(QPoint(rect.left() + 5, rect.top() + 3 + painter.fontMetrics().ascent()),
                     caption);
}

namespace {

// Draws the items of the grids' pop-up menus with DrawMenuItem, over the application's style.
class GridMenuStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuItem) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                // Font, pen and brush change below; without save and restore they would carry over
                // into whatever the menu paints next.
                painter->save();
                if (item->menuItemType == QStyleOptionMenuItem::Separator) {
                    DrawMenuItem(*painter, item->rect, QString(), false);
                    const int y = item->rect.center().y();
                    painter->setPen(QColor(128, 128, 128));
                    painter->drawLine(item->rect.left() + 3, y, item->rect.right() - 3, y);
                } else {
                    // The caption without its access-key marks and shortcut text.
                    QString caption = item->text.section(QLatin1Char('\t'), 0, 0);
                    // A doubled ampersand stands for a real one, so it is parked as \x01 while the
                    // single marks are removed: "Cut && &Paste" becomes "Cut & Paste".
                    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
                    caption.remove(QLatin1Char('&'));
                    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
                    // A disabled item is drawn without the highlight even while it is the selected
                    // one.
                    const bool selected =
                        (item->state & State_Selected) && (item->state & State_Enabled);
                    painter->setFont(item->font);
                    DrawMenuItem(*painter, item->rect, caption, selected);
                }
                painter->restore();
                return;
            }
        }
        // The empty area and the panel below take the background of an unselected item, so the
        // menu shows one even colour.
        if (element == CE_MenuEmptyArea) {
            painter->fillRect(option->rect, platform::ui::winColor(15391696));
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelMenu) {
            painter->fillRect(option->rect, platform::ui::winColor(15391696));
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuItem) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                // Room for the caption at (5, 3) with as much space below it; a separator
                // tall enough to show its line.
                const bool separator = item->menuItemType == QStyleOptionMenuItem::Separator;
                // The height given by the base style is a lower limit: a font 16 pixels high needs
                // at least 16 + 6 = 22, and a taller result stays. The width is not changed.
                result.setHeight(
                    std::max(result.height(), separator ? 7 : item->fontMetrics.height() + 6));
            }
        }
        return result;
    }
};

}  // namespace

void SetGridMenuLook(QMenu* menu) {
    if (!menu)
        return;
    // One style serves every menu passed here. QWidget::setStyle takes no ownership, hence the
    // parent set below; the guarded pointer turns null when the application deletes the style, so
    // it is not used after that.
    static QPointer<GridMenuStyle> style;
    if (!style) {
        style = new GridMenuStyle;
        // The application deletes the style when it ends.
        style->setParent(QCoreApplication::instance());
    }
    menu->setStyle(style);
}

int GetGridSelection(TXDBGrid* grid, const QString& fieldName, QStringList* list) {
    // The answers are -2 for unusable arguments (the list is untouched), 0 for no selected row, -3
    // for an unknown field and 1 for success. The selection is tested before the field, so an
    // unknown field with nothing selected answers 0.
    if (!grid || !list || fieldName.isEmpty() || fieldName == QLatin1String("0"))
        return -2;
    list->clear();
    const QList<int> selected = grid->SelectedRecNos();
    if (selected.isEmpty())
        return 0;
    if (!grid->HasField(fieldName))
        return -3;
    for (int recNo : selected)
        *list << grid->FieldText(recNo, fieldName);
    // A successful call moves the current row to the last selected one; callers that need the old
    // row must keep it themselves.
    grid->SetRecNo(selected.last());
    return 1;
}

QString GridSelectionInList(TXDBGrid* grid, const QString& fieldName) {
    if (!grid)
        return QString();
    QStringList values;
    // Without selected rows the current row stands in for the selection. With no current row
    // either, the answer is empty rather than a condition with an empty list.
    if (GetGridSelection(grid, fieldName, &values) <= 0) {
        values.clear();
        if (grid->RecordCount() == 0 || grid->RecNo() == 0)
            return QString();
        values << grid->FieldText(fieldName);
    }
    // Keys are numbers and go as they are; anything else goes as a text literal, so
    // that no value read from the rows changes what the statement does.
    for (QString& v : values) {
        if (!isNumber(v))
            v = TextLiteral(v);
    }
    // For the field ID and the values 5 and 7 this gives " ID in ( 5,7 ) ". The field name goes in
    // as it stands, so it must be a plain column name.
    return QLatin1Char(' ') + fieldName + QStringLiteral(" in ( ") + values.join(QLatin1Char(',')) +
           QStringLiteral(" ) ");
}

QString GridSelectionText(TXDBGrid* grid, const QString& fieldName) {
    QStringList values;
    // Unlike GridSelectionInList, this does not fall back to the current row.
    if (GetGridSelection(grid, fieldName, &values) <= 0)
        return QString();
    for (QString& v : values) {
        if (v.contains(QLatin1Char(' ')) || v.contains(QLatin1Char(',')) ||
            v.contains(QLatin1Char('"'))) {
            // Inner quotes are doubled before the outer ones are added, otherwise the outer ones
            // would be doubled too: 6" pipe becomes "6"" pipe".
            v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            v = QLatin1Char('"') + v + QLatin1Char('"');
        }
    }
    return values.join(QLatin1Char(','));
}

void GridSelectAll(TXDBGrid* grid) {
    if (!grid)
        return;
    // The guard needs a name: an unnamed temporary would restore the row and redrawing before the
    // selection is made.
    KeepRow keep(grid);
    grid->SelectAllRecords();
}

namespace {

// Widens the columns to the texts of the rows read so far, reading no further.
void fitColumnsToRowsRead(TXDBGrid* grid, int maxRows, int maxWidth) {
    const QFontMetrics metrics(grid->font());
    const int rows = std::min(maxRows, grid->gridModel()->loadedRowCount());
    for (int column = 0; column < grid->ColumnCount(); ++column) {
        if (!grid->ColumnVisible(column))
            continue;
        int width = grid->Header()->titleWidth(grid->LogicalColumn(column));
        // Measuring stops once a text reaches maxWidth, since a wider one could not change the
        // result. The 12 pixels are room around the text: a text of 80 asks for 92, which a
        // maxWidth of 90 cuts to 90.
        for (int recNo = 1; recNo <= rows && width < maxWidth; ++recNo)
            width = std::max(width, metrics.horizontalAdvance(grid->CellText(recNo, column)) + 12);
        width = std::min(width, maxWidth);
        // Columns grow but do not shrink here, so a column already wider than its texts keeps its
        // width.
        if (width > grid->ColumnWidth(column))
            grid->SetColumnWidth(column, width);
    }
}

}  // namespace

void FitColumnsToTexts(TXDBGrid* grid, int maxRows, int maxWidth) {
    if (!grid)
        return;
    fitColumnsToRowsRead(grid, maxRows, maxWidth);
    // A list read in pages goes on from the event loop, the window answering meanwhile: the
    // columns grow to its rows as they come (one connection per grid).
    const char* const fitting = "zelmFitsColumnsToTexts";
    // A repeated call still fits the columns at once with its own limits, while the connections go
    // on using the limits of the first call.
    if (grid->property(fitting).toBool())
        return;
    grid->setProperty(fitting, true);
    const auto fit = [grid, maxRows, maxWidth] { fitColumnsToRowsRead(grid, maxRows, maxWidth); };
    core::Connect(grid->gridModel(), &QAbstractItemModel::rowsInserted, grid, fit);
    // A reset replaces the rows as a whole without rowsInserted, so it needs its own connection.
    core::Connect(grid->gridModel(), &QAbstractItemModel::modelReset, grid, fit);
}

void GridInvertSelection(TXDBGrid* grid) {
    if (!grid)
        return;
    KeepRow keep(grid);
    grid->InvertSelection();
}

void GridSelectionKeyUp(int key, Qt::KeyboardModifiers modifiers, TXDBGrid* grid) {
    // The modifiers are those at the release of the key: letting go of Ctrl before the letter does
    // nothing.
    if (!(modifiers & Qt::ControlModifier))
        return;
    if (key == Qt::Key_A)
        GridSelectAll(grid);
    else if (key == Qt::Key_R)
        GridInvertSelection(grid);
}

void GridShiftClick(TXDBGrid* grid, Qt::KeyboardModifiers modifiers) {
    if (!grid)
        return;
    Anchor& a = anchor();
    // The anchor stays where it was after a Shift+click, so after a click on row 3, Shift+click on
    // 7 and then on 5 both count from 3. The clicked row must already be the current one, as
    // RecNo() is read for it. Shift+click on a grid without the anchor counts as a plain click.
    if ((modifiers & Qt::ShiftModifier) && a.grid == grid) {
        GridSelectRange(grid, a.recNo, grid->RecNo());
        return;
    }
    a.grid = grid;
    a.recNo = grid->RecNo();
}

void SwapInts(int& a, int& b) {
    const int t = a;
    a = b;
    b = t;
}

void GridSelectRange(TXDBGrid* grid, int a, int b) {
    if (!grid || a == b)
        return;
    if (b < a)
        SwapInts(a, b);
    grid->DisableControls();
    // The end is cut to the record count, because the anchor is a bare row number and the grid may
    // hold fewer rows by now.
    grid->SelectRecordRange(a, std::min(b, grid->RecordCount()));
    grid->SetRecNo(b);
    grid->EnableControls();
}

QString GridRowText(TXDBGrid* grid) {
    QString text;
    if (!grid)
        return text;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        // Hidden columns are included, since visibility is not asked; blank values are left out
        // with their titles.
        const QString value = grid->FieldText(grid->ColumnFieldName(i));
        if (!value.trimmed().isEmpty())
            text += grid->ColumnTitle(i) + QStringLiteral(": ") + value + QStringLiteral("\r\n");
    }
    return text;
}

int GridColumnIndex(TXDBGrid* grid, const QString& fieldName) {
    return grid ? grid->ColumnIndex(fieldName) : -1;
}

void ApplyColumnTitles(const TStringMap* params, TXDBGrid* grid) {
    if (!grid)
        return;
    TStringMap titles;
    ExtractPrefixed(params, &titles, QStringLiteral("_@CHANGETITLE#"));
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        // Titles are looked up by the field name in capitals, without the prefix. An empty title
        // means no change, so a title cannot be blanked this way.
        const QString title = PeekMapValue(&titles, grid->ColumnFieldName(i).toUpper());
        if (!title.isEmpty())
            grid->SetColumnTitle(i, title);
    }
}

void ApplyHiddenColumns(const TStringMap* params, TXDBGrid* grid) {
    if (!grid)
        return;
    TStringMap hidden;
    ExtractPrefixed(params, &hidden, QStringLiteral("_@HIDEFIELD#"));
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        // Any non-empty value hides the column, "0" included. A column without an entry is left as
        // it is, not shown again.
        if (!PeekMapValue(&hidden, grid->ColumnFieldName(i).toUpper()).isEmpty())
            grid->SetColumnVisible(i, false);
    }
}

void ApplyGridParams(const TStringMap* params, TXDBGrid* grid) {
    ApplyColumnTitles(params, grid);
    ApplyHiddenColumns(params, grid);
}

int SetExtraFieldTitles(TXDBGrid* grid) {
    if (!grid)
        return 1;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        const QString name = grid->ColumnFieldName(i).toUpper();
        if (name.contains(QLatin1String("DOD_")))
            grid->SetColumnTitle(i, ExtraFieldName(name));
    }
    // The grid follows renames: it takes the new titles whenever the names are confirmed,
    // for as long as it lives (connected once per grid).
    static const char* const kFollows = "zelmExtraTitlesFollow";
    if (!grid->property(kFollows).toBool()) {
        // The mark is set before connecting. When the signal calls this function again, it finds
        // the mark and just renews the titles.
        grid->setProperty(kFollows, true);
        core::Connect(&DataEvents(), &DataEventHub::extraFieldsRenamed, grid,
                      [grid] { SetExtraFieldTitles(grid); });
    }
    return 1;
}

double SumGridColumn(TXDBGrid* grid, const QString& fieldName) {
    if (!grid || grid->RecordCount() == 0)
        return 0;
    double sum = 0;
    for (int recNo = 1; recNo <= grid->RecordCount(); ++recNo) {
        double value = 0;
        // A text that is no number, such as an empty one, adds nothing. Rows are read by number,
        // so the current row does not move.
        if (platform::db::parseNumber(grid->FieldText(recNo, fieldName), value))
            sum += value;
    }
    return sum;
}

int FillDetailsLabels(QStringList& labels, TXDBGrid* grid) {
    labels.clear();
    if (!grid)
        return 1;
    const platform::db::ResultSet& result = grid->gridModel()->result();
    // Labels follow the fields of the result, not the order of the columns. With the fields ID and
    // NAZWA and one column "Nazwa" over the second, they are "##ID" and "Nazwa". A field shown in
    // two columns gives two labels, so the list can be longer than the fields.
    for (int f = 0; f < result.names.size(); ++f) {
        const QString& field = result.names[f];
        // A memo is never shown in the panel, even where a column shows it.
        const bool memo =
            f < result.declaredTypes.size() && platform::db::isMemoType(result.declaredTypes[f]);
        QStringList titles;
        // For a memo the loop does not run, so titles stays empty and the field gets its "##"
        // label.
        for (int i = 0; i < grid->ColumnCount() && !memo; ++i) {
            if (grid->ColumnFieldName(i) == field)
                titles << grid->ColumnTitle(i);
        }
        if (titles.isEmpty())
            labels << QStringLiteral("##") + field;
        else
            labels << titles;
    }
    return 1;
}

void RemoveSearchField(QComboBox* combo, const QString& fieldName) {
    if (!combo)
        return;
    for (int i = 0; i < combo->count(); ++i) {
        // The field name is the item's data, not its text. The loop ends at the first match, as
        // removing an item shifts the indexes of those after it.
        if (combo->itemData(i).toString().compare(fieldName, Qt::CaseInsensitive) == 0) {
            combo->removeItem(i);
            return;
        }
    }
}

}  // namespace core
