#pragma once

#include <QString>

#include "framework/ModuleFrame.h"

class QTimer;

namespace calendar {

// The notifications module (400): every notification the user may see, searchable, filtered
// by frozen conditions, by the event or adding date (while the filter panel is unfolded) and
// by status; added, edited, deleted, marked done, printed and exported; refreshed every
// minute while the toggle is down.
class TPowiadomieniaFrame : public ModuleFrame {
    Q_OBJECT
public:
    explicit TPowiadomieniaFrame(QWidget* owner);

    // Rebuilds the added conditions and refreshes: id 0 keeps the current row, a positive id
    // makes that notification current.
    void RefreshList(int idToLocate);
    // The date conditions of the filter panel; with refresh, RefreshList(0) afterwards.
    void AddDateConditions(bool refresh);

    void sbDodajClick();
    void sbEdytujClick();
    void sbUsunClick();
    void sbZatwierdzClick();
    void sbDrukujMaszynyClick();
    void sbDrukujSzczegolyPowiadomieniaClick();
    void sbExcelClick();
    void sbPokazWszystkoClick() override;
    void sbFiltrujClick();
    void grRodzajChange();
    void btTimeRefreshClick();
    // The minute's refresh: as RefreshList(0), but it reads nothing while neither the
    // conditions, the database nor the day have changed since the list was read.
    void Timer1Timer();

    platform::ui::TFlatButton* sbDodaj = nullptr;
    platform::ui::TFlatButton* sbEdytuj = nullptr;
    platform::ui::TFlatButton* sbUsun = nullptr;
    platform::ui::TFlatButton* sbDrukujMaszyny = nullptr;
    platform::ui::TFlatButton* sbExcel = nullptr;
    platform::ui::TFlatButton* sbDrukujSzczegolyPowiadomienia = nullptr;
    platform::ui::TFlatButton* sbZatwierdz = nullptr;
    QLabel* Label1 = nullptr;
    platform::ui::TFlatButton* btTimeRefresh = nullptr;
    TXDateTimePicker* dtOd = nullptr;
    TXDateTimePicker* dtDo = nullptr;
    QCheckBox* cbDataZdarzenia = nullptr;
    QCheckBox* cbDataDodania = nullptr;
    platform::ui::TFlatButton* sbFiltruj = nullptr;
    platform::grid::TXDBGrid* dbgPowiadomienia = nullptr;
    TXPanel* xpnlSzczegoly = nullptr;
    QWidget* pnlSzczegoly = nullptr;
    TDBDetails* dbdPowiadomienia = nullptr;
    TxDataSet* qPowPowiadomienia = nullptr;
    TADORefreshData* rdPowiadomienia = nullptr;
    QTimer* Timer1 = nullptr;

private:
    void buildForm();
    // The added conditions of the filter panel and the status (the user's restriction is
    // read before the read).
    void setConditions();
    bool hasRows() const;
    QString currentId() const;

    // Set while the date warning is shown, so that a refresh meanwhile (the timer's) does not
    // open a second one.
    bool m_warningShown = false;
};

}  // namespace calendar
