// The period summary and balance on a large database: 100,000 machines, 1,000,000 repairs,
// 200,000 inspections and 1,000,000 REJESTR rows. One run prints: the summary of 100
// machines for one year laid out (no preview), the balance, each of the summary's
// statements against raw sqlite3 on the same translated text, and the machine summary list
// to its first painted rows. Then the analyses module with 1,000 machines in its profile: its
// opening to the first painted rows of both machine lists, the machine filter, the first
// entry to the charts (the cost table and a year of days; also at once after opening, the lists
// still reading, and after the lists' remaining rows read at once), ten years of days, each share
// chart of 20 machines over a year. Last the cost value chart of 20 machines over ten years.
#include <sqlite3.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPieSeries>
#include <QTabWidget>
#include <cstdio>
#include <memory>

#include "analyses/uAnalizy.h"
#include "analyses/uProfilAnalizy.h"
#include "analyses/ufmAnalizy.h"
#include "analyses/ufmMasZestLst.h"
#include "analyses/ufmWykresyKosztow.h"
#include "analyses/ufmWykresyUdzialu.h"
#include "bench/support/AnalysesData.h"
#include "bench/support/BenchHome.h"
#include "core/DMMaszynyUnit.h"
#include "core/UserSession.h"
#include "documents/uPeriodReport.h"
#include "documents/ufrPrints.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "platform/db/Connection.h"
#include "platform/db/JetCollation.h"
#include "platform/db/JetFunctions.h"
#include "platform/grid/XDBGrid.h"

namespace {

double ms(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The rows read; -1 when the statement cannot be prepared (the reason is printed).
int rawQuery(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::printf("  raw prepare failed: %s\n", sqlite3_errmsg(db));
        return -1;
    }
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            sqlite3_column_text(stmt, i);
    }
    sqlite3_finalize(stmt);
    return rows;
}

// The analyses module with 1,000 machines in its profile over the year 2020: its opening,
// the machine filter, the first entry to the charts (after the lists read their rows from
// the event loop, and at once after opening), ten years of days, and the four share charts
// of 20 machines.
void benchAnalysesModule() {
    QElapsedTimer timer;
    QStringList chosen{QStringLiteral("0"), QStringLiteral("0")};
    for (int i = 1; i <= 1000; ++i)
        chosen << QString::number(i * 97 % 100000 + 1);
    {
        analyses::TProfilAnalizy profile;
        profile.SetState(QStringLiteral("OSTATNI"), chosen.join(QLatin1Char(',')),
                         QStringLiteral("2020-01-01"), QStringLiteral("2020-12-31"), -1);
        profile.Save();
    }
    timer.restart();
    auto* module = new analyses::TfmAnalizy(nullptr);
    module->resize(1366, 740);
    module->show();
    module->pcAnalizy->setCurrentIndex(3);
    module->dbgMaszynySrc->grab();
    module->dgrMaszynyDest->grab();
    std::printf(
        "Analyses module to the first painted rows of both machine lists: %.1f ms "
        "(target 300 ms; %d chosen)\n",
        ms(timer), module->Profile()->CountMachines());
    timer.restart();
    module->ApplyMachineFilter();
    module->dbgMaszynySrc->grab();
    module->dgrMaszynyDest->grab();
    std::printf("ApplyMachineFilter to the first painted rows: %.1f ms (target 500 ms)\n",
                ms(timer));
    // The lists read their remaining rows in slices from the event loop while the user looks
    // at them; a write on the connection's own tables reads what is left first.
    const auto listsReading = [](analyses::TfmAnalizy* m) {
        return m->qMainSrc->Fetching() || m->qMasDest->Fetching() ||
               (m->SummaryList() && m->SummaryList()->qMain->Fetching());
    };
    timer.restart();
    while (listsReading(module) && timer.elapsed() < 60000)
        QCoreApplication::processEvents();
    std::printf("  (the lists read their other rows from the event loop in %.1f ms)\n", ms(timer));
    timer.restart();
    module->pcAnalizy->setCurrentIndex(2);
    std::printf(
        "First entry to the charts (the chosen machines' costs of a year, a year of days), the "
        "lists read: %.1f ms (target 3000 ms)\n",
        ms(timer));
    timer.restart();
    analyses::FillCostTable(module->Profile()->GetMachines(), module->Profile()->GetDateFrom(),
                            module->Profile()->GetDateTo());
    std::printf("  of which FillCostTable alone: %.1f ms\n", ms(timer));
    timer.restart();
    analyses::ClearDateTable();
    analyses::FillDateTable(QStringLiteral("2015-01-01"), QStringLiteral("2024-12-31"));
    std::printf("FillDateTable of ten years: %.1f ms (target 500 ms)\n", ms(timer));
    {
        analyses::TProfilAnalizy profile;
        profile.SetState(QStringLiteral("OSTATNI"), chosen.mid(0, 22).join(QLatin1Char(',')),
                         QStringLiteral("2020-01-01"), QStringLiteral("2020-12-31"), 1);
        const auto share = [&](const char* name, analyses::ShareChartFrame* chart) {
            chart->resize(1200, 600);
            chart->show();
            timer.restart();
            chart->RefreshChart();
            chart->grab();
            std::printf("Share chart %s of 20 machines over a year: %.1f ms (target 1000 ms)\n",
                        name, ms(timer));
            delete chart;
        };
        share("UNWOLN", new analyses::TfmWykresUNWOLN(&profile, nullptr, QStringLiteral("1"), 1));
        share("UPWOLP", new analyses::TfmWykresUPWOLP(&profile, nullptr, QStringLiteral("2"), 2));
        share("SCTAM", new analyses::TfmWykresSCTAM(&profile, nullptr, QStringLiteral("8"), 8));
        share("PUN", new analyses::TfmWykresPUN(&profile, nullptr, QStringLiteral("9"), 9));
    }
    delete module;
    // Entered at once after opening, the lists still reading: the work tables are this
    // connection's own, so their fill does not read the lists' rest first.
    module = new analyses::TfmAnalizy(nullptr);
    module->resize(1366, 740);
    module->show();
    timer.restart();
    module->pcAnalizy->setCurrentIndex(2);
    const double entry = ms(timer);
    std::printf(
        "First entry to the charts at once after opening: %.1f ms (target 3000 ms; the lists %s)\n",
        entry, listsReading(module) ? "still reading" : "read whole");
    delete module;
    // For comparison, the lists' remaining rows read whole at once, then the same entry.
    module = new analyses::TfmAnalizy(nullptr);
    module->resize(1366, 740);
    module->show();
    timer.restart();
    module->qMainSrc->FetchAll();
    module->qMasDest->FetchAll();
    if (module->SummaryList())
        module->SummaryList()->qMain->FetchAll();
    const double listsMs = ms(timer);
    timer.restart();
    module->pcAnalizy->setCurrentIndex(2);
    std::printf("  the lists' remaining rows read at once: %.1f ms, then the entry: %.1f ms\n",
                listsMs, ms(timer));
    delete module;
}

// The cost value chart over the ten years of the data for 20 machines, as a pie by month and
// by day, and as lines and bars, after the charts tab's fill of the work tables.
void benchCostCharts() {
    QElapsedTimer timer;
    timer.start();
    QStringList ids = {QStringLiteral("0"), QStringLiteral("0")};
    for (int id = 1; id <= 20; ++id)
        ids << QString::number(id * 4999 % 100000 + 1);
    analyses::CreateWorkTables();
    analyses::FillCostTable(ids.join(QStringLiteral(", ")), QStringLiteral("2015-01-01"),
                            QStringLiteral("2024-12-31"));
    analyses::FillDateTable(QStringLiteral("2015-01-01"), QStringLiteral("2024-12-31"));
    std::printf("Cost charts: work tables filled in %.1f ms\n", ms(timer));
    analyses::TProfilAnalizy profile;
    profile.SetState(QStringLiteral("OSTATNI"), ids.join(QStringLiteral(", ")),
                     QStringLiteral("2015-01-01"), QStringLiteral("2024-12-31"), 4);
    analyses::TfmWykresWKNPO chart(&profile, nullptr, QStringLiteral("Wartość kosztów"), 4);
    chart.resize(1000, 600);
    chart.cbTypWykresu->setCurrentIndex(chart.cbTypWykresu->findData(2));
    for (int unit : {2, 0}) {
        for (int kind : {0, 2}) {
            chart.cbJednostka->setCurrentIndex(unit);
            chart.rgNP->button(kind)->setChecked(true);
            timer.restart();
            chart.RefreshChart();
            std::printf(
                "  chart 4 pie, 20 machines, ten years, unit %d, kind %d: %.1f ms (%d "
                "slices)\n",
                unit, kind, ms(timer), chart.Series3->count());
        }
    }
    // The line and bar views: one series per machine over the day table of ten years.
    for (int type : {0, 1}) {
        for (int unit : {2, 0}) {
            chart.cbTypWykresu->setCurrentIndex(chart.cbTypWykresu->findData(type));
            chart.cbJednostka->setCurrentIndex(unit);
            chart.rgNP->button(2)->setChecked(true);
            timer.restart();
            chart.RefreshChart();
            std::printf(
                "  chart 4 %s, 20 machines, ten years, unit %d, both kinds: %.1f ms (%d "
                "periods)\n",
                type == 0 ? "lines" : "bars", unit, ms(timer), chart.periods());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::BenchHome home;
    bench::FillAnalysesData(home.databasePath(), false);
    auto dm = std::make_unique<core::TDMMaszyny>();
    core::DMMaszyny = dm.get();
    dm->DataModuleCreate();
    core::UserSession() = {QStringLiteral("BENCH"), QStringLiteral("1"), true};

    QStringList ids;
    for (int id = 1; id <= 100; ++id)
        ids << QString::number(id * 997 % 100000 + 1);
    const core::TStringMap params{{QStringLiteral("DATA_OD"), QStringLiteral("2020-01-01")},
                                  {QStringLiteral("DATA_DO"), QStringLiteral("2020-12-31")},
                                  {QStringLiteral("IN_MAS"), ids.join(QLatin1Char(','))}};
    QElapsedTimer timer;
    timer.start();
    QList<TFrView> elements;
    {
        documents::TfrPrints prints(nullptr);
        prints.ElementTree = &elements;
        const platform::report::Document document = prints.BuildPeriodSummary(params);
        std::printf("Summary of 100 machines for a year, laid out: %.1f ms (%d pages)\n", ms(timer),
                    document.pageCount());
    }
    timer.restart();
    {
        documents::TfrPrints prints(nullptr);
        const platform::report::Document document = prints.BuildPeriodBalance(params);
        std::printf("Balance, laid out: %.1f ms (%d pages)\n", ms(timer), document.pageCount());
    }

    sqlite3* raw = nullptr;
    sqlite3_open_v2(home.databasePath().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // The translated text calls the Jet functions and sorts with the Polish collation.
    platform::db::registerJetFunctions(raw);
    platform::db::registerPolishText(raw);
    const documents::PeriodParams p = documents::PeriodParamsFromMap(params);
    for (const char* query : {"qMas", "qNapNaprawy", "qPrz", "qWyp", "qMed", "qRej", "qRejPra",
                              "qWpr", "qCze", "qCzeZam", "qPrzestoje"}) {
        const QString sql = documents::SummaryStatement(QLatin1String(query), p);
        const QByteArray translated = dm->ADOConnection.translate(sql).toUtf8();
        timer.restart();
        const size_t ourRows = dm->ADOConnection.select(sql).rows.size();
        const double ours = ms(timer);
        timer.restart();
        const int rawRows = rawQuery(raw, translated);
        const double theirs = ms(timer);
        std::printf("  %-12s %8.1f ms (%zu rows), raw sqlite3 %8.1f ms (%d rows), ratio %.2f\n",
                    query, ours, ourRows, theirs, rawRows, theirs > 0 ? ours / theirs : 0.0);
    }
    sqlite3_close(raw);

    timer.restart();
    core::TStringMap listParams;
    auto* list = Interface::FrameSimple<analyses::TfmMasZestLst>(&listParams, nullptr);
    list->resize(1366, 700);
    list->show();
    list->grab();
    std::printf("Machine summary list to its first painted rows: %.1f ms (%d rows read)\n",
                ms(timer), list->qMain->FetchedCount());
    delete list;

    benchAnalysesModule();
    benchCostCharts();
    dm.reset();
    core::DMMaszyny = nullptr;
    return 0;
}
