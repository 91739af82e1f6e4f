#pragma once

#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

// What a window left alone costs: the event loop runs for a while with a 10 ms timer beside
// whatever the window does, and the meter reports the processor time the program used (user
// and system ticks, so that other programs' load does not count) as a share of one core, and
// the longest time the event loop could not serve that timer (how late it fired at worst:
// the longest stretch the thread spent away from its event loop, give or take the timer's
// own slack).
namespace bench {

class IdleMeter {
public:
    struct Figures {
        double seconds = 0;
        double cpuMs = 0;
        double coreShare = 0;  // per cent of one core
        double longestStretchMs = 0;
    };

    // Runs the event loop for seconds; work, when given, runs from it every everyMs (the
    // first time after everyMs), and its time counts like the rest.
    static Figures run(double seconds, const std::function<void()>& work = {}, int everyMs = 0) {
        QObject owner;
        QTimer beat(&owner);
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(kBeatMs);
        QElapsedTimer sinceBeat;
        qint64 worst = 0;
        QObject::connect(&beat, &QTimer::timeout, &owner, [&] {
            worst = std::max(worst, sinceBeat.nsecsElapsed() - kBeatMs * 1000000LL);
            sinceBeat.start();
        });
        QTimer worker(&owner);
        if (work) {
            worker.setInterval(everyMs);
            QObject::connect(&worker, &QTimer::timeout, &owner, work);
            worker.start();
        }
        const double startCpu = cpuMs();
        QElapsedTimer wall;
        wall.start();
        sinceBeat.start();
        beat.start();
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &loop,
                           &QEventLoop::quit);
        loop.exec();
        Figures figures;
        figures.seconds = static_cast<double>(wall.elapsed()) / 1000.0;
        figures.cpuMs = cpuMs() - startCpu;
        figures.coreShare = 100.0 * figures.cpuMs / (figures.seconds * 1000.0);
        figures.longestStretchMs = static_cast<double>(std::max<qint64>(0, worst)) / 1e6;
        return figures;
    }

    static void print(const char* what, const Figures& f) {
        std::printf("%-44s %6.0f s  cpu %8.0f ms  %6.2f %% of a core  longest stretch %7.1f ms\n",
                    what, f.seconds, f.cpuMs, f.coreShare, f.longestStretchMs);
        std::fflush(stdout);
    }

    // The program's processor time so far (user and system), in milliseconds.
    static double cpuMs() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0) +
               (static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0);
    }

    // How long the run lasts: the first argument "--seconds=N" (the five minutes by
    // default; shorter for a quick look).
    static double secondsFromArguments(double byDefault = 300) {
        for (const QString& arg : QCoreApplication::arguments()) {
            if (arg.startsWith(QLatin1String("--seconds=")))
                return arg.mid(10).toDouble();
        }
        return byDefault;
    }

private:
    static constexpr int kBeatMs = 10;
};

}  // namespace bench
