// The analysis profile in "data/pa.ini": reset state, loading with its fallbacks, the
// machine list with its sentinels, and the charts' settings.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>

#include "analyses/uProfilAnalizy.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/SystemFormats.h"
#include "tests/support/TestHome.h"

namespace {

using analyses::TProfilAnalizy;

// Each test has a home directory of its own, so a profile saved by one is not found by another.
class ProfileTest : public ::testing::Test {
protected:
    // Opening a file for writing does not create its directory, so "data" has to exist before
    // writeIni runs.
    void SetUp() override { QDir().mkpath(home.file(QStringLiteral("data"))); }
    // The file is closed when the local QFile goes out of scope, so the text is on disk before the
    // test calls Load.
    void writeIni(const QByteArray& text) {
        QFile file(home.file(QStringLiteral("data/pa.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The profile keeps dates as text in the short format, so expected dates are put into the same
    // format.
    static QString text(const QDate& date) {
        return date.toString(platform::db::shortDateFormat());
    }
    zelmtest::TestHome home;
};

TEST_F(ProfileTest, WithoutAFileTheProfileIsTodayAndNothingChosen) {
    TProfilAnalizy profile;
    profile.Load(QStringLiteral("OSTATNI"));
    EXPECT_EQ(profile.GetDateFrom(), text(platform::clock::Today()));
    EXPECT_EQ(profile.GetDateTo(), text(platform::clock::Today()));
    // The list always starts with two zeros, which CountMachines leaves out; "0,0" therefore means
    // no machine.
    EXPECT_EQ(profile.GetMachines(), QStringLiteral("0,0"));
    EXPECT_EQ(profile.CountMachines(), 0);
    EXPECT_EQ(profile.GetLastChart(), -1);
}

TEST_F(ProfileTest, LoadReadsTheSectionAndReplacesDatesThatDoNotParse) {
    writeIni(
        "[OSTATNI]\nMASZYNY=0, 0, 12, 15\nZAKRESOD=2024-02-01\nZAKRESDO=31.12.24\n"
        "OSTATNI_WYKRES=x\n");
    TProfilAnalizy profile;
    profile.Load(QStringLiteral("OSTATNI"));
    // The blanks after the commas are dropped, and the two zeros stay in the list although only 12
    // and 15 are counted.
    EXPECT_EQ(profile.MachineIds(), QStringList({"0", "0", "12", "15"}));
    EXPECT_EQ(profile.CountMachines(), 2);
    EXPECT_EQ(profile.GetDateFrom(), QStringLiteral("2024-02-01"));
    // An end date that cannot be read becomes 31 December of the current year, and a chart number
    // that is no number becomes -1.
    EXPECT_EQ(profile.GetDateTo(), text(QDate(platform::clock::Today().year(), 12, 31)));
    EXPECT_EQ(profile.GetLastChart(), -1);
    // A section that is not there changes nothing.
    profile.Load(QStringLiteral("INNY"));
    EXPECT_EQ(profile.CountMachines(), 2);
}

TEST_F(ProfileTest, MachinesAreAddedOnceRemovedWhenPresentAndSaved) {
    TProfilAnalizy profile;
    profile.AddMachine(QStringLiteral("7"));
    // The second 7 is ignored; likewise, removing the absent 8 below changes nothing.
    profile.AddMachine(QStringLiteral("7"));
    profile.AddMachine(QStringLiteral("9"));
    EXPECT_EQ(profile.GetMachines(), QStringLiteral("0,0,7,9"));
    profile.RemoveMachine(QStringLiteral("8"));
    profile.RemoveMachine(QStringLiteral("7"));
    EXPECT_EQ(profile.GetMachines(), QStringLiteral("0,0,9"));
    EXPECT_EQ(profile.CountMachines(), 1);
    // SetState names the section that Save then writes, so it has to come before Save.
    profile.SetState(QStringLiteral("OSTATNI"), profile.GetMachines(), QStringLiteral("2024-01-01"),
                     QStringLiteral("2024-06-30"), 8);
    profile.Save();
    profile.WriteChartSetting(QStringLiteral("8"), QStringLiteral("TYP_WYKRESU"),
                              QStringLiteral("1"));

    // A second object knows only what reached the file, so it shows that the values were saved and
    // not merely remembered.
    TProfilAnalizy again;
    again.Load(QStringLiteral("OSTATNI"));
    EXPECT_EQ(again.MachineIds(), QStringList({"0", "0", "9"}));
    EXPECT_EQ(again.GetDateTo(), QStringLiteral("2024-06-30"));
    EXPECT_EQ(again.GetLastChart(), 8);
    EXPECT_EQ(again.ReadChartSetting(QStringLiteral("8"), QStringLiteral("TYP_WYKRESU"),
                                     QStringLiteral("0")),
              QStringLiteral("1"));
    // Settings are kept per chart: only chart 8 was written, so chart 2 returns the default passed
    // in.
    EXPECT_EQ(again.ReadChartSetting(QStringLiteral("2"), QStringLiteral("TYP_WYKRESU"),
                                     QStringLiteral("0")),
              QStringLiteral("0"));

    // An empty or "0" machine text stands for none.
    again.SetState(QStringLiteral("OSTATNI"), QStringLiteral("0"), again.GetDateFrom(),
                   again.GetDateTo(), -1);
    EXPECT_EQ(again.GetMachines(), QStringLiteral("0, 0"));
    again.ClearMachines();
    EXPECT_EQ(again.CountMachines(), 0);
}

}  // namespace
