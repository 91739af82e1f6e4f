#pragma once

#include <QString>
#include <QStringList>

#include "core/TStringMap.h"
#include "core/UserSession.h"

// The statements of the warehouse module's frame (TfmMag): its warehouse choice, the
// conditions of its lists that read other tables, and the rows it reads. Ids are SQL ids.
namespace warehouse {

// The conditions that keep the logged-in user's warehouses in column, by the one rule of his
// restrictions (core::ReadUserRestriction, asked for site): none for a user not restricted to
// them, those of his employee, or core::NoRowCondition where the rule leaves him none. A failed
// read throws platform::db::DbError.
QStringList UserWarehousesConditions(const QString& site, const QString& column);
// The same for a restriction read already.
QStringList WarehousesConditionsOf(const core::UserRestriction& user, const QString& column);
// The warehouses the user may choose (id, name): the active ones that meet the conditions
// (UserWarehousesConditions of id_mgz).
QString WarehouseChoiceStatement(const QStringList& conditions);
// The employee's warehouse when he has exactly one; false otherwise or when the read failed.
bool ReadOnlyWarehouseOfEmployee(const QString& employee, QString& warehouse);
// The condition that the warehouse in column is one of the employee's.
QString EmployeeWarehousesCondition(const QString& column, const QString& employee);
// The condition that a stock row's part is linked to the machine.
QString PartsOfMachineCondition(const QString& machineId);
// The configuration row (empty for none); a failed read throws DbError, nothing shown.
core::TStringMap ReadConfiguration();
// The part's row: as core::SelectToMap.
int ReadPartRow(int partId, core::TStringMap* row);
// The order's row, as core::SelectToMap (key: an SQL id).
int ReadOrderRow(const QString& key, core::TStringMap* row);

// Deletes the order with its items under the warehouse's write lock; a refusal is told
// after the rollback ("Nie można usunąć zamówienia!", or its items', or the database's
// cause). True when deleted; false also for an id that is none and for an order open on
// another workstation (told).
bool DeleteOrderDocument(const QString& orderId);

// The sums of a documents list's print: the sums of the columns net and gross as netAlias
// and grossAlias, of the documents fromPart selects (its "from" clause), read into values.
void ReadDocumentSums(core::TStringMap& values, const QString& net, const QString& netAlias,
                      const QString& gross, const QString& grossAlias, const QString& fromPart);
// The "from" clause of the rows of view whose key is one of the ids.
QString DocumentsWithIds(const QString& view, const QString& key, const QStringList& ids);

}  // namespace warehouse
