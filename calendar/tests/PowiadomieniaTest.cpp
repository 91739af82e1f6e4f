/*
 * Runs GoogleTest cases against an SQLite database to pin down which notifications fall due on a
 * given day, which of them the logged-in user may see, and how a notification type is found by its
 * name. Rows go in through the fixture's exec() and insert(), the calendar functions are called,
 * and their results are compared with those rows or with the messages in shown(). The visibility
 * rules depend on core::UserSession(), shared state that a test must set before it asks for
 * notifications. Due dates are checked both step by step, with the candidates statement followed
 * by IsNotificationDueToday(), and through the finished lists of DueNotifications() and
 * DueNotificationsReader.
 */
#include <sqlite3.h>

#include <QDate>

#include "calendar/tests/CalendarTestFixture.h"
#include "calendar/uPowiadomienia.h"
#include "core/NoRowCondition.h"
#include "core/UserSession.h"
#include "core/uLogApp.h"

namespace calendartest {
namespace {

using NotificationTest = CalendarTest;

// Text in another format gives an invalid QDate rather than an error, so the dates in the tests
// must keep four, two and two digits.
QDate day(const char* text) {
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd"));
}

TEST_F(NotificationTest, TypeIsFoundOrCreatedByName) {
    // The IDs 9 and 22 belong to types already present before the test inserts anything; the
    // mixed-case and lower-case spellings must both reach them instead of creating new rows.
    EXPECT_EQ(calendar::GetNotificationTypeId(QStringLiteral("Przeglądy")), QStringLiteral("9"));
    EXPECT_EQ(calendar::GetNotificationTypeId(QStringLiteral("linie produkcyjne")),
              QStringLiteral("22"));

    const QString created = calendar::GetNotificationTypeId(QStringLiteral("Próba ciśnieniowa"));
    ASSERT_FALSE(created.isEmpty());
    // A created name is stored in upper case, Polish letters included.
    EXPECT_EQ(
        one(QStringLiteral("select nazwa_tpo from typpowiadomienia where id_tpo = ") + created),
        QStringLiteral("PRÓBA CIŚNIENIOWA"));
    // A second lookup in yet another mix of cases must return the same key. This fails if case
    // folding covers ASCII only, because Ó and Ś would then differ.
    EXPECT_EQ(calendar::GetNotificationTypeId(QStringLiteral("próba CIŚNIENIOWA")), created);

    // Wildcards and apostrophes in a name stand for themselves.
    exec(QStringLiteral("insert into typpowiadomienia (nazwa_tpo) values ('RABAT 5%')"));
    // Read as a pattern, "rabat%" would match the row 'RABAT 5%' just inserted and return its key.
    // The expected result is a new type named exactly RABAT%.
    const QString percent = calendar::GetNotificationTypeId(QStringLiteral("rabat%"));
    ASSERT_FALSE(percent.isEmpty());
    EXPECT_EQ(
        one(QStringLiteral("select nazwa_tpo from typpowiadomienia where id_tpo = ") + percent),
        QStringLiteral("RABAT%"));
    // The apostrophe would end an SQL literal if it were not escaped, and the brackets and
    // underscore have a meaning in some pattern dialects. Finding the same key again shows that
    // the name survives both the insert and the lookup.
    const QString quoted = calendar::GetNotificationTypeId(QStringLiteral("O'Neil [_]"));
    ASSERT_FALSE(quoted.isEmpty());
    EXPECT_EQ(calendar::GetNotificationTypeId(QStringLiteral("o'neil [_]")), quoted);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
}

TEST_F(NotificationTest, TwoTypesOfOneNameGiveNoKey) {
    // An older database without the unique name index may hold a name twice.
    exec(QStringLiteral("DROP INDEX IX_TYPPOWIADOMIENIA_NAZWA_TPO"));
    // One POMIARY row exists already, so this insert makes the second. It has to follow the DROP
    // INDEX, since the unique index would refuse it.
    exec(QStringLiteral("insert into typpowiadomienia (nazwa_tpo) values ('POMIARY')"));
    // An ambiguous name gives an empty key instead of an arbitrary one of the two, and the count
    // below shows that no third row was created either.
    EXPECT_EQ(calendar::GetNotificationTypeId(QStringLiteral("Pomiary")), QString());
    EXPECT_EQ(
        one(QStringLiteral("select count(*) from typpowiadomienia where nazwa_tpo = 'POMIARY'")),
        QStringLiteral("2"));
}

// Candidates statement and due test together, over one notification per case.
TEST_F(NotificationTest, DueToday) {
    // Adds a unit whose name differs from the stored months unit only by case, for the case that
    // expects it not to be treated as months.
    exec(QStringLiteral(
        "insert into czestotliwoscpowiadomienia (id_cpo, nazwa_cpo) values (5, 'miesiące')"));
    struct Case {
        const char* name;
        const char* today;
        const char* first;
        const char* event;
        // 64 bits wide, because some cases use 3000000000, which does not fit in an int.
        qint64 every;
        int unit;  // 1 DNI, 2 TYGODNIE, 3 MIESIĄCE, 4 NIGDY, 5 "miesiące"
        // With 1 an event date in the past no longer stops the repetition: the daily case with an
        // event in 2020 is still due in 2024. Without repetition such a notification is not due
        // even on its first reminder day.
        int neverEnds;
        const char* acknowledged;  // empty: the day before today
        int status;
        bool due;
    };
    // The expected results follow calendar numbers, not elapsed time. For days and weeks the days
    // of the month are compared: from 3 March every 2 days, 1 April is due as |3 - 1| = 2, though
    // 29 days have passed, and 2 April is not, as |3 - 2| = 1. Weekly from the 3rd, the 24th gives
    // 21, a multiple of 7, and the 11th gives 8. For months the day must be equal and the month
    // numbers are compared: every 5 months from January, November gives 10, and the next January
    // gives 0, so both are due.
    const std::vector<Case> cases = {
        {"every 2 days from 3 March, on 5 March", "2024-03-05", "2024-03-03", "2024-12-31", 2, 1, 0,
         "", 1, true},
        {"every 2 days, 4 March", "2024-03-04", "2024-03-03", "2024-12-31", 2, 1, 0, "", 1, false},
        {"every 2 days, 31 March", "2024-03-31", "2024-03-03", "2024-12-31", 2, 1, 0, "", 1, true},
        {"every 2 days, 1 April (|3 - 1| = 2)", "2024-04-01", "2024-03-03", "2024-12-31", 2, 1, 0,
         "", 1, true},
        {"every 2 days, 2 April", "2024-04-02", "2024-03-03", "2024-12-31", 2, 1, 0, "", 1, false},
        {"weekly from the 3rd, 24th", "2024-02-24", "2024-01-03", "2024-12-31", 1, 2, 0, "", 1,
         true},
        {"weekly from the 3rd, 31st", "2024-03-31", "2024-01-03", "2024-12-31", 1, 2, 0, "", 1,
         true},
        {"weekly from the 3rd, 11th", "2024-03-11", "2024-01-03", "2024-12-31", 1, 2, 0, "", 1,
         false},
        {"5 months from 15 January, 15 June", "2024-06-15", "2024-01-15", "2030-01-01", 5, 3, 0, "",
         1, true},
        {"5 months, 15 November", "2024-11-15", "2024-01-15", "2030-01-01", 5, 3, 0, "", 1, true},
        {"5 months, 15 January next year", "2025-01-15", "2024-01-15", "2030-01-01", 5, 3, 0, "", 1,
         true},
        {"5 months, 15 April", "2024-04-15", "2024-01-15", "2030-01-01", 5, 3, 0, "", 1, false},
        {"5 months, 16 June", "2024-06-16", "2024-01-15", "2030-01-01", 5, 3, 0, "", 1, false},
        {"months unit stored in lower case", "2024-06-15", "2024-01-15", "2030-01-01", 5, 5, 0, "",
         1, false},
        {"acknowledged today", "2024-03-05", "2024-03-05", "2024-03-20", 0, 4, 0, "2024-03-05", 1,
         false},
        {"acknowledged yesterday", "2024-03-05", "2024-03-05", "2024-03-20", 0, 4, 0, "2024-03-04",
         1, true},
        {"done", "2024-03-05", "2024-03-05", "2024-03-20", 1, 1, 1, "", 2, false},
        {"first reminder ahead", "2024-05-08", "2024-05-10", "2024-05-30", 1, 1, 0, "", 1, false},
        {"first reminder ahead, event today", "2024-05-08", "2024-05-10", "2024-05-08", 1, 1, 0, "",
         1, true},
        {"no repetition, first reminder day", "2024-03-01", "2024-03-01", "2024-03-20", 0, 4, 0, "",
         1, true},
        {"no repetition, between", "2024-03-10", "2024-03-01", "2024-03-20", 0, 4, 0, "", 1, false},
        {"no repetition, event day", "2024-03-20", "2024-03-01", "2024-03-20", 0, 4, 0, "", 1,
         true},
        {"event yesterday", "2024-03-10", "2024-03-01", "2024-03-09", 1, 1, 0, "", 1, false},
        {"never ends, daily", "2024-03-10", "2024-03-01", "2020-01-01", 1, 1, 1, "", 1, true},
        {"never ends, no repetition, reminder day", "2024-03-01", "2024-03-01", "2020-01-01", 0, 4,
         1, "", 1, false},
        // Counts past 32 bits (and their weeks in days): due on the first reminder's day
        // number only.
        {"every 2147483647 weeks, the 3rd", "2024-03-03", "2024-01-03", "2030-01-01", 2147483647, 2,
         0, "", 1, true},
        {"every 2147483647 weeks, the 4th", "2024-03-04", "2024-01-03", "2030-01-01", 2147483647, 2,
         0, "", 1, false},
        {"every 3000000000 days, the 3rd", "2024-03-03", "2024-01-03", "2030-01-01", 3000000000LL,
         1, 0, "", 1, true},
        {"every 3000000000 days, the 4th", "2024-03-04", "2024-01-03", "2030-01-01", 3000000000LL,
         1, 0, "", 1, false},
        {"every 3000000000 months, 3 January next year", "2025-01-03", "2024-01-03", "2030-01-01",
         3000000000LL, 3, 0, "", 1, true},
        {"every 3000000000 months, 3 February", "2024-02-03", "2024-01-03", "2030-01-01",
         3000000000LL, 3, 0, "", 1, false},
    };
    for (const Case& c : cases) {
        const QDate today = day(c.today);
        // An acknowledgement dated today suppresses the reminder, so cases that do not test this
        // get yesterday's date, which leaves the other conditions to decide.
        const QString acknowledged = *c.acknowledged
                                         ? QString::fromLatin1(c.acknowledged)
                                         : today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
        // Leaves the table with this case's row alone, which is what lets the list size below be
        // exactly 1 or 0.
        exec(QStringLiteral("delete from powiadomienia"));
        // The first arg() call fills %1 to %3 in one pass, and each later call fills the lowest
        // marker left, so the order of the calls must follow the numbering. Case names go straight
        // into the SQL text and therefore must hold no apostrophe and no percent sign followed by
        // a digit.
        const QString id =
            insert(QStringLiteral(
                       "insert into powiadomienia (opis_pow, data_dodania_pow, data_start_pow, "
                       "data_zdarzenia_pow, czestotliwosc_pow, id_cpo_pow, zawsze_pow, "
                       "data_zaznaczenia_pow, id_spo_pow, id_tpo_pow) values ('%1', '2020-01-01', "
                       "'%2', '%3', %4, %5, %6, '%7', %8, 23)")
                       .arg(QString::fromLatin1(c.name), QString::fromLatin1(c.first),
                            QString::fromLatin1(c.event))
                       .arg(c.every)
                       .arg(c.unit)
                       .arg(c.neverEnds)
                       .arg(acknowledged)
                       .arg(c.status));
        platform::db::Query q(&db());
        q.setSql(calendar::DueNotificationsSql(today));
        q.open();
        // Stays false when the statement does not return the row at all, so a case that is not due
        // may be rejected by either step.
        bool due = false;
        for (; !q.eof(); q.next()) {
            core::TStringMap row;
            core::RecordToMap(q, &row);
            if (core::PeekMapValue(&row, QStringLiteral("ID")) == id)
                due = calendar::IsNotificationDueToday(row, today);
        }
        EXPECT_EQ(due, c.due) << c.name;
        // The complete function must agree with the two steps run by hand above.
        const QList<core::TStringMap> listed = calendar::DueNotifications(today);
        EXPECT_EQ(listed.size(), c.due ? 1 : 0) << c.name;
        if (!listed.isEmpty()) {
            EXPECT_EQ(core::PeekMapValue(&listed.first(), QStringLiteral("ID")), id);
            EXPECT_EQ(core::PeekMapValue(&listed.first(), QStringLiteral("OPIS")),
                      QString::fromLatin1(c.name));
        }
    }
}

// The due test alone, for rows the statement would never give: a count that is no number
// counts as 0.
TEST_F(NotificationTest, RepetitionThatIsNoNumberIsNone) {
    core::TStringMap row = {{QStringLiteral("DATA_ZDARZENIA"), QStringLiteral("2024-12-31")},
                            {QStringLiteral("PIERWSZE"), QStringLiteral("2024-03-01")},
                            {QStringLiteral("CZESTOTLIWOSC"), QStringLiteral("x")},
                            {QStringLiteral("OKRES"), QStringLiteral("DNI")},
                            {QStringLiteral("ZAWSZE"), QStringLiteral("0")}};
    // 2 March is one day after the first reminder and is not the event day, so only a repetition
    // could make it due. With "x" read as 0 there is none.
    EXPECT_FALSE(calendar::IsNotificationDueToday(row, day("2024-03-02")));
    row[QStringLiteral("CZESTOTLIWOSC")] = QStringLiteral("1");
    // With a count of 1 the difference of 3 and 2... is not involved: the days are 1 and 2, their
    // difference 1 is a multiple of 1, and the same row becomes due.
    EXPECT_TRUE(calendar::IsNotificationDueToday(row, day("2024-03-02")));
}

// A user who logged in with an employee and the restriction flag sees what is linked to the
// employee or to the employee's machines; without the flag or the employee, everything. A
// later change of his row only narrows it: the flag cleared leaves him restricted, the
// employee link removed leaves him nothing, told.
TEST_F(NotificationTest, RestrictedUserSeesLinkedNotificationsOnly) {
    const QString employee =
        insert(QStringLiteral("insert into pracownicy (nazwisko_pra) values ('Nowak')"));
    const QString other =
        insert(QStringLiteral("insert into pracownicy (nazwisko_pra) values ('Kowal')"));
    const QString own = insert(QStringLiteral("insert into maszyny (kod_mas) values ('M1')"));
    const QString foreign = insert(QStringLiteral("insert into maszyny (kod_mas) values ('M2')"));
    exec(QStringLiteral("insert into pra2mas (id_pra_p2m, id_mas_p2m) values (%1, %2)")
             .arg(employee, own));
    exec(QStringLiteral("insert into pra2mas (id_pra_p2m, id_mas_p2m) values (%1, %2)")
             .arg(other, foreign));
    const QString user = insert(
        QStringLiteral("insert into uzytkownicy (login_uzy, id_prc_uzt, tylko_maszyny_pra_uzt) "
                       "values ('NOWAK', %1, true)")
            .arg(employee));

    // All five rows are alike and due on the tested day (daily, never ending, not acknowledged
    // that day), so only the links decide which are listed. In order they get a link to the
    // employee, to his machine, to another's machine, to another employee, and none at all.
    QStringList notifications;
    for (int i = 0; i < 5; ++i) {
        notifications << insert(QStringLiteral(
            "insert into powiadomienia (opis_pow, data_start_pow, data_zdarzenia_pow, "
            "czestotliwosc_pow, id_cpo_pow, zawsze_pow, data_zaznaczenia_pow, id_spo_pow, "
            "id_tpo_pow) values ('P', '2024-01-01', '2024-01-01', 1, 1, 1, '2024-01-01', 1, 23)"));
    }
    exec(QStringLiteral("insert into pra2pow (id_pra_p2p, id_pow_p2p) values (%1, %2)")
             .arg(employee, notifications[0]));
    exec(QStringLiteral("insert into mas2pow (id_mas_m2p, id_pow_m2p) values (%1, %2)")
             .arg(own, notifications[1]));
    exec(QStringLiteral("insert into mas2pow (id_mas_m2p, id_pow_m2p) values (%1, %2)")
             .arg(foreign, notifications[2]));
    exec(QStringLiteral("insert into pra2pow (id_pra_p2p, id_pow_p2p) values (%1, %2)")
             .arg(other, notifications[3]));

    const auto visible = [&] {
        QStringList ids;
        // The ID is taken from the eighth field of the row text, as section() counts from 0.
        for (const QString& row : rows(calendar::DueNotificationsSql(day("2024-03-01"))))
            ids << row.section(QLatin1Char('|'), 7);
        // The sort is by text. It matches the order of insertion, which the last checks rely on,
        // as long as the five IDs have the same number of digits.
        ids.sort();
        return ids;
    };
    // The due ones the start-up window's reader finds (every candidate here is due).
    const auto due = [&] {
        QStringList ids;
        for (const core::TStringMap& row : calendar::DueNotifications(day("2024-03-01")))
            ids << core::PeekMapValue(&row, QStringLiteral("ID"));
        ids.sort();
        return ids;
    };
    // The session holds the employee and the restriction as they were at login; the updates below
    // change only the database row, so the two can disagree.
    core::UserSession() = {QStringLiteral("NOWAK"), user, false, employee, true};
    EXPECT_EQ(visible(), (QStringList{notifications[0], notifications[1]}));
    EXPECT_EQ(due(), (QStringList{notifications[0], notifications[1]}));

    exec(QStringLiteral("update uzytkownicy set tylko_maszyny_pra_uzt = false where id_uzy = ") +
         user);
    // The row no longer asks for a restriction but the session still does, and the stricter of the
    // two wins, without a message.
    EXPECT_EQ(visible(), (QStringList{notifications[0], notifications[1]}));
    EXPECT_EQ(due(), (QStringList{notifications[0], notifications[1]}));
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();

    exec(QStringLiteral("update uzytkownicy set tylko_maszyny_pra_uzt = true, id_prc_uzt = NULL "
                        "where id_uzy = ") +
         user);
    // With the employee link gone there is nothing to match notifications against, so the
    // condition is the one that selects no row, rather than being left out, which would show
    // everything.
    EXPECT_EQ(calendar::UserNotificationsCondition(QStringLiteral("t")), core::NoRowCondition);
    EXPECT_EQ(visible(), QStringList());
    // Checked before due() runs, so it covers the condition and the statement built above:
    // together they leave exactly one message.
    EXPECT_EQ(shown(), QStringList{core::UserChangedMessage(QStringLiteral("NOWAK"))});
    EXPECT_EQ(due(), QStringList());

    // Logged in without the flag: everything.
    core::UserSession() = {QStringLiteral("NOWAK"), user, false, employee, false};
    EXPECT_EQ(visible(), notifications);
    EXPECT_EQ(due(), notifications);
}

// Counts the statements a connection runs that name a table.
class StatementCount {
public:
    // SQLite keeps one trace callback per connection, so a second counter on the same connection
    // would replace this one. The object's address is handed over as the context, so it must stay
    // in place while the trace is on.
    StatementCount(platform::db::Connection& db, const char* table) : m_db(db), m_table(table) {
        sqlite3_trace_v2(m_db.handle(), SQLITE_TRACE_STMT, &StatementCount::trace, this);
    }
    // An empty mask and a null callback switch the trace off, so SQLite cannot call back into a
    // destroyed object. The connection must therefore still be open here.
    ~StatementCount() { sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr); }
    int count() const { return m_count; }

private:
    // Static because SQLite takes a plain C function; the object comes back through the context.
    // The event is raised when a statement starts to run, not when it is prepared, so a prepared
    // statement run twice counts twice. One that names the table several times counts once per
    // run.
    static int trace(unsigned type, void* context, void*, void* sql) {
        auto* self = static_cast<StatementCount*>(context);
        if (type == SQLITE_TRACE_STMT &&
            QString::fromUtf8(static_cast<const char*>(sql))
                .contains(QLatin1String(self->m_table), Qt::CaseInsensitive))
            ++self->m_count;
        return 0;
    }
    platform::db::Connection& m_db;
    // The pointer is kept without a copy, so the text must outlive the counter, as a string
    // literal does.
    const char* m_table;
    int m_count = 0;
};

// A restricted user's due notifications read in many ranges of IDs: his notifications are
// found by one statement for the whole read (one more for those added meanwhile), every one
// of them and no other is listed in the order of IDs, one added during the read included.
TEST_F(NotificationTest, RestrictedDueNotificationsFindTheUsersSetOncePerRead) {
    const QString employee =
        insert(QStringLiteral("insert into pracownicy (nazwisko_pra) values ('Nowak')"));
    const QString machine = insert(QStringLiteral("insert into maszyny (kod_mas) values ('M1')"));
    exec(QStringLiteral("insert into pra2mas (id_pra_p2m, id_mas_p2m) values (%1, %2)")
             .arg(employee, machine));
    const QString user = insert(
        QStringLiteral("insert into uzytkownicy (login_uzy, id_prc_uzt, tylko_maszyny_pra_uzt) "
                       "values ('NOWAK', %1, true)")
            .arg(employee));
    const QString notification = QStringLiteral(
        "insert into powiadomienia (opis_pow, data_start_pow, data_zdarzenia_pow, "
        "czestotliwosc_pow, id_cpo_pow, zawsze_pow, data_zaznaczenia_pow, id_spo_pow, "
        "id_tpo_pow) ");
    // One recursive statement generates 30000 rows that are all due, enough to make the reader go
    // through many ranges.
    exec(notification +
         QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE "
                        "n < 30000) SELECT 'P' || n, '2024-01-01', '2024-01-01', 1, 1, 1, "
                        "'2024-01-01', 1, 23 FROM s"));
    // Every seventh through the machine, every eleventh through the employee.
    exec(QStringLiteral("insert into mas2pow (id_mas_m2p, id_pow_m2p) select %1, id_pow from "
                        "powiadomienia where id_pow % 7 = 0")
             .arg(machine));
    exec(QStringLiteral("insert into pra2pow (id_pra_p2p, id_pow_p2p) select %1, id_pow from "
                        "powiadomienia where id_pow % 11 = 0")
             .arg(employee));
    // An ID divisible by both 7 and 11, such as 77, is linked in two ways but stands here once, so
    // a duplicate in the reader's output would fail the comparison. For IDs 1 to 30000 this gives
    // 4285 + 2727 - 389 = 6623 rows.
    QStringList expected;
    for (const auto& row :
         db().select(QStringLiteral("select id_pow from powiadomienia where id_pow % 7 = 0 or "
                                    "id_pow % 11 = 0 order by id_pow"))
             .rows)
        expected << row.at(0).toString();
    ASSERT_GT(expected.size(), 6000);

    core::UserSession() = {QStringLiteral("NOWAK"), user, false, employee, true};
    // Started after the test's own insert into pra2mas, which would otherwise count, and before
    // the reader is built, so that its statements are counted from the start. The inserts made
    // during the read name other tables.
    const StatementCount statements(db(), "pra2mas");
    calendar::DueNotificationsReader reader(day("2024-03-01"));
    QStringList read;
    // Appends to one list across calls, so the final comparison also shows that the second read
    // continues after the first without a gap or a repeat.
    const auto readSome = [&](bool firstOnly) {
        for (const core::TStringMap& row : reader.Read(-1, firstOnly))
            read << core::PeekMapValue(&row, QStringLiteral("ID"));
    };
    // Stops the read after a single row, leaving the reader in the middle so that rows can be
    // added before it continues.
    readSome(true);
    ASSERT_EQ(read.size(), 1);
    EXPECT_FALSE(reader.AtEnd());
    const QString added =
        insert(notification + QStringLiteral("values ('nowe', '2024-01-01', '2024-01-01', "
                                             "1, 1, 1, '2024-01-01', 1, 23)"));
    // Due like the others but linked to nothing, so a reader that took in new rows without
    // checking the user's links would list it.
    insert(notification +
           QStringLiteral("values ('obce', '2024-01-01', '2024-01-01', 1, 1, 1, '2024-01-01', 1, "
                          "23)"));
    // The link has to exist before the second read, because it is what makes the added
    // notification the user's.
    exec(QStringLiteral("insert into mas2pow (id_mas_m2p, id_pow_m2p) values (%1, %2)")
             .arg(machine, added));
    readSome(false);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(read, expected + QStringList{added});
    // One statement for the set found at the beginning and one for the rows added later. A lookup
    // repeated for each range would push the count above 2.
    EXPECT_EQ(statements.count(), 2);
}

}  // namespace
}  // namespace calendartest
