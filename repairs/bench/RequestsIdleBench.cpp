// What the list of all requests costs left open on 300,000 requests with its minute's
// refresh on: (a) while nobody writes, (b) while another workstation adds one request a
// minute, so that every refresh reads. For each: the share of a core the program used, the
// longest time its thread stayed away from the event loop, and the first rows of each timed
// refresh (and of the opening). A measurement, not a test:
//   zelm_bench_requests_idle [--requests=300000] [--seconds=300]
// (--seconds shortens each of the two runs; the refresh stays at its minute). Run with
// QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "bench/support/BenchHome.h"
#include "bench/support/IdleMeter.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseStatistics.h"
#include "core/NewDatabase.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "platform/db/Connection.h"
#include "repairs/ufmZgl2Lst.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int count = 300000;
    for (const QString& arg : QCoreApplication::arguments()) {
        if (arg.startsWith(QLatin1String("--requests=")))
            count = arg.mid(11).toInt();
    }
    const double seconds = bench::IdleMeter::secondsFromArguments();
    const bench::BenchHome home;
    const QString path = home.databasePath();
    {
        platform::db::Connection db;
        db.open(path);
        QElapsedTimer fill;
        fill.start();
        db.executeScript(
            QStringLiteral("BEGIN;") + bench::Series(10000) +
            QStringLiteral("INSERT INTO MASZYNY (kod_mas, nazwa_mas, rodzaj_mas, "
                           "nr_inwentarzowy_mas) SELECT 'K' || n, 'Maszyna ' || n, n % 4, "
                           "'INW' || n FROM s;") +
            bench::Series(count) +
            QStringLiteral("INSERT INTO ZGLOSZENIE (id_mas_zgl, kod_mas_zgl, nazwa_mas_zgl, "
                           "nr_zgloszenia_zgl, typ_zgl, data_biezaca_zgl, prac_zglaszajacy_zgl, "
                           "opis_zgl, lokalizacja_mas_zgl) SELECT 1 + n % 10000, 'K' || (1 + n "
                           "% 10000), 'Maszyna ' || (1 + n % 10000), n, n % 2, date('2020-01-01', "
                           "'+' || (n % 2000) || ' days'), 'Kowalski Jan', 'Opis ' || n, 'Hala' "
                           "FROM s;") +
            QStringLiteral("COMMIT;"));
        // As the program's start leaves it.
        core::UpdateSchema(db);
        core::RefreshStatistics(db);
        std::printf("%d requests filled in %lld ms (load: %s)\n", count,
                    static_cast<long long>(fill.elapsed()),
                    qPrintable(QString::fromLatin1(qgetenv("ZELM_BENCH_LOAD"))));
    }
    // The meter's own cost (its 10 ms timer), with no window open, for comparison.
    bench::IdleMeter::print("meter alone, no window",
                            bench::IdleMeter::run(std::min(seconds, 20.0)));
    auto dm = std::make_unique<core::TDMMaszyny>();
    core::DMMaszyny = dm.get();
    dm->DataModuleCreate();

    QWidget panel;
    panel.resize(1280, 680);
    panel.show();
    QElapsedTimer timer;
    timer.start();
    core::TStringMap params;
    auto* list = Interface::FrameSimple<repairs::TfmZgl2Lst>(&params, &panel);
    list->show();
    std::printf("open: first rows %lld ms (%d rows)\n", static_cast<long long>(timer.elapsed()),
                list->qMain->FetchedCount());
    while (list->qMain->Fetching())
        QCoreApplication::processEvents();
    std::printf("open: all %d rows read after %lld ms\n", list->qMain->FetchedCount(),
                static_cast<long long>(timer.elapsed()));

    int refreshes = 0;
    int reads = 0;
    double worstFirstRows = 0;
    QObject::disconnect(list->Timer1, &QTimer::timeout, list, nullptr);
    QObject::connect(list->qMain, &TxDataSet::AfterOpen, list, [&] { ++reads; });
    QObject::connect(list->Timer1, &QTimer::timeout, list, [&] {
        QElapsedTimer t;
        t.start();
        list->Timer1Timer();
        ++refreshes;
        worstFirstRows = std::max(worstFirstRows, static_cast<double>(t.nsecsElapsed()) / 1e6);
    });
    list->Timer1->start();

    const auto runCase = [&](const char* name, const std::function<void()>& write) {
        refreshes = 0;
        reads = 0;
        worstFirstRows = 0;
        const bench::IdleMeter::Figures f = bench::IdleMeter::run(seconds, write, 60000);
        char what[96];
        std::snprintf(what, sizeof what, "%d requests, %s", count, name);
        bench::IdleMeter::print(what, f);
        std::printf("  %d timed refreshes, %d read; first rows of a refresh at worst %.1f ms\n",
                    refreshes, reads, worstFirstRows);
        std::fflush(stdout);
    };
    runCase("(a) nobody writing", {});
    platform::db::Connection other;
    other.open(path);
    int added = 0;
    runCase("(b) one added a minute", [&] {
        other.execute(QStringLiteral("INSERT INTO ZGLOSZENIE (id_mas_zgl, kod_mas_zgl, "
                                     "nazwa_mas_zgl, nr_zgloszenia_zgl, typ_zgl, "
                                     "data_biezaca_zgl, opis_zgl) VALUES (1, 'K1', 'Maszyna 1', "
                                     "%1, 0, '%2', 'Nowe')")
                          .arg(1000000 + ++added)
                          .arg(QDate::currentDate().toString(Qt::ISODate)));
    });
    delete list;
    dm.reset();
    core::DMMaszyny = nullptr;
    return 0;
}
