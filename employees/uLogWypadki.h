#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <vector>

#include "core/DetailRows.h"

namespace core {
class ColumnChanges;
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
    // The stored rows (id_w2p) the line stands for; none for one added on the card.
    QStringList Keys;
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
// moves to the machine chosen. With changes (the columns the clerk changed in the editor), a
// column not among them keeps what is stored; their check (the editor's: the accident and its
// employees as it read them, core::SaveCheck) rolls the save back when another workstation
// changed a column or employee row this clerk changed to another value, and asks after the
// rollback whether to save anyway. The employees' rows are written, by difference from involved
// (the editor's list as read, InvolvedEmployeeRows), only with "wyp2pra" (the list) among the
// changes. Without changes everything is written, the employees as values give them.
int UpdateAccident(const AccidentValues& values, const QString& accidentId,
                   const core::ColumnChanges* changes = nullptr,
                   core::DetailRows* involved = nullptr);
// The employees of an accident as its editors show and store them: the employee and the note.
core::DetailRows InvolvedEmployeeRows();
// Fills cause, circumstances, remarks, date and time (the module editor also the machine)
// from the stored accident. False after "Nie mogę znaleźć informacji o wypadku!", with the
// fields cleared; the values are left alone for an id below 1. A failed read throws DbError.
bool LoadAccident(AccidentValues& values, const QString& accidentId);
// The employees involved, ordered by surname (identical rows once, with the keys of each).
std::vector<InvolvedEmployee> LoadInvolvedEmployees(const QString& accidentId);

}  // namespace employees
