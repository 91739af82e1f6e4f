#pragma once

#include <QString>

// The statements of the time-series charts of the analyses: every day of the work table
// ANALIZY_DATY (one row per day of the analysed period) with what the chosen machines did on
// it, ordered by day, with the day's DZIEN, MIESIAC, TYDZIEN and ROK (DatePart "y", "m",
// "ww", "yyyy") that cut the rows into periods. A day without anything has one row with
// machine 0. Only the chosen machines' rows are read, and the records of a day are found
// by a range of their stored (ISO text) date that an index serves.
namespace analyses {

enum class TimeSeriesChart {
    Hours,        // operating hours per machine and day (ID_MAS, CZAS_PRACY)
    Failure,      // repair downtime in minutes and operating minutes (ID_MAS_NAP,
                  // CZAS_POS_NAP, ILOSC_GODZIN); each repair a row of its own (ID_REKORDU)
    Usage,        // downtime and operating hours (ID_MAS_NAP, CZAS_PRZERWY, CZAS_PRACY)
    Repairs,      // one row per repair on its repair day (ID_MAS)
    Inspections,  // one row per inspection on its done day, else its planned day (ID_MAS)
};

// machines: the chosen machines' ids, checked as integers, comma separated ("0" for none).
QString TimeSeriesStatement(TimeSeriesChart chart, const QString& machines);

}  // namespace analyses
