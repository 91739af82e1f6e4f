// The main function of every test program: the program's application object on the
// offscreen platform, so that widgets can be created and driven without a display.
#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "tests/support/OneDayPerTest.h"
#include "tests/support/ProgramFaults.h"
#include "tests/support/TestClocks.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ui::TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    zelmtest::FailTestsOnProgramFaults();
    zelmtest::PinTheDayOfEachTest();
    zelmtest::SetTestClocks();
    return RUN_ALL_TESTS();
}
