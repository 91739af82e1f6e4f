/*
 * Exercises the functions that register machine ids, link parts and equipment to machines, and
 * delete machine locations, then reads the tables back to see what was really stored. The results
 * differ by function: a new link answers its id, which the unlinking calls then take, while a
 * repeated link answers 0 for a part and -1 for equipment. Refused input must leave the rows as
 * they were. The feature names are tested without the fixture, as they need no database.
 */
#include <QString>
#include <QStringList>

#include "machines/MaszynyFrameServices.h"
#include "machines/tests/MachinesTestFixture.h"
#include "platform/db/BusyFailures.h"
#include "tests/support/DatabaseFaults.h"

namespace {

class MachineLinksTest : public machinestest::DataTest {};

TEST_F(MachineLinksTest, AnIdIsRegisteredOnce) {
    EXPECT_EQ(machines::RegisterMachineId(QStringLiteral("42")), 1);
    // A repeated registration is a success too, but adds no second row.
    EXPECT_EQ(machines::RegisterMachineId(QStringLiteral("42")), 1);
    EXPECT_EQ(count(QStringLiteral("maszynyid where id_mid = 42")), 1);
    // An id that is not a plain number is refused with -1.
    EXPECT_EQ(machines::RegisterMachineId(QStringLiteral("4); drop table maszyny;--")), -1);
}

// Under another program's lock or over a damaged page of the register the id is neither
// taken for "not registered" nor answered as registered: a failure, nothing shown (the
// caller's save tells the cause), and registered once when the register can be read again.
TEST_F(MachineLinksTest, ARegisterNotWrittenIsAFailure) {
    // Registered before the faults, so that the loop tries both a known id (42) and a new one
    // (43).
    ASSERT_EQ(machines::RegisterMachineId(QStringLiteral("42")), 1);
    platform::db::Connection other;
    for (const zelmtest::DatabaseFault& c : zelmtest::LockedAndDamagedFaults(
             db(), other, home.file(QStringLiteral("db/maszyny.mdb")), "MASZYNYID")) {
        for (const QString id : {QStringLiteral("42"), QStringLiteral("43")}) {
            // Clears what an earlier locked try left behind, so that each try starts alike.
            platform::db::forgetBusyWait();
            c.fault();
            // EXPECT and not ASSERT: leaving here would skip the cure and keep the fault in place.
            EXPECT_EQ(machines::RegisterMachineId(id), -1) << c.what << id.toStdString();
            c.cure();
        }
    }
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('|')).toStdString();
    // 43 was answered -1 and is indeed absent, and 42 is still there once.
    EXPECT_EQ(column(QStringLiteral("select id_mid from maszynyid order by id_mid")),
              QStringList{QStringLiteral("42")});
}

TEST_F(MachineLinksTest, APartIsLinkedToAMachineOnce) {
    const int link = machines::LinkPartToMachine(QStringLiteral("7"), QStringLiteral("3"));
    EXPECT_GT(link, 0);
    // The same part and machine again answers 0; part 7 on another machine is a new link with a
    // higher id.
    EXPECT_EQ(machines::LinkPartToMachine(QStringLiteral("7"), QStringLiteral("3")), 0);
    EXPECT_GT(machines::LinkPartToMachine(QStringLiteral("7"), QStringLiteral("4")), link);
    EXPECT_EQ(count(QStringLiteral("mas2cze")), 2);

    // Takes the id of the link, not the part and the machine. The link to machine 4 stays.
    EXPECT_EQ(machines::UnlinkPartFromMachine(QString::number(link)), 1);
    EXPECT_EQ(column(QStringLiteral("select id_mas_m2c from mas2cze")), QStringList{"4"});
}

TEST_F(MachineLinksTest, EquipmentIsMountedOnOneMachineAtATime) {
    const int first = machines::LinkEquipmentToMachine(QStringLiteral("1"), QStringLiteral("9"));
    const int second = machines::LinkEquipmentToMachine(QStringLiteral("2"), QStringLiteral("9"));
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    // Unlike a repeated part link, which answers 0, a repeated equipment link is a failure.
    EXPECT_EQ(machines::LinkEquipmentToMachine(QStringLiteral("1"), QStringLiteral("9")), -1);
    // A new link is not mounted.
    EXPECT_EQ(count(QStringLiteral("mas2mas where wyp_m2m <> 0")), 0);
    const QString mounted = QStringLiteral("select id_mas_m2m from mas2mas where wyp_m2m <> 0");

    EXPECT_EQ(machines::MountEquipment(QStringLiteral("1"), QStringLiteral("9")), 1);
    EXPECT_EQ(column(mounted), QStringList{"1"});
    // Mounting on machine 2 also takes the equipment off machine 1: both links stay, but only one
    // has wyp_m2m set.
    EXPECT_EQ(machines::MountEquipment(QStringLiteral("2"), QStringLiteral("9")), 1);
    EXPECT_EQ(column(mounted), QStringList{"2"});
    // Clears the mark by the link's id, while mounting goes by machine and equipment.
    EXPECT_EQ(machines::UnmountEquipment(QString::number(second)), 1);
    EXPECT_TRUE(column(mounted).isEmpty());

    EXPECT_TRUE(machines::UnlinkEquipment(QString::number(first)));
    EXPECT_EQ(column(QStringLiteral("select id_mas_m2m from mas2mas")), QStringList{"2"});
    EXPECT_FALSE(machines::UnlinkEquipment(QStringLiteral("x")));
}

TEST_F(MachineLinksTest, LocationsAreDeletedTogetherAfterTheQuestion) {
    QStringList ids;
    for (int i = 0; i < 4; ++i)
        ids << insertId(QStringLiteral("insert into lokalizacje (id_mas_lok) values (1)"));
    // Three of the four are chosen, so that the fourth shows that only the named rows go.
    const QStringList chosen = ids.mid(0, 3);

    // An empty list answers 0 without asking anything.
    EXPECT_EQ(machines::DeleteMachineLocations({}), 0);
    EXPECT_TRUE(alerts.empty());
    // Answer 2 to the question declines it, and nothing is deleted.
    answers = {2};
    EXPECT_EQ(machines::DeleteMachineLocations(chosen), 0);
    EXPECT_EQ(count(QStringLiteral("lokalizacje")), 4);
    // One bad id refuses the whole list, so ids[0] stays as well.
    EXPECT_EQ(machines::DeleteMachineLocations({ids[0], QStringLiteral("1 or 1=1")}), 0);
    EXPECT_EQ(count(QStringLiteral("lokalizacje")), 4);

    // The answer is 1 for success, not the number of rows, which is three here.
    EXPECT_EQ(machines::DeleteMachineLocations(chosen), 1);
    EXPECT_EQ(column(QStringLiteral("select id_lok from lokalizacje")), QStringList{ids[3]});
    // Four calls but two questions: the empty list and the one with a bad id were turned away
    // before asking.
    EXPECT_EQ(alertTexts(),
              QStringList(2, QStringLiteral("Czy na pewno chcesz usunąć wybrane lokalizacje?")));
}

TEST(MachineFeatureNames, AreRomanNumeralsOneToTen) {
    EXPECT_EQ(machines::DefaultFeatureNames(),
              QStringList({"Cecha I", "Cecha II", "Cecha III", "Cecha IV", "Cecha V", "Cecha VI",
                           "Cecha VII", "Cecha VIII", "Cecha IX", "Cecha X"}));
    // Outside 1 to 10 there is no name, and the answer is an empty text.
    EXPECT_TRUE(machines::DefaultFeatureName(11).isEmpty());
}

}  // namespace
