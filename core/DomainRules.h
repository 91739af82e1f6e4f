#pragma once

#include <QString>

// Business rules several modules share, without windows: where a machine stands today, the
// logged-in user's employee, the machine-kind condition and document totals.
namespace core {

// The place id of the machine's current location ("1", the default place, when it has
// none or the machine id is no number); its name ("" when none). A temporary location
// whose dates cover today wins over an open-ended temporary one that has begun, which
// wins over a permanent one.
QString CurrentLocationId(const QString& machineId);
QString CurrentLocationName(const QString& machineId);

// ID_PRC_UZT of the logged-in user and the employee's "first name surname"; 0 and an
// empty name when the user has no employee; -1 and an empty name when the user's row or the
// employee's name could not be read (the cause told once).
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

// The next number of a numbered column: its maximum in table + 1, "1" for an empty table;
// empty before the data module has connected.
QString GetNextNumber(const QString& field, const QString& table);

}  // namespace core
