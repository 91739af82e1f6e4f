/*
 * Removes a repair together with what hangs on it, and keeps its stored total cost equal to its
 * parts, labour, invoice and media values. The delete runs as one write transaction on the shared
 * DMMaszyny connection, and its result code follows the step reached. The cost is computed by the
 * overload that takes a connection; the other overload wraps it for callers that want 1 or 0
 * instead of an exception. The journal's undo calls the same computation through the hook that
 * RegisterDerivedValues installs.
 */
#include "repairs/NaprawyFrameServices.h"

#include <QStringList>
#include <algorithm>

#include "calendar/uKalendarzSync.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DocumentSession.h"
#include "core/MessageHooks.h"
#include "core/TStringMap.h"
#include "core/UndoneRecords.h"
#include "core/WriteTransaction.h"
#include "core/uHistoria.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "platform/db/ChangeJournal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "repairs/WarehouseServices.h"

namespace repairs {

using core::TStringMap;

namespace {

// The parts whose reservations the repair holds, in the order read. Throws DbError when
// they cannot be read: the delete stops then, as their stock could not be brought up to
// date after it.
QStringList reservedParts(const QString& id) {
    // distinct lists a part once even when the repair holds several reservations of it. id goes
    // into the statement as text, so the caller must pass it through SqlId first.
    QStringList parts;
    platform::db::Query q(&core::DMMaszyny->ADOConnection);
    q.setSql(QStringLiteral("select distinct id_cze_rez from rezerwacje where id_napprz_rez = ") +
             id + QStringLiteral(" and typ_rez = 'N' "));
    q.open();
    for (; !q.eof(); q.next())
        parts << q.text(0);
    return parts;
}

}  // namespace

// result always holds the code of the step in progress, so the catch block need not work out where
// an exception came from: a refused begin leaves -1, a throw while the row is being deleted leaves
// -2. An unreadable id or a missing data module gives -2 without a message.
int DeleteRepair(const QString& repairId) {
    const QString id = core::SqlId(repairId);
    if (id.isEmpty() || !core::DMMaszyny)
        return -2;
    core::TDMMaszyny& dm = *core::DMMaszyny;
    int result = -2;
    QString warning = QStringLiteral(" Nie można usunac rezerwacji powiazancyh z naprawą");
    const core::DatabaseFailureMark failures;
    // The block also bounds the transaction's life: leaving it without commit undoes all steps
    // before the message below waits for the user.
    try {
        // A refused begin (another workstation's lock, a read-only file) stops the delete at
        // its first step, as a refused read of the reservations does.
        result = -1;
        core::WriteTransaction transaction(core::ThrowFailures);
        // Must come before the delete of the reservations, which removes the rows this list is
        // read from.
        const QStringList parts = reservedParts(id);
        result = -2;
        if (!dm.DoUpdate(QStringLiteral(" delete from rezerwacje where id_napprz_rez = ") + id +
                         QStringLiteral(" and typ_rez = 'N' "))) {
            result = -1;
            warning = QStringLiteral(" Nie mozna usunac rezerwacji powiazancyh z naprawą");
        } else if (!dm.DoUpdate(QStringLiteral(" update pozycje_wz set id_napprz_pwz = 0, "
                                               "typ_nap_pwz = '' where id_napprz_pwz = ") +
                                id + QStringLiteral(" and typ_nap_pwz = 'N' "))) {
            result = -1;
            warning = QStringLiteral(" Usuwanie naprawy nie powiodło się ( pozycje_wz )");
        } else {
            // Told after the reservations are gone but before the commit, so what the warehouse
            // recalculates no longer counts them.
            for (const QString& part : parts)
                OnPartReservationsChanged(part);
            if (dm.DoUpdate(QStringLiteral(" delete from naprawy where id_nap = ") + id +
                            QLatin1Char(' '))) {
                // Events and history belong to the same transaction as the row, so neither can
                // remain for a delete that was undone.
                calendar::DeleteRepairEvents(id);
                core::AddHistory(core::HA_DELETED, core::HM_REPAIR, id, id);
                transaction.commit();
                return id.toInt();
            }
        }
    } catch (...) {
        // Rolled back, told below with the warning of the step reached.
    }
    // The step's warning, with the database's cause when the database refused a read or write.
    failures.tellOr(warning, core::AlertWarning);
    return result;
}

// Reads the repair's own three costs, then its media sum, and writes the rounded total. With parts
// 120.50, labour 80, invoice NULL and media 15.25 it stores 215.75.
bool RecomputeRepairCost(platform::db::Connection& connection, const QString& repairId) {
    const QString id = core::SqlId(repairId);
    if (id.isEmpty())
        return false;
    const platform::db::Params key{{QStringLiteral(":K"), id.toLongLong()}};
    const platform::db::ResultSet own = connection.select(
        QStringLiteral("select iif ( KOSZT_CZESCI_NAP IS NULL, 0 , KOSZT_CZESCI_NAP ) + iif ( "
                       "KOSZT_ROB_NAP IS NULL, 0 , KOSZT_ROB_NAP ) + iif ( KOSZT_FAK_NAP IS "
                       "NULL, 0 , KOSZT_FAK_NAP ) from naprawy where id_nap = :K"),
        key);
    if (own.rows.empty())
        return false;
    // A sum over no media rows still yields one row holding NULL, which iif turns into 0.
    const platform::db::ResultSet media = connection.select(
        QStringLiteral("select iif ( sum ( WARTOSC_MED ) IS NULL, 0, sum ( WARTOSC_MED ) ) from "
                       "media where id_nap_med = :K"),
        key);
    platform::db::Params values = key;
    values.insert(QStringLiteral(":C"),
                  core::RoundToGrosz(own.rows[0][0].toDouble() +
                                     (media.rows.empty() ? 0.0 : media.rows[0][0].toDouble())));
    connection.execute(QStringLiteral("update naprawy set koszt_nap = :C where id_nap = :K"),
                       values);
    return true;
}

// Turns a DbError into 0 without a message, so the caller cannot tell a failed query from a repair
// that does not exist.
int RecomputeRepairCost(const QString& repairId) {
    if (!core::DMMaszyny)
        return 0;
    try {
        return RecomputeRepairCost(core::DMMaszyny->ADOConnection, repairId) ? 1 : 0;
    } catch (const platform::db::DbError&) {
        return 0;
    }
}

void RegisterDerivedValues() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    core::RegisterDerivedColumns(QStringLiteral("NAPRAWY"), {QStringLiteral("KOSZT_NAP")});
    // The hook names the cost columns of NAPRAWY and, for MEDIA, the link and value columns, so
    // that undoing a media entry also leads to its repair. It works on the connection it is given
    // and lets a DbError pass to its caller.
    core::RegisterDerivedRecompute(
        [](platform::db::Connection& connection, const std::vector<platform::db::UndoneRow>& rows) {
            const QStringList repairs = core::RecordsTouchedByUndo(
                connection, rows,
                {QStringLiteral("NAPRAWY"),
                 QStringLiteral("ID_NAP"),
                 {QStringLiteral("KOSZT_NAP"), QStringLiteral("KOSZT_CZESCI_NAP"),
                  QStringLiteral("KOSZT_ROB_NAP"), QStringLiteral("KOSZT_FAK_NAP")},
                 QStringLiteral("MEDIA"),
                 QStringLiteral("ID_MED"),
                 QStringLiteral("ID_NAP_MED"),
                 {QStringLiteral("ID_NAP_MED"), QStringLiteral("WARTOSC_MED")}});
            for (const QString& repair : repairs)
                RecomputeRepairCost(connection, repair);
        });
}

}  // namespace repairs
