#pragma once

#include <QDialog>

#include "core/TStringMap.h"

class TxfmLst;

namespace platform::ui {
class TButtonBar;
class TFlatButton;
}  // namespace platform::ui

// The pick-list dialog: shows a list frame, and "&Wybierz" (or a double click in either
// of its grids) puts the chosen row into the caller's parameter map and closes with OK.
// Only the pick-list templates of Interface open it.
//
// Keys of the map read by the constructor (any non-empty value counts as set):
// "_@FULLSCREEN#" opens it maximised; "_@ZWROTGRID#" returns the row as one text under
// "1"; "_@ZAMKNIJ#" is browse only: "&Zamknij" instead of "&Wybierz"/"&Anuluj", and the
// frame's own double click stays; "_@SZEROKOSC#" (a number, written by the list as it
// starts) widens it to show the list's columns.
class TxfrListaWyboru : public QDialog {
    Q_OBJECT
public:
    // The frame is placed in paMain; it and the map stay the caller's.
    TxfrListaWyboru(QWidget* owner, TxfmLst* list, core::TStringMap* params);

    TxfmLst* List;
    core::TStringMap* Params;
    bool ReturnRowText = false;

    QWidget* paMain;
    platform::ui::TButtonBar* paWybierzAnuluj;
    platform::ui::TFlatButton* sbOK;
    platform::ui::TFlatButton* sbAnuluj;
    platform::ui::TButtonBar* paZamknij;
    platform::ui::TFlatButton* sbZamknij;

    // "&Wybierz": nothing on an empty list; otherwise the map is emptied and receives the
    // current row (each column under its upper-case name), or with ReturnRowText the
    // single entry "1" = "title: value\r\n" for every non-blank column of the old grid.
    void btOKClick();
    void btAnulujClick();
    void sbZamknijClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_shownOnce = false;
};
