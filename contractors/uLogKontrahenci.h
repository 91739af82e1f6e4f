#pragma once

#include <QDate>
#include <QString>

#include "core/TStringMap.h"

// Contractor, rental and media records as services for the other modules: the contractor
// delete and look-up by name, the rental availability and delete, and the media delete with
// the cost rule of the media editor. Ids are text, written into SQL only after they were read
// as integers. Messages go through core::ShowAlert.
//
// The lowest rows of KONTRAHENCI and WYPOZYCZENIA stand for no contractor and no rental:
// the deletes refuse them without a word and the look-up answers the contractor's "1".
namespace contractors {

// Deletes the contractor. 1 deleted; 0 refused without a word (the lowest row, an id that is
// not a number); -1 when the database refused it (the contractor is still referred to) or
// the lowest-row test could not read, after the message. No transaction of its own.
int DeleteContractor(const QString& id);

// ID_KNT of the contractor whose NAZWA_KNT equals name, letter case aside (wildcards in the
// name are taken literally); the lowest when several match; "1" when none does or the query
// failed.
QString GetContractorIdByName(const QString& name);

// True when the machine has no open rental (no issue that no return names). A failed query,
// or an id that is not a number, counts as not available, so nothing is lent out twice.
bool IsMachineAvailable(const QString& machineId);
// ID_WYP of the machine's open rental; empty when it has none or the query failed.
QString OpenRentalId(const QString& machineId);

// Deletes a rental row (issue, return or reservation) with its calendar events. Issue: its
// return goes with it. Return: refused ("Nie można usunąć rekordu. ") while the item is out
// again on a later issue, since the issue would become a second open rental; its issue's
// planned-return event is reopened. All deletes run in one transaction. 1 deleted; 0 nothing
// done (the lowest row, a missing row, the refusal); -1 a delete failed, after the message,
// with nothing deleted.
int DeleteRental(const QString& id);

// Asks the delete question, then deletes the media entry and recomputes the total cost of
// the repair and of the inspection it belonged to, in one transaction. 1 deleted and
// recomputed; 0 a recomputation failed (nothing deleted); -1 the entry does not exist, the
// answer was "Nie" or the delete failed.
int DeleteMediaEntry(int id);

// The cost rule of the media editor's save, run after the entry was written inside the
// editor's transaction: the repair (ID_NAP_MED) and the inspection (ID_PRZ_MED) the entry
// belonged to as loaded (before) and as saved (after) get their total costs recomputed, the
// old one only when it differs. A repair or inspection that no longer exists is skipped.
// False when a recomputation failed; the caller then refuses the save.
bool RecomputeMediaCosts(const core::TStringMap& before, const core::TStringMap& after);

// Leases (LEASINGI) and their payment reminders.

// The arithmetic of one instalment of the lease, writing nothing: the remaining repayment and
// depreciation less one instalment each, as the database subtracts them ("0" for a negative
// or empty result), and the next payment date, the current one advanced by the period
// (1 a week, 2 a month, 3 three months, 4 a year; a month later keeps the day or takes the
// month's last). 1 computed; -1 the lease is not found (or the query failed); -2 it has no
// payment date; -3 its period is none of 1 to 4.
int ComputeNextInstalment(const QString& leaseId, QString& remainingRepayment,
                          QString& remainingDepreciation, QDate& nextPayment);
// The reminder of the lease's next payment: a POWIADOMIENIA row of type "LEASINGI" naming
// the lease, its event on the payment date, starting PRZYPOMNIJ_DNI_LSN days before it and
// marked yesterday; linked to no machine or employee. The new id; 0 when the type cannot be
// found or made (nothing written); -1 when the lease cannot be read or the insert failed.
int AddLeaseReminder(const QString& leaseId);
// Books one paid instalment: the remaining amounts and the next payment date, and the
// reminder of that date, in one transaction. The instalment count is not counted down.
// 1 paid; 0 nothing written: the lease is gone, or it has no payment date or period (after
// the warning "Nie podano terminu spłaty raty!" / "Nie podano okresu spłaty raty!"); -1 a
// write failed and nothing stays.
int PayLeaseInstalment(const QString& leaseId);
// Deletes the lease with every reminder of it (type "LEASINGI"), in one transaction; the
// caller has asked. 1 deleted; -1 refused (after the message), nothing deleted.
int DeleteLease(const QString& leaseId);

// Lends the repairs and inspections the contractor look-up and the media delete they need
// (they sit below the contractors, so they reach them through core::ContractorServices()).
void RegisterDataServices();

}  // namespace contractors
