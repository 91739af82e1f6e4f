#pragma once

#include <QString>
#include <QWidget>
#include <initializer_list>
#include <utility>

#include "core/TStringMap.h"
#include "framework/ModuleFrame.h"

class QRadioButton;

namespace inspections {

// The totals lines of the list print over the rows of fromPart (" from ( ... )"), each
// line ended by "\n\r"; zeros when the query gives no row.
QString InspectionTotalsText(const QString& fromPart);
// The totals lines for no inspections at all.
QString ZeroInspectionTotalsText();

// The inspections module (1100): every inspection and overhaul with its machine, type and
// firm, searchable, filtered by dates, location, state and machine kind, with a folding
// details panel; add, edit, clone and delete through the inspection editor and the data
// library; the list print with totals and the card of one inspection. The lower half of
// the frame (pnlInfo) lists the reserved and used parts and the media of the current
// inspection, with the warehouse's and the media's editors and the RW issue of the
// reserved parts. Changes need right "R"; a delete also right "9"; media "C"; RW "G".
class TfmPrzeglady : public ModuleFrame {
    Q_OBJECT
public:
    explicit TfmPrzeglady(QWidget* owner);

    // Rebuilds the list's conditions (the user's machines, the unfolded panel's filters, the
    // machine kind) and requeries; false when the date range was refused.
    bool ApplyFilter();
    void FillLocations();
    void DeleteSelected();
    // Requeries, making the inspection current (0 keeps the row, -1 the first).
    void RefreshList(int idToLocate);
    bool FilterUnfolded() const;

    // Handlers.
    void sbDodajClick();
    void sbEdytujClick();
    void sbKlonujClick();
    void sbExcelClick();
    void sbPokazWszystkoClick() override;
    void sbRezClick();
    void sbDrukujPrzegladyClick();
    void sbDrukPrzegladClick();
    void dbgPrzegladyKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void pnlFiltrowanieChangeState();

    platform::ui::TFlatButton* sbDodaj = nullptr;
    platform::ui::TFlatButton* sbEdytuj = nullptr;
    platform::ui::TFlatButton* sbKlonuj = nullptr;
    platform::ui::TFlatButton* sbUsun = nullptr;
    platform::ui::TFlatButton* sbRez = nullptr;
    platform::ui::TFlatButton* sbDrukujPrzeglady = nullptr;
    platform::ui::TFlatButton* sbDrukPrzeglad = nullptr;
    platform::ui::TFlatButton* sbExcel = nullptr;
    QCheckBox* ckOstatni = nullptr;
    QCheckBox* ckNastepny = nullptr;
    TXDateTimePicker* xdtPocz = nullptr;
    TXDateTimePicker* xdtKon = nullptr;
    platform::ui::TFlatButton* sbFiltruj = nullptr;
    TXComboBox* xcbLok = nullptr;
    QCheckBox* ckNieWykonane = nullptr;
    QCheckBox* ckNieZatwierdzone = nullptr;
    platform::grid::TXDBGrid* dbgPrzeglady = nullptr;
    TXPanel* pnlSzczegoly = nullptr;
    QWidget* pnlSzczegolyIn = nullptr;
    TDBDetails* dbDetailsPrzeglady = nullptr;
    QTabWidget* pcMag = nullptr;
    TxDataSet* qPrzeglady = nullptr;
    TADORefreshData* rdPrzeglady = nullptr;

    // "Części zarezerwowane", "Części użyte", "Media": lists of the current inspection.
    using PartsList = DetailList;
    PartsList Rez;
    PartsList Wyd;
    PartsList Med;
    platform::ui::TFlatButton* sbDodajRez = nullptr;
    platform::ui::TFlatButton* sbEdRez = nullptr;
    platform::ui::TFlatButton* sbUsunRez = nullptr;
    platform::ui::TFlatButton* sbKlonRez = nullptr;
    platform::ui::TFlatButton* SpeedButton6 = nullptr;
    platform::ui::TFlatButton* sbZam = nullptr;
    platform::ui::TFlatButton* SpeedButton1 = nullptr;
    platform::ui::TFlatButton* SpeedButton2 = nullptr;
    platform::ui::TFlatButton* sbUsunWyd = nullptr;
    platform::ui::TFlatButton* SpeedButton3 = nullptr;
    platform::ui::TFlatButton* SpeedButton4 = nullptr;
    platform::ui::TFlatButton* SpeedButton5 = nullptr;
    void sbDodajRezClick();
    void sbEdRezClick();
    void sbUsunRezClick();
    void sbKlonRezClick();
    void SpeedButton6Click();
    void sbZamClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void sbUsunWydClick();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();

protected:
    // The parts panel always takes half the frame's height.
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildForm();
    void buildPartsTabs();
    PartsList partsList(QWidget* sheet, const char* name, const QString& view, const QString& key,
                        const QString& condition, const DetailColumns& columns);
    void deleteMarkedReservations(const PartsList& list);
    bool hasRows() const;
    QString currentId() const;
};

}  // namespace inspections
