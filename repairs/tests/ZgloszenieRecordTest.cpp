/*
 * Runs the request record functions of repairs against the fixture's database and checks both what
 * they return and which rows they leave behind. Tests start from the one machine that SetUp adds,
 * make requests with InsertBlankRequest, and where a full record is needed fill the slots of
 * TRequestValues through values() before SaveRequestRecord. The cases cover numbering, a second
 * connection holding the lock, a table that cannot be read, a delete that fails halfway, part
 * links and the message text. Results are read back by plain SQL, so the functions under test do
 * not vouch for themselves.
 */
#include <QDate>
#include <QString>
#include <chrono>
#include <thread>

#include "machines/tests/MachinesTestFixture.h"
#include "platform/clock/ProgramClock.h"
#include "repairs/ZgloszenieRecord.h"
#include "tests/support/DatabaseFaults.h"

namespace {

using repairs::TRequestValues;

class ZgloszenieRecordTest : public machinestest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        machine = insertId(
            QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('M-1', 'Tokarka')"));
    }

    // Returns the numbers in ascending order, so the expected lists do not depend on the order of
    // inserts.
    QStringList numbers() {
        return column(
            QStringLiteral("select nr_zgloszenia_zgl from zgloszenie order by nr_zgloszenia_zgl"));
    }

    // Builds a complete record for the request with this id. Slots 4 to 53 first get a filler
    // naming their own index, such as t36 in slot 36, so a value saved to the wrong column shows
    // up in a comparison. The slots that hold dates, flags or numbers are then overwritten, so
    // this order matters.
    TRequestValues values(const QString& id) const {
        TRequestValues v;
        v[0] = id;
        v[1] = machine;
        v[2] = QStringLiteral("Tokarka");
        v[3] = QStringLiteral("M-1");
        for (int i = 4; i < 54; ++i)
            v[i] = QStringLiteral("t%1").arg(i);
        // The word NULL in a date slot is saved as a database null, as the save test checks
        // through isnull.
        for (const int date : {5, 10, 12, 44, 46})
            v[date] = QStringLiteral("NULL");
        v[5] = QStringLiteral("2024-03-05");
        v[6] = QStringLiteral("7");
        for (const int id : {48, 49, 50})
            v[id] = QStringLiteral("0");
        v[51] = QStringLiteral("1");
        v[52] = QStringLiteral("1");
        v[53] = QStringLiteral("-1");
        return v;
    }

    QString machine;
};

// The next number is the highest one on file plus one. With 1, 2 and 3 on file, deleting 3 gives 3
// out again. Deleting 1 leaves a gap that is not filled: 2 is then the highest, so the next insert
// takes 3 and the list ends as 2, 3.
TEST_F(ZgloszenieRecordTest, NumbersFormOneSequenceThatReusesTheHighestAfterItsDelete) {
    const int first = repairs::InsertBlankRequest(machine);
    EXPECT_GT(first, 0);
    EXPECT_EQ(numbers(), QStringList{"1"});
    EXPECT_EQ(one("select data_biezaca_zgl & '|' & id_mie_zgl from zgloszenie"),
              platform::clock::Today().toString(QStringLiteral("yyyy-MM-dd")) + "|1");

    // An inspection request takes the next number of the same sequence.
    exec("update zgloszenie set typ_zgl = 1 where id_zgl = " + QString::number(first));
    const int second = repairs::InsertBlankRequest(machine);
    // The sequence is shared by all machines, so a request for another machine id simply gets 3.
    const int third = repairs::InsertBlankRequest(QStringLiteral("999"));
    EXPECT_EQ(numbers(), QStringList({"1", "2", "3"}));

    EXPECT_EQ(repairs::DeleteRequest(QString::number(third)), third);
    EXPECT_EQ(repairs::NextRequestNumber(), QStringLiteral("3"));
    EXPECT_EQ(repairs::DeleteRequest(QString::number(first)), first);
    EXPECT_GT(repairs::InsertBlankRequest(machine), second);
    EXPECT_EQ(numbers(), QStringList({"2", "3"}));
    // Inserts and deletes must close their own transactions; a level left above 0 would carry over
    // into the next caller's work.
    EXPECT_EQ(db().transactionLevel(), 0);
}

// The machine's location not read (a damaged page) is not the default location: the new
// request is not written at all, and the cause is told after the rollback.
TEST_F(ZgloszenieRecordTest, ALocationNotReadWritesNoRequest) {
    const zelmtest::DatabaseFault damaged =
        zelmtest::DamagedTableFault(db(), db().path(), "LOKALIZACJE");
    damaged.fault();
    // Alerts raised while the damage was being set up must not count as the insert's own.
    alerts.clear();
    EXPECT_EQ(repairs::InsertBlankRequest(machine), -1);
    damaged.cure();
    EXPECT_EQ(numbers(), QStringList());
    ASSERT_FALSE(alerts.empty());
    EXPECT_TRUE(alertTexts().back().contains(damaged.phrase))
        << alertTexts().join(" / ").toStdString();
    for (const auto& alert : alerts)
        EXPECT_EQ(alert.transactionLevel, 0) << alert.text.toStdString();
}

TEST_F(ZgloszenieRecordTest, TwoWorkstationsGetTwoNumbers) {
    // Another workstation inserts number 1 and commits a moment later; the new request
    // waits for its lock and then takes 2.
    platform::db::Connection other;
    // A second connection to the same database file stands in for the other workstation. Its
    // transaction stays open, with number 1 written but not committed, when the insert below
    // starts.
    other.open(home.file(QStringLiteral("db/maszyny.mdb")));
    other.beginTransaction();
    other.execute(QStringLiteral("insert into zgloszenie (nr_zgloszenia_zgl) values (1)"));
    // The thread uses the connection by reference, so it has to be joined before other goes out of
    // scope. If the commit happens to come before the insert starts, the expected numbers are
    // still 1 and 2.
    std::thread commitLater([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.commit();
    });
    const int id = repairs::InsertBlankRequest(machine);
    commitLater.join();

    EXPECT_GT(id, 0);
    EXPECT_EQ(numbers(), QStringList({"1", "2"}));
}

// Slots 1 and 3 hold the machine's id and code; leaving either one empty makes the save return
// -201.
TEST_F(ZgloszenieRecordTest, SaveWritesEveryColumnAndRefusesAMissingMachine) {
    const QString id = QString::number(repairs::InsertBlankRequest(machine));
    TRequestValues v = values(id);
    v[3].clear();
    EXPECT_EQ(repairs::SaveRequestRecord(v), -201);
    v = values(id);
    v[1].clear();
    EXPECT_EQ(repairs::SaveRequestRecord(v), -201);

    v = values(id);
    // An apostrophe ends a plain SQL literal, so the save succeeds only if the text is escaped or
    // bound.
    v[8] = QStringLiteral("Nie działa 'silnik'");
    EXPECT_EQ(repairs::SaveRequestRecord(v), id.toInt());
    v[8] = QStringLiteral("Drugi zapis");
    v[10] = QStringLiteral("2024-03-06");
    // Saving the same id again updates the row instead of adding one, so the count below stays 1.
    EXPECT_EQ(repairs::SaveRequestRecord(v), id.toInt());

    EXPECT_EQ(count(QStringLiteral("zgloszenie")), 1);
    // Joins columns from distant slots into one string: t36 and t43 come from slots 36 and 43, and
    // -1 is slot 53, the true value of wykonano_zgl. The iif turns a real null into NULL and
    // anything else, even the stored word, into a question mark.
    EXPECT_EQ(one("select opis_zgl & '|' & data_biezaca_zgl & '|' & data_przyjecia_zgl & '|' & "
                  "iif(isnull(data_planowana_wykonania_zgl), 'NULL', '?') & '|' & "
                  "nr_zgloszenia_zgl & '|' & dzialanie20_zgl & '|' & wykonano_zgl & '|' & "
                  "typ_zgl & '|' & podzespol6_zgl from zgloszenie"),
              QStringLiteral("Drugi zapis|2024-03-05|2024-03-06|NULL|7|t36|-1|1|t43"));
    // An id that is not a plain number is refused with -1; pasted into a where clause, this one
    // would match every row.
    v[0] = QStringLiteral("1 or 1=1");
    EXPECT_EQ(repairs::SaveRequestRecord(v), -1);
}

TEST_F(ZgloszenieRecordTest, APartIsRecommendedOnceAndOutlivesTheRequest) {
    const QString request = QString::number(repairs::InsertBlankRequest(machine));
    const QString otherRequest = QString::number(repairs::InsertBlankRequest(machine));
    EXPECT_GT(repairs::LinkPartToRequest(QStringLiteral("5"), request), 0);
    EXPECT_EQ(repairs::LinkPartToRequest(QStringLiteral("5"), request), 0);
    const int otherLink = repairs::LinkPartToRequest(QStringLiteral("5"), otherRequest);
    EXPECT_GT(otherLink, 0);
    // With 2 queued as the answer, the unlink returns 0 and the link stays. That the next call
    // returns 1 proves it was still there, and one of the two links then remains.
    answers = {2};
    EXPECT_EQ(repairs::UnlinkPartFromRequest(QString::number(otherLink)), 0);
    EXPECT_EQ(repairs::UnlinkPartFromRequest(QString::number(otherLink)), 1);
    EXPECT_EQ(count(QStringLiteral("cze2zgl")), 1);

    // Deleting a request takes its zadania row of type 7 with it but leaves the row of type 2, and
    // its part link in cze2zgl stays too.
    exec("insert into zadania (id_fk_zad, id_tpz_zad) values (" + request + ", 7)");
    exec("insert into zadania (id_fk_zad, id_tpz_zad) values (" + request + ", 2)");
    EXPECT_EQ(repairs::DeleteRequest(request), request.toInt());
    EXPECT_EQ(count("zgloszenie where id_zgl = " + request), 0);
    EXPECT_EQ(column("select id_tpz_zad from zadania where id_fk_zad = " + request),
              QStringList{"2"});
    EXPECT_EQ(count("cze2zgl where id_zgl_c2z = " + request), 1);
}

TEST_F(ZgloszenieRecordTest, AFailedDeleteKeepsTheEvent) {
    const QString request = QString::number(repairs::InsertBlankRequest(machine));
    exec("insert into zadania (id_fk_zad, id_tpz_zad) values (" + request + ", 7)");
    // The trigger makes the delete of the request row itself fail. The zadania row of type 7,
    // which a successful delete removes, must then still be there, so both deletes have to stand
    // or fall together.
    exec(QStringLiteral(
        "create trigger t before delete on zgloszenie begin select raise(abort, 'no'); end"));
    db().invalidateSchema();
    EXPECT_EQ(repairs::DeleteRequest(request), -1);
    EXPECT_EQ(count("zadania where id_fk_zad = " + request), 1);
}

TEST_F(ZgloszenieRecordTest, TheMessageTextListsTheRequest) {
    const QString id = QString::number(repairs::InsertBlankRequest(machine));
    TRequestValues v = values(id);
    v[7] = QStringLiteral("Nowak Jan");
    // An empty description still leaves its heading as the last line of the text.
    v[8].clear();
    v[52] = QStringLiteral("1");
    ASSERT_EQ(repairs::SaveRequestRecord(v), id.toInt());

    EXPECT_EQ(repairs::RequestMessageText(id),
              QStringLiteral("\r\nZgłoszenie: Przegląd / remont\r\nData zgłoszenia: "
                             "2024-03-05\r\nNumer zgłoszenia: 7\r\nZgłaszający: Nowak "
                             "Jan\r\nKod urządzenia: M-1\r\nNazwa urządzenia: "
                             "Tokarka\r\nLokalizacja: t4\r\nOpis zgłoszenia:\r\n"));
    // An unknown request gives an empty text, which the senders in ufmZglLst.cpp take as the sign
    // to stop.
    EXPECT_EQ(repairs::RequestMessageText(QStringLiteral("999")), QString());
}

}  // namespace
