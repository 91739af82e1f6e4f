// History: rows written inside the caller's transaction, codes with apostrophes, the
// author taken from the provider, and the list's delete of the selected rows.
#include <gtest/gtest.h>

#include "admin/AdminRegistration.h"
#include "admin/TfmHstLst.h"
#include "core/uHistoria.h"
#include "framework/uxfrListaWyboru.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/ListReads.h"
#include "tests/support/ShellTestFixture.h"

namespace {

using core::TStringMap;

// Counts the rows with plain SQL, so the tests check the table itself and not what the list under
// test reports.
class HistoryTest : public shelltest::ShellTest {
protected:
    int rows() { return one(QStringLiteral("select count(*) from HISTORIA")).toInt(); }
};

TEST_F(HistoryTest, RowJoinsAndLeavesWithTheCallersTransaction) {
    struct Case {
        const char* what;
        bool commit;
        int expectedRows;
    };
    const std::vector<Case> cases = {{"rolled back", false, 0}, {"committed", true, 1}};
    for (const Case& c : cases) {
        // Each case starts from an empty table, so the expected counts 0 and 1 are totals and do
        // not depend on the order of the cases.
        db().execute(QStringLiteral("delete from HISTORIA"));
        dm->DoStartTransaction();
        const int id = core::AddHistory(core::HA_DELETED, core::HM_REPAIR, QStringLiteral("17"),
                                        QStringLiteral("17"), QStringLiteral("1"));
        // Expected in the rolled back case too: the insert succeeds inside the transaction, and
        // only the rollback takes the row away.
        EXPECT_GT(id, 0) << c.what;
        if (c.commit)
            dm->DoStopTransaction();
        else
            dm->DoBackTransaction();
        EXPECT_EQ(rows(), c.expectedRows) << c.what;
    }
}

TEST_F(HistoryTest, StoresCodesAsGivenAndTheAuthorFromTheSession) {
    // AddHistory gets no author here, so the login read back below must come from this session id.
    core::UserSession().UserId = QStringLiteral("1");
    const int id = core::AddHistory(core::HA_ADDED, core::HM_MACHINE, QStringLiteral("O'Brien 1"),
                                    QStringLiteral("42"));
    ASSERT_GT(id, 0);
    const QString where = QStringLiteral(" from qHistoria where id = ") + QString::number(id);
    // The apostrophe would end an SQL text literal if it were pasted in as it is; the code must
    // come back unchanged.
    EXPECT_EQ(one(QStringLiteral("select kod") + where), QStringLiteral("O'Brien 1"));
    EXPECT_EQ(one(QStringLiteral("select login_uzy") + where), QStringLiteral("ADMINISTRATOR"));
    EXPECT_EQ(one(QStringLiteral("select rec_id") + where), QStringLiteral("42"));
    // This and the next check fix the stored numbers: HM_MACHINE is 1 and HA_ADDED is 0.
    // Renumbering them would give existing rows another meaning.
    EXPECT_EQ(one(QStringLiteral("select modul") + where), QStringLiteral("1"));
    EXPECT_EQ(one(QStringLiteral("select akcja") + where), QStringLiteral("0"));
    EXPECT_FALSE(one(QStringLiteral("select data") + where).isEmpty());
    // A record id that is not a number cannot change the statement.
    const int other = core::AddHistory(core::HA_CHANGED, core::HM_INSPECTION, QStringLiteral("x"),
                                       QStringLiteral("1); delete from HISTORIA; --"));
    ASSERT_GT(other, 0);
    // One row from each AddHistory call. Had the text in the record id run as SQL, the rows would
    // be gone.
    EXPECT_EQ(rows(), 2);
}

// Adds an opened history list over four rows, M1 to M4.
class HistoryListTest : public HistoryTest {
protected:
    // The rows are written before Init so that the first read finds them; the wait lets that read
    // finish before a test looks at the list.
    void SetUp() override {
        HistoryTest::SetUp();
        for (int i = 1; i <= 4; ++i)
            core::AddHistory(core::HA_CHANGED, core::HM_MACHINE, QStringLiteral("M%1").arg(i),
                             QString::number(i), QStringLiteral("1"));
        list = std::make_unique<TfmHstLst>(&params, nullptr);
        list->Init();
        zelmtest::WaitForLists();
    }
    // The list goes first, while the fixture it works on is still up.
    void TearDown() override {
        list.reset();
        HistoryTest::TearDown();
    }
    // Declared before list, which receives its address: members are destroyed in reverse order, so
    // the map outlives the list.
    TStringMap params;
    std::unique_ptr<TfmHstLst> list;
};

// Clicks the real button, so it also proves that the constructor put sbUsunClick behind it. Three
// of four rows are marked, which leaves one in the table and one in the reloaded list, after a
// single alert.
TEST_F(HistoryListTest, DeletesTheSelectedRowsAfterOneQuestion) {
    ASSERT_EQ(list->qMain->RecordCount(), 4);
    list->dbMain->SelectRecord(1);
    list->dbMain->SelectRecord(3);
    list->dbMain->SelectRecord(4);
    list->sbUsun->click();
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front().text, QStringLiteral("Czy usunąć zaznaczone rekordy?"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(list->qMain->RecordCount(), 1);
}

TEST_F(HistoryListTest, NothingIsDeletedWithoutSelectionOrAfterNo) {
    list->sbUsun->click();  // nothing selected
    EXPECT_EQ(rows(), 4);
    list->dbMain->SelectRecord(1);
    // The scripted answer 2 declines the question, so the marked row stays.
    answers = {2};
    list->sbUsun->click();
    EXPECT_EQ(rows(), 4);
    // One alert for each click: the click without a selection also shows one.
    EXPECT_EQ(alerts.size(), 2u);
    // The list is not shown in this test, so isVisible would be false for any button; isVisibleTo
    // tells whether this one was hidden itself.
    EXPECT_FALSE(list->sbDodaj->isVisibleTo(list.get()));
    EXPECT_FALSE(list->sbEdytuj->isVisibleTo(list.get()));
}

// Follows the whole path: log in, register, write a row without naming an author, then open the
// list through the menu callback.
TEST_F(HistoryTest, RegisteredMenuItemListsHistoryAndRowsNameTheLoggedInUser) {
    const int user =
        addUser(QStringLiteral("kierownik"), QStringLiteral("h1"), QStringLiteral("Mm"));
    ASSERT_TRUE(loginAs(QStringLiteral("kierownik"), QStringLiteral("h1")));
    core::admin::RegisterAdministration();
    ASSERT_GT(core::AddHistory(core::HA_ADDED, core::HM_PRODUCTION_LINE, QStringLiteral("L1"),
                               QStringLiteral("7")),
              0);
    EXPECT_EQ(one(QStringLiteral("select FK_UZT from HISTORIA where REC_ID = 7")),
              QString::number(user));
    bool shown = false;
    // Set up before HistoryList is called, because the handler has to be waiting when the dialog
    // opens. The flag shown proves that it ran to its end.
    dialogs.next([&](QDialog* d) {
        auto* pick = qobject_cast<TxfrListaWyboru*>(d);
        ASSERT_NE(pick, nullptr);
        ASSERT_NE(qobject_cast<TfmHstLst*>(pick->List), nullptr);
        EXPECT_EQ(pick->List->qMain->FieldValue(QStringLiteral("login_uzy")).toString(),
                  QStringLiteral("kierownik"));
        shown = true;
        pick->reject();
    });
    TStringMap params;
    core::ShellServices().HistoryList(params, nullptr);
    EXPECT_TRUE(shown);
    // The registration outlives the test's own objects, so module 600 is taken out again for the
    // tests that follow.
    core::UnregisterModule(600);
}

}  // namespace
