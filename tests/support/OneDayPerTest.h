#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "platform/clock/ProgramClock.h"

namespace zelmtest {

// Every test sees one day: the program's clock (platform::clock) is pinned, as each test
// starts, at the machine's moment then, and let go as it ends, so a test that runs over
// midnight or a month's end reads the day it began on throughout, and a date it expects is
// platform::clock::Today(). What the program times by the machine (file times, the age of a
// document's mark) reads platform::clock::MachineNow, which no pin holds.
// Header only: the main functions include it.
class OneDayPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { m_day.emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override { m_day.reset(); }

private:
    std::optional<platform::clock::PinnedDay> m_day;
};

inline void PinTheDayOfEachTest() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new OneDayPerTest);
}

}  // namespace zelmtest
