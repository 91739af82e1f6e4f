// The machine pickers: the framework's machine list with its kind boxes, the older
// picker dialog, and the dictionary pickers that open them.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/DatabaseBusy.h"
#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "framework/TxDataSet.h"
#include "framework/uSlowniki.h"
#include "framework/uxfrListaWyboru.h"
#include "machines/ListaMaszynFormUnit.h"
#include "machines/tests/MachinesGuiFixture.h"
#include "machines/ufmMasLst.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/ListReads.h"
#include "tests/support/QueryPlan.h"

namespace {

// Each test starts with one machine in use of each kind and a withdrawn one, WYC, which the
// pickers must leave out.
class MachinePickersTest : public machinestest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The position in ids equals the kind: 0 MAS, 1 OSP, 2 LIN, 3 NAR. Tests rely on this when
        // they write ids[1] for OSP.
        ids = {machine(QStringLiteral("MAS")), machine(QStringLiteral("OSP"), 1),
               machine(QStringLiteral("LIN"), 2), machine(QStringLiteral("NAR"), 3)};
        // The value goes into the SQL as it stands, hence the quotes inside the text. The id of
        // WYC is not kept, so ids has four entries.
        machine(QStringLiteral("WYC"), 0, QStringLiteral("data_wyc_mas"),
                QStringLiteral("'2024-01-01'"));
    }
    static QStringList codes(TxDataSet* data) {
        QStringList list;
        for (int row = 0; row < data->RecordCount(); ++row)
            list << data->Text(row, QStringLiteral("kod_mas"));
        // Sorted, so that comparisons depend on which machines are listed and not on the order of
        // the list.
        list.sort();
        return list;
    }
    // The next pick-list dialog: its title and rows are recorded, then the row with the
    // code is chosen (none: cancelled).
    void nextPick(const QString& code = QString()) {
        // The handler writes into the fixture, because the dialog is closed by the time the test
        // looks at what it showed.
        dialogs.next([this, code](QDialog* d) {
            auto* pick = qobject_cast<TxfrListaWyboru*>(d);
            ASSERT_NE(pick, nullptr);
            title = pick->List->paTitle->text();
            listed = codes(pick->List->qMain);
            conditions = pick->List->rdMain->UserConditions();
            // The list is recorded before this, so a cancelled pick can still be checked.
            if (code.isEmpty()) {
                pick->reject();
                return;
            }
            ASSERT_TRUE(pick->List->qMain->Locate(QStringLiteral("kod_mas"), code));
            pick->sbOK->click();
        });
    }
    QStringList ids;
    // These three hold what the latest pick showed and are overwritten by the next one.
    QString title;
    QStringList listed;
    QStringList conditions;
};

TEST_F(MachinePickersTest, MachineListKindsFollowFiltr) {
    struct Case {
        const char* filtr;  // null: no map at all
        bool panel;
        const char* boxes;  // M O L N ticked
        QStringList listed;
    };
    // An empty FILTR ticks every box and shows the panel. Any other value hides the panel and
    // ticks the boxes of its letters. "m" and "X" tick nothing, as only the upper case letters
    // count, and with nothing ticked all kinds are listed.
    const Case cases[] = {
        {"", true, "MOLN", {"LIN", "MAS", "NAR", "OSP"}},
        {"MOLN", false, "MOLN", {"LIN", "MAS", "NAR", "OSP"}},
        {"MO", false, "MO", {"MAS", "OSP"}},
        {"m", false, "", {"LIN", "MAS", "NAR", "OSP"}},
        {"X", false, "", {"LIN", "MAS", "NAR", "OSP"}},
    };
    for (const Case& c : cases) {
        // Declared before the list, which is given its address, so that it outlives the list.
        core::TStringMap params{{QStringLiteral("FILTR"), QString::fromLatin1(c.filtr)}};
        TfmMasLst list(&params, nullptr);
        list.Init();
        const QString boxes = QString::fromLatin1(c.boxes);
        EXPECT_EQ(list.paFilters->isHidden(), !c.panel) << c.filtr;
        EXPECT_EQ(list.ckMas->isChecked(), boxes.contains('M')) << c.filtr;
        EXPECT_EQ(list.ckOsp->isChecked(), boxes.contains('O')) << c.filtr;
        EXPECT_EQ(list.ckLpr->isChecked(), boxes.contains('L')) << c.filtr;
        EXPECT_EQ(list.ckNarz->isChecked(), boxes.contains('N')) << c.filtr;
        EXPECT_EQ(codes(list.qMain), c.listed) << c.filtr;
        if (c.panel) {
            // All boxes were ticked, so this click unticks the lines and LIN drops out.
            list.ckLpr->click();
            EXPECT_EQ(codes(list.qMain), QStringList({"MAS", "NAR", "OSP"}));
            list.sbPokazWszystko->click();
            EXPECT_FALSE(codes(list.qMain).contains("WYC")) << "withdrawn never listed";
        }
    }
    // A map without FILTR acts like an empty one: all four kinds are in the condition, joined by
    // OR. The text is compared with its blanks.
    core::TStringMap all;
    TfmMasLst list(&all, nullptr);
    list.Init();
    EXPECT_TRUE(list.rdMain->AddConditions().contains(
        " ( JEST_ROD_LPR = 1  OR JEST_ROD_MAS = 1  OR JEST_ROD_NARZ = 1  OR JEST_ROD_OSP = 1  ) "));
}

TEST_F(MachinePickersTest, RestrictedUserSeesOnlyHisMachinesAlsoWithNoKindTicked) {
    // He is given MAS and LIN. FILTR "X" ticks no kind, which lists all four machines for others,
    // so only the user's own restriction can narrow the list to two.
    loginRestricted({ids[0], ids[2]});
    core::TStringMap params{{QStringLiteral("FILTR"), QStringLiteral("X")}};
    TfmMasLst list(&params, nullptr);
    list.Init();
    EXPECT_EQ(codes(list.qMain), QStringList({"LIN", "MAS"}));

    // The older picker restricts him too, and never offers lines.
    dialogs.next([](QDialog* d) {
        auto* picker = qobject_cast<TListaMaszynForm*>(d);
        ASSERT_NE(picker, nullptr);
        // "Wybierz" takes the current row: the first one, once the list's rows are in.
        zelmtest::WaitForLists({picker->qListaMaszyn});
        // LIN is his as well, but it is a line, so only MAS is left.
        EXPECT_EQ(codes(picker->qListaMaszyn), QStringList({"MAS"}));
        picker->sbOK->click();
    });
    // The first text of the answer is the machine's id. value(0) gives an empty text for an empty
    // answer, so the check fails instead of reading past the end.
    EXPECT_EQ(core::ModuleServices().machines.MachinePicker(nullptr).value(0), ids[0]);
}

// The picker's list as it was before its names were read per row.
const char* const kFormerPickerView = R"(
SELECT m.id_mas AS id_mas,
       m.kod_mas AS kod_mas,
       m.nazwa_mas AS nazwa_mas,
       m.opis_mas AS opis_mas,
       g.nazwa_gru AS nazwa_gru,
       g.id_gru AS id_gru,
       m.nr_inwentarzowy_mas AS nr_inwentarzowy_mas,
       m.nr_fabryczny_mas AS nr_fabryczny_mas,
       m.rodzaj_mas AS rodzaj_mas,
       CASE m.rodzaj_mas WHEN 0 THEN 'Maszyna' WHEN 1 THEN 'Osprzęt'
                         WHEN 2 THEN 'Linia produkcyjna' WHEN 3 THEN 'Narzędzie'
                         ELSE '' END AS rodzaj_mas_text,
       t.nazwa_tma AS nazwa_tma,
       c.nazwa_cma AS nazwa_cma,
       m.data_wyc_mas AS data_wyc_mas
FROM MASZYNY m
LEFT JOIN GRUPA g ON g.id_gru = m.id_gru_mas
LEFT JOIN TYPMASZYNY t ON t.ID_TMA = m.id_tma_mas
LEFT JOIN CZYNNOSCIMASZYNY c ON c.ID_CMA = m.id_cma_mas)";

// The picker's list gives the rows of its former joins (group, type and task set or missing).
TEST_F(MachinePickersTest, PickerListAsItsFormerJoins) {
    // MAS gets a group and NAR loses its type and task, so the comparison meets both set and
    // missing names. The former view is temporary: it belongs to this connection and goes with it.
    db().executeScript(
        QStringLiteral(
            "insert into grupa (id_gru, nazwa_gru) values (81, 'Prasy');"
            "update maszyny set id_gru_mas = 81 where kod_mas = 'MAS';"
            "update maszyny set id_tma_mas = NULL, id_cma_mas = NULL where kod_mas = 'NAR';"
            "CREATE TEMP VIEW qListaMaszynDawniej AS ") +
        QString::fromUtf8(kFormerPickerView));
    // Turns each row into one line of text. NULL is written as "<null>", so that it cannot pass
    // for an empty text.
    const auto texts = [this](const QString& sql) {
        QStringList lines;
        for (const auto& row : db().select(sql).rows) {
            QStringList fields;
            for (const QVariant& value : row.values())
                fields << (value.isNull() ? QStringLiteral("<null>") : value.toString());
            lines << fields.join(QLatin1Char('|'));
        }
        return lines;
    };
    // Selecting * compares the number and order of the columns as well, and ordering both by
    // id_mas lines the rows up.
    const QStringList now = texts(QStringLiteral("select * from qListaMaszyn order by id_mas"));
    EXPECT_EQ(now, texts(QStringLiteral("select * from qListaMaszynDawniej order by id_mas")));
    // Guards against two empty lists being found equal.
    EXPECT_GE(now.size(), 4);
}

// A picker that cannot read its list says why (another program holds the database) instead of
// offering an empty list as if there were no machines.
TEST_F(MachinePickersTest, APickerThatCannotReadItsListSaysWhy) {
    platform::db::Connection other;
    other.open(home.file(QStringLiteral("db/maszyny.mdb")));
    // The transaction is left open on purpose: it holds the database until the other connection
    // closes.
    other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
    // A short wait, so that the locked read gives up soon.
    db().setBusyTimeout(200);
    {
        // The failed picker is gone before the lock is lifted, so the second one below has to read
        // the list afresh.
        TListaMaszynForm picker;
        EXPECT_EQ(codes(picker.qListaMaszyn), QStringList());
    }
    // Exactly one message, although the list came out empty.
    EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
    // Closing the connection rolls its transaction back and so frees the database.
    other.close();
    // The clerk's next action: the picker opened again.
    platform::db::forgetBusyWait();
    TListaMaszynForm picker;
    EXPECT_EQ(codes(picker.qListaMaszyn), QStringList({"MAS", "NAR", "OSP"}));
}

TEST_F(MachinePickersTest, OlderPickerOffersNoLinesNorWithdrawnAndAnswersFourTexts) {
    QStringList answer;
    {
        TListaMaszynForm picker;
        EXPECT_EQ(codes(picker.qListaMaszyn), QStringList({"MAS", "NAR", "OSP"}));
        // The rows the former condition (machines not withdrawn, looked up by id) gave.
        QStringList former;
        for (const auto& row :
             db().select(QStringLiteral("select kod_mas from qListaMaszyn where rodzaj_mas <> 2 "
                                        "and id_mas in (select id_mas from maszyny where "
                                        "data_wyc_mas is NULL) order by kod_mas"))
                 .rows)
            former << row.at(0).toString();
        EXPECT_EQ(codes(picker.qListaMaszyn), former);
        // The first rows must come without sorting the whole list beforehand.
        EXPECT_FALSE(zelmtest::SortsBeforeFirstRow(db(), picker.qListaMaszyn->Sql()))
            << picker.qListaMaszyn->Sql().toStdString();
        // Each column once.
        QStringList titles;
        for (int i = 0; i < picker.dbgLista->ColumnCount(); ++i)
            titles << picker.dbgLista->ColumnTitle(i);
        // removeDuplicates answers how many titles it took out, so 0 means that no title occurs
        // twice.
        EXPECT_EQ(titles.removeDuplicates(), 0) << titles.join(", ").toStdString();
        // Button ids are not the kind numbers: button 2 leaves OSP, whose kind is 1.
        picker.grRodzaj->button(2)->click();
        EXPECT_EQ(codes(picker.qListaMaszyn), QStringList({"OSP"}));
        picker.sbPokazWszystko->click();
        EXPECT_TRUE(picker.grRodzaj->button(2)->isChecked()) << "the kind stays";
        // The search starts on the first column, also after "Pokaż Wszystko".
        EXPECT_EQ(picker.xcbSzukaj->currentData().toString(), QStringLiteral("kod_mas"));
        // The list narrows as soon as the text changes, with no button pressed. No code matches
        // "zzz", while "os" finds OSP whatever the case.
        picker.xeditSzukaj->setText(QStringLiteral("zzz"));
        EXPECT_EQ(codes(picker.qListaMaszyn), QStringList());
        picker.xeditSzukaj->setText(QStringLiteral("os"));
        EXPECT_EQ(codes(picker.qListaMaszyn), QStringList({"OSP"}));
        picker.sbPokazWszystko->click();
        EXPECT_EQ(picker.xcbSzukaj->currentData().toString(), QStringLiteral("kod_mas"));
        dialogs.next([](QDialog* d) {
            auto* shown = static_cast<TListaMaszynForm*>(d);
            // Enter in the search box searches and keeps the picker open.
            shown->activateWindow();
            shown->xeditSzukaj->setFocus();
            // Lets the activation and the focus change take effect before the key is sent.
            QApplication::processEvents();
            shown->xeditSzukaj->setText(QStringLiteral("O"));
            // In a QDialog, Enter normally presses the default button, which could close the
            // picker; here it must not. sendEvent returns after the key has been handled, so the
            // checks can follow at once.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(shown->xeditSzukaj, &enter);
            EXPECT_TRUE(shown->isVisible());
            EXPECT_EQ(codes(shown->qListaMaszyn), QStringList({"OSP"}));
            shown->sbOK->click();
        });
        // The answer is kept outside the block, so it has to stay valid after the picker is
        // destroyed.
        answer = picker.Execute();
    }
    // Read after the window has gone.
    EXPECT_EQ(answer, QStringList({ids[1], "Maszyna OSP", "", "OK"}));

    // "&Wybierz" on an empty list, and "&Anuluj", answer "CANCEL".
    dialogs.next([](QDialog* d) {
        auto* picker = static_cast<TListaMaszynForm*>(d);
        // Entry 0 is the column searched, and the text is one that no machine has, so "Wybierz"
        // finds no current row.
        picker->xcbSzukaj->setCurrentIndex(0);
        picker->xeditSzukaj->setText(QStringLiteral("brak-takiej"));
        EXPECT_EQ(picker->qListaMaszyn->RecordCount(), 0);
        picker->sbOK->click();
    });
    // A cancelled answer still has four texts, with the closing word last, so callers can read the
    // same positions.
    EXPECT_EQ(core::ModuleServices().machines.MachinePicker(nullptr),
              QStringList({"", "", "", "CANCEL"}));
    dialogs.next([](QDialog* d) { static_cast<TListaMaszynForm*>(d)->sbAnuluj->click(); });
    EXPECT_EQ(core::ModuleServices().machines.MachinePicker(nullptr).last(), "CANCEL");
}

TEST_F(MachinePickersTest, DictionaryPickersOpenTheMachineListsWithNoOtherModule) {
    QWidget owner;
    core::TStringMap map{{QStringLiteral("FILTR"), QStringLiteral("O")}};
    nextPick(QStringLiteral("OSP"));
    // 1 means that a machine was picked and its fields written into the map given; 0, as in the
    // next case, that the pick was cancelled.
    EXPECT_EQ(PickMachineByKind(&map, &owner), 1);
    EXPECT_EQ(title, QStringLiteral(" OSPRZĘT "));
    EXPECT_EQ(listed, QStringList({"OSP"}));
    EXPECT_EQ(core::PeekMapValue(&map, QStringLiteral("ID_MAS")), ids[1]);

    core::TStringMap several{{QStringLiteral("FILTR"), QStringLiteral("MO")}};
    nextPick();
    EXPECT_EQ(PickMachineWithLines(&several, &owner), 0);
    // One kind gives its own title, several kinds a common one.
    EXPECT_EQ(title, QStringLiteral(" URZĄDZENIA "));
    EXPECT_EQ(listed, QStringList({"MAS", "OSP"}));

    core::TStringMap row;
    // PickMachine opens the older picker, a different class from the one nextPick expects, so it
    // needs its own handler.
    dialogs.next([](QDialog* d) {
        auto* picker = qobject_cast<TListaMaszynForm*>(d);
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(picker->qListaMaszyn->Locate(QStringLiteral("kod_mas"), "NAR"));
        picker->sbOK->click();
    });
    EXPECT_EQ(PickMachine(&row, &owner), 1);
    // The map was empty before the call, so the code can only come from the chosen row.
    EXPECT_EQ(core::PeekMapValue(&row, QStringLiteral("KOD_MAS")), QStringLiteral("NAR"));
}

TEST_F(MachinePickersTest, LinkedMachinePickerNarrowsByTheMachinesKind) {
    // One link, with MAS as the machine and OSP as its equipment, serves both directions below.
    db().execute("insert into MAS2MAS (id_mas_m2m, id_osp_m2m) values (" + ids[0] + ", " + ids[1] +
                 ")");
    struct Case {
        int machine;
        const char* title;
        const char* condition;  // empty: none
        QStringList listed;
    };
    // machine is a position in ids. From MAS the link leads to its equipment, OSP; from OSP it
    // leads back to MAS; for the line LIN there is no condition and all four are offered.
    const Case cases[] = {
        {0,
         " OSPRZĘT ",
         " ID_MAS IN ( select ID_OSP_M2M from mas2mas where ID_MAS_M2M = %1)  ",
         {"OSP"}},
        {1,
         " MASZYNY ",
         " ID_MAS IN ( select ID_MAS_M2M from mas2mas where ID_OSP_M2M = %1 ) ",
         {"MAS"}},
        {2, " MASZYNY i OSPRZĘT ", "", {"LIN", "MAS", "NAR", "OSP"}},
    };
    QWidget owner;
    for (const Case& c : cases) {
        core::TStringMap map{{QStringLiteral("ID_MAS"), ids[c.machine]},
                             {QStringLiteral("ZAWEZ"), QStringLiteral("1")}};
        // Given no code, the handler records the list and cancels, which is all that is needed
        // here.
        nextPick();
        PickLinkedMachine(&map, &owner);
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        QString condition = QString::fromUtf8(c.condition);
        // %1 becomes the machine's id. The blanks around the condition are part of the text
        // compared.
        if (!condition.isEmpty())
            condition = condition.arg(ids[c.machine]);
        // contains looks for a whole entry. For the line it looks for an empty one, which must not
        // be there.
        EXPECT_EQ(conditions.contains(condition), !condition.isEmpty()) << c.title;
        EXPECT_EQ(listed, c.listed) << c.title;
    }
}

}  // namespace
