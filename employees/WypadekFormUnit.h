#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "core/DetailRows.h"
#include "employees/uLogWypadki.h"

class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TXDateTimePicker;
class TXEdit;
namespace core {
class CardColumns;
}
namespace platform::ui {
class THeaderLabel;
class TFlatButton;
}  // namespace platform::ui

namespace employees {

// The accident editor: an accident with its date and time, cause, circumstances, remarks
// and the employees involved (each with his note), saved and read by the accident record
// (uLogWypadki). The two editors, the machine register's (TMasWypadekForm, for a given
// machine) and the accidents module's (TPokazWypadekForm, which chooses the machine and
// prints), are this one form told which it is. Execute answers 1 when confirmed (saved,
// unchanged, or "Nie" to the save question), 2 when cancelled.
class AccidentForm : public QDialog {
    Q_OBJECT
public:
    AccidentForm(AccidentEditor kind, QWidget* owner);

    AccidentEditor kind() const { return m_kind; }
    bool isNew() const;

    // Saves through the accident record: 1 saved, -1099 refused or failed.
    int InsertAccident();
    int UpdateAccident();
    void LoadAccident();
    void LoadInvolvedEmployees();
    void ClearFields();
    // The editor's values as the record saves them.
    AccidentValues collectValues() const;
    // answer: [id, surname, first name, note, "OK"]; refuses an employee already listed.
    void AddInvolvedEmployee(const QStringList& answer);
    // fromButton: "Edytuj" warns without a selected row, a double click does nothing.
    void EditInvolvedEmployee(bool fromButton);

    // Handlers.
    void sbOKClick();
    void sbAnulujClick();
    void Zmiany();
    void lvPracownicyChange(QTreeWidgetItem* item);
    void sbSzukajPracownikaClick();
    void sbInfoPracownikClick();
    void sbSzukajMaszynyClick();
    void sbInfoMaszynaClick();
    void sbDrukujWypadekClick();

    // "0" or empty: a new accident.
    QString AccidentId = QStringLiteral("0");
    int AccessLevel = 0;
    // id_pra of each row of lvPracownicy, in the rows' order.
    QStringList EmployeeIds;
    // The machine editor's machine.
    QString MachineId = QStringLiteral("0");
    // The module editor's machine as the picker answered it: id, name, description, state.
    QStringList MachineData;
    // On while the program fills or empties the list (its change handler then does nothing).
    bool Loading = false;
    // A stored accident was changed in the form.
    bool Changed = false;

    platform::ui::THeaderLabel* lblHeader = nullptr;
    QLabel* imgWypadki = nullptr;
    QLabel* lblNazwaMaszyny = nullptr;                     // machine editor
    TXEdit* editMaszyna = nullptr;                         // module editor
    platform::ui::TFlatButton* sbSzukajMaszyny = nullptr;  // module editor
    platform::ui::TFlatButton* sbInfoMaszyna = nullptr;    // module editor
    TXDateTimePicker* dtpWypadek = nullptr;
    TXDateTimePicker* dtpWypadekTime = nullptr;
    QPlainTextEdit* memoPrzyczyna = nullptr;
    QPlainTextEdit* memoOkolicznosci = nullptr;
    QPlainTextEdit* memoUwagi = nullptr;
    QTreeWidget* lvPracownicy = nullptr;
    platform::ui::TFlatButton* sbSzukajPracownika = nullptr;
    platform::ui::TFlatButton* sbEdytuj = nullptr;
    platform::ui::TFlatButton* sbInfoPracownik = nullptr;
    platform::ui::TFlatButton* sbDrukujWypadek = nullptr;  // module editor
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;

protected:
    // Prepares the form for the accident and shows it modally.
    int run();
    // FormKeyPress: Enter confirms, Esc cancels, only while the form itself has the focus.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildForm();
    void setCaption(const QString& caption);
    void fill(const AccidentValues& values);
    QTreeWidgetItem* selectedRow() const;
    QTreeWidgetItem* appendRow(const QString& surname, const QString& firstName,
                               const QString& note);
    void markChanged();
    // The list of employees was changed (a row added, edited or removed): a save writes what
    // changed.
    void markEmployeesChanged();

    AccidentEditor m_kind;
    // On while the fields are filled by the program: no change is marked.
    bool m_filling = false;
    // The employees involved as read, written by difference at the save.
    core::DetailRows m_involved;
    // The columns the clerk changed since the form showed the stored accident; "wyp2pra" is
    // the list of employees.
    core::CardColumns* m_columns = nullptr;
    // Whether the stored accident was read: one that was not is written whole.
    bool m_loaded = false;
};

// The machine register's editor of one accident of a machine.
class TMasWypadekForm : public AccidentForm {
    Q_OBJECT
public:
    explicit TMasWypadekForm(QWidget* owner = nullptr);

    // -1099 without showing the form when the machine id is "0" or empty.
    int Execute(const QString& accidentId, int accessLevel, const QString& machineId,
                const QString& machineName);
};

// The accidents module's editor: the machine is chosen in the form; a stored accident
// can be printed.
class TPokazWypadekForm : public AccidentForm {
    Q_OBJECT
public:
    explicit TPokazWypadekForm(QWidget* owner = nullptr);

    int Execute(const QString& accidentId, int accessLevel);
};

}  // namespace employees
