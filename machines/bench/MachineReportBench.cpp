// Times the full register print of machines: 100 and then 500 chosen machines out of a
// register of 5,000, each with locations, repairs, inspections and measurements, read and laid
// out into pages. The print reads each machine's lists one machine at a time, so 500 machines
// should take about five times as long as 100. Run with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench/support/BenchHome.h"
#include "core/DMMaszynyUnit.h"
#include "core/NewDatabase.h"
#include "core/uConst.h"
#include "machines/ufrMasPrn.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportDocument.h"

namespace {

// Milliseconds to read and lay out the print of machines 1..count, and its page count.
qint64 timePrint(int count, int* pages) {
    QStringList ids;
    for (int id = 1; id <= count; ++id)
        ids << QString::number(id);
    QElapsedTimer timer;
    timer.start();
    TfrMasPrn print(nullptr, nullptr);
    print.LoadById(QStringLiteral(" ID_MAS in ( ") + ids.join(QLatin1Char(',')) +
                   QStringLiteral(" ) "));
    *pages = print.Prepare().pageCount();
    return timer.elapsed();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bench::BenchHome home;
    const QString path = home.databasePath();
    {
        platform::db::Connection db;
        db.open(path);
        db.executeScript(
            QStringLiteral("BEGIN;") + bench::Series(5000) +
            QStringLiteral("INSERT INTO MASZYNY (kod_mas, nazwa_mas, rodzaj_mas) SELECT 'K' || n, "
                           "'Maszyna ' || n, 0 FROM s;") +
            bench::Series(15000) +
            QStringLiteral("INSERT INTO LOKALIZACJE (id_mas_lok, miejsce_lok, stala_lok, "
                           "data_od_lok) SELECT 1 + n % 5000, 'Hala ' || (n % 50), 'Nie', "
                           "'2024-01-01' FROM s;") +
            bench::Series(25000) +
            QStringLiteral("INSERT INTO NAPRAWY (id_mas_nap, wykonano_nap, "
                           "przyczyna_uszkodzenia_nap, data_uszkodzenia_nap) SELECT 1 + n % 5000, "
                           "'TAK', 'Awaria ' || n, '2024-02-01' FROM s;") +
            bench::Series(15000) +
            QStringLiteral("INSERT INTO PRZEGLADY (id_mas_prz, data_prz) SELECT 1 + n % 5000, "
                           "'2024-03-01' FROM s;") +
            bench::Series(10000) +
            QStringLiteral("INSERT INTO POMIARY (id_mas_pom, data_pom) SELECT 1 + n % 5000, "
                           "'2024-04-01' FROM s;") +
            QStringLiteral("COMMIT; ANALYZE;"));
    }
    auto dm = std::make_unique<core::TDMMaszyny>();
    core::DMMaszyny = dm.get();
    dm->DataModuleCreate();

    int pages100 = 0;
    int pages500 = 0;
    const qint64 ms100 = timePrint(100, &pages100);
    const qint64 ms500 = timePrint(500, &pages500);
    std::printf("100 machines: %6lld ms  (%d pages)\n", static_cast<long long>(ms100), pages100);
    std::printf("500 machines: %6lld ms  (%d pages)\n", static_cast<long long>(ms500), pages500);
    std::printf("ratio 500/100: %.2f (limit 6)\n",
                ms100 > 0 ? static_cast<double>(ms500) / static_cast<double>(ms100) : 0.0);
    return 0;
}
