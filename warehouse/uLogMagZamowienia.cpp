// Purchase order headers, prices and totals, and receipts made from orders (declared in
// uLogMag.h).
#include <memory>

#include "core/CompanyData.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/DomainRules.h"
#include "core/MessageHooks.h"
#include "core/UserSession.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "warehouse/WarehouseSql.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uMagStan.h"

namespace warehouse {

// Creates purchase order headers, finds a part's last order price, totals orders and receipts, and
// turns an order into a receipt. Creating a header and generating a receipt each hold the
// warehouse write lock to the commit, so a failure on the way leaves nothing half written. Totals
// are the items' unit amounts times quantity, with one VAT rate or the words "Różne stawki". They
// have two paths: one fills a map for the caller and stores nothing, the other works on a given
// connection, writes the document's row and, for orders, takes off the discount.
int CreateOrderHeader() {
    // A header the database refused is told by its cause (read-only, damaged, ...), after the
    // caller's own box when the caller holds the sentence for it.
    const core::DatabaseFailureMark failures;
    WarehouseWriteLock lock;
    // A busy database gets its own message. A lock not acquired for another reason falls through
    // to the empty id below and is told by its cause.
    if (lock.busy()) {
        core::ShowAlert(core::AlertWarning, core::DatabaseBusyMessage);
        return -1;
    }
    // The key is taken under the lock, so another holder of the lock cannot be given the same one
    // before this row is stored.
    const QString id = lock.acquired() ? core::GetNextNumber(QStringLiteral("id_zam"),
                                                             QStringLiteral("zamowienia"))
                                       : QString();
    if (id.isEmpty()) {
        failures.tell();
        return -1;
    }
    // The texts go through the quoting helper, so an apostrophe in the settings is kept.
    const core::CompanyDetails company = core::ReadCompanyData();
    // Postal code and town in one text, such as "00-001 Warszawa". It fills both the company's
    // address and the delivery address.
    const QString town = company.kod + QLatin1Char(' ') + company.miasto;
    // The values are matched to the column list of the insert by position only, 18 to 18. The
    // ninth, '23', goes to stawka_vat_zam, for example, so adding or moving a value means changing
    // the column list in the same way.
    const QStringList values = {IdLiteral(id),
                                core::DateLiteral(platform::clock::Today()),
                                core::TextLiteral(company.nazwa),
                                core::TextLiteral(company.ulica),
                                core::TextLiteral(town),
                                core::TextLiteral(company.nip),
                                QStringLiteral("'0'"),
                                QStringLiteral("'0'"),
                                QStringLiteral("'23'"),
                                QStringLiteral("'0'"),
                                core::TextLiteral(QString()),
                                core::TextLiteral(company.nazwa),
                                core::TextLiteral(company.ulica),
                                core::TextLiteral(town),
                                core::TextLiteral(company.krs),
                                core::TextLiteral(company.sad_rejonowy),
                                core::TextLiteral(company.kapital_zakladowy),
                                core::TextLiteral(core::UserSession().Login)};
    // The row goes in without its document number, which the update further down fills in before
    // the commit.
    if (core::DMMaszyny->auZELM.InsertRec(
            QStringLiteral("id_zam"),
            QStringLiteral(" id_zam, data_zam, firma_nazwa, firma_adr_zam, firma_miasto_zam, "
                           "firma_nip_zam,  cena_netto_zam, kwota_vat_zam, stawka_vat_zam, "
                           "cena_brutto_zam, dostawca_nazwa_zam, adrd_nazwa_zam, adrd_adres_zam, "
                           "adrd_misato_zam, firma_krs_zam, firma_sad_zam, firma_kapital_zam, "
                           "wystawil_zam"),
            QStringLiteral("ZAMOWIENIA"), values.join(QStringLiteral(", "))) < 0) {
        failures.tell();
        return -1;
    }
    QString number, sequence;
    // Gives both the printed number and the sequence behind it. They are stored together, as
    // numer_zam and numer.
    GetNextDocumentNumber(number, sequence, QStringLiteral("ZAM"), QString(),
                          platform::clock::Now());
    // The tests run in this order and stop at the first that fails: no sequence means no update,
    // and no update means no commit. All three end in the same message, and the inserted header
    // does not stay.
    if (sequence.isEmpty() ||
        !ExecQuery(QStringLiteral("update zamowienia set numer_zam = ") +
                   core::TextLiteral(number) + QStringLiteral(", numer = ") + IdLiteral(sequence) +
                   QStringLiteral(" where id_zam = ") + IdLiteral(id) + QLatin1Char(' ')) ||
        !lock.commitMarked(QStringLiteral("ZAMOWIENIA"), id)) {
        core::ShowAlert(core::AlertError, core::DocumentNumberBusyMessage);
        return -1;
    }
    return id.toInt();
}

// Overwrites the price entries of the caller's map and returns that same map; its other entries
// stay. The newest order date wins and the higher ID_POZ settles a tie: of items 80 and 95 ordered
// on the same day, 95 is used.
core::TStringMap& GetLastOrderPrices(int partId, core::TStringMap& prices) {
    core::TStringMap row;
    if (SelectRowSilent(row, QStringLiteral("SELECT TOP 1  PZM.CENA_NETTO_POZ, PZM.KWOTA_VAT_POZ, "
                                            "PZM.STAWKA_VAT_POZ, PZM.CENA_BRUTTO_POZ, "
                                            "CZE.ZAMAWIAC_PO FROM (POZYCJE_ZAM as PZM INNER JOIN "
                                            "CZESCI as CZE ON CZE.ID_CZE = PZM.ID_CZE_POZ) INNER "
                                            "JOIN ZAMOWIENIA as ZAM ON ZAM.ID_ZAM = PZM.ID_ZAM_POZ "
                                            "WHERE CZE.ID_CZE = ") +
                                 QString::number(partId) +
                                 QStringLiteral(" ORDER BY ZAM.DATA_ZAM DESC, PZM.ID_POZ DESC ")) <
        1) {
        // Used when the part was never ordered and also when the read failed. ZAMAWIAC_PO is
        // missing from these defaults, so a value the caller already had for it remains.
        row = {{QStringLiteral("CENA_NETTO_POZ"), QStringLiteral("0")},
               {QStringLiteral("KWOTA_VAT_POZ"), QStringLiteral("0")},
               {QStringLiteral("STAWKA_VAT_POZ"), QStringLiteral("23")},
               {QStringLiteral("CENA_BRUTTO_POZ"), QStringLiteral("0")}};
    }
    for (const auto& [key, value] : row)
        prices[key] = value;
    return prices;
}

// Only fills the map and stores nothing; the discount is not applied here, unlike in
// StoreOrderTotals. The map is changed only when the result is Computed.
OrderTotalsResult RecalcOrderTotals(int orderId, core::TStringMap& totals) {
    const QString order = QString::number(orderId);
    // The one rate of the items that have one; none or several give "Różne stawki".
    core::TStringMap rate;
    // The grouping gives one row per different rate, so the row count answers the question. Items
    // at 23, 23 and blank give one row and the rate 23; items at 23 and 8 give two rows and "Różne
    // stawki".
    const int rates = SelectRowSilent(
        rate, QStringLiteral("SELECT STAWKA_VAT_POZ as STAWKA_VAT_ZAM FROM POZYCJE_ZAM WHERE "
                             "stawka_vat_poz is not null and stawka_vat_poz <> '' and "
                             "ID_ZAM_POZ = ") +
                  order + QStringLiteral(" GROUP BY STAWKA_VAT_POZ "));
    if (rates < 0)
        return OrderTotalsResult::RateFailed;
    core::TStringMap sums;
    // A sum without grouping gives one row even for an order without items, so another count means
    // the read failed. Two pieces at 10.00 and three at 5.00 give a net of 35.00.
    if (SelectRowSilent(sums,
                        QStringLiteral("SELECT SUM( CENA_NETTO_POZ * SZTUK_POZ ) as "
                                       "CENA_NETTO_ZAM, SUM( CENA_BRUTTO_POZ * SZTUK_POZ ) as "
                                       "CENA_BRUTTO_ZAM, SUM( KWOTA_VAT_POZ * SZTUK_POZ ) as "
                                       "KWOTA_VAT_ZAM FROM POZYCJE_ZAM WHERE ID_ZAM_POZ = ") +
                            order + QLatin1Char(' ')) != 1)
        return OrderTotalsResult::SumsFailed;
    // Reached only after both reads succeeded, so the caller does not get sums without a rate.
    for (const char* key : {"CENA_NETTO_ZAM", "CENA_BRUTTO_ZAM", "KWOTA_VAT_ZAM"})
        totals[QLatin1String(key)] = core::PeekMapValue(&sums, QLatin1String(key));
    totals[QStringLiteral("STAWKA_VAT_ZAM")] =
        rates == 1 ? core::PeekMapValue(&rate, QStringLiteral("STAWKA_VAT_ZAM"))
                   : QStringLiteral("Różne stawki");
    return OrderTotalsResult::Computed;
}

// Returns the key of the new receipt, or -1. The header, its items and the remark are written by
// separate calls, but they all happen under this one lock and stay only with its commit.
int GenerateReceiptFromOrder(const QString& orderId, const QString& warehouseId) {
    // One unit: a failure part way leaves no receipt behind.
    WarehouseWriteLock lock;
    if (!lock.acquired()) {
        if (lock.busy())
            core::ShowAlert(core::AlertWarning, core::DatabaseBusyMessage);
        return -1;
    }
    const int receipt = CreateReceiptDocument(warehouseId, QStringLiteral("PZ"));
    if (receipt < 0)
        return -1;
    const QString receiptId = QString::number(receipt);
    // Needs the header to exist already, because the copy reads the warehouse from the receipt's
    // own row.
    if (CopyOrderItemsToReceipt(receiptId, orderId) < 0)
        return -1;
    core::TStringMap order;
    if (SelectRowSilent(order, QStringLiteral("select numer_zam from zamowienia where id_zam = ") +
                                   IdLiteral(orderId) + QLatin1Char(' ')) < 1)
        return -1;
    // The remark ties the receipt to its order by the order's number, as text.
    if (!ExecQuery(QStringLiteral("update PZ set uwagi_pz = ") +
                   core::TextLiteral(QStringLiteral("Wygenerowano na podstawie zamówienia ") +
                                     core::PeekMapValue(&order, QStringLiteral("NUMER_ZAM"))) +
                   QStringLiteral("where id_pz = ") + receiptId + QLatin1Char(' '))) {
        core::ShowSimpleMessage(QStringLiteral("Błąd przy uaktualnianiu opisu PZ! "));
        return -1;
    }
    // A failed commit gives -1, so the caller does not receive the key of a receipt that was not
    // stored.
    return lock.commit() ? receipt : -1;
}

// Writes one receipt lot per order item. 0 is success, also for an order without items; -1 is a
// failure, which can come after some lots are already written. It has no lock of its own and
// relies on the caller's to undo those, as GenerateReceiptFromOrder does. The left join keeps
// items whose part is no longer on file, with the unit left empty.
int CopyOrderItemsToReceipt(const QString& receiptId, const QString& orderId) {
    const std::unique_ptr<platform::db::Query> items = core::OpenNewQuery(
        QStringLiteral("select pozycje_zam.*, czesci.jednostka_cze from pozycje_zam left join "
                       "czesci on czesci.id_cze = pozycje_zam.id_cze_poz where id_zam_poz = ") +
        IdLiteral(orderId) + QLatin1Char(' '));
    if (!items)
        return -1;
    const core::DatabaseFailureMark failures;
    const QString warehouse = core::SelectField(QStringLiteral("PZ"), QStringLiteral("ID_PZ"),
                                                receiptId, QStringLiteral("ID_MGZ_PZ"));
    // Not read (told) is no warehouse: the lots' stock would be refreshed for none.
    if (failures.failed())
        return -1;
    for (; !items->eof(); items->next()) {
        core::TStringMap item;
        core::RecordToMap(*items, &item);
        // Returns a copy, and a column that is not in the row reads as an empty text.
        auto value = [&item](const char* key) { return item[QLatin1String(key)]; };
        // Each value is turned into a literal by its kind: quantities and amounts by type, keys by
        // IdLiteral, the rest as quoted text. All comes from the order item except the unit, which
        // is the part's present one, and the receipt key. CZE_STAN_PPZ is therefore the stock
        // noted on the order, not a fresh reading.
        const core::TStringMap lot = {
            {QStringLiteral("ID_PZ_PPZ"), IdLiteral(receiptId)},
            {QStringLiteral("SZTUK_PPZ"), core::QuoteByType(value("SZTUK_POZ"), core::TD_ILOSC)},
            {QStringLiteral("CENA_NETTO_PPZ"),
             core::QuoteByType(value("CENA_NETTO_POZ"), core::TD_KWOTA)},
            {QStringLiteral("KWOTA_VAT_PPZ"),
             core::QuoteByType(value("KWOTA_VAT_POZ"), core::TD_KWOTA)},
            {QStringLiteral("CENA_BRUTTO_PPZ"),
             core::QuoteByType(value("CENA_BRUTTO_POZ"), core::TD_KWOTA)},
            {QStringLiteral("STAWKA_VAT_PPZ"), core::TextLiteral(value("STAWKA_VAT_POZ"))},
            {QStringLiteral("CZE_KOD_PPZ"), core::TextLiteral(value("CZE_KOD_POZ"))},
            {QStringLiteral("CZE_NAZWA_PPZ"), core::TextLiteral(value("CZE_NAZWA_POZ"))},
            {QStringLiteral("CZE_NR_KAT_PPZ"), core::TextLiteral(value("CZE_NUMER_KAT_POZ"))},
            {QStringLiteral("CZE_STAN_PPZ"),
             core::QuoteByType(value("CZE_STAN_POZ"), core::TD_ILOSC)},
            {QStringLiteral("ID_CZE_PPZ"), IdLiteral(value("ID_CZE_POZ"))},
            {QStringLiteral("PRO_NAZWA_PPZ"), core::TextLiteral(value("PRO_NAZWA_POZ"))},
            {QStringLiteral("PRO_ADRES_PPZ"), core::TextLiteral(value("PRO_ADRES_POZ"))},
            {QStringLiteral("PRO_KOD_PPZ"), core::TextLiteral(value("PRO_KOD_POZ"))},
            {QStringLiteral("JEDNOSTKA_PPZ"), core::TextLiteral(value("JEDNOSTKA_CZE"))}};
        if (core::InsertMap(lot, QStringLiteral("pozycje_pz")) != 0)
            return -1;
        // Must follow the insert, so that the refresh can take the new lot into account. A part
        // ordered in two items is refreshed twice.
        UpdatePartStockInfo(value("ID_CZE_POZ"), warehouse);
    }
    return 0;
}

namespace {

// The sums of an order's or receipt's items (unit amount times quantity) and their one VAT
// rate ("Różne stawki" for none or several), read on connection.
struct ItemSums {
    // The three amounts are not rounded, so that StoreOrderTotals can take the discount off before
    // rounding. They stay 0 when the query gives no row.
    double net = 0;
    double vat = 0;
    double gross = 0;
    // A text and not a number, since it can hold words instead of a rate.
    QString rate;
};

// The table, suffix and key are put into the statement as text and must be fixed names; only the
// id is bound. With the suffix ppz the net becomes sum(cena_netto_ppz * sztuk_ppz), so one routine
// serves both tables as long as their columns follow this pattern.
ItemSums itemSums(platform::db::Connection& connection, const QString& table, const QString& suffix,
                  const QString& key, qint64 id) {
    const platform::db::Params document{{QStringLiteral(":K"), id}};
    // One row for each different rate; items with a null or blank rate do not take part and so
    // cannot turn a single rate into several.
    const platform::db::ResultSet rates = connection.select(
        QStringLiteral("select stawka_vat_%1 from %2 where stawka_vat_%1 is not null and "
                       "stawka_vat_%1 <> '' and %3 = :K group by stawka_vat_%1")
            .arg(suffix, table, key),
        document);
    const platform::db::ResultSet sums = connection.select(
        QStringLiteral("select sum(cena_netto_%1 * sztuk_%1), sum(kwota_vat_%1 * sztuk_%1), "
                       "sum(cena_brutto_%1 * sztuk_%1) from %2 where %3 = :K")
            .arg(suffix, table, key),
        document);
    ItemSums result;
    // A document without any rate gets the same words as one with several.
    result.rate =
        rates.rows.size() == 1 ? rates.rows[0][0].toString() : QStringLiteral("Różne stawki");
    if (!sums.rows.empty()) {
        result.net = sums.rows[0][0].toDouble();
        result.vat = sums.rows[0][1].toDouble();
        result.gross = sums.rows[0][2].toDouble();
    }
    return result;
}

}  // namespace

// Rewrites a receipt's header from its items. The VAT here is the sum of the items' VAT, and no
// discount is involved, unlike for an order. The lots must be written on this connection, or be
// visible to it, before the call.
void RecomputeReceiptTotals(platform::db::Connection& connection, const QString& receiptId) {
    const qint64 id = IdLiteral(receiptId).toLongLong();
    const ItemSums sums = itemSums(connection, QStringLiteral("pozycje_pz"), QStringLiteral("ppz"),
                                   QStringLiteral("id_pz_ppz"), id);
    // Rounding happens once, on the finished sums, and separately for each of the three amounts.
    connection.execute(QStringLiteral("update pz set cena_netto_pz = :N, kwota_vat_pz = :V, "
                                      "cena_brutto_pz = :B, stawka_vat_pz = :S where id_pz = :K"),
                       {{QStringLiteral(":N"), core::RoundToGrosz(sums.net)},
                        {QStringLiteral(":V"), core::RoundToGrosz(sums.vat)},
                        {QStringLiteral(":B"), core::RoundToGrosz(sums.gross)},
                        {QStringLiteral(":S"), sums.rate},
                        {QStringLiteral(":K"), id}});
}

// For callers that changed the items but not the discount: it takes the percentage stored with the
// order and leaves the rest to StoreOrderTotals. An order that does not exist is passed over.
void RecomputeOrderTotals(platform::db::Connection& connection, const QString& orderId) {
    const qint64 id = IdLiteral(orderId).toLongLong();
    const platform::db::ResultSet order =
        connection.select(QStringLiteral("select rabat_zam from zamowienia where id_zam = :K"),
                          {{QStringLiteral(":K"), id}});
    if (order.rows.empty())
        return;
    StoreOrderTotals(connection, orderId, order.rows[0][0].toDouble());
}

// Stores the totals after the discount and returns the same figures. The percentage itself is not
// written to rabat_zam, so a caller that passes a new one must save it too, or the next
// RecomputeOrderTotals would go back to the old one.
OrderTotals StoreOrderTotals(platform::db::Connection& connection, const QString& orderId,
                             double discountPercent) {
    const qint64 id = IdLiteral(orderId).toLongLong();
    const ItemSums sums = itemSums(connection, QStringLiteral("pozycje_zam"), QStringLiteral("poz"),
                                   QStringLiteral("id_zam_poz"), id);
    // As the order's editor shows them: the discount off net and gross, the VAT between.
    const double discount = discountPercent * 0.01;
    // The discount is in percent, so 10 becomes 0.1. Items of 200.00 net and 246.00 gross give
    // 180.00 and 221.40, and the VAT is their difference, 41.40. Taking it from the two rounded
    // amounts makes the three figures add up; the items' own VAT sum is not used here.
    OrderTotals totals;
    totals.net = core::RoundToGrosz(sums.net - sums.net * discount);
    totals.gross = core::RoundToGrosz(sums.gross - discount * sums.gross);
    totals.vat = core::RoundToGrosz(totals.gross - totals.net);
    totals.rate = sums.rate;
    connection.execute(QStringLiteral("update zamowienia set cena_netto_zam = :N, kwota_vat_zam "
                                      "= :V, cena_brutto_zam = :B, stawka_vat_zam = :S where "
                                      "id_zam = :K"),
                       {{QStringLiteral(":N"), totals.net},
                        {QStringLiteral(":V"), totals.vat},
                        {QStringLiteral(":B"), totals.gross},
                        {QStringLiteral(":S"), totals.rate},
                        {QStringLiteral(":K"), id}});
    return totals;
}

}  // namespace warehouse
