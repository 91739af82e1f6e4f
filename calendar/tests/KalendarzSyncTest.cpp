/*
 * Checks how repairs, inspections, trainings, requests, rentals and notifications become calendar
 * events in zadania: a test inserts a source row, calls the calendar function and reads the events
 * back as text. An event is tied to its source by id_fk_zad and the type in ID_TPZ_ZAD together,
 * since rows of different source tables can share a number. A first sync inserts events and a
 * later one updates those it finds, often by different rules for dates and approval. Repair and
 * inspection syncs answer 1 when they succeed, while the single-event ones answer a positive
 * number for an insert and 0 for an update.
 */
#include <QDate>

#include "calendar/tests/CalendarTestFixture.h"
#include "calendar/uKalendarzSync.h"
#include "core/uLogApp.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/DbError.h"

namespace calendartest {
namespace {

class SyncTest : public CalendarTest {
protected:
    void SetUp() override {
        // The base has to run first: it creates the database and the connection that the inserts
        // below use.
        CalendarTest::SetUp();
        machine = insert(
            QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('M1', 'Tokarka')"));
        otherMachine = insert(
            QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('M2', 'Frezarka')"));
        anna = employee(QStringLiteral("Nowak"));
        jan = employee(QStringLiteral("Kowalski"));
    }

    // The surname goes into a quoted literal as it is, so it must not contain an apostrophe.
    QString employee(const QString& surname) {
        return insert(
            QStringLiteral("insert into pracownicy (nazwisko_pra, imie_pra) values ('%1', 'X')")
                .arg(surname));
    }

    // A repair of the machine: damaged 1 March, repaired 4 March, performers 1..5.
    QString repair(const QStringList& performers, bool approved = false) {
        // The insert names five performer columns, so the list is filled up with "0": {anna, jan}
        // becomes anna, jan, 0, 0, 0. More than five entries would give more values than columns.
        QStringList ids = performers;
        while (ids.size() < 5)
            ids << QStringLiteral("0");
        return insert(QStringLiteral(
                          "insert into naprawy (id_mas_nap, id_pra_nap, przyczyna_uszkodzenia_nap, "
                          "podjete_srodki_nap, data_uszkodzenia_nap, data_naprawy_nap, "
                          "zatwierdzono_nap, ID_WYK1_NAP, ID_WYK2_NAP, ID_WYK3_NAP, ID_WYK4_NAP, "
                          "ID_WYK5_NAP) values (%1, %2, 'Pęknięty wał', 'Wymiana wału', "
                          "'2024-03-01', '2024-03-04', %3, %4)")
                          .arg(machine, jan,
                               approved ? QStringLiteral("true") : QStringLiteral("false"),
                               ids.join(QStringLiteral(", "))));
    }

    // Events of one source: type|performer|status|from|approval date|machine|description.
    QStringList events(const QString& sourceId) {
        return rows(
            QStringLiteral("select ID_TPZ_ZAD, ID_PRA_ZAD, STATUS_ZAD, DATA_OD_ZAD, DATA_DO_ZAD, "
                           "ID_MAS_ZAD, OPIS_ZAD from zadania where id_fk_zad = %1 "
                           "order by ID_TPZ_ZAD, ID_ZAD")
                .arg(sourceId));
    }

    // Dates and link are pasted as raw SQL: a date brings its own quotes, which lets a caller pass
    // NULL instead. The kind is used twice, as the type and at the end of the description.
    QString rental(const QString& kind, const QString& link, const QString& issued,
                   const QString& returned) {
        return insert(
            QStringLiteral("insert into wypozyczenia (typ_wyp, id_mas_wyp, id_prawyd_wyp, "
                           "data_wyd_wyp, data_zwr_wyp, id_wyp_wyp, opis_wyp) values "
                           "('%1', %2, %3, %4, %5, %6, 'Wypożyczenie %1')")
                .arg(kind, machine, jan, issued, returned, link));
    }

    QString today() const {
        return platform::clock::Today().toString(QStringLiteral("yyyy-MM-dd"));
    }

    // Ids are kept as text because they go straight into SQL and into the expected lines.
    QString machine, otherMachine, anna, jan;
};

// A repair saved twice keeps exactly the events of its first save: one approved damage on
// the damage date, one work event per real performer.
TEST_F(SyncTest, RepairSavedTwiceKeepsTheEventsOfItsFirstSave) {
    // The columns hold anna, jan, 1, 0, 0. Both 1 and 0 stand for no real performer, so five
    // columns give two work events.
    const QString id = repair({anna, jan, QStringLiteral("1")});
    const QStringList expected = {
        QStringLiteral("2||1|2024-03-01|2024-03-01|%1|Pęknięty wał").arg(machine),
        QStringLiteral("3|%1|0|2024-03-04||%2|Wymiana wału").arg(anna, machine),
        QStringLiteral("3|%1|0|2024-03-04||%2|Wymiana wału").arg(jan, machine),
    };
    EXPECT_EQ(calendar::SyncRepairEvents(id), 1);
    EXPECT_EQ(events(id), expected);
    // The damage event names the employee of the repair row as its reporter, while its performer
    // stays empty.
    EXPECT_EQ(one(QStringLiteral("select ID_PRA_ZGL_ZAD from zadania where ID_TPZ_ZAD = 2")), jan);

    // This call finds the events of the first one; an equal list shows that nothing was added or
    // changed.
    EXPECT_EQ(calendar::SyncRepairEvents(id), 1);
    EXPECT_EQ(events(id), expected);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
}

// Approving at a later save: every work event approved with today, the damage keeps its
// dates and takes the new machine and cause only.
TEST_F(SyncTest, ApprovalAtALaterSaveUsesTodayAndLeavesTheDamageDates) {
    const QString id = repair({anna, jan});
    ASSERT_EQ(calendar::SyncRepairEvents(id), 1);
    // Changes what should reach the events together with what should not. The new damage date of 1
    // February is ignored, the work start moves from 4 to 5 March, and anna in the third column
    // gets no second event.
    exec(QStringLiteral(
             "update naprawy set zatwierdzono_nap = true, id_mas_nap = %1, "
             "przyczyna_uszkodzenia_nap = 'Zużycie', data_uszkodzenia_nap = '2024-02-01', "
             "data_naprawy_nap = '2024-03-05', ID_WYK3_NAP = %2 where id_nap = %3")
             .arg(otherMachine, anna, id));
    EXPECT_EQ(calendar::SyncRepairEvents(id), 1);
    // Work approved at a later save ends today, not on the repair date; a repair approved at its
    // first save takes the repair date instead, as the last case of the next test shows.
    EXPECT_EQ(
        events(id),
        (QStringList{
            QStringLiteral("2||1|2024-03-01|2024-03-01|%1|Zużycie").arg(otherMachine),
            QStringLiteral("3|%1|1|2024-03-05|%2|%3|Wymiana wału").arg(anna, today(), otherMachine),
            QStringLiteral("3|%1|1|2024-03-05|%2|%3|Wymiana wału").arg(jan, today(), otherMachine),
        }));
}

// The work events of a first sync, by performer columns and approval.
TEST_F(SyncTest, WorkEventsPerPerformer) {
    struct Case {
        const char* name;
        QStringList performers;
        bool approved;
        QStringList expected;  // performer|status|approval date
    };
    // A repair without a real performer still gets one work event, with performer 0, so the work
    // is not missing from the calendar. The last case shows that the fifth column is read too and
    // that approval at the first save ends the event on the repair date, 4 March.
    const std::vector<Case> cases = {
        {"two performers",
         {anna, QStringLiteral("0"), jan},
         false,
         {anna + QStringLiteral("|0|"), jan + QStringLiteral("|0|")}},
        {"nobody", {}, false, {QStringLiteral("0|0|")}},
        {"system employee only", {QStringLiteral("1")}, false, {QStringLiteral("0|0|")}},
        {"last column, approved at once",
         {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), jan},
         true,
         {jan + QStringLiteral("|1|2024-03-04")}},
    };
    for (const Case& c : cases) {
        // The repairs of all cases stay in the same database; the filter on the new id keeps their
        // events apart.
        const QString id = repair(c.performers, c.approved);
        calendar::SyncRepairEvents(id);
        EXPECT_EQ(rows(QStringLiteral("select ID_PRA_ZAD, STATUS_ZAD, DATA_DO_ZAD from zadania "
                                      "where id_fk_zad = %1 and ID_TPZ_ZAD = 3 order by ID_ZAD")
                           .arg(id)),
                  c.expected)
            << c.name;
    }
}

// Inserts that fail are not counted; none at all answers -1.
TEST_F(SyncTest, PerformerEventsCountOnlyInsertedEvents) {
    const QString id = repair({anna, jan});
    // SyncRepairPerformerEvents takes the repair as a map of its columns, not as an id, so the row
    // is read here first.
    core::TStringMap row;
    ASSERT_EQ(core::SelectToMap(&row, QStringLiteral("select * from naprawy where id_nap = ") + id),
              1);
    EXPECT_EQ(calendar::SyncRepairPerformerEvents(row), 2);
    // Without the table every insert fails, while the map read earlier stays usable, so the -1
    // comes from the inserts and not from reading the repair.
    exec(QStringLiteral("ALTER TABLE ZADANIA RENAME TO ZADANIA_STARE"));
    EXPECT_EQ(calendar::SyncRepairPerformerEvents(row), -1);
}

// A failed look-up is not taken for an existing event: nothing is updated.
TEST_F(SyncTest, FailedLookUpWritesNothing) {
    const QString id = repair({anna});
    exec(QStringLiteral("ALTER TABLE ZADANIA RENAME TO ZADANIA_STARE"));
    EXPECT_EQ(calendar::SyncRepairEvents(id), -1);
    // The events cannot be read under the old table name, so the shown messages serve as evidence:
    // none may mention an update.
    for (const QString& message : shown())
        EXPECT_FALSE(message.contains(QStringLiteral("update"), Qt::CaseInsensitive))
            << message.toStdString();
}

// A missing source is not answered alike everywhere: return, reservation and notification give -1,
// the other syncs give 0. Callers that test the result have to know which one they use.
TEST_F(SyncTest, MissingSourcesAndBadIds) {
    EXPECT_EQ(calendar::SyncRepairEvents(QStringLiteral("999")), 0);
    EXPECT_EQ(calendar::SyncRepairEvents(QStringLiteral("1 or 1=1")), 0);
    EXPECT_EQ(calendar::SyncInspectionEvents(QStringLiteral("999")), 0);
    EXPECT_EQ(calendar::SyncTrainingEvent(QStringLiteral("999")), 0);
    EXPECT_EQ(calendar::SyncRequestEvent(QStringLiteral("999")), 0);
    EXPECT_EQ(calendar::SyncRentalEvent(QStringLiteral("999")), 0);
    EXPECT_EQ(calendar::SyncPlannedReturnEvent(QStringLiteral("999")), 0);
    EXPECT_EQ(calendar::SyncReturnEvent(QStringLiteral("999")), -1);
    EXPECT_EQ(calendar::SyncReservationEvent(QStringLiteral("999")), -1);
    EXPECT_EQ(calendar::AddNotificationEvent(QStringLiteral("999"), machine), -1);
    EXPECT_EQ(calendar::DeleteRepairEvents(QStringLiteral("1; delete from maszyny")), -1);
    EXPECT_EQ(count(QStringLiteral("from zadania")), 0);
    // Both machines are still there, so the delete appended to the id above was not carried out.
    // The count before it shows that none of the calls left an event behind.
    EXPECT_EQ(count(QStringLiteral("from maszyny")), 2);
}

// Planned events per performer; a later sync rewrites the planned and done events together.
TEST_F(SyncTest, InspectionUpdatesPlannedAndDoneEvents) {
    const QString id = insert(
        QStringLiteral("insert into przeglady (id_mas_prz, data_nastepnego_prz, zakres_prz, "
                       "ID_WYK1_PRZ, ID_WYK2_PRZ) values (%1, '2024-05-10', 'Smarowanie', %2, %3)")
            .arg(machine, anna, jan));
    EXPECT_EQ(calendar::SyncInspectionEvents(id), 1);
    // The event of type 5 is put in by hand, with neither machine nor description, to see what a
    // later sync fills in.
    exec(QStringLiteral("insert into zadania (id_fk_zad, id_tpz_zad, data_od_zad, status_zad) "
                        "values (%1, 5, '2024-05-11', 0)")
             .arg(id));
    exec(
        QStringLiteral("update przeglady set zatwierdzono_prz = true, data_wyk_prz = '2024-05-12', "
                       "data_nastepnego_prz = '2024-05-11' where id_prz = ") +
        id);
    EXPECT_EQ(calendar::SyncInspectionEvents(id), 1);
    // The planned events move from 10 to 11 May and end on the day the inspection was done, 12
    // May. The event of type 5 gets the same approval, end date and machine, but its description
    // stays empty.
    EXPECT_EQ(events(id),
              (QStringList{
                  QStringLiteral("4|%1|1|2024-05-11|2024-05-12|%2|Smarowanie").arg(anna, machine),
                  QStringLiteral("4|%1|1|2024-05-11|2024-05-12|%2|Smarowanie").arg(jan, machine),
                  QStringLiteral("5||1|2024-05-11|2024-05-12|%1|").arg(machine),
              }));
    // One call removes both types, 4 and 5.
    EXPECT_EQ(calendar::DeleteInspectionEvents(id), 1);
    EXPECT_EQ(events(id), QStringList());
}

TEST_F(SyncTest, TrainingEventIsNeverApproved) {
    const QString id = insert(QStringLiteral(
        "insert into szkolenia (data_szk, nazwa_szk) values ('2024-06-01 09:30:00', 'BHP')"));
    // The insert answers with a positive number; the second sync below answers 0 because it
    // updates the existing event.
    const int event = calendar::SyncTrainingEvent(id);
    EXPECT_GT(event, 0);
    // The doubled quotes store BHP 'okresowe' with real apostrophes, so the sync has to escape the
    // name again when it writes the event.
    exec(QStringLiteral("update szkolenia set nazwa_szk = 'BHP ''okresowe''' where id_szk = ") +
         id);
    EXPECT_EQ(calendar::SyncTrainingEvent(id), 0);
    // The start keeps the day and drops the time 09:30. Status 0 and the empty end date remain
    // after the second sync.
    EXPECT_EQ(events(id), QStringList{QStringLiteral("6||0|2024-06-01|||BHP 'okresowe'")});
    EXPECT_EQ(calendar::DeleteTrainingEvent(id), 1);
    EXPECT_EQ(events(id), QStringList());
}

// A new request is approved by its receipt date; later syncs follow the done flag.
TEST_F(SyncTest, RequestApprovalFollowsReceiptThenDoneFlag) {
    const QString id = insert(
        QStringLiteral("insert into zgloszenie (id_mas_zgl, data_biezaca_zgl, data_przyjecia_zgl, "
                       "opis_zgl, id_prac_zglaszajacy_zgl, id_prac_przyjmujacy_zgl) values "
                       "(%1, '2024-04-02', '2024-04-03 10:15:00', 'Wyciek oleju', %2, %3)")
            .arg(machine, jan, anna));
    EXPECT_GT(calendar::SyncRequestEvent(id), 0);
    // The performer is anna, who received the request, not jan, who reported it. Status 1 and the
    // end date come from the receipt, with its time cut off.
    EXPECT_EQ(
        events(id),
        QStringList{
            QStringLiteral("7|%1|1|2024-04-02|2024-04-03|%2|Wyciek oleju").arg(anna, machine)});
    // Nothing has changed in the request, yet the status drops from 1 to 0: from the second sync
    // on the done flag decides, and it is not set.
    EXPECT_EQ(calendar::SyncRequestEvent(id), 0);
    EXPECT_EQ(one(QStringLiteral("select STATUS_ZAD from zadania where id_fk_zad = ") + id),
              QStringLiteral("0"));
    exec(QStringLiteral("update zgloszenie set wykonano_zgl = true where id_zgl = ") + id);
    EXPECT_EQ(calendar::SyncRequestEvent(id), 0);
    EXPECT_EQ(one(QStringLiteral("select STATUS_ZAD from zadania where id_fk_zad = ") + id),
              QStringLiteral("1"));

    const QString unreceived =
        insert(QStringLiteral("insert into zgloszenie (id_mas_zgl, data_biezaca_zgl, opis_zgl) "
                              "values (0, '2024-04-05', 'X')"));
    calendar::SyncRequestEvent(unreceived);
    // coalesce makes a real NULL visible; otherwise it could not be told from an empty text in the
    // joined row.
    EXPECT_EQ(
        one(QStringLiteral("select STATUS_ZAD || '|' || coalesce(DATA_DO_ZAD, 'NULL') from zadania "
                           "where id_fk_zad = ") +
            unreceived),
        QStringLiteral("0|NULL"));
    EXPECT_EQ(calendar::DeleteRequestEvent(id), 1);
    EXPECT_EQ(events(id), QStringList());
}

// A date that does not convert ends the operation with the data layer's error.
TEST_F(SyncTest, RequestWithoutDateThrows) {
    const QString id = insert(QStringLiteral(
        "insert into zgloszenie (id_mas_zgl, data_biezaca_zgl, opis_zgl) values (0, NULL, 'X')"));
    // The exception has to come before the insert, so that no event without a start date is left
    // behind.
    EXPECT_THROW(calendar::SyncRequestEvent(id), platform::db::DbError);
    EXPECT_EQ(events(id), QStringList());
}

// The placeholder id "1" reads nothing at all.
TEST_F(SyncTest, PlaceholderRentalIdIsIgnored) {
    // With the table renamed any read of a rental would fail and show a message, so silence proves
    // that no query was made.
    exec(QStringLiteral("ALTER TABLE WYPOZYCZENIA RENAME TO WYPOZYCZENIA_STARE"));
    EXPECT_EQ(calendar::SyncRentalEvent(QStringLiteral("1")), 0);
    EXPECT_EQ(calendar::SyncPlannedReturnEvent(QStringLiteral("1")), 0);
    // The placeholder gives 0 here, whereas an unknown number gives -1 from this function and the
    // next.
    EXPECT_EQ(calendar::SyncReturnEvent(QStringLiteral("1")), 0);
    EXPECT_EQ(calendar::SyncReservationEvent(QStringLiteral("1")), 0);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
}

// Issues made from a reservation approve it only while exactly one links to it; links "1"
// and none touch no reservation and show nothing.
TEST_F(SyncTest, ReservationApprovedByItsOnlyIssue) {
    // The link "1" means that the row comes from no other rental. A reservation enters the
    // calendar open, with status 0 and no end date.
    const QString reservation = rental(QStringLiteral("R"), QStringLiteral("1"),
                                       QStringLiteral("'2024-07-01'"), QStringLiteral("NULL"));
    EXPECT_GT(calendar::SyncReservationEvent(reservation), 0);
    EXPECT_EQ(events(reservation),
              QStringList{QStringLiteral("10||0|2024-07-01||%1|Wypożyczenie R").arg(machine)});

    // A NULL link must be accepted as well as "1", without a message about a reservation that
    // cannot be found.
    const QString unlinked = rental(QStringLiteral("W"), QStringLiteral("NULL"),
                                    QStringLiteral("'2024-07-02'"), QStringLiteral("'2024-07-09'"));
    EXPECT_GT(calendar::SyncRentalEvent(unlinked), 0);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();

    const QString first =
        rental(QStringLiteral("W"), reservation, QStringLiteral("'2024-07-03 08:00:00'"),
               QStringLiteral("'2024-07-10'"));
    EXPECT_GT(calendar::SyncRentalEvent(first), 0);
    // The issue's own event is approved at once, and both its dates are the day of issue without
    // the time.
    EXPECT_EQ(
        events(first),
        QStringList{QStringLiteral("8||1|2024-07-03|2024-07-03|%1|Wypożyczenie W").arg(machine)});
    // The reservation, in contrast, takes the issue date as it was read, so 08:00:00 stays in its
    // end date.
    EXPECT_EQ(
        events(reservation),
        QStringList{
            QStringLiteral("10||1|2024-07-01|2024-07-03 08:00:00|%1|Wypożyczenie R").arg(machine)});

    const QString second = rental(QStringLiteral("W"), reservation, QStringLiteral("'2024-07-04'"),
                                  QStringLiteral("'2024-07-11'"));
    // Two issues now link to the reservation, so this sync takes the approval back: the status
    // returns to 0 and the end date is emptied.
    calendar::SyncRentalEvent(second);
    EXPECT_EQ(events(reservation),
              QStringList{QStringLiteral("10||0|2024-07-01||%1|Wypożyczenie R").arg(machine)});
}

// A return is approved at once and approves its issue's planned return with its date as
// read.
TEST_F(SyncTest, ReturnApprovesThePlannedReturn) {
    // The planned return is an event of type 12 on the return date of the issue row, separate from
    // the type 8 event for the issue itself.
    const QString issue = rental(QStringLiteral("W"), QStringLiteral("1"),
                                 QStringLiteral("'2024-07-01'"), QStringLiteral("'2024-07-20'"));
    EXPECT_GT(calendar::SyncPlannedReturnEvent(issue), 0);
    EXPECT_EQ(events(issue),
              QStringList{QStringLiteral("12||0|2024-07-20||%1|Wypożyczenie W").arg(machine)});
    // The return is a rental row of its own that links to its issue; its return date is the actual
    // one, two days before the planned 20 July.
    const QString back = rental(QStringLiteral("Z"), issue, QStringLiteral("'2024-07-01'"),
                                QStringLiteral("'2024-07-18 16:00:00'"));
    EXPECT_GT(calendar::SyncReturnEvent(back), 0);
    EXPECT_EQ(
        events(back),
        QStringList{QStringLiteral("9||1|2024-07-18|2024-07-18|%1|Wypożyczenie Z").arg(machine)});
    // The planned date stays as the start, so the event shows both the plan, 20 July, and the
    // actual return on 18 July.
    EXPECT_EQ(
        events(issue),
        QStringList{
            QStringLiteral("12||1|2024-07-20|2024-07-18 16:00:00|%1|Wypożyczenie W").arg(machine)});
    // The second sync updates the event and writes the end date with its time, where the insert
    // had stored the day alone.
    EXPECT_EQ(calendar::SyncReturnEvent(back), 0);
    EXPECT_EQ(one(QStringLiteral("select DATA_DO_ZAD from zadania where ID_TPZ_ZAD = 9")),
              QStringLiteral("2024-07-18 16:00:00"));
}

TEST_F(SyncTest, DeleteRentalEventsByKind) {
    const QString reservation = rental(QStringLiteral("R"), QStringLiteral("1"),
                                       QStringLiteral("'2024-07-01'"), QStringLiteral("NULL"));
    const QString issue = rental(QStringLiteral("W"), QStringLiteral("1"),
                                 QStringLiteral("'2024-07-02'"), QStringLiteral("'2024-07-20'"));
    const QString back = rental(QStringLiteral("Z"), issue, QStringLiteral("'2024-07-02'"),
                                QStringLiteral("'2024-07-19'"));
    // Creates types 10, 8, 12 and 9 in this order, so that every kind of rental has something to
    // delete.
    calendar::SyncReservationEvent(reservation);
    calendar::SyncRentalEvent(issue);
    calendar::SyncPlannedReturnEvent(issue);
    calendar::SyncReturnEvent(back);
    // Events of another source with the same number must stay.
    exec(QStringLiteral("insert into zadania (id_fk_zad, id_tpz_zad) values (%1, 2)").arg(issue));
    const auto types = [&](const QString& id) {
        return rows(QStringLiteral("select ID_TPZ_ZAD from zadania where id_fk_zad = %1 order by 1")
                        .arg(id));
    };
    // An ASSERT, since the deletions below prove nothing unless all three events were there first.
    ASSERT_EQ(types(issue),
              (QStringList{QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("12")}));

    // For an issue the types 8 and 12 go together. Type 2 belongs to a repair that happens to have
    // the same number, so deleting by id_fk_zad alone would remove too much.
    EXPECT_EQ(calendar::DeleteRentalEvents(issue), 1);
    EXPECT_EQ(types(issue), QStringList{QStringLiteral("2")});
    EXPECT_EQ(calendar::DeleteRentalEvents(back), 1);
    EXPECT_EQ(types(back), QStringList());
    EXPECT_EQ(calendar::DeleteRentalEvents(reservation), 1);
    EXPECT_EQ(types(reservation), QStringList());

    // The placeholder row has no kind; a missing row is no message either.
    EXPECT_EQ(calendar::DeleteRentalEvents(QStringLiteral("1")), -1);
    EXPECT_EQ(calendar::DeleteRentalEvents(QStringLiteral("999")), -1);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
}

TEST_F(SyncTest, NotificationEventIsAddedOnce) {
    const QString notification = insert(
        QStringLiteral("insert into powiadomienia (opis_pow, data_start_pow, data_zdarzenia_pow) "
                       "values ('Wymiana filtra', '2024-08-01', '2024-08-10')"));
    const int event = calendar::AddNotificationEvent(notification, machine);
    EXPECT_GT(event, 0);
    // The second call is refused even though it names another machine; the event keeps the machine
    // of the first.
    EXPECT_EQ(calendar::AddNotificationEvent(notification, otherMachine), -1);
    // The event starts on data_start_pow, 1 August, and not on the day of the occurrence, 10
    // August.
    EXPECT_EQ(events(notification),
              QStringList{QStringLiteral("11||0|2024-08-01||%1|Wymiana filtra").arg(machine)});
    // The number returned by the insert is the event's own id, which this function expects. The
    // other delete functions used in these tests take the id of the source row instead.
    EXPECT_EQ(calendar::DeleteCalendarEvent(QString::number(event)), 1);
    EXPECT_EQ(events(notification), QStringList());
}

}  // namespace
}  // namespace calendartest
