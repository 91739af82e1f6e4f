#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "analyses/uLogCzas.h"
#include "framework/ModuleFrame.h"

class QGroupBox;
class QRadioButton;
class QTableWidget;
class QSplitter;

namespace analyses {

// The operating-hours register module (1300): the machines kept in the register and, under
// them, the activities of the current machine; the hours card of a machine; a new
// inspection of it; the blank card print. Its second tab is the register grid: for all or
// the marked machines their units per day, week, month or quarter of a span, with the
// period sums, the all-time totals and the due activities; it prints in pages of machines.
// Every change needs right "J", the new inspection "R". The grid's choices are kept per
// login in "data/rejczas.ini".
class TfmCzas : public QWidget {
    Q_OBJECT
public:
    explicit TfmCzas(QWidget* owner);
    ~TfmCzas() override;

    bool AddMachinesToRegister();
    // Right "J", then the machine's activities, register rows and flag in one transaction.
    bool RemoveMachineFromRegister(const QString& machineId);
    bool AddActivity(const QString& machineId);
    bool EditActivity(const QString& activityId);
    bool DeleteActivity(const QString& activityId);
    void OpenHoursCard(const QString& machineId, const QDateTime& date);
    static QStringList GetDueActivities(const QString& machineId);

    // The machines the grid shows (all, or the marked ones; the last one when none is
    // marked), into the three machine lists; their number.
    int CollectRegisterMachines();
    // The number of grid rows for the current periods: the periods and five.
    int PeriodRowCount() const;
    void LoadRegisterSettings();
    void SaveRegisterSettings();
    void sbFiltrujClick();
    void sbDrukujRobClick();
    void sbKartaWydrukClick();
    void cbbPrzedzialChange();
    void sgCzasDblClick(int row, int column);
    // The tab change: refused while the register is empty; entering the register tab loads
    // the settings and computes the grid, leaving it saves them.
    void pgcCzasChange(int index);

    void sbDodajMaszyneClick();
    void sbUsunMaszyneClick();
    void SpeedButton1Click();
    void sbDodajDzialanieClick();
    void sbEdytujDzialanieClick();
    void sbUsunDzialanieClick();
    void sbDaneRejestrClick();
    void dbgCzasMaszynyKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void dbgDzialaniaKeyUp(int key, Qt::KeyboardModifiers modifiers);

    QFrame* paTop = nullptr;
    platform::ui::TFlatButton* sbKartaWydruk = nullptr;
    platform::ui::TFlatButton* sbDaneRejestr = nullptr;
    QGroupBox* rgOpcjeRej = nullptr;
    QButtonGroup* rgOpcjeRejGroup = nullptr;
    QRadioButton* rbWszystkie = nullptr;
    QRadioButton* rbZaznaczone = nullptr;
    platform::ui::TFlatButton* sbWyslijUwagi = nullptr;
    QTabWidget* pgcCzas = nullptr;
    QWidget* tsMaszyny = nullptr;
    platform::ui::TFlatButton* sbDodajMaszyne = nullptr;
    platform::ui::TFlatButton* sbUsunMaszyne = nullptr;
    platform::ui::TFlatButton* sbPokazNapPrz = nullptr;
    platform::grid::TXDBGrid* dbgCzasMaszyny = nullptr;
    QMenu* pmGridZaznacz = nullptr;
    QSplitter* splitter = nullptr;
    QWidget* paDzial = nullptr;
    platform::ui::TFlatButton* sbDodajDzialanie = nullptr;
    platform::ui::TFlatButton* sbEdytujDzialanie = nullptr;
    platform::ui::TFlatButton* sbUsunDzialanie = nullptr;
    platform::grid::TXDBGrid* dbgDzialania = nullptr;
    TxDataSet* qCzasMaszyny = nullptr;
    TADORefreshData* rdCzasMaszyny = nullptr;
    TxDataSet* qCzasDzialania = nullptr;
    TADORefreshData* rdCzasDzialania = nullptr;

    QWidget* tsRejestr = nullptr;
    TXComboBox* cbbPrzedzial = nullptr;
    QLabel* laData = nullptr;
    TXDateTimePicker* dtpCzas = nullptr;
    QLabel* laJednostki = nullptr;
    TXEdit* xedLiczJedn = nullptr;
    platform::ui::TFlatButton* sbFiltruj = nullptr;
    platform::ui::TFlatButton* sbDrukujRob = nullptr;
    QTableWidget* sgCzas = nullptr;

    // The grid's machines in column order (entry k is column k + 1) and its periods.
    QStringList MachineIds;
    QStringList MachineCodes;
    QStringList MachineNames;
    RegisterPeriodList Periods;

protected:
    // The activity area keeps half the frame's height.
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildForm();
    void buildRegisterTab();
    // Paints rows 0 and 1, column 0 and the three summary rows as fixed cells.
    void sgCzasCellProps();
    void refreshMachines();
    void refreshActivities();
    // The activity editor, right "J": a new activity of the machine or the given one.
    bool openActivity(bool edit, const QString& machineId, const QString& activityId);
    bool hasMachines() const;
    bool hasActivities() const;
    QString currentMachineId() const;

    int m_shownTab = 0;
};

}  // namespace analyses
