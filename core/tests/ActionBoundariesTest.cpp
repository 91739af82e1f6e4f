// One wait per action of the clerk, under another program's lock on the database: work
// queued on the event loop that no clerk started waits no more once a wait has run out, and
// what the clerk typed during the wait reaches the box it was typed into after the box that
// tells the failure, not that box.
#include <gtest/gtest.h>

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

    // Keys typed while the next statement waits for the lock: queued to the search box's
    // window, as the windowing system queues them while the program does not take events.
    void typeDuringTheWait(const QString& keys) {
        typed = false;
        platform::db::setBusyWaitHooks({[this, keys] {
                                            if (typed)
                                                return;
                                            typed = true;
                                            queueKeys(keys);
                                        },
                                        {}});
    }

    void queueKeys(const QString& keys) {
        for (const QChar key : keys) {
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(
                    window.windowHandle(),
                    new QKeyEvent(type, key.toUpper().unicode(), Qt::NoModifier, QString(key)));
        }
    }

    // Runs the event loop as the program's does (waiting for events when it has run dry)
    // until done holds, then a little longer.
    static void settle(const std::function<bool()>& done = [] { return true; }) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 5000)
            runFor(20);
        runFor(100);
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

}  // namespace
