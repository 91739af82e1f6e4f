#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QMenu;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class TADORefreshData;
class TDBDetails;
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

namespace inspections {

// The inspections module (1100): every inspection and overhaul with its machine, type and
// firm, searchable, filtered by dates, location, state and machine kind, with a folding
// details panel; add, edit, clone and delete through the inspection editor and the data
// library. The lower half of the frame (pnlInfo) holds the parts of the current inspection.
// Changes need right "R"; a delete also right "9".
class TfmPrzeglady : public QWidget {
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
    void sbPokazWszystkoClick();
    void sbKolumnyClick();
    void sbWyslijUwagiClick();
    void xeditSzukajChange();
    void dbgPrzegladyKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void pnlFiltrowanieChangeState();
    void pnlSzczegolyChangeState();

    QWidget* pnlAction = nullptr;
    platform::ui::TFlatButton* sbDodaj = nullptr;
    platform::ui::TFlatButton* sbEdytuj = nullptr;
    platform::ui::TFlatButton* sbKlonuj = nullptr;
    platform::ui::TFlatButton* sbUsun = nullptr;
    platform::ui::TFlatButton* sbExcel = nullptr;
    TXComboBox* xcbSzukaj = nullptr;
    TXEdit* xeditSzukaj = nullptr;
    platform::ui::TFlatButton* sbPokazWszystko = nullptr;
    platform::ui::TFlatButton* sbKolumny = nullptr;
    platform::ui::TFlatButton* sbWyslijUwagi = nullptr;
    TXPanel* pnlFiltrowanie = nullptr;
    QButtonGroup* grRodzaj = nullptr;
    QWidget* pnlFiltr = nullptr;
    QCheckBox* ckOstatni = nullptr;
    QCheckBox* ckNastepny = nullptr;
    TXDateTimePicker* xdtPocz = nullptr;
    TXDateTimePicker* xdtKon = nullptr;
    platform::ui::TFlatButton* sbFiltruj = nullptr;
    TXComboBox* xcbLok = nullptr;
    QCheckBox* ckNieWykonane = nullptr;
    QCheckBox* ckNieZatwierdzone = nullptr;
    TFrozenConditionsPanel* paMrozenieFiltracji = nullptr;
    platform::grid::TXDBGrid* dbgPrzeglady = nullptr;
    QMenu* pmGridZaznacz = nullptr;
    TXPanel* pnlSzczegoly = nullptr;
    QWidget* pnlSzczegolyIn = nullptr;
    QScrollArea* PageScroller1 = nullptr;
    TDBDetails* dbDetailsPrzeglady = nullptr;
    QWidget* pnlInfo = nullptr;
    QTabWidget* pcInfo = nullptr;
    TxDataSet* qPrzeglady = nullptr;
    TADORefreshData* rdPrzeglady = nullptr;

protected:
    // The parts panel always takes half the frame's height.
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildForm();
    bool hasRows() const;
    QString currentId() const;
};

}  // namespace inspections
