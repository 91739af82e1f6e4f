/*
 * Checks which maintenance activities of a machine fall due at a given register total, both as
 * display text and as a flat list of strings. The fixture inserts one machine, activity adds a
 * rule for it, and setTotal replaces the register with rows that sum to the wanted total. The
 * tests then pass the machine's id as text to the analyses functions. The machine has to exist
 * before either helper runs, since both put its id into their SQL.
 */
#include "analyses/uLogCzas.h"
#include "tests/support/FreshDatabaseTest.h"

namespace duerulestest {
namespace {

class DueRulesTest : public zelmtest::FreshDatabaseTest {
protected:
    // The base SetUp goes first because the insert needs the database it prepares.
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        machine = QString::number(insert(
            QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('K-1', 'Koparka')")));
    }
    // One activity named X of the machine; the id.
    QString activity(bool periodic, int n, int a, int b, int notified = 0,
                     const QString& name = QStringLiteral("X")) {
        // The three-argument arg fills %1 to %3 in one pass, and each later arg takes the lowest
        // marker left, so the chain must stay in the order n, a, b, notified.
        return QString::number(
            insert(QStringLiteral("insert into dzialania (id_mas_dzi, nazwa_dzi, okresowe_dzi, "
                                  "przeg_po_dzi, jednostka_dzi, przyp_od_dzi, przyp_do_dzi, "
                                  "powiadomienie_dzi) values (%1, '%2', %3, %4, 'Rh', %5, %6, %7)")
                       .arg(machine, name, periodic ? QStringLiteral("-1") : QStringLiteral("0"))
                       .arg(n)
                       .arg(a)
                       .arg(b)
                       .arg(notified)));
    }
    // The register's units become total, spread over two employees and days.
    void setTotal(const QString& total) {
        exec(QStringLiteral("delete from rejestr"));
        // 0.25 is exact in binary, so the split does not disturb the sum: 185 is stored as 0.25
        // and 184.75, the subtraction being done by the database.
        exec(QStringLiteral("insert into rejestr (id_mas_rej, id_pra_rej, data_rej, ilosc_rej) "
                            "values (%1, 1, '2024-01-02', 0.25), (%1, 2, '2024-01-03', %2 - "
                            "0.25)")
                 .arg(machine, total));
    }
    QString machine;
};

// Both ends of the window are exclusive. With N 100, A 80 and B 120, a total of 185 is 85 into
// cycle 2 and leaves 200 - 185 = 15, while exactly 80 gives nothing. From N up to B the activity
// is overdue with 0 remaining, and at B (520 for the single one) it drops out. At 450.5 the text
// rounds 49.5 to 50, but the list is still empty.
TEST_F(DueRulesTest, TheRuleTableOfPeriodicAndSingleActivities) {
    const struct {
        bool periodic;
        int n, a, b;
        const char* total;
        const char* text;
        QStringList due;  // remaining, flag, cycle of each entry; empty when none
    } cases[] = {
        {true, 100, 80, 120, "185", "X  Pozostało: 15 Rh ", {"15", "0", "2"}},
        {true, 100, 80, 120, "110", " UWAGA! X ", {"0", "0", "1"}},
        {true, 100, 80, 120, "0", "", {}},
        {true, 100, 80, 120, "80", "", {}},
        {true, 100, 80, 120, "100", " UWAGA! X ", {"0", "0", "1"}},
        {true, 100, 80, 120, "105", " UWAGA! X ", {"0", "0", "1"}},  // jumped past N
        {false, 500, 450, 520, "460", "X  Pozostało: 40 Rh ", {"40", "0", "1"}},
        {false, 500, 450, 520, "510", " UWAGA! X ", {"0", "0", "1"}},
        {false, 500, 450, 520, "520", "", {}},
        {false, 500, 450, 520, "450.5", "X  Pozostało: 50 Rh ", {}},
        // Both at once when B - N exceeds A.
        {true,
         100,
         10,
         150,
         "120",
         "X  Pozostało: 80 Rh  UWAGA! X ",
         {"80", "0", "2", "0", "0", "1"}},
        // A total past single precision's whole numbers is read with every digit.
        {false, 16777218, 16777216, 16777300, "16777217", "X  Pozostało: 1 Rh ", {"1", "0", "1"}},
        // Never written by the editor: no division by zero.
        {true, 0, 0, 0, "50", "", {}},
    };
    for (const auto& c : cases) {
        exec(QStringLiteral("delete from dzialania"));
        const QString id = activity(c.periodic, c.n, c.a, c.b);
        setTotal(QLatin1String(c.total));
        const QString what = QStringLiteral("%1 %2 T=%3").arg(c.periodic).arg(c.n).arg(c.total);
        EXPECT_EQ(analyses::ActivitiesText(machine), QString::fromUtf8(c.text))
            << what.toStdString();
        QStringList expected;
        const QString whole = QString::number(static_cast<int>(QString(c.total).toDouble()));
        // Each triple of due grows into seven strings: id, unit, name, remaining, flag, cycle and
        // total. The number of entries closes the list, so a case with nothing due expects just
        // "0".
        for (int i = 0; i < c.due.size(); i += 3)
            expected << id << QStringLiteral("Rh") << QStringLiteral("X") << c.due[i]
                     << c.due[i + 1] << c.due[i + 2] << whole;
        expected << QString::number(c.due.size() / 3);
        EXPECT_EQ(analyses::GetDueActivities(machine), expected) << what.toStdString();
    }
}

// The stored 2 sets the flag at 190 and 210, both in cycle 2, but not at 285, which is in cycle 3.
// Y stays out of the list until the total passes its lower limit of 450.
TEST_F(DueRulesTest, ANotificationCountsForItsCycleOnly) {
    const QString id = activity(true, 100, 80, 120, 2);
    const QString single = activity(false, 500, 450, 520, 1, QStringLiteral("Y"));
    setTotal(QStringLiteral("190"));
    EXPECT_EQ(analyses::GetDueActivities(machine),
              (QStringList{id, "Rh", "X", "10", "1", "2", "190", "1"}));
    setTotal(QStringLiteral("210"));
    EXPECT_EQ(analyses::GetDueActivities(machine),
              (QStringList{id, "Rh", "X", "0", "1", "2", "210", "1"}));
    setTotal(QStringLiteral("285"));
    EXPECT_EQ(analyses::GetDueActivities(machine),
              (QStringList{id, "Rh", "X", "15", "0", "3", "285", "1"}));
    // A single activity once notified stays notified; the periodic one is in cycle 5.
    setTotal(QStringLiteral("505"));
    EXPECT_EQ(analyses::GetDueActivities(machine),
              (QStringList{id, "Rh", "X", "0", "0", "5", "505", single, "Rh", "Y", "0", "1", "1",
                           "505", "2"}));
}

TEST_F(DueRulesTest, TheTotalSumsEveryRowOfTheMachineOnly) {
    EXPECT_EQ(analyses::MachineTotal(machine), QStringLiteral("0"));
    activity(true, 100, 80, 120);
    EXPECT_EQ(analyses::ActivitiesText(machine), QString());
    EXPECT_EQ(analyses::GetDueActivities(machine), QStringList{QStringLiteral("0")});
    setTotal(QStringLiteral("12.5"));
    exec(
        QStringLiteral("insert into rejestr (id_mas_rej, id_pra_rej, data_rej, ilosc_rej) "
                       "values (999, 1, '2024-01-02', 1000)"));
    EXPECT_EQ(analyses::MachineTotal(machine), QStringLiteral("12,5"));
    // Read as an SQL condition, this id would match every row and give 1012,5, so the expected 0
    // shows that it is not.
    EXPECT_EQ(analyses::MachineTotal(QStringLiteral("1 or 1=1")), QStringLiteral("0"));
}

}  // namespace
}  // namespace duerulestest
