#pragma once

#include <QDate>
#include <QString>

#include "platform/clock/ProgramClock.h"

// Issued equipment without windows: the reminder notification of an item and deleting an
// item with it.
namespace employees {

// Creates or updates the "WYPOSAZENIE" notification of an item with reminder days, due
// that many days before its usable-until date: a new one is linked to the holder
// (PRA2POW); an existing one keeps its state and link. An item without reminder days
// leaves an earlier notification as it is. 1 (also when nothing was to be written), or -1
// when the item could not be read or the notification not written; the caller rolls back.
// today is the added date (the marked date is the day before).
int SyncEquipmentReminder(const QString& itemId, const QDate& today = platform::clock::Today());

// Deletes an item with its notification and that notification's links, in one transaction.
// 1, or -1 after "Nie można usunąć wyposażenia!" (rolled back).
int DeleteEquipmentItem(const QString& itemId);

}  // namespace employees
