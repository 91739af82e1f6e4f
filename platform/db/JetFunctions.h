#pragma once

#include <QtGlobal>
#include <optional>

struct sqlite3;

namespace platform::db {

// A date and time read from its stored form.
struct StoredDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Reads the stored ISO forms by hand, the date functions' fast way: UTF-8 "yyyy-MM-dd",
// optionally followed by one blank or "T" and "HH:mm" or "HH:mm:ss". Empty for any other
// text (blanks around it, other separators or digit counts, fractions of a second), for a
// date or time that does not exist and for years before 100; the functions then read the
// text with parseJetDateTime, which gives the same value wherever this one gives one.
std::optional<StoredDateTime> parseStoredDateTime(const char* text, qsizetype size);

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
