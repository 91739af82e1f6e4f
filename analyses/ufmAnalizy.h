#pragma once

#include <QMap>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/MachineFilter.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QTabWidget;
class TADORefreshData;
class TFrozenConditionsPanel;
class TXComboBox;
class TXDateTimePicker;
class TXEdit;
class TXPanel;
class TxDataSet;
namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class TFlatButton;
}

namespace analyses {

class TProfilAnalizy;
class TfmMasZestLst;
class TxfmAnlWkr;

// A chart frame of the module: made with the module's profile (borrowed), its owner, its
// caption and its id; the module then places and refreshes it.
using ChartFactory = std::function<TxfmAnlWkr*(TProfilAnalizy* profile, QWidget* owner,
                                               const QString& caption, int id)>;
// Registers the frame of chart id (0 to 9); an id without a frame shows none.
void SetChartFactory(int id, ChartFactory factory);

// The analyses module (1500): the analysed period and machines (kept in the profile
// "OSTATNI" of "data/pa.ini" between openings), the machine summary and balance lists, and
// the charts over the work tables, which live on this workstation's connection only.
class TfmAnalizy : public QWidget {
    Q_OBJECT
public:
    explicit TfmAnalizy(QWidget* owner);
    ~TfmAnalizy() override;

    // Replaces the chart frame; ids outside 0 to 9 do nothing. While the work tables could not
    // be filled no chart is made (they may hold an earlier fill): the charts' panel shows that
    // the data was not read.
    void CreateChart(int id);
    // Rebuilds both machine lists and the profile's machine list.
    void ApplyMachineFilter();
    void AddSelectedMachines();
    void RemoveSelectedMachines();
    // Copies the period, the machines and the chosen chart into the profile's memory.
    void StoreState();
    void FillLocationCombo();
    void pcAnalizyChange(int page);

    TProfilAnalizy* Profile() const { return FProfile.get(); }
    TxfmAnlWkr* Chart() const { return FChart; }
    TfmMasZestLst* SummaryList() const { return FSummaryList; }
    TfmMasZestLst* BalanceList() const { return FBalanceList; }
    // Whether the last entry of the charts tab could not fill the work tables.
    bool ChartsNotRead() const { return m_fillFailed; }

    QTabWidget* pcAnalizy = nullptr;
    platform::ui::TFlatButton* sbWyslijUwagi = nullptr;
    QWidget* paZest = nullptr;
    QWidget* paBilansNaprawIPrzegladow = nullptr;
    QComboBox* cbWykresy = nullptr;
    QWidget* paRodzic = nullptr;
    TXDateTimePicker* dtZakresOd = nullptr;
    TXDateTimePicker* dtZakresDo = nullptr;
    TXComboBox* xcbSzukaj = nullptr;
    TXEdit* xeditSzukaj = nullptr;
    TXPanel* pnlFiltrowanie = nullptr;
    QWidget* pnlFiltr = nullptr;
    QCheckBox* ckDataZakupu = nullptr;
    QCheckBox* ckDataOdbioru = nullptr;
    TXDateTimePicker* dtOd = nullptr;
    TXDateTimePicker* dtDo = nullptr;
    TXComboBox* xcbLok = nullptr;
    platform::ui::TFlatButton* sbFiltruj = nullptr;
    TFrozenConditionsPanel* paMrozenieFiltracji = nullptr;
    QWidget* paSrc = nullptr;
    platform::grid::TXDBGrid* dbgMaszynySrc = nullptr;
    platform::grid::TXDBGrid* dgrMaszynyDest = nullptr;
    platform::ui::TFlatButton* btnDodajMaszyne = nullptr;
    platform::ui::TFlatButton* btnUsunMaszyne = nullptr;
    TxDataSet* qMainSrc = nullptr;
    TxDataSet* qMasDest = nullptr;
    TADORefreshData* rdMain = nullptr;
    TADORefreshData* rdMainDst = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildForm();
    void buildSettingsPage(QWidget* page);
    // The analysed period at the start of the settings page's bar.
    void fillRangeBar(QWidget* toolBar, QHBoxLayout* bar);
    void deleteChart();
    // Passes each marked machine of grid to the profile's move, then refilters the lists.
    void moveSelectedMachines(platform::grid::TXDBGrid* grid,
                              void (TProfilAnalizy::*move)(const QString& id));
    TfmMasZestLst* newSummaryList(bool balance, QWidget* panel);

    QMap<int, QString> FChartNames;
    QString FProfileSection = QStringLiteral("OSTATNI");
    std::unique_ptr<TProfilAnalizy> FProfile;
    TxfmAnlWkr* FChart = nullptr;
    TfmMasZestLst* FSummaryList = nullptr;
    TfmMasZestLst* FBalanceList = nullptr;
    // The purchase/acceptance date and place filter of the available machines.
    MachineDateFilter m_dateFilter;
    // In the charts' panel, in place of a chart, while the last fill failed.
    QLabel* m_notRead = nullptr;
    bool m_fillFailed = false;
};

}  // namespace analyses
