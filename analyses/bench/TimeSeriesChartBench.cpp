// The failure-coefficient chart (chart 0) on a large database: 100,000 machines, 1,000,000
// repairs, 200,000 inspections and 1,000,000 REJESTR rows; 20 machines over three years by
// day. One run prints each time-series statement's time and query plan, then the whole refresh
// with the statement's time (with the period count and the machines' names) and the
// accumulation's and drawing's time apart.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>

#include "analyses/uAnalizy.h"
#include "analyses/uProfilAnalizy.h"
#include "analyses/uWykresyCzasowe.h"
#include "analyses/ufmWykresWAM.h"
#include "bench/support/AnalysesData.h"
#include "bench/support/BenchHome.h"
#include "core/DMMaszynyUnit.h"
#include "core/UserSession.h"
#include "platform/db/Connection.h"

namespace {

// The chart with the moments its refresh reaches: the statement built, the first row handed
// to an accumulator.
class TimedChart : public analyses::TfmWykresWAM {
public:
    // The timer is borrowed and must outlive the chart. It is read only from the two overrides, so
    // it may be started after construction, as long as that is before the refresh.
    TimedChart(analyses::TProfilAnalizy* profile, QElapsedTimer* timer)
        : TfmWykresWAM(profile, nullptr, QStringLiteral("Współczynnik awaryjności maszyn"), 0),
          m_timer(timer) {}
    qint64 built = 0;
    // Stays -1 until a row arrives. The printed split subtracts from it, so it means something
    // only when the refresh accumulates at least one row.
    qint64 firstRow = -1;
    long long calls = 0;

protected:
    QString buildStatement(const QString& machines) override {
        const QString sql = TfmWykresWAM::buildStatement(machines);
        // Stamped after the base class returns, so the time to build the text falls before this
        // mark and is not counted as the statement's.
        built = m_timer->nsecsElapsed();
        return sql;
    }
    void accumulate(analyses::TMaszynaChart& chart, const analyses::TMaszynaChart::Row& row,
                    int unit, const std::vector<double>& amounts) override {
        // Only the first call stamps, and it does so before the base class works on the row, so
        // that work counts as accumulation.
        if (firstRow < 0)
            firstRow = m_timer->nsecsElapsed();
        ++calls;
        TfmWykresWAM::accumulate(chart, row, unit, amounts);
    }

private:
    QElapsedTimer* m_timer;
};

double ms(qint64 nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first;
    // no display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::BenchHome home;
    bench::FillAnalysesData(home.databasePath(), true);
    auto dm = std::make_unique<core::TDMMaszyny>();
    core::DMMaszyny = dm.get();
    dm->DataModuleCreate();
    core::UserSession() = {QStringLiteral("BENCH"), QStringLiteral("1"), true};
    analyses::CreateWorkTables();
    analyses::FillDateTable(QStringLiteral("2016-01-01"), QStringLiteral("2018-12-31"));

    // Two leading zeros, as in the machine list the profile itself keeps; mid(2) below drops them
    // for the bare statements.
    QStringList ids{QStringLiteral("0"), QStringLiteral("0")};
    // Spreads the machines over the table: k = 1 gives 5000 and k = 20 gives 99981. The products
    // stay below 100000, so no id repeats.
    for (int k = 1; k <= 20; ++k)
        ids << QString::number(k * 4999 % 100000 + 1);
    analyses::TProfilAnalizy profile;
    profile.SetState(QStringLiteral("OSTATNI"), ids.join(QLatin1Char(',')),
                     QStringLiteral("2016-01-01"), QStringLiteral("2018-12-31"), 0);

    const QString machines = ids.mid(2).join(QLatin1Char(','));
    const struct {
        analyses::TimeSeriesChart chart;
        const char* name;
    } statements[] = {{analyses::TimeSeriesChart::Failure, "failure (chart 0)"},
                      {analyses::TimeSeriesChart::Hours, "hours (chart 7)"},
                      {analyses::TimeSeriesChart::Usage, "usage (chart 6)"},
                      {analyses::TimeSeriesChart::Repairs, "repairs (chart 3)"},
                      {analyses::TimeSeriesChart::Inspections, "inspections (chart 3)"}};
    for (const auto& statement : statements) {
        const QString sql = analyses::TimeSeriesStatement(statement.chart, machines);
        QElapsedTimer timer;
        timer.start();
        // The time covers the whole result being read into memory, not just the first row.
        const size_t rows = dm->ADOConnection.select(sql).rows.size();
        std::printf("Statement of the %s: %.1f ms, %zu rows; plan:\n", statement.name,
                    ms(timer.nsecsElapsed()), rows);
        const platform::db::ResultSet plan =
            dm->ADOConnection.select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        // The last column of SQLite's EXPLAIN QUERY PLAN holds the readable step.
        for (const platform::db::Row& row : plan.rows)
            std::printf("  %s\n", row.back().toString().toUtf8().constData());
    }

    // A new chart and timer each time, but the same connection, so the second refresh can profit
    // from what the first left cached.
    for (int run = 1; run <= 2; ++run) {
        QElapsedTimer timer;
        TimedChart chart(&profile, &timer);
        chart.cbTypWykresu->setCurrentIndex(chart.cbTypWykresu->findData(0));
        chart.cbJednostka->setCurrentIndex(0);
        chart.resize(1100, 620);
        // Started after the chart is built and set up, so only the refresh is measured.
        timer.start();
        chart.RefreshChart();
        const qint64 end = timer.nsecsElapsed();
        double points = 0;
        for (const auto& machine : chart.machineCharts())
            points += machine.Count();
        // The two parts add up to the total less the time up to the built mark: with marks at 2,
        // 300 and 420 ms it prints 420, 298 and 120.
        std::printf(
            "Chart 0, 20 machines, three years by day, refresh %d: %.1f ms in all; statement, "
            "period count and machine names %.1f ms; accumulation (%lld calls) and drawing "
            "%.1f ms; %d periods, %.0f points\n",
            run, ms(end), ms(chart.firstRow - chart.built), chart.calls, ms(end - chart.firstRow),
            chart.periods(), points);
    }
    // The global does not own the module; it is cleared once the owner has destroyed it, so it is
    // not left dangling.
    dm.reset();
    core::DMMaszyny = nullptr;
    return 0;
}
