#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "framework/ModuleFrame.h"

class QAbstractButton;
class QDialog;
class QHBoxLayout;
class QLabel;

// The pick dialogs: a searchable list over a saved query of which the user takes one row.
// What they all make alike is built here: the window, the list, the search row and what it
// runs; each dialog keeps its header, its bars, its first search and its answer.

// The window: its object name and title, a title bar without buttons and a column layout
// without margins (spacing -1: the style's), which is returned.
QVBoxLayout* NewPickWindow(QDialog* dialog, const char* name, const QString& title,
                           int spacing = -1);

struct PickListSpec {
    // The saved query read, its key, and the object names of the query and the refresher
    // (null: none); the statement the query starts with (empty: the refresher's first
    // refresh writes it).
    QString view;
    QString key;
    const char* queryName;
    const char* refresherName;
    QString sql;

    PickListSpec(const char* view, const char* key, const char* queryName,
                 const char* refresherName);

    // The grid: its name, its columns and the one the list is sorted by at first; one row
    // at a time (else the grid's own selection), cells painted by the program.
    const char* gridName = "dbgLista";
    std::vector<GridColumn> columns;
    int sortColumn = 0;
    bool singleRow = true;
    bool paintCells = false;
    // The search: the characters the refresher escapes (empty: none), an apostrophe
    // doubled, accented letters matched as their plain ones.
    struct Search {
        QString specialChars;
        bool doubleApostrophe = false;
        bool plainLetters = true;
    } search;
};

// The grid (whole rows, no editing, titles formatted, the sort direction shown; not laid
// out) and the query showing in it with its refresher, searched through combo and edit,
// into the dialog's members grid, query and rd.
void NewPickList(QWidget* dialog, const PickListSpec& spec, TXComboBox* combo, TXEdit* edit,
                 platform::grid::TXDBGrid*& grid, TxDataSet*& query, TADORefreshData*& rd);

// The search row of a pick dialog, added to its bar's row in this order: the caption "Szukaj
// wg", the column choice (xcbSzukaj), the search box (xeditSzukaj) and "Pokaż Wszystko"
// (sbPokazWszystko, a square button without caption). How it looks:
struct PickSearchRow {
    // The caption's object name (null: none).
    const char* captionName = nullptr;
    // The column choice's least width; the box takes the room left in the row, or is at least
    // as wide (stretchText false); both exactly this wide with fixedWidth.
    int width = 150;
    bool stretchText = true;
    bool fixedWidth = false;
    // "Pokaż Wszystko": its size and picture.
    int buttonSize = 28;
    ToolIcon icon = QStyle::SP_BrowserReload;
};
struct PickSearchParts {
    QLabel* caption = nullptr;
    TXComboBox* column = nullptr;
    TXEdit* text = nullptr;
    platform::ui::TFlatButton* showAll = nullptr;
};
PickSearchParts NewPickSearch(QWidget* parent, QHBoxLayout* row, const PickSearchRow& look);

// The same into a dialog's members xcbSzukaj, xeditSzukaj and sbPokazWszystko; the caption
// is answered.
template <class Dialog>
QLabel* AddPickSearch(Dialog* dialog, QWidget* parent, QHBoxLayout* row,
                      const PickSearchRow& look = {}) {
    const PickSearchParts parts = NewPickSearch(parent, row, look);
    dialog->xcbSzukaj = parts.column;
    dialog->xeditSzukaj = parts.text;
    dialog->sbPokazWszystko = parts.showAll;
    return parts.caption;
}

// What the search row runs on the list of rd. "Pokaż Wszystko" empties the searched text
// without its search, drops the added conditions, chooses the first search column (the
// chosen one stays with keepColumn) and reads the list, read(false). A change of the
// searched text reads it, read(searchKeepsPosition), when a column is chosen (always with
// anyColumn). A key typed into the search box passes core::FilterKey.
struct PickSearch {
    TADORefreshData* rd = nullptr;
    std::function<void(bool keepPosition)> read;
    bool keepColumn = false;
    bool anyColumn = false;
    bool searchKeepsPosition = false;
};

// What the other parts run: "&Wybierz" and a double click on a row, "&Anuluj", a click on a
// column title.
struct PickActions {
    std::function<void()> ok;
    std::function<void()> cancel;
    std::function<void()> titleClick;
};
void ConnectPickParts(platform::grid::TXDBGrid* grid, QAbstractButton* ok, QAbstractButton* cancel,
                      const PickSearchParts& search, const PickActions& actions,
                      const PickSearch& searchActions);

// The same for a dialog with the pick dialogs' members (sbOK, sbAnuluj, xcbSzukaj,
// xeditSzukaj, sbPokazWszystko) and handlers (sbOKClick, sbAnulujClick); a click on a title
// of grid runs titleClick.
template <class Dialog>
void ConnectPickDialog(Dialog* dialog, platform::grid::TXDBGrid* grid,
                       std::function<void()> titleClick, const PickSearch& search) {
    ConnectPickParts(grid, dialog->sbOK, dialog->sbAnuluj,
                     {nullptr, dialog->xcbSzukaj, dialog->xeditSzukaj, dialog->sbPokazWszystko},
                     {[dialog] { dialog->sbOKClick(); }, [dialog] { dialog->sbAnulujClick(); },
                      std::move(titleClick)},
                     search);
}
