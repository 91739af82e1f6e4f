/*
 * Reads and writes settings without windows of its own: the working-day search over the database,
 * the company data in the settings file and the extra-field names. The search reads the weekend
 * flags once and then asks IsWorkingDay about one day after another. Failures travel in two ways:
 * the working-day functions throw DbError, while the others return false or an empty text.
 */
#include "maintenance/uLogUstawienia.h"

#include "core/CompanyData.h"
#include "core/DMMaszynyUnit.h"
#include "core/MessageHooks.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SystemFormats.h"
#include "platform/files/IniFile.h"

namespace maintenance {
namespace {

// A stored yes/no as the settings hold it: "True"/"False" or a number. Anything else (an
// empty value among them) is no yes/no and ends the caller's work.
bool readFlag(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Any number but 0 means yes, so "-1" and "1" are both true and "0" is false. An empty text
    // does not convert and falls through to the throw.
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (ok)
        return number != 0.0;
    throw platform::db::DbError(
        QStringLiteral("'%1' nie jest poprawną wartością logiczną").arg(text));
}

}  // namespace

int IsWorkingDay(const QDateTime& date) {
    // Midnight is written as a bare date, the form in which days off are stored; any other time is
    // kept in the text, so such a value equals no stored day.
    const QString text = date.time() == QTime(0, 0)
                             ? date.date().toString(platform::db::shortDateFormat())
                             : date.toString(platform::db::dateTimeFormat());
    // Throws: a day whose days off were not read is no working day.
    if (!core::DMMaszyny)
        throw platform::db::DbError(QStringLiteral("Brak połączenia z bazą danych"));
    platform::db::Query q(&core::DMMaszyny->ADOConnection);
    q.setSql(QStringLiteral("SELECT NAZWA , DATA FROM DNI_WOLNE WHERE DATA = CDATE(") +
             core::TextLiteral(text) + QStringLiteral(")"));
    q.open();
    // One matching row is enough, so a day entered twice in DNI_WOLNE changes nothing.
    return q.eof() ? 1 : 0;
}

QDateTime GetNextWorkingDay(const QDateTime& date) {
    core::TStringMap config;
    // The result is not checked here: without a row, the flags below bring no yes/no value and
    // readFlag throws.
    core::SelectToMap(&config,
                      QStringLiteral("SELECT WOLNA_NIEDZIELA , WOLNA_SOBOTA FROM KONFIGURACJA"));
    const bool freeSaturday = readFlag(core::GetMapValue(&config, QStringLiteral("WOLNA_SOBOTA")));
    const bool freeSunday = readFlag(core::GetMapValue(&config, QStringLiteral("WOLNA_NIEDZIELA")));
    QDateTime day = date;
    for (;;) {
        const int weekday = day.date().dayOfWeek();
        // The table is asked first, so a failed read throws even on a weekend day that the flags
        // would skip anyway. Saturday 2024-01-06 14:30 with both flags set moves to Sunday, then
        // to Monday 14:30, where the loop ends.
        if (IsWorkingDay(day) == 0 || (weekday == Qt::Saturday && freeSaturday) ||
            (weekday == Qt::Sunday && freeSunday)) {
            day = day.addDays(1);
            continue;
        }
        return day;
    }
}

QDate GetNextWorkingDay(const QDate& date) {
    // Midnight makes the date comparable with the stored days off.
    return GetNextWorkingDay(QDateTime(date, QTime(0, 0))).date();
}

// The order matters: saving the keys in this sequence is what gives the section its order in the
// file.
QStringList CompanyDataKeys() {
    return {QStringLiteral("nazwa"),
            QStringLiteral("ulica"),
            QStringLiteral("kod"),
            QStringLiteral("miasto"),
            QStringLiteral("nip"),
            QStringLiteral("krs"),
            QStringLiteral("regon"),
            QStringLiteral("kapital_zakladowy"),
            QStringLiteral("sad_rejonowy"),
            QStringLiteral("email"),
            QStringLiteral("strona_internetowa")};
}

QString ReadCompanyValue(const QString& key) {
    return core::ReadCompanyKey(key);
}

bool WriteCompanyValue(const QString& key, const QString& value) {
    platform::files::TIniFile ini(core::ProgramPath(core::SettingsFile));
    // Deleting first moves the key to the end of the section.
    if (!ini.DeleteKey(core::CompanyDataSection, key))
        return false;
    return ini.WriteString(core::CompanyDataSection, key, value);
}

QString ReadFieldName(const QString& code) {
    core::TStringMap row;
    const int found = core::SelectToMap(
        &row, QStringLiteral("select nazwa_spl from slownik_pol where kod_spl = ") +
                  core::TextLiteral(code) + QLatin1Char(' '));
    // Above 0 a row was found, 0 means the code is unknown and below 0 the read failed; only the
    // unknown code gets the message below.
    if (found > 0)
        return core::PeekMapValue(&row, QStringLiteral("NAZWA_SPL"));
    // Not read (told by SelectToMap) is no unknown field.
    if (found < 0)
        return QString();
    core::ShowSimpleMessage(QStringLiteral("Nieznane pole(") + code + QLatin1Char(')'));
    return QString();
}

QString ValidateFieldNames(const QString& partName1, const QString& partName2,
                           const QString& machineName1, const QString& machineName2) {
    const QString part1 = partName1.trimmed();
    const QString part2 = partName2.trimmed();
    const QString machine1 = machineName1.trimmed();
    const QString machine2 = machineName2.trimmed();
    // Equality is tested before emptiness, so two empty part names are reported as equal, not as
    // empty.
    if (part1 == part2)
        return QStringLiteral("Nazwy pól dodatkowych dla części nie mogą być takie same.");
    if (machine1 == machine2)
        return QStringLiteral("Nazwy pól dodatkowych dla maszyn nie mogą być takie same.");
    if (machine1.isEmpty() || machine2.isEmpty() || part1.isEmpty() || part2.isEmpty())
        return QStringLiteral("Żadne z pól dodatkowych nie może być puste.");
    return QString();
}

bool SaveFieldName(const QString& code, const QString& name) {
    core::TStringMap values;
    values[QStringLiteral("NAZWA_SPL")] = core::TextLiteral(name.trimmed());
    // UpdateMap gives 0 on success, also when no row has the code, so true does not prove that a
    // name was stored.
    return core::UpdateMap(values, QStringLiteral("SLOWNIK_POL"),
                           QStringLiteral(" where kod_spl = ") + core::TextLiteral(code) +
                               QLatin1Char(' ')) == 0;
}

}  // namespace maintenance
