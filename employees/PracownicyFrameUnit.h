#pragma once

#include <QPointer>
#include <QString>

#include "framework/ModuleFrame.h"

namespace employees {

// The employees module (200): the register of all employees, searchable, filterable by
// the employment date and by frozen search conditions, with a folding details panel and
// the detail tabs of the current employee below. Add, edit and delete need right "P";
// the system employee is neither edited nor deleted. Without right "E" the hourly-rate
// column stays hidden, whatever the stored layout or the column chooser show.
class TPracownicyFrame : public ModuleFrame {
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
    void sbPokazWszystkoClick() override;
    void sbKolumnyClick() override;
    void sbFiltrujClick();
    void dbgPracownicyKeyUp(int key, Qt::KeyboardModifiers modifiers);

    // The detail tabs of the current employee.
    void pcPracownicyChange(int index);
    void ShowDetailTab(QWidget* tab);
    // Requeries one tab list without relocation.
    void RefreshDetailList(TxRefreshData* list);
    // The rentals, only those not returned while "Tylko niezwrócone" is ticked.
    void RefreshRentals();
    void sbDodajUprawnienieClick();
    void sbEdytujUprawnienieClick();
    void sbUsunUprawnienieClick();
    void EditSelectedPermission();
    void EditEmployeePermission(const QString& permissionId, const QString& employeeId,
                                const QString& surname, const QString& firstName);
    void sbDodajSzkolenieClick();
    void sbEdytujSzkolenieClick();
    void sbUsunSzkolenieClick();
    // Edits the training of a PRA2SZK row, or ("0") gives the employee a chosen training.
    void EditEmployeeTraining(const QString& assignmentId);
    void sbDodajMaszyneClick();
    void sbEdytujMaszyneClick();
    void sbUsunMaszyneClick();
    void sbDodajWieleClick();
    void EditEmployeeMachine(const QString& assignmentId);
    void sbDodajPowiadomienieClick();
    // The notification record kind of a tab, empty where the tab adds none.
    static QString NotificationKindOfTab(const QString& tabName);

    // The detail lists of the tabs "Badania" and "Wyposażenie" (created on first show).
    QPointer<TxfmLstBaz> ExaminationsList;
    QPointer<TxfmLstBaz> EquipmentList;

    platform::ui::TFlatButton* sbDodaj = nullptr;
    platform::ui::TFlatButton* sbEdytuj = nullptr;
    platform::ui::TFlatButton* sbUsun = nullptr;
    platform::ui::TFlatButton* sbDrukujMaszyny = nullptr;
    platform::ui::TFlatButton* sbExcel = nullptr;
    platform::ui::TFlatButton* sbDrukPrzeglad = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* cbZatrudnienie = nullptr;
    TXDateTimePicker* xdtPocz = nullptr;
    TXDateTimePicker* xdtKon = nullptr;
    platform::ui::TFlatButton* sbFiltruj = nullptr;
    platform::grid::TXDBGrid* dbgPracownicy = nullptr;
    TXPanel* xpnlSzczegoly = nullptr;
    QWidget* pnlSzczegoly = nullptr;
    TDBDetails* dbdPracownicy = nullptr;
    QTabWidget* pcPracownicy = nullptr;
    QWidget* tsUprawnienia = nullptr;
    QWidget* tsSzkolenia = nullptr;
    QWidget* tsMaszyny = nullptr;
    QWidget* tsPowiadomienia = nullptr;
    QWidget* tsWyp = nullptr;
    QWidget* tsBdn = nullptr;
    QWidget* tsWps = nullptr;
    QWidget* pnlPowiadomienie = nullptr;
    platform::ui::TFlatButton* sbUstawPowiadomienie = nullptr;
    platform::ui::TFlatButton* sbDodajUprawnienie = nullptr;
    platform::ui::TFlatButton* sbEdytujUprawnienie = nullptr;
    platform::ui::TFlatButton* sbUsunUprawnienie = nullptr;
    platform::ui::TFlatButton* sbDodajSzkolenie = nullptr;
    platform::ui::TFlatButton* sbEdytujSzkolenie = nullptr;
    platform::ui::TFlatButton* sbUsunSzkolenie = nullptr;
    platform::ui::TFlatButton* sbDodajMaszyne = nullptr;
    platform::ui::TFlatButton* sbEdytujMaszyne = nullptr;
    platform::ui::TFlatButton* sbUsunMaszyne = nullptr;
    platform::ui::TFlatButton* sbDodajWiele = nullptr;
    QCheckBox* cbZwr = nullptr;
    platform::grid::TXDBGrid* dbgUprawnienia = nullptr;
    platform::grid::TXDBGrid* dbgSzkolenia = nullptr;
    platform::grid::TXDBGrid* dbgMaszyny = nullptr;
    platform::grid::TXDBGrid* dbgPowiadomienia = nullptr;
    platform::grid::TXDBGrid* dbWyp = nullptr;
    TxDataSet* qUprawnienia = nullptr;
    TxDataSet* qSzkolenia = nullptr;
    TxDataSet* qMaszyny = nullptr;
    TxDataSet* qPowiadomienia = nullptr;
    TxDataSet* qWyp = nullptr;
    TADORefreshData* rdUprawnienia = nullptr;
    TADORefreshData* rdSzkolenia = nullptr;
    TADORefreshData* rdMaszyny = nullptr;
    TADORefreshData* rdPowiadomienia = nullptr;
    TADORefreshData* rdWyp = nullptr;
    TxDataSet* qPraPracownicy = nullptr;
    TADORefreshData* rdPracownicy = nullptr;

protected:
    // FrameResize: the detail area takes half the height less the filter panel.
    void resizeEvent(QResizeEvent* event) override;
    // The keys of the permission, training and machine tabs' grids, then the list's.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void buildTabs();
    // A tab's grid with its list query following the current employee.
    platform::grid::TXDBGrid* detailGrid(QWidget* tab, const char* name,
                                         const DetailColumns& columns, const QString& sortField,
                                         const QString& sql, const QString& view,
                                         const QString& key, TxDataSet*& query,
                                         TADORefreshData*& list);
    // The grid keys of the permission, training and machine tabs.
    bool detailKey(QObject* watched, int key);
    // The current employee's field, empty without one.
    QString employeeField(const char* field) const;
    // Deletes the marked rows of grid, each after its own question.
    void deleteMarked(platform::grid::TXDBGrid* grid, TxDataSet* query, const QString& key,
                      const QString& question, const QString& table, TADORefreshData* list);
    bool canModify();
    bool hasRows() const;
};

}  // namespace employees
