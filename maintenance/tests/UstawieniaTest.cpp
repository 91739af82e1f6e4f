/*
 * Checks the settings routines against a real test database and settings file: the search for the
 * next working day, the company data and the names of the extra fields. The tests set up rows or
 * keys, call the routine and compare its result, and some also check the messages that the fixture
 * collects. The working-day tests rewrite DNI_WOLNE and KONFIGURACJA themselves, so none depends
 * on the days off or weekend flags another left behind.
 */
#include "core/CompanyData.h"
#include "core/uConst.h"
#include "maintenance/tests/MaintenanceTestFixture.h"
#include "maintenance/uLogUstawienia.h"
#include "platform/db/DbError.h"
#include "platform/files/IniFile.h"
#include "tests/support/DatabaseFaults.h"

namespace maintenancetest {
namespace {

using SettingsTest = MaintenanceTest;

// The text must hold both date and time in this exact form; anything else gives an invalid
// QDateTime, and comparing two invalid ones would prove nothing.
QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

TEST_F(SettingsTest, NextWorkingDay) {
    struct Case {
        const char* name;
        bool freeSaturday;
        bool freeSunday;
        QStringList daysOff;
        const char* given;
        const char* expected;
    };
    // 6 January 2024 is a Saturday, so the 8th is a Monday and the 10th a Wednesday. In the second
    // case the search passes Saturday and Sunday by the flags and Monday by its DNI_WOLNE row, and
    // stops on Tuesday the 9th.
    const std::vector<Case> cases = {
        {"free weekend from Saturday", true, true, {}, "2024-01-06 00:00", "2024-01-08 00:00"},
        {"and Monday off",
         true,
         true,
         {QStringLiteral("2024-01-08")},
         "2024-01-06 00:00",
         "2024-01-09 00:00"},
        {"only Sunday free", false, true, {}, "2024-01-06 00:00", "2024-01-06 00:00"},
        {"Wednesday off, working weekends",
         false,
         false,
         {QStringLiteral("2024-01-10")},
         "2024-01-10 00:00",
         "2024-01-11 00:00"},
        {"a time of day matches no day off",
         false,
         false,
         {QStringLiteral("2024-01-10")},
         "2024-01-10 08:00",
         "2024-01-10 08:00"},
        // Days off are stored without time, so Monday's day off does not stop 14:30.
        {"the time is kept",
         true,
         true,
         {QStringLiteral("2024-01-08")},
         "2024-01-06 14:30",
         "2024-01-08 14:30"},
        {"Wednesday off again",
         false,
         false,
         {QStringLiteral("2024-01-10")},
         "2024-01-09 00:00",
         "2024-01-09 00:00"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that a day off of the case before cannot move the result of
        // this one.
        exec(QStringLiteral("delete from dni_wolne"));
        for (const QString& day : c.daysOff)
            exec(QStringLiteral("insert into dni_wolne (nazwa, data) values ('Wolne', '%1')")
                     .arg(day));
        exec(QStringLiteral("update konfiguracja set wolna_sobota = %1, wolna_niedziela = %2")
                 .arg(c.freeSaturday ? QStringLiteral("true") : QStringLiteral("false"),
                      c.freeSunday ? QStringLiteral("true") : QStringLiteral("false")));
        EXPECT_EQ(maintenance::GetNextWorkingDay(at(c.given)), at(c.expected)) << c.name;
    }
    // These checks run on what the last case left: the 10th is off and weekends are worked. A new
    // case added at the end of the table would change what they see.
    EXPECT_EQ(maintenance::GetNextWorkingDay(QDate(2024, 1, 10)), QDate(2024, 1, 11));
    EXPECT_EQ(maintenance::IsWorkingDay(at("2024-01-10 00:00")), 0);
    EXPECT_EQ(maintenance::IsWorkingDay(at("2024-01-11 00:00")), 1);
}

// Days off that cannot be read (another workstation's lock, a damaged page) make no working
// day: the read fails to its caller, which stops rather than plan on a day off.
TEST_F(SettingsTest, DaysOffNotReadFailToTheCaller) {
    exec(QStringLiteral("insert into dni_wolne (nazwa, data) values ('Wolne', '2024-01-10')"));
    exec(QStringLiteral("update konfiguracja set wolna_sobota = false, wolna_niedziela = false"));
    // Declared outside the loop because every fault in the list is built with this second
    // connection.
    platform::db::Connection other;
    for (const zelmtest::DatabaseFault& fault :
         zelmtest::LockedAndDamagedFaults(db(), other, databasePath(), "DNI_WOLNE")) {
        SCOPED_TRACE(fault.what);
        platform::db::forgetBusyWait();
        fault.fault();
        EXPECT_THROW(maintenance::IsWorkingDay(at("2024-01-10 00:00")), platform::db::DbError);
        EXPECT_THROW(maintenance::GetNextWorkingDay(QDate(2024, 1, 10)), platform::db::DbError);
        // Cured before the next round, so that each fault is tested alone; the check after the
        // loop shows that the same day off is read again once the faults are gone.
        fault.cure();
    }
    EXPECT_EQ(maintenance::GetNextWorkingDay(QDate(2024, 1, 10)), QDate(2024, 1, 11));
}

// Without settings the weekend is never guessed: the call fails to its caller.
TEST_F(SettingsTest, NextWorkingDayWithoutSettingsFails) {
    exec(QStringLiteral("delete from konfiguracja"));
    EXPECT_THROW(maintenance::GetNextWorkingDay(at("2024-01-06 00:00")), platform::db::DbError);
    // Asserted, not just expected, because first() must not be called on an empty list.
    ASSERT_FALSE(messages.isEmpty());
    // WOLNA_SOBOTA is the first flag GetNextWorkingDay asks for, so its message comes first;
    // reading the two flags in the other order would break this check.
    EXPECT_TRUE(messages.first().contains(QStringLiteral("WOLNA_SOBOTA")))
        << messages.first().toStdString();
}

TEST_F(SettingsTest, CompanyDataKeepsTheDialogOrder) {
    const QStringList keys = maintenance::CompanyDataKeys();
    ASSERT_EQ(keys.size(), 11);
    for (const QString& key : keys)
        EXPECT_EQ(maintenance::ReadCompanyValue(key), QString()) << key.toStdString();

    const QString file = core::ProgramPath(core::SettingsFile);
    platform::files::TIniFile ini(file);
    // The two keys are written in the reverse of the dialog's order, so the order check below
    // passes only if every save really moves its key to the end.
    ini.WriteString(QStringLiteral("Firma"), QStringLiteral("regon"), QStringLiteral("stary"));
    ini.WriteString(QStringLiteral("Firma"), QStringLiteral("nazwa"), QStringLiteral("stara"));
    // Nine of the eleven keys are not in the file yet, so this also requires that deleting a
    // missing key counts as success. All but the name are saved empty.
    for (const QString& key : keys)
        ASSERT_TRUE(maintenance::WriteCompanyValue(
            key,
            key == QLatin1String("nazwa") ? QStringLiteral("Zakład Łódź sp. z o.o.") : QString()));
    // Keys with an empty value must stay listed too, else the section would hold only the name.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Firma")), keys);
    EXPECT_EQ(maintenance::ReadCompanyValue(QStringLiteral("nazwa")),
              QStringLiteral("Zakład Łódź sp. z o.o."));
    EXPECT_EQ(maintenance::ReadCompanyValue(QStringLiteral("regon")), QString());
    // The core's reader of the same section sees what the dialog's routines wrote.
    EXPECT_EQ(core::ReadCompanyData().nazwa, QStringLiteral("Zakład Łódź sp. z o.o."));
}

TEST_F(SettingsTest, FieldNameRules) {
    struct Case {
        QString part1, part2, machine1, machine2, expected;
    };
    const QString sameParts =
        QStringLiteral("Nazwy pól dodatkowych dla części nie mogą być takie same.");
    const QString sameMachines =
        QStringLiteral("Nazwy pól dodatkowych dla maszyn nie mogą być takie same.");
    const QString empty = QStringLiteral("Żadne z pól dodatkowych nie może być puste.");
    // The order of the rules shows here: four empty names report equal parts, not empty fields,
    // because equality is tested first. Names are compared trimmed and by letter case, and a part
    // may share its name with a machine.
    const std::vector<Case> cases = {
        {{}, {}, {}, {}, sameParts},
        {QStringLiteral(" A"), QStringLiteral("A "), QStringLiteral("X"), QStringLiteral("Y"),
         sameParts},
        {QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("Y"),
         QString()},
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("X"), QStringLiteral(" X"),
         sameMachines},
        {QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("Y"), empty},
        {QStringLiteral("a"), QStringLiteral("  "), QStringLiteral("X"), QStringLiteral("Y"),
         empty},
        {QStringLiteral("Kolor"), QStringLiteral("Waga"), QStringLiteral("Kolor"),
         QStringLiteral("Waga"), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(maintenance::ValidateFieldNames(c.part1, c.part2, c.machine1, c.machine2),
                  c.expected)
            << c.part1.toStdString() << "/" << c.part2.toStdString() << "/"
            << c.machine1.toStdString() << "/" << c.machine2.toStdString();
}

TEST_F(SettingsTest, FieldNamesAreReadAndSaved) {
    EXPECT_EQ(maintenance::ReadFieldName(QStringLiteral("dod_mas1")),
              QStringLiteral("Pole dodatkowe 1"));
    // The outer spaces must go and the apostrophes must survive the SQL literal.
    EXPECT_TRUE(maintenance::SaveFieldName(QStringLiteral("dod_mas1"),
                                           QStringLiteral("  Numer 'szafy'  ")));
    EXPECT_EQ(maintenance::ReadFieldName(QStringLiteral("dod_mas1")),
              QStringLiteral("Numer 'szafy'"));
    // The neighbouring code keeps its name, so the update touched only the row asked for.
    EXPECT_EQ(maintenance::ReadFieldName(QStringLiteral("dod_mas2")),
              QStringLiteral("Pole dodatkowe 2"));
    EXPECT_TRUE(messages.isEmpty());

    EXPECT_EQ(maintenance::ReadFieldName(QStringLiteral("dod_xyz")), QString());
    EXPECT_EQ(messages, QStringList{QStringLiteral("Nieznane pole(dod_xyz)")});
    // No row is made for an unknown code.
    EXPECT_TRUE(maintenance::SaveFieldName(QStringLiteral("dod_xyz"), QStringLiteral("Nowe")));
    // The save above returned true although no row matched, so the count is what shows that none
    // was added.
    EXPECT_EQ(one(QStringLiteral("select count(*) from slownik_pol")), QStringLiteral("4"));
}

}  // namespace
}  // namespace maintenancetest
