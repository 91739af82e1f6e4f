#pragma once

#include <QString>
#include <QStringList>

// The work tables the analysis charts read: the chosen machines' repair and inspection costs
// of the analysed period with their day and machine (ANALIZY_SUMA_KOSZTOW) and one row per
// day of that period (ANALIZY_DATY), both refilled when the charts tab is entered. Each
// fill runs in one savepoint; a failing statement rolls it back without a message, so the
// table keeps what it held (the answer is then false: the module tells why and draws no chart
// from the tables until a fill succeeds). A fill writes only these tables, so
// it does not wait for the lists of the module still reading their rest.
namespace analyses {

// Creates this connection's own (temporary) work tables, when missing: the statements'
// unqualified names reach them before the database's tables, so workstations do not
// overwrite each other's analysis and filling takes no write lock on the shared file.
bool CreateWorkTables();
// The whole numbers of a machine list (ids separated by commas or blanks), each written as a
// plain number; any other entry is left out, since the list goes into SQL.
QStringList MachineIdNumbers(const QString& machines);
// The cost of every repair (dated by its repair date) and inspection (dated by its done date,
// else its planned date) of the machines listed (ids separated by commas or blanks, as the
// analysis profile keeps them; other entries are left out) from the first to the last day
// (short-date texts; a backward range is swapped): the rows the cost charts of those machines
// and that period read, and no others, so the fill does not grow with the database. False
// also when a date does not parse.
bool FillCostTable(const QString& machines, const QString& first, const QString& last);
bool ClearDateTable();
// The days from first to last (short-date texts; a backward range is swapped). False also
// when a date does not parse.
bool FillDateTable(const QString& first, const QString& last);

}  // namespace analyses
