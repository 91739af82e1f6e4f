#pragma once

#include "contractors/ufmKntLst.h"

class QCheckBox;
class TADORefreshData;
class TxDataSet;
namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class TFlatButton;
}

namespace contractors {

// The contractors module (1600): the contractors without the reserved first row, with the
// type boxes, the frozen search conditions of the folding filter panel, the print and the
// export of the list and the letter window, and below the list the tabs of the current
// contractor: the machines lent to it ("Wypożyczenia", only those not returned while
// "Tylko niezwrócone" is ticked) and the machines linked to it ("Maszyny", KNT2MAS), which
// it links and unlinks. Changes need right "T".
class TfmKntMain : public TfmKntLst {
    Q_OBJECT
public:
    TfmKntMain(core::TStringMap* params, QWidget* owner);

    // Links the machine to the contractor: the new ID_K2M; -1 when the link exists already
    // (or the insert failed); -2 when the look-up failed or an id is no number.
    int LinkMachine(const QString& machineId, const QString& contractorId);
    // Removes a link: 1 deleted, -1 failed.
    int UnlinkMachine(const QString& linkId);
    // Rebuilds the rentals tab's condition from "Tylko niezwrócone" and refreshes the tab.
    void RefreshRentals();

    // Handlers.
    void sbEmailClick();
    void sbDodajMasClick();
    void sbUsunMasClick();

    platform::ui::TFlatButton* sbEmail = nullptr;
    QWidget* tsWyp = nullptr;
    QWidget* tsMas = nullptr;
    QCheckBox* cbNiezwrocone = nullptr;
    platform::ui::TFlatButton* sbDodajMas = nullptr;
    platform::ui::TFlatButton* sbUsunMas = nullptr;
    TxDataSet* qWyp = nullptr;
    TxDataSet* qMas = nullptr;
    TADORefreshData* rdWyp = nullptr;
    TADORefreshData* rdMas = nullptr;
    platform::grid::TXDBGrid* dbWyp = nullptr;
    platform::grid::TXDBGrid* dbMas = nullptr;

protected:
    void FillAddConditions(int idToLocate, QStringList& addConditions) override;
    int AfterInit() override;

private:
    void buildTabs();
};

}  // namespace contractors
