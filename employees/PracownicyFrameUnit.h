#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QMenu;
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
class TxfmLstBaz;
namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class TFlatButton;
}

namespace employees {

// The employees module (200): the register of all employees, searchable, filterable by
// the employment date and by frozen search conditions, with a folding details panel and
// the detail tabs of the current employee below. Add, edit and delete need right "P";
// the system employee is neither edited nor deleted. Without right "E" the hourly-rate
// column stays hidden, whatever the stored layout or the column chooser show.
class TPracownicyFrame : public QWidget {
    Q_OBJECT
public:
    explicit TPracownicyFrame(QWidget* owner);
    ~TPracownicyFrame() override;

    // 1 deleted, 0 refused (the system employee), -1 failed; the list is requeried after
    // a delete.
    int DeleteEmployee(const QString& employeeId);
    // Hides the rate column without right "E".
    void ApplyRateColumnRight();
    // Requeries the list, keeping the current row or going to the first.
    void RefreshList(bool keepPosition);

    // Handlers.
    void sbDodajClick();
    void sbEdytujClick();
    void sbUsunClick();
    void sbDrukujMaszynyClick();
    void sbExcelClick();
    void sbDrukPrzegladClick();
    void sbPokazWszystkoClick();
    void sbKolumnyClick();
    void sbWyslijUwagiClick();
    void sbFiltrujClick();
    void xeditSzukajChange();
    void dbgPracownicyKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void pnlFiltrowanieChangeState();
    void xpnlSzczegolyChangeState();

    // The detail lists of the tabs "Badania" and "Wyposażenie" (created on first show).
    QPointer<TxfmLstBaz> ExaminationsList;
    QPointer<TxfmLstBaz> EquipmentList;

    QWidget* pnlAction = nullptr;
    platform::ui::TFlatButton* sbDodaj = nullptr;
    platform::ui::TFlatButton* sbEdytuj = nullptr;
    platform::ui::TFlatButton* sbUsun = nullptr;
    platform::ui::TFlatButton* sbDrukujMaszyny = nullptr;
    platform::ui::TFlatButton* sbExcel = nullptr;
    platform::ui::TFlatButton* sbDrukPrzeglad = nullptr;
    QLabel* Label1 = nullptr;
    TXComboBox* xcbSzukaj = nullptr;
    TXEdit* xeditSzukaj = nullptr;
    platform::ui::TFlatButton* sbPokazWszystko = nullptr;
    platform::ui::TFlatButton* sbKolumny = nullptr;
    platform::ui::TFlatButton* sbWyslijUwagi = nullptr;
    TXPanel* pnlFiltrowanie = nullptr;
    QWidget* pnlFiltr = nullptr;
    QCheckBox* cbZatrudnienie = nullptr;
    TXDateTimePicker* xdtPocz = nullptr;
    TXDateTimePicker* xdtKon = nullptr;
    platform::ui::TFlatButton* sbFiltruj = nullptr;
    TFrozenConditionsPanel* paMrozenieFiltracji = nullptr;
    platform::grid::TXDBGrid* dbgPracownicy = nullptr;
    QMenu* pmGridZaznacz = nullptr;
    TXPanel* xpnlSzczegoly = nullptr;
    QWidget* pnlSzczegoly = nullptr;
    QScrollArea* PageScroller1 = nullptr;
    TDBDetails* dbdPracownicy = nullptr;
    QWidget* pnlInfo = nullptr;
    QTabWidget* pcPracownicy = nullptr;
    QWidget* tsUprawnienia = nullptr;
    QWidget* tsSzkolenia = nullptr;
    QWidget* tsMaszyny = nullptr;
    QWidget* tsPowiadomienia = nullptr;
    QWidget* tsWyp = nullptr;
    QWidget* tsBdn = nullptr;
    QWidget* tsWps = nullptr;
    TxDataSet* qPraPracownicy = nullptr;
    TADORefreshData* rdPracownicy = nullptr;

protected:
    // FrameResize: the detail area takes half the height less the filter panel.
    void resizeEvent(QResizeEvent* event) override;
    // Enter edits, Insert adds, Delete deletes in the grid.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    bool canModify();
    bool hasRows() const;
};

}  // namespace employees
