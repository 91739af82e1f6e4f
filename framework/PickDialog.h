#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "framework/ModuleFrame.h"

class QAbstractButton;
class QDialog;

// The pick dialogs: a searchable list over a saved query of which the user takes one row.
// What they all make alike is built here; each dialog keeps its header, its bars, its
// first search and its answer.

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

// What the parts of a pick dialog run: "&Wybierz" and a double click on a row, "&Anuluj",
// "Pokaż Wszystko", a change of the searched text, a click on a column title. filterKeys
// drops from the search box the keys core::FilterKey refuses.
struct PickActions {
    std::function<void()> ok;
    std::function<void()> cancel;
    std::function<void()> showAll;
    std::function<void()> searchChanged;
    std::function<void()> titleClick;
    bool filterKeys = true;
};
void ConnectPickParts(platform::grid::TXDBGrid* grid, QAbstractButton* ok, QAbstractButton* cancel,
                      QAbstractButton* showAll, TXEdit* search, const PickActions& actions);

// The same for a dialog with the pick dialogs' members (sbOK, sbAnuluj, sbPokazWszystko,
// xeditSzukaj) and handlers (sbOKClick, sbAnulujClick, sbPokazWszystkoClick,
// xeditSzukajChange); a click on a title of grid runs titleClick.
template <class Dialog>
void ConnectPickDialog(Dialog* dialog, platform::grid::TXDBGrid* grid,
                       std::function<void()> titleClick) {
    ConnectPickParts(grid, dialog->sbOK, dialog->sbAnuluj, dialog->sbPokazWszystko,
                     dialog->xeditSzukaj,
                     {[dialog] { dialog->sbOKClick(); }, [dialog] { dialog->sbAnulujClick(); },
                      [dialog] { dialog->sbPokazWszystkoClick(); },
                      [dialog] { dialog->xeditSzukajChange(); }, std::move(titleClick)});
}

// "Pokaż Wszystko" before the list is read again: the searched text emptied without its
// search, the added conditions dropped, and with combo the first search field chosen (the
// chosen one stays without).
void ResetPickSearch(TADORefreshData* rd, TXComboBox* combo, TXEdit* edit);
