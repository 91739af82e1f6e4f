#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace core {
class ColumnChanges;
class SaveCheck;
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
// Saves the employee; his machine rows are made equal to the list, a machine that stays
// keeping the remarks and responsibility of its first old row. Place and voivodeship of
// birth and the reason of dismissal stay as stored. 1 or -1099. With check (the employee
// as the card loaded him), another workstation's change since stops the save before it
// writes and asks after the rollback whether to save anyway.
// changes, when given, are the columns the clerk changed in the card: any other column is left
// out (a dictionary's id is always written), so that it keeps what is stored; the machine rows
// are written again only when "pra2mas" (the list) is among them. Without changes every column
// and the machine rows are written.
int UpdateEmployee(EmployeeValues& values, const QString& employeeId,
                   core::SaveCheck* check = nullptr, const core::ColumnChanges* changes = nullptr);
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
