#pragma once

#include <QColor>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

#include "platform/grid/GridBase.h"

class QLineEdit;
class QMenu;
class QToolButton;

namespace platform::grid {

class GroupByBox;
class FilterBox;
class FilterRow;
class GridFooter;

// Colours and fonts of the newer grid (the program's style sheet for its table views).
struct GridViewStyles {
    QColor oddRow;  // first, third, ... row
    QColor evenRow;
    QColor selection;
    QColor selectionText;
    QColor header;
    QColor groupRow;
    QColor groupFooter;
    QColor groupByBox;
    QColor indicator;
    bool boldHeader = true;
    bool boldFooter = true;
};

// The program's own style sheet: zebra rows, header, selection, group rows and footers.
GridViewStyles DefaultGridViewStyles();

// What a stored layout holds beside the columns, their order, widths, visibility,
// grouping and sorting.
struct GridStoreOptions {
    bool filter = false;
    bool summaries = false;
};

// The newer data grid (the list frames' table view): a filter row under the titles
// (case-insensitive, "*" and "?" wildcards), a filter box over the grid while a filter is
// set, grouping by columns with a group-by box (drag a title there, or the title's menu),
// a footer and group footers with summaries (sum, count, min, max, average), automatic
// column widths, quick column customisation (the corner button or the title menu), a
// layout stored per view in an ini file, several rows selectable, and the values of one
// column over the selected rows. A click on a title sorts by it (again: the other way;
// Shift adds the column to the order; Ctrl removes it).
class TxGridView : public TGridBase {
    Q_OBJECT
public:
    explicit TxGridView(QWidget* parent = nullptr);
    ~TxGridView() override;
    using TGridBase::edit;

    // The view's section in layout files; the objectName when empty.
    QString UniqueName() const;
    void SetUniqueName(const QString& name) { m_uniqueName = name; }

    // Parts of the view.
    bool GroupByBoxVisible() const { return m_groupByBoxVisible; }
    void SetGroupByBoxVisible(bool on);
    bool FilterRowVisible() const { return m_filterRowVisible; }
    void SetFilterRowVisible(bool on);
    bool FooterVisible() const { return m_footerVisible; }
    void SetFooterVisible(bool on);
    GroupFooterMode GroupFooters() const;
    void SetGroupFooters(GroupFooterMode mode);
    bool FilterBoxVisible() const { return m_filterBoxVisible; }
    void SetFilterBoxVisible(bool on);
    bool IndicatorVisible() const;
    void SetIndicatorVisible(bool on);
    bool ColumnAutoWidth() const { return m_autoWidth; }
    void SetColumnAutoWidth(bool on);
    // The corner button and the "Dostosuj widok" title-menu item.
    bool QuickCustomization() const { return m_quickCustomization; }
    void SetQuickCustomization(bool on);
    void SetStyles(const GridViewStyles& styles);
    const GridViewStyles& Styles() const { return m_styles; }

    // Sorting.
    void SetSortKeys(const QVector<GridSortKey>& keys);
    QVector<GridSortKey> SortKeys() const;
    // A click on the title of the column at a place, with the keyboard modifiers.
    void TitleClick(int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Filter row: the text typed under a column (applied at once).
    void SetFilterText(const QString& fieldName, const QString& text);
    QString FilterText(const QString& fieldName) const;
    void ClearFilter();
    bool FilterActive() const;
    void SetFilterActive(bool active);
    // The filter box's description of the active filter ("nazwa pasuje do 'ab*'").
    QString FilterDescription() const;
    // The custom filter (the filter dialog's), applied beside the filter row.
    void SetCustomFilter(const FilterGroup& filter);
    const FilterGroup& CustomFilter() const { return gridModel()->customFilter(); }
    // "Własny filtr" over the view's columns, starting with the custom filter (and, when
    // a field is given and the filter is empty, one condition on that field); its "OK" and
    // "Zastosuj" set the custom filter. Answers the dialog's result.
    int ShowFilterDialog(const QString& fieldName = QString());

    // Grouping, by field names in level order.
    void GroupBy(const QString& fieldName, int level = -1);
    void Ungroup(const QString& fieldName);
    void ClearGrouping();
    QStringList GroupFields() const;
    void FullExpand();
    void FullCollapse();
    // Every group opened again whenever a new result comes (a refresh), whatever the user
    // had closed.
    void SetExpandGroupsOnRefresh(bool on);
    // Group rows' text centred across the grid (the box that opens or closes them stays at
    // the left).
    void SetGroupRowsCentred(bool on);
    bool GroupRowsCentred() const { return m_groupRowsCentred; }
    // Where a group row's text is drawn.
    QRect GroupRowTextRect(int row) const;

    // Columns that take no focus: the current cell never stands in them; the arrow keys and
    // Tab pass over them, and a click on one makes its row current in the column the focus
    // had. Their cells are not edited.
    void SetColumnFocusable(const QString& fieldName, bool on);
    bool ColumnFocusable(const QString& fieldName) const;

    // Summaries.
    void SetFooterSummary(const QString& fieldName, SummaryKind kind, int decimals = -1);
    void SetGroupSummary(const QString& fieldName, SummaryKind kind, int decimals = -1);
    // A group footer summary with its own format ("Netto: 0.00"), in place of the field's.
    void SetGroupSummary(const GridSummary& summary);
    // Adds a summary to the text of every group row ("Netto: 0.00", "Ilość: 0").
    void AddGroupRowSummary(const GridSummary& summary);
    SummaryKind FooterSummary(const QString& fieldName) const;
    // The footer's text under the column at a place.
    QString FooterText(int column) const;

    // Editing in place: the editor of the columns of a field (see ColumnEditor), and the
    // writer that stores an edit in its row at once (GridModel::ValueWriter). A radio
    // group writes the value of the caption clicked, a check box its opposite truth (-1 or
    // 0), a text column what F2 or a click on the current row's cell lets the user type.
    void SetColumnEditor(const QString& fieldName, const ColumnEditor& editor);
    void SetValueWriter(GridModel::ValueWriter writer);
    // Writes what an open cell editor holds and closes it (before the rows are read
    // elsewhere, a print or a save); nothing when no cell is being edited.
    void PostEdit();
    // The radio caption of a field's cell at a data row's record number, as a click would.
    bool ClickRadio(int recNo, const QString& fieldName, int item);
    // Where the radio buttons of a cell lie: one rectangle per item.
    QVector<QRect> RadioRects(const QRect& cell, int itemCount) const;

    // Widths fitted to the contents of one column, or of all.
    void BestFit(int column);
    void BestFitAll();

    // Text forms of a field in every selected data row, in the order of selection; empty
    // when no column of the view shows the field.
    QStringList SelectedValues(const QString& fieldName) const;

    // The stored layout: columns (order, field, width, visibility), grouping and sorting,
    // and with the options the filter and the footer summaries. Restoring applies what
    // the section holds (filter and summaries too when stored), creates columns for
    // stored fields the view lacks, and removes none; false when there is no section.
    bool StoreToIniFile(const QString& path, const GridStoreOptions& options = {});
    bool RestoreFromIniFile(const QString& path);

signals:
    // A double click on a data row.
    void OnDblClick();
    // The view's layout changed through its own menus (grouping, parts shown).
    void OptionsChanged();

protected:
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void paintCell(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const override;
    QColor rowBackground(int row) const override;
    int homeColumn() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class GroupByBox;
    friend class FilterBox;
    friend class FilterRow;
    friend class GridFooter;

    void headerMenu(const QPoint& pos);
    void paintRadioCell(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index, const ColumnEditor& editor) const;
    // A click on an editable radio or check cell; true when it wrote (or tried).
    bool editClick(const QModelIndex& index, const QPoint& pos);
    void footerMenu(int logical, const QPoint& globalPos);
    void showColumnChooser(const QPoint& globalPos);
    void fitAutoWidth();
    void refreshBands();
    void layoutBands();
    int rowHeightHint() const;
    int sortStateOf(int logical) const;
    QRect groupGlyphRect(int row) const;
    bool focusableColumn(int logical) const;
    // The focusable column nearest to a model column in a direction (+1 right, -1 left, in
    // screen order), -1 when there is none.
    int focusableFrom(int logical, int step) const;

    QString m_uniqueName;
    GridViewStyles m_styles;
    GroupByBox* m_groupByBox;
    FilterBox* m_filterBox;
    FilterRow* m_filterRow;
    GridFooter* m_footer;
    QToolButton* m_cornerButton;
    bool m_groupByBoxVisible = false;
    bool m_filterRowVisible = false;
    bool m_footerVisible = false;
    bool m_filterBoxVisible = true;
    bool m_autoWidth = false;
    bool m_quickCustomization = true;
    bool m_groupRowsCentred = false;
    QSet<QString> m_noFocusFields;  // upper-case field names
    bool m_inGeometries = false;
    bool m_geometriesAgain = false;
    bool m_fitting = false;
    QHash<int, int> m_autoBase;  // widths by model column while the widths are automatic
    // A title being dragged towards the group-by box.
    int m_pressedSection = -1;
    QPoint m_pressPos;
    bool m_overGroupBox = false;
};

}  // namespace platform::grid
