#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "core/DetailRows.h"
#include "core/TStringMap.h"
#include "platform/controls/StoredSpinBox.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TXDateTimePicker;
namespace core {
class CardColumns;
class ColumnChanges;
}  // namespace core
namespace platform::ui {
class THeaderLabel;
class TFlatButton;
}  // namespace platform::ui

namespace calendar {

// Result of the editor's save when its checks fail.
inline constexpr int kChecksFailed = -7099;

// The notification editor: "Dodaj Powiadomienie" for a new notification, "Szczegóły
// Powiadomienia" for an existing one, with its type, status and any number of linked
// machines and employees. A save writes the notification, rewrites its links and adds the
// history row in one transaction. The caller reads SavedId after Execute.
class TPokazPowiadomienieForm : public QDialog {
    Q_OBJECT
public:
    explicit TPokazPowiadomienieForm(QWidget* owner = nullptr);

    // id "0" or empty: a new notification. 1 when closed with "&Zatwierdź", 2 cancelled.
    int Execute(const QString& id, int accessLevel);

    int SaveNew();
    int SaveExisting();
    bool Validate();
    bool RequireText(const QString& value, const QString& title);
    void LoadRecord();
    void LoadEmployees();
    void LoadMachines();
    void ClearFields();
    void AddMachine(const QString& machineId);
    // The employee picker's answer: id, surname, first name, position, ...
    void AddEmployee(const QStringList& picked);
    // The links of one kind written by difference from the list as read, unless changes (those
    // of a stored notification) leave the list ("pra2pow", "mas2pow") alone: then its stored
    // rows stay. Inside the save's transaction; false after its message when the database
    // refused a write.
    bool SaveLinks(int kind, const QString& id, const core::ColumnChanges* changes);
    // The lists' lines as shown, for the save's check and SaveLinks: set before the save.
    void ShowLinks();
    QString LookupSingleId(const QString& sql, const QString& errorText);
    QString LookupName(const QString& column, const QString& condition, const QString& table);

    void sbOKClick();
    void sbAnulujClick();
    void cbNieKonczyClick();
    void cseCzestotliwoscChange();
    void cbCzestotliwoscSelect();
    void Zmiany();
    void lvMaszynyChange(QTreeWidgetItem* item);
    void lvPracownicyChange(QTreeWidgetItem* item);
    void sbSzukajMaszynyClick();
    void sbSzukajPracownikaClick();
    void sbDrukujSzczegolyPowiadomieniaClick();

    bool IsNew() const;
    bool Changed() const { return m_changed; }
    const QStringList& MachineIds() const { return m_machineIds; }
    const QStringList& EmployeeIds() const { return m_employeeIds; }

    // Presets a caller may set before Execute.
    QString PresetMachineId;
    QString PresetType;
    // The saved notification's id; 0 until a save succeeds.
    int SavedId = 0;

    platform::ui::THeaderLabel* lblHeader = nullptr;
    TXDateTimePicker* dtpZdarzenie = nullptr;
    QPlainTextEdit* memoOpis = nullptr;
    QCheckBox* cbNieKonczy = nullptr;
    StoredSpinBox* cseCzestotliwosc = nullptr;
    QComboBox* cbCzestotliwosc = nullptr;
    QLabel* laPrzypomnij = nullptr;
    TXDateTimePicker* dtpPrzypomnij = nullptr;
    QComboBox* cbTyp = nullptr;
    QGroupBox* rgStatus = nullptr;
    QRadioButton* rbNowe = nullptr;
    QRadioButton* rbWykonane = nullptr;
    QTreeWidget* lvMaszyny = nullptr;
    platform::ui::TFlatButton* sbSzukajMaszyny = nullptr;
    QTreeWidget* lvPracownicy = nullptr;
    platform::ui::TFlatButton* sbSzukajPracownika = nullptr;
    QLabel* paZmiany = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;
    platform::ui::TFlatButton* sbDrukuj = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Keys {
        QString type, unit, status, never;
    };
    bool readKeys(Keys& keys);
    // The columns a save of a stored notification writes from the card, and those it sets at
    // every save, with their literals.
    std::vector<std::pair<QString, QString>> existingColumns(const Keys& keys) const;
    static std::vector<std::pair<QString, QString>> stampColumns();
    QTreeWidgetItem* addRow(QTreeWidget* list, const QStringList& texts);

    QString m_id;
    int m_accessLevel = 0;
    bool m_changed = false;
    // The columns the clerk changed since the card showed the stored notification; the lists
    // of linked employees and machines are "pra2pow" and "mas2pow".
    core::CardColumns* m_columns = nullptr;
    bool m_loadingEmployees = false;
    bool m_loadingMachines = false;
    // Whether the lists of units and types the card read while it was made were read whole:
    // it does not open otherwise.
    bool m_madeRead = false;
    QStringList m_employeeIds;
    QStringList m_machineIds;
    // The lists as read, written by difference at the save.
    core::DetailRows m_employeeRows;
    core::DetailRows m_machineRows;
};

// Opens the editor on id with the presets of params ("ID_MAS", "TPO" for a new
// notification) after the change right "O": the saved id, 0 when nothing was saved.
int EditNotification(const QString& id, core::TStringMap* params, QWidget* owner);

}  // namespace calendar
