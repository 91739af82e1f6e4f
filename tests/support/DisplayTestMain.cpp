// The main function of the test programs that need a window manager: the program's
// application object on an X display of their own (WindowManagerDisplay.h), or, where none
// can be started, on the offscreen platform, where those tests skip.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/Application.h"
#include "tests/support/OneDayPerTest.h"
#include "tests/support/ProgramFaults.h"
#include "tests/support/TestClocks.h"
#include "tests/support/WindowManagerDisplay.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    zelmtest::FailTestsOnProgramFaults();
    zelmtest::PinTheDayOfEachTest();
    zelmtest::SetTestClocks();
    std::unique_ptr<WindowManagerDisplay> display;
    if (!GTEST_FLAG_GET(list_tests))
        display = WindowManagerDisplay::start();
    if (display) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", display->name().toLatin1());
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int result = 0;
    {
        platform::ui::TApplication app(argc, argv);
        SetTestDisplay(display.get());
        result = RUN_ALL_TESTS();
        SetTestDisplay(nullptr);
    }
    return result;
}
