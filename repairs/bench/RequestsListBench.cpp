// Times the list of all requests on 200,000 requests of 10,000 machines: opening it and
// the minute refresh that keeps the current row, with the statement alone for
// comparison. Run with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/DMMaszynyUnit.h"
#include "core/NewDatabase.h"
#include "core/uConst.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "repairs/ufmZgl2Lst.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("ZELM_HOME", QFile::encodeName(dir.path()));
    QDir(dir.path()).mkpath(QStringLiteral("db"));
    const QString path = core::ProgramPath(core::DatabaseFile);
    core::CreateNewDatabase(path, QStringLiteral("haslo"));
    {
        platform::db::Connection db;
        db.open(path);
        const auto series = [](int count) {
            return QStringLiteral(
                       "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s "
                       "WHERE n < %1) ")
                .arg(count);
        };
        QElapsedTimer fill;
        fill.start();
        db.executeScript(
            QStringLiteral("BEGIN;") + series(10000) +
            QStringLiteral("INSERT INTO MASZYNY (kod_mas, nazwa_mas, rodzaj_mas, "
                           "nr_inwentarzowy_mas) SELECT 'K' || n, 'Maszyna ' || n, n % 4, "
                           "'INW' || n FROM s;") +
            series(200000) +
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
         {"SELECT * FROM qzgloszenia ORDER BY data_biezaca_zgl desc",
          "SELECT id_zgl, nr_zgloszenia_zgl, kod_mas_zgl, nazwa_mas_zgl, nr_inwentarzowy_mas, "
          "data_biezaca_zgl, data_przyjecia_zgl, data_planowana_wykonania_zgl, "
          "prac_zglaszajacy_zgl, lokalizacja_mas_zgl FROM qzgloszenia ORDER BY data_biezaca_zgl "
          "desc"}) {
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
    std::printf("%-28s %8lld ms  (%d rows)\n", "open", static_cast<long long>(timer.elapsed()),
                list->qMain->RecordCount());
    // Unchanged data, then a request changed by another workstation before each tick.
    platform::db::Connection other;
    other.open(path);
    for (const bool changed : {false, true}) {
        qint64 worst = 0;
        qint64 total = 0;
        constexpr int kRuns = 5;
        for (int i = 0; i < kRuns; ++i) {
            if (changed)
                other.execute(QStringLiteral("update zgloszenie set opis_zgl = 'Zmiana %1' "
                                             "where id_zgl = 5")
                                  .arg(i));
            timer.restart();
            list->Timer1Timer();
            worst = std::max(worst, timer.elapsed());
            total += timer.elapsed();
        }
        std::printf("%-28s %8lld ms  worst %lld ms  (%d rows)\n",
                    changed ? "timer refresh, changed" : "timer refresh, unchanged",
                    static_cast<long long>(total / kRuns), static_cast<long long>(worst),
                    list->qMain->RecordCount());
    }
    delete list;
    dm.reset();
    core::DMMaszyny = nullptr;
    return 0;
}
