// The notifications module on N notifications (300,000 by default) while another
// workstation writes every 2 s (its own connection on a thread of its own, waiting up to the
// program's 10 s for the lock): a title click on "Opis", an order no index gives, and back on
// the list's own order; a timed refresh after a write, and one under another workstation's
// lock held 15 s; then title clicks on "Data Dodania", another order no index gives. For each: the
// writer's longest wait, the longest time the window's thread stayed away from its event loop, when
// the first rows in the new order were shown and when the whole list was read. Beside them, as they
// were read before (in the same run): one statement reading the list in its own order, and the one
// statement of the "Opis" order with its ORDER BY read on the window's thread. Then the start-up
// window "Komunikaty i Powiadomienia": its load as the window's thread waits for it (the first
// slice) and the rest read from the event loop, beside the whole read at once; then with nothing
// due. Each prints its figures side by side, with the process's peak memory so far. A measurement,
// not a test:
//   zelm_bench_notifications_order [--notifications=300000]
// Run with QT_QPA_PLATFORM=offscreen.
#include <sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "bench/support/BenchHome.h"
#include "bench/support/PeakMemory.h"
#include "calendar/KomunikatyFormUnit.h"
#include "calendar/bench/NotificationsModuleBench.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/bench/OrderBench.h"
#include "platform/db/Connection.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = bench::ArgumentValue("notifications", 300000);
    const bench::BenchHome home;
    const QString path = home.databasePath();
    bench::FillNotifications(path, count, bench::Descriptions::Shuffled);
    int boxes = 0;
    core::SetAlertHook([&boxes](int, const QString&, const QString&) {
        ++boxes;
        return core::AlertOk;
    });
    bench::NotificationsModule module;
    auto& dm = module.dm;
    calendar::TPowiadomieniaFrame* frame = module.open();
    frame->Timer1->stop();
    TxDataSet* list = frame->qPowPowiadomienia;
    while (list->Fetching())
        QCoreApplication::processEvents();
    std::printf("%d notifications, %d rows listed (load: %s)\n", count, list->FetchedCount(),
                qPrintable(QString::fromLatin1(qgetenv("ZELM_BENCH_LOAD"))));

    // One statement reading the list in its own order, as the reference of the whole read.
    const QString statement = frame->rdPowiadomienia->MainStatement();
    {
        QElapsedTimer t;
        t.start();
        const auto rows = dm->ADOConnection.select(statement).rows.size();
        std::printf("one statement in the list's own order: %zu rows in %lld ms\n", rows,
                    static_cast<long long>(t.elapsed()));
    }
    const QString ownField = frame->dbgPowiadomienia->FieldName();
    const int own = frame->dbgPowiadomienia->ColumnIndex(ownField);
    const int opis = frame->dbgPowiadomienia->ColumnIndex(QStringLiteral("opis_pow"));
    const int added = frame->dbgPowiadomienia->ColumnIndex(QStringLiteral("data_dodania_pow"));
    {
        const bench::Figures whole = bench::Measure(list, [&] { frame->RefreshList(0); });
        bench::Print("refresh in the list's own order (no writer)", whole, 0);
    }

    bench::Writer writer(path,
                         "UPDATE POWIADOMIENIA SET czestotliwosc_pow = 3 - czestotliwosc_pow "
                         "WHERE id_pow = 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    writer.takeLongest();
    {
        // Before: the one statement of that order, read whole on the window's thread.
        platform::db::PagedSelect byOpis = *list->PagedSelect();
        byOpis.keys = {platform::db::PagedSelect::Key{QStringLiteral("opis_pow"), true}};
        const bench::Figures f = bench::MeasureOneStatement(dm->ADOConnection, byOpis.statement());
        bench::Print("before: Opis as one statement on the window's thread", f,
                     writer.takeLongest());
    }
    // Each case from the event loop; a timed refresh once the writer's last write is in.
    const struct {
        const char* name;
        bool afterAWrite;
        std::function<void()> action;
    } cases[] = {
        {"title click on Opis", false, [&] { frame->dbgPowiadomienia->TitleClick(opis); }},
        {"title click on Opis again (descending)", false,
         [&] { frame->dbgPowiadomienia->TitleClick(opis); }},
        {"timed refresh after a write (Opis)", true, [&] { frame->Timer1Timer(); }},
        {"title click back on the list's own order", false,
         [&] { frame->dbgPowiadomienia->TitleClick(own); }},
        {"timed refresh after a write (own order)", true, [&] { frame->Timer1Timer(); }},
        {"title click on Data Dodania", false, [&] { frame->dbgPowiadomienia->TitleClick(added); }},
        {"title click on Data Dodania again (descending)", false,
         [&] { frame->dbgPowiadomienia->TitleClick(added); }},
    };
    for (const auto& c : cases) {
        if (c.afterAWrite) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2100));
            writer.takeLongest();
        }
        const bench::Figures f = bench::Measure(list, c.action);
        bench::Print(c.name, f, writer.takeLongest());
        if (list->KeptEarlierRows())
            std::printf("  kept its earlier rows\n");
    }
    std::printf("writes that failed: %d\n", writer.failed());

    // Under another workstation's lock held 15 s: the refresh tries briefly and keeps its rows.
    {
        sqlite3* lock = nullptr;
        sqlite3_open(path.toUtf8().constData(), &lock);
        sqlite3_exec(lock, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        const int rows = list->FetchedCount();
        boxes = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        const bench::Figures f = bench::Measure(
            list, [&] { frame->Timer1Timer(); }, 3000);
        bench::Print("timed refresh under a lock", f, 0);
        std::printf("  rows before %d, after %d, boxes %d, kept earlier rows: %s\n", rows,
                    list->FetchedCount(), boxes, list->KeptEarlierRows() ? "yes" : "no");
        sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(lock);
    }
    // The start-up window, from the event loop: before, every due notification read and
    // listed at once on the window's thread; now, its load to the first slice and the rest
    // from the event loop.
    const auto startUpWindow = [](const char* name, bool atOnce) {
        calendar::TKomunikatyForm window;
        bench::Heartbeat beat;
        QElapsedTimer t;
        qint64 load = 0;
        int loaded = 0;
        qint64 whole = 0;
        double cpuAtStart = 0;
        double cpu = 0;
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (!window.ReadingNotifications()) {
                whole = t.elapsed();
                cpu = bench::ProcessCpuMs() - cpuAtStart;
                loop.quit();
            }
        });
        QTimer::singleShot(0, &loop, [&] {
            t.start();
            cpuAtStart = bench::ProcessCpuMs();
            beat.start();
            window.LoadEntries();
            if (atOnce)
                window.FinishNotifications();
            load = t.elapsed();
            loaded = window.lvPowiadomienia->topLevelItemCount();
            window.ShowWindow();
            check.start(1);
        });
        loop.exec();
        std::printf(
            "start-up window, %s: load %lld ms (%d listed), longest stretch %.0f ms, all %d "
            "listed after %lld ms, cpu %.1f ms, peak %.0f MB\n",
            name, static_cast<long long>(load), loaded, beat.worstMs(),
            window.lvPowiadomienia->topLevelItemCount(), static_cast<long long>(whole), cpu,
            bench::PeakMemoryMb());
    };
    startUpWindow("before (all at once)", true);
    startUpWindow("now", false);
    // Nothing due: every notification acknowledged today.
    dm->ADOConnection.execute(QStringLiteral("UPDATE POWIADOMIENIA SET data_zaznaczenia_pow = ") +
                              core::DateLiteral(QDate::currentDate()));
    startUpWindow("nothing due", false);
    return 0;
}
