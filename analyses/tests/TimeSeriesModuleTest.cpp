// The time-series charts as the analyses module makes them: chosen on the charts tab for
// three machines over a year, each drawn in every unit and type it offers.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QTabWidget>

#include "analyses/AnalysesRegistration.h"
#include "analyses/TimeSeriesChartFrame.h"
#include "analyses/uProfilAnalizy.h"
#include "analyses/ufmAnalizy.h"
#include "core/MainFormUnit.h"
#include "core/tests/ShellTestFixture.h"
#include "platform/controls/XDateTimePicker.h"

namespace {

using analyses::TfmAnalizy;
using analyses::TimeSeriesChartFrame;

// What the registration adds outlives a single test, so TearDown replaces the chart factories with
// empty ones and unregisters the modules before the shell itself is taken down. Tests that run
// later in the same process then start without them.
class TimeSeriesModuleTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        analyses::RegisterAnalyses();
    }
    void TearDown() override {
        for (int id = 0; id < 10; ++id)
            analyses::SetChartFactory(id, {});
        for (int module : {1200, 1300, 1500})
            core::UnregisterModule(module);
        ShellTest::TearDown();
    }
};

TEST_F(TimeSeriesModuleTest, ChartsZeroThreeSixAndSevenDrawForTheChosenMachines) {
    QStringList ids;
    for (const char* code : {"A-1", "B-2", "C-3"}) {
        db().execute(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('%1', "
                                    "'Maszyna')")
                         .arg(QLatin1String(code)));
        // The id has to be read before the next insert, which would change what lastInsertId
        // returns. The repair and the register row below both refer to the machine through it.
        ids << QString::number(db().lastInsertId());
        db().execute(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, "
                                    "czas_pos_nap) values (%1, '2025-03-04 10:00:00', 90)")
                         .arg(ids.last()));
        db().execute(QStringLiteral("insert into rejestr (id_mas_rej, id_pra_rej, data_rej, "
                                    "ilosc_rej) values (%1, 1, '2025-03-05', 8)")
                         .arg(ids.last()));
    }
    addUser(QStringLiteral("jan"), QStringLiteral("Jan-1"), QStringLiteral("A"));
    ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Jan-1")));
    form->resize(1366, 740);
    form->WczytajModul(1500);
    auto* module = form->findChild<TfmAnalizy*>();
    ASSERT_NE(module, nullptr);
    for (const QString& id : ids)
        module->Profile()->AddMachine(id);
    module->dtZakresOd->setPickerDate(QDate(2025, 1, 1));
    module->dtZakresDo->setPickerDate(QDate(2025, 12, 31));
    // The machines and both dates are set before this call, and the charts are created only after
    // it.
    module->StoreState();
    module->pcAnalizy->setCurrentIndex(2);
    const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
    QDir().mkpath(dir);
    // Each id serves as the position in cbWykresy, the CreateChart argument and part of the
    // picture's file name, so reordering that list breaks the pairing with the titles.
    const struct {
        int id;
        const char* title;
    } charts[] = {{0, "Współczynnik awaryjności maszyn"},
                  {3, "Liczba napraw ogółem"},
                  {6, "Współczynnik wykorzystania maszyn"},
                  {7, "Obciążenie roboczogodzinowe maszyn"}};
    for (const auto& chart : charts) {
        module->cbWykresy->setCurrentIndex(chart.id);
        module->CreateChart(chart.id);
        // The cast gives null when the chart is of another frame class, and the assertion then
        // ends the test before the frame is used.
        auto* frame = qobject_cast<TimeSeriesChartFrame*>(module->Chart());
        ASSERT_NE(frame, nullptr) << chart.id;
        EXPECT_EQ(frame->titleLines(),
                  QStringList({QString::fromUtf8(chart.title),
                               QStringLiteral("za okres od 2025-01-01 do 2025-12-31")}));
        for (int unit = 0; unit < 4; ++unit) {
            for (int type = 0; type < 3; ++type) {
                // The type is found by its item data but the unit by its position, so only a
                // reordering of the units would upset the expected counts.
                frame->cbTypWykresu->setCurrentIndex(frame->cbTypWykresu->findData(type));
                frame->cbJednostka->setCurrentIndex(unit);
                frame->RefreshChart();
                ASSERT_EQ(frame->machineCharts().size(), 3u);
                // Periods of 2025 by unit: 365 days, 53 weeks (January 1 to 5, 51 full weeks from
                // Monday, December 29 to 31), 12 months, 1 year.
                const int periods[] = {365, 53, 12, 1};
                // Index 2 is the last of the three machines. Type 2 holds one value whatever the
                // unit: by month, types 0 and 1 expect 12 values and type 2 expects 1.
                EXPECT_EQ(frame->seriesValues(2).size(), type == 2 ? 1 : periods[unit]);
            }
        }
        // As the user leaves it: bars by month.
        frame->cbTypWykresu->setCurrentIndex(frame->cbTypWykresu->findData(1));
        frame->cbJednostka->setCurrentIndex(2);
        frame->RefreshChart();
        // processEvents alone does not carry out deleteLater, so pending deletions are sent first
        // and the picture is taken without those widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_TRUE(
            module->grab().save(dir + QStringLiteral("/analyses-chart-%1.png").arg(chart.id)));
    }
    EXPECT_TRUE(alerts.empty());
}

}  // namespace
