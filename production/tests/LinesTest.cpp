/*
 * Exercises the functions that attach machines to a production line and detach them again, with
 * the links kept in lpr2mas. A single test builds its state step by step: it inserts two lines and
 * two other machines, links them, tries additions that must be refused, lists one line's
 * components and removes a link. Ids returned by earlier steps feed the later calls, so the order
 * of the steps matters.
 */
#include "production/uLogLinie.h"
#include "tests/support/FreshDatabaseTest.h"

namespace productiontest {
namespace {

class LinesTest : public zelmtest::FreshDatabaseTest {
protected:
    // The test passes kind 2 for its lines and 0 or 3 for the machines that join them.
    QString machine(const QString& code, int kind) {
        return QString::number(insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, "
                                                     "rodzaj_mas) values ('%1', '%1', %2)")
                                          .arg(code)
                                          .arg(kind)));
    }
};

TEST_F(LinesTest, AMachineJoinsALineOnceAndMayJoinSeveralLines) {
    const QString lineA = machine(QStringLiteral("L-A"), 2);
    const QString lineB = machine(QStringLiteral("L-B"), 2);
    const QString press = machine(QStringLiteral("P-1"), 0);
    const QString tool = machine(QStringLiteral("N-1"), 3);

    const int first = production::AddLineComponent(lineA, press);
    EXPECT_GT(first, 0);
    // A pair that already exists gives -1 and adds no row, as the count of 3 below confirms.
    EXPECT_EQ(production::AddLineComponent(lineA, press), -1);
    const int second = production::AddLineComponent(lineB, press);
    EXPECT_GT(second, first);
    EXPECT_GT(production::AddLineComponent(lineA, tool), 0);
    EXPECT_EQ(count(QStringLiteral("lpr2mas")), 3);

    // Only a line takes components, and a line is never one.
    EXPECT_EQ(production::AddLineComponent(lineA, lineB), -3);
    EXPECT_EQ(production::AddLineComponent(press, tool), -3);
    EXPECT_EQ(production::AddLineComponent(lineA, QStringLiteral("999")), -3);
    // Text that is not a number gives -2, while a number with no matching machine gives -3.
    EXPECT_EQ(production::AddLineComponent(lineA, QStringLiteral("1 or 1=1")), -2);
    EXPECT_EQ(count(QStringLiteral("lpr2mas")), 3);

    // The condition narrows a machine list to the line's components.
    EXPECT_EQ(rows(QStringLiteral("select kod_mas from maszyny where") +
                   production::LineComponentsCondition(lineA) + QStringLiteral("order by 1")),
              (QStringList{QStringLiteral("N-1"), QStringLiteral("P-1")}));

    // The argument is the id of the link, not of the machine, so the press leaves line A only.
    EXPECT_EQ(production::RemoveLineComponent(QString::number(first)), 1);
    EXPECT_EQ(rows(QStringLiteral("select kod_mas from maszyny where") +
                   production::LineComponentsCondition(lineA)),
              QStringList{QStringLiteral("N-1")});
    EXPECT_EQ(production::RemoveLineComponent(QStringLiteral("x")), -1);
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
}  // namespace productiontest
