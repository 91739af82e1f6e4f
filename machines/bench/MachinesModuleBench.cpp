// Times the machines module on 100,000 machines with 300,000 locations and 1,000,000
// repairs: opening it (first rows shown), a title-click sort and a one-letter search, and
// the machine picker.
// Run with QT_QPA_PLATFORM=offscreen; "--no-analyze" (or ZELM_BENCH_ANALYZE=0) leaves the
// database without the statistics of ANALYZE.
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>

#include "bench/support/BenchHome.h"
#include "core/DMMaszynyUnit.h"
#include "framework/TxDataSet.h"
#include "machines/ListaMaszynFormUnit.h"
#include "machines/MaszynyFrameUnit.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/Connection.h"
#include "platform/grid/XDBGrid.h"

namespace {

void report(const char* what, const QElapsedTimer& timer, int rows) {
    std::printf("%-28s %8lld ms  (%d rows)\n", what, static_cast<long long>(timer.elapsed()), rows);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bench::BenchHome home;
    const QString path = home.databasePath();
    {
        platform::db::Connection db;
        db.open(path);
        const auto series = bench::Series;
        QElapsedTimer fill;
        fill.start();
        db.executeScript(
            QStringLiteral("BEGIN;") + series(100000) +
            QStringLiteral("INSERT INTO MASZYNY (kod_mas, nazwa_mas, rodzaj_mas) SELECT 'K' || n, "
                           "'Maszyna ' || (n * 7919 % 100000), n % 4 FROM s;") +
            series(300000) +
            QStringLiteral("INSERT INTO LOKALIZACJE (id_mas_lok, miejsce_lok, stala_lok, "
                           "data_od_lok) SELECT 1 + n % 100000, 'Hala ' || (n % 50), 'Nie', "
                           "'2024-01-01' FROM s;") +
            series(1000000) +
            QStringLiteral("INSERT INTO NAPRAWY (id_mas_nap, wykonano_nap, "
                           "data_uszkodzenia_nap) SELECT 1 + n % 100000, CASE WHEN n % 97 = 0 "
                           "THEN 'NIE' ELSE 'TAK' END, '2024-02-01' FROM s;") +
            QStringLiteral("COMMIT;"));
        bench::AnalyzeIfAsked(
            db, !QCoreApplication::arguments().contains(QStringLiteral("--no-analyze")));
        std::printf("database filled in %lld ms\n", static_cast<long long>(fill.elapsed()));
    }
    auto dm = std::make_unique<core::TDMMaszyny>();
    core::DMMaszyny = dm.get();
    dm->DataModuleCreate();

    // The statement alone, without the list component and the grid, and its plan.
    const QString statement = QStringLiteral(
        "SELECT * FROM qMasMaszyny WHERE ( rodzaj_mas in ( 0, 1, 3 ) ) AND ( "
        "rodzaj_mas in ( 0, 1, 3) and wycofana = false ) ORDER BY kod_mas");
    const QString translated = dm->ADOConnection.translate(statement);
    std::printf("%s\n", qPrintable(translated));
    {
        sqlite3_stmt* plan = nullptr;
        sqlite3_prepare_v2(dm->ADOConnection.handle(),
                           ("EXPLAIN QUERY PLAN " + translated).toUtf8().constData(), -1, &plan,
                           nullptr);
        while (plan && sqlite3_step(plan) == SQLITE_ROW)
            std::printf("  %s\n", reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
        sqlite3_finalize(plan);
    }
    QElapsedTimer query;
    query.start();
    const auto rows = dm->ADOConnection.select(statement);
    report("statement alone", query, static_cast<int>(rows.rows.size()));

    QWidget panel;
    panel.resize(1280, 800);
    QElapsedTimer timer;
    timer.start();
    auto* frame = new TMaszynyFrame(&panel);
    report("open (first rows)", timer, frame->qMasMaszyny->FetchedCount());

    // The rest of the rows, read in slices while the list can be used.
    timer.restart();
    while (frame->qMasMaszyny->Fetching())
        QCoreApplication::processEvents();
    report("all rows read", timer, frame->qMasMaszyny->FetchedCount());

    // The current machine lies deep in the new order: the first rows are shown at once and
    // the machine becomes current again once its row is read.
    const QString current = frame->qMasMaszyny->FieldText(QStringLiteral("kod_mas"));
    timer.restart();
    frame->dbgMaszyny->TitleClick(1);
    QCoreApplication::processEvents();
    report("title click (first rows)", timer, frame->qMasMaszyny->FetchedCount());
    std::printf("  %s\n", qPrintable(frame->qMasMaszyny->Sql()));
    timer.restart();
    while (frame->qMasMaszyny->Fetching())
        QCoreApplication::processEvents();
    report("title click (rest read)", timer, frame->qMasMaszyny->FetchedCount());
    std::printf("current machine kept: %s\n",
                frame->qMasMaszyny->FieldText(QStringLiteral("kod_mas")) == current ? "yes" : "no");

    frame->xcbSzukaj->setCurrentIndex(frame->xcbSzukaj->findData(QStringLiteral("kod_mas")));
    timer.restart();
    frame->xeditSzukaj->setText(QStringLiteral("K"));
    QCoreApplication::processEvents();
    report("one-letter search (first)", timer, frame->qMasMaszyny->FetchedCount());
    timer.restart();
    while (frame->qMasMaszyny->Fetching())
        QCoreApplication::processEvents();
    report("one-letter search (rest)", timer, frame->qMasMaszyny->FetchedCount());

    timer.restart();
    frame->xeditSzukaj->setText(QStringLiteral("K9"));
    report("two-letter search (first)", timer, frame->qMasMaszyny->FetchedCount());
    delete frame;

    // The machine picker "Wybierz Urządzenie" to its first painted rows.
    timer.restart();
    {
        TListaMaszynForm picker;
        picker.show();
        picker.dbgLista->repaint();
        report("machine picker (first rows)", timer, picker.qListaMaszyn->FetchedCount());
        std::printf("  %s\n", qPrintable(picker.qListaMaszyn->Sql()));
    }
    dm.reset();
    core::DMMaszyny = nullptr;
    return 0;
}
