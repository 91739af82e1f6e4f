// The notifications module on N notifications (300,000 by default) while another
// workstation writes every 2 s (its own connection on a thread of its own, waiting up to the
// program's 10 s for the lock): a title click on "Opis", an order no index gives, and back on
// the list's own order; a timed refresh after a write, and one under another workstation's
// lock held 15 s. For each: the writer's longest wait, the longest time the window's thread
// stayed away from its event loop, when the first rows in the new order were shown and when
// the whole list was read. Also one statement reading the list in its own order, to compare
// the whole read with. A measurement, not a test:
//   zelm_bench_notifications_order [--notifications=300000]
// Run with QT_QPA_PLATFORM=offscreen.
#include <sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "bench/support/BenchHome.h"
#include "calendar/PowiadomieniaFrameUnit.h"
#include "calendar/uPowiadomienia.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseStatistics.h"
#include "core/MessageHooks.h"
#include "core/NewDatabase.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/db/Connection.h"

namespace {

int argumentValue(const char* name, int byDefault) {
    const QString prefix = QStringLiteral("--%1=").arg(QLatin1String(name));
    for (const QString& arg : QCoreApplication::arguments()) {
        if (arg.startsWith(prefix))
            return arg.mid(prefix.size()).toInt();
    }
    return byDefault;
}

// Another workstation changing one row every 2 s (a value that really changes: a write of the
// same value changes nothing for the others); the longest a write waited for the lock.
class Writer {
public:
    explicit Writer(const QString& path) {
        m_thread = std::thread([this, path] {
            sqlite3* db = nullptr;
            sqlite3_open(path.toUtf8().constData(), &db);
            sqlite3_busy_timeout(db, platform::db::Connection::DefaultBusyTimeoutMs);
            while (!m_stop) {
                QElapsedTimer timer;
                timer.start();
                const int rc = sqlite3_exec(db,
                                            "UPDATE POWIADOMIENIA SET czestotliwosc_pow = 3 "
                                            "- czestotliwosc_pow WHERE id_pow = 1",
                                            nullptr, nullptr, nullptr);
                const qint64 waited = timer.elapsed();
                m_longest = std::max<qint64>(m_longest, waited);
                if (rc != SQLITE_OK)
                    ++m_failed;
                for (int i = 0; i < 20 && !m_stop; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            sqlite3_close(db);
        });
    }
    ~Writer() {
        m_stop = true;
        m_thread.join();
    }
    // The longest wait since the last call, and the writes that failed.
    qint64 takeLongest() { return m_longest.exchange(0); }
    int failed() const { return m_failed; }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_longest{0};
    std::atomic<int> m_failed{0};
};

struct Figures {
    double stretchMs = 0;
    double firstRowsMs = -1;
    double wholeMs = -1;
};

// Runs action from the event loop and the loop on until the list has shown new rows and read
// them all (or untilMs passed), with a 10 ms timer measuring how late the loop served it.
Figures measure(TxDataSet* list, const std::function<void()>& action, int untilMs = 120000) {
    Figures f;
    QElapsedTimer clock;
    QElapsedTimer sinceBeat;
    qint64 worst = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(10);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        worst = std::max(worst, sinceBeat.nsecsElapsed() - 10000000LL);
        sinceBeat.start();
    });
    const auto shown = QObject::connect(list, &TxDataSet::AfterOpen, [&] {
        if (f.firstRowsMs < 0)
            f.firstRowsMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    });
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (f.firstRowsMs >= 0 && !list->Fetching() && f.wholeMs < 0)
            f.wholeMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (f.wholeMs >= 0 && clock.elapsed() > f.wholeMs + 300)
            loop.quit();
        if (clock.elapsed() > untilMs)
            loop.quit();
    });
    QTimer::singleShot(0, &loop, [&] {
        clock.start();
        sinceBeat.start();
        beat.start();
        check.start(1);
        action();
    });
    loop.exec();
    QObject::disconnect(shown);
    f.stretchMs = static_cast<double>(std::max<qint64>(0, worst)) / 1e6;
    return f;
}

void print(const char* what, const Figures& f, qint64 writerMs) {
    std::printf(
        "%-46s writer waited %6lld ms  stretch %7.1f ms  first rows %8.1f ms  whole %8.1f ms\n",
        what, static_cast<long long>(writerMs), f.stretchMs, f.firstRowsMs, f.wholeMs);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argumentValue("notifications", 300000);
    const bench::BenchHome home;
    const QString path = home.databasePath();
    {
        platform::db::Connection db;
        db.open(path);
        db.executeScript(
            QStringLiteral("BEGIN;") + bench::Series(1000) +
            QStringLiteral("INSERT INTO MASZYNY (kod_mas, nazwa_mas) SELECT 'K' || n, 'Maszyna "
                           "' || n FROM s;") +
            bench::Series(count) +
            QStringLiteral(
                "INSERT INTO POWIADOMIENIA (opis_pow, data_dodania_pow, data_start_pow, "
                "data_zdarzenia_pow, czestotliwosc_pow, id_cpo_pow, zawsze_pow, "
                "data_zaznaczenia_pow, id_spo_pow, id_tpo_pow) SELECT 'Powiadomienie ' || "
                "((n * 7919) % 100003), date('now', '-400 days', '+' || (n * 7 % 730) || ' days'), "
                "date('now', '-380 days', '+' || (n * 7 % 730) || ' days'), date('now', "
                "'-365 days', '+' || (n * 7 % 730) || ' days'), n % 4, CASE WHEN n % 4 = 0 THEN 4 "
                "ELSE 1 + n % 3 END, CASE WHEN n % 10 < 6 THEN 1 ELSE 0 END, date('now', "
                "'-1 day'), CASE WHEN n % 10 = 0 THEN 2 ELSE 1 END, 1 + n % 15 FROM s;") +
            bench::Series(count / 2) +
            QStringLiteral("INSERT INTO MAS2POW (id_mas_m2p, id_pow_m2p) SELECT 1 + n % 1000, "
                           "2 * n FROM s; COMMIT;"));
        core::UpdateSchema(db);
        core::RefreshStatistics(db);
    }
    int boxes = 0;
    core::SetAlertHook([&boxes](int, const QString&, const QString&) {
        ++boxes;
        return core::AlertOk;
    });
    auto dm = std::make_unique<core::TDMMaszyny>();
    core::DMMaszyny = dm.get();
    dm->DataModuleCreate();

    QWidget panel;
    panel.resize(1280, 680);
    panel.show();
    auto* frame = new calendar::TPowiadomieniaFrame(&panel);
    frame->resize(panel.size());
    frame->show();
    frame->Timer1->stop();
    TxDataSet* list = frame->qPowPowiadomienia;
    while (list->Fetching())
        QCoreApplication::processEvents();
    std::printf("%d notifications, %d rows listed\n", count, list->FetchedCount());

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
    {
        const Figures whole = measure(list, [&] { frame->RefreshList(0); });
        print("refresh in the list's own order (no writer)", whole, 0);
    }

    Writer writer(path);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    writer.takeLongest();
    {
        const Figures f = measure(list, [&] { frame->dbgPowiadomienia->TitleClick(opis); });
        print("title click on Opis", f, writer.takeLongest());
    }
    {
        const Figures f = measure(list, [&] { frame->dbgPowiadomienia->TitleClick(opis); });
        print("title click on Opis again (descending)", f, writer.takeLongest());
    }
    {
        // After the writer's last write the minute's refresh reads.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        writer.takeLongest();
        const Figures f = measure(list, [&] { frame->Timer1Timer(); });
        print("timed refresh after a write (Opis)", f, writer.takeLongest());
    }
    {
        const Figures f = measure(list, [&] { frame->dbgPowiadomienia->TitleClick(own); });
        print("title click back on the list's own order", f, writer.takeLongest());
    }
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        writer.takeLongest();
        const Figures f = measure(list, [&] { frame->Timer1Timer(); });
        print("timed refresh after a write (own order)", f, writer.takeLongest());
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
        const Figures f = measure(
            list, [&] { frame->Timer1Timer(); }, 3000);
        print("timed refresh under a lock", f, 0);
        std::printf("  rows before %d, after %d, boxes %d, kept earlier rows: %s\n", rows,
                    list->FetchedCount(), boxes, list->KeptEarlierRows() ? "yes" : "no");
        sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(lock);
    }
    // The start-up window's due notifications: read and tested on the window's thread.
    {
        QElapsedTimer t;
        t.start();
        const int due = static_cast<int>(calendar::DueNotifications(QDate::currentDate()).size());
        std::printf("start-up window: %d due notifications read in %lld ms\n", due,
                    static_cast<long long>(t.elapsed()));
    }
    delete frame;
    dm.reset();
    core::DMMaszyny = nullptr;
    return 0;
}
