#include "contractors/uLogKontrahenci.h"

#include <stdexcept>

#include "calendar/uKalendarzSync.h"
#include "calendar/uPowiadomienia.h"
#include "core/ContractorServices.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/RowsOnFile.h"
#include "core/WriteTransaction.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "inspections/uLogPrzeglady.h"
#include "platform/clock/ProgramClock.h"
#include "repairs/NaprawyFrameServices.h"

namespace contractors {

namespace {

using core::TStringMap;

// A whole number read from a row-map value: empty, NULL or anything else counts as 0.
qlonglong wholeNumber(const QString& text) {
    return text.trimmed().toLongLong();
}

const QString kOpenRentalsSql =
    QStringLiteral(" select * from v_wyp_niezwrocone   where id_mas_wyp = ");

// The open rentals of the machine into row (the first one); the count, -1 when the query
// failed or the id is not a number.
int openRentals(const QString& machineId, TStringMap& row) {
    const QString id = core::SqlId(machineId);
    if (id.isEmpty())
        return -1;
    return core::SelectToMap(&row, kOpenRentalsSql + id + QLatin1Char(' '));
}

// The count of rows with that key; -1 when it could not be read (told).
int rowsWithKey(const QString& table, const QString& keyColumn, const QString& id) {
    TStringMap row;
    return core::SelectToMap(
        &row, QStringLiteral("select ") + keyColumn + QStringLiteral(" from ") + table +
                  QStringLiteral(" where ") + keyColumn + QStringLiteral(" = ") + id);
}

// Recomputes the cost of the repair; a repair deleted meanwhile (its media entries stay)
// has nothing to recompute. One not read is not deleted: false.
bool recomputeRepair(qlonglong id) {
    const QString key = QString::number(id);
    const int rows = rowsWithKey(QStringLiteral("naprawy"), QStringLiteral("id_nap"), key);
    return rows == 0 || (rows > 0 && repairs::RecomputeRepairCost(key) == 1);
}

bool recomputeInspection(qlonglong id) {
    const QString key = QString::number(id);
    const int rows = rowsWithKey(QStringLiteral("przeglady"), QStringLiteral("id_prz"), key);
    return rows == 0 || (rows > 0 && inspections::RecomputeInspectionCost(key));
}

// Old and new link of one kind: the old one when it moved away, then the new one.
bool recomputeMoved(qlonglong before, qlonglong after, bool (*recompute)(qlonglong)) {
    if (before != after && before > 0 && !recompute(before))
        return false;
    return after <= 0 || recompute(after);
}

}  // namespace

int DeleteContractor(const QString& id) {
    const QString key = core::SqlId(id);
    if (key.isEmpty())
        return 0;
    // The lowest row is "no contractor" and stays. A check that cannot read is told by its
    // cause alone and deletes nothing.
    QStringList lowest;
    try {
        lowest = core::DMMaszyny->DoSelect(
            core::MinIdSql(QStringLiteral("KONTRAHENCI"), QStringLiteral("ID_KNT")));
    } catch (const platform::db::DbError& e) {
        core::ShowFailure(e);
        return -1;
    }
    if (lowest.size() < 2 || lowest.first() == key)
        return 0;
    const core::DatabaseFailureMark failures;
    if (core::RunSql(QStringLiteral(" delete from kontrahenci where id_knt = ") + key +
                     QLatin1Char(' ')) != 1) {
        // A database that refused the delete is told by its cause, not as a link.
        if (!failures.tell())
            core::ShowAlert(core::AlertInfo,
                            QStringLiteral("Nie można usunąć kontrahenta. Kontrahent powiązany z "
                                           "innymi rekordami w bazie."));
        return -1;
    }
    return 1;
}

QString GetContractorIdByName(const QString& name) {
    TStringMap row;
    if (core::SelectToMap(&row,
                          QStringLiteral("select id_knt from kontrahenci where nazwa_knt LIKE ") +
                              core::LikeLiteral(name) + QStringLiteral(" order by id_knt ")) < 1)
        return QStringLiteral("1");
    return core::GetMapValue(&row, QStringLiteral("ID_KNT"));
}

bool IsMachineAvailable(const QString& machineId) {
    TStringMap row;
    return openRentals(machineId, row) == 0;
}

QString OpenRentalId(const QString& machineId) {
    TStringMap row;
    if (openRentals(machineId, row) < 1)
        return QString();
    return core::GetMapValue(&row, QStringLiteral("ID_WYP"));
}

int DeleteRental(const QString& id) {
    const QString key = core::SqlId(id);
    if (key.isEmpty() ||
        core::IsMinId(QStringLiteral("WYPOZYCZENIA"), QStringLiteral("ID_WYP"), key) != 0)
        return 0;
    TStringMap row;
    if (core::SelectToMap(&row,
                          QStringLiteral(" select * from wypozyczenia where id_wyp = ") + key) != 1)
        return 0;
    const QString kind = core::GetMapValue(&row, QStringLiteral("TYP_WYP")).trimmed();
    QString returnId;
    // A return or a rental not read (told by SelectToMap) is neither "none" nor "open".
    const core::DatabaseFailureMark failures;
    if (kind == QLatin1String("W")) {
        TStringMap returned;
        const int found = core::SelectToMap(
            &returned, QStringLiteral("select * from wypozyczenia where id_wyp_wyp = ") + key);
        if (found < 0)
            return 0;
        if (found == 1)
            returnId = core::GetMapValue(&returned, QStringLiteral("ID_WYP"));
    } else if (kind == QLatin1String("Z") &&
               !IsMachineAvailable(core::GetMapValue(&row, QStringLiteral("ID_MAS_WYP")))) {
        if (!failures.tellIfFailed())
            core::ShowAlert(core::AlertInfo, QStringLiteral("Nie można usunąć rekordu. "));
        return 0;
    }

    // The events go while their rows still exist: DeleteRentalEvents reads the row's kind.
    const auto deleteRow = [](const QString& rowId) {
        return calendar::DeleteRentalEvents(rowId) == 1 &&
               core::RunSql(QStringLiteral(" delete from wypozyczenia where id_wyp = ") + rowId +
                            QLatin1Char(' ')) == 1;
    };
    bool deleted = false;
    try {
        core::WriteTransaction transaction(core::ThrowFailures);
        deleted = (returnId.isEmpty() || deleteRow(returnId)) && deleteRow(key);
        // The issue this return closed is open again: its planned return is no longer done.
        if (deleted && kind == QLatin1String("Z"))
            deleted = calendar::SyncPlannedReturnEvent(
                          core::GetMapValue(&row, QStringLiteral("ID_WYP_WYP"))) >= 0;
        if (deleted)
            transaction.commit();
    } catch (const std::exception&) {
        deleted = false;
    }
    if (!deleted) {
        // A database that refused the delete is told by its cause, not as a link.
        if (!failures.tell())
            core::ShowAlert(core::AlertInfo,
                            QStringLiteral("Nie można usunąć rekordu powiązanego z innymi "
                                           "rekordami w bazie."));
        return -1;
    }
    return 1;
}

int DeleteMediaEntry(int id) {
    const QString key = QString::number(id);
    TStringMap entry;
    if (core::SelectToMap(&entry, QStringLiteral("select * from media where id_med = ") + key +
                                      QLatin1Char(' ')) < 1)
        return -1;
    // The question comes before the transaction, and the refusal after its rollback: no lock
    // is held while the user reads.
    if (!core::ConfirmRowOnFile(QStringLiteral("Czy na pewno chcesz usunąć wybrany rekord?"),
                                QStringLiteral("MEDIA"), QStringLiteral("ID_MED"), key))
        return -1;
    int result = -1;
    const core::DatabaseFailureMark failures;
    try {
        core::WriteTransaction transaction(core::ThrowFailures);
        if (core::RunSql(QStringLiteral("delete from MEDIA where ID_MED = ") + key) == 1) {
            result = 0;
            if (recomputeMoved(wholeNumber(core::GetMapValue(&entry, QStringLiteral("ID_NAP_MED"))),
                               0, recomputeRepair) &&
                recomputeMoved(wholeNumber(core::GetMapValue(&entry, QStringLiteral("ID_PRZ_MED"))),
                               0, recomputeInspection)) {
                transaction.commit();
                result = 1;
            }
        }
    } catch (const std::exception&) {
        // Rolled back; the result says how far it went.
    }
    // A database that refused the delete is told by its cause, not as a link.
    if (result < 1 && failures.tell())
        return result;
    if (result < 0)
        core::ShowSimpleMessage(QStringLiteral(
            "Nie można usunąć rekordu, ponieważ jest powiązany z rekordami w innej tabeli."));
    return result;
}

bool RecomputeMediaCosts(const TStringMap& before, const TStringMap& after) {
    const auto link = [](const TStringMap& values, const QString& column) {
        return wholeNumber(core::PeekMapValue(&values, column));
    };
    const QString repair = QStringLiteral("ID_NAP_MED");
    const QString inspection = QStringLiteral("ID_PRZ_MED");
    return recomputeMoved(link(before, repair), link(after, repair), recomputeRepair) &&
           recomputeMoved(link(before, inspection), link(after, inspection), recomputeInspection);
}

void RegisterDataServices() {
    core::ContractorServiceSlots& services = core::ContractorServices();
    services.GetContractorIdByName = [](const QString& name) {
        return GetContractorIdByName(name);
    };
    services.DeleteMediaEntry = [](int id) { return DeleteMediaEntry(id); };
}

int ComputeNextInstalment(const QString& leaseId, QString& remainingRepayment,
                          QString& remainingDepreciation, QDate& nextPayment) {
    const QString key = core::SqlId(leaseId);
    if (key.isEmpty())
        return -1;
    TStringMap row;
    if (core::SelectToMap(
            &row,
            QStringLiteral("SELECT POZ_KWOTA_SPLATY_LSN-RATA_MIES_LSN AS POZ_KW, "
                           "POZ_KWOTA_AMORTYZACJI_LSN-KWOTA_MIES_AMORTYZACJI_LSN AS POZ_KW_AM, "
                           "DATA_SPLATY_RATY_LSN, CZASOKRES.ID AS OKRES_ID FROM CZASOKRES RIGHT "
                           "JOIN LEASINGI ON CZASOKRES.ID = LEASINGI.FK_OKRES_SPLATY WHERE "
                           "id_lsn = ") +
                key) != 1)
        return -1;
    const QDate current = QDate::fromString(
        core::PeekMapValue(&row, QStringLiteral("DATA_SPLATY_RATY_LSN")).left(10), Qt::ISODate);
    if (!current.isValid())
        return -2;
    const auto notBelowZero = [](const QString& text) {
        return text.trimmed().isEmpty() || text.trimmed().startsWith(QLatin1Char('-'))
                   ? QStringLiteral("0")
                   : text.trimmed();
    };
    QDate next;
    switch (core::PeekMapValue(&row, QStringLiteral("OKRES_ID")).trimmed().toInt()) {
        case 1:
            next = current.addDays(7);
            break;
        case 2:
            next = current.addMonths(1);
            break;
        case 3:
            next = current.addMonths(3);
            break;
        case 4:
            next = current.addMonths(12);
            break;
        default:
            return -3;
    }
    remainingRepayment = notBelowZero(core::PeekMapValue(&row, QStringLiteral("POZ_KW")));
    remainingDepreciation = notBelowZero(core::PeekMapValue(&row, QStringLiteral("POZ_KW_AM")));
    nextPayment = next;
    return 1;
}

int AddLeaseReminder(const QString& leaseId) {
    const QString key = core::SqlId(leaseId);
    if (key.isEmpty())
        return -1;
    // The reminders' type not read (told) is not "no such type": no lease without its
    // reminder.
    const core::DatabaseFailureMark failures;
    const QString type = core::SqlId(calendar::GetNotificationTypeId(core::KindLeasing));
    if (failures.failed())
        return -1;
    if (type.isEmpty())
        return 0;
    TStringMap lease;
    if (core::SelectToMap(&lease, QStringLiteral("SELECT PRZYPOMNIJ_DNI_LSN, DATA_SPLATY_RATY_LSN "
                                                 "FROM LEASINGI WHERE id_lsn = ") +
                                      key) != 1)
        return -1;
    const QDate payment = QDate::fromString(
        core::PeekMapValue(&lease, QStringLiteral("DATA_SPLATY_RATY_LSN")).left(10), Qt::ISODate);
    if (!payment.isValid())
        return -1;
    const qlonglong days =
        wholeNumber(core::PeekMapValue(&lease, QStringLiteral("PRZYPOMNIJ_DNI_LSN")));
    const QDate today = platform::clock::Today();
    const TStringMap reminder{
        {QStringLiteral("OPIS_POW"),
         QStringLiteral("'Spłata raty leasingu. Powiadomienie dodane automatycznie.'")},
        {QStringLiteral("DATA_DODANIA_POW"), core::DateLiteral(today)},
        {QStringLiteral("DATA_ZDARZENIA_POW"), core::DateLiteral(payment)},
        {QStringLiteral("DATA_START_POW"), core::DateLiteral(core::DaysBefore(payment, days))},
        {QStringLiteral("ID_TPO_POW"), type},
        {QStringLiteral("ID_TYP_POW"), key},
        {QStringLiteral("ID_SPO_POW"), QStringLiteral("'1'")},
        {QStringLiteral("CZESTOTLIWOSC_POW"), QStringLiteral("'1'")},
        {QStringLiteral("ID_CPO_POW"), QStringLiteral("1")},
        {QStringLiteral("ZAWSZE_POW"), QStringLiteral("1")},
        {QStringLiteral("DATA_ZAZNACZENIA_POW"), core::DateLiteral(today.addDays(-1))}};
    const int id =
        core::InsertMapGetId(reminder, QStringLiteral("POWIADOMIENIA"), QStringLiteral("ID_POW"));
    return id > 0 ? id : -1;
}

int PayLeaseInstalment(const QString& leaseId) {
    QString repayment;
    QString depreciation;
    QDate next;
    const int computed = ComputeNextInstalment(leaseId, repayment, depreciation, next);
    if (computed == -2)
        core::ShowAlert(core::AlertWarning, QStringLiteral("Nie podano terminu spłaty raty!"));
    if (computed == -3)
        core::ShowAlert(core::AlertWarning, QStringLiteral("Nie podano okresu spłaty raty!"));
    if (computed != 1)
        return 0;
    const QString key = core::SqlId(leaseId);
    const TStringMap values{
        {QStringLiteral("DATA_SPLATY_RATY_LSN"), core::DateLiteral(next)},
        {QStringLiteral("POZ_KWOTA_AMORTYZACJI_LSN"), core::TextLiteral(depreciation)},
        {QStringLiteral("POZ_KWOTA_SPLATY_LSN"), core::TextLiteral(repayment)}};
    const core::DatabaseFailureMark failures;
    try {
        // Messages wait until the transaction has ended.
        core::WriteTransaction transaction(core::ThrowFailures);
        if (core::UpdateMap(values, QStringLiteral("LEASINGI"),
                            QStringLiteral(" where id_lsn = ") + key) < 0)
            return -1;
        // The reminder not made (its type or the lease not read, or not written): nothing
        // is kept, the cause told after the rollback.
        if (AddLeaseReminder(key) < 0) {
            failures.tellOr(core::WriteFailedMessage);
            return -1;
        }
        transaction.commit();
    } catch (const platform::db::DbError& e) {
        // Not begun or not committed (the writes tell their own failures).
        core::ShowWriteFailure(core::WriteFailedMessage, e);
        return -1;
    } catch (const std::exception&) {
        return -1;
    }
    return 1;
}

int DeleteLease(const QString& leaseId) {
    const QString key = core::SqlId(leaseId);
    if (key.isEmpty())
        return -1;
    // The reminders' type not read (the cause told) would leave the lease's reminders.
    const core::DatabaseFailureMark failures;
    const QString type = core::SqlId(calendar::GetNotificationTypeId(core::KindLeasing));
    if (failures.tellIfFailed())
        return -1;
    bool deleted = false;
    try {
        core::WriteTransaction transaction(core::ThrowFailures);
        deleted = (type.isEmpty() ||
                   core::RunSql(QStringLiteral("delete from powiadomienia where id_typ_pow = ") +
                                key + QStringLiteral(" and id_tpo_pow = ") + type) == 1) &&
                  core::RunSql(QStringLiteral(" delete from leasingi where id_lsn = ") + key) == 1;
        if (deleted)
            transaction.commit();
    } catch (const std::exception&) {
        deleted = false;
    }
    if (!deleted) {
        // A database that refused the delete is told by its cause, not as a link.
        if (!failures.tell())
            core::ShowAlert(core::AlertInfo,
                            QStringLiteral("Nie można usunąć rekordu, ponieważ jest powiązany z "
                                           "rekordami w innej tabeli."));
        return -1;
    }
    return 1;
}

}  // namespace contractors
