#pragma once

#include "framework/uxfmLst.h"

class TADORefreshData;
class TxDataSet;
namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class TFlatButton;
}

namespace production {

// The production lines module (1900): the lines (MASZYNY rows of kind 2) the user may see,
// red while they have open requests, with the frozen search conditions of the folding
// filter panel, print and export; below them the tabs of the current line: its component
// machines (assigned and unassigned here), locations and employees (kept through the
// machine register's services), line inspections, line repairs, requests, events,
// notifications, parts issued, and the machine repairs and inspections of its line work.
// The tab lists are made on their first visit; leaving a tab closes its query. Changes
// need right "U".
class TfmLprMain : public TxfmLst {
    Q_OBJECT
public:
    TfmLprMain(core::TStringMap* params, QWidget* owner);

    // Tab indexes.
    enum Tab {
        TabComponents = 0,
        TabLocations = 1,
        TabEmployees = 2,
        TabInspections = 3,
        TabRepairs = 4,
        TabRequests = 5,
        TabEvents = 6,
        TabNotifications = 7,
        TabIssuedParts = 8,
        TabComponentRepairs = 9,
        TabComponentInspections = 10
    };

    void FillAddConditions(int idToLocate, QStringList& addConditions) override;
    int AfterInit() override;
    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
    void TabChanging(int tabIndex) override;
    void TabChanged(int tabIndex) override;

    // Handlers.
    void sbWypClick();
    void sbUsunWypClick();
    void sbDrukujWypZwrClick();
    void SpeedButton3Click();
    void sbDodajLokClick();
    void btEdLokClick();
    void btUsunLokClick();
    void sbDodajPracownikaClick();
    void sbEdytujPracownikaClick();
    void sbUsunPracownikaClick();

    QWidget* tsMas = nullptr;
    QWidget* tsLok = nullptr;
    QWidget* tsPra = nullptr;
    QWidget* tsPrz = nullptr;
    QWidget* tsNap = nullptr;
    QWidget* tsZgl = nullptr;
    QWidget* tsPrzez = nullptr;
    QWidget* tsPow = nullptr;
    QWidget* tsWydaneCzesci = nullptr;
    QWidget* tsLprNap = nullptr;
    QWidget* tsLprPrz = nullptr;
    platform::ui::TFlatButton* sbWyp = nullptr;
    platform::ui::TFlatButton* sbUsunWyp = nullptr;
    platform::ui::TFlatButton* sbDrukujWypZwr = nullptr;
    platform::ui::TFlatButton* SpeedButton3 = nullptr;
    platform::ui::TFlatButton* sbDodajLok = nullptr;
    platform::ui::TFlatButton* btEdLok = nullptr;
    platform::ui::TFlatButton* btUsunLok = nullptr;
    platform::ui::TFlatButton* sbDodajPracownika = nullptr;
    platform::ui::TFlatButton* sbEdytujPracownika = nullptr;
    platform::ui::TFlatButton* sbUsunPracownika = nullptr;
    platform::grid::TXDBGrid* dbMas = nullptr;
    platform::grid::TXDBGrid* dbLok = nullptr;
    platform::grid::TXDBGrid* dbPra = nullptr;
    TxDataSet* qMas = nullptr;
    TxDataSet* qLok = nullptr;
    TxDataSet* qPra = nullptr;
    TADORefreshData* rdMas = nullptr;
    TADORefreshData* rdLok = nullptr;
    TADORefreshData* rdPra = nullptr;

private:
    void buildTabs();
    // The buttons over a tab's grid, in a row.
    QHBoxLayout* buttonRow(QWidget* sheet);
    // The lines list has a current line.
    bool hasLine() const;
    bool canChange();
    // Enter, Insert and Delete on a tab's grid run its buttons; other keys select.
    void tabGridKeyUp(platform::grid::TXDBGrid* grid, TxDataSet* query, int key,
                      Qt::KeyboardModifiers modifiers, platform::ui::TFlatButton* add,
                      platform::ui::TFlatButton* edit, platform::ui::TFlatButton* remove);
    void refreshTab(int tabIndex);
};

}  // namespace production
