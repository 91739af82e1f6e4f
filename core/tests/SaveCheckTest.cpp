// A save that checks what it overwrites, through the one way a card saves (core::RunCardSave):
// each column of the row is settled by what this clerk changed, what the save wrote and what
// another workstation stored meanwhile; a row gone is told and nothing written; a rule over two
// fields runs on the row as it will be stored.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/ColumnChanges.h"
#include "core/DocumentSession.h"
#include "core/SaveCheck.h"
#include "core/WriteTransaction.h"
#include "tests/support/FreshDatabaseTest.h"

namespace savechecktest {
namespace {

const QString kFailure = QStringLiteral("Nie można zapisać próbki!");
const QString kPeriod = QStringLiteral("Koniec przed początkiem!");

class SaveCheckTest : public zelmtest::FreshDatabaseTest {
protected:
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        exec(QStringLiteral(
            "CREATE TABLE probka (id INTEGER PRIMARY KEY, nazwa TEXT, ilosc INTEGER, cena REAL, "
            "uwagi TEXT, od TEXT, koniec TEXT, slownik INTEGER, miejsce TEXT, data_zm TEXT, "
            "login_zm TEXT); CREATE TABLE slowniki (id INTEGER PRIMARY KEY, nazwa TEXT); "
            "INSERT INTO slowniki VALUES (1, 'Hala A'), (2, 'Hala B');"));
        db().invalidateSchema();
    }

    QString newRow() {
        return QString::number(
            insert(QStringLiteral("INSERT INTO probka (nazwa, ilosc, cena, uwagi, od, koniec, "
                                  "slownik, miejsce, data_zm, login_zm) VALUES ('Wiertarka', 5, "
                                  "12.5, 'uwagi ', '2024-05-01', '2024-05-10', 1, 'Hala A', "
                                  "'2024-01-01', 'JAN')")));
    }
    void otherWrites(const QString& sql) {
        platform::db::Connection other;
        other.open(db().path());
        other.executeScript(sql);
    }
    QString row(const QString& id, const QString& columns) {
        return one(QStringLiteral("SELECT %1 FROM probka WHERE id = %2").arg(columns, id));
    }

    // The clerk's save of row id: the columns he changed, the assignments the save writes
    // (whatever the card writes by its own rule included); answer to the question.
    bool save(core::SaveCheck& check, const QString& id, const QStringList& mine,
              const QString& assignments, int answer = core::AlertNo) {
        core::ColumnChanges changes;
        changes.setCheck(&check);
        for (const QString& column : mine)
            changes.add(column);
        alerts.clear();
        answerTo = {{core::SaveConflictText, answer}};
        return core::RunCardSave(&changes, kFailure, [&] {
            db().execute(QStringLiteral("UPDATE probka SET ") + assignments +
                         QStringLiteral(" WHERE id = ") + id);
            return true;
        });
    }
};

// Column by column: what another workstation stored meanwhile, what the clerk changed and what
// the save writes, and what is stored after it.
TEST_F(SaveCheckTest, EachColumnIsSettledByWhoChangedIt) {
    struct Case {
        const char* what;
        QString other;
        QStringList mine;
        QString written;
        int answer;
        bool saved;
        bool asked;
        QString columns;
        QString stored;
    };
    const std::vector<Case> cases = {
        {"a value the save wrote as it was read keeps the other's, unasked",
         "slownik = 2, ilosc = 7",
         {"nazwa"},
         "nazwa = 'Frezarka', slownik = 1, ilosc = 5",
         core::AlertNo,
         true,
         false,
         "nazwa, slownik, ilosc",
         "Frezarka|2|7"},
        {"the clerk's change over the other's asks; \"Nie\" keeps the other's",
         "nazwa = 'Tokarka'",
         {"nazwa"},
         "nazwa = 'Frezarka'",
         core::AlertNo,
         false,
         true,
         "nazwa",
         "Tokarka"},
        {"\"Tak\" writes the clerk's, and keeps the other's change of another column",
         "nazwa = 'Tokarka', uwagi = 'obce'",
         {"nazwa"},
         "nazwa = 'Frezarka', uwagi = 'uwagi '",
         core::AlertYes,
         true,
         true,
         "nazwa, uwagi",
         "Frezarka|obce"},
        {"the same change made on both asks nothing",
         "nazwa = 'Frezarka'",
         {"nazwa"},
         "nazwa = 'Frezarka'",
         core::AlertNo,
         true,
         false,
         "nazwa",
         "Frezarka"},
        {"a value looked up anew over the other's asks like the clerk's change",
         "slownik = 2",
         {"nazwa"},
         "nazwa = 'Frezarka', slownik = 3",
         core::AlertNo,
         false,
         true,
         "nazwa, slownik",
         "Wiertarka|2"},
        {"the change stamp is the save's, whoever wrote it meanwhile",
         "data_zm = '2024-02-02', login_zm = 'EWA'",
         {"nazwa"},
         "nazwa = 'Frezarka', data_zm = '2024-03-03', login_zm = 'ADAM'",
         core::AlertNo,
         true,
         false,
         "data_zm, login_zm",
         "2024-03-03|ADAM"},
        {"a value of its own kind put back as stored: a whole number, a real, a text",
         "ilosc = 7, cena = 0.1 + 0.2, uwagi = ' z odstępem '",
         {"nazwa"},
         "nazwa = 'Frezarka', ilosc = '5', cena = 12.5, uwagi = 'uwagi '",
         core::AlertNo,
         true,
         false,
         "typeof(ilosc), ilosc, cena = 0.1 + 0.2, uwagi",
         "integer|7|1| z odstępem "},
    };
    for (const Case& c : cases) {
        const QString id = newRow();
        core::SaveCheck check;
        check.remember(QStringLiteral("probka"), QStringLiteral("id"), id);
        otherWrites(QStringLiteral("UPDATE probka SET %1 WHERE id = %2").arg(c.other, id));
        EXPECT_EQ(save(check, id, c.mine, c.written, c.answer), c.saved) << c.what;
        EXPECT_EQ(alertTexts().contains(core::SaveConflictText), c.asked) << c.what;
        EXPECT_EQ(row(id, c.columns), c.stored) << c.what;
        for (const auto& alert : alerts)
            EXPECT_EQ(alert.transactionLevel, 0) << c.what;
    }
}

// A column that follows the row (a place's name of the place it points to) is derived once the
// other columns are settled: of the place another workstation set, or of the one the clerk
// chose; with no place to name, the save's own value stays.
TEST_F(SaveCheckTest, ADerivedColumnFollowsTheRowAsSettled) {
    struct Case {
        const char* what;
        QString other;
        QStringList mine;
        QString written;
        QString stored;
    };
    const std::vector<Case> cases = {
        {"set elsewhere",
         "slownik = 2, miejsce = 'Hala B'",
         {"nazwa"},
         "nazwa = 'Frezarka', miejsce = 'Hala A'",
         "2|Hala B"},
        {"its name changed elsewhere",
         "miejsce = 'stara'",
         {"nazwa"},
         "nazwa = 'Frezarka', miejsce = 'Hala A'",
         "1|Hala A"},
        {"chosen here",
         "nazwa = 'Tokarka'",
         {"slownik", "miejsce"},
         "slownik = 2, miejsce = 'Hala B'",
         "2|Hala B"},
        {"no place of that key",
         "slownik = 9",
         {"nazwa"},
         "nazwa = 'Frezarka', miejsce = 'Hala A'",
         "9|Hala A"},
    };
    for (const Case& c : cases) {
        const QString id = newRow();
        core::SaveCheck check;
        check.derive(QStringLiteral("miejsce"),
                     QStringLiteral("SELECT nazwa FROM main.slowniki WHERE id = probka.slownik"));
        check.remember(QStringLiteral("probka"), QStringLiteral("id"), id);
        otherWrites(QStringLiteral("UPDATE probka SET %1 WHERE id = %2").arg(c.other, id));
        EXPECT_TRUE(save(check, id, c.mine, c.written)) << c.what;
        EXPECT_TRUE(alerts.empty()) << c.what;
        EXPECT_EQ(row(id, QStringLiteral("slownik, miejsce")), c.stored) << c.what;
    }
}

// A row another workstation deleted is told and nothing is written: before the save, and
// while the question is open and answered "Tak".
TEST_F(SaveCheckTest, ARowGoneIsToldAndNothingWritten) {
    for (const bool whileAsked : {false, true}) {
        const QString id = newRow();
        core::SaveCheck check;
        check.remember(QStringLiteral("probka"), QStringLiteral("id"), id);
        const QString gone = QStringLiteral("DELETE FROM probka WHERE id = ") + id;
        otherWrites(whileAsked
                        ? QStringLiteral("UPDATE probka SET nazwa = 'Tokarka' WHERE id = ") + id
                        : gone);
        whenShown = [&](const Alert& alert) {
            if (alert.text == core::SaveConflictText)
                otherWrites(gone);
        };
        int written = 0;
        core::ColumnChanges changes;
        changes.setCheck(&check);
        changes.add(QStringLiteral("nazwa"));
        answerTo = {{core::SaveConflictText, core::AlertYes}};
        alerts.clear();
        EXPECT_FALSE(core::RunCardSave(&changes, kFailure, [&] {
            ++written;
            db().execute(QStringLiteral("UPDATE probka SET nazwa = 'Frezarka' WHERE id = ") + id);
            // What a card's detail list writes for its record once the record is written.
            db().execute(QStringLiteral("INSERT INTO slowniki (nazwa) VALUES ('sierota')"));
            return true;
        })) << whileAsked;
        whenShown = nullptr;
        EXPECT_EQ(alertTexts(),
                  whileAsked ? (QStringList{core::SaveConflictText, core::SaveRowDeletedText})
                             : QStringList{core::SaveRowDeletedText})
            << whileAsked;
        EXPECT_TRUE(check.refused() && check.rowGone()) << whileAsked;
        EXPECT_EQ(written, whileAsked ? 1 : 0) << whileAsked;
        EXPECT_EQ(count(QStringLiteral("probka"), QStringLiteral("id = ") + id), 0);
        EXPECT_EQ(count(QStringLiteral("slowniki"), QStringLiteral("nazwa = 'sierota'")), 0);
    }
}

// A rule over two fields runs on the row as it will be stored: the other's change that, merged
// with this clerk's, breaks it refuses the save with the rule's message.
TEST_F(SaveCheckTest, ARuleBrokenByTheMergeRefusesTheSave) {
    struct Case {
        const char* what;
        QString other;
        QString written;
        bool saved;
        QString koniec;
    };
    const std::vector<Case> cases = {
        {"broken by the merge", "od = '2024-05-08'", "koniec = '2024-05-05'", false, "2024-05-10"},
        {"kept by the merge", "od = '2024-05-02'", "koniec = '2024-05-05'", true, "2024-05-05"},
    };
    for (const Case& c : cases) {
        const QString id = newRow();
        core::SaveCheck check;
        check.addRule(core::PeriodRule(QStringLiteral("od"), QStringLiteral("koniec"), kPeriod),
                      core::AlertError);
        check.remember(QStringLiteral("probka"), QStringLiteral("id"), id);
        otherWrites(QStringLiteral("UPDATE probka SET %1 WHERE id = %2").arg(c.other, id));
        EXPECT_EQ(save(check, id, {QStringLiteral("koniec")}, c.written), c.saved) << c.what;
        EXPECT_EQ(alertTexts(), c.saved ? QStringList() : QStringList{kPeriod}) << c.what;
        if (!c.saved) {
            EXPECT_EQ(alerts[0].kind, core::AlertError);
            EXPECT_TRUE(check.refused() && !check.rowGone());
        }
        EXPECT_EQ(row(id, QStringLiteral("koniec")), c.koniec) << c.what;
    }
}

// What the save wrote again and put back is no change of the document: cancelling it later
// undoes the clerk's change only, keeps the other workstation's value and is not refused.
TEST_F(SaveCheckTest, APutBackValueIsNoChangeOfTheDocument) {
    const QString id = newRow();
    core::DocumentSession session;
    core::SaveCheck check;
    check.remember(QStringLiteral("probka"), QStringLiteral("id"), id);
    otherWrites(QStringLiteral("UPDATE probka SET slownik = 2 WHERE id = ") + id);
    EXPECT_TRUE(save(check, id, {QStringLiteral("nazwa")},
                     QStringLiteral("nazwa = 'Frezarka', slownik = 1")));
    EXPECT_EQ(row(id, QStringLiteral("nazwa, slownik")), QStringLiteral("Frezarka|2"));
    EXPECT_EQ(session.cancel(), core::UndoResult::Undone);
    EXPECT_EQ(row(id, QStringLiteral("nazwa, slownik")), QStringLiteral("Wiertarka|2"));
}

}  // namespace
}  // namespace savechecktest
