#pragma once

struct sqlite3;

namespace platform::db {

// Registers Jet's functions on a connection under the name "jet_" + the Jet name in
// lower case (the translator renames calls to them): cdate, datevalue, timevalue,
// date, now, time, datepart, dateadd, datediff, dateserial, year, month, day, hour,
// minute, second, weekday, format, iif, isnull, isnumeric, nz, strcomp, ucase, lcase,
// trim, ltrim, rtrim, len, left, right, mid, instr, replace, space, val, cstr, clng,
// cint, cdbl, csng, ccur, int, fix, round, abs, sgn, str, the aggregates first and last,
// and the layer's own helpers: jet_cat (the & operator), jet_idiv (the \ operator),
// and the column conversions jet_tonum, jet_todate, jet_tobool, jet_totext that
// INSERT and UPDATE wrap around the values they write.
void registerJetFunctions(sqlite3* db);

}  // namespace platform::db
