// Times the list of all requests on 200,000 requests of 10,000 machines: opening it (to
// its first rows, and until the event loop has read the rest), the plan of its statement,
// and the minute refresh that keeps the current row: with nothing changed, after another
// workstation's write with the row among the first ones, far down, and with the rows
// sorted by a title click; the statement alone for comparison. Run with
// QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "bench/support/BenchHome.h"
#include "core/DMMaszynyUnit.h"
#include "core/NewDatabase.h"
#include "core/uConst.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/TxGridView.h"
#include "repairs/ufmZgl2Lst.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bench::BenchHome home;
    const QString path = home.databasePath();
    {
        platform::db::Connection db;
        db.open(path);
        QElapsedTimer fill;
        fill.start();
        db.executeScript(
            QStringLiteral("BEGIN;") + bench::Series(10000) +
            QStringLiteral("INSERT INTO MASZYNY (kod_mas, nazwa_mas, rodzaj_mas, "
                           "nr_inwentarzowy_mas) SELECT 'K' || n, 'Maszyna ' || n, n % 4, "
                           "'INW' || n FROM s;") +
            bench::Series(200000) +
            QStringLiteral("INSERT INTO ZGLOSZENIE (id_mas_zgl, kod_mas_zgl, nazwa_mas_zgl, "
                           "nr_zgloszenia_zgl, typ_zgl, data_biezaca_zgl, prac_zglaszajacy_zgl, "
                           "opis_zgl, lokalizacja_mas_zgl) SELECT 1 + n % 10000, 'K' || (1 + n "
                           "% 10000), 'Maszyna ' || (1 + n % 10000), n, n % 2, date('2020-01-01', "
                           "'+' || (n % 2000) || ' days'), 'Kowalski Jan', 'Opis ' || n, 'Hala' "
                           "FROM s;") +
            QStringLiteral("COMMIT; ANALYZE;"));
        std::printf("database filled in %lld ms\n", static_cast<long long>(fill.elapsed()));
    }
    auto dm = std::make_unique<core::TDMMaszyny>();
    core::DMMaszyny = dm.get();
    dm->DataModuleCreate();

    for (const char* sql :
         {"SELECT * FROM qzgloszenia ORDER BY data_biezaca_zgl desc, id_zgl desc",
          "SELECT id_zgl, nr_zgloszenia_zgl, kod_mas_zgl, nazwa_mas_zgl, nr_inwentarzowy_mas, "
          "data_biezaca_zgl, data_przyjecia_zgl, data_planowana_wykonania_zgl, "
          "prac_zglaszajacy_zgl, lokalizacja_mas_zgl FROM qzgloszenia ORDER BY data_biezaca_zgl "
          "desc, id_zgl desc"}) {
        QElapsedTimer t;
        t.start();
        platform::db::Query q(&dm->ADOConnection);
        q.setSql(QString::fromLatin1(sql));
        q.open();
        std::printf("%-28s %8lld ms\n",
                    sql[7] == '*' ? "statement alone, all columns" : "statement alone, listed",
                    static_cast<long long>(t.elapsed()));
    }
    QWidget panel;
    panel.resize(1280, 800);
    QElapsedTimer timer;
    timer.start();
    core::TStringMap params;
    auto* list = Interface::FrameSimple<repairs::TfmZgl2Lst>(&params, &panel);
    const qint64 opened = timer.elapsed();
    const int firstRows = list->qMain->FetchedCount();
    while (list->qMain->Fetching())
        QApplication::processEvents();
    std::printf("%-28s %8lld ms  (%d rows first, all read after %lld ms)\n", "open",
                static_cast<long long>(opened), firstRows, static_cast<long long>(timer.elapsed()));
    // The plan of the list's own statement: the order should come from the date index,
    // with no sort of its own before the first row.
    {
        const QString sql = dm->ADOConnection.translate(list->qMain->Sql());
        std::printf("statement: %s\n", qPrintable(sql));
        const auto plan =
            dm->ADOConnection.select(QStringLiteral("EXPLAIN QUERY PLAN ") + list->qMain->Sql());
        for (const auto& row : plan.rows)
            std::printf("  plan: %s\n", qPrintable(row.back().toString()));
    }
    // Before each tick another workstation changes a request (except in the first case);
    // the current row is set first. A tick is timed to the rows shown with the row kept;
    // the rest is read by the event loop (timed apart, until the last row is in).
    platform::db::Connection other;
    other.open(path);
    struct Case {
        const char* name;
        bool changed;
        int row;            // the current row, in the statement's order
        bool sortedByName;  // the user clicked the "Nazwa" title first
    };
    const Case cases[] = {
        {"timer refresh, unchanged", false, 50, false},
        {"timer refresh, row 50", true, 50, false},
        {"timer refresh, row 150000", true, 150000, false},
        {"timer refresh, name order", true, 50, true},
    };
    for (const Case& c : cases) {
        list->tvMain->SetSortKeys(
            c.sortedByName
                ? QVector<platform::grid::GridSortKey>{{QStringLiteral("nazwa_mas_zgl"), true}}
                : QVector<platform::grid::GridSortKey>{});
        while (list->qMain->Fetching())
            QApplication::processEvents();
        list->qMain->SetCurrentRow(c.row);
        const QString current = list->qMain->FieldText(QStringLiteral("id_zgl"));
        qint64 worst = 0;
        qint64 total = 0;
        qint64 totalAll = 0;
        constexpr int kRuns = 5;
        bool kept = true;
        for (int i = 0; i < kRuns; ++i) {
            if (c.changed)
                other.execute(QStringLiteral("update zgloszenie set opis_zgl = 'Zmiana %1' "
                                             "where id_zgl = 5")
                                  .arg(i));
            timer.restart();
            list->Timer1Timer();
            const qint64 shown = timer.elapsed();
            kept = kept && list->qMain->FieldText(QStringLiteral("id_zgl")) == current;
            while (list->qMain->Fetching())
                QApplication::processEvents();
            worst = std::max(worst, shown);
            total += shown;
            totalAll += timer.elapsed();
        }
        std::printf("%-28s %8lld ms  worst %lld ms  all read %lld ms  row %s  (%d rows)\n", c.name,
                    static_cast<long long>(total / kRuns), static_cast<long long>(worst),
                    static_cast<long long>(totalAll / kRuns), kept ? "kept" : "LOST",
                    list->qMain->RecordCount());
    }
    delete list;
    dm.reset();
    core::DMMaszyny = nullptr;
    return 0;
}
