// The program's stay-on-top windows (the notifications window, the wait window's clock) and
// its modal boxes and windows, as the window manager stacks them. These tests run on an X
// display of their own with openbox and skip where there is none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTimer>
#include <memory>

#include "calendar/KomunikatyFormUnit.h"
#include "core/AlertFormUnit.h"
#include "core/MessageHooks.h"
#include "core/WaitFormUnit.h"
#include "platform/ui/ModalSeam.h"
#include "tests/support/WindowManagerDisplay.h"

namespace {

const QString kMain = QStringLiteral("Zelm");
const QString kNotifications = QStringLiteral("Komunikaty i Powiadomienia");
const QString kWait = QStringLiteral("Proszę czekać...");
const QString kBox = QStringLiteral("Ostrzeżenie");
const QString kEditor = QStringLiteral("Edycja");

// The main window with the notifications window over it after a login with a reminder due,
// and the wait window's clock over both, as during a long read.
class StayOnTopWindows : public ::testing::Test {
protected:
    void SetUp() override {
        display = TestDisplay();
        if (!display)
            GTEST_SKIP() << "No X display with a window manager: Xvfb and openbox are needed "
                            "to read how windows are stacked.";
        main = std::make_unique<QMainWindow>();
        main->setWindowTitle(kMain);
        main->resize(1000, 650);
        main->show();
        notifications = std::make_unique<calendar::TKomunikatyForm>();
        notifications->ShowWindow();
        wait = std::make_unique<core::TWaitForm>();
        wait->show();
        ASSERT_TRUE(WindowManagerDisplay::waitFor([this] {
            seen = display->stacking();
            return StandsAbove(seen, kNotifications, kMain) && StandsAbove(seen, kWait, kMain);
        })) << seen.join(QStringLiteral(" < ")).toStdString();
    }

    void TearDown() override {
        wait.reset();
        notifications.reset();
        main.reset();
        QApplication::processEvents();
    }

    // Whether the window of that title stays above the stay-on-top windows, both still shown.
    bool standsAboveBoth(const QString& title) {
        return WindowManagerDisplay::waitFor([&] {
            seen = display->stacking();
            return StandsAbove(seen, title, kNotifications) && StandsAbove(seen, title, kWait) &&
                   notifications->isVisible() && wait->isVisible();
        });
    }

    // Once no modal window is shown, the stay-on-top windows have their own place again.
    bool stayOnTopAgain() {
        return WindowManagerDisplay::waitFor([&] {
            seen = display->stacking();
            return StandsAbove(seen, kNotifications, kMain) && StandsAbove(seen, kWait, kMain) &&
                   display->isAbove(kNotifications) && display->isAbove(kWait);
        });
    }

    WindowManagerDisplay* display = nullptr;
    std::unique_ptr<QMainWindow> main;
    std::unique_ptr<calendar::TKomunikatyForm> notifications;
    std::unique_ptr<core::TWaitForm> wait;
    QStringList seen;  // the stacking last read, bottom first
};

TEST_F(StayOnTopWindows, AModalBoxStandsAboveThemAndTheyComeBackAfter) {
    core::TAlertForm box;
    bool above = false;
    QStringList whileShown;
    QTimer::singleShot(0, [&] {
        above = standsAboveBoth(kBox);
        whileShown = seen;
        box.done(core::AlertOk);
    });
    box.ShowAlert(QStringLiteral("Nie mogę znaleźć informacji o pracowniku!"), core::AlertWarning);
    EXPECT_TRUE(above) << whileShown.join(QStringLiteral(" < ")).toStdString();
    EXPECT_TRUE(stayOnTopAgain()) << seen.join(QStringLiteral(" < ")).toStdString();
}

// An editor opened over them, and a box the editor shows, each above what is under it.
TEST_F(StayOnTopWindows, AModalWindowAndABoxItShowsStandAboveThem) {
    QDialog editor(main.get());
    editor.setWindowTitle(kEditor);
    editor.resize(500, 400);
    core::TAlertForm box;
    bool editorAbove = false, boxAbove = false, editorAboveAfterBox = false;
    QStringList withEditor, withBox;
    QTimer::singleShot(0, [&] {
        editorAbove = standsAboveBoth(kEditor);
        withEditor = seen;
        QTimer::singleShot(0, [&] {
            boxAbove = standsAboveBoth(kBox) && StandsAbove(seen, kBox, kEditor);
            withBox = seen;
            box.done(core::AlertOk);
        });
        box.ShowAlert(QStringLiteral("Zapisać zmiany?"), core::AlertWarning);
        editorAboveAfterBox = standsAboveBoth(kEditor);
        editor.reject();
    });
    platform::ui::ShowModal(&editor);
    EXPECT_TRUE(editorAbove) << withEditor.join(QStringLiteral(" < ")).toStdString();
    EXPECT_TRUE(boxAbove) << withBox.join(QStringLiteral(" < ")).toStdString();
    EXPECT_TRUE(editorAboveAfterBox) << seen.join(QStringLiteral(" < ")).toStdString();
    EXPECT_TRUE(stayOnTopAgain()) << seen.join(QStringLiteral(" < ")).toStdString();
}

}  // namespace
