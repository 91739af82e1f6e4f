// A detail list written by difference from the rows as read: what this clerk changed is
// written, what another workstation changed meanwhile stays, and a row both changed (or one
// removed and the other changed, or both added otherwise) stops the save until the clerk says
// "Tak".
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/DetailRows.h"
#include "platform/db/Connection.h"
#include "tests/support/FreshDatabaseTest.h"

namespace {

using Line = core::DetailRows::Line;

class DetailRowsTest : public zelmtest::FreshDatabaseTest {
protected:
    // An employee's machines: the machine identifies a line, its duties are its value.
    static core::DetailRows machines() {
        return core::DetailRows(QStringLiteral("pra2mas"), QStringLiteral("id_p2m"),
                                QStringLiteral("id_pra_p2m"),
                                {QStringLiteral("id_mas_p2m"), QStringLiteral("czynnosci_p2m")}, 1);
    }
    QString add(int machine, const QString& duties) {
        db().execute(QStringLiteral("insert into pra2mas (id_pra_p2m, id_mas_p2m, czynnosci_p2m, "
                                    "uwagi_p2m) values (7, %1, '%2', 'uwaga')")
                         .arg(machine)
                         .arg(duties));
        return QString::number(db().lastInsertId());
    }
    void other(const QString& sql) {
        platform::db::Connection connection;
        connection.open(db().path());
        connection.executeScript(sql);
    }
    // The stored rows as "machine|duties|remarks", in key order.
    QStringList stored() {
        return rows(
            QStringLiteral("select id_mas_p2m || '|' || czynnosci_p2m || '|' || "
                           "coalesce(uwagi_p2m, '') from pra2mas where id_pra_p2m = 7 "
                           "order by id_p2m"));
    }
};

TEST_F(DetailRowsTest, OnlyWhatThisClerkChangedIsWrittenAndOnlyARowBothChangedStops) {
    struct Case {
        const char* what;
        // The clerk's lines, from the three read (machines 1, 2 and 3).
        std::function<void(std::vector<Line>&)> clerk;
        QString other;  // the other workstation's save meanwhile
        bool passes;
        QStringList written;  // after the save, or after "Tak" when it stopped
    };
    const std::vector<Case> cases = {
        {"other rows changed, added and removed elsewhere",
         [](std::vector<Line>& l) { l[0].values[1] = QStringLiteral("A"); },
         QStringLiteral("update pra2mas set czynnosci_p2m = 'B' where id_mas_p2m = 2; insert into "
                        "pra2mas (id_pra_p2m, id_mas_p2m, czynnosci_p2m) values (7, 4, 'd'); "
                        "delete from pra2mas where id_mas_p2m = 3;"),
         true,
         {"1|A|uwaga", "2|B|uwaga", "4|d|"}},
        {"both changed one row",
         [](std::vector<Line>& l) { l[0].values[1] = QStringLiteral("A"); },
         QStringLiteral("update pra2mas set czynnosci_p2m = 'B' where id_mas_p2m = 1;"),
         false,
         {"1|A|uwaga", "2|b|uwaga", "3|c|uwaga"}},
        {"both changed it alike",
         [](std::vector<Line>& l) { l[0].values[1] = QStringLiteral("A"); },
         QStringLiteral("update pra2mas set czynnosci_p2m = 'A' where id_mas_p2m = 1;"),
         true,
         {"1|A|uwaga", "2|b|uwaga", "3|c|uwaga"}},
        {"removed here, changed elsewhere",
         [](std::vector<Line>& l) { l.erase(l.begin()); },
         QStringLiteral("update pra2mas set czynnosci_p2m = 'B' where id_mas_p2m = 1;"),
         false,
         {"2|b|uwaga", "3|c|uwaga"}},
        {"changed here, removed elsewhere",
         [](std::vector<Line>& l) { l[0].values[1] = QStringLiteral("A"); },
         QStringLiteral("delete from pra2mas where id_mas_p2m = 1;"),
         false,
         {"2|b|uwaga", "3|c|uwaga", "1|A|"}},
        {"removed in both",
         [](std::vector<Line>& l) { l.erase(l.begin()); },
         QStringLiteral("delete from pra2mas where id_mas_p2m = 1;"),
         true,
         {"2|b|uwaga", "3|c|uwaga"}},
        {"added in both alike",
         [](std::vector<Line>& l) {
             l.push_back({{}, {QStringLiteral("4"), QStringLiteral("d")}});
         },
         QStringLiteral("insert into pra2mas (id_pra_p2m, id_mas_p2m, czynnosci_p2m) values (7, "
                        "4, 'd');"),
         true,
         {"1|a|uwaga", "2|b|uwaga", "3|c|uwaga", "4|d|"}},
        {"added in both otherwise",
         [](std::vector<Line>& l) {
             l.push_back({{}, {QStringLiteral("4"), QStringLiteral("d")}});
         },
         QStringLiteral("insert into pra2mas (id_pra_p2m, id_mas_p2m, czynnosci_p2m) values (7, "
                        "4, 'e');"),
         false,
         {"1|a|uwaga", "2|b|uwaga", "3|c|uwaga", "4|d|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db().execute(QStringLiteral("delete from pra2mas"));
        add(1, QStringLiteral("a"));
        add(2, QStringLiteral("b"));
        add(3, QStringLiteral("c"));
        core::DetailRows list = machines();
        list.remember(QStringLiteral("7"));
        std::vector<Line> lines = list.rememberedLines();
        ASSERT_EQ(lines.size(), 3u);
        c.clerk(lines);
        list.setShown(lines);
        EXPECT_TRUE(list.changed());
        other(c.other);
        const QStringList before = stored();
        EXPECT_EQ(list.verify(), c.passes);
        if (!c.passes)
            EXPECT_EQ(stored(), before) << "verify wrote";
        // A save that passed writes the difference; one that stopped writes it over the other's
        // change when the clerk says "Tak".
        list.write(QStringLiteral("7"), !c.passes);
        EXPECT_EQ(stored(), c.written);
    }
}

// A line left as read is no change, also one standing for two stored rows of the same values;
// a new record's lines are all inserted; a list written whole keeps a row of the same machine.
TEST_F(DetailRowsTest, UnchangedLinesWriteNothingNewRecordsInsertAndAWholeWriteKeepsItsRows) {
    add(1, QStringLiteral("a"));
    const QString second = add(1, QStringLiteral("a"));
    core::DetailRows list = machines();
    list.remember(QStringLiteral("7"));
    std::vector<Line> lines = list.rememberedLines();
    lines[0].keys << lines[1].keys;
    lines.pop_back();
    list.setShown(lines);
    EXPECT_FALSE(list.changed());
    const QStringList before = stored();
    list.write(QStringLiteral("7"), false);
    EXPECT_EQ(stored(), before);

    core::DetailRows fresh = machines();
    fresh.setShown({{{}, {QStringLiteral("5"), QStringLiteral("e")}}});
    fresh.write(QStringLiteral("8"), false);
    EXPECT_EQ(rows(QStringLiteral("select id_mas_p2m || czynnosci_p2m from pra2mas where "
                                  "id_pra_p2m = 8")),
              QStringList{QStringLiteral("5e")});

    core::DetailRows whole = machines();
    whole.writeAll(QStringLiteral("7"), {{{}, {QStringLiteral("1"), QStringLiteral("nowe")}}});
    EXPECT_EQ(stored(), QStringList{QStringLiteral("1|nowe|uwaga")});
    EXPECT_EQ(one(QStringLiteral("select count(*) from pra2mas where id_p2m = ") + second),
              QStringLiteral("0"));
}

}  // namespace
