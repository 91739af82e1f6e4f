/*
 * Supplies the shared list of ten machines on which the grid tests base their expected numbers.
 * Rows stand in ID order, so the source row of a machine is its ID less one. The names need Polish
 * collation and the groups have two or three members each. Each call returns a fresh copy that a
 * test may alter, but a change here shifts expected sums, orders and counts in several tests.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "platform/db/Connection.h"

namespace gridtest {

using platform::db::ColumnKind;

// A small list of machines: id, name, group, price (amount), date, active flag.
inline platform::db::ResultSet machines() {
    platform::db::ResultSet r;
    r.names = {QStringLiteral("ID"),        QStringLiteral("nazwa_mas"),
               QStringLiteral("grupa_mas"), QStringLiteral("cena_mas"),
               QStringLiteral("data_rej"),  QStringLiteral("aktywna_mas")};
    r.kinds = {ColumnKind::Number, ColumnKind::Text, ColumnKind::Text,
               ColumnKind::Number, ColumnKind::Date, ColumnKind::Boolean};
    const auto row = [&](int id, const char* name, const char* group, QVariant price,
                         const char* date, bool active) {
        // Integers and flags go in as 64-bit numbers, with true as -1, so active machines sort
        // before inactive ones.
        r.rows.push_back({QVariant(qlonglong(id)), QString::fromUtf8(name),
                          QString::fromUtf8(group), price, QString::fromUtf8(date),
                          QVariant(qlonglong(active ? -1 : 0))});
    };
    row(1, "żuraw", "Dźwigi", 1200.5, "2023-05-01", true);
    row(2, "Zbiornik", "Zbiorniki", 300.0, "2021-01-15", false);
    row(3, "ćwiartownica", "Piły", 80.25, "2024-02-29", true);
    row(4, "Ładowarka", "Dźwigi", 5000.0, "2020-12-31", true);
    // The one null price: sorting puts it first and averages divide by nine.
    row(5, "lina", "Piły", QVariant(), "2022-07-07", false);
    row(6, "Sprężarka", "Zbiorniki", 950.0, "2023-05-01 10:30:00", true);
    row(7, "śruba", "Piły", 2.5, "2019-03-03", true);
    row(8, "Tokarka", "Obrabiarki", 15000.0, "2024-01-10", false);
    row(9, "ala", "Obrabiarki", 10.0, "2018-06-06", true);
    row(10, "Ąż", "Dźwigi", 9.0, "2017-01-01", false);
    return r;
}

}  // namespace gridtest
