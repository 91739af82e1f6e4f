#pragma once

#include <QString>

#include "bench/support/BenchHome.h"
#include "platform/db/Connection.h"

// The analyses benchmarks' data, written into the database at path: 100,000 machines,
// 1,000,000 repairs, 200,000 inspections and 1,000,000 REJESTR rows over ten years from
// 2015-01-01. With repair times the repairs also get a time of day and a downtime, and
// the database gets ANALYZE statistics.
namespace bench {

inline void FillAnalysesData(const QString& path, bool repairTimes) {
    platform::db::Connection db;
    db.open(path);
    const QString repairs =
        repairTimes ? QStringLiteral(
                          "INSERT INTO NAPRAWY (id_mas_nap, data_naprawy_nap, koszt_nap, "
                          "czas_nap, czas_pos_nap, wykonano_nap) SELECT 1 + n % 100000, "
                          "datetime('2015-01-01', '+' || (n % 3650) || ' days', '+' || (n % "
                          "600) || ' minutes'), (n % 1000) / 4.0, n % 300, n % 240, CASE n % "
                          "3 WHEN 0 THEN 'NIE' ELSE 'TAK' END FROM s; ")
                    : QStringLiteral(
                          "INSERT INTO NAPRAWY (id_mas_nap, data_naprawy_nap, koszt_nap, "
                          "czas_nap, wykonano_nap) SELECT 1 + n % 100000, date('2015-01-01', "
                          "'+' || (n % 3650) || ' days'), (n % 1000) / 4.0, n % 300, CASE n % "
                          "3 WHEN 0 THEN 'NIE' ELSE 'TAK' END FROM s; ");
    db.executeScript(
        QStringLiteral("BEGIN; ") + Series(100000) +
        QStringLiteral("INSERT INTO MASZYNY (KOD_MAS, NAZWA_MAS) SELECT printf('M%06d', n), "
                       "'Maszyna ' || n FROM s; ") +
        Series(1000000) + repairs + Series(200000) +
        QStringLiteral("INSERT INTO PRZEGLADY (ID_MAS_PRZ, DATA_NASTEPNEGO_PRZ, KOSZT_PRZ, "
                       "CZAS_PRZ) SELECT 1 + n % 100000, date('2015-01-01', '+' || (n % "
                       "3650) || ' days'), (n % 500) / 4.0, n % 200 FROM s; ") +
        Series(1000000) +
        QStringLiteral("INSERT INTO REJESTR (id_mas_rej, id_pra_rej, data_rej, ilosc_rej) "
                       "SELECT 1 + n % 100000, 1, date('2015-01-01', '+' || (n % 3650) || "
                       "' days'), 1 + n % 8 FROM s; COMMIT;") +
        (repairTimes ? QStringLiteral(" ANALYZE;") : QString()));
}

}  // namespace bench
