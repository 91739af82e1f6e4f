// Times the downtime module on 1,000,000 repairs, 500,000 inspections, 100,000 events and
// 20,000 line repairs and 20,000 line inspections, 15% of each with downtime: opening the
// downtime tab to its first painted rows, the events tab to its first rows, and the events
// tab of one machine with 1,000 events; then the production module over 100,000 orders of
// 5,000 products and the print of 200 orders. Run with QT_QPA_PLATFORM=offscreen.
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench/support/BenchHome.h"
#include "core/DMMaszynyUnit.h"
#include "core/NewDatabase.h"
#include "core/uConst.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportDocument.h"
#include "production/ufmPrzestojeMain.h"
#include "production/ufmPrzezLst.h"
#include "production/ufmPrzezMain.h"
#include "production/ufmZlcMain.h"
#include "production/ufrZlcPrn.h"

namespace {

// Prints the statement as SQLite receives it after the connection's translation, then its query
// plan, one indented line for each step. The plan is asked for the translated text, since SQLite
// would not know the program's own dialect.
void explain(platform::db::Connection& db, const QString& statement) {
    const QString translated = db.translate(statement);
    std::printf("%s\n", qPrintable(translated));
    // Stays null when the statement cannot be prepared; the loop is then skipped, and finalizing a
    // null statement does nothing.
    sqlite3_stmt* plan = nullptr;
    sqlite3_prepare_v2(db.handle(), ("EXPLAIN QUERY PLAN " + translated).toUtf8().constData(), -1,
                       &plan, nullptr);
    // Column 3 of EXPLAIN QUERY PLAN is the readable detail; the ones before it are ids that build
    // the tree.
    while (plan && sqlite3_step(plan) == SQLITE_ROW)
        std::printf("  %s\n", reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
    sqlite3_finalize(plan);
}

// The list made, initialised and shown in the panel, to its first painted rows.
template <class List>
List* openList(core::TStringMap* params, QWidget* panel, const char* what) {
    // Started before the list is built, so construction, initialisation, showing and painting all
    // count.
    QElapsedTimer timer;
    timer.start();
    auto* list = Interface::FrameSimple<List>(params, panel);
    list->setParent(panel);
    list->resize(panel->size());
    list->show();
    // show() only queues the first paint; it is carried out here, before the clock is read.
    QCoreApplication::processEvents();
    // FetchedCount is the number of rows read so far, which may be less than the whole result.
    std::printf("%-36s %8lld ms  (%d rows shown first)\n", what,
                static_cast<long long>(timer.elapsed()), list->qMain->FetchedCount());
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::BenchHome home;
    const QString path = home.databasePath();
    {
        // The filling connection lives only in this block, so it is gone before the data module
        // below opens its own.
        platform::db::Connection db;
        db.open(path);
        // Gives the recursive table s with n from 1 to the given number. Such a table serves one
        // statement only, so each INSERT below gets its own.
        const auto series = bench::Series;
        QElapsedTimer fill;
        fill.start();
        // 100,000 machines, every hundredth a line; machine 7 has 1,000 events. Downtime on
        // the rows whose number ends in 0 to 14 of each hundred.
        db.executeScript(
            QStringLiteral("BEGIN;") + series(100000) +
            QStringLiteral("INSERT INTO MASZYNY (kod_mas, nazwa_mas, rodzaj_mas) SELECT 'K' || n, "
                           "'Maszyna ' || n, CASE WHEN n % 100 = 0 THEN 2 ELSE 0 END FROM s;") +
            series(1000000) +
            QStringLiteral("INSERT INTO NAPRAWY (id_mas_nap, czas_pos_nap, data_uszkodzenia_nap, "
                           "przyczyna_uszkodzenia_nap) SELECT 1 + n % 100000, CASE WHEN n % 100 "
                           "< 15 THEN 30 ELSE 0 END, '2024-02-01', 'Awaria' FROM s;") +
            series(500000) +
            QStringLiteral("INSERT INTO PRZEGLADY (id_mas_prz, czas_pos_prz, data_nastepnego_prz) "
                           "SELECT 1 + n % 100000, CASE WHEN n % 100 < 15 THEN 60 ELSE 0 END, "
                           "'2024-03-01' FROM s;") +
            series(100000) +
            QStringLiteral("INSERT INTO PRZEZBROJENIA (fk_mas_przez, czas_przez, "
                           "czas_przestoju_przez, data_plan_przez) SELECT CASE WHEN n <= 1000 "
                           "THEN 7 ELSE 1 + n % 100000 END, 45, CASE WHEN n % 100 < 15 THEN 20 "
                           "ELSE 0 END, '2024-04-01' FROM s;") +
            series(20000) +
            QStringLiteral("INSERT INTO NAPRAWY_GRUPY (id_mid_ngr, czas_przestoju_ngr) SELECT "
                           "100 * (1 + n % 1000), CASE WHEN n % 100 < 15 THEN 90 ELSE 0 END FROM "
                           "s;") +
            series(20000) +
            QStringLiteral("INSERT INTO PRZEGLADY_GRUPY (id_mid_pgr, czas_przestoju_pgr, "
                           "data_plan_pgr) SELECT 100 * (1 + n % 1000), CASE WHEN n % 100 < 15 "
                           "THEN 120 ELSE 0 END, '2024-05-01' FROM s;") +
            series(5000) +
            QStringLiteral("INSERT INTO PRODUKTY (kod, nazwa, fk_jm, grupa_prod) SELECT 'P' || n, "
                           "'Wyrób ' || n, 15, 0 FROM s;") +
            series(100000) +
            QStringLiteral("INSERT INTO ZLECENIA (kod_zamowienia, fk_prd, fk_jm, ilosc, "
                           "data_rozpoczecia, opis, id_mas_zlc) SELECT 'Z' || n, 1 + n % 5000, "
                           "15, n % 50 + 1, '2024-06-01', 'Uwagi do zlecenia ' || n, CASE WHEN "
                           "n % 3 = 0 THEN NULL ELSE 1 + n % 100000 END FROM s;") +
            QStringLiteral("COMMIT;"));
        bench::AnalyzeIfAsked(db, true);
        // The time includes the AnalyzeIfAsked call as well as the inserts.
        std::printf("database filled in %lld ms\n", static_cast<long long>(fill.elapsed()));
    }
    // The global pointer is set before DataModuleCreate and stays set while the lists below live;
    // it is cleared at the end, once they are deleted.
    auto dm = std::make_unique<core::TDMMaszyny>();
    core::DMMaszyny = dm.get();
    dm->DataModuleCreate();
    explain(dm->ADOConnection, QStringLiteral("SELECT * FROM qPrzestoje ORDER BY data"));

    QWidget panel;
    panel.resize(1280, 800);
    {
        core::TStringMap params;
        auto* downtime =
            openList<production::TfmPrzestojeMain>(&params, &panel, "downtime tab (first rows)");
        // Starts after openList has returned, so it counts the reading of the remaining rows and
        // not the first ones.
        QElapsedTimer timer;
        timer.start();
        // The rows arrive while events are processed; without pumping them here the loop would not
        // end.
        while (downtime->qMain->Fetching())
            QCoreApplication::processEvents();
        std::printf("%-36s %8lld ms  (%d rows)\n", "downtime tab, all rows read",
                    static_cast<long long>(timer.elapsed()), downtime->qMain->RecordCount());
        delete downtime;
    }
    {
        core::TStringMap params;
        auto* events =
            openList<production::TfmPrzezMain>(&params, &panel, "events tab (first rows)");
        delete events;
    }
    {
        // These two entries restrict the list to events whose FK_MAS_PRZEZ is 7, the machine that
        // was given 1,000 of them.
        core::TStringMap params{{QStringLiteral("_@FK_FIELD"), QStringLiteral("FK_MAS_PRZEZ")},
                                {QStringLiteral("_@FK_VALUE"), QStringLiteral("7")}};
        // Opening and reading are timed together here, unlike the downtime tab, which has a figure
        // for each.
        QElapsedTimer timer;
        timer.start();
        // No master data set is passed, so the parameters alone name the machine.
        auto* events = Interface::DetListSimple<production::TfmPrzezLst>(&params, &panel, nullptr);
        while (events->qMain->Fetching())
            QCoreApplication::processEvents();
        std::printf("%-36s %8lld ms  (%d rows)\n", "a machine's events tab, all rows",
                    static_cast<long long>(timer.elapsed()), events->qMain->RecordCount());
        // Deleted while the data module still exists; left to the panel, the list would outlive
        // dm.reset().
        delete events;
    }
    {
        core::TStringMap params;
        auto* orders =
            openList<production::TfmZlcMain>(&params, &panel, "production orders (first rows)");
        delete orders;
    }
    {
        QStringList ids;
        // Takes orders 7, 14, 21 and so on up to 1400, all within the 100,000 inserted, so the
        // print does not read one unbroken run of rows.
        for (int id = 1; id <= 200; ++id)
            ids << QString::number(id * 7);
        QElapsedTimer timer;
        timer.start();
        production::TfrZlcPrn print(&panel, nullptr);
        // LoadById gets the ids as one comma-separated text, "7,14,21,...".
        print.LoadById(ids.join(QLatin1Char(',')));
        // The timing ends with the laid out document; nothing is sent to a printer or written to a
        // file.
        const platform::report::Document document = print.Prepare();
        std::printf("%-36s %8lld ms  (%d pages)\n", "200 orders printed (laid out)",
                    static_cast<long long>(timer.elapsed()), document.pageCount());
    }
    dm.reset();
    core::DMMaszyny = nullptr;
    return 0;
}
