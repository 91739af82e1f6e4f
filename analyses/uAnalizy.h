#pragma once

#include <QString>

// The work tables the analysis charts read: every repair's and inspection's cost with its
// date and machine (ANALIZY_SUMA_KOSZTOW, refilled when the analyses open) and one row per
// day of the analysed period (ANALIZY_DATY, refilled when the charts tab is entered). Each
// fill runs in one transaction; a failing statement rolls it back without a message, so the
// table keeps what it held (the answer is then false).
namespace analyses {

// Creates this connection's own (temporary) work tables, when missing: the statements'
// unqualified names reach them before the database's tables, so workstations do not
// overwrite each other's analysis and filling takes no write lock on the shared file.
bool CreateWorkTables();
bool FillCostTable();
bool ClearDateTable();
// The days from first to last (short-date texts; a backward range is swapped). False also
// when a date does not parse.
bool FillDateTable(const QString& first, const QString& last);

}  // namespace analyses
