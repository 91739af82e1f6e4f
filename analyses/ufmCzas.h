#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "framework/ModuleFrame.h"

class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class TADORefreshData;
class TxDataSet;
namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class TFlatButton;
}

namespace analyses {

// The operating-hours register module (1300): the machines kept in the register and, under
// them, the activities of the current machine; the hours card of a machine; a new
// inspection of it. Every change needs right "J", the new inspection "R".
class TfmCzas : public QWidget {
    Q_OBJECT
public:
    explicit TfmCzas(QWidget* owner);

    bool AddMachinesToRegister();
    // Right "J", then the machine's activities, register rows and flag in one transaction.
    bool RemoveMachineFromRegister(const QString& machineId);
    bool AddActivity(const QString& machineId);
    bool EditActivity(const QString& activityId);
    bool DeleteActivity(const QString& activityId);
    void OpenHoursCard(const QString& machineId, const QDateTime& date);
    static QStringList GetDueActivities(const QString& machineId);

    void sbDodajMaszyneClick();
    void sbUsunMaszyneClick();
    void SpeedButton1Click();
    void sbDodajDzialanieClick();
    void sbEdytujDzialanieClick();
    void sbUsunDzialanieClick();
    void sbDaneRejestrClick();
    void sbWyslijUwagiClick();
    void dbgCzasMaszynyKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void dbgDzialaniaKeyUp(int key, Qt::KeyboardModifiers modifiers);

    QWidget* paTop = nullptr;
    platform::ui::TFlatButton* sbDaneRejestr = nullptr;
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

protected:
    // The activity area keeps half the frame's height.
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildForm();
    void refreshMachines();
    void refreshActivities();
    bool hasMachines() const;
    bool hasActivities() const;
    QString currentMachineId() const;
};

}  // namespace analyses
