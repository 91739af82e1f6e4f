#pragma once

#include <QDialog>
#include <QString>

#include "calendar/PowiadomieniaGui.h"
#include "platform/controls/StoredSpinBox.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class TXDateTimePicker;
namespace platform::ui {
class THeaderLabel;
class TFlatButton;
}  // namespace platform::ui

namespace calendar {

// Owner kinds of the quick dialog: the notification is linked to an employee or a machine.
inline constexpr int kOwnerEmployee = 100;
inline constexpr int kOwnerMachine = 200;

// "Dodaj Powiadomienie" of the machines and employees modules: a notification about the
// record shown, typed by the caller's module key and linked to the machine or employee,
// written with its history row in one transaction.
class TDodajPowiadomienieForm : public QDialog {
    Q_OBJECT
public:
    explicit TDodajPowiadomienieForm(QWidget* owner = nullptr);

    // 1 saved, 2 cancelled, -1099 the save failed (nothing written).
    int Execute(const QString& moduleKey, const QString& ownerId, int accessLevel, int ownerKind);

    // The first failed check's message, empty when the entries may be saved.
    QString CheckEntries() const;
    // The save in one transaction: 1, or -1099 with everything rolled back.
    int Save();

    void sbOKClick();
    void sbAnulujClick();
    void cbNieKonczyClick();
    void cseCzestotliwoscChange();

    platform::ui::THeaderLabel* lblHeader = nullptr;
    QPlainTextEdit* memoOpis = nullptr;
    TXDateTimePicker* dtpZdarzenie = nullptr;
    QCheckBox* cbNieKonczy = nullptr;
    StoredSpinBox* cseCzestotliwosc = nullptr;
    QComboBox* cbCzestotliwosc = nullptr;
    QLabel* laPrzypomnij = nullptr;
    TXDateTimePicker* dtpPrzypomnij = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_moduleKey;
    QString m_ownerId;
    int m_accessLevel = 0;
    int m_ownerKind = -1;
};

}  // namespace calendar
