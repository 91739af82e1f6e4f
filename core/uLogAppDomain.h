#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QWidget;
class TXComboBox;
class TXEdit;

// Business rules several modules share: where a machine stands today, the logged-in
// user's employee, the machine-kind condition, document totals and VAT, the performers'
// labour cost and the downtime hint.
namespace core {

// The place id of the machine's current location ("1", the default place, when it has
// none or the machine id is no number); its name ("" when none). A temporary location
// whose dates cover today wins over an open-ended temporary one that has begun, which
// wins over a permanent one.
QString CurrentLocationId(const QString& machineId);
QString CurrentLocationName(const QString& machineId);

// ID_PRC_UZT of the logged-in user and the employee's "first name surname"; 0 and an
// empty name when the user has no employee.
int CurrentUserEmployee(QString& name);

// The condition of the machine-kind radio group's item (0 all, 1 machines, 2 equipment,
// 3 tools).
QString MachineKindCondition(int itemIndex);

// Totals of a document's positions (rows of table whose keyField equals keyValue): the
// common VAT rate ("Różne stawki" for none or several) and the sums of net, VAT and gross
// times quantity. 0; -1 when the rate query failed, -2 when the sums failed (the texts are
// then unchanged). The field names are the caller's (the rate field in upper case).
int DocumentTotals(QString& netField, QString& vatField, QString& rateField, QString& grossField,
                   const QString& quantityField, const QString& keyValue, const QString& keyField,
                   const QString& table);

// Recalculates the VAT and gross edits from the net edit and the rate ("Różne stawki":
// gross = net + typed VAT).
void RecalcVat(TXEdit* net, TXEdit* vat, TXComboBox* rate, TXEdit* gross);

// The labour cost of the performers (minutes × hourly rate / 60) plus their extra costs.
// A performer not found among the employees is asked for a rate; no answer skips the row.
double PerformersCost(const QStringList& days, const QStringList& hours, const QStringList& minutes,
                      const QStringList& names, const QStringList& extras, int count);

// Enables a performer row's time and cost controls when it has a name.
void EnablePerformerTime(TXEdit* name, TXEdit* days, TXEdit* hours, TXEdit* minutes,
                         QCheckBox* check, TXEdit* cost);
// Enables or disables them together; disabled ones show "0" (the check box keeps its state).
void SetPerformerTimeEnabled(bool enabled, TXEdit* days, TXEdit* hours, TXEdit* minutes,
                             QCheckBox* check, TXEdit* cost);
// The employees subsystem's picker: its answer list (id, surname, first name, ..., "OK" or
// "CANCEL"). Until it is set, PickPerformer picks nobody.
void SetEmployeePicker(std::function<QStringList(QWidget* owner)> picker);
void PickPerformer(TXEdit* name, TXEdit* days, TXEdit* hours, TXEdit* minutes, QCheckBox* check,
                   QString& employeeId, TXEdit* cost);

// How to enter a machine's downtime, in an information box.
void ShowDowntimeHint();

}  // namespace core
