// One wait per action of the clerk, under another program's lock on the database: work
// queued on the event loop that no clerk started waits no more once a wait has run out, and
// what the clerk typed during the wait reaches the box it was typed into after the box that
// tells the failure, not that box.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <memory>

#include "core/ActionBoundaries.h"
#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/tests/CoreTestDatabase.h"
#include "platform/db/BusyFailures.h"

namespace {

using platform::db::DbError;

class ActionBoundariesTest : public coretest::CoreDatabaseTest {
protected:
    void SetUp() override {
        CoreDatabaseTest::SetUp();
        other.open(home.file(QStringLiteral("db/maszyny.mdb")));
        other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
        db().setBusyTimeout(300);
        platform::db::forgetBusyWait();
        hooksBefore = platform::db::setBusyWaitHooks({});
        // The clerk's search box, in a window of its own; each change reads the database.
        window.setLayout(new QVBoxLayout);
        window.layout()->addWidget(search);
        QObject::connect(search, &QLineEdit::textChanged, [this] { read(); });
        window.show();
        window.activateWindow();
        search->setFocus();
        QApplication::processEvents();
        core::InstallActionBoundaries();
    }

    void TearDown() override {
        core::RemoveActionBoundaries();
        platform::db::setBusyWaitHooks(hooksBefore);
        other.close();
        db().setBusyTimeout(platform::db::Connection::DefaultBusyTimeoutMs);
        platform::db::forgetBusyWait();
        CoreDatabaseTest::TearDown();
    }

    // A read that tells its failure as the program's actions do.
    void read() {
        try {
            db().select(QStringLiteral("select count(*) from MASZYNY"));
        } catch (const DbError& e) {
            core::ShowFailure(e);
        }
    }

    // Keys typed while the next statement waits for the lock: queued to the window they are
    // typed into (the search box's unless told), as the windowing system queues them while
    // the program does not take events. "\r" is Enter, "\x1b" Escape.
    void typeDuringTheWait(const QString& keys, QWidget* into = nullptr) {
        typed = false;
        QWindow* target = (into ? into : &window)->windowHandle();
        platform::db::setBusyWaitHooks({[this, keys, target] {
                                            if (typed)
                                                return;
                                            typed = true;
                                            queueKeys(keys, target);
                                        },
                                        {}});
    }

    static void queueKeys(const QString& keys, QWindow* target) {
        for (const QChar key : keys) {
            const int code = key == u'\r'     ? int(Qt::Key_Return)
                             : key == u'\x1b' ? int(Qt::Key_Escape)
                                              : key.toUpper().unicode();
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(
                    target, new QKeyEvent(type, code, Qt::NoModifier, QString(key)));
        }
    }

    // Runs the event loop as the program's does (waiting for events when it has run dry)
    // until done holds (the cap only guards against a hang), then for kQuietTurns more turns:
    // the keys kept during a wait are given back within a few turns after it, so that what a
    // case checks next is what the program ends with, however slowly a loaded machine runs it.
    static void settle(const std::function<bool()>& done = [] { return true; }) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 60000)
            runFor(20);
        QEventLoop loop;
        afterTurns(kQuietTurns, &loop, [&loop] { loop.quit(); });
        loop.exec();
    }
    // The program gives the keys back after kEmptyTurns turns without input and one more
    // (core/ActionBoundaries.cpp), a box about to show takes four: many more than those.
    static constexpr int kQuietTurns = 40;

    // Runs then once the event loop has turned turns times, counted at each turn's
    // aboutToBlock, and keeps it turning (a call queued at each) rather than waiting for events
    // until then. Answers the counter, whose deletion calls then no more.
    static QObject* afterTurns(int turns, QObject* context, std::function<void()> then) {
        auto* counter = new QObject(context);
        auto left = std::make_shared<int>(turns);
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, counter,
                         [counter, left, then = std::move(then)] {
                             if (*left <= 0)
                                 return;
                             if (--*left > 0) {
                                 QTimer::singleShot(0, counter, [] {});
                                 return;
                             }
                             counter->deleteLater();
                             then();
                         });
        QTimer::singleShot(0, counter, [] {});
        return counter;
    }
    static void runFor(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    platform::db::Connection other;
    QWidget window;
    QLineEdit* search = new QLineEdit(&window);
    platform::db::BusyWaitHooks hooksBefore;
    bool typed = false;
};

// Two pieces of work queued on the event loop (a list's slices, a timer's refresh), each
// meeting the lock, the loop running dry between them, and the key the clerk pressed while
// the first one froze the program: one wait in all. The clerk's next key begins a new action,
// which waits again.
TEST_F(ActionBoundariesTest, QueuedWorkWaitsOnceUntilTheClerksNextInput) {
    const int waitsBefore = platform::db::busyWaitsRunOut();
    typeDuringTheWait(QStringLiteral("x"));
    int pieces = 0;
    QTimer::singleShot(0, [&] {
        read();
        ++pieces;
        QTimer::singleShot(40, [&] {
            read();
            ++pieces;
        });
    });
    settle([&] { return pieces == 2; });
    ASSERT_EQ(pieces, 2);
    EXPECT_EQ(search->text(), QStringLiteral("x"));
    EXPECT_EQ(platform::db::busyWaitsRunOut(), waitsBefore + 1);
    EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});

    QTest::keyClick(search, Qt::Key_Y, Qt::NoModifier);
    settle();
    EXPECT_EQ(search->text(), QStringLiteral("xy"));
    EXPECT_EQ(platform::db::busyWaitsRunOut(), waitsBefore + 2);
}

// A box that takes keys tells the failure of the read the clerk's "S" began; the "ER" typed
// during the wait reach the search box after it, in order, and not the box. Once the search
// box's window is gone, keys typed during a wait reach nothing.
TEST_F(ActionBoundariesTest, KeysTypedDuringAWaitReachTheirBoxAfterTheBox) {
    QString boxTyped;
    core::SetAlertHook([&](int, const QString& text, const QString&) {
        alerts.push_back({core::AlertWarning, text, QString(), -1});
        QDialog box;
        auto* edit = new QLineEdit(&box);
        QTimer::singleShot(100, &box, &QDialog::accept);
        box.exec();
        boxTyped += edit->text();
        return int(core::AlertOk);
    });
    typeDuringTheWait(QStringLiteral("er"));
    QTest::keyClick(search, Qt::Key_S, Qt::NoModifier, -1);
    settle();
    EXPECT_EQ(search->text(), QStringLiteral("ser"));
    EXPECT_EQ(boxTyped, QString());
    EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});

    // The window closed while the box was shown: none of the keys goes anywhere.
    {
        const QSignalBlocker quiet(search);
        search->clear();
    }
    core::SetAlertHook([&](int, const QString& text, const QString&) {
        alerts.push_back({core::AlertWarning, text, QString(), -1});
        window.hide();
        return int(core::AlertOk);
    });
    typeDuringTheWait(QStringLiteral("ab"));
    QTest::keyClick(search, Qt::Key_Z, Qt::NoModifier, -1);
    settle();
    EXPECT_EQ(search->text(), QStringLiteral("z"));
}

// A key given back changes where the next one would go: Enter opens a dialog (and waits on
// it), Escape closes the dialog the keys were typed into. The keys typed after it were meant
// for what it changed, and reach no box: neither the dialog nor the search box behind it,
// nor the hidden box of the closed dialog.
TEST_F(ActionBoundariesTest, KeysAfterOneThatChangesTheWindowsReachNothing) {
    QString dialogTyped;
    QObject::connect(search, &QLineEdit::returnPressed, [&] {
        QDialog dialog(&window);
        auto* edit = new QLineEdit(&dialog);
        edit->setFocus();
        QTimer::singleShot(100, &dialog, &QDialog::accept);
        dialog.exec();
        dialogTyped += edit->text();
    });
    typeDuringTheWait(QStringLiteral("\rab"));
    QTest::keyClick(search, Qt::Key_S, Qt::NoModifier, -1);
    settle();
    EXPECT_EQ(search->text(), QStringLiteral("s"));
    EXPECT_EQ(dialogTyped, QString());

    // The clerk's dialog, whose box reads at each change: "q" waits, Escape closes it.
    QDialog dialog(&window);
    auto* edit = new QLineEdit(&dialog);
    QObject::connect(edit, &QLineEdit::textChanged, [this] { read(); });
    QTimer::singleShot(0, &dialog, [&] {
        edit->setFocus();
        typeDuringTheWait(QStringLiteral("\x1b"
                                         "ab"),
                          &dialog);
        QTest::keyClick(edit, Qt::Key_Q, Qt::NoModifier, -1);
    });
    // Accepted only if the Escape, given back within a few turns after the wait, never came.
    QObject* guard = afterTurns(kQuietTurns * 5, &dialog, [&dialog] { dialog.accept(); });
    EXPECT_EQ(dialog.exec(), int(QDialog::Rejected));
    delete guard;
    settle();
    EXPECT_EQ(edit->text(), QStringLiteral("q"));
    EXPECT_EQ(search->text(), QStringLiteral("s"));
}

// A program nobody touches sleeps: its event loop waits for events, and wakes only for its
// timers, before any wait and after one whose keys were given back.
TEST_F(ActionBoundariesTest, IdleProgramSleeps) {
    const auto turnsWhileIdle = [] {
        int turns = 0;
        const QMetaObject::Connection counting =
            QObject::connect(QAbstractEventDispatcher::instance(),
                             &QAbstractEventDispatcher::aboutToBlock, [&turns] { ++turns; });
        runFor(300);
        QObject::disconnect(counting);
        return turns;
    };
    EXPECT_LT(turnsWhileIdle(), 20);

    typeDuringTheWait(QStringLiteral("x"));
    QTest::keyClick(search, Qt::Key_S, Qt::NoModifier, -1);
    settle();
    ASSERT_EQ(search->text(), QStringLiteral("sx"));
    EXPECT_LT(turnsWhileIdle(), 20);
}

}  // namespace
