// What the notifications module costs left open on 30,000 or 300,000 notifications with its
// minute's refresh on: (a) while nobody writes, (b) while another workstation adds one
// notification a minute, so that every refresh reads. For each: the share of a core the
// program used, the longest time its thread stayed away from the event loop, and the first
// rows of each timed refresh (and of the opening). A measurement, not a test:
//   zelm_bench_notifications_idle [--notifications=30000] [--seconds=300]
// (--seconds shortens each of the two runs; the refresh stays at its minute). Run with
// QT_QPA_PLATFORM=offscreen.
#include <sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "bench/support/BenchHome.h"
#include "bench/support/IdleMeter.h"
#include "calendar/bench/NotificationsModuleBench.h"
#include "framework/TxDataSet.h"
#include "platform/db/Connection.h"

namespace {

void printPlan(platform::db::Connection& db, const QString& jet) {
    const QString sql = db.translate(jet);
    std::printf("  %s\n", qPrintable(sql));
    sqlite3_stmt* plan = nullptr;
    sqlite3_prepare_v2(db.handle(), ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &plan,
                       nullptr);
    while (plan && sqlite3_step(plan) == SQLITE_ROW)
        std::printf("    plan: %s\n", reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
    sqlite3_finalize(plan);
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = bench::ArgumentValue("notifications", 30000);
    const double seconds = bench::IdleMeter::secondsFromArguments();
    const bench::BenchHome home;
    const QString path = home.databasePath();
    {
        QElapsedTimer fill;
        fill.start();
        bench::FillNotifications(path, count, bench::Descriptions::InOrder);
        std::printf("%d notifications filled in %lld ms (load: %s)\n", count,
                    static_cast<long long>(fill.elapsed()),
                    qPrintable(QString::fromLatin1(qgetenv("ZELM_BENCH_LOAD"))));
    }
    // The meter's own cost (its 10 ms timer), with no window open, for comparison.
    bench::IdleMeter::print("meter alone, no window",
                            bench::IdleMeter::run(std::min(seconds, 20.0)));
    bench::NotificationsModule module;
    auto& dm = module.dm;
    QElapsedTimer timer;
    timer.start();
    calendar::TPowiadomieniaFrame* frame = module.open();
    std::printf("open: first rows %lld ms (%d rows)\n", static_cast<long long>(timer.elapsed()),
                frame->qPowPowiadomienia->FetchedCount());
    if (frame->qPowPowiadomienia->PagedSelect()) {
        std::printf("page statement:\n");
        printPlan(dm->ADOConnection, frame->qPowPowiadomienia->PagedSelect()->statement());
    }
    while (frame->qPowPowiadomienia->Fetching())
        QCoreApplication::processEvents();
    std::printf("open: all %d rows read after %lld ms\n", frame->qPowPowiadomienia->FetchedCount(),
                static_cast<long long>(timer.elapsed()));

    // The minute's refresh, timed to its first rows.
    int refreshes = 0;
    int reads = 0;
    double worstFirstRows = 0;
    QObject::disconnect(frame->Timer1, &QTimer::timeout, frame, nullptr);
    QObject::connect(frame->qPowPowiadomienia, &TxDataSet::AfterOpen, frame, [&] { ++reads; });
    QObject::connect(frame->Timer1, &QTimer::timeout, frame, [&] {
        QElapsedTimer t;
        t.start();
        frame->Timer1Timer();
        ++refreshes;
        worstFirstRows = std::max(worstFirstRows, static_cast<double>(t.nsecsElapsed()) / 1e6);
    });
    frame->Timer1->start();

    const auto runCase = [&](const char* name, const std::function<void()>& write) {
        refreshes = 0;
        reads = 0;
        worstFirstRows = 0;
        const bench::IdleMeter::Figures f = bench::IdleMeter::run(seconds, write, 60000);
        char what[96];
        std::snprintf(what, sizeof what, "%d notifications, %s", count, name);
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
        const QDate today = QDate::currentDate();
        other.execute(
            QStringLiteral("INSERT INTO POWIADOMIENIA (opis_pow, data_dodania_pow, "
                           "data_start_pow, data_zdarzenia_pow, id_cpo_pow, "
                           "id_spo_pow, id_tpo_pow) VALUES ('Dodane %1', '%2', "
                           "'%2', '%3', 4, 1, 1)")
                .arg(++added)
                .arg(today.toString(Qt::ISODate), today.addDays(7).toString(Qt::ISODate)));
    });
    return 0;
}
