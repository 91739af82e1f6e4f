// The list frames: what Init reads from the parameter map, the rights check before a
// change and the refresh protocol, the selection, detail tabs that follow their master's
// row, the stored layouts, the logged-in users list, and the detail panel.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/uLogAppGrid.h"
#include "framework/DBDetails.h"
#include "framework/FramePieces.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TfmLogUztLst.h"
#include "framework/uInterface.h"
#include "framework/uxfmLst.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/DbError.h"
#include "platform/files/IniFile.h"
#include "platform/grid/TxGridView.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/ListReads.h"
#include "tests/support/ShellTestFixture.h"

namespace {

using core::TStringMap;
using platform::grid::TXDBGrid;

// A list frame as a module writes one: view, key, columns, rights letter and order.
class TfmKntLst : public TxfmLst {
public:
    // The order of AddColumn gives the column numbers that the tests use: 0 for the id, 1 for the
    // code, 2 for the name. The search chooser has the same numbering.
    TfmKntLst(TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
        TableName = QStringLiteral("KONTRAHENCI");
        KeyField = QStringLiteral("id_knt");
        RightsLetter = QStringLiteral("T");
        SetView(QStringLiteral("qKontrahenci"), QStringLiteral("id_knt"));
        AddColumn(QStringLiteral("id_knt"), QStringLiteral("Id"), 40);
        AddColumn(QStringLiteral("kod_knt"), QStringLiteral("Kod"), 80);
        AddColumn(QStringLiteral("nazwa_knt"), QStringLiteral("Nazwa"), 240);
        SetSortField(QStringLiteral("id_knt"));
        EditOnDoubleClick();
    }
};

// The same list recording what the base frame asks of its hooks.
class RecordingContractorList : public TfmKntLst {
public:
    using TfmKntLst::TfmKntLst;

    // The three change hooks log the call and return answer. The base frame reads it as the id of
    // the changed record: zero or less means nothing changed, a positive id refreshes the list and
    // goes to that record.
    int AddItem() override {
        calls << QStringLiteral("add");
        return answer;
    }
    int EditItem(int id) override {
        calls << QStringLiteral("edit %1").arg(id);
        return answer;
    }
    int DeleteItem(int id) override {
        calls << QStringLiteral("delete %1").arg(id);
        return answer;
    }
    void BeforeInit() override {
        calls << QStringLiteral("before");
        RefreshList(0);  // dropped: the first refresh is Init's
    }
    void AfterRefresh() override { calls << QStringLiteral("refresh"); }
    int AfterInit() override {
        calls << QStringLiteral("after");
        return 1;
    }
    void CreateDetails() override { calls << QStringLiteral("details"); }
    // Logs both arguments in brackets, so an empty list shows as "print [] []" and a missing value
    // can't be confused with a missing call.
    void PrintDetails(const QString& current, const QString& selected) override {
        calls << QStringLiteral("print [%1] [%2]").arg(current, selected);
    }

    QStringList calls;
    int answer = 0;
};

// Machines linked to a contractor, the detail of a contractors list.
class ContractorMachineList : public TxfmLst {
public:
    ContractorMachineList(TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
        KeyField = QStringLiteral("ID_K2M");
        SetView(QStringLiteral("qKnt2Mas"), QStringLiteral("ID_K2M"));
        AddColumn(QStringLiteral("ID_K2M"), QStringLiteral("Id"));
        AddColumn(QStringLiteral("id_mas_k2m"), QStringLiteral("Maszyna"));
        SetSortField(QStringLiteral("ID_K2M"));
    }
};

// A contractors list with two detail tabs; the first shows the linked machines.
class ContractorDetailList : public TfmKntLst {
public:
    // Pages are numbered in the order they are added, so the machines are tab 0 and the remarks
    // tab 1.
    ContractorDetailList(TStringMap* params, QWidget* owner) : TfmKntLst(params, owner) {
        AddDetailPage(QStringLiteral("Maszyny"));
        AddDetailPage(QStringLiteral("Uwagi"));
    }
    // Init calls this hook last. Opening the current tab here gives the first page its detail list
    // without waiting for a tab change.
    void CreateDetails() override { TabChanged(pcDetails->currentIndex()); }
    void TabChanged(int tab) override {
        changes << QStringLiteral("changed %1").arg(tab);
        // The second page has no list, so a change to it is just logged.
        if (tab != 0)
            return;
        // The link between the lists: id_knt_k2m is the detail's column, and id_knt names the
        // master's field whose current value it must equal. Because the value is a field name and
        // not a number, the detail follows the master's row.
        TStringMap map{{QStringLiteral("_@FK_FIELD"), QStringLiteral("id_knt_k2m")},
                       {QStringLiteral("_@FK_VALUE"), QStringLiteral("id_knt")},
                       {QStringLiteral("ZALEZNA"), QStringLiteral("1")}};
        Interface::LstDetListSimple<ContractorMachineList>(&map, this, tab);
    }
    // Closing the query on leaving keeps the hidden detail from being read again for every master
    // row the user passes.
    void TabChanging(int tab) override {
        changes << QStringLiteral("leaving %1").arg(tab);
        CloseDetailQuery(tab);
    }

    QStringList changes;
};

// A contractors list that sets no order of its own, over a view of its choice.
class UnsortedList : public TxfmLst {
public:
    // The view's name comes from the parameter map, so a test can create a view first and open
    // this same frame over it. No sort field is set, which leaves the order to the base frame.
    UnsortedList(TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
        SetView(core::PeekMapValue(params, QStringLiteral("VIEW")), QStringLiteral("id_knt"));
        AddColumn(QStringLiteral("id_knt"), QStringLiteral("Id"), 40);
        AddColumn(QStringLiteral("nazwa_knt"), QStringLiteral("Nazwa"), 240);
    }
};

// Answers to a question per contractor, edited in place in the newer grid over a view whose
// INSTEAD OF trigger writes the table and refuses "NIE DOTYCZY".
class AnswerList : public TxfmLst {
public:
    AnswerList(TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
        KeyField = QStringLiteral("id_knt");
        // The newer grid is chosen before the view and the columns are set; from here on the tests
        // reach it through tvMain rather than dbMain.
        UseNewGrid();
        SetView(QStringLiteral("qKntOdpowiedzi"), QStringLiteral("id_knt"));
        AddColumn(QStringLiteral("id_knt"), QStringLiteral("Id"), 40);
        AddColumn(QStringLiteral("nazwa_knt"), QStringLiteral("Nazwa"), 200);
        AddColumn(QStringLiteral("osoba_knt"), QStringLiteral("Odpowiedź"), 300);
        SetSortField(QStringLiteral("id_knt"));
        // The choices are numbered as listed, and ClickRadio takes that number: 0 for TAK, 1 for
        // NIE, 2 for NIE DOTYCZY.
        SetColumnEditor(QStringLiteral("osoba_knt"),
                        {platform::grid::ColumnEditorKind::RadioGroup,
                         {{QStringLiteral("TAK"), QStringLiteral("TAK")},
                          {QStringLiteral("NIE"), QStringLiteral("NIE")},
                          {QStringLiteral("NIE DOTYCZY"), QStringLiteral("NIE DOTYCZY")}}});
        SetColumnCustomizable(QStringLiteral("id_knt"), false);
    }
};

// A list that deletes with a handler of its own, which fails.
class FailingDeleteList : public TfmKntLst {
public:
    FailingDeleteList(TStringMap* params, QWidget* owner) : TfmKntLst(params, owner) {
        // The handler replaces the delete command itself, so the button, the label and the Delete
        // key all end up in it.
        ReplaceCommand(ListCommand::Delete, &FailingDeleteList::usun);
    }
    void usun() {
        // Counted before the throw, so a failed attempt still shows in tries.
        ++tries;
        throw platform::db::DbError(QStringLiteral("no such table: BRAK"), QStringLiteral("x"));
    }
    int tries = 0;
};

// The base SetUp runs first, then six contractors are added to the one already there, so every
// test starts from ids 1 to 7. Lists are opened through open() and read back as ids through ids().
class ListFrameTest : public shelltest::ShellTest {
protected:
    // Contractors 2 to 7 (1 is the new database's "(brak)").
    void SetUp() override {
        ShellTest::SetUp();
        for (const char* name :
             {"Abc Serwis", "abecadło", "Ąbc", "Zbyszko", "O'Brien i syn", "ABX test"}) {
            // The name is bound as a parameter, so "O'Brien i syn" needs no quoting. The code
            // comes from the number of rows before the insert: contractor 2 gets K1, contractor 7
            // gets K6.
            platform::db::Params p;
            p.insert(QStringLiteral(":N"), QString::fromUtf8(name));
            db().execute(QStringLiteral("INSERT INTO KONTRAHENCI (NAZWA_KNT, KOD_KNT) VALUES "
                                        "(:N, 'K' || (SELECT count(*) FROM KONTRAHENCI))"),
                         p);
        }
    }

    void loginWithRights(const QString& rights) {
        addUser(QStringLiteral("jan"), QStringLiteral("Haslo-1"), rights);
        // A failed assertion returns from this helper and not from the calling test, which then
        // goes on with the failure recorded.
        ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Haslo-1")));
    }

    template <class T>
    std::unique_ptr<T> open(TStringMap params = {}) {
        // The frame is given a pointer to the map, so the map must outlive this function and is
        // kept in the fixture. Opening a second frame in the same test replaces the contents of
        // the map the first one was given.
        m_params = std::move(params);
        auto frame = std::make_unique<T>(&m_params, nullptr);
        frame->resize(700, 500);
        // Init is called on the finished object, so the hooks it runs are the derived class's own.
        frame->Init();
        return frame;
    }

    static QList<int> ids(const TxfmLstBaz& frame) {
        // Waits for the list before counting, so rows of an earlier search are not taken for the
        // result of the latest one.
        zelmtest::WaitForLists();
        QList<int> list;
        for (int recNo = 1; recNo <= frame.dbMain->RecordCount(); ++recNo)
            list << frame.dbMain->FieldText(recNo, QStringLiteral("id_knt")).toInt();
        return list;
    }

private:
    TStringMap m_params;
};

TEST_F(ListFrameTest, InitReadsTheParameterMapInItsOrder) {
    loginWithRights(QStringLiteral("T"));
    // Of contractors 3 to 7 the second condition drops 5, "Zbyszko", which leaves 3, 4, 6 and 7.
    // Without parentheses around it, its "OR id_knt = 1" would bring contractor 1 back past the
    // first condition.
    auto frame = open<RecordingContractorList>({
        {QStringLiteral("_@WARUNEK#1"), QStringLiteral("id_knt > 2")},
        {QStringLiteral("_@WARUNEK#2"), QStringLiteral("nazwa_knt <> 'Zbyszko' OR id_knt = 1")},
        {QStringLiteral("_@TITLE#"), QStringLiteral(" KONTRAHENCI ")},
        {QStringLiteral("_@LOCATE#"), QStringLiteral("6")},
        {QStringLiteral("_@HIDEFIELD#KOD_KNT"), QStringLiteral("1")},
        {QStringLiteral("_@CHANGETITLE#NAZWA_KNT"), QStringLiteral("Firma")},
    });
    // A single "refresh" although BeforeInit asks for one too. The order matters to a derived
    // frame: the rows are read before AfterInit, and the details come after both.
    EXPECT_EQ(frame->calls, (QStringList{QStringLiteral("before"), QStringLiteral("refresh"),
                                         QStringLiteral("after"), QStringLiteral("details")}));
    // Both conditions narrow the list; the OR of the second binds with nothing else.
    EXPECT_EQ(ids(*frame), (QList<int>{3, 4, 6, 7}));
    EXPECT_EQ(frame->paTitle->text(), QStringLiteral(" KONTRAHENCI "));
    EXPECT_EQ(frame->CurrentId(), 6);
    // The map names the fields in capitals and the frame's columns are in small letters; both the
    // hiding and the new title still find their column.
    EXPECT_FALSE(frame->dbMain->ColumnVisible(1));
    EXPECT_EQ(frame->dbMain->ColumnTitle(2), QStringLiteral("Firma"));
    EXPECT_EQ(frame->dbMain->UniqueName(), QStringLiteral("RecordingContractorList"));
    // The search chooser holds the columns, the first chosen.
    ASSERT_GE(frame->cbFiltr->count(), 3);
    EXPECT_EQ(frame->cbFiltr->currentIndex(), 0);
    // The code column is hidden, yet it keeps its place in the chooser, so the name is still item
    // 2.
    EXPECT_EQ(frame->cbFiltr->itemData(2).toString(), QStringLiteral("nazwa_knt"));

    // Typing searches at once; an apostrophe in pasted text stays inside its literal.
    frame->cbFiltr->setCurrentIndex(2);
    frame->edFiltr->setText(QStringLiteral("o'b"));
    EXPECT_EQ(ids(*frame), QList<int>{6});
    // Contractor 2, "Abc Serwis", starts with "ab" as well but is kept out by the opener's id_knt
    // > 2. "Ąbc" does not match, since ą is a letter of its own.
    frame->edFiltr->setText(QStringLiteral("ab"));
    EXPECT_EQ(ids(*frame), (QList<int>{3, 7}));

    // "Pokaż Wszystko" clears the search, not the opener's conditions.
    frame->calls.clear();
    frame->sbPokazWszystko->click();
    EXPECT_EQ(frame->edFiltr->text(), QString());
    EXPECT_EQ(frame->cbFiltr->currentIndex(), 0);
    EXPECT_EQ(ids(*frame), (QList<int>{3, 4, 6, 7}));
    // One refresh for the whole reset, although both the text and the chosen column are put back.
    EXPECT_EQ(frame->calls, QStringList{QStringLiteral("refresh")});
}

// A first read that fails: the frame is built whole (its hooks after the read ran, its search
// choice filled, its grid saying that the list was not read) before the failure reaches the
// opener; its own refresh reads it once the database is free.
TEST_F(ListFrameTest, AFirstReadThatFailsLeavesTheFrameWholeAndThrows) {
    platform::db::Connection other;
    // Built from a second connection to the same database file. Its fault makes the frame's read
    // fail and its cure frees the database again.
    const zelmtest::DatabaseFault locked =
        zelmtest::LockedFault(db(), other, home.file(QStringLiteral("db/maszyny.mdb")));
    TStringMap params;
    // Built here and not through open(), because an exception from Init would destroy the frame
    // there before it could be examined.
    RecordingContractorList frame(&params, nullptr);
    locked.fault();
    platform::db::forgetBusyWait();
    EXPECT_THROW(frame.Init(), platform::db::DbError);
    locked.cure();
    // "refresh" is absent, since no rows were read, but the hooks after it still ran. The
    // exception therefore leaves Init after the rest of its work and not from the middle.
    EXPECT_EQ(frame.calls, (QStringList{QStringLiteral("before"), QStringLiteral("after"),
                                        QStringLiteral("details")}));
    EXPECT_GE(frame.cbFiltr->count(), 3);
    EXPECT_EQ(frame.dbMain->Notice(), TxDataSet::NotReadNotice());

    platform::db::forgetBusyWait();
    frame.RefreshList(0);
    // The same frame object, without another Init, now shows all seven contractors, and its notice
    // is gone.
    EXPECT_EQ(ids(frame), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(frame.dbMain->Notice().isEmpty());
}

TEST_F(ListFrameTest, TheSearchKeyFilterDropsTheSqlCharacters) {
    auto frame = open<TfmKntLst>();
    for (const char* key : {"#", "'", "*", "[", "^"}) {
        QChar c = QLatin1Char(key[0]);
        // The key is passed by reference; setting it to the null character is how the filter drops
        // it. An ordinary letter comes back unchanged.
        frame->edFiltrKeyPress(c);
        EXPECT_TRUE(c.isNull()) << key;
    }
    QChar a = QLatin1Char('a');
    frame->edFiltrKeyPress(a);
    EXPECT_EQ(a, QLatin1Char('a'));
}

struct RightsCase {
    const char* name;
    const char* letter;  // the list's rights letter
    const char* rights;  // the user's rights text
    bool allowed;
};

// Joins the contractors fixture with the parameter, so every case starts from a fresh database and
// its own login.
class ListFrameRightsTest : public ListFrameTest,
                            public ::testing::WithParamInterface<RightsCase> {};

TEST_P(ListFrameRightsTest, AChangeNeedsTheRightsLetter) {
    const RightsCase& c = GetParam();
    loginWithRights(QString::fromUtf8(c.rights));
    auto frame = open<RecordingContractorList>();
    // Set after Init and so replaces the "T" of the constructor: the letter is looked up when a
    // command runs, not when the frame opens.
    frame->RightsLetter = QString::fromUtf8(c.letter);
    frame->dbMain->SetRecNo(3);
    frame->calls.clear();
    alerts.clear();
    // Add, edit and delete in turn, the last through the label rather than the button. The answer
    // stays 0, so no refresh mixes into the logged calls.
    frame->sbDodaj->click();
    frame->sbEdytuj->click();
    frame->lbUsun->click();
    if (c.allowed) {
        EXPECT_EQ(frame->calls, (QStringList{QStringLiteral("add"), QStringLiteral("edit 3"),
                                             QStringLiteral("delete 3")}));
        EXPECT_TRUE(alerts.empty());
    } else {
        EXPECT_TRUE(frame->calls.isEmpty());
        // One warning for each refused click, and none of the hooks was reached.
        ASSERT_EQ(alerts.size(), 3u);
        EXPECT_EQ(alerts[0].kind, core::AlertWarning);
        EXPECT_TRUE(alerts[0].text.contains(QStringLiteral("KONTRAHENCI")))
            << alerts[0].text.toStdString();
    }
}

// The letter is looked for anywhere in the user's rights, so "MT" holds "T". Letter case counts:
// "t" alone does not allow a change. An empty rights letter switches the check off, even for a
// user with no rights.
INSTANTIATE_TEST_SUITE_P(Cases, ListFrameRightsTest,
                         ::testing::Values(RightsCase{"WithTheLetter", "T", "MT", true},
                                           RightsCase{"WithoutTheLetter", "T", "M", false},
                                           RightsCase{"WithTheReadRightOnly", "T", "t", false},
                                           RightsCase{"NoLetterNoCheck", "", "", true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ListFrameTest, TheRefreshProtocolOfAddEditAndDelete) {
    loginWithRights(QStringLiteral("T"));
    auto frame = open<RecordingContractorList>();
    frame->dbMain->SetRecNo(2);

    // 0 or less: nothing changed, no refresh.
    for (int answer : {0, -1}) {
        // The answer is what decides here: the hooks do run, for 0 as well as for -1, and just the
        // refresh must stay away.
        frame->answer = answer;
        frame->calls.clear();
        frame->sbDodajClick();
        frame->sbEdytujClick();
        frame->sbUsunClick();
        EXPECT_FALSE(frame->calls.contains(QStringLiteral("refresh"))) << answer;
    }

    // A positive id refreshes and makes that record current.
    db().execute(QStringLiteral("INSERT INTO KONTRAHENCI (NAZWA_KNT) VALUES ('Nowy')"));
    // Seven contractors exist, so the row just inserted has id 8. The hook only reports that id;
    // it is the refresh that brings the row into the list so that it can become current.
    frame->answer = 8;
    frame->calls.clear();
    frame->sbDodajClick();
    EXPECT_EQ(frame->calls, (QStringList{QStringLiteral("add"), QStringLiteral("refresh")}));
    EXPECT_EQ(frame->CurrentId(), 8);
    // The edit starts on record 8 and answers 4, and the frame goes by the answer and not by the
    // row it started from.
    frame->answer = 4;
    frame->sbEdytujClick();
    EXPECT_EQ(frame->CurrentId(), 4);
    frame->calls.clear();
    // The signal is emitted by hand in place of a mouse double click. It reaches the edit command
    // because the constructor called EditOnDoubleClick.
    emit frame->dbMain->OnDblClick();
    EXPECT_EQ(frame->calls, (QStringList{QStringLiteral("edit 4"), QStringLiteral("refresh")}));

    // Without rows, edit and delete do nothing and ask for no right.
    auto empty =
        open<RecordingContractorList>({{QStringLiteral("_@WARUNEK#1"), QStringLiteral("1 = 0")}});
    empty->calls.clear();
    alerts.clear();
    empty->sbEdytujClick();
    empty->sbUsunClick();
    empty->GridDoubleClick();
    EXPECT_TRUE(empty->calls.isEmpty());
    EXPECT_TRUE(alerts.empty());
    // An empty list has no current record, which shows as id 0.
    EXPECT_EQ(empty->CurrentId(), 0);
}

TEST_F(ListFrameTest, InsertEnterAndDeleteInTheGridsRunTheCommands) {
    loginWithRights(QStringLiteral("T"));
    auto frame = open<RecordingContractorList>();
    frame->dbMain->SetRecNo(3);
    struct Case {
        int key;
        QString call;
    };
    // Return and the keypad's Enter are different key codes in Qt, so both need to be tied to the
    // edit.
    const Case cases[] = {{Qt::Key_Insert, QStringLiteral("add")},
                          {Qt::Key_Return, QStringLiteral("edit 3")},
                          {Qt::Key_Enter, QStringLiteral("edit 3")},
                          {Qt::Key_Delete, QStringLiteral("delete 3")}};
    for (const Case& c : cases) {
        // The answer is 0 throughout, so no key causes a refresh and the current row stays 3 for
        // the next case.
        frame->calls.clear();
        sendKey(frame->dbMain, c.key);
        EXPECT_EQ(frame->calls, QStringList{c.call}) << c.key;
    }
    // A command the list does not offer has no key; the others keep theirs.
    frame->sbUsun->hide();
    // Hiding the button is what withdraws the command: the Delete key then does nothing, while
    // Insert still adds.
    frame->calls.clear();
    sendKey(frame->dbMain, Qt::Key_Delete);
    sendKey(frame->dbMain, Qt::Key_Insert);
    EXPECT_EQ(frame->calls, QStringList{QStringLiteral("add")});
    // Without rows, Enter and Delete do nothing.
    auto empty =
        open<RecordingContractorList>({{QStringLiteral("_@WARUNEK#1"), QStringLiteral("1 = 0")}});
    empty->calls.clear();
    sendKey(empty->dbMain, Qt::Key_Return);
    sendKey(empty->dbMain, Qt::Key_Delete);
    EXPECT_TRUE(empty->calls.isEmpty());
}

TEST_F(ListFrameTest, AReplacedCommandKeepsTheErrorGuardOnButtonAndKey) {
    auto frame = open<FailingDeleteList>();
    // The three ways to the same command: button, key and label. Each of them must catch the
    // handler's exception and show it in an error box; otherwise it would leave the click and end
    // the test.
    frame->sbUsun->click();
    sendKey(frame->dbMain, Qt::Key_Delete);
    frame->lbUsun->click();
    EXPECT_EQ(frame->tries, 3);
    ASSERT_EQ(errorBoxes.size(), 3);
    EXPECT_TRUE(errorBoxes[0].endsWith(QStringLiteral("no such table: BRAK")));
    // The list goes on working.
    frame->cbFiltr->setCurrentIndex(2);
    // With no opener's condition, contractor 2 matches "ab" too, besides 3 and 7.
    frame->edFiltr->setText(QStringLiteral("ab"));
    EXPECT_EQ(ids(*frame), (QList<int>{2, 3, 7}));
}

TEST_F(ListFrameTest, AListWithoutItsOwnOrderOpensByKey) {
    // A view that gives its rows in the reverse order of their keys.
    db().execute(QStringLiteral(
        "CREATE VIEW qKntOdwrotnie AS SELECT * FROM KONTRAHENCI ORDER BY id_knt DESC"));
    // The frame names its key for SetView but no order, so ascending ids can come only from the
    // frame's own ordering by key, against the view's descending one.
    auto frame = open<UnsortedList>({{QStringLiteral("VIEW"), QStringLiteral("qKntOdwrotnie")}});
    EXPECT_EQ(ids(*frame), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(frame->dbMain->ColumnTitle(0), QStringLiteral("Id"));  // no column marked
    // A title click sorts by its column.
    frame->dbMain->TitleClick(0);
    // The first click sorts ascending, the second turns it round; the " -" after the title marks a
    // descending sort.
    frame->dbMain->TitleClick(0);
    EXPECT_EQ(ids(*frame), (QList<int>{7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(frame->dbMain->ColumnTitle(0), QStringLiteral("Id -"));

    // A view with the column "numer" is ordered by it, as the frame's design says.
    db().execute(
        QStringLiteral("CREATE VIEW qKntNumer AS SELECT id_knt, nazwa_knt, "
                       "(id_knt * 3) % 7 AS numer FROM KONTRAHENCI"));
    // The expected order is descending by numer: (id * 3) % 7 gives 6 for contractor 2, 5 for 4, 4
    // for 6, 3 for 1, 2 for 3, 1 for 5 and 0 for 7.
    auto numbered = open<UnsortedList>({{QStringLiteral("VIEW"), QStringLiteral("qKntNumer")}});
    EXPECT_EQ(ids(*numbered), (QList<int>{2, 4, 6, 1, 3, 5, 7}));
}

TEST_F(ListFrameTest, TheSelectionMenuHasTheGridsMenuColours) {
    auto frame = open<TfmKntLst>();
    frame->SetMultiSelect(true);
    QMenu* menu = frame->puMain;
    // The menu is really shown, without blocking the test, so that its items are laid out before
    // their geometry is asked for.
    menu->popup(QPoint(0, 0));
    const QRect first = menu->actionGeometry(frame->eddf1);
    const QRect second = menu->actionGeometry(frame->dfd1);
    // Plain items on 15391696; the highlighted one on 15644046 within a grey frame.
    menu->setActiveAction(frame->eddf1);
    const QImage image = menu->grab().toImage();
    menu->close();
    // Sampled two pixels in from the right edge, at half height, to miss both the caption on the
    // left and the frame on the edge.
    EXPECT_EQ(QColor(image.pixel(second.right() - 2, second.center().y())),
              platform::ui::winColor(15391696));
    EXPECT_EQ(QColor(image.pixel(first.right() - 2, first.center().y())),
              platform::ui::winColor(15644046));
    EXPECT_EQ(QColor(image.pixel(first.left(), first.center().y())), QColor(128, 128, 128));
    // The captions in black.
    bool black = false;
    // Smoothed letters contain many shades, so a single pixel of pure black inside the item is
    // enough; both loops stop at the first one.
    for (int x = second.left(); x < second.right() && !black; ++x) {
        for (int y = second.top(); y <= second.bottom() && !black; ++y)
            black = QColor(image.pixel(x, y)) == QColor(Qt::black);
    }
    EXPECT_TRUE(black);
}

TEST_F(ListFrameTest, TheLinkConditionTakesAnIdOrTheMastersField) {
    TStringMap none;
    // A number as the link value is written into the condition as it stands. The link has to be
    // set before Init, which builds the statement and reads the rows.
    TfmKntLst byId(&none, nullptr);
    byId.LinkField = QStringLiteral("id_knt");
    byId.LinkValue = QStringLiteral("5");
    byId.Init();
    EXPECT_TRUE(byId.qMain->Sql().contains(QStringLiteral("(id_knt = 5)")))
        << byId.qMain->Sql().toStdString();
    EXPECT_EQ(ids(byId), QList<int>{5});

    // A field name becomes a parameter that the master's current row fills.
    TxDataSet master;
    // The key is renamed to ID_MAS, so the detail's column and the master's field have different
    // names and the test can see which of them becomes the parameter.
    master.SetSql(QStringLiteral("SELECT ID_KNT AS ID_MAS FROM KONTRAHENCI ORDER BY ID_KNT"));
    master.Open();
    TfmKntLst byField(&none, nullptr);
    byField.LinkField = QStringLiteral("id_knt");
    byField.LinkValue = QStringLiteral("ID_MAS");
    // Given before Init, so the first read already has a row to take :ID_MAS from: the master's
    // first, contractor 1.
    byField.qMain->SetMasterSource(&master);
    byField.Init();
    EXPECT_TRUE(byField.qMain->Sql().contains(QStringLiteral("(id_knt = :ID_MAS)")));
    EXPECT_EQ(ids(byField), QList<int>{1});
    // Moving the master is enough; the detail is not told to refresh and still shows contractor 4.
    master.SetRecNo(4);
    EXPECT_EQ(ids(byField), QList<int>{4});
    EXPECT_EQ(byField.MasterId(), 4);
}

TEST_F(ListFrameTest, SelectionAsValuesInListAndCommaText) {
    auto frame = open<RecordingContractorList>();
    frame->SetMultiSelect(true);
    TXDBGrid* grid = frame->dbMain;
    grid->SetRecNo(5);

    // Nothing selected: the current row.
    EXPECT_EQ(frame->SelectedValues(QStringLiteral("id_knt")), QStringLiteral("5"));
    EXPECT_EQ(core::GridSelectionInList(grid, QStringLiteral("id_knt")),
              QStringLiteral(" id_knt in ( 5 ) "));
    frame->sbDrukujMaszynaRepClick();
    EXPECT_EQ(frame->calls.last(), QStringLiteral("print [5] [5]"));

    // Ticked in the order 6, 3 to tell two orders apart: SelectedValues keeps the order of ticking
    // ("6,3"), while GridSelectionInList and GridSelectionText follow the rows of the grid
    // ("3,6").
    grid->SelectRecord(6);
    grid->SelectRecord(3);
    EXPECT_EQ(frame->SelectedValues(QStringLiteral("id_knt")), QStringLiteral("6,3"));
    // SelectedValues moves through the ticked records and does not go back, so a caller that needs
    // the former row must note it first.
    EXPECT_EQ(frame->CurrentId(), 3);  // left on the last one
    EXPECT_EQ(core::GridSelectionInList(grid, QStringLiteral("id_knt")),
              QStringLiteral(" id_knt in ( 3,6 ) "));
    EXPECT_EQ(core::GridSelectionText(grid, QStringLiteral("nazwa_knt")),
              QStringLiteral("abecadło,\"O'Brien i syn\""));
    // The comma text puts quotes around a value with spaces in it; "abecadło" needs none.
    EXPECT_EQ(frame->SelectedValues(QStringLiteral("nazwa_knt")),
              QStringLiteral("\"O'Brien i syn\",abecadło"));
    EXPECT_EQ(frame->SelectedValues(QStringLiteral("no_such_field")), QString());
    frame->sbDrukujMaszynaRepClick();
    EXPECT_EQ(frame->calls.last(), QStringLiteral("print [3] [6,3]"));

    // Select all and invert through the menu.
    frame->eddf1->trigger();
    // Every row is ticked, so inverting afterwards leaves nothing selected.
    EXPECT_EQ(grid->SelectedCount(), 7);
    frame->dfd1->trigger();
    EXPECT_EQ(grid->SelectedCount(), 0);

    auto empty =
        open<RecordingContractorList>({{QStringLiteral("_@WARUNEK#1"), QStringLiteral("1 = 0")}});
    empty->sbDrukujMaszynaRepClick();
    // No current row and no selection: the hook is still called, with two empty texts, and has to
    // cope with them.
    EXPECT_EQ(empty->calls.last(), QStringLiteral("print [] []"));
}

TEST_F(ListFrameTest, ColumnSums) {
    auto frame = open<TfmKntLst>();
    frame->SetMultiSelect(true);
    // 1 + 2 + ... + 7 = 28, written with a decimal comma and two places. The last argument chooses
    // between all the rows and the ticked ones.
    EXPECT_EQ(frame->ColumnSumText(frame->dbMain, QStringLiteral("id_knt"), false),
              QStringLiteral("28,00"));
    frame->dbMain->SelectRecord(2);
    frame->dbMain->SelectRecord(7);
    frame->dbMain->SetRecNo(4);
    // Just the ticked rows: 2 + 7 = 9. Unlike SelectedValues, the sum returns to the row it
    // started from, as the next check shows.
    EXPECT_EQ(static_cast<double>(frame->ColumnSum(frame->dbMain, QStringLiteral("id_knt"), true)),
              9.0);
    EXPECT_EQ(frame->dbMain->RecNo(), 4);
    // Names are not numbers and add nothing, so a text column sums to zero without an error.
    EXPECT_EQ(frame->ColumnSumText(frame->dbMain, QStringLiteral("nazwa_knt"), false),
              QStringLiteral("0,00"));
}

TEST_F(ListFrameTest, ADetailTabFollowsItsMastersRow) {
    // Contractor 2 has machines 100 and 101, contractor 3 has 102, and contractor 1 has none, so
    // each of the first three master rows shows a different detail.
    const std::pair<int, int> links[] = {{2, 100}, {2, 101}, {3, 102}};
    for (const auto& [knt, mas] : links)
        db().execute(QStringLiteral("INSERT INTO KNT2MAS (ID_KNT_K2M, ID_MAS_K2M) VALUES (%1, %2)")
                         .arg(knt)
                         .arg(mas));
    auto master = open<ContractorDetailList>();
    ASSERT_FALSE(master->paDetIn->isHidden());
    // Init ran CreateDetails, which opened tab 0, so the detail frame is there before any tab is
    // clicked.
    ASSERT_TRUE(master->Details[0]);
    auto* detail = qobject_cast<TxfmLst*>(master->Details[0].data());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->parentWidget(), master->DetailPage(0));
    EXPECT_EQ(detail->MasterFrame, master.get());

    // Read from the dataset, whose rows are numbered from 0, while the grids count their records
    // from 1.
    auto machines = [&] {
        QList<int> list;
        for (int row = 0; row < detail->qMain->RecordCount(); ++row)
            list << detail->qMain->Text(row, QStringLiteral("id_mas_k2m")).toInt();
        return list;
    };
    EXPECT_EQ(master->CurrentId(), 1);
    EXPECT_TRUE(machines().isEmpty());
    master->dbMain->SetRecNo(2);
    EXPECT_EQ(machines(), (QList<int>{100, 101}));
    EXPECT_EQ(detail->MasterId(), 2);
    master->dbMain->SetRecNo(3);
    EXPECT_EQ(machines(), QList<int>{102});
    EXPECT_EQ(detail->MasterId(), 3);

    // Leaving the tab closes the detail; it does not run for every master row meanwhile.
    master->pcDetails->setCurrentIndex(1);
    // The first entry is skipped: it is the "changed 0" from opening the frame. Leaving is
    // reported before arriving, so the old detail is closed before the new page is set up.
    EXPECT_EQ(master->changes.mid(1),
              (QStringList{QStringLiteral("leaving 0"), QStringLiteral("changed 1")}));
    EXPECT_FALSE(detail->qMain->Active());
    master->dbMain->SetRecNo(2);
    EXPECT_FALSE(detail->qMain->Active());

    // Coming back refreshes the same detail frame.
    master->pcDetails->setCurrentIndex(0);
    // The same object is used again, and it shows the machines of contractor 2, the row the master
    // moved to while the tab was away.
    EXPECT_EQ(master->Details[0].data(), detail);
    EXPECT_EQ(machines(), (QList<int>{100, 101}));

    // A QPointer becomes null when its object is deleted, which shows that deleting the master
    // takes the detail frame with it.
    QPointer<TxfmLstBaz> gone(detail);
    master.reset();
    EXPECT_TRUE(gone.isNull());
}

TEST_F(ListFrameTest, TheDetailArea) {
    // The empty text stands for a map without the key. Only "1" hides the details; "0" and no key
    // both leave them open.
    for (const char* value : {"1", "0", ""}) {
        TStringMap params;
        if (*value)
            params[QStringLiteral("_@HIDE_DETAILS")] = QString::fromUtf8(value);
        TfmKntLst frame(&params, nullptr);
        frame.AddDetailPage(QStringLiteral("Szczegóły"));
        EXPECT_EQ(frame.paDetIn->isHidden(), QString::fromUtf8(value) == QLatin1String("1"))
            << value;
    }

    TStringMap params;
    TfmKntLst frame(&params, nullptr);
    frame.AddDetailPage(QStringLiteral("Szczegóły"));
    frame.resize(600, 400);
    // The detail area is half the frame's height, but the split is not worked out while the frame
    // is hidden. Showing it at 300 gives 150, and growing it to 500 gives 250.
    const int before = frame.paDetIn->height();
    frame.resize(600, 300);  // hidden: the height stays
    EXPECT_EQ(frame.paDetIn->height(), before);
    frame.show();  // on showing, the size it got while hidden counts
    EXPECT_EQ(frame.paDetIn->height(), frame.height() / 2);
    frame.resize(600, 500);
    // Lets any pending layout work finish before the new height is read.
    QApplication::processEvents();
    EXPECT_EQ(frame.paDetIn->height(), 250);

    // The master's id.
    frame.LinkField = QStringLiteral("id_knt_k2m");
    // A number as the link value is the master's id itself, so no master is needed. A field name
    // has to be looked up in one, and without it the id is 0.
    frame.LinkValue = QStringLiteral("25");
    EXPECT_EQ(frame.MasterId(), 25);
    frame.LinkValue = QStringLiteral("id_knt");
    EXPECT_EQ(frame.MasterId(), 0);  // neither master frame nor master source
    frame.LinkField.clear();
    EXPECT_EQ(frame.MasterId(), 0);
    // Just page 0 was added, and no list was opened in it. Closing by a number that has no detail
    // must be harmless, as a frame may do it for any tab it leaves.
    frame.CloseDetailQuery(3);  // an empty slot: nothing
    frame.CloseDetailQuery(25);
}

TEST_F(ListFrameTest, TheOldGridReadsItsLayoutFromTheClassSection) {
    loginWithRights(QStringLiteral("T1"));
    // The file belongs to the main window of the logged-in user, so the login comes first. The
    // layout is written before the frame opens, because the grid reads it while opening.
    platform::files::TIniFile ini(form->GridLayoutPath);
    const QString s = QStringLiteral("TfmKntLst");
    // The section is the frame's class name. Columns are found by field name and put at the stored
    // place: the name moves to 0 and the id to 2. ColumnNr 0 with AscendingSort false then means
    // descending by name, hence the title "Nazwa -".
    ini.WriteString(s, QStringLiteral("Column0_FieldName"), QStringLiteral("nazwa_knt"));
    ini.WriteInteger(s, QStringLiteral("Column0_Width"), 300);
    ini.WriteString(s, QStringLiteral("Column2_FieldName"), QStringLiteral("id_knt"));
    ini.WriteInteger(s, QStringLiteral("Column2_Width"), 55);
    ini.WriteInteger(s, QStringLiteral("ColumnNr"), 0);
    ini.WriteBool(s, QStringLiteral("AscendingSort"), false);
    auto frame = open<TfmKntLst>();
    EXPECT_EQ(frame->dbMain->ColumnFieldName(0), QStringLiteral("nazwa_knt"));
    EXPECT_EQ(frame->dbMain->ColumnTitle(0), QStringLiteral("Nazwa -"));
    EXPECT_EQ(frame->dbMain->ColumnWidth(0), 300);
    EXPECT_EQ(frame->dbMain->ColumnFieldName(2), QStringLiteral("id_knt"));
    // A title click sorts the rows the list holds by the stored sort column, now ascending,
    // without running the statement again; the next refresh orders the statement alike.
    const QString statement = frame->qMain->Sql();
    // The list is already sorted by this column, descending, so the click turns it to ascending.
    // "(brak)" comes first because the bracket sorts before the letters.
    frame->dbMain->TitleClick(0);
    EXPECT_EQ(frame->qMain->Sql(), statement);
    EXPECT_EQ(frame->dbMain->FieldText(1, QStringLiteral("nazwa_knt")), QStringLiteral("(brak)"));
    // The refresh builds the statement anew from the grid's present sort, so the order chosen by
    // the click lasts beyond the rows in memory.
    frame->RefreshList(0);
    EXPECT_TRUE(frame->qMain->Sql().endsWith(QStringLiteral("ORDER BY nazwa_knt")))
        << frame->qMain->Sql().toStdString();
    EXPECT_EQ(frame->dbMain->FieldText(1, QStringLiteral("nazwa_knt")), QStringLiteral("(brak)"));
}

TEST_F(ListFrameTest, TheNewGridStoresItsLayoutOnlyWithRightOne) {
    for (const char* rights : {"", "1"}) {
        SCOPED_TRACE(rights);
        // The main window of the former user goes before the next login, so the second pass does
        // not see the first one's rights.
        form.reset();
        addUser(QStringLiteral("u") + QString::fromUtf8(rights), QStringLiteral("Haslo-1"),
                QString::fromUtf8(rights));
        ASSERT_TRUE(
            loginAs(QStringLiteral("u") + QString::fromUtf8(rights), QStringLiteral("Haslo-1")));
        TStringMap params;
        TfmLogUztLst list(&params, nullptr);
        list.Init();
        // The right "1" decides both whether the grid offers its column chooser and whether the
        // layout may be stored.
        EXPECT_EQ(list.tvMain->QuickCustomization(), *rights != 0);
        alerts.clear();
        // Removed first, so that a file found afterwards can come only from this pass.
        QFile::remove(form->GridLayoutPath);
        list.miZapiszUklad->trigger();
        platform::files::TIniFile ini(form->GridLayoutPath);
        if (*rights) {
            EXPECT_TRUE(alerts.empty());
            // The newer grid stores its layout under the class name followed by the grid's name,
            // where the old grid uses the class name alone.
            EXPECT_TRUE(ini.SectionExists(QStringLiteral("TfmLogUztLst.tvMain")));
        } else {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].kind, core::AlertInfo);
            EXPECT_EQ(alerts[0].text, QStringLiteral("Brak uprawnień do edycji wyboru kolumn!"));
            EXPECT_FALSE(QFile::exists(form->GridLayoutPath));
        }
    }
}

TEST_F(ListFrameTest, ADependentNewGridHidesItsFilterRowFootersAndGrouping) {
    TStringMap params{{QStringLiteral("ZALEZNA"), QStringLiteral("1")}};
    TfmLogUztLst list(&params, nullptr);
    // Visible before Init, so it is Init that reads ZALEZNA and hides it, not a default of the
    // grid.
    ASSERT_TRUE(list.tvMain->FilterRowVisible());
    list.Init();
    EXPECT_FALSE(list.tvMain->FilterRowVisible());
    EXPECT_FALSE(list.tvMain->FooterVisible());
    EXPECT_FALSE(list.tvMain->GroupByBoxVisible());
    // The menu has to agree with the grid: the tick goes with the row, and the summaries item is
    // taken out of the menu altogether.
    EXPECT_FALSE(list.miWyszukiwarka->isChecked());
    EXPECT_FALSE(list.miPodsumowania->isVisible());

    // The view menu's ticks switch the parts on again.
    list.miWyszukiwarka->trigger();
    EXPECT_TRUE(list.miWyszukiwarka->isChecked());
    EXPECT_TRUE(list.tvMain->FilterRowVisible());
    list.miGrupowanie->trigger();
    EXPECT_TRUE(list.tvMain->GroupByBoxVisible());
    list.miDostosujSzerokosc->trigger();
    EXPECT_TRUE(list.tvMain->ColumnAutoWidth());
}

TEST_F(ListFrameTest, TheLoggedInUsersList) {
    addUser(QStringLiteral("ewa"), QStringLiteral("Haslo-2"), QString());
    addUser(QStringLiteral("serwis"), QStringLiteral("Haslo-3"), QString());
    // The service account is marked as logged in as well, so only its system flag can keep it out
    // of the list. "ewa" is the opposite case: an ordinary account that is not logged in.
    db().execute(QStringLiteral(
        "UPDATE UZYTKOWNICY SET SYSTEMOWY = -1, ZALOGOWANY = -1 WHERE LOGIN_UZY = 'serwis'"));
    // Registered before the login, after which the window's menu item is checked to be enabled.
    RegisterLoggedInUsersList();
    loginWithRights(QString());
    ASSERT_TRUE(form->miZalogowaniUzt->isEnabled());

    QStringList logins;
    QStringList titles;
    bool readOnly = false;
    // Everything is collected while the dialog is open, as its list goes with it; the comparisons
    // follow once trigger has returned.
    dialogs.next([&](QDialog* dialog) {
        auto* list = dialog->findChild<TfmLogUztLst*>();
        ASSERT_TRUE(list);
        titles << list->paTitle->text();
        for (int c = 0; c < list->tvMain->ColumnCount(); ++c) {
            if (list->tvMain->ColumnVisible(c))
                titles << list->tvMain->ColumnTitle(c);
        }
        for (int recNo = 1; recNo <= list->tvMain->RecordCount(); ++recNo)
            logins << list->tvMain->FieldText(recNo, QStringLiteral("login_uzy"));
        // Read-only in three ways: no search bar, and adding or editing answers 0 or less, which
        // the base frame takes as "nothing changed".
        readOnly = !list->paSearch->isVisibleTo(list) && list->AddItem() <= 0 &&
                   list->EditItem(list->CurrentId()) <= 0;
        dialog->reject();
    });
    form->miZalogowaniUzt->trigger();
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral(" ZALOGOWANI UŻYTKOWNICY "), QStringLiteral("Login"),
                           QStringLiteral("Data ostatniego logowania"),
                           QStringLiteral("Powiązany pracownik")}));
    // Only the logged-in user: neither "ewa" (not logged in) nor the system account.
    EXPECT_EQ(logins, QStringList{QStringLiteral("jan")});
    EXPECT_TRUE(readOnly);
}

// The detail panel over a dataset of five fields.
class DetailPanelTest : public ListFrameTest {
protected:
    // The contractors are added first, by the base SetUp, and the dataset opened after them, so
    // record 2 is "Abc Serwis". The order of the selected fields matters, because the panel
    // matches captions to fields by position.
    void SetUp() override {
        ListFrameTest::SetUp();
        data.SetSql(
            QStringLiteral("SELECT id_knt, kod_knt, nazwa_knt, adres_knt, opis_knt FROM "
                           "qKontrahenci ORDER BY id_knt"));
        data.Open();
    }
    TxDataSet data;
};

TEST_F(DetailPanelTest, CaptionsMarksAndValuesThatFollowTheRow) {
    TDBDetails panel;
    panel.SetLabelsMargin(3);
    // Marks at the start of a caption shape its field: "##" leaves the field out, "#>" aligns the
    // value right, "#-" centres it, and "#x" leaves it on the left. The marks are not shown.
    // "Extra" is the sixth caption for five fields and is ignored.
    panel.SetLabels({QStringLiteral("##id_knt"), QStringLiteral("#>Kod"), QStringLiteral("#xNazwa"),
                     QStringLiteral("#-Adres"), QStringLiteral("Opis"), QStringLiteral("Extra")});
    panel.SetDataSource(&data);
    panel.SetActive(true);
    EXPECT_EQ(panel.ValueLabel(QStringLiteral("id_knt")), nullptr);
    ASSERT_TRUE(panel.ValueLabel(QStringLiteral("kod_knt")));
    EXPECT_TRUE(panel.ValueLabel(QStringLiteral("kod_knt"))->alignment() & Qt::AlignRight);
    EXPECT_TRUE(panel.ValueLabel(QStringLiteral("nazwa_knt"))->alignment() & Qt::AlignLeft);
    EXPECT_TRUE(panel.ValueLabel(QStringLiteral("adres_knt"))->alignment() & Qt::AlignHCenter);
    QStringList captions;
    // Captions and values are both labels; the captions are told apart by the start of their
    // object name. The margin of 3 shows as three spaces before the text.
    for (const QLabel* label : panel.findChildren<QLabel*>()) {
        if (label->objectName().startsWith(QStringLiteral("caption_")))
            captions << label->text();
    }
    EXPECT_EQ(captions, (QStringList{QStringLiteral("   Kod"), QStringLiteral("   Nazwa"),
                                     QStringLiteral("   Adres"), QStringLiteral("   Opis")}));
    EXPECT_EQ(panel.ValueLabel(QStringLiteral("nazwa_knt"))->text(), QStringLiteral("(brak)"));
    // Moving the dataset is enough: the value labels follow its current row without a new
    // SetActive.
    data.SetRecNo(2);
    EXPECT_EQ(panel.ValueLabel(QStringLiteral("nazwa_knt"))->text(), QStringLiteral("Abc Serwis"));

    // Building again shows every field once.
    panel.SetActive(true);
    // Four fields are shown, each with a caption and a value, which makes 8. Building without
    // removing the old labels would give 16.
    EXPECT_EQ(panel.findChildren<QLabel*>().size(), 8);
}

TEST_F(DetailPanelTest, TooFewCaptionsAndNoDataSource) {
    TDBDetails panel;
    // Four captions for five fields. Too few is refused with a message and nothing is built,
    // whereas one too many is simply ignored.
    panel.SetLabels(
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    panel.SetDataSource(&data);
    panel.SetActive(true);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Brakuje opisów !")});
    EXPECT_TRUE(panel.findChildren<QLabel*>().isEmpty());

    TDBDetails unbound;
    // Without a data source the panel can't become active, so the request is dropped and Active
    // stays false.
    unbound.SetActive(true);
    EXPECT_FALSE(unbound.Active());
    unbound.SetDataSource(&data);
    // A panel with no captions of its own takes the field names; removing the data source empties
    // them again.
    EXPECT_EQ(unbound.Labels(), data.FieldNames());
    unbound.SetDataSource(nullptr);
    EXPECT_TRUE(unbound.Labels().isEmpty());
}

}  // namespace

TEST_F(ListFrameTest, PolishOrderAfterATitleClickIsTheDatabasesOrder) {
    loginWithRights(QStringLiteral("T"));
    // Pairs that differ in a Polish letter or in letter case, chosen so that an order by character
    // code would put them wrongly.
    for (const char* name : {"łania", "Lasso", "lód", "Łódź", "ćma", "Cyrk", "żaba", "Zorza",
                             "źdźbło", "ala ma kota", "Alfa"}) {
        platform::db::Params p;
        p.insert(QStringLiteral(":N"), QString::fromUtf8(name));
        db().execute(QStringLiteral("INSERT INTO KONTRAHENCI (NAZWA_KNT) VALUES (:N)"), p);
    }
    auto frame = open<TfmKntLst>();
    const QString statement = frame->qMain->Sql();
    const auto names = [&] {
        QStringList list;
        for (int recNo = 1; recNo <= frame->dbMain->RecordCount(); ++recNo)
            list << frame->dbMain->FieldText(recNo, QStringLiteral("nazwa_knt"));
        return list;
    };
    // Asks the database for the same column in the same direction, so the grid's sorting in memory
    // is compared with the database's own order and not with a list written by hand.
    const auto database = [&](const char* direction) {
        QStringList list;
        const auto rows = db().select(QStringLiteral("SELECT nazwa_knt FROM KONTRAHENCI ORDER BY "
                                                     "nazwa_knt ") +
                                      QLatin1String(direction));
        for (const auto& row : rows.rows)
            list << row[0].toString();
        return list;
    };
    frame->dbMain->TitleClick(2);
    const QStringList ascending = names();
    EXPECT_EQ(ascending, database("ASC"));
    // ą after a, ł after l, ź and ż after z, without regard to case.
    EXPECT_LT(ascending.indexOf(QStringLiteral("ABX test")), ascending.indexOf("Ąbc"));
    // Every l comes before every ł, whatever follows: "lód" precedes "łania" although a comes
    // before ó.
    EXPECT_LT(ascending.indexOf(QStringLiteral("lód")), ascending.indexOf("łania"));
    EXPECT_LT(ascending.indexOf(QStringLiteral("Lasso")), ascending.indexOf("lód"));
    EXPECT_LT(ascending.indexOf(QStringLiteral("Zorza")), ascending.indexOf("źdźbło"));
    // Within the z group the order is z, ź, ż.
    EXPECT_LT(ascending.indexOf(QStringLiteral("źdźbło")), ascending.indexOf("żaba"));
    frame->dbMain->TitleClick(2);
    EXPECT_EQ(names(), database("DESC"));
    // The rows were sorted where they were: the statement ran once.
    EXPECT_EQ(frame->qMain->Sql(), statement);
}

TEST_F(ListFrameTest, ARadioColumnPostsAtOnceAndARefusingTriggerKeepsTheOldValue) {
    // The view has to exist before the frame opens over it. For "NIE DOTYCZY" the RAISE stops the
    // statement before the UPDATE is reached; for other answers its WHERE gives no row and the
    // table is written.
    db().executeScript(QStringLiteral(
        "CREATE VIEW qKntOdpowiedzi AS SELECT id_knt, nazwa_knt, osoba_knt FROM KONTRAHENCI;"
        "CREATE TRIGGER qKntOdpowiedzi_upd INSTEAD OF UPDATE ON qKntOdpowiedzi BEGIN "
        "SELECT RAISE(ABORT, 'Odpowiedź NIE DOTYCZY wymaga uwagi') "
        "WHERE NEW.osoba_knt = 'NIE DOTYCZY'; "
        "UPDATE KONTRAHENCI SET osoba_knt = NEW.osoba_knt WHERE id_knt = OLD.id_knt; END;"));
    // Reads the table itself and not the view or the grid, so it shows what was really stored.
    const auto stored = [&](int id) {
        return db()
            .select(QStringLiteral("SELECT osoba_knt FROM KONTRAHENCI WHERE id_knt = ") +
                    QString::number(id))
            .rows[0][0]
            .toString();
    };
    auto frame = open<AnswerList>();
    ASSERT_EQ(frame->tvMain->FieldText(2, QStringLiteral("id_knt")), QStringLiteral("2"));
    EXPECT_TRUE(frame->tvMain->ClickRadio(2, QStringLiteral("osoba_knt"), 0));
    EXPECT_EQ(stored(2), QStringLiteral("TAK"));
    // Row 1 of the dataset is record 2 of the grid, as the dataset counts from 0. The list's own
    // copy has the new value along with the table.
    EXPECT_EQ(frame->qMain->Text(1, QStringLiteral("osoba_knt")), QStringLiteral("TAK"));
    EXPECT_TRUE(errorBoxes.isEmpty());

    // Choice 2 is "NIE DOTYCZY", which the trigger refuses. Its text must reach the user, and both
    // the table and the grid must stay at "TAK".
    frame->tvMain->ClickRadio(2, QStringLiteral("osoba_knt"), 2);
    ASSERT_EQ(errorBoxes.size(), 1);
    EXPECT_TRUE(errorBoxes[0].endsWith(QStringLiteral("Odpowiedź NIE DOTYCZY wymaga uwagi")))
        << errorBoxes[0].toStdString();
    EXPECT_EQ(stored(2), QStringLiteral("TAK"));
    EXPECT_EQ(frame->tvMain->FieldText(2, QStringLiteral("osoba_knt")), QStringLiteral("TAK"));
    // The refused write must not leave a transaction open, or later changes would pile up in it.
    EXPECT_EQ(db().transactionLevel(), 0);

    // The key column is not offered for customisation.
    frame->tvMain->findChild<QAbstractButton*>(QStringLiteral("QuickCustomizationButton"))->click();
    QApplication::processEvents();
    auto* chooser = frame->tvMain->findChild<QMenu*>(QStringLiteral("ColumnChooser"));
    ASSERT_NE(chooser, nullptr);
    // Three columns less the key, which the constructor took out with SetColumnCustomizable.
    EXPECT_EQ(chooser->findChild<QListWidget*>()->count(), 2);
    chooser->close();
}

TEST_F(ListFrameTest, TheNewerGridsViewItemsActOnItAndOldGridListsExport) {
    loginWithRights(QStringLiteral("T"));
    auto old = open<TfmKntLst>();
    // The old grid has no search row, summaries or grouping panel to switch.
    EXPECT_FALSE(old->miWyszukiwarka->isVisible());
    EXPECT_FALSE(old->miGrupowanie->isVisible());
    ListServiceSlots saved = ListServices();
    QList<platform::grid::TGridBase*> exported;
    ListServices().ExportGrid = [&](platform::grid::TGridBase& grid, const QString&) {
        exported << &grid;
    };
    // Answers with a file name at once, so the export runs through without a file dialog.
    ListServices().AskExcelFile = [] { return QStringLiteral("lista.xlsx"); };
    old->sbExcelClick();
    ListServices() = saved;
    EXPECT_EQ(exported, (QList<platform::grid::TGridBase*>{old->dbMain}));

    TStringMap params;
    TfmLogUztLst list(&params, nullptr);
    list.Init();
    EXPECT_TRUE(list.miGrupowanie->isVisible());
    // The items' keys belong to the grid, so a detail list's same keys never clash.
    EXPECT_TRUE(list.tvMain->actions().contains(list.miWyszukiwarka));
    EXPECT_FALSE(list.actions().contains(list.miWyszukiwarka));
    // The footer is on at first in this list, so the first trigger switches it off, while the
    // grouping panel starts hidden and is switched on.
    list.miPodsumowania->trigger();
    EXPECT_FALSE(list.tvMain->FooterVisible());
    list.miGrupowanie->trigger();
    EXPECT_TRUE(list.tvMain->GroupByBoxVisible());
    // The view's own title menu switches the same part; the tick follows.
    list.tvMain->SetGroupByBoxVisible(false);
    // The tick listens to this signal, so it is sent by hand as the title menu's part of the work.
    emit list.tvMain->OptionsChanged();
    EXPECT_FALSE(list.miGrupowanie->isChecked());
}

// A list frame made a module: the pieces keep its parts in the list's own members; the filter
// panel sits under the filter bar, folded at start, its body filled by the frozen conditions
// or by the frame; a list that exports through the main window offers "Eksportuj do Excel"
// with the main window, without the list services.
TEST_F(ListFrameTest, AModulesPartsAreTheListsOwnAndItsFilterFoldsUnderTheFilterBar) {
    loginWithRights(QStringLiteral("T"));
    // With no export service set, an enabled Excel button at the end can come only from
    // ShowMainWindowListPrint.
    ASSERT_FALSE(ListServices().ExportGrid);
    // The first pass fills the body with the frozen conditions and the machine kinds, the second
    // with the frame's own label and a choice of two captions. The checks common to both show that
    // the panel itself behaves the same.
    for (const bool frozen : {true, false}) {
        SCOPED_TRACE(frozen);
        TStringMap params;
        TfmKntLst list(&params, nullptr);
        const char* bodyName = frozen ? "pnlFiltr" : "paFiltr";
        QButtonGroup* kinds = nullptr;
        // The panel's builder calls this with its header row. The button group is kept in kinds so
        // the test can look at it afterwards.
        const auto header = [&](TXPanel* panel, QHBoxLayout* row) {
            kinds = frozen ? AddMachineKindChoice(panel, row, &list)
                           : AddKindChoice(panel, row, &list, "rgTyp",
                                           {QStringLiteral("Wszystkie"), QStringLiteral("Inne")});
        };
        AddListSendRemarksButton(&list, "mail-message");
        if (frozen) {
            AddListFrozenConditionsFilter(&list, bodyName, header);
            ShowMainWindowListPrint(&list, QStringLiteral("Kontrahenci"),
                                    QStringLiteral("qKontrahenci"));
        } else {
            AddListFilter(&list, bodyName, header, [](QWidget* body, QHBoxLayout* row) {
                row->addWidget(new QLabel(QStringLiteral("Od"), body));
            });
        }
        list.resize(700, 500);
        list.Init();
        // The frame has to be shown, or the body would count as invisible even when unfolded.
        list.show();

        ASSERT_NE(list.sbWyslijUwagi, nullptr);
        EXPECT_EQ(list.sbWyslijUwagi->parentWidget(), list.paSearch);
        ASSERT_NE(list.pnlFiltrowanie, nullptr);
        auto* layout = static_cast<QVBoxLayout*>(list.layout());
        // The panel's place in the layout is the one right after the filter bar.
        EXPECT_EQ(layout->indexOf(list.pnlFiltrowanie), layout->indexOf(list.paFilters) + 1);
        auto* body = list.pnlFiltrowanie->findChild<QWidget*>(QLatin1String(bodyName));
        ASSERT_NE(body, nullptr);
        if (frozen) {
            ASSERT_NE(list.paMrozenieFiltracji, nullptr);
            EXPECT_EQ(list.paMrozenieFiltracji->parentWidget(), body);
        } else {
            EXPECT_EQ(list.paMrozenieFiltracji, nullptr);
        }
        ASSERT_NE(kinds, nullptr);
        EXPECT_EQ(kinds->buttons().size(), frozen ? 4 : 2);
        // A button's object name is the group's name followed by the button's number, so button 1
        // of "rgTyp" is "rgTyp1". Button 0 is the choice at the start.
        EXPECT_EQ(kinds->button(1)->objectName(), frozen ? "grRodzaj1" : "rgTyp1");
        EXPECT_TRUE(kinds->button(0)->isChecked());
        // Each pass checks the state and then switches it, so the panel is seen folded at first,
        // unfolded, and folded again.
        for (const bool folded : {true, false, true}) {
            EXPECT_EQ(list.pnlFiltrowanie->Folded(), folded);
            EXPECT_EQ(body->isVisible(), !folded);
            // Folding sets the body's maximum height to 0; unfolded, it gets 104 less the height
            // that stays visible when folded.
            EXPECT_EQ(body->maximumHeight(), folded ? 0 : 104 - TXPanel::FoldedSize);
            list.pnlFiltrowanie->ChangeState();
        }
        // Only the frozen pass called ShowMainWindowListPrint, so only there can the list be
        // exported.
        EXPECT_EQ(list.sbExcel->isEnabled(), frozen);
    }
}
