#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <initializer_list>
#include <utility>

#include "core/TStringMap.h"
#include "framework/ModuleFrame.h"

namespace repairs {

// The totals lines of the list print over the rows of fromPart (" from ( ... )"), each
// line ended by "\n\r"; zeros when the query gives no row.
QString RepairTotalsText(const QString& fromPart);
// The from part of the totals over every row of the list: its statement as it ran, without
// its order, which sums do not need and which would make the database build every column
// of every row before summing.
QString RepairListFromPart(const TxDataSet& list);
// The totals lines for no repairs at all.
QString ZeroTotalsText();

// The repairs module (110): every repair with its machine, reporter, firm, times and costs,
// searchable, filtered by dates, state and machine kind, with a folding details panel; add,
// edit and delete through the repair card and the data library, the list print with
// totals and the print of one repair. Changes need right "N"; a delete also right "9".
class TNaprawyFrame : public ModuleFrame {
    Q_OBJECT
public:
    explicit TNaprawyFrame(QWidget* owner);

    // Rebuilds the list's conditions (the user's machines, the unfolded panel's filters, the
    // machine kind) and requeries; false when the date range was refused.
    bool ApplyFilters(bool keepPosition);
    bool FilterUnfolded() const;
    // Requeries, making the repair current (0 keeps the row, -1 the first).
    void RefreshList(int idToLocate);

    // Handlers.
    void sbDodajClick();
    void sbEdytujClick();
    void sbUsunClick();
    void sbPokazWszystkoClick() override;
    void sbDrukujMaszynyClick();
    void sbDrukPrzegladClick();
    void sbExcelClick();
    void dbgNaprawyKeyUp(int key, Qt::KeyboardModifiers modifiers);

    platform::ui::TFlatButton* sbDodaj = nullptr;
    platform::ui::TFlatButton* sbEdytuj = nullptr;
    platform::ui::TFlatButton* sbUsun = nullptr;
    platform::ui::TFlatButton* sbDrukujMaszyny = nullptr;
    platform::ui::TFlatButton* sbExcel = nullptr;
    platform::ui::TFlatButton* sbDrukPrzeglad = nullptr;
    QCheckBox* cbNaprawa = nullptr;
    QCheckBox* cbUszkodzenie = nullptr;
    TXDateTimePicker* xdtPocz = nullptr;
    TXDateTimePicker* xdtKon = nullptr;
    QCheckBox* ckNieWykonane = nullptr;
    QCheckBox* ckNieZatwierdzone = nullptr;
    platform::ui::TFlatButton* sbFiltruj = nullptr;
    platform::grid::TXDBGrid* dbgNaprawy = nullptr;
    TXPanel* pnlSzczegoly = nullptr;
    QWidget* pnlSzczegolyIn = nullptr;
    TDBDetails* dbDetailsNaprawy = nullptr;
    QTabWidget* pcMag = nullptr;

    // "Części zarezerwowane", "Części użyte", "Media": lists of the current repair.
    using PartsList = DetailList;
    PartsList Rez;
    PartsList Wyd;
    PartsList Med;
    platform::ui::TFlatButton* sbDodajRez = nullptr;
    platform::ui::TFlatButton* sbEdRez = nullptr;
    platform::ui::TFlatButton* sbUsunRez = nullptr;
    platform::ui::TFlatButton* SpeedButton6 = nullptr;
    platform::ui::TFlatButton* sbZam = nullptr;
    platform::ui::TFlatButton* sbRezFromZgl = nullptr;
    platform::ui::TFlatButton* SpeedButton7 = nullptr;
    platform::ui::TFlatButton* sbUsunWyd = nullptr;
    platform::ui::TFlatButton* SpeedButton3 = nullptr;
    platform::ui::TFlatButton* SpeedButton4 = nullptr;
    platform::ui::TFlatButton* SpeedButton5 = nullptr;
    // Reservations: add and edit through the warehouse's reservation editor (right "N"),
    // order the marked parts (right "Q"), issue the reserved parts (right "G").
    void sbDodajRezClick();
    void sbEdRezClick();
    void sbUsunRezClick();
    void SpeedButton6Click();
    void sbZamClick();
    void sbRezFromZglClick();
    void SpeedButton7Click();
    void dbgRezKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void sbUsunWydClick();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    TxDataSet* qNapNaprawy = nullptr;
    TADORefreshData* rdNaprawy = nullptr;

protected:
    // The lower panel always takes half the frame's height.
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildForm();
    void buildLowerTabs();
    PartsList partsList(QWidget* sheet, const char* name, const QString& view, const QString& key,
                        const QString& condition, const DetailColumns& columns);
    // Deletes the reservations marked in list after the question; refreshes it.
    void deleteMarkedReservations(const PartsList& list);
    bool hasRows() const;
    QString currentId() const;
};

// Reserves one piece of every part listed on the repair's request in the warehouse the
// user picks, at the part's last purchase price: the number of reservations inserted, 0
// when there is no request, no part or no warehouse chosen.
int GenerateReservationsFromRequest(QWidget* owner, int repairId);

// The repair card for a new repair (the "(brak)" firm, params to the card unchanged) after
// right "N": the new repair's id, 0 when refused or not saved.
int AddRepair(core::TStringMap* params);
// The card on stored repair id after right "N": 1 saved; 0 for id "0", a refusal or a
// cancel; -1 when the repair is not found exactly once.
int EditRepair(const QString& id);
// The card on the given values: the saved repair's id when saved, else 0.
int OpenRepairCard(const QString& repairId, const QString& machineId, const QString& machineName,
                   const QString& employeeId, const QString& surname, const QString& firstName,
                   const QString& person, const QString& firmId, const QString& firmName,
                   core::TStringMap* params);

// The card on the given values, as OpenRepairCard, answering the card's own result: 1 saved,
// 2 cancelled, -1099 not shown.
int ShowRepairCard(const QString& repairId, const QString& machineId, const QString& machineName,
                   const QString& employeeId, const QString& surname, const QString& firstName,
                   const QString& person, const QString& firmId, const QString& firmName,
                   core::TStringMap* params);

}  // namespace repairs
