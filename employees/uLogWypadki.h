#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

namespace core {
class ColumnChanges;
class SaveCheck;
}  // namespace core

// Accidents without windows: an accident (WYPADKI) is saved with the employees involved
// (WYP2PRA, always rewritten whole) in one transaction, and read back for its editors.
namespace employees {

// The two accident editors differ in the fields they name and in what they read back.
enum class AccidentEditor {
    Machine,  // opened for a given machine: the cause is "Przyczyna Wypadku"
    Module    // the accidents module: the machine is chosen ("Nazwa Maszyny"), "Przyczyna"
};

struct InvolvedEmployee {
    QString EmployeeId;
    QString Surname;
    QString FirstName;
    QString Note;  // opis_w2p, "Uwagi"
};

struct AccidentValues {
    AccidentEditor Editor = AccidentEditor::Machine;
    QString MachineId;
    QString MachineName;  // the module editor's machine edit
    QString MachineDescription;
    QString Cause;
    QString Circumstances;
    QString Remarks;
    QDate Date;
    QTime Time;
    std::vector<InvolvedEmployee> Employees;
};

// The required fields, with the warning naming the first empty one.
bool ValidateFields(const AccidentValues& values);
// 1 saved (newId set), -1099 refused or failed after the message.
int InsertAccident(const AccidentValues& values, QString& newId);
// 1 saved, -1099 refused or failed after the message. In the module editor the accident
// moves to the machine chosen. With check (the accident as the editor loaded it), another
// workstation's change since stops the save before it writes and asks after the rollback
// whether to save anyway. With changes (the columns the clerk changed in the editor), a
// column not among them keeps what is stored, and the employees' rows are written again only
// with "wyp2pra" (the list) among them; without, everything is written.
int UpdateAccident(const AccidentValues& values, const QString& accidentId,
                   core::SaveCheck* check = nullptr, const core::ColumnChanges* changes = nullptr);
// Fills cause, circumstances, remarks, date and time (the module editor also the machine)
// from the stored accident. False after "Nie mogę znaleźć informacji o wypadku!", with the
// fields cleared; the values are left alone for an id below 1. A failed read throws DbError.
bool LoadAccident(AccidentValues& values, const QString& accidentId);
// The employees involved, ordered by surname (identical rows once).
std::vector<InvolvedEmployee> LoadInvolvedEmployees(const QString& accidentId);

}  // namespace employees
