#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Settings that every module reads, without windows: working days (KONFIGURACJA's free
// weekend days and the days off of DNI_WOLNE), the company data of the settings file and
// the names of the extra fields (SLOWNIK_POL).
namespace maintenance {

// Working days.

// 1 when no day off is recorded for the date, 0 when one is. A date with a time of day
// matches no day off (days off are stored without one). A failed read throws
// platform::db::DbError.
int IsWorkingDay(const QDateTime& date);
// The date itself when it is a working day, else the next one: days off are skipped, and
// Saturdays and Sundays when KONFIGURACJA marks them free. The time of day is kept. Without
// a KONFIGURACJA row (reported as a missing key), with a flag that holds no yes/no value or
// when a day off cannot be read, throws platform::db::DbError.
QDateTime GetNextWorkingDay(const QDateTime& date);
QDate GetNextWorkingDay(const QDate& date);

// Company data: section "Firma" of "data/zelm.ini".

// The eleven keys in the order of the company data dialog.
QStringList CompanyDataKeys();
// One key's value; empty when it is missing.
QString ReadCompanyValue(const QString& key);
// Deletes the key and writes it again, so a save of every key in dialog order leaves the
// section in that order. False when the file refuses the write.
bool WriteCompanyValue(const QString& key, const QString& value);

// Extra-field names: codes "dod_cze1", "dod_cze2" (parts), "dod_mas1", "dod_mas2" (machines).

// The name of the field; for an unknown code the message "Nieznane pole(" + code + ")" and an
// empty text; an empty text after SelectToMap's boxes when the read failed.
QString ReadFieldName(const QString& code);
// The first rule the names break, compared trimmed: the two part names equal (letter case
// counts), the two machine names equal, any name empty. Empty when none.
QString ValidateFieldNames(const QString& partName1, const QString& partName2,
                           const QString& machineName1, const QString& machineName2);
// Stores the name, trimmed, for the code; no row is inserted for an unknown code. False
// when the update failed (reported).
bool SaveFieldName(const QString& code, const QString& name);

}  // namespace maintenance
