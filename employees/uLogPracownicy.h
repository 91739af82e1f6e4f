#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/DetailRows.h"

namespace core {
class ColumnChanges;
}  // namespace core

// Employees without windows: saving an employee with his machine assignments, the register
// of employee ids, deleting an employee and finding one by his display name.
//
// Names typed or stored go into LIKE compares as patterns that match only themselves. The
// checks and look-ups run before the transaction; every message after a rollback.
namespace employees {

// One row of the editor's machine list.
struct EmployeeMachineRow {
    QString MachineCode;
    QString MachineName;
    QString Duties;  // czynnosci_p2m
    // The machine (id_mas), when the card knows it; else it is found by its code and name.
    QString MachineId;
    // The stored rows (id_p2m) the line stands for; none for a line added on the card.
    QStringList Keys;
};

// The employee editor's values at save time.
struct EmployeeValues {
    QString Code;
    QString FirstName;
    QString Surname;
    QDate BirthDate;
    QString Street;
    QString PostCode;
    QString Town;
    QString Voivodeship;  // names of the dictionaries' rows; "(brak)" for none
    QString EmployeeType;
    QString Unit;
    QString Position;
    QString Nip;
    QString Pesel;
    QString IdCard;
    QString Landline;
    QString Mobile;
    QDate EmploymentDate;
    QString Description;
    QString Email;
    QString Rate;  // stawka_rbh_pra; blank is 0
    bool Inactive = false;
    QString EmploymentTypeId = QStringLiteral("1");  // FK_RZT
    bool Dismissed = false;                          // the end-of-employment box
    QDate DismissalDate;
    std::vector<EmployeeMachineRow> Machines;
};

// Code, first name and surname must not be blank (warning naming the field); an empty
// type, position or unit becomes "(brak)".
bool ValidateRequired(EmployeeValues& values);
// Saves a new employee with his machine rows. 1 (newId set) or -1099 after the message.
int InsertEmployee(EmployeeValues& values, QString& newId);
// Saves the employee. Place and voivodeship of birth and the reason of dismissal stay as
// stored. 1 or -1099.
// changes, when given, are the columns the clerk changed in the card: any other column is left
// out (a dictionary's id is always written), so that it keeps what is stored. Their check (the
// card's: the employee and his machines as it read them, core::SaveCheck) rolls the save back
// when another workstation changed a column or machine row this clerk changed to another
// value, and asks after the rollback whether to save anyway. The machine rows are written, by
// difference from machines (the card's list as read, EmployeeMachineRows), only when "pra2mas" is
// among the changes: a row added, removed or whose duties changed; remarks and responsibility stay
// as stored. Without changes every column is written, and the machine rows as values give them.
int UpdateEmployee(EmployeeValues& values, const QString& employeeId,
                   const core::ColumnChanges* changes = nullptr,
                   core::DetailRows* machines = nullptr);
// An employee's machines as the card shows and stores them: the machine and its duties.
core::DetailRows EmployeeMachineRows();
// Makes sure the id is in PRACOWNICYID, in one statement that keeps it when it is there. The
// id, or -1 when the statement failed (nothing shown: a DatabaseFailureMark sees it).
int RegisterEmployeeId(const QString& employeeId);
// Deletes an employee with his permissions, trainings, accident involvement, notification
// links, machine assignments and operating-hours rows; his repairs stay, performed by the
// system employee. 1 deleted, 0 refused (the system employee, or one named in an accident,
// after the message), -1 failed and rolled back.
int DeleteEmployee(const QString& employeeId);
// Assigns every machine of the list to the employee (PRA2MAS rows, a machine already
// assigned gets a second row), all or none. 1, or -1 after "Nie mogę dodać przypisania
// pracownika i maszyny do bazy!" (with the database's sentence when it is the cause).
int AssignMachines(const QString& employeeId, const QStringList& machineIds);
// The id of the employee of a display name "surname first name(s)"; "0" when none.
QString FindEmployeeIdByName(const QString& displayName);

}  // namespace employees
