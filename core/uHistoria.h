#pragma once

#include <QString>
#include <functional>

// The change history of machines, repairs, inspections, notifications and production
// lines (table HISTORIA). Modules write a row right after their own statement succeeded.
namespace core {

// AKCJA of a history row.
enum HistoryAction { HA_ADDED = 0, HA_CHANGED = 1, HA_DELETED = 2 };
// MODUL of a history row.
enum HistoryModule {
    HM_MACHINE = 1,
    HM_REPAIR = 2,
    HM_INSPECTION = 3,
    HM_NOTIFICATION = 4,
    HM_PRODUCTION_LINE = 5
};

// Writes one HISTORIA row for the user userId (ID_UZY) without a transaction of its own,
// so it joins the transaction the caller has open and goes with its rollback. The code is
// stored as given (apostrophes included); a record id that is not an integer is stored
// as NULL. DATA is filled by the table's default. The new row's id, or -1 when the insert
// failed (nothing is shown).
int AddHistory(int action, int module, const QString& code, const QString& recordId,
               const QString& userId);
// As above for the logged-in user of the user session (NULL when nobody is logged in).
int AddHistory(int action, int module, const QString& code, const QString& recordId);

}  // namespace core
