#pragma once

#include <QDate>
#include <QRandomGenerator>
#include <QString>

#include "bench/support/BenchHome.h"
#include "bench/support/StockTables.h"
#include "core/NewDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

// The warehouse data of the warehouse benchmarks, written into a new database: 20,000
// parts, 3 warehouses, 1,000,000 movements over three years (400,000 receipt items on
// 100,000 receipts of 4 items each, dated in order over the days and taking the warehouses
// in turn, with their totals; 600,000 issue items on one issue document per warehouse and
// day, each drawing 3 pieces from a lot of 10 received before it), and one part with 100
// lots of its own in warehouse 1. Of the shape FewLargeIssues, the 600,000 issue items are
// on 20 issue documents instead, two on each of 10 dates 100 days apart.
namespace bench {

struct WarehouseData {
    static constexpr int kParts = 20000;
    static constexpr int kWarehouses = 3;
    static constexpr int kReceiptItems = 400000;
    static constexpr int kReceipts = 100000;
    static constexpr int kIssueItems = 600000;
    static constexpr int kDays = 3 * 365;
    static constexpr int kBigPartLots = 100;
    static inline const QDate kFirst = QDate(2022, 1, 1);

    enum class Shape { DocumentADay, FewLargeIssues };
    static constexpr int kLargeIssues = 20;

    // Fills the database file at path (closed afterwards); answers the id of the part
    // with 100 lots.
    static QString fill(const QString& path, Shape shape = Shape::DocumentADay) {
        const bool large = shape == Shape::FewLargeIssues;
        platform::db::Connection db;
        db.open(path);
        DropStockTables(db);  // made again and filled once at the end
        db.beginTransaction();
        const QString format = QStringLiteral("yyyy-MM-dd");
        const QDate first = kFirst;
        for (int w = 2; w <= kWarehouses; ++w)
            db.execute(
                QStringLiteral("insert into MAGAZYNY (NAZWA_MGZ) values ('Magazyn %1')").arg(w));

        platform::db::Query part(&db);
        part.setSql(
            QStringLiteral("insert into CZESCI (KOD_CZE, NAZWA_CZE, STAN_MIN_CZE, "
                           "JEDNOSTKA_CZE) values (:KOD, :NAZWA, :MIN, 'szt')"));
        QRandomGenerator random(17);
        for (int i = 1; i <= kParts + 1; ++i) {
            part.setParam(QStringLiteral("KOD"), QStringLiteral("%1").arg(random.bounded(1000000),
                                                                          6, 10, QLatin1Char('0')) +
                                                     QString::number(i));
            part.setParam(QStringLiteral("NAZWA"), QStringLiteral("Część %1").arg(i));
            part.setParam(QStringLiteral("MIN"), static_cast<int>(random.bounded(10)));
            part.execSql();
        }

        // One issue document per warehouse and day.
        platform::db::Query issueHeader(&db);
        issueHeader.setSql(
            QStringLiteral("insert into WZ (ID_WZ, DATA_WZ, TYP_WZ, ID_MGZ_WZ, "
                           "ID_MGZDOC_WZ, NUMER, NUMER_WZ) values (:ID, :DATA, "
                           "'RW', :MGZ, :MGZ, :NR, :NUMER)"));
        for (int day = 0; day < kDays; ++day) {
            for (int w = 1; w <= kWarehouses; ++w) {
                const int id = day * kWarehouses + w;
                if (large && id > kLargeIssues)
                    break;
                const QString date =
                    first.addDays(large ? (id - 1) / 2 * 100 : day).toString(format);
                issueHeader.setParam(QStringLiteral("ID"), id);
                issueHeader.setParam(QStringLiteral("DATA"), date);
                issueHeader.setParam(QStringLiteral("MGZ"), w);
                issueHeader.setParam(QStringLiteral("NR"), id);
                issueHeader.setParam(QStringLiteral("NUMER"), QStringLiteral("DOK %1").arg(id));
                issueHeader.execSql();
            }
        }

        // The receipts, numbered in date order; receipt d (from 0) is of warehouse
        // 1 + d % 3.
        platform::db::Query header(&db);
        header.setSql(
            QStringLiteral("insert into PZ (ID_PZ, data_pz, typ_pz, id_mgz_pz, numer, "
                           "numer_pz, stawka_vat_pz) values (:ID, :DATA, 'PZ', :MGZ, :NR, "
                           ":NUMER, '23')"));
        for (int d = 0; d < kReceipts; ++d) {
            const int day = static_cast<int>(static_cast<qint64>(d) * (kDays - 30) / kReceipts);
            header.setParam(QStringLiteral("ID"), d + 1);
            header.setParam(QStringLiteral("DATA"), first.addDays(day).toString(format));
            header.setParam(QStringLiteral("MGZ"), 1 + d % kWarehouses);
            header.setParam(QStringLiteral("NR"), d + 1);
            header.setParam(QStringLiteral("NUMER"), QStringLiteral("DOK %1").arg(d + 1));
            header.execSql();
        }

        platform::db::Query lot(&db);
        lot.setSql(
            QStringLiteral("insert into POZYCJE_PZ (id_pz_ppz, id_cze_ppz, sztuk_ppz, "
                           "cena_netto_ppz, kwota_vat_ppz, stawka_vat_ppz, cena_brutto_ppz, "
                           "jednostka_ppz, wydano_ppz) values (:PZ, :CZE, 10, :CENA, "
                           ":VAT, '23', :BRUTTO, 'szt', :WYD)"));
        platform::db::Query item(&db);
        item.setSql(
            QStringLiteral("insert into POZYCJE_WZ (ID_WZ_PWZ, ID_PPZ_PWZ, ID_CZE_PWZ, "
                           "SZTUK_PWZ, CZE_KOD_PWZ, CZE_NAZWA_PWZ) values (:WZ, :PPZ, "
                           ":CZE, 3, 'K', 'N')"));
        // Lots in date order, kReceiptItems / kReceipts on each receipt; the first 200,000
        // lots get two issues, the others one.
        for (int i = 0; i < kReceiptItems; ++i) {
            const int d = i / (kReceiptItems / kReceipts);
            const int day = static_cast<int>(static_cast<qint64>(d) * (kDays - 30) / kReceipts);
            const int w = 1 + d % kWarehouses;
            const int partId = 1 + static_cast<int>(random.bounded(kParts));
            const double price = 1 + random.bounded(10000) / 100.0;
            const int issues = i < kIssueItems - kReceiptItems ? 2 : 1;
            lot.setParam(QStringLiteral("PZ"), d + 1);
            lot.setParam(QStringLiteral("CZE"), partId);
            lot.setParam(QStringLiteral("CENA"), price);
            lot.setParam(QStringLiteral("VAT"), price * 0.23);
            lot.setParam(QStringLiteral("BRUTTO"), price * 1.23);
            lot.setParam(QStringLiteral("WYD"), 3 * issues);
            lot.execSql();
            const qint64 lotId = db.lastInsertId();
            for (int k = 0; k < issues; ++k) {
                const int issueDay = day + 1 + static_cast<int>(random.bounded(29));
                item.setParam(QStringLiteral("WZ"),
                              large ? 1 + (2 * i + k) % kLargeIssues : issueDay * kWarehouses + w);
                item.setParam(QStringLiteral("PPZ"), lotId);
                item.setParam(QStringLiteral("CZE"), partId);
                item.execSql();
            }
        }
        // On receipts of warehouse 1 spread over the three years.
        for (int i = 0; i < kBigPartLots; ++i) {
            lot.setParam(QStringLiteral("PZ"),
                         i * (kReceipts / kBigPartLots / kWarehouses) * kWarehouses + 1);
            lot.setParam(QStringLiteral("CZE"), kParts + 1);
            lot.setParam(QStringLiteral("CENA"), 5 + i);
            lot.setParam(QStringLiteral("VAT"), 0);
            lot.setParam(QStringLiteral("BRUTTO"), 5 + i);
            lot.setParam(QStringLiteral("WYD"), 0);
            lot.execSql();
        }
        db.execute(
            QStringLiteral("update PZ set cena_netto_pz = (select sum(sztuk_ppz * "
                           "cena_netto_ppz) from POZYCJE_PZ where id_pz_ppz = ID_PZ), "
                           "kwota_vat_pz = (select sum(sztuk_ppz * kwota_vat_ppz) from "
                           "POZYCJE_PZ where id_pz_ppz = ID_PZ), cena_brutto_pz = (select "
                           "sum(sztuk_ppz * cena_brutto_ppz) from POZYCJE_PZ where id_pz_ppz = "
                           "ID_PZ)"));
        db.commit();
        core::UpdateSchema(db);
        AnalyzeIfAsked(db, true);
        db.close();
        return QString::number(kParts + 1);
    }
};

}  // namespace bench
