// Reservations, their issue and its reversal, part costs of repairs and inspections, and
// the registration of what those modules ask of the warehouse (declared in uLogMag.h).
#include <memory>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "inspections/uLogPrzeglady.h"
#include "maintenance/ImportServices.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SystemFormats.h"
#include "repairs/NaprawyFrameServices.h"
#include "repairs/WarehouseServices.h"
#include "warehouse/WarehouseSql.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uMagStan.h"

namespace warehouse {
namespace {

// Moves reservations through their life: issuing one as an item of an issue document, taking that
// issue back, deleting it, or deriving it from an issue already written. The link between the
// sides is ID_REZ_PWZ on the issue item; the return and the cost query both find items by it. Part
// costs follow from the same link: one query sums the issued items of a repair (kind N) or an
// inspection (kind P), the sum is stored on the record, and the owning module then recomputes its
// total. Other modules reach these functions through the slots filled at the end.
QString simpleSelect(const QString& field, const QString& table, const QString& condition) {
    return core::DMMaszyny ? core::DMMaszyny->auZELM.SelectSimpleSQL(field, table, condition)
                           : QString();
}

// False as well when there is no data module, so callers handle that like a refused statement.
// Despite the name, UPDATE statements go through here too.
bool dmInsert(const QString& sql) {
    return core::DMMaszyny && core::DMMaszyny->DoInsert(sql);
}

// Carries the deletes of this code; false without a data module, as with dmInsert.
bool dmUpdate(const QString& sql) {
    return core::DMMaszyny && core::DMMaszyny->DoUpdate(sql);
}

// Writes the record's part cost and recomputes its total through the owning module. A cost
// that could not be read (the cause told) is not written as 0.
int updatePartsCost(const QString& recordId, const QString& kind, const QString& table,
                    const QString& column, const QString& key, const QString& failure) {
    // Set before the read because GetIssuedPartsCost gives a formatted zero both for no parts and
    // for a failed read; only the mark tells the two apart.
    const core::DatabaseFailureMark failures;
    const QString cost = GetIssuedPartsCost(recordId, kind);
    if (failures.tellIfFailed())
        return -1;
    // Table, column and key are pasted into the statement as they come, so they must stay fixed
    // names like those of the two callers. Only the cost and the record id pass through the
    // literal helpers.
    if (!dmInsert(QStringLiteral(" UPDATE ") + table + QStringLiteral(" SET  ") + column +
                  QStringLiteral(" =  ") + core::TextLiteral(cost) + QStringLiteral("  where ") +
                  key + QStringLiteral(" = ") + IdLiteral(recordId) + QLatin1Char(' '))) {
        failures.tellOr(failure);
        return -1;
    }
    // Runs after the new part cost is stored, and for a kind other than P it goes to the repairs
    // module.
    if (kind == QLatin1String("P"))
        inspections::RecomputeInspectionCost(recordId);
    else
        repairs::RecomputeRepairCost(recordId);
    // 0 means that the part cost was written; nothing is taken back from the recompute.
    return 0;
}

}  // namespace

// Turns one reservation into an item of the given issue document. 0 is success; -1 a lock, read or
// item that failed; -2 a reservation that could not be marked or a commit that failed; -4 too
// little stock, returned without a message. A return before commit() keeps neither the item nor
// the mark.
int IssueReservationItem(const QString& reservationId, const QString& documentId,
                         const QString& series) {
    const QString reservation = IdLiteral(reservationId);
    QString part;
    // A read the database refused is no answer: the issue stops, writes nothing and tells
    // the cause once, after the lock is released.
    const core::DatabaseFailureMark failures;
    {
        // Stock read, items written and the reservation marked as one unit under the lock;
        // the question about the minimum comes after it.
        WarehouseWriteLock lock;
        if (!lock.acquired()) {
            failures.tellIfFailed();
            return -1;
        }
        core::TStringMap row;
        // Exactly one row is required. A reservation that does not exist also ends in -1, but with
        // no failure to tell.
        if (SelectRowSilent(row, QStringLiteral(" select * from qRezerwacje where id_rez = ") +
                                     reservation + QLatin1Char(' ')) != 1) {
            failures.tellIfFailed();
            return -1;
        }
        const QString quantity = core::PeekMapValue(&row, QStringLiteral("SZTUK_REZ"));
        // Stock equal to the reservation is enough: with SZTUK_REZ 5, a STAN of 5 goes on and a
        // STAN of 4 gives -4.
        if (ToNumber(core::PeekMapValue(&row, QStringLiteral("STAN"))) < ToNumber(quantity))
            return -4;
        part = core::PeekMapValue(&row, QStringLiteral("ID_CZE_REZ"));
        // An empty machine id has two meanings, no machine found or a refused read. Only the
        // second stops the issue, which is why the mark is tested right after the call.
        const QString machine = GetReservationMachineId(reservationId);
        if (failures.tellIfFailed())
            return -1;
        // Values go to AddIssueItem plain, not as SQL literals. ID_REZ_PWZ must be filled: without
        // it ReturnReservationItem could not find the item, and the cost query would leave it out.
        const core::TStringMap line = {
            {QStringLiteral("SZTUK_PWZ"), quantity},
            {QStringLiteral("ID_MAS_PWZ"), machine},
            {QStringLiteral("ID_CZE_PWZ"), part},
            {QStringLiteral("SERIA_PWZ"), series},
            {QStringLiteral("CZE_KOD_PWZ"), core::PeekMapValue(&row, QStringLiteral("KOD_CZE"))},
            {QStringLiteral("CZE_NAZWA_PWZ"),
             core::PeekMapValue(&row, QStringLiteral("NAZWA_CZE"))},
            {QStringLiteral("ID_REZ_PWZ"), reservationId},
            {QStringLiteral("TYP_NAP_PWZ"), core::PeekMapValue(&row, QStringLiteral("TYP_REZ"))},
            {QStringLiteral("ID_NAPPRZ_PWZ"),
             core::PeekMapValue(&row, QStringLiteral("ID_NAPPRZ_REZ"))}};
        if (AddIssueItem(documentId, line) < 1) {
            failures.tell();
            return -1;
        }
        // The commit is tried only when the update succeeded. ID_WZ_REZ records which document
        // fulfilled the reservation, and 'TAK' is what the cost query looks for.
        if (!dmInsert(QStringLiteral(" UPDATE REZERWACJE SET  wydane_rez = 'TAK',  ID_WZ_REZ = ") +
                      IdLiteral(documentId) + QStringLiteral("  where id_rez = ") + reservation +
                      QLatin1Char(' ')) ||
            !lock.commit()) {
            failures.tellOr(QStringLiteral("Nie mogę zapisać WZ!"));
            return -2;
        }
    }
    // The issue is already committed here, so whatever this check finds does not change the
    // result.
    CheckMinimumStock(part);
    return 0;
}

// Takes back the whole reservation, not just the item passed in. If reservation 7 was issued as
// two items from lots 3 and 4, passing either item deletes both and rewrites both lots. 0 is
// success and -1 stands for every failure.
int ReturnReservationItem(const QString& issueItemId) {
    const QString condition =
        QStringLiteral("id_pwz = ") + IdLiteral(issueItemId) + QLatin1Char(' ');
    // A read the database refused is no answer ("no reservation", "no lots drawn on"): the
    // action stops, writes nothing and tells the cause once, after the lock is released.
    const core::DatabaseFailureMark failures;
    // Trimmed because the id is later pasted into the statements directly, without IdLiteral; the
    // IsPositiveId test below is what allows that.
    const QString reservation =
        simpleSelect(QStringLiteral(" id_rez_pwz "), QStringLiteral("pozycje_wz"), condition)
            .trimmed();
    // Read now because the item that names the part is gone by the time the stock figures are
    // refreshed.
    const QString part =
        simpleSelect(QStringLiteral(" id_cze_pwz "), QStringLiteral("pozycje_wz"), condition);
    const QString failed = QStringLiteral("Nie mogę uaktualnić rezerwacji!");
    if (failures.tellIfFailed())
        return -1;
    // An item that fulfils no reservation has nothing to take back (and its id 0 must not
    // select the items of every other issue).
    if (core::IsPositiveId(reservation) != 1) {
        core::ShowAlert(core::AlertError, failed);
        return -1;
    }
    WarehouseWriteLock lock;
    if (!lock.acquired()) {
        failures.tellOr(failed);
        return -1;
    }
    // Must be collected before the delete, since the lots are known only from the items. The
    // distinct makes a lot that several items drew on count once.
    QStringList lots;
    if (core::SelectToVector(lots, QStringLiteral(" select distinct id_ppz_pwz from pozycje_wz "
                                                  "where id_rez_pwz = ") +
                                       reservation) < 0)
        return -1;
    // Only a reservation with ZRODLO_REZ 0 goes back to 'NIE' and can be issued again. One that
    // SyncReservationsFromIssue created carries 1 and keeps its WYDANE_REZ. The price and the
    // document link are cleared for both.
    if (!dmInsert(QStringLiteral(" UPDATE REZERWACJE SET  wydane_rez =  IIF ( ZRODLO_REZ = 0, "
                                 "'NIE', wydane_rez ),   cena_jed_rez = '0',  ID_WZ_REZ = NULL  "
                                 "where id_rez = ") +
                  reservation + QLatin1Char(' '))) {
        failures.tellOr(failed);
        return -1;
    }
    if (!dmUpdate(QStringLiteral(" delete from pozycje_wz where id_rez_pwz = ") + reservation +
                  QLatin1Char(' '))) {
        failures.tellOr(QStringLiteral(" Nie można usunąć pozycji_wz (rezerwacja)!"),
                        core::AlertWarning);
        return -1;
    }
    // The lots the deleted items drew on hold their quantity again.
    for (const QString& lot : lots)
        UpdateReceiptItemIssued(lot);
    // Comes after the lots are rewritten and still under the lock. If either call fails, the
    // reservation, the items and the lots all stay as they were.
    if (!UpdatePartStockInfo(part) || !lock.commit()) {
        failures.tellOr(failed);
        return -1;
    }
    return 0;
}

// Deletes one reservation, 0 on success and -1 with a message otherwise. Both the repairs and the
// inspections slots lead here.
int DeleteReservation(const QString& reservationId) {
    const QString reservation = IdLiteral(reservationId);
    const core::DatabaseFailureMark failures;
    // Has to precede the delete, as the reservation's own row is the source of the part id.
    const QString part = simpleSelect(QStringLiteral("id_cze_rez"), QStringLiteral("rezerwacje"),
                                      QStringLiteral("id_rez = ") + reservation + QLatin1Char(' '));
    // The part not read (the cause told) would keep the stock figures of the reservation.
    if (failures.tellIfFailed())
        return -1;
    if (!dmUpdate(QStringLiteral(" delete from rezerwacje where id_rez = ") + reservation +
                  QLatin1Char(' '))) {
        failures.tellOr(QStringLiteral(" Nie można usunąć wybranej rezerwacji!"),
                        core::AlertWarning);
        return -1;
    }
    OnPartReservationsChanged(part);
    return 0;
}

// Makes the reservations match an issue document: each row of qPwzDoRezerwacji, a group of record,
// part and kind, gets its reservation updated or created. 1 is success, also for a document
// without groups; -2 a failed read, -3 a failed insert, -4 items that could not be linked. It
// takes no lock and commits nothing itself, so undoing the groups done before a failure depends on
// a transaction held by the caller.
int SyncReservationsFromIssue(const QString& documentId) {
    const QString document = IdLiteral(documentId);
    const std::unique_ptr<platform::db::Query> groups =
        core::OpenNewQuery(QStringLiteral(" select * from qPwzDoRezerwacji where id_wz_pwz = ") +
                           document + QLatin1Char(' '));
    if (!groups)
        return -2;
    // A row not read (the cause told) is not "no row": nothing is written from it.
    core::TStringMap header;
    if (SelectRowSilent(header, QStringLiteral("select * from wz where id_wz = ") + document +
                                    QLatin1Char(' ')) < 0)
        return -2;
    const QString warehouse = IdLiteral(core::PeekMapValue(&header, QStringLiteral("ID_MGZ_WZ")));
    for (; !groups->eof(); groups->next()) {
        core::TStringMap group;
        core::RecordToMap(*groups, &group);
        const QString record = core::PeekMapValue(&group, QStringLiteral("ID_NAPPRZ_PWZ"));
        const QString part = core::PeekMapValue(&group, QStringLiteral("ID_CZE_PWZ"));
        const QString kind = core::PeekMapValue(&group, QStringLiteral("TYP_NAP_PWZ"));
        const QString quantity = core::PeekMapValue(&group, QStringLiteral("SUMA_ILOSC"));
        // These four columns identify a group's reservation. The same text serves the lookup and
        // the update, so both address the same rows.
        const QString same = QStringLiteral(" where id_wz_rez = ") + document +
                             QStringLiteral("  and id_napprz_rez = ") + IdLiteral(record) +
                             QStringLiteral("  and id_cze_rez = ") + IdLiteral(part) +
                             QStringLiteral("  and typ_rez = ") + core::TextLiteral(kind) +
                             QLatin1Char(' ');
        core::TStringMap existing;
        const int found =
            SelectRowSilent(existing, QStringLiteral(" select * from rezerwacje ") + same);
        if (found < 0)
            return -2;
        // A repeated run for the same document lands here and corrects the quantity instead of
        // adding a second reservation. The other columns, such as the reserver and ZRODLO_REZ, are
        // left alone.
        if (found != 0) {
            core::UpdateMap({{QStringLiteral("SZTUK_REZ"), core::TextLiteral(quantity)}},
                            QStringLiteral("rezerwacje"), same);
        } else {
            // The reservation is the system employee's; not read (told) writes none.
            const core::DatabaseFailureMark systemRead;
            const QString reserver = core::SystemEmployeeId();
            if (systemRead.failed())
                return -2;
            // The values are ready SQL literals, unlike the plain ones given to AddIssueItem.
            // WYDANE_REZ is 'TAK' from the start because the items are already on the issue;
            // ZRODLO_REZ 1 is what later keeps ReturnReservationItem from reopening it.
            const core::TStringMap values = {
                {QStringLiteral("ID_WZ_REZ"), document},
                {QStringLiteral("ID_NAPPRZ_REZ"), IdLiteral(record)},
                {QStringLiteral("ID_MGZ_REZ"), warehouse},
                {QStringLiteral("ID_CZE_REZ"), IdLiteral(part)},
                {QStringLiteral("TYP_REZ"), core::TextLiteral(kind)},
                {QStringLiteral("WYDANE_REZ"), core::TextLiteral(QStringLiteral("TAK"))},
                {QStringLiteral("SZTUK_REZ"), core::TextLiteral(quantity)},
                {QStringLiteral("ID_OS_REZ"), IdLiteral(reserver)},
                {QStringLiteral("ZRODLO_REZ"), QStringLiteral("1")}};
            const int created = core::InsertMapGetId(values, QStringLiteral("rezerwacje"),
                                                     QStringLiteral("id_rez"));
            if (created < 1)
                return -3;
            // Writes the new key back to the group's items, using the same four values under the
            // item's column names. Without this link the items would not count in the record's
            // part cost.
            if (core::UpdateMap({{QStringLiteral("ID_REZ_PWZ"), QString::number(created)}},
                                QStringLiteral("pozycje_wz"),
                                QStringLiteral(" where id_wz_pwz = ") + document +
                                    QStringLiteral("  and id_cze_pwz = ") + IdLiteral(part) +
                                    QStringLiteral("  and id_napprz_pwz = ") + IdLiteral(record) +
                                    QStringLiteral("  and typ_nap_pwz = ") +
                                    core::TextLiteral(kind) + QLatin1Char(' ')) != 0)
                return -4;
        }
        // Done after the link is written, because the cost query reads through it. Groups without
        // a record, or of a kind other than N and P, have no cost to refresh.
        if (!record.trimmed().isEmpty()) {
            if (kind == QLatin1String("N"))
                UpdateRepairPartsCost(record);
            else if (kind == QLatin1String("P"))
                UpdateInspectionPartsCost(record);
        }
    }
    return 1;
}

namespace {

// The net value of the counted issue items that fulfil the record's issued reservations.
QString issuedPartsCostSql(const QString& recordId, const QString& kind) {
    // A sum over no rows is null in SQL, so the iif turns a record without issued parts into 0.
    // Both the text and the connection variants of the cost use this query, which keeps their
    // results alike.
    return QStringLiteral(
               " select iif ( sum( wart_netto ) is null, 0, sum( wart_netto ))  as "
               "WARTOSC  from qPozycjeWz where dolicz = true and id_rez_pwz in ( "
               "select id_rez from rezerwacje where wydane_rez = 'TAK' and typ_rez = ") +
           core::TextLiteral(kind) + QStringLiteral(" and id_napprz_rez = ") + IdLiteral(recordId) +
           QStringLiteral("  ) ");
}

}  // namespace

// A failed read looks like a cost of zero here. A caller that stores the result needs its own
// DatabaseFailureMark around the call, as updatePartsCost has.
QString GetIssuedPartsCost(const QString& recordId, const QString& kind) {
    core::TStringMap row;
    SelectRowSilent(row, issuedPartsCostSql(recordId, kind));
    return platform::db::formatDecimal(
        ToNumber(core::PeekMapValue(&row, QStringLiteral("WARTOSC"))), 2, 2);
}

// The counterpart of updatePartsCost for code that holds a connection: every step runs on that
// connection, the values are bound and no message is shown here. Kinds other than N and P are
// ignored.
void RecomputeRecordPartsCost(platform::db::Connection& connection, const QString& recordId,
                              const QString& kind) {
    const bool repair = kind == QLatin1String("N");
    if (!repair && kind != QLatin1String("P"))
        return;
    const platform::db::ResultSet cost = connection.select(issuedPartsCostSql(recordId, kind));
    const platform::db::Params values{
        {QStringLiteral(":K"), IdLiteral(recordId).toLongLong()},
        {QStringLiteral(":C"),
         core::RoundToGrosz(cost.rows.empty() ? 0.0 : cost.rows[0][0].toDouble())}};
    // Both statements use the same :K and :C, so one set of values fits either.
    const QString sql = repair ? QStringLiteral(
                                     "update naprawy set koszt_czesci_nap = :C where "
                                     "id_nap = :K")
                               : QStringLiteral(
                                     "update przeglady set koszt_czesci_prz = :C "
                                     "where id_prz = :K");
    // No row changed means there is no such record, so there is no total to recompute.
    if (connection.execute(sql, values) < 1)
        return;
    if (repair)
        repairs::RecomputeRepairCost(connection, recordId);
    else
        inspections::RecomputeInspectionCost(connection, recordId);
}

// The kind and the table names must belong together: updatePartsCost chooses the statement by the
// names but the module that recomputes by the kind.
int UpdateRepairPartsCost(const QString& repairId) {
    return updatePartsCost(repairId, QStringLiteral("N"), QStringLiteral("NAPRAWY"),
                           QStringLiteral("koszt_czesci_nap"), QStringLiteral("id_nap"),
                           QStringLiteral("Nie mogę uaktualnić kosztow dla naprawy!"));
}

int UpdateInspectionPartsCost(const QString& inspectionId) {
    return updatePartsCost(inspectionId, QStringLiteral("P"), QStringLiteral("PRZEGLADY"),
                           QStringLiteral("koszt_czesci_prz"), QStringLiteral("id_prz"),
                           QStringLiteral("Nie mogę uaktualnić kosztow dla przegladu!"));
}

// Goes from the reservation to its repair or inspection and from there to the machine. A kind
// other than P is looked up among the repairs. The result is empty when a step finds nothing and
// also when a read fails, so callers that care must hold a failure mark.
QString GetReservationMachineId(const QString& reservationId) {
    core::TStringMap reservation;
    SelectRowSilent(reservation, QStringLiteral("select * from rezerwacje where id_rez = ") +
                                     IdLiteral(reservationId) + QLatin1Char(' '));
    const QString record =
        IdLiteral(core::PeekMapValue(&reservation, QStringLiteral("ID_NAPPRZ_REZ")));
    const QString sql =
        core::PeekMapValue(&reservation, QStringLiteral("TYP_REZ")) == QLatin1String("P")
            ? QStringLiteral(" select id_mas from maszyny, przeglady where przeglady.id_prz = ") +
                  record + QStringLiteral(" and przeglady.id_mas_prz = maszyny.id_mas ")
            : QStringLiteral(" select id_mas from maszyny, naprawy where naprawy.id_nap = ") +
                  record + QStringLiteral(" and naprawy.id_mas_nap = maszyny.id_mas ");
    core::TStringMap machine;
    SelectRowSilent(machine, sql);
    return core::PeekMapValue(&machine, QStringLiteral("ID_MAS"));
}

int OnPartReservationsChanged(const QString& /*partId*/) {
    return 1;
}

int OnPartsReservationsChanged(QStringList partIds) {
    // The call stands left of the && below, so the remaining parts are still handled after one
    // fails. An empty list gives 1.
    bool all = true;
    for (const QString& id : partIds)
        all = OnPartReservationsChanged(id) == 1 && all;
    return all ? 1 : 0;
}

// Must run before the repairs, inspections or import code calls a slot filled here. The slots are
// set through references to the modules' shared objects, and the lambdas capture nothing, so no
// lifetime has to be watched.
void RegisterDataServices() {
    RegisterDerivedValues();
    repairs::WarehouseServiceSlots& repair = repairs::WarehouseServices();
    repair.OnPartReservationsChanged = [](const QString& partId) {
        return OnPartReservationsChanged(partId);
    };
    repair.DeleteReservation = [](const QString& reservationId) {
        return DeleteReservation(reservationId);
    };
    repair.GetIssuedPartsCost = [](const QString& recordId, const QString& kind) {
        return GetIssuedPartsCost(recordId, kind);
    };
    repair.GetLastPurchasePrice = [](const QString& partId) {
        return GetLastPurchasePrice(partId);
    };
    inspections::WarehouseServiceSlots& inspection = inspections::WarehouseServices();
    // This slot drops the result, while the repairs slot of the same name passes it on.
    inspection.OnPartReservationsChanged = [](const QString& partId) {
        OnPartReservationsChanged(partId);
    };
    inspection.IsWarehouseActive = [](const QString& warehouseId) {
        return IsActiveWarehouseId(warehouseId);
    };
    inspection.GetIssuedPartsCost = [](const QString& recordId, const QString& kind) {
        return GetIssuedPartsCost(recordId, kind);
    };
    inspection.DeleteReservation = [](const QString& reservationId) {
        return DeleteReservation(reservationId);
    };
    inspection.CheckReservedAgainstStock = [](const QString& partId) {
        CheckReservedAgainstStock(partId);
    };
    // The Excel import numbers its goods receipt as the warehouse does.
    maintenance::ImportServices().GetNextDocumentNumber =
        [](QString& number, QString& sequence, const QString& prefix, const QString& editedId,
           const QDateTime& date) {
            return GetNextDocumentNumber(number, sequence, prefix, editedId, date);
        };
}

}  // namespace warehouse
