// Times the repairs module on 100,000 machines with 1,000,000 repairs: opening it (first
// rows shown), the totals of the list print over all rows, reading the rest of the rows,
// and a kind filter.
// Run with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench/support/BenchHome.h"
#include "core/DMMaszynyUnit.h"
#include "core/NewDatabase.h"
#include "core/uConst.h"
#include "framework/TxDataSet.h"
#include "platform/db/Connection.h"
#include "repairs/NaprawyFrameUnit.h"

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
        QElapsedTimer fill;
        fill.start();
        db.executeScript(
            QStringLiteral("BEGIN;") + bench::Series(100000) +
            QStringLiteral("INSERT INTO MASZYNY (kod_mas, nazwa_mas, rodzaj_mas) SELECT 'K' || n, "
                           "'Maszyna ' || (n * 7919 % 100000), n % 4 FROM s;") +
            bench::Series(1000000) +
            QStringLiteral("INSERT INTO NAPRAWY (id_mas_nap, wykonano_nap, data_naprawy_nap, "
                           "data_uszkodzenia_nap, koszt_nap, czas_nap, czas_pos_nap) SELECT 1 + n "
                           "% 100000, CASE WHEN n % 97 = 0 THEN 'NIE' ELSE 'TAK' END, "
                           "'2024-02-01 10:00:00', '2024-02-01 08:00:00', n % 500, n % 90, "
                           "n % 300 FROM s;") +
            // The dictionaries the repairs point to hold some rows, as in use: statistics of
            // one-row tables lead SQLite to scan the repairs through an index and sort them
            // all before the first row.
            bench::Series(40) +
            QStringLiteral("INSERT INTO PRACOWNICY (kod_pra, nazwisko_pra) SELECT 'P' || n, "
                           "'Nazwisko ' || n FROM s;") +
            bench::Series(30) +
            QStringLiteral("INSERT INTO KONTRAHENCI (kod_knt, nazwa_knt) SELECT 'K' || n, "
                           "'Firma ' || n FROM s;") +
            bench::Series(10) +
            QStringLiteral("INSERT INTO GRUPA (nazwa_gru) SELECT 'GRUPA ' || n FROM s;") +
            QStringLiteral("COMMIT; ANALYZE;"));
        std::printf("database filled in %lld ms\n", static_cast<long long>(fill.elapsed()));
    }
    auto dm = std::make_unique<core::TDMMaszyny>();
    core::DMMaszyny = dm.get();
    dm->DataModuleCreate();

    QWidget panel;
    panel.resize(1280, 800);
    QElapsedTimer timer;
    timer.start();
    auto* frame = new repairs::TNaprawyFrame(&panel);
    report("open (first rows)", timer, frame->qNapNaprawy->FetchedCount());

    timer.restart();
    const QString totals =
        repairs::RepairTotalsText(repairs::RepairListFromPart(*frame->qNapNaprawy));
    report("totals over all rows", timer, frame->qNapNaprawy->FetchedCount());

    // The rest of the rows, read in slices while the list can be used.
    timer.restart();
    while (frame->qNapNaprawy->Fetching())
        QCoreApplication::processEvents();
    report("all rows read", timer, frame->qNapNaprawy->FetchedCount());
    std::printf("%s\n", qPrintable(totals.section(QLatin1Char('\n'), 0, 0)));

    timer.restart();
    frame->grRodzaj->button(3)->click();
    QCoreApplication::processEvents();
    report("kind filter (first rows)", timer, frame->qNapNaprawy->FetchedCount());
    delete frame;
    dm.reset();
    core::DMMaszyny = nullptr;
    return 0;
}
