#include <QDate>
#include <functional>
#include <vector>

#include "core/DocumentSession.h"
#include "core/NewDatabase.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/SystemFormats.h"
#include "warehouse/tests/WarehouseTestFixture.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uLogMagPz.h"

namespace warehousetest {
namespace {

// The stock figures computed the old way, by correlated sums over the lots and the
// reservations for every row, beside what the views read from STANY_MAGAZYNOWE. Figures are
// rounded to 6 places: the totals over warehouses add per-warehouse sums, so the last bits
// of decimal quantities may come in another order.
const char* const kOldPerWarehouse =
    "select c.ID_CZE, m.ID_MGZ, "
    "round((select coalesce(sum(p.pozostalo), 0) from qPozPzPozostalo p "
    "        where p.id_cze_ppz = c.ID_CZE and p.id_mgz_pz = m.ID_MGZ), 6) as s, "
    "round((select coalesce(sum(r.SZTUK_REZ), 0) from REZERWACJE r "
    "        where r.ID_CZE_REZ = c.ID_CZE and r.ID_MGZ_REZ = m.ID_MGZ "
    "          and r.WYDANE_REZ = 'NIE'), 6) as z, "
    "round((select coalesce(sum(p.pozostalo), 0) from qPozPzPozostalo p "
    "        where p.id_cze_ppz = c.ID_CZE), 6) as g "
    "from CZESCI c, MAGAZYNY m order by 1, 2";
const char* const kNewPerWarehouse =
    "select id_cze, ID_MGZ, round(stan, 6), round(zarezerwowano, 6), round(STAN_GLOBALNY, 6) "
    "from qMagazyn order by 1, 2";
const char* const kOldPerPart =
    "select c.ID_CZE, "
    "round((select coalesce(sum(p.pozostalo), 0) from qPozPzPozostalo p "
    "        where p.id_cze_ppz = c.ID_CZE), 6), "
    "round((select coalesce(sum(r.SZTUK_REZ), 0) from REZERWACJE r "
    "        where r.ID_CZE_REZ = c.ID_CZE and r.WYDANE_REZ = 'NIE'), 6) "
    "from CZESCI c order by 1";
const char* const kNewPerPart =
    "select id_cze, round(stan, 6), round(zarezerwowano, 6) from qListaCzesci order by 1";
const char* const kNewAllWarehouses =
    "select id_cze, round(stan, 6), round(zarezerwowano, 6) from qMagazynGr order by 1";
const char* const kOldReservations =
    "select r.ID_REZ, "
    "round((select coalesce(sum(p.pozostalo), 0) from qPozPzPozostalo p "
    "        where p.id_cze_ppz = r.ID_CZE_REZ and p.id_mgz_pz = r.ID_MGZ_REZ), 6), "
    "round((select coalesce(sum(p.pozostalo), 0) from qPozPzPozostalo p "
    "        where p.id_cze_ppz = r.ID_CZE_REZ), 6), "
    "round((select coalesce(sum(r2.SZTUK_REZ), 0) from REZERWACJE r2 "
    "        where r2.ID_CZE_REZ = r.ID_CZE_REZ and r2.WYDANE_REZ = 'NIE'), 6) "
    "from REZERWACJE r order by 1";
const char* const kNewReservations =
    "select id_rez, round(STAN, 6), round(stan_cze, 6), round(rez_cze, 6) from qRezerwacje "
    "order by 1";
const char* const kNewReservations2 =
    "select id_rez, round(stan, 6), round(stan_cze, 6), round(rez_cze, 6) from qRezerwacje2 "
    "order by 1";

// The cells and part totals as a fill from the rows makes them: a cell for each part and
// warehouse that receipt items or waiting reservations feed, a totals row for each part with
// a cell, and nothing for a part or warehouse that nothing feeds.
const char* const kFilledCells =
    "select k.c, k.m, round(coalesce(sum(k.s), 0), 6), round(coalesce(sum(k.z), 0), 6) from ("
    " select ppz.id_cze_ppz as c, coalesce(pz.id_mgz_pz, 0) as m, coalesce(ppz.sztuk_ppz, 0) - "
    "  (select coalesce(sum(pwz.SZTUK_PWZ), 0) from POZYCJE_WZ pwz "
    "    where pwz.ID_PPZ_PWZ = ppz.ID_PPZ) as s, null as z "
    " from POZYCJE_PZ ppz inner join PZ pz on pz.ID_PZ = ppz.id_pz_ppz "
    " where ppz.id_cze_ppz is not null "
    " union all select r.ID_CZE_REZ, coalesce(r.ID_MGZ_REZ, 0), null, r.SZTUK_REZ "
    " from REZERWACJE r where r.ID_CZE_REZ is not null and r.WYDANE_REZ = 'NIE') k "
    "group by k.c, k.m order by 1, 2";
const char* const kNewCells =
    "select ID_CZE, ID_MGZ, round(STAN, 6), round(ZAREZERWOWANO, 6) from STANY_MAGAZYNOWE "
    "order by 1, 2";
const char* const kFilledTotals =
    "select ID_CZE, round(sum(STAN), 6), round(sum(ZAREZERWOWANO), 6) from STANY_MAGAZYNOWE "
    "group by ID_CZE order by 1";
const char* const kNewTotals =
    "select ID_CZE, round(STAN, 6), round(ZAREZERWOWANO, 6) from STANY_CZESCI order by 1";

// The stock value on a day computed the old way, every lot's remainder summed again from its
// issue items dated up to the day (%1 the day as a date literal), and each lot's remainder
// now summed from its issue items of dated documents, beside STANY_PARTII.
const char* const kOldStockValueOnDay =
    " ( select s.id_cze_ppz, MAGAZYNY.NAZWA_MGZ, s.ID_MGZ_PZ, CZESCI.kod_cze, "
    "CZESCI.nazwa_cze, s.ilosc, s.wartosc FROM (( select id_cze_ppz, ID_MGZ_PZ, sum ( "
    "roznica_sztuk ) as ilosc  , sum ( wartosc_roznicy ) as wartosc   FROM ( "
    " SELECT POZYCJE_PZ.id_cze_ppz, PZ.ID_MGZ_PZ, ( select iif( sum ( "
    "pozycje_wz.sztuk_pwz ) is null, 0,  sum ( pozycje_wz.sztuk_pwz ) )    from "
    "pozycje_wz, wz where  pozycje_wz.id_ppz_pwz = pozycje_pz.id_ppz  and "
    "pozycje_wz.id_wz_pwz =  wz.id_wz  and wz.data_wz <= %1 )  as suma_pwz,  "
    "POZYCJE_PZ.SZTUK_PPZ - suma_pwz as roznica_sztuk,  "
    "POZYCJE_PZ.cena_netto_ppz *roznica_sztuk as wartosc_roznicy  FROM POZYCJE_PZ "
    "INNER JOIN PZ ON POZYCJE_PZ.id_pz_ppz = PZ.id_pz  WHERE PZ.data_pz <= %1 )  GROUP BY "
    "id_cze_ppz, ID_MGZ_PZ ) AS s INNER JOIN MAGAZYNY ON s.ID_MGZ_PZ = "
    "MAGAZYNY.ID_MGZ) LEFT JOIN CZESCI ON s.id_cze_ppz = CZESCI.id_cze  ) ";
const char* const kOldLots =
    "select ppz.ID_PPZ, ppz.id_cze_ppz, pz.id_mgz_pz, pz.data_pz, ppz.cena_netto_ppz, "
    "round(ppz.sztuk_ppz - (select coalesce(sum(pwz.SZTUK_PWZ), 0) from POZYCJE_WZ pwz, WZ wz "
    "where pwz.ID_PPZ_PWZ = ppz.ID_PPZ and wz.ID_WZ = pwz.ID_WZ_PWZ and wz.DATA_WZ is not null), "
    "6) from POZYCJE_PZ ppz inner join PZ pz on pz.ID_PZ = ppz.id_pz_ppz order by 1";
const char* const kNewLots =
    "select ID_PPZ, ID_CZE, ID_MGZ, DATA_PZ, CENA, round(POZOSTALO, 6) from STANY_PARTII "
    "order by 1";
// The sums of the dated lots per part and warehouse, beside WARTOSCI_MAGAZYNOWE.
const char* const kOldLotSums =
    "select ID_CZE, ID_MGZ, min(DATA_PZ), max(DATA_PZ), round(sum(POZOSTALO), 6), "
    "round(sum(POZOSTALO * CENA), 6) from STANY_PARTII where ID_MGZ is not null and DATA_PZ is "
    "not null group by ID_CZE, ID_MGZ order by 1, 2";
const char* const kNewLotSums =
    "select ID_CZE, ID_MGZ, PIERWSZA_PZ, OSTATNIA_PZ, round(POZOSTALO, 6), round(WARTOSC, 6) "
    "from WARTOSCI_MAGAZYNOWE order by 1, 2";

// Two parts in three warehouses (the first comes with the database), a repair to reserve
// for, and the comparison of the maintained stock with the old sums.
class StockCellsTest : public WarehouseTest {
protected:
    void SetUp() override {
        WarehouseTest::SetUp();
        w2 = warehouse(QStringLiteral("Drugi"));
        w3 = warehouse(QStringLiteral("Trzeci"));
        a = part(QStringLiteral("A"));
        b = part(QStringLiteral("B"));
        const QString machine =
            insert(QStringLiteral("insert into MASZYNY (kod_mas) values ('M1')"));
        repair =
            insert(QStringLiteral("insert into NAPRAWY (id_mas_nap) values (%1)").arg(machine));
    }

    QString reservation(const QString& partId, const QString& warehouseId, double quantity,
                        const QString& issued) {
        return insert(QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_NAPPRZ_REZ, ID_CZE_REZ, "
                                     "ID_MGZ_REZ, SZTUK_REZ, CENA_JED_REZ, WYDANE_REZ, ZRODLO_REZ) "
                                     "values ('N', %1, %2, %3, %4, 9, '%5', 0)")
                          .arg(repair, partId, warehouseId)
                          .arg(quantity)
                          .arg(issued));
    }

    // Stock and reserved quantity of part A and B in the three warehouses, and A's totals
    // over all warehouses, as the lists show them.
    QString figures() {
        QStringList parts;
        for (const QString& p : {a, b}) {
            QStringList cells;
            for (const QString& w : {QStringLiteral("1"), w2, w3})
                cells << one(QStringLiteral("select stan, zarezerwowano from qMagazyn where "
                                            "id_cze = %1 and ID_MGZ = %2")
                                 .arg(p, w))
                             .replace(QLatin1Char('|'), QLatin1Char(':'));
            parts << cells.join(QLatin1Char(' '));
        }
        return parts.join(QStringLiteral("; ")) + QStringLiteral(" = ") +
               one(QStringLiteral("select stan, zarezerwowano from qListaCzesci where id_cze = ") +
                   a)
                   .replace(QLatin1Char('|'), QLatin1Char(':'));
    }

    // Every view that reads STANY_MAGAZYNOWE agrees with the old sums.
    void expectOldSums() {
        const QStringList perWarehouse = rows(QString::fromLatin1(kOldPerWarehouse));
        EXPECT_EQ(rows(QString::fromLatin1(kNewPerWarehouse)), perWarehouse);
        const QStringList perPart = rows(QString::fromLatin1(kOldPerPart));
        EXPECT_EQ(rows(QString::fromLatin1(kNewPerPart)), perPart);
        EXPECT_EQ(rows(QString::fromLatin1(kNewAllWarehouses)), perPart);
        const QStringList reservations = rows(QString::fromLatin1(kOldReservations));
        EXPECT_EQ(rows(QString::fromLatin1(kNewReservations)), reservations);
        EXPECT_EQ(rows(QString::fromLatin1(kNewReservations2)), reservations);
        EXPECT_EQ(rows(QString::fromLatin1(kNewCells)), rows(QString::fromLatin1(kFilledCells)));
        EXPECT_EQ(rows(QString::fromLatin1(kNewTotals)), rows(QString::fromLatin1(kFilledTotals)));
        EXPECT_EQ(rows(QString::fromLatin1(kNewLots)), rows(QString::fromLatin1(kOldLots)));
        EXPECT_EQ(rows(QString::fromLatin1(kNewLotSums)), rows(QString::fromLatin1(kOldLotSums)));
        // The value on days before, between and after the movements, today among them.
        for (const QDate& day :
             {QDate(2023, 12, 31), QDate(2024, 1, 10), QDate(2024, 1, 14), QDate(2024, 3, 1),
              QDate(2024, 5, 31), QDate(2024, 6, 1), platform::clock::Today(), QDate(2099, 1, 1)}) {
            SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
            const QString order = QStringLiteral(" order by ID_MGZ_PZ, id_cze_ppz");
            const QString columns = QStringLiteral(
                "select id_cze_ppz, NAZWA_MGZ, ID_MGZ_PZ, kod_cze, nazwa_cze, round(ilosc, 6), "
                "round(wartosc, 6) from ");
            EXPECT_EQ(rows(columns + warehouse::StockValueOnDaySql(day) + order),
                      rows(columns +
                           QString::fromLatin1(kOldStockValueOnDay)
                               .arg(QStringLiteral(" CDATE('") +
                                    day.toString(platform::db::shortDateFormat()) +
                                    QStringLiteral("') ")) +
                           order));
        }
    }

    QString w2, w3, a, b, repair;
};

struct Step {
    const char* name;
    std::function<void()> run;
    // A's "stock:reserved" in warehouses 1, 2, 3; B's; then A's totals.
    const char* figures;
};

TEST_F(StockCellsTest, MaintainedStockMatchesTheOldSumsAfterEveryKindOfWrite) {
    QString r1, r2, r3, lotA1, lotA3, rw, rezA1, rezA2, rezNone, undated;
    const std::vector<Step> steps = {
        {"receipts in two warehouses, a decimal quantity",
         [&] {
             r1 = receipt(QStringLiteral("1"), QStringLiteral("2024-01-10"));
             lotA1 = lot(r1, a, 5);
             lot(r1, b, 2.5);
             r2 = receipt(QStringLiteral("1"), QStringLiteral("2024-02-10"));
             lot(r2, a, 4);
             r3 = receipt(w2, QStringLiteral("2024-01-15"));
             lotA3 = lot(r3, a, 3);
         },
         "9:0 3:0 0:0; 2,5:0 0:0 0:0 = 12:0"},
        {"an issue drawn first in first out from two lots",
         [&] {
             rw = issueDocument(QStringLiteral("1"));
             ASSERT_EQ(warehouse::AddIssueItem(rw, issueLine(a, QStringLiteral("7"))), 1);
             ASSERT_EQ(count(QStringLiteral("from POZYCJE_WZ where ID_WZ_PWZ = ") + rw), 2);
         },
         "2:0 3:0 0:0; 2,5:0 0:0 0:0 = 5:0"},
        {"MM- and its MM+",
         [&] {
             const QString mm = issueDocument(QStringLiteral("1"), QStringLiteral("MM-"),
                                              QStringLiteral("2024-03-01"), w2);
             ASSERT_EQ(warehouse::AddIssueItem(mm, issueLine(b, QStringLiteral("1,5"))), 1);
             ASSERT_GT(warehouse::CreateTransferReceipt(mm), 0);
         },
         "2:0 3:0 0:0; 1:0 1,5:0 0:0 = 5:0"},
        {"reservations waiting (any case), issued, and without a warehouse",
         [&] {
             rezA1 = reservation(a, QStringLiteral("1"), 2, QStringLiteral("NIE"));
             rezA2 = reservation(a, w2, 1, QStringLiteral("nie"));
             reservation(b, QStringLiteral("1"), 1, QStringLiteral("TAK"));
             rezNone = reservation(a, QStringLiteral("NULL"), 4, QStringLiteral("NIE"));
         },
         "2:2 3:1 0:0; 1:0 1,5:0 0:0 = 5:7"},
        {"a reservation issued onto the RW",
         [&] { ASSERT_EQ(warehouse::IssueReservationItem(rezA1, rw, QString()), 0); },
         "0:0 3:1 0:0; 1:0 1,5:0 0:0 = 3:5"},
        {"a reservation moved to another warehouse with another quantity",
         [&] {
             exec(QStringLiteral("update REZERWACJE set ID_MGZ_REZ = %1, SZTUK_REZ = 5 where "
                                 "ID_REZ = %2")
                      .arg(w3, rezA2));
         },
         "0:0 3:0 0:5; 1:0 1,5:0 0:0 = 3:9"},
        {"an issue item's quantity changed",
         [&] {
             exec(QStringLiteral("update POZYCJE_WZ set SZTUK_PWZ = 4 where ID_PPZ_PWZ = ") +
                  lotA1);
         },
         "1:0 3:0 0:5; 1:0 1,5:0 0:0 = 4:9"},
        {"a receipt item's quantity changed",
         [&] {
             exec(QStringLiteral("update POZYCJE_PZ set sztuk_ppz = 6 where ID_PPZ = ") + lotA3);
         },
         "1:0 6:0 0:5; 1:0 1,5:0 0:0 = 7:9"},
        {"a receipt moved to another warehouse",
         [&] { exec(QStringLiteral("update PZ set id_mgz_pz = %1 where ID_PZ = %2").arg(w3, r3)); },
         "1:0 0:0 6:5; 1:0 1,5:0 0:0 = 7:9"},
        {"an issue document deleted",
         [&] {
             for (const QString& item :
                  rows(QStringLiteral("select ID_PWZ from POZYCJE_WZ where ID_WZ_PWZ = ") + rw))
                 ASSERT_EQ(warehouse::DeleteIssueItem(item), 1);
             exec(QStringLiteral("delete from WZ where ID_WZ = ") + rw);
         },
         "9:0 0:0 6:5; 1:0 1,5:0 0:0 = 15:9"},
        {"a receipt deleted", [&] { ASSERT_EQ(warehouse::DeleteReceipt(r3), 1); },
         "9:0 0:0 0:5; 1:0 1,5:0 0:0 = 9:9"},
        {"a receipt header deleted before its items",
         [&] { exec(QStringLiteral("delete from PZ where ID_PZ = ") + r2); },
         "5:0 0:0 0:5; 1:0 1,5:0 0:0 = 5:9"},
        {"its items deleted afterwards",
         [&] { exec(QStringLiteral("delete from POZYCJE_PZ where id_pz_ppz = ") + r2); },
         "5:0 0:0 0:5; 1:0 1,5:0 0:0 = 5:9"},
        {"a document session cancelled (its undo runs the triggers again)",
         [&] {
             const QStringList lotsBefore = rows(QString::fromLatin1(kNewLots));
             core::DocumentSession session(&db());
             const QString other = issueDocument(QStringLiteral("1"));
             ASSERT_EQ(warehouse::AddIssueItem(other, issueLine(a, QStringLiteral("3"))), 1);
             lot(receipt(w2, QStringLiteral("2024-04-01")), b, 7);
             reservation(b, w2, 2, QStringLiteral("NIE"));
             EXPECT_EQ(figures(), QStringLiteral("2:0 0:0 0:5; 1:0 8,5:2 0:0 = 2:9"));
             ASSERT_NE(rows(QString::fromLatin1(kNewLots)), lotsBefore);
             ASSERT_EQ(session.cancel(), core::UndoResult::Undone);
             EXPECT_EQ(rows(QString::fromLatin1(kNewLots)), lotsBefore);
         },
         "5:0 0:0 0:5; 1:0 1,5:0 0:0 = 5:9"},
        {"a reservation deleted", [&] { ASSERT_EQ(warehouse::DeleteReservation(rezNone), 0); },
         "5:0 0:0 0:5; 1:0 1,5:0 0:0 = 5:5"},
        {"an undated issue document (its items do not count on any day)",
         [&] {
             undated =
                 insert(QStringLiteral("insert into WZ (typ_wz, id_mgz_wz) values ('RW', 1)"));
             drawn(undated, lotA1, a, 1);
         },
         "4:0 0:0 0:5; 1:0 1,5:0 0:0 = 4:5"},
        {"the document dated before its lot's receipt, that receipt's date and a lot's price",
         [&] {
             exec(QStringLiteral("update WZ set DATA_WZ = '2024-01-12' where ID_WZ = ") + undated);
             exec(QStringLiteral("update PZ set data_pz = '2024-01-13' where ID_PZ = ") + r1);
             exec(QStringLiteral("update POZYCJE_PZ set cena_netto_ppz = 12.5 where ID_PPZ = ") +
                  lotA1);
         },
         "4:0 0:0 0:5; 1:0 1,5:0 0:0 = 4:5"},
        {"lots without a part before and after a day, and an issue after both from the first",
         [&] {
             const QString first =
                 lot(receipt(w2, QStringLiteral("2024-01-20")), QStringLiteral("NULL"), 3, 2.5);
             lot(receipt(w2, QStringLiteral("2024-04-01")), QStringLiteral("NULL"), 2, 4);
             drawn(issueDocument(w2, QStringLiteral("RW"), QStringLiteral("2024-05-20")), first,
                   QStringLiteral("NULL"), 1);
         },
         "4:0 0:0 0:5; 1:0 1,5:0 0:0 = 4:5"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(figures(), QString::fromUtf8(step.figures));
        expectOldSums();
    }
}

// A part made while a receipt is written goes with the receipt when its document is undone,
// and so do its stock cell and totals; a part whose last receipt is deleted keeps no cell of
// it either, nor a warehouse whose last waiting reservation was issued.
TEST_F(StockCellsTest, NoStockRowOutlivesTheRowsItIsMadeOf) {
    const auto partRows = [&](const QString& partId) {
        return count(QStringLiteral("from STANY_MAGAZYNOWE where ID_CZE = ") + partId) +
               count(QStringLiteral("from STANY_CZESCI where ID_CZE = ") + partId);
    };
    QString made;
    {
        core::DocumentSession session(&db());
        const QString r = receipt(QStringLiteral("1"), QStringLiteral("2024-01-10"));
        made = part(QStringLiteral("NOWA"));
        lot(r, made, 4);
        lot(r, a, 2);
        ASSERT_EQ(partRows(made), 2);
        ASSERT_EQ(session.cancel(), core::UndoResult::Undone);
    }
    EXPECT_EQ(count(QStringLiteral("from CZESCI where ID_CZE = ") + made), 0);
    EXPECT_EQ(partRows(made), 0);
    EXPECT_EQ(partRows(a), 0);
    expectOldSums();

    const QString r = receipt(w2, QStringLiteral("2024-01-10"));
    lot(r, b, 3);
    const QString waiting = reservation(a, w3, 1, QStringLiteral("NIE"));
    ASSERT_EQ(partRows(b), 2);
    ASSERT_EQ(partRows(a), 2);
    ASSERT_EQ(warehouse::DeleteReceipt(r), 1);
    exec(QStringLiteral("update REZERWACJE set WYDANE_REZ = 'TAK' where ID_REZ = ") + waiting);
    EXPECT_EQ(partRows(b), 0);
    EXPECT_EQ(partRows(a), 0);
    expectOldSums();

    // A database that an earlier build kept with the cells of rows long gone loses them when
    // it gains this build's triggers.
    lot(receipt(QStringLiteral("1"), QStringLiteral("2024-02-01")), a, 5);
    exec(QStringLiteral("drop trigger TR_STANY_MAGAZYNOWE_INS"));
    exec(
        QStringLiteral("create trigger TR_STANY_MAGAZYNOWE_INS after insert on "
                       "STANY_MAGAZYNOWE begin select 1; end"));
    exec(QStringLiteral("insert into STANY_MAGAZYNOWE (ID_CZE, ID_MGZ) values (%1, 1)").arg(made));
    exec(QStringLiteral("insert into STANY_CZESCI (ID_CZE) values (%1)").arg(made));
    EXPECT_TRUE(core::UpdateSchema(db()));
    EXPECT_EQ(partRows(made), 0);
    expectOldSums();
}

// The lists the module opens read their first rows in part-code order straight from the
// part index: no sort of the whole list first, and no lot sums per row.
TEST_F(StockCellsTest, TheStockListsStreamInPartCodeOrder) {
    for (const char* statement :
         {"SELECT * FROM qMagazynGr ORDER BY kod_cze DESC, id_mgz DESC",
          "SELECT * FROM qListaCzesci ORDER BY kod_cze DESC, id_cze DESC",
          "SELECT * FROM qMagazyn WHERE ID_MGZ = 1 AND AKTYWNY_MGZ = -1 ORDER BY kod_cze DESC, "
          "id_mgz DESC",
          "SELECT * FROM qMagazyn WHERE AKTYWNY_MGZ = -1 ORDER BY kod_cze, id_mgz"}) {
        SCOPED_TRACE(statement);
        const QString plan =
            rows(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(statement))
                .join(QLatin1Char('\n'));
        EXPECT_TRUE(plan.contains(QStringLiteral("SCAN c USING INDEX IX_CZESCI_KOD_CZE")))
            << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE FOR ORDER BY")))
            << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("POZYCJE"))) << plan.toStdString();
    }
}

// The part picker, in its name order, reads its first rows from the name index.
TEST_F(StockCellsTest, ThePartPickerStreamsInNameOrder) {
    for (const char* statement :
         {"SELECT * FROM qListaCzesci ORDER BY nazwa_cze",
          "SELECT * FROM qListaCzesci ORDER BY nazwa_cze DESC, id_cze DESC"}) {
        SCOPED_TRACE(statement);
        const QString plan =
            rows(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(statement))
                .join(QLatin1Char('\n'));
        EXPECT_TRUE(plan.contains(QStringLiteral("SCAN c USING INDEX IX_CZESCI_NAZWA_CZE")))
            << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE FOR ORDER BY")))
            << plan.toStdString();
    }
}

// The issues list reads its documents in their order and sums each one's items from the
// item index alone: neither a sort of the whole list nor a read of the item rows.
TEST_F(StockCellsTest, TheIssuesListSumsItsItemsFromTheItemIndex) {
    const QString plan =
        rows(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM qWZ WHERE AKTYWNY_MGZ = -1 "
                            "ORDER BY id_wz"))
            .join(QLatin1Char('\n'));
    EXPECT_EQ(plan.count(QStringLiteral("SEARCH pwz USING COVERING INDEX IX_POZYCJE_WZ_ID_WZ_PWZ")),
              2)
        << plan.toStdString();
    EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
}

// A database made before the tables: it gets them filled from the rows it holds, their
// triggers and the views that read them, once.
TEST_F(StockCellsTest, AnExistingDatabaseGetsTheTableFilledOnce) {
    const QString r = receipt(QStringLiteral("1"), QStringLiteral("2024-01-10"));
    lot(r, a, 5);
    lot(receipt(w2, QStringLiteral("2024-01-11")), a, 3.5);
    const QString rw = issueDocument(QStringLiteral("1"));
    ASSERT_EQ(warehouse::AddIssueItem(rw, issueLine(a, QStringLiteral("2"))), 1);
    reservation(a, w2, 1, QStringLiteral("NIE"));
    reservation(a, QStringLiteral("1"), 1, QStringLiteral("TAK"));
    const QString oldView = QStringLiteral(
        "CREATE VIEW qMagazyn AS SELECT c.ID_CZE AS id_cze, m.ID_MGZ AS ID_MGZ, 0 AS stan "
        "FROM CZESCI c, MAGAZYNY m");
    // Neither the table nor its triggers, and the view of an earlier build.
    for (const QString& trigger :
         rows(QStringLiteral("select name from sqlite_master where type = 'trigger' and sql "
                             "like '%STANY_MAGAZYNOWE%'")))
        exec(QStringLiteral("drop trigger ") + trigger);
    exec(QStringLiteral("drop table STANY_MAGAZYNOWE"));
    exec(QStringLiteral("drop table STANY_CZESCI"));
    exec(QStringLiteral("drop view qMagazyn"));
    exec(oldView);
    // Written while nothing keeps the stock.
    lot(r, b, 7);
    reservation(b, QStringLiteral("1"), 2, QStringLiteral("NIE"));

    EXPECT_TRUE(core::UpdateSchema(db()));
    EXPECT_EQ(count(QStringLiteral("from sqlite_master where type = 'trigger' and sql like "
                                   "'%STANY_MAGAZYNOWE%'")),
              13);
    EXPECT_NE(one(QStringLiteral("select sql from sqlite_master where name = 'qMagazyn'")),
              oldView);
    EXPECT_EQ(figures(), QStringLiteral("3:0 3,5:1 0:0; 7:2 0:0 0:0 = 6,5:1"));
    expectOldSums();

    // Kept from now on, and not filled again.
    ASSERT_EQ(warehouse::AddIssueItem(rw, issueLine(b, QStringLiteral("4"))), 1);
    EXPECT_FALSE(core::UpdateSchema(db()));
    EXPECT_EQ(figures(), QStringLiteral("3:0 3,5:1 0:0; 3:2 0:0 0:0 = 6,5:1"));
    expectOldSums();
}

// A build that does not keep the lots' remainders wrote to the database (their triggers on the
// documents were away meanwhile): the next start makes the triggers again and fills the
// table from the rows, once.
TEST_F(StockCellsTest, LotRemaindersAreFilledAgainAfterABuildThatDidNotKeepThem) {
    const QString l = lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-10")), a, 5);
    const QString rw = issueDocument(QStringLiteral("1"));
    drawn(rw, l, a, 2);
    const QString left = QStringLiteral("select POZOSTALO from STANY_PARTII where ID_PPZ = ") + l;
    ASSERT_EQ(one(left), QStringLiteral("3"));
    const QStringList triggers =
        rows(QStringLiteral("select name from sqlite_master where type = 'trigger' and name "
                            "like '%PARTIE%'"));
    ASSERT_EQ(triggers.size(), 12);
    for (const QString& trigger : triggers)
        exec(QStringLiteral("drop trigger ") + trigger);
    drawn(rw, l, a, 1);
    const QString other = lot(receipt(w2, QStringLiteral("2024-02-01")), b, 4);
    ASSERT_EQ(one(left), QStringLiteral("3"));

    EXPECT_TRUE(core::UpdateSchema(db()));
    EXPECT_EQ(one(left), QStringLiteral("2"));
    EXPECT_EQ(one(QStringLiteral("select POZOSTALO from STANY_PARTII where ID_PPZ = ") + other),
              QStringLiteral("4"));
    expectOldSums();

    drawn(rw, l, a, 1);
    EXPECT_FALSE(core::UpdateSchema(db()));
    EXPECT_EQ(one(left), QStringLiteral("1"));
    expectOldSums();

    // A build that did not keep the stock per warehouse: that table is filled again, and with
    // it the stock per part, which its own triggers keep (away while it is filled).
    exec(QStringLiteral("drop trigger TR_POZYCJE_PZ_STAN_INS"));
    lot(receipt(w2, QStringLiteral("2024-02-15")), a, 2);
    EXPECT_TRUE(core::UpdateSchema(db()));
    expectOldSums();

    // The same for the sums per part and warehouse, whose triggers are on the lots' rows.
    const QStringList sumTriggers =
        rows(QStringLiteral("select name from sqlite_master where type = 'trigger' and sql "
                            "like '%INTO WARTOSCI_MAGAZYNOWE%'"));
    ASSERT_EQ(sumTriggers.size(), 2);
    for (const QString& trigger : sumTriggers)
        exec(QStringLiteral("drop trigger ") + trigger);
    lot(receipt(QStringLiteral("1"), QStringLiteral("2024-03-01")), b, 6);
    drawn(rw, other, b, 1);
    ASSERT_NE(rows(QString::fromLatin1(kNewLotSums)), rows(QString::fromLatin1(kOldLotSums)));
    EXPECT_TRUE(core::UpdateSchema(db()));
    expectOldSums();
}

}  // namespace
}  // namespace warehousetest
