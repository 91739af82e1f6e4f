#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/UserSession.h"
#include "framework/TxDataSet.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "platform/db/StatementFaults.h"
#include "platform/ui/ModalSeam.h"
#include "tests/support/CountedTime.h"

namespace zelmtest {

// What one view of the program shows after a step: its rows as texts, or that it says it was
// not read, or that it is closed (a list neither read nor saying it was not); read: it was
// read (or left not read) during the step.
struct ViewState {
    bool notRead = false;
    QStringList rows;
    bool read = false;
    bool closed = false;
};
using Views = std::map<QString, ViewState>;

// A list's view: its rows (every field's text, joined), not read as its grids say.
inline ViewState ListView(const TxDataSet* list) {
    ViewState view;
    if (!list)
        return view;
    view.notRead = list->NotRead();
    view.closed = !list->Active() && !view.notRead;
    const QStringList names = list->Result()->names;
    for (int row = 0; row < list->RecordCount(); ++row) {
        QStringList cells;
        for (const QString& name : names)
            cells << list->Text(row, name);
        view.rows << cells.join(QLatin1Char('|'));
    }
    return view;
}

// Tells which of the lists were read since the last call: each one's opening or failure.
class ReadsSeen {
public:
    void watch(const QString& name, TxDataSet* list) {
        if (!list)
            return;
        QObject::connect(list, &TxDataSet::AfterOpen, list, [this, name] { m_read.insert(name); });
        QObject::connect(list, &TxDataSet::ReadNotWhole, list,
                         [this, name] { m_read.insert(name); });
    }
    // The views of the lists watched, each marked read when it was.
    void mark(Views& views) {
        for (auto& [name, view] : views)
            view.read = view.read || m_read.contains(name);
        m_read.clear();
    }

private:
    QSet<QString> m_read;
};

// A scenario of a clerk's day, run once without a fault and then once for every statement
// it runs with that statement failing, as another workstation's lock and as a damaged page
// (platform::db::StatementFaults), once only or lasting over the next step too.
struct FaultSweep {
    struct Step {
        QString name;
        std::function<void()> act;
        // The step writes: a fault that refuses its write leaves the data as it was, so the
        // later steps show what the clean run showed only where that write did not reach.
        bool writes = false;
    };
    // Brings the program to the scenario's start, each run alike (the same database, a
    // connection opened afresh, the same windows); the statements are counted from its end.
    std::function<void()> start;
    std::vector<Step> steps;
    // What every view shows now (see ViewState); the views marked read were read during the
    // step just ended.
    std::function<Views()> views;
    // Ends a run: closes what it opened.
    std::function<void()> finish;
    // A row that a write the fault refused or left to be withdrawn later may bring into a view
    // (a document whose cancel has to wait), allowed after such a fault; null: none is.
    std::function<bool(const QString& view, const QString& row)> mayFollowWrite;
    // Whether the scenario stopped (its login or its module's opening failed), asked after
    // each step: once the fault has ended, such a run is brought again, without a fault, to
    // where the run without one stood after that step, and compared from there.
    std::function<bool()> stopped;
    // The texts of the message boxes shown since the last call: a step in which a statement
    // failed tells its cause exactly once, a step in which none failed tells none. Null: not
    // checked.
    std::function<QStringList()> told;
    // The restriction sites (by their names, core::NoteRestrictionSite) the run without a fault
    // reaches.
    QStringList sites;
};

// Which runs of a sweep one test case makes, so that the cases of one scenario run side by
// side: the kinds of fault; a statement failing once, or lasting (it and every later one
// fail until the end of the step after the one it falls in); the statements whose number n
// has (n - 1) % parts == part.
struct SweepShare {
    std::vector<platform::db::StatementFaults::Kind> kinds = {
        platform::db::StatementFaults::Kind::Busy, platform::db::StatementFaults::Kind::Damaged};
    bool single = true;
    bool lasting = false;
    int part = 0;
    int parts = 1;
};

struct SweepResult {
    int statements = 0;
    int runs = 0;
    qint64 ms = 0;
    // How many failures the actions let out to the event loop (told there), and the first
    // few of them: the step and the failure's text.
    int letOut = 0;
    QStringList letOutAt;
    // What broke the rule, one line per view and step: the fault, its statement, the step.
    QStringList broken;
    // The restriction sites (core::NoteRestrictionSite) the run without a fault reached.
    QStringList sitesReached;
};

namespace sweepdetail {

// What a step of a run with a fault told: how many statements failed in it, how many boxes
// told the fault's cause, whether a list it read was left not read, whether the scenario
// stopped.
struct StepTold {
    int failed = 0;
    int boxes = 0;
    bool notRead = false;
    bool stopped = false;
};

// The statements' texts without their numbers (a temporary trigger's serial), brackets, blanks
// and order, to tell whether two runs took the same way: every one of them, the keyset pages
// read from the event loop too (on counted time a run reads as many before a click as another).
// numbers: the number (from 1) of each statement kept.
inline QStringList shapes(const QStringList& statements, std::vector<int>* numbers = nullptr) {
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    QStringList shaped;
    int number = 0;
    for (const QString& statement : statements) {
        ++number;
        // A list read whole or as its first page: the same conditions, bracketed otherwise.
        QString shape = QString(statement).replace(digits, QStringLiteral("#"));
        shape.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char(' '));
        shape = shape.left(shape.indexOf(QLatin1String("ORDERBY")));
        shaped << shape;
        if (numbers)
            numbers->push_back(number);
    }
    return shaped;
}

// ZELM_SWEEP_JITTER set (milliseconds): the connection pauses now and then for up to that
// long while it runs a statement, as on a busy machine, to show that the runs of a sweep take
// their statements alike whatever the load.
inline int jitterProgress(void* most) {
    static std::mt19937 random(std::random_device{}());
    if (random() % 16 == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(
            random() % (static_cast<unsigned>(*static_cast<int*>(most)) * 1000 + 1)));
    return 0;
}

inline void jitter(platform::db::Connection& db) {
    static int most = qEnvironmentVariableIntValue("ZELM_SWEEP_JITTER");
    if (most > 0 && db.handle())
        sqlite3_progress_handler(db.handle(), 10, jitterProgress, &most);
}

inline QString rowsText(const QStringList& rows) {
    QStringList shown = rows.mid(0, 3);
    if (rows.size() > 3)
        shown << QStringLiteral("... (%1)").arg(rows.size());
    return shown.join(QStringLiteral(" / "));
}

}  // namespace sweepdetail

// A test case's share of a sweep (SweepShare) by its name: "busy", "damaged" or "all" kinds,
// "single" or "lasting", then the part and the parts ("busy_single_0of2").
inline SweepShare ShareNamed(const std::string& name) {
    SweepShare share;
    const QStringList pieces = QString::fromStdString(name).split(QLatin1Char('_'));
    if (pieces.value(0) == QLatin1String("busy"))
        share.kinds = {platform::db::StatementFaults::Kind::Busy};
    else if (pieces.value(0) == QLatin1String("damaged"))
        share.kinds = {platform::db::StatementFaults::Kind::Damaged};
    share.single = pieces.value(1) != QLatin1String("lasting");
    share.lasting = pieces.value(1) == QLatin1String("lasting");
    const QStringList part = pieces.value(2).split(QStringLiteral("of"));
    if (part.size() == 2) {
        share.part = part[0].toInt();
        share.parts = std::max(1, part[1].toInt());
    }
    return share;
}

// Runs the sweep (its share of runs) on the connection db (the data module's). The rule,
// against the run without a fault, after every step: no view holds a row the same view did
// not hold at the same step of that run (a view that says it was not read holds none); a view
// read in a step after the fault has ended shows what that run showed there (nothing stuck
// wide or empty), and so does every view after the last step, which must read again all the
// scenario shows.
inline SweepResult RunFaultSweep(platform::db::Connection& db, const FaultSweep& sweep,
                                 SweepShare share = {}) {
    // ZELM_SWEEP_SHARE set ("damaged_single_129of1000"): that share instead, to look at one run.
    if (qEnvironmentVariableIsSet("ZELM_SWEEP_SHARE"))
        share = ShareNamed(qEnvironmentVariable("ZELM_SWEEP_SHARE").toStdString());
    using platform::db::StatementFaults;
    // Every run reads one day, the one pinned (or now) as the sweep starts: a run past
    // midnight or a month's end would number, date and count days otherwise.
    const platform::clock::PinnedDay day;
    SweepResult result;
    QElapsedTimer timer;
    timer.start();
    StatementFaults faults;
    // The sweep's time (CountedTime), set back at each run's start.
    CountedTime time;
    int letOut = 0;
    const auto act = [&](const FaultSweep::Step& step) {
        platform::db::forgetBusyWait();
        // A failure let out of the action reaches the program's exception display (the
        // event loop's), which tells it; the views are then as the action left them.
        try {
            step.act();
        } catch (const std::exception& e) {
            if (++letOut <= 10)
                result.letOutAt << step.name + QStringLiteral(": ") +
                                       QString::fromUtf8(e.what()).left(160);
        }
        if (!RunQueuedWork(time))
            result.broken << QStringLiteral(
                                 "step \"%1\": what it queued for the event loop "
                                 "never ends")
                                 .arg(step.name);
        platform::ui::clearModalHandlers();
    };
    const auto drainTold = [&] {
        if (sweep.told)
            sweep.told();
    };
    // One run: the views after each step, and the count of statements after each step; a
    // lasting fault is cured once step cureAfter has ended. causes: for each step, how many
    // statements failed in it and how many boxes told cause (nothing counted when empty).
    const auto run = [&](std::vector<Views>& views, std::vector<int>& counts, int cureAfter,
                         StatementFaults::Kind kind, std::vector<sweepdetail::StepTold>* causes) {
        time.restart();
        sweep.start();
        sweepdetail::jitter(db);
        platform::db::forgetBusyWait();
        // The sentence of the fault's cause (for the file the start opened).
        const QString cause = kind == StatementFaults::Kind::Busy
                                  ? core::DatabaseBusyMessage
                                  : core::DatabaseErrorMessage(SQLITE_CORRUPT);
        sweep.views();  // what the start read is not the first step's
        drainTold();
        db.setStatementFaults(&faults);
        bool cured = cureAfter < 0;
        for (size_t s = 0; s < sweep.steps.size(); ++s) {
            const int failedBefore = faults.failed();
            act(sweep.steps[s]);
            const QStringList unexpected = platform::ui::takeUnexpectedDialogs();
            counts.push_back(faults.count());
            db.setStatementFaults(nullptr);
            views.push_back(sweep.views());
            if (causes && sweep.told) {
                sweepdetail::StepTold told{faults.failed() - failedBefore, 0,
                                           sweep.stopped && sweep.stopped()};
                for (const QString& text : sweep.told())
                    told.boxes += text.contains(cause) ? 1 : 0;
                for (const auto& [name, view] : views.back())
                    told.notRead = told.notRead || (view.read && view.notRead);
                causes->push_back(told);
            }
            // A dialog the step did not expect is a view of its own.
            for (const QString& dialog : unexpected)
                views.back()[QStringLiteral("dialog ") + dialog].rows << dialog;
            if (static_cast<int>(s) == cureAfter) {
                faults.cure();
                cured = true;
            }
            // Stopped by the fault: brought again to this step without one.
            if (cured && faults.failed() > 0 && sweep.stopped && sweep.stopped() &&
                s + 1 < sweep.steps.size()) {
                faults.cure();
                sweep.finish();
                sweep.start();
                platform::db::forgetBusyWait();
                for (size_t again = 0; again <= s; ++again) {
                    act(sweep.steps[again]);
                    platform::ui::takeUnexpectedDialogs();
                }
                sweep.views();
                drainTold();
            }
            db.setStatementFaults(&faults);
        }
        db.setStatementFaults(nullptr);
        sweep.finish();
    };

    // The run without a fault, twice: a scenario that does not repeat itself cannot be swept.
    std::vector<Views> clean;
    std::vector<int> cleanCounts;
    faults.reset();
    core::ForgetRestrictionSites();
    run(clean, cleanCounts, -1, StatementFaults::Kind::Busy, nullptr);
    const QStringList reached = core::RestrictionSitesRun();
    result.sitesReached = reached;
    for (const QString& site : sweep.sites)
        EXPECT_TRUE(reached.contains(site))
            << "the restriction site \"" << site.toStdString()
            << "\" was not reached; reached: " << reached.join(QStringLiteral(", ")).toStdString();
    const QStringList statements = faults.statements();
    result.statements = faults.count();
    std::vector<bool> lockHeld;
    for (int n = 1; n <= result.statements; ++n)
        lockHeld.push_back(faults.lockHeld(n));
    // ZELM_SWEEP_LIST set: the clean run's steps, their statements and views, on stderr.
    if (qEnvironmentVariableIsSet("ZELM_SWEEP_LIST")) {
        int n = 0;
        for (size_t s = 0; s < clean.size(); ++s) {
            std::cerr << "step " << sweep.steps[s].name.toStdString() << "\n";
            for (; n < cleanCounts[s]; ++n)
                std::cerr << "  #" << n + 1 << " " << statements[n].left(140).toStdString() << "\n";
            for (const auto& [name, view] : clean[s])
                std::cerr << "    " << name.toStdString() << ": " << view.rows.size()
                          << (view.read ? " read" : "") << "\n";
        }
    }
    {
        std::vector<Views> again;
        std::vector<int> againCounts;
        faults.reset();
        run(again, againCounts, -1, StatementFaults::Kind::Busy, nullptr);
        const QStringList first = sweepdetail::shapes(statements);
        EXPECT_EQ(sweepdetail::shapes(faults.statements()), first)
            << "the scenario does not repeat its statements";
        if (sweepdetail::shapes(faults.statements()) != first)
            return result;
    }
    for (size_t s = 0; s < clean.size(); ++s) {
        for (const auto& [name, view] : clean[s])
            EXPECT_FALSE(view.notRead || name.startsWith(QLatin1String("dialog ")))
                << name.toStdString() << " at step " << sweep.steps[s].name.toStdString()
                << " of the clean run";
    }

    std::vector<bool> kindsLasting;
    if (share.single)
        kindsLasting.push_back(false);
    if (share.lasting)
        kindsLasting.push_back(true);
    for (const StatementFaults::Kind kind : share.kinds) {
        for (const bool lasting : kindsLasting) {
            const QString kindName =
                (kind == StatementFaults::Kind::Busy ? QStringLiteral("busy")
                                                     : QStringLiteral("damaged")) +
                (lasting ? QStringLiteral(" lasting") : QString());
            for (int n = 1; n <= result.statements; ++n) {
                if ((n - 1) % std::max(1, share.parts) != share.part)
                    continue;
                // Statements run while holding the write lock meet no other workstation's
                // lock.
                if (kind == StatementFaults::Kind::Busy && lockHeld[static_cast<size_t>(n - 1)])
                    continue;
                size_t faultStep = 0;
                while (faultStep < cleanCounts.size() && cleanCounts[faultStep] < n)
                    ++faultStep;
                // The fault's last step: the next one for a lasting fault.
                const size_t endStep =
                    lasting ? std::min(faultStep + 1, cleanCounts.size() - 1) : faultStep;
                bool writes = false;
                for (size_t s = faultStep; s <= endStep && s < sweep.steps.size(); ++s)
                    writes = writes || sweep.steps[s].writes;
                faults.reset();
                faults.failAt(n, kind, lasting);
                std::vector<Views> views;
                std::vector<int> counts;
                std::vector<sweepdetail::StepTold> causes;
                run(views, counts, lasting ? static_cast<int>(endStep) : -1, kind, &causes);
                ++result.runs;
                const QString what = QStringLiteral("%1 #%2 (%3)")
                                         .arg(kindName)
                                         .arg(n)
                                         .arg(statements[n - 1].left(160));
                // A step tells the fault's cause once at most, and once when it left a list
                // it read not read (or the scenario stopped); a step it did not reach tells
                // nothing.
                for (size_t s = 0; s < causes.size() && s < sweep.steps.size(); ++s) {
                    const sweepdetail::StepTold& told = causes[s];
                    const bool shown = told.notRead || told.stopped;
                    if (told.failed == 0 ? told.boxes != 0
                                         : told.boxes > 1 || (shown && told.boxes == 0))
                        result.broken << what + QStringLiteral(
                                                    ", step \"%1\": %2 failed "
                                                    "statements%3, the cause told %4 "
                                                    "times")
                                                    .arg(sweep.steps[s].name)
                                                    .arg(told.failed)
                                                    .arg(shown ? QStringLiteral(" (a list left not "
                                                                                "read)")
                                                               : QString())
                                                    .arg(told.boxes);
                }
                // Up to the fault the run takes the statements the run without one took; where
                // it does not, what moved: the step, and the statement each run took there.
                std::vector<int> numbers;
                const QStringList shaped = sweepdetail::shapes(statements.mid(0, n - 1), &numbers);
                const QStringList ran = sweepdetail::shapes(faults.statements().mid(0, n - 1));
                for (int i = 0; i < shaped.size() && i < ran.size(); ++i) {
                    if (ran[i] != shaped[i]) {
                        size_t at = 0;
                        while (at < cleanCounts.size() &&
                               cleanCounts[at] < numbers[static_cast<size_t>(i)])
                            ++at;
                        result.broken
                            << what + QStringLiteral(
                                          ": the run went another way before it, at #%1 in step "
                                          "\"%2\": it ran %3 where the run without a fault ran "
                                          "%4")
                                          .arg(numbers[static_cast<size_t>(i)])
                                          .arg(at < sweep.steps.size() ? sweep.steps[at].name
                                                                       : QString())
                                          .arg(ran[i].left(120), shaped[i].left(120));
                        break;
                    }
                }
                for (size_t s = 0; s < views.size() && s < clean.size(); ++s) {
                    const QString at = what + QStringLiteral(", step \"") + sweep.steps[s].name +
                                       QStringLiteral("\", ");
                    for (const auto& [name, view] : views[s]) {
                        const auto found = clean[s].find(name);
                        const ViewState cleanView =
                            found == clean[s].end() ? ViewState{} : found->second;
                        const QSet<QString> allowed(cleanView.rows.cbegin(), cleanView.rows.cend());
                        QStringList added;
                        for (const QString& row : view.rows) {
                            if (!allowed.contains(row) &&
                                !(writes && s >= faultStep && sweep.mayFollowWrite &&
                                  sweep.mayFollowWrite(name, row)))
                                added << row;
                        }
                        if (!added.isEmpty())
                            result.broken
                                << at + name +
                                       (view.notRead ? QStringLiteral(" says it was not read "
                                                                      "but holds rows not shown "
                                                                      "without the fault: ")
                                                     : QStringLiteral(" shows rows not shown "
                                                                      "without the fault: ")) +
                                       sweepdetail::rowsText(added);
                        // A list the fault left closed says why: it was not read.
                        if (view.closed && found != clean[s].end() && !cleanView.closed)
                            result.broken
                                << at + name + QStringLiteral(" is closed without a notice");
                        // The last step reads again all the scenario shows.
                        const bool last = s + 1 == clean.size();
                        if (s > endStep && !writes && (view.read || last) &&
                            (view.notRead != cleanView.notRead || view.closed != cleanView.closed ||
                             QSet<QString>(view.rows.cbegin(), view.rows.cend()) !=
                                 QSet<QString>(cleanView.rows.cbegin(), cleanView.rows.cend())))
                            result.broken
                                << at + name +
                                       QStringLiteral(
                                           " read after the fault shows %1 "
                                           "instead of %2")
                                           .arg(view.notRead ? QStringLiteral("not read")
                                                             : sweepdetail::rowsText(view.rows),
                                                cleanView.notRead
                                                    ? QStringLiteral("not read")
                                                    : sweepdetail::rowsText(cleanView.rows));
                    }
                }
            }
        }
    }
    result.ms = timer.elapsed();
    result.letOut = letOut;
    return result;
}

}  // namespace zelmtest
