/*
 * Keeps stored stock figures in step with the rows they are computed from, and warns the user when
 * stock runs short. The recompute functions work on the connection they are given and let DbError
 * out, while UpdatePartStockInfo wraps the part recompute and turns that error into a warning and
 * false. After an undo, RecomputeDerivedValues first collects the ids that the undone rows touch
 * and then runs the recomputes; RegisterDerivedValues must have hooked it in beforehand. The
 * look-ups, notices and the part delete use SelectRowSilent and the core's data unit instead, with
 * a DatabaseFailureMark set before the read where a failed read must not pass for an empty answer.
 */
#include "warehouse/uMagStan.h"

#include <QDate>
#include <cmath>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DocumentSession.h"
#include "core/MessageHooks.h"
#include "core/UserSession.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "inspections/uLogPrzeglady.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/ChangeJournal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"
#include "repairs/NaprawyFrameServices.h"
#include "warehouse/SchemaLinks.h"
#include "warehouse/WarehouseSql.h"
#include "warehouse/uLogMag.h"

namespace warehouse {
namespace {

// Turns the row count into yes or no. A caller that has to tell "no row" from "not read" needs a
// DatabaseFailureMark around the call, as CheckPartHasNoReceiptItems has.
bool hasRow(const QString& sql) {
    core::TStringMap row;
    return SelectRowSilent(row, sql) > 0;
}

}  // namespace

// Reads stock, existence of a lot, minimum and last price, then writes them in one update. Nothing
// is caught here, so a DbError from any of the reads stops the work before the row is changed.
void RecomputePartStockInfo(platform::db::Connection& connection, const QString& partId,
                            const QString& login) {
    // The id is bound as a 64-bit number, and the same parameter set serves the four reads and is
    // the base of the update's values.
    const platform::db::Params part{{QStringLiteral(":P"), IdLiteral(partId).toLongLong()}};
    const auto value = [&](const QString& sql) {
        const platform::db::ResultSet result = connection.select(sql, part);
        return result.rows.empty() ? QVariant() : result.rows[0][0];
    };
    // What the part's lots hold over all warehouses, as the stock table's triggers keep it
    // (the sum of qPozPzPozostalo.pozostalo without reading every lot's issues).
    const double remaining =
        value(QStringLiteral("select stan from STANY_CZESCI where id_cze = :P")).toDouble();
    // What counts is that a row exists, not what the lot holds: the query sets no condition on
    // pozostalo. A part without a lot gets no crossing date, however high its minimum is.
    const bool received =
        value(QStringLiteral("select top 1 id_ppz from qPozPzPozostalo where id_cze_ppz = :P"))
            .isValid();
    // The comparison with the stock below is strict: with a minimum of 5, a stock of 5 clears the
    // crossing date and a stock of 4.5 sets or keeps it. A minimum stored as null reads as 0.
    const double minimum =
        value(QStringLiteral("select stan_min_cze from czesci where id_cze = :P")).toDouble();
    // The item id breaks ties between receipts of the same day: of items 10 and 12 with equal
    // dates, 12 gives the price. GetLastPurchasePrice uses the same order, and the two must stay
    // alike or the stored price will differ from the one it returns.
    const QVariant price = value(
        QStringLiteral("SELECT TOP 1 CENA_NETTO_PPZ FROM PZ INNER JOIN POZYCJE_PZ ON PZ.id_pz = "
                       "POZYCJE_PZ.id_pz_ppz where POZYCJE_PZ.id_cze_ppz = :P ORDER BY "
                       "PZ.data_pz DESC, POZYCJE_PZ.id_ppz DESC"));
    // Today goes in as text in the system's short date format, and serves both as the crossing day
    // and as the day of the last change.
    platform::db::Params values = part;
    values.insert(QStringLiteral(":D"),
                  platform::clock::Today().toString(platform::db::shortDateFormat()));
    // A part never received, or whose newest item has a null price, is stored with a unit price of
    // 0 and not with null.
    values.insert(QStringLiteral(":K"),
                  price.isValid() && !price.isNull() ? price.toDouble() : 0.0);
    // The crossing day stays as stored while the part stays below its minimum.
    const QString crossed = received && minimum > remaining
                                ? QStringLiteral(
                                      "iif ( data_przekroczenia is null, :D, "
                                      "data_przekroczenia )")
                                : QStringLiteral("NULL");
    // Stays empty for a null login, so that login_zm and data_zm are not mentioned in the update
    // and keep their values. An empty but non-null login does stamp the row.
    QString stamp;
    if (!login.isNull()) {
        values.insert(QStringLiteral(":L"), login);
        stamp = QStringLiteral(", login_zm = :L, data_zm = :D");
    }
    // One statement changes the crossing date, the stamp and the price together. The number of
    // rows changed is not looked at, so an id without a row in czesci passes without an error.
    connection.execute(QStringLiteral("update czesci set data_przekroczenia = ") + crossed + stamp +
                           QStringLiteral(", cena_jednostkowa = :K where id_cze = :P"),
                       values);
}

// Copies WYDANO, as qPozPzPozostalo computes it, into the lot's own column. True means that
// exactly one row was updated; a lot the query does not list returns false before anything is
// written.
bool RecomputeLotIssued(platform::db::Connection& connection, const QString& lotId) {
    const platform::db::Params lot{{QStringLiteral(":P"), IdLiteral(lotId).toLongLong()}};
    const platform::db::ResultSet issued = connection.select(
        QStringLiteral("select WYDANO from qPozPzPozostalo where id_ppz = :P"), lot);
    if (issued.rows.empty())
        return false;
    platform::db::Params values = lot;
    values.insert(QStringLiteral(":W"), issued.rows[0][0].toDouble());
    return connection.execute(
               QStringLiteral("update pozycje_pz set wydano_ppz = :W where id_ppz = :P"), values) ==
           1;
}

// A missing data unit and a DbError end in the same warning, because done is set after the
// recompute has returned. Other exceptions pass through to the caller.
bool UpdatePartStockInfo(const QString& partId, const QString& /*unused*/) {
    bool done = false;
    if (core::DMMaszyny) {
        try {
            // A null login would tell RecomputePartStockInfo to leave the last change alone. Here
            // the change has to be stamped, so null is replaced with an empty text.
            const QString login = core::UserSession().Login;
            RecomputePartStockInfo(core::DMMaszyny->ADOConnection, partId,
                                   login.isNull() ? QStringLiteral("") : login);
            done = true;
        } catch (const platform::db::DbError&) {
        }
    }
    if (!done)
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral(" Wystąpił błąd podczas aktualizowania stanu magazynu! "));
    return done;
}

namespace {

// A missing or null value becomes an empty text, which the collecting lambdas below drop. Going
// through a 64-bit number gives one spelling per key, so 12 and 12.0 both become "12" and are
// recognised as duplicates.
QString keyText(const QVariant& value) {
    return value.isValid() && !value.isNull() ? QString::number(value.toLongLong()) : QString();
}

}  // namespace

// Works in two passes: the rows are first reduced to lists of distinct ids, and the recomputes run
// after that, so a lot named by five undone rows is computed once. It has to use the connection
// the undo ran on, or its reads might not see the restored rows. A DbError is left to the caller.
void RecomputeDerivedValues(platform::db::Connection& connection,
                            const std::vector<platform::db::UndoneRow>& rows) {
    QStringList lots;
    QStringList parts;
    QStringList receipts;
    QStringList orders;
    // Keeps the order of first appearance and skips repeats. An id of 0 counts as no link, just
    // like an empty one.
    const auto add = [](QStringList& list, const QString& id) {
        if (!id.isEmpty() && id != QLatin1String("0") && !list.contains(id))
            list << id;
    };
    // A value the undone row does not name is read from the row as it is now.
    const auto field = [&](const platform::db::UndoneRow& row, const QString& column,
                           const QString& table, const QString& key) {
        // The row's own value has precedence, which matters when the undo has removed the row: its
        // ids can then no longer be read from the table. Without a value and without the key there
        // is nothing to look up, and the result is empty.
        const QVariant named = row.values.value(column);
        if (named.isValid() || !row.values.contains(key))
            return keyText(named);
        // Column, table and key are identifiers and cannot be bound, so they go into the text.
        // They are safe to insert because the callers pass literals, and a table name that has
        // already matched one. The key's value is bound.
        const platform::db::ResultSet now = connection.select(
            QStringLiteral("select %1 from %2 where %3 = :K").arg(column, table, key),
            {{QStringLiteral(":K"), row.values.value(key)}});
        return now.rows.empty() ? QString() : keyText(now.rows[0][0]);
    };
    // The repairs and inspections whose issued parts the rows count in, as kind and id.
    QList<std::pair<QString, QString>> records;
    // Kind and id form the key together, since repair 7 and inspection 7 are different records.
    // The kind is trimmed and upper-cased first, so "n " and "N" with the same id give one entry.
    const auto addRecord = [&](const QString& kind, const QString& id) {
        const std::pair<QString, QString> record{kind.trimmed().toUpper(), id};
        if (!id.isEmpty() && id != QLatin1String("0") && !records.contains(record))
            records << record;
    };
    // Follows the same rule as field, but keeps the value as text. The kind of a record is a
    // letter, and keyText would turn "N" into "0".
    const auto textField = [&](const platform::db::UndoneRow& row, const QString& column,
                               const QString& table, const QString& key) {
        const QVariant named = row.values.value(column);
        if (named.isValid() || !row.values.contains(key))
            return named.toString();
        const platform::db::ResultSet now = connection.select(
            QStringLiteral("select %1 from %2 where %3 = :K").arg(column, table, key),
            {{QStringLiteral(":K"), row.values.value(key)}});
        return now.rows.empty() ? QString() : now.rows[0][0].toString();
    };
    // Whether the undone row names one of the columns: a row it inserted or deleted names
    // them all, a row it changed only those it wrote.
    const auto names = [](const platform::db::UndoneRow& row, const QStringList& columns) {
        // The presence of the column decides, not its value, so a column the row names with a null
        // counts too.
        for (const QString& column : columns) {
            if (row.values.contains(column))
                return true;
        }
        return false;
    };
    // This group and those below decide when an undone row leads to a total being computed again.
    // A row that names none of a group's columns leaves that total alone, so a column that begins
    // to influence a total has to be added to its group.
    const QStringList receiptItemAmounts = {
        QStringLiteral("ID_PZ_PPZ"),      QStringLiteral("SZTUK_PPZ"),
        QStringLiteral("CENA_NETTO_PPZ"), QStringLiteral("KWOTA_VAT_PPZ"),
        QStringLiteral("STAWKA_VAT_PPZ"), QStringLiteral("CENA_BRUTTO_PPZ")};
    // The stored totals themselves: a receipt row that names one of them has its totals computed
    // again.
    const QStringList receiptTotals = {
        QStringLiteral("CENA_NETTO_PZ"), QStringLiteral("KWOTA_VAT_PZ"),
        QStringLiteral("STAWKA_VAT_PZ"), QStringLiteral("CENA_BRUTTO_PZ")};
    const QStringList orderItemAmounts = {
        QStringLiteral("ID_ZAM_POZ"),     QStringLiteral("SZTUK_POZ"),
        QStringLiteral("CENA_NETTO_POZ"), QStringLiteral("KWOTA_VAT_POZ"),
        QStringLiteral("STAWKA_VAT_POZ"), QStringLiteral("CENA_BRUTTO_POZ")};
    // RABAT_ZAM is listed with the totals although RegisterDerivedValues does not register it as
    // derived: it is not recomputed itself, but a change to it calls for new order totals.
    const QStringList orderTotals = {QStringLiteral("RABAT_ZAM"), QStringLiteral("CENA_NETTO_ZAM"),
                                     QStringLiteral("KWOTA_VAT_ZAM"),
                                     QStringLiteral("STAWKA_VAT_ZAM"),
                                     QStringLiteral("CENA_BRUTTO_ZAM")};
    // Besides the quantity, the lot, reservation and record columns belong here, as a change to
    // one of them can alter which cost is counted or where it goes.
    const QStringList issueItemCost = {
        QStringLiteral("ID_PPZ_PWZ"),  QStringLiteral("SZTUK_PWZ"),
        QStringLiteral("DOLICZ"),      QStringLiteral("ID_REZ_PWZ"),
        QStringLiteral("TYP_NAP_PWZ"), QStringLiteral("ID_NAPPRZ_PWZ")};
    const QStringList reservationCost = {QStringLiteral("WYDANE_REZ"), QStringLiteral("TYP_REZ"),
                                         QStringLiteral("ID_NAPPRZ_REZ")};
    // Table names are compared in upper case, and rows of tables without a branch here are passed
    // over. One row can feed several lists.
    for (const platform::db::UndoneRow& row : rows) {
        const QString table = row.table.toUpper();
        if (table == QLatin1String("POZYCJE_PZ")) {
            add(lots, keyText(row.values.value(QStringLiteral("ID_PPZ"))));
            // Part and lot are added whichever columns the row names; the receipt below is added
            // only when an amount or the link to the receipt is among them.
            add(parts, field(row, QStringLiteral("ID_CZE_PPZ"), table, QStringLiteral("ID_PPZ")));
            if (names(row, receiptItemAmounts))
                add(receipts,
                    field(row, QStringLiteral("ID_PZ_PPZ"), table, QStringLiteral("ID_PPZ")));
        } else if (table == QLatin1String("POZYCJE_ZAM")) {
            if (names(row, orderItemAmounts))
                add(orders,
                    field(row, QStringLiteral("ID_ZAM_POZ"), table, QStringLiteral("ID_POZ")));
        } else if (table == QLatin1String("ZAMOWIENIA")) {
            if (names(row, orderTotals))
                add(orders, keyText(row.values.value(QStringLiteral("ID_ZAM"))));
        } else if (table == QLatin1String("POZYCJE_WZ")) {
            // An undone row may name little more than its key. With ID_PWZ 40 and SZTUK_PWZ 2, the
            // lot and the part are read from item 40 as it is now, and because SZTUK_PWZ is in
            // issueItemCost the record it was issued for is collected as well.
            add(lots, field(row, QStringLiteral("ID_PPZ_PWZ"), table, QStringLiteral("ID_PWZ")));
            add(parts, field(row, QStringLiteral("ID_CZE_PWZ"), table, QStringLiteral("ID_PWZ")));
            if (names(row, issueItemCost))
                addRecord(
                    textField(row, QStringLiteral("TYP_NAP_PWZ"), table, QStringLiteral("ID_PWZ")),
                    field(row, QStringLiteral("ID_NAPPRZ_PWZ"), table, QStringLiteral("ID_PWZ")));
        } else if (table == QLatin1String("REZERWACJE")) {
            // A reservation adds its part and, when a cost column is named, its record, but no
            // lot.
            add(parts, field(row, QStringLiteral("ID_CZE_REZ"), table, QStringLiteral("ID_REZ")));
            if (names(row, reservationCost))
                addRecord(
                    textField(row, QStringLiteral("TYP_REZ"), table, QStringLiteral("ID_REZ")),
                    field(row, QStringLiteral("ID_NAPPRZ_REZ"), table, QStringLiteral("ID_REZ")));
        } else if (table == QLatin1String("NAPRAWY")) {
            // The letter has to equal the kind that issue items and reservations carry, after
            // trimming and upper-casing. Otherwise the same repair would be listed twice under two
            // kinds.
            if (names(row, {QStringLiteral("KOSZT_CZESCI_NAP")}))
                addRecord(QStringLiteral("N"), keyText(row.values.value(QStringLiteral("ID_NAP"))));
        } else if (table == QLatin1String("PRZEGLADY")) {
            if (names(row, {QStringLiteral("KOSZT_CZESCI_PRZ")}))
                addRecord(QStringLiteral("P"), keyText(row.values.value(QStringLiteral("ID_PRZ"))));
        } else if (table == QLatin1String("CZESCI")) {
            add(parts, keyText(row.values.value(QStringLiteral("ID_CZE"))));
        } else if (table == QLatin1String("PZ")) {
            if (names(row, receiptTotals))
                add(receipts, keyText(row.values.value(QStringLiteral("ID_PZ"))));
            // A receipt's date decides its parts' last purchase price.
            const platform::db::ResultSet items = connection.select(
                QStringLiteral("select distinct id_cze_ppz from pozycje_pz where id_pz_ppz = :K"),
                {{QStringLiteral(":K"), row.values.value(QStringLiteral("ID_PZ"))}});
            // These parts are added even when the row names no total, because a changed date alone
            // can make another receipt the newest one.
            for (const auto& item : items.rows)
                add(parts, keyText(item[0]));
        }
    }
    // A false result, for a lot that the undo has removed, is passed over: there is no row left to
    // bring up to date.
    for (const QString& lot : lots)
        RecomputeLotIssued(connection, lot);
    // Who changed the part last and when is no figure to compute: the undo left it as it was
    // before the document, or as another workstation wrote it since.
    for (const QString& part : parts)
        RecomputePartStockInfo(connection, part, QString());
    for (const auto& [kind, record] : records)
        RecomputeRecordPartsCost(connection, record, kind);
    for (const QString& receipt : receipts)
        RecomputeReceiptTotals(connection, receipt);
    for (const QString& order : orders)
        RecomputeOrderTotals(connection, order);
}

// Has no guard against repetition of its own; RegisterDerivedValues calls it behind its once-only
// flag.
void RegisterDocumentTitles() {
    core::RegisterDocumentTitle(QStringLiteral("WZ"), QStringLiteral("ID_WZ"),
                                QStringLiteral("NUMER_WZ"));
    core::RegisterDocumentTitle(QStringLiteral("PZ"), QStringLiteral("ID_PZ"),
                                QStringLiteral("NUMER_PZ"));
    core::RegisterDocumentTitle(QStringLiteral("ZAMOWIENIA"), QStringLiteral("ID_ZAM"),
                                QStringLiteral("NUMER_ZAM"));
}

void RegisterDerivedValues() {
    // The flag is set before the registrations start, so a later or nested call returns at once
    // and nothing is registered twice from here.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // This column is the one RecomputeLotIssued writes, and the four of CZESCI below are those
    // RecomputePartStockInfo writes. A column added to either update must be added here too.
    core::RegisterDerivedColumns(QStringLiteral("POZYCJE_PZ"), {QStringLiteral("WYDANO_PPZ")});
    core::RegisterDerivedColumns(QStringLiteral("CZESCI"),
                                 {QStringLiteral("DATA_PRZEKROCZENIA"), QStringLiteral("LOGIN_ZM"),
                                  QStringLiteral("DATA_ZM"), QStringLiteral("CENA_JEDNOSTKOWA")});
    // Document totals, which follow from their items.
    core::RegisterDerivedColumns(
        QStringLiteral("PZ"), {QStringLiteral("CENA_NETTO_PZ"), QStringLiteral("KWOTA_VAT_PZ"),
                               QStringLiteral("STAWKA_VAT_PZ"), QStringLiteral("CENA_BRUTTO_PZ")});
    core::RegisterDerivedColumns(
        QStringLiteral("ZAMOWIENIA"),
        {QStringLiteral("CENA_NETTO_ZAM"), QStringLiteral("KWOTA_VAT_ZAM"),
         QStringLiteral("STAWKA_VAT_ZAM"), QStringLiteral("CENA_BRUTTO_ZAM")});
    core::RegisterDerivedColumns(QStringLiteral("NAPRAWY"), {QStringLiteral("KOSZT_CZESCI_NAP")});
    core::RegisterDerivedColumns(QStringLiteral("PRZEGLADY"), {QStringLiteral("KOSZT_CZESCI_PRZ")});
    // One callback serves the columns registered above. A new derived column needs both its
    // registration here and a branch in RecomputeDerivedValues that leads to its recompute.
    core::RegisterDerivedRecompute(RecomputeDerivedValues);
    RegisterDocumentTitles();
    RegisterUndeclaredLinks();
    // The records' totals, which their part costs go into.
    repairs::RegisterDerivedValues();
    inspections::RegisterDerivedValues();
}

// Runs the price query of RecomputePartStockInfo through the silent select and returns the price
// as text. Both sort keys must match the ones used there.
QString GetLastPurchasePrice(const QString& partId) {
    core::TStringMap row;
    if (SelectRowSilent(row, QStringLiteral("SELECT TOP 1 PZ.data_pz, CENA_NETTO_PPZ, "
                                            "POZYCJE_PZ.id_cze_ppz FROM PZ INNER JOIN POZYCJE_PZ "
                                            "ON PZ.id_pz = POZYCJE_PZ.id_pz_ppz where "
                                            "POZYCJE_PZ.id_cze_ppz = ") +
                                 IdLiteral(partId) +
                                 QStringLiteral(" ORDER BY PZ.data_pz DESC, POZYCJE_PZ.id_ppz "
                                                "DESC")) < 1)
        return QStringLiteral("0");
    return core::PeekMapValue(&row, QStringLiteral("CENA_NETTO_PPZ"));
}

// A sum over no rows still returns one row, holding null, and iif turns that into 0. With lots of
// 3 and 2 in warehouse 1 and 4 in warehouse 2, an empty warehouseId gives 9 and "1" gives 5; an id
// of blanks counts as empty.
double GetRemainingReceiptQuantity(const QString& partId, const QString& warehouseId) {
    QString sql = QStringLiteral(
                      " select iif ( sum ( pozostalo ) is null, 0 , sum ( pozostalo ))  "
                      "as WYD from qPozPzPozostalo where  id_cze_ppz = ") +
                  IdLiteral(partId);
    // Per warehouse the sum of the part's lots there, not the first lot's remainder.
    if (!warehouseId.trimmed().isEmpty())
        sql += QStringLiteral(" and id_mgz_pz = ") + IdLiteral(warehouseId) + QLatin1Char(' ');
    core::TStringMap row;
    if (SelectRowSilent(row, sql) < 1)
        return 0;
    return ToNumber(core::PeekMapValue(&row, QStringLiteral("WYD")));
}

bool HasRemainingReceiptItems(const QString& partId) {
    return hasRow(QStringLiteral(" select top 1 id_ppz from qPozPzPozostalo where  id_cze_ppz = ") +
                  IdLiteral(partId));
}

bool CheckPartHasNoReceiptItems(const QString& partId, const QString& refusal) {
    // The mark has to exist before the read, and it is asked before held is used: a failed read
    // also leaves held false, which would otherwise mean that the part may be deleted. The user
    // sees either the cause or the refusal, not both.
    const core::DatabaseFailureMark failures;
    const bool held = HasRemainingReceiptItems(partId);
    if (failures.tellIfFailed())
        return false;
    if (held)
        core::ShowAlert(core::AlertWarning, refusal);
    return !held;
}

// Sums the lots afresh instead of reading STANY_CZESCI. A stock equal to the minimum is not below
// it. Neither read is checked here, so CheckMinimumStock sets a failure mark around the call.
bool IsBelowMinimumStock(const QString& partId) {
    const double remaining = GetRemainingReceiptQuantity(partId, QString());
    core::TStringMap row;
    SelectRowSilent(row, QStringLiteral(" select stan_min_cze from czesci where id_cze = ") +
                             IdLiteral(partId) + QLatin1Char(' '));
    return remaining < ToNumber(core::PeekMapValue(&row, QStringLiteral("STAN_MIN_CZE")));
}

void CheckMinimumStock(const QString& partId) {
    // A stock not read (told) is neither below the minimum nor above it: nothing is asked.
    const core::DatabaseFailureMark failures;
    const bool below = IsBelowMinimumStock(partId);
    // tellIfFailed() has to come first. With the operands swapped, a failed read that left below
    // false would return without telling the user.
    if (failures.tellIfFailed() || !below)
        return;
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral("Minimalny stan magazynowy dla części został "
                                       "przekroczony! Czy dodać powiadomienie?")) == core::AlertYes)
        AddMinimumStockNotification(partId);
}

namespace {

// A warehouse notice: a notification of type "MAGAZYN" (looked up, never created) due every
// day from today. False without that type (silently) or after failure (an error box).
bool addWarehouseNotice(const QString& notice, const QString& failure) {
    core::TStringMap type;
    if (SelectRowSilent(type, QStringLiteral(" select id_tpo from TYPPOWIADOMIENIA where "
                                             "nazwa_tpo LIKE 'MAGAZYN' ")) < 1)
        return false;
    // The three dates written first are today, while data_zaznaczenia_pow gets the day before: on
    // 10 May the row holds 10 May three times and 9 May once.
    const QString today = core::DateLiteral(platform::clock::Today());
    // Without a data unit the insert is skipped and counts as failed, so the caller's failure text
    // is shown in that case too.
    const bool inserted =
        core::DMMaszyny &&
        core::DMMaszyny->DoInsert(
            QStringLiteral(" INSERT INTO powiadomienia  (   opis_pow,  data_dodania_pow,  "
                           "data_zdarzenia_pow, data_start_pow, id_tpo_pow, id_spo_pow, "
                           "czestotliwosc_pow, id_cpo_pow, zawsze_pow, data_zaznaczenia_pow ) "
                           " VALUES (   ") +
            core::TextLiteral(notice) + QStringLiteral(",   ") + today + QStringLiteral(",   ") +
            today + QStringLiteral(",   ") + today + QStringLiteral(",    ") +
            IdLiteral(core::PeekMapValue(&type, QStringLiteral("ID_TPO"))) +
            QStringLiteral(",   '1',   '1',    1,    1,   ") +
            core::DateLiteral(platform::clock::Today().addDays(-1)) + QStringLiteral("   ) "));
    if (!inserted)
        core::ShowAlert(core::AlertError, failure);
    return inserted;
}

// What the part's reservations leave of its stock (negative: a shortage), as the parts list
// computes it now.
double availableQuantity(const QString& partId) {
    // With 5 pieces in stock and 8 reserved the result is -3; the callers read the sign as the
    // sign of a shortage.
    core::TStringMap row;
    SelectRowSilent(row, QStringLiteral(" select stan_cze - rez_cze as dostepne from "
                                        "qListaCzesci where id_cze = ") +
                             IdLiteral(partId));
    return ToNumber(core::PeekMapValue(&row, QStringLiteral("DOSTEPNE")));
}

}  // namespace

// Does not test whether the part is below its minimum; that is for the caller. The notice states
// minimum less stock, so a minimum of 10 and a stock of 7.5 give 2.5, while a stock above the
// minimum would give a negative figure.
bool AddMinimumStockNotification(const QString& partId) {
    core::TStringMap part;
    SelectRowSilent(part,
                    QStringLiteral("select * from qMagazynGr where id_cze = ") + IdLiteral(partId));
    const double stock = ToNumber(core::PeekMapValue(&part, QStringLiteral("STAN")));
    const double minimum = ToNumber(core::PeekMapValue(&part, QStringLiteral("STAN_MIN_CZE")));
    const QString notice =
        QStringLiteral("Został przekroczony minimalny stan magazynowy na części (") +
        core::PeekMapValue(&part, QStringLiteral("KOD_CZE")) + QLatin1Char('/') +
        core::PeekMapValue(&part, QStringLiteral("NAZWA_CZE")) + QStringLiteral(") o ") +
        platform::db::formatDecimal(minimum - stock, 0, 2) + QLatin1Char(' ') +
        core::PeekMapValue(&part, QStringLiteral("JEDNOSTKA_CZE"));
    return addWarehouseNotice(notice, QStringLiteral("Nie można dodać powiadomienia !"));
}

// Drops the sign of the available quantity, so it makes sense only for a part that
// CheckReservedAgainstStock has found short. An available quantity of -2.7 is reported as 2.
bool AddShortageNotification(const QString& partId) {
    core::TStringMap part;
    SelectRowSilent(part, QStringLiteral("select kod_cze, nazwa_cze, jednostka_cze from czesci "
                                         "where id_cze = ") +
                              IdLiteral(partId));
    // The whole pieces missing, cut towards zero.
    const double shortage = std::trunc(std::fabs(availableQuantity(partId)));
    const QString notice =
        QStringLiteral("W magazynie brakuje ") + platform::db::formatDecimal(shortage, 0, 2) +
        QLatin1Char(' ') + core::PeekMapValue(&part, QStringLiteral("JEDNOSTKA_CZE")) +
        QStringLiteral(" części (") + core::PeekMapValue(&part, QStringLiteral("KOD_CZE")) +
        QLatin1Char('/') + core::PeekMapValue(&part, QStringLiteral("NAZWA_CZE")) +
        QStringLiteral(") ");
    return addWarehouseNotice(notice,
                              QStringLiteral("Nie można dodać powiadomienia dla rezerwacji!"));
}

void CheckReservedAgainstStock(const QString& partId) {
    // Reservations that use up the stock exactly are no shortage: 8 in stock and 8 reserved ask
    // nothing. The question below waits for the user's answer, and an open transaction would be
    // held for as long.
    if (availableQuantity(partId) >= 0)
        return;
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral("Zarezerwowano więcej części niż jest na stanie magazynu! "
                                       "Czy dodać powiadomienie?")) == core::AlertYes)
        AddShortageNotification(partId);
}

bool DeletePart(const QString& partId) {
    // Runs before the transaction is opened, so its message is shown while nothing is held. It has
    // also told the user why, which is why the false is returned without another message.
    if (!CheckPartHasNoReceiptItems(partId,
                                    QStringLiteral(" Nie można usunąć wybranej pozycji! Część "
                                                   "powiązana z dokumentami przyjęcia/wydania!")))
        return false;
    if (!core::DMMaszyny)
        return false;
    // Set after the receipt check, which has a mark of its own, so it covers the opening of the
    // transaction and the two deletes.
    const core::DatabaseFailureMark failures;
    const QString part = IdLiteral(partId);
    // Links and part as one unit: a part the database keeps keeps its machine links too.
    core::WriteTransaction transaction(QStringLiteral("Nie mogę usunąć wskazanego pozycji!"));
    if (!transaction.isOpen())
        return false;
    // A database that refused the delete is told by its cause, not as a link.
    auto fail = [&failures, &transaction](const QString& message) {
        // Cancelling comes before the message, so the transaction is not kept open while a box is
        // on the screen. When tell() has shown a database cause, the text about linked entries is
        // left out.
        transaction.cancel();
        if (!failures.tell())
            core::ShowAlert(core::AlertError, message);
        return false;
    };
    // The machine links refer to the part, so they go first. If the part itself is then refused,
    // the cancel in fail brings them back.
    if (!core::DMMaszyny->DoDelete(QStringLiteral(" DELETE FROM mas2cze WHERE id_cze_m2c = ") +
                                   part + QLatin1Char(' ')))
        return fail(
            QStringLiteral("Nie mogę usunąć wskazanego pozycji!\nPozycja jest powiązana z "
                           "innymi wpisami w bazie danych. (m2c)"));
    if (!core::DMMaszyny->DoDelete(QStringLiteral(" DELETE FROM czesci WHERE id_cze = ") + part +
                                   QLatin1Char(' ')))
        return fail(
            QStringLiteral("Nie mogę usunąć wskazanego pozycji!\nPozycja jest powiązana z "
                           "innymi wpisami w bazie danych."));
    // The commit can still fail, so its result, not the success of the deletes, is what the caller
    // gets.
    return transaction.commit();
}

int GetFirstActiveWarehouseId() {
    return FindFirstActiveWarehouseId();
}

bool IsWarehouseActive(int warehouseId) {
    return hasRow(QStringLiteral(" select * from magazyny where aktywny_mgz = true and id_mgz = ") +
                  QString::number(warehouseId) + QLatin1Char(' '));
}

// The text is checked before it is converted, so a text that names no positive number ends here
// without a query. Blanks around the number are ignored: " 3 " is looked up as 3.
bool IsActiveWarehouseId(const QString& warehouseId) {
    return core::IsPositiveId(warehouseId.trimmed()) == 1 &&
           IsWarehouseActive(warehouseId.trimmed().toInt());
}

bool IsWarehouseEmpty(int warehouseId) {
    core::TStringMap row;
    if (SelectRowSilent(row, QStringLiteral(" select sum ( stan_cze  ) as STAN, sum ( rez_cze ) as "
                                            "REZ from qMagazyn where id_mgz = ") +
                                 QString::number(warehouseId) + QStringLiteral("  ")) < 1)
        return true;
    // Written as "not above zero", so a negative total counts as empty too. A stock of 0 with 2
    // reserved is not empty, while a stock of -1 with nothing reserved is.
    return !(ToNumber(core::PeekMapValue(&row, QStringLiteral("STAN"))) > 0) &&
           !(ToNumber(core::PeekMapValue(&row, QStringLiteral("REZ"))) > 0);
}

}  // namespace warehouse
