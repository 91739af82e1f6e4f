// Times the rentals module on 100,000 items with 1,000,000 rental rows and 50,000 rental
// documents: opening it (first rows shown), a status box, the rentals tab of an item with
// 1,000 rentals, the documents tab, and the print of a document of 500 positions (the last
// figure counts pages). Run with QT_QPA_PLATFORM=offscreen.
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>

#include "bench/support/BenchHome.h"
#include "contractors/ufmWypMain.h"
#include "contractors/ufrWdmPrn.h"
#include "core/DMMaszynyUnit.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportDocument.h"

namespace {

void report(const char* what, const QElapsedTimer& timer, int rows) {
    std::printf("%-36s %8lld ms  (%d rows)\n", what, static_cast<long long>(timer.elapsed()), rows);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::BenchHome home;
    {
        // Scoped to the block so that the filling connection is gone before the data module is
        // created.
        platform::db::Connection db;
        db.open(home.databasePath());
        // 7919 shares no factor with 100,000, so n * 7919 % 100000 gives each item its own name
        // number, in an order unlike that of the codes: K1 gets 7919, K2 gets 15838. In the same
        // way n * 7 % 100000 spreads the reservations over 10,000 different items.
        QElapsedTimer fill;
        // Issues take the ids n + 1 and carry 1 in ID_WYP_WYP; a return carries its issue's id
        // there instead. Returns stop at ID_WYP 489501, so the 10,000 issues of n = 489501 to
        // 499500 stay open, on items 89502 to 99501. The extra issues of item 7 start above
        // 2,000,000 so that the second batch of returns can pick them by id alone.
        fill.start();
        // 100,000 items of every kind; 499,500 issues, each item's but the last closed by a
        // return, so that one item in ten is out; item 7 has 500 issues and 500 returns more.
        db.executeScript(
            QStringLiteral("BEGIN;") + bench::Series(100000) +
            QStringLiteral("INSERT INTO MASZYNY (kod_mas, nazwa_mas, rodzaj_mas, cena_wyp_mas) "
                           "SELECT 'K' || n, 'Maszyna ' || (n * 7919 % 100000), n % 4, 10 "
                           "FROM s;") +
            bench::Series(499500) +
            QStringLiteral("INSERT INTO WYPOZYCZENIA (ID_WYP, TYP_WYP, ID_MAS_WYP, ID_PRA_WYP, "
                           "ID_PRAWYD_WYP, DATA_WYD_WYP, DATA_ZWR_WYP, ID_WYP_WYP) SELECT n + 1, "
                           "'W', 1 + n % 100000, 1, 1, '2024-01-01', '2024-01-05', 1 FROM s;") +
            QStringLiteral("INSERT INTO WYPOZYCZENIA (TYP_WYP, ID_MAS_WYP, ID_PRA_WYP, "
                           "ID_PRAWYD_WYP, DATA_ZWR_WYP, ID_WYP_WYP) SELECT 'Z', ID_MAS_WYP, 1, "
                           "1, '2024-01-04', ID_WYP FROM WYPOZYCZENIA WHERE TYP_WYP = 'W' AND "
                           "ID_WYP <= 489501;") +
            bench::Series(500) +
            QStringLiteral("INSERT INTO WYPOZYCZENIA (ID_WYP, TYP_WYP, ID_MAS_WYP, ID_PRA_WYP, "
                           "ID_PRAWYD_WYP, DATA_WYD_WYP, DATA_ZWR_WYP, ID_WYP_WYP, WARTOSC_WYP) "
                           "SELECT 2000000 + n, 'W', 7, 1, 1, '2023-01-01', '2023-01-02', 1, 5 "
                           "FROM s;") +
            QStringLiteral("INSERT INTO WYPOZYCZENIA (TYP_WYP, ID_MAS_WYP, ID_PRA_WYP, "
                           "ID_PRAWYD_WYP, DATA_ZWR_WYP, ID_WYP_WYP) SELECT 'Z', 7, 1, 1, "
                           "'2023-01-02', ID_WYP FROM WYPOZYCZENIA WHERE ID_WYP > 2000000;") +
            bench::Series(10000) +
            QStringLiteral("INSERT INTO WYPOZYCZENIA (TYP_WYP, ID_MAS_WYP, ID_PRAWYD_WYP, "
                           "DATA_WYD_WYP, DATA_ZWR_WYP) SELECT 'R', 1 + n * 7 % 100000, 1, "
                           "'2030-01-01', '2030-01-05' FROM s;") +
            bench::Series(50000) +
            QStringLiteral("INSERT INTO WYP_DOK (DATA_WDK, TYTUL_WDK, UWAGI_WDK) SELECT "
                           "'2024-02-01', 'Dokument ' || n, 'Uwagi ' || n FROM s;") +
            bench::Series(500) +
            QStringLiteral("INSERT INTO WYP_DOK_POZ (ID_WDK_WDP, ID_WYP_WDP) SELECT 1, n + 1 "
                           "FROM s;") +
            QStringLiteral("COMMIT;"));
        bench::AnalyzeIfAsked(db);
        // The inserts add 499,500 issues, 489,500 returns, 500 and 500 more for item 7, and 10,000
        // reservations: 1,000,000 rows.
        std::printf("database filled in %lld ms (%s rental rows)\n",
                    static_cast<long long>(fill.elapsed()),
                    qPrintable(db.select(QStringLiteral("select count(*) from wypozyczenia"))
                                   .rows.front()
                                   .front()
                                   .toString()));
    }
    auto dm = std::make_unique<core::TDMMaszyny>();
    core::DMMaszyny = dm.get();
    dm->DataModuleCreate();

    // The statement of the "Wypożyczone" list and its plan.
    const QString statement = dm->ADOConnection.translate(QStringLiteral(
        "SELECT * FROM qWypMaszyny WHERE  rodzaj_mas <> 2  AND  ( DOSTEPNA =  False   )  "
        "ORDER BY kod_mas"));
    {
        sqlite3_stmt* plan = nullptr;
        // The length -1 makes SQLite read up to the terminating zero, and the temporary byte array
        // lives until the call ends. If the statement does not compile, plan stays null, the loop
        // below is skipped and finalizing null does nothing.
        sqlite3_prepare_v2(dm->ADOConnection.handle(),
                           ("EXPLAIN QUERY PLAN " + statement).toUtf8().constData(), -1, &plan,
                           nullptr);
        // Column 3 of a query plan row is its readable text; it is printed at once because the
        // next step invalidates the pointer.
        while (plan && sqlite3_step(plan) == SQLITE_ROW)
            std::printf("  %s\n", reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
        sqlite3_finalize(plan);
    }

    QWidget panel;
    panel.resize(1280, 800);
    QElapsedTimer timer;
    timer.start();
    auto* frame = Interface::FrameSimple<contractors::TfmWypMain>(nullptr, &panel);
    report("Init (first rows)", timer, frame->qMain->FetchedCount());

    timer.restart();
    // click() also emits clicked, as a user's click does, which setChecked() would not.
    frame->ckWyp->click();
    report("\"Wypożyczone\" ticked (first rows)", timer, frame->qMain->FetchedCount());
    timer.restart();
    frame->ckDos->click();
    report("\"Dostępne\" ticked too (first rows)", timer, frame->qMain->FetchedCount());
    // Both boxes are cleared outside the timing, so neither narrows the list when the items are
    // looked up below.
    frame->ckDos->click();
    frame->ckWyp->click();

    frame->qMain->Locate(QStringLiteral("id_mas"), QStringLiteral("6"));
    // Lets work queued by the first Locate run before the timer restarts, so it is not charged to
    // item 7.
    QCoreApplication::processEvents();
    timer.restart();
    frame->qMain->Locate(QStringLiteral("id_mas"), QStringLiteral("7"));
    // The rows arrive through the event loop, so the wait must pump it. Item 7 has five issues
    // from the even spread (n = 6, 100006 and so on up to 400006) besides its 500 extra ones, all
    // returned.
    while (frame->qWyp->Fetching())
        QCoreApplication::processEvents();
    report("rentals tab, item of 1,000 rentals", timer, frame->qWyp->FetchedCount());
    timer.restart();
    frame->rdWyp->Refresh(false);
    while (frame->qWyp->Fetching())
        QCoreApplication::processEvents();
    report("rentals tab refreshed", timer, frame->qWyp->FetchedCount());

    timer.restart();
    frame->rdWdk->Refresh(false);
    report("documents tab (first rows)", timer, frame->qWdk->FetchedCount());

    timer.restart();
    contractors::TfrWdmPrn print;
    // Document 1 is the one given positions, which point at the issues with ids 2 to 501. Building
    // the form, loading and layout are timed together.
    print.LoadById(QStringLiteral("1"));
    const platform::report::Document document = print.Prepare();
    report("document of 500 positions laid out", timer, document.pageCount());
    delete frame;
    dm.reset();
    core::DMMaszyny = nullptr;
    return 0;
}
