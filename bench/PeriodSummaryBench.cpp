// The period summary and balance on a large database: 100,000 machines, 1,000,000 repairs,
// 200,000 inspections and 1,000,000 REJESTR rows. One run prints: the summary of 100
// machines for one year laid out (no preview), the balance, each of the summary's
// statements against raw sqlite3 on the same translated text, and the machine summary list
// to its first painted rows.
#include <sqlite3.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPieSeries>
#include <cstdio>
#include <memory>

#include "analyses/uAnalizy.h"
#include "analyses/uProfilAnalizy.h"
#include "analyses/ufmMasZestLst.h"
#include "analyses/ufmWykresyKosztow.h"
#include "bench/BenchHome.h"
#include "core/DMMaszynyUnit.h"
#include "core/UserSession.h"
#include "documents/uPeriodReport.h"
#include "documents/ufrPrints.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "platform/db/Connection.h"
#include "platform/db/JetCollation.h"
#include "platform/db/JetFunctions.h"

namespace {

// Works from nanoseconds, because elapsed() gives whole milliseconds and would lose the fractions
// of short statements.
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
        // Each column is fetched as text, so that the raw run also pays for producing the values
        // and not just for stepping over the rows.
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            sqlite3_column_text(stmt, i);
    }
    // A statement left unfinalized would keep sqlite3_close in main from closing the connection.
    sqlite3_finalize(stmt);
    return rows;
}

// The cost value chart as a pie over the ten years of the data for 20 machines, by month
// and by day, after the charts tab's fill of the work tables.
void benchCostCharts() {
    // Needs the filled database and a live core::DMMaszyny, so main calls it before the data
    // module is destroyed. The work tables are created first, then filled, and only then is a
    // chart built on them.
    QElapsedTimer timer;
    timer.start();
    analyses::CreateWorkTables();
    analyses::FillCostTable();
    analyses::FillDateTable(QStringLiteral("2015-01-01"), QStringLiteral("2024-12-31"));
    std::printf("Cost charts: work tables filled in %.1f ms\n", ms(timer));
    QStringList ids = {QStringLiteral("0"), QStringLiteral("0")};
    // Spreads the 20 machines over the whole table: id 1 gives 5000, id 2 gives 9999 and id 20
    // gives 99981. All are distinct and within 1 to 100,000.
    for (int id = 1; id <= 20; ++id)
        ids << QString::number(id * 4999 % 100000 + 1);
    analyses::TProfilAnalizy profile;
    profile.SetState(QStringLiteral("OSTATNI"), ids.join(QStringLiteral(", ")),
                     QStringLiteral("2015-01-01"), QStringLiteral("2024-12-31"), 4);
    analyses::TfmWykresWKNPO chart(&profile, nullptr, QStringLiteral("Wartość kosztów"), 4);
    chart.resize(1000, 600);
    // The 2 is the item's stored data, not its position in the list; findData turns it into an
    // index, or into -1 when no item carries it.
    chart.cbTypWykresu->setCurrentIndex(chart.cbTypWykresu->findData(2));
    for (int unit : {2, 0}) {
        for (int kind : {0, 2}) {
            // The unit and kind are set before the timer restarts, so whatever the controls
            // trigger by themselves is not counted, only the RefreshChart call below. button(kind)
            // looks up by group id, so ids 0 and 2 must exist.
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
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::BenchHome home;
    {
        // This connection lives only in this block and is gone before the data module is created.
        platform::db::Connection db;
        db.open(home.databasePath());
        // One transaction holds all the inserts; otherwise each statement would commit on its own.
        // 1 + n % 100000 gives each machine 10 repairs, 2 inspections and 10 REJESTR rows. For
        // example, repair n = 250003 belongs to machine 50004, is dated 1803 days after 2015-01-01
        // (2019-12-09), costs 0.75, takes 103 and is marked 'TAK'.
        db.executeScript(
            QStringLiteral("BEGIN; ") + bench::Series(100000) +
            QStringLiteral("INSERT INTO MASZYNY (KOD_MAS, NAZWA_MAS) SELECT printf('M%06d', n), "
                           "'Maszyna ' || n FROM s; ") +
            bench::Series(1000000) +
            QStringLiteral("INSERT INTO NAPRAWY (id_mas_nap, data_naprawy_nap, koszt_nap, "
                           "czas_nap, wykonano_nap) SELECT 1 + n % 100000, date('2015-01-01', "
                           "'+' || (n % 3650) || ' days'), (n % 1000) / 4.0, n % 300, CASE n % "
                           "3 WHEN 0 THEN 'NIE' ELSE 'TAK' END FROM s; ") +
            bench::Series(200000) +
            QStringLiteral("INSERT INTO PRZEGLADY (ID_MAS_PRZ, DATA_NASTEPNEGO_PRZ, KOSZT_PRZ, "
                           "CZAS_PRZ) SELECT 1 + n % 100000, date('2015-01-01', '+' || (n % "
                           "3650) || ' days'), (n % 500) / 4.0, n % 200 FROM s; ") +
            bench::Series(1000000) +
            QStringLiteral("INSERT INTO REJESTR (id_mas_rej, id_pra_rej, data_rej, ilosc_rej) "
                           "SELECT 1 + n % 100000, 1, date('2015-01-01', '+' || (n % 3650) || "
                           "' days'), 1 + n % 8 FROM s; COMMIT;"));
    }
    auto dm = std::make_unique<core::TDMMaszyny>();
    // The global pointer is set before DataModuleCreate and has to stay valid for everything
    // measured below.
    core::DMMaszyny = dm.get();
    dm->DataModuleCreate();
    core::UserSession() = {QStringLiteral("BENCH"), QStringLiteral("1"), true};

    QStringList ids;
    // 100 distinct machines from all over the table: id 1 gives 998, id 100 gives 99701.
    for (int id = 1; id <= 100; ++id)
        ids << QString::number(id * 997 % 100000 + 1);
    const core::TStringMap params{{QStringLiteral("DATA_OD"), QStringLiteral("2020-01-01")},
                                  {QStringLiteral("DATA_DO"), QStringLiteral("2020-12-31")},
                                  {QStringLiteral("IN_MAS"), ids.join(QLatin1Char(','))}};
    QElapsedTimer timer;
    timer.start();
    // Declared outside the block because prints keeps a pointer to it.
    QList<TFrView> elements;
    {
        documents::TfrPrints prints(nullptr);
        prints.ElementTree = &elements;
        const platform::report::Document document = prints.BuildPeriodSummary(params);
        // The time is read inside the block, so it includes building TfrPrints but not destroying
        // it or the document.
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
    // Functions and collations belong to a single sqlite3 handle, so this one needs its own before
    // the first rawQuery; a statement using an unregistered one cannot be prepared.
    platform::db::registerPolishText(raw);
    const documents::TPeriodParams p = documents::PeriodParamsFromMap(params);
    for (const char* query : {"qMas", "qNapNaprawy", "qPrz", "qWyp", "qMed", "qRej", "qRejPra",
                              "qWpr", "qCze", "qCzeZam", "qPrzestoje"}) {
        const QString sql = documents::SummaryStatement(QLatin1String(query), p);
        // Translated before the timer restarts, so the raw time holds no translation, while our
        // select is handed the untranslated text.
        const QByteArray translated = dm->ADOConnection.translate(sql).toUtf8();
        timer.restart();
        const size_t ourRows = dm->ADOConnection.select(sql).rows.size();
        const double ours = ms(timer);
        timer.restart();
        const int rawRows = rawQuery(raw, translated);
        const double theirs = ms(timer);
        // A ratio above 1 means our select is slower: 12 ms against 8 ms prints 1.50. It prints
        // 0.00 when the raw time is not above zero. The two row counts show whether both sides
        // read the same amount.
        std::printf("  %-12s %8.1f ms (%zu rows), raw sqlite3 %8.1f ms (%d rows), ratio %.2f\n",
                    query, ours, ourRows, theirs, rawRows, theirs > 0 ? ours / theirs : 0.0);
    }
    sqlite3_close(raw);

    timer.restart();
    core::TStringMap listParams;
    auto* list = Interface::FrameSimple<analyses::TfmMasZestLst>(&listParams, nullptr);
    list->resize(1366, 700);
    list->show();
    // show() alone leaves the painting to the event loop, which does not run here; grab() lays out
    // and renders the widget at once, so the time includes the first paint.
    list->grab();
    std::printf("Machine summary list to its first painted rows: %.1f ms (%d rows read)\n",
                ms(timer), list->qMain->FetchedCount());
    delete list;
    benchCostCharts();
    // Destroyed by hand after its last user, the cost charts, and before home, which was declared
    // first, goes away.
    dm.reset();
    core::DMMaszyny = nullptr;
    return 0;
}
