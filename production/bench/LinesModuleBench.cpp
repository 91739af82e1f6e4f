// Times the production lines module on 100,000 machines of which 1,000 are lines with 20
// components each, with 300,000 locations and 1,000,000 repairs: opening it (first rows
// shown) and moving to another line with the components tab open; then the tabs of line
// repairs and line inspections of one line. Run with
// QT_QPA_PLATFORM=offscreen; "--no-analyze" leaves the database without the statistics of
// ANALYZE, as the program's databases are.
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
#include "production/ufmLprMain.h"
#include "production/ufmNgrLst.h"
#include "production/ufmPgrLst.h"

namespace {

// The timer is read inside, so call this straight after the step it measures; work done in between
// would be counted too.
void report(const char* what, const QElapsedTimer& timer, int rows) {
    std::printf("%-34s %8lld ms  (%d rows)\n", what, static_cast<long long>(timer.elapsed()), rows);
}

// Prints the translated statement and the detail column of its query plan. When it cannot be
// prepared the plan stays null, and only the statement is printed.
void explain(platform::db::Connection& db, const QString& statement) {
    const QString translated = db.translate(statement);
    std::printf("%s\n", qPrintable(translated));
    sqlite3_stmt* plan = nullptr;
    sqlite3_prepare_v2(db.handle(), ("EXPLAIN QUERY PLAN " + translated).toUtf8().constData(), -1,
                       &plan, nullptr);
    while (plan && sqlite3_step(plan) == SQLITE_ROW)
        std::printf("  %s\n", reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
    sqlite3_finalize(plan);
}

// A database of its own with `rows` repairs (or inspections), a fifth of them in line repairs
// (line inspections) of ten each, twenty a line, and the time to refresh the line's tab
// "Naprawy" ("Przeglądy") of one line (the best of five, after one to warm up).
qint64 lineGroupsTab(int rows, bool inspections) {
    bench::BenchHome home;
    const QString path = home.databasePath();
    // A fifth of the rows in groups of ten gives rows / 50 groups: 20,000 for 1,000,000 rows, 200
    // for 10,000.
    const int groups = rows / 50;
    {
        platform::db::Connection db;
        db.open(path);
        const auto series = bench::Series;
        const QString members =
            inspections ? QStringLiteral(
                              "INSERT INTO PRZEGLADY_GRUPY (id_mid_pgr, czas_przestoju_pgr) "
                              "SELECT 100 * (1 + n % %1), n % 300 FROM s;")
                        : QStringLiteral(
                              "INSERT INTO NAPRAWY_GRUPY (id_mid_ngr, czas_przestoju_ngr) "
                              "SELECT 100 * (1 + n % %1), n % 300 FROM s;");
        // Here %1 is the number of groups. Every fifth row joins group 1 + (n / 5) % groups: with
        // 200 groups, row 5 goes to group 2 and row 1000 to group 1. As n / 5 runs through ten
        // times as many values as there are groups, each group gets exactly ten rows. The others
        // get 0, which is no group's id.
        const QString rowsSql =
            inspections ? QStringLiteral(
                              "INSERT INTO PRZEGLADY (id_mas_prz, koszt_prz, czas_prz, "
                              "data_nastepnego_prz, id_pgr_prz) SELECT 1 + n % 100000, 10, "
                              "30, '2024-02-01', CASE WHEN n % 5 = 0 THEN 1 + (n / 5) % %1 "
                              "ELSE 0 END FROM s;")
                        : QStringLiteral(
                              "INSERT INTO NAPRAWY (id_mas_nap, wykonano_nap, koszt_nap, "
                              "czas_nap, data_uszkodzenia_nap, id_ngr_nap) SELECT 1 + n % "
                              "100000, 'TAK', 10, 30, '2024-02-01', CASE WHEN n % 5 = 0 THEN "
                              "1 + (n / 5) % %1 ELSE 0 END FROM s;");
        // The inserts share one transaction, which spares a commit for each statement. ANALYZE
        // follows the commit so that it sees the finished tables; it runs whatever "--no-analyze"
        // says, as that option is read in main() alone.
        db.executeScript(
            QStringLiteral("BEGIN;") + series(100000) +
            QStringLiteral("INSERT INTO MASZYNY (kod_mas, nazwa_mas, rodzaj_mas) SELECT 'K' || n, "
                           "'Maszyna ' || n, CASE WHEN n % 100 = 0 THEN 2 ELSE 0 END FROM s;") +
            series(groups) + members.arg(groups / 20) + series(rows) + rowsSql.arg(groups) +
            QStringLiteral("COMMIT;ANALYZE;"));
    }
    // Takes over the global data module pointer, so the caller must have released its own module
    // first; on return the pointer is null again.
    auto dm = std::make_unique<core::TDMMaszyny>();
    core::DMMaszyny = dm.get();
    dm->DataModuleCreate();
    // The column that ties a group row to its line, used both as the parameter and as the list's
    // link field.
    const QString link = inspections ? QStringLiteral("ID_MID_PGR") : QStringLiteral("ID_MID_NGR");
    explain(dm->ADOConnection,
            inspections
                ? QStringLiteral("SELECT * FROM qPrzeglady_grupy WHERE ID_MID_PGR = 500 ORDER BY "
                                 "ID_PGR")
                : QStringLiteral("SELECT * FROM qNaprawy_grupy WHERE ID_MID_NGR = 500 ORDER BY "
                                 "ID_NGR"));
    core::TStringMap params{{QStringLiteral("_@FK_FIELD"), link},
                            {QStringLiteral("_@FK_VALUE"), QStringLiteral("500")}};
    QWidget owner;
    // The casts give both branches of the conditional one type; pointers to the two list classes
    // have no common type of their own.
    TxfmLst* list = inspections ? static_cast<TxfmLst*>(new production::TfmPgrLst(&params, &owner))
                                : static_cast<TxfmLst*>(new production::TfmNgrLst(&params, &owner));
    list->LinkField = link;
    list->LinkValue = QStringLiteral("500");
    list->Init();
    // -1 stands for no round measured yet.
    qint64 best = -1;
    QElapsedTimer timer;
    // Round 0 warms the caches and is not counted; the best of the other five is kept, since
    // disturbances can only make a round slower.
    for (int i = 0; i < 6; ++i) {
        timer.start();
        list->RefreshList(0);
        // A refresh counts as finished when the last row has been read, and reading goes on
        // through the event loop.
        while (list->qMain->Fetching())
            QCoreApplication::processEvents();
        // Microseconds, because the small database's refresh may take less than a millisecond.
        const qint64 spent = timer.nsecsElapsed() / 1000;
        if (i > 0 && (best < 0 || spent < best))
            best = spent;
    }
    std::printf("line %s tab, %d rows: %lld us (%d listed)\n",
                inspections ? "inspections" : "repairs", rows, static_cast<long long>(best),
                list->qMain->RecordCount());
    // Deleted by hand: owner lives until the return, so leaving the list to it would come after
    // dm.reset().
    delete list;
    dm.reset();
    core::DMMaszyny = nullptr;
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::BenchHome home;
    const QString path = home.databasePath();
    {
        platform::db::Connection db;
        db.open(path);
        const auto series = bench::Series;
        QElapsedTimer fill;
        fill.start();
        // Every hundredth machine is a line; line k (id 100 k) has the 20 machines after it.
        db.executeScript(
            QStringLiteral("BEGIN;") + series(100000) +
            QStringLiteral("INSERT INTO MASZYNY (kod_mas, nazwa_mas, rodzaj_mas) SELECT 'K' || n, "
                           "'Maszyna ' || (n * 7919 % 100000), CASE WHEN n % 100 = 0 THEN 2 "
                           "ELSE n % 2 END FROM s;") +
            series(20000) +
            QStringLiteral("INSERT INTO LPR2MAS (id_lpr_l2m, id_mid_l2m) SELECT "
                           "100 * (1 + (n - 1) / 20), 100 * ((n - 1) / 20) + 1 + (n - 1) % 20 "
                           "FROM s;") +
            series(300000) +
            QStringLiteral("INSERT INTO LOKALIZACJE (id_mas_lok, miejsce_lok, stala_lok, "
                           "data_od_lok) SELECT 1 + n % 100000, 'Hala ' || (n % 50), 'Nie', "
                           "'2024-01-01' FROM s;") +
            series(1000000) +
            QStringLiteral("INSERT INTO NAPRAWY (id_mas_nap, wykonano_nap, "
                           "data_uszkodzenia_nap) SELECT 1 + n % 100000, CASE WHEN n % 97 = 0 "
                           "THEN 'NIE' ELSE 'TAK' END, '2024-02-01' FROM s;") +
            QStringLiteral("COMMIT;"));
        if (!QCoreApplication::arguments().contains(QStringLiteral("--no-analyze")))
            db.executeScript(QStringLiteral("ANALYZE;"));
        // Includes ANALYZE when it was run.
        std::printf("database filled in %lld ms\n", static_cast<long long>(fill.elapsed()));
    }
    auto dm = std::make_unique<core::TDMMaszyny>();
    core::DMMaszyny = dm.get();
    dm->DataModuleCreate();

    // The statements of the list and of the components tab, with their plans.
    explain(
        dm->ADOConnection,
        QStringLiteral("SELECT * FROM qMasMaszyny WHERE (  rodzaj_mas = 2  ) ORDER BY kod_mas"));
    explain(dm->ADOConnection,
            QStringLiteral("SELECT * FROM qMaszynyLpr WHERE ( id_lpr_l2m = 500 ) ORDER BY ID_L2M"));

    QWidget panel;
    panel.resize(1280, 800);
    QElapsedTimer timer;
    // Started before the frame is made, so the figure covers construction as well as the first
    // painting.
    timer.start();
    auto* frame = Interface::FrameSimple<production::TfmLprMain>(nullptr, &panel);
    frame->setParent(&panel);
    frame->resize(panel.size());
    frame->show();
    QCoreApplication::processEvents();
    report("open (first rows painted)", timer, frame->qMain->FetchedCount());
    std::printf("components of the first line: %d\n", frame->qMas->RecordCount());

    // Moving down the list with the components tab open, line after line.
    qint64 worst = 0;
    qint64 total = 0;
    const int moves = 20;
    for (int i = 1; i <= moves; ++i) {
        // Looked up before the clock is restarted, so that only the move itself is timed. Counting
        // starts at 1 because row 0 is the first line, whose components were printed above.
        const QString next = frame->qMain->Text(i, QStringLiteral("id_mas"));
        timer.restart();
        frame->qMain->Locate(QStringLiteral("id_mas"), next);
        // Lets whatever the move has queued, such as painting, run before the time is taken.
        QCoreApplication::processEvents();
        const qint64 spent = timer.elapsed();
        worst = std::max(worst, spent);
        total += spent;
        if (frame->qMas->RecordCount() != 20)
            std::printf("line %s shows %d components\n", qPrintable(next),
                        frame->qMas->RecordCount());
    }
    // The mean is a whole number: 50 ms over 20 moves prints as 2.
    std::printf("%-34s %8lld ms  (worst of %d; mean %lld ms)\n", "next line, components tab",
                static_cast<long long>(worst), moves, static_cast<long long>(total / moves));

    // Measures only the rows still unread after the opening and the moves.
    timer.restart();
    while (frame->qMain->Fetching())
        QCoreApplication::processEvents();
    report("all lines read", timer, frame->qMain->FetchedCount());
    // The frame goes before the data module it works with, and the module before lineGroupsTab()
    // sets up its own.
    delete frame;
    dm.reset();
    core::DMMaszyny = nullptr;

    // The line repairs and line inspections tabs of one line: 1,000,000 rows against 10,000.
    for (bool inspections : {false, true}) {
        const qint64 large = lineGroupsTab(1000000, inspections);
        const qint64 small = lineGroupsTab(10000, inspections);
        // Guards the division when the small time rounds down to 0 microseconds.
        std::printf("line %s tab: %.2f times the small database's\n",
                    inspections ? "inspections" : "repairs",
                    small > 0 ? double(large) / double(small) : 0.0);
    }
    return 0;
}
