#pragma once

#include <QAnyStringView>
#include <QIcon>
#include <QString>
#include <QStyle>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QButtonGroup;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QObject;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class TADORefreshData;
class TDBDetails;
class TFrozenConditionsPanel;
class TXComboBox;
class TXEdit;
class TxRefreshData;
class TxDataSet;
class TXDateTimePicker;
class TXPanel;
class TxfmLstBaz;
namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class TFlatButton;
}

// The pieces the module frames share: the toolbar and its 30-pixel buttons, the folding
// filter panel over the list, the folding details panel beside it, the grid's selection menu,
// the list keys and the delete of the marked rows.

// A square tool button without a caption, size pixels (30 in most modules): its hint and
// picture.
platform::ui::TFlatButton* NewToolButton(QWidget* parent, QAnyStringView name, const QString& hint,
                                         const QIcon& icon, int size = 30);
platform::ui::TFlatButton* NewToolButton(QWidget* parent, QAnyStringView name, const QString& hint,
                                         QStyle::StandardPixmap icon, int size = 30);
platform::ui::TFlatButton* NewToolButton(QWidget* parent, QAnyStringView name, const QString& hint,
                                         const char* iconName, int size = 30);

// The machine-kind choice on a filter panel's header: "Wszystko" (checked), "Maszyny",
// "Osprzęt" and "Narzędzia", ids 0 to 3 (the group "grRodzaj", its buttons "grRodzaj0" to
// "grRodzaj3"), added to header.
QButtonGroup* AddMachineKindChoice(QWidget* panel, QHBoxLayout* header, QObject* owner);

// A filter's date range: from and to pickers ("yyyy-MM-dd", no check box, "xdtPocz" and
// "xdtKon") after their captions, then the button "sbFiltruj" with its picture, in one row.
struct DateRangeFilter {
    TXDateTimePicker* from = nullptr;
    TXDateTimePicker* to = nullptr;
    platform::ui::TFlatButton* filter = nullptr;
    QHBoxLayout* row = nullptr;
};
DateRangeFilter NewDateRangeFilter(QWidget* parent, const QIcon& filterIcon,
                                   const QString& fromCaption = QStringLiteral("Od:"),
                                   const QString& toCaption = QStringLiteral("Do:"));

// A module's main list grid: whole rows selected, no editing in its cells, several rows
// marked; its column layout is stored under layoutName.
platform::grid::TXDBGrid* NewModuleGrid(QWidget* parent, QAnyStringView name,
                                        const QString& layoutName);

// The toolbar strip "pnlAction" over a module's list, in the colour given (an invalid colour
// keeps the parent's); its layout has the toolbar's margins.
QFrame* NewToolBar(QWidget* parent, const QColor& colour, QHBoxLayout** layout);

// The search of a module's toolbar, added to layout: the caption "Szukaj wg", the column
// choice "xcbSzukaj" and the searched text "xeditSzukaj", each at least width pixels wide;
// with stretchText the text has no least width and takes the rest of the row instead.
// The module fills the choice from its grid and connects the text.
struct ToolBarSearch {
    QLabel* caption = nullptr;
    TXComboBox* column = nullptr;
    TXEdit* text = nullptr;
};
ToolBarSearch AddToolBarSearch(QWidget* bar, QHBoxLayout* layout, int width = 160,
                               bool stretchText = false);

// The button "Wyślij uwagi" ("sbWyslijUwagi", with the picture iconName) at the right end of
// a module's toolbar: a stretch, then the button. The module connects it.
platform::ui::TFlatButton* AddSendRemarksButton(QWidget* bar, QHBoxLayout* layout,
                                                const char* iconName);

// The end of a module's toolbar after its commands: a 12-pixel gap, the search
// (AddToolBarSearch), "Pokaż Wszystko" ("sbPokazWszystko") and "Wybierz Kolumny"
// ("sbKolumny"), then "Wyślij uwagi" at the right end (AddSendRemarksButton). The module
// connects the buttons.
struct ToolBarEnd {
    ToolBarSearch search;
    platform::ui::TFlatButton* showAll = nullptr;
    platform::ui::TFlatButton* columns = nullptr;
    platform::ui::TFlatButton* sendRemarks = nullptr;
};
ToolBarEnd AddToolBarEnd(QWidget* bar, QHBoxLayout* layout, const char* remarksIcon);

// "Wyślij uwagi" ("sbWyslijUwagi", with the picture iconName) added at the end of a list's
// search bar; a click opens the main window's remarks mail.
platform::ui::TFlatButton* AddListSendRemarksButton(TxfmLstBaz* list, const char* iconName);

// A bold caption, as of a folding panel ("F I L T R O W A N I E").
QLabel* NewBoldCaption(const QString& text, QWidget* parent);

// The folding filter panel "pnlFiltrowanie" over a module's list, with the program's arrows;
// its layout leaves the arrow room on the left and rightMargin pixels on the right.
TXPanel* NewFilterPanel(QWidget* parent, QVBoxLayout** layout, int rightMargin = 4);

// Folds the panel at start: unfolded it is unfoldedSize high (wide), folded its content is
// hidden (and, in a top panel, of no height).
void FoldAtStart(TXPanel* panel, QWidget* content, int unfoldedSize);

// Sizes and shows the content after the panel folded or unfolded: its height in a top panel,
// its width in a side panel, the panel's unfolded size less the arrow strip.
void FitFoldedContent(TXPanel* panel, QWidget* content);

// The folding filter panel "pnlFiltrowanie" whose body (named bodyName) holds the box of
// the frozen search conditions (paMrozenieFiltracji) of the list query rd; a change of the
// conditions runs refresh. Its caption row holds the bold "F I L T R O W A N I E", then
// what fillHeader adds to it (given the panel as parent), then a stretch. Folded at start,
// 104 high unfolded; the frame places the panel and fits the body when it folds
// (FitFoldedContent).
struct FrozenConditionsFilter {
    TXPanel* panel = nullptr;
    QWidget* body = nullptr;
    TFrozenConditionsPanel* conditions = nullptr;
};
FrozenConditionsFilter NewFrozenConditionsFilter(
    QWidget* parent, QAnyStringView bodyName, TxRefreshData* rd, std::function<void()> refresh,
    const std::function<void(TXPanel* panel, QHBoxLayout* header)>& fillHeader = {});

// The details panel at the right of a module's list, folded at start: the bold caption, the
// scroller "PageScroller1" (scrollStep pixels a line; 0 keeps the default) and the details.
struct DetailsPanel {
    TXPanel* panel = nullptr;
    QWidget* content = nullptr;
    QScrollArea* scroller = nullptr;
    TDBDetails* details = nullptr;
};
DetailsPanel NewDetailsPanel(QWidget* parent, QAnyStringView panelName, const QString& caption,
                             QAnyStringView detailsName, int scrollStep = 10);

// The grid's pop-up menu "pmGridZaznacz": "Zaznacz wszystko" (Ctrl+A) and "Odwróć
// zaznaczenie" (Ctrl+R), with a separator between them when separated, drawn as the
// program's grid menus. The menu belongs to owner.
QMenu* AddGridSelectionMenu(platform::grid::TXDBGrid* grid, QWidget* owner, bool separated = false);

// The list keys: Enter or Return edits and Delete deletes when the list has rows, Insert adds.
enum class ListKeyResult { NotListKey, Done, NoRows };
ListKeyResult RunListKey(int key, bool hasRows, const std::function<void()>& add,
                         const std::function<void()>& edit, const std::function<void()>& remove);

// Asks the question and, on "Tak", passes the key of each marked row to deleteRow (none when
// no row is marked). False when the user declines.
bool DeleteMarkedRows(platform::grid::TXDBGrid* grid, const QString& keyField,
                      const QString& question,
                      const std::function<void(const QString&)>& deleteRow);

// The fields and titles of a detail list's columns, in order.
using DetailColumns = std::vector<std::pair<const char*, const char*>>;
// The columns of the media entries of a repair or an inspection (view qMedia).
const DetailColumns& MediaDetailColumns();

// A list of what belongs to the current row of a module's list (its parts, its media), on one
// of the module's lower tabs: a multi-select grid in sheet with the columns (100 pixels each),
// its query following master, its refresher over view with condition, searching with the
// program's special characters; shift-click marks a range, a click on a title refreshes.
// setUpGrid runs on the grid before the query takes it. The query and refresher belong to
// owner.
struct DetailList {
    platform::grid::TXDBGrid* grid = nullptr;
    TxDataSet* query = nullptr;
    TADORefreshData* rd = nullptr;
};
DetailList NewDetailList(QWidget* sheet, QObject* owner, QAnyStringView name, const QString& view,
                         const QString& key, const QString& condition, const DetailColumns& columns,
                         TxDataSet* master,
                         const std::function<void(platform::grid::TXDBGrid*)>& setUpGrid = {});
