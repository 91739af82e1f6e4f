#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "core/TStringMap.h"

// Notifications (POWIADOMIENIA): the type look-up of the automatic notifications, the
// restriction to what the logged-in user may see and the rule that decides which are due.
namespace calendar {

// The key of the notification type of that name (letter case aside, Polish letters
// included; "%", "_" and "[" match themselves), created in upper case when missing. Empty
// when it cannot be created, when two types bear the name or a query fails.
QString GetNotificationTypeId(const QString& name);

// The condition that restricts notifications (column id_pow) to those the logged-in user
// may see: for a user with an employee and the flag TYLKO_MASZYNY_PRA_UZT, notifications
// linked to that employee or to the machines assigned to the employee. Empty otherwise. A
// failed read of the user's row throws platform::db::DbError: the restriction is never dropped.
QString UserNotificationsCondition();

// The candidates for the day's notifications: new, not acknowledged on that day, and with
// the event on that day or later or never ending; restricted by UserNotificationsCondition
// (its failure thrown). Columns DATA_ZDARZENIA, PIERWSZE, TYP, OPIS, CZESTOTLIWOSC, OKRES, ZAWSZE,
// ID, in the database's order.
QString DueNotificationsSql(const QDate& today);

// The due test of one candidate row (keys as the candidates statement names them): due on
// its first reminder or event day unless it never ends; otherwise by repetition every N
// days or weeks counted on the day of the month, or every N months on the same day of the
// month (years aside), from its first reminder on.
bool IsNotificationDueToday(const core::TStringMap& row, const QDate& today);

// The candidates of the day that are due, each a row map of the candidates statement, in
// the statement's order. Empty before the data module has connected; a failing query
// throws platform::db::DbError for the caller to report.
QList<core::TStringMap> DueNotifications(const QDate& today);

// Deletes the notification id with its machine and employee links and writes the history
// row, in one transaction: 1, or -1 (rolled back, "Powiadomienie nie zostało poprawnie
// usunięte" shown). Its calendar events stay.
int DeleteNotification(const QString& id);

}  // namespace calendar
