// Requests driven as a user: the request form as one undoable document, its numbering on
// two workstations, the action slots and the rights, the dispatch to the work made for a
// request, the printout's groups, the request texts sent by e-mail or message, the lists.
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "core/MainFormServices.h"
#include "core/ModuleServices.h"
#include "core/UserSession.h"
#include "core/ufrPobierzWartosc.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "repairs/PokazNapraweFormUnit.h"
#include "repairs/RepairsRegistration.h"
#include "repairs/RequestDispatch.h"
#include "repairs/ZgloszenieRecord.h"
#include "repairs/ufmZgl2Lst.h"
#include "repairs/ufmZglLst.h"
#include "repairs/ufrPrintZNP.h"
#include "repairs/ufrZgloszenieNP.h"
#include "tests/support/FindChild.h"
#include "tests/support/ShellTestFixture.h"

namespace {

using repairs::TfrZgloszenieNP;

class RequestsTest : public shelltest::ShellTest {
protected:
    // The base SetUp comes first because insert() needs the database it prepares. The picker is
    // replaced after the module is registered. The stored ids let tests build expected values
    // without assuming where the numbering starts.
    void SetUp() override {
        ShellTest::SetUp();
        repairs::RegisterRepairs();
        machine =
            insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, rodzaj_mas) "
                                  "values ('T-1', 'Tokarka', 0)"));
        // The dispatch test makes this row the owner of the requests that must reach the
        // production line calls. The lathe above, of kind 0, stands for the single machine.
        line =
            insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, rodzaj_mas) values "
                                  "('L-1', 'Linia', 2)"));
        partA =
            insert(QStringLiteral("insert into czesci (kod_cze, nazwa_cze) values ('A', 'Pas')"));
        partB = insert(
            QStringLiteral("insert into czesci (kod_cze, nazwa_cze) values ('B', 'Łożysko')"));
        picked = partA;
        // The answer has the shape the forms read from a picker: the id first and "OK" last. The
        // lambda reads picked when it is called, so a test changes the answer by assigning picked
        // before the click.
        core::ModuleServices().warehouse.PartPicker = [this](QWidget*) {
            return QStringList{QString::number(picked), QStringLiteral("OK")};
        };
        // Each preview adds one entry holding the texts of its first page, so previews.size() is
        // the number of printouts shown and no window opens.
        core::PrintServices().Preview = [this](const platform::report::Document& document,
                                               QWidget*) { previews << document.pageTexts(0); };
    }
    // The preview lambda holds this fixture's this pointer, so it is taken out while the fixture
    // still exists. The base TearDown runs last, the reverse of SetUp.
    void TearDown() override {
        core::PrintServices().Preview = nullptr;
        core::UnregisterModule(110);
        ShellTest::TearDown();
    }

    // The login name is fixed, so a test that logs in again with other rights must delete the
    // user's row first, as the rights test does. The ASSERT leaves only this helper when it fails;
    // the calling test goes on.
    void login(const QString& rights, const QString& rights2 = QString()) {
        addUser(QStringLiteral("jan"), QStringLiteral("Jan-1"), rights, rights2);
        ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Jan-1")));
    }
    // The id is read straight after the insert on the same connection. Another insert in between
    // would change it.
    qint64 insert(const QString& sql) {
        db().execute(sql);
        return db().lastInsertId();
    }
    // The condition is spliced into the SQL as it stands, so values must already be written as SQL
    // literals. The default 1 = 1 counts the whole table.
    int count(const QString& table, const QString& where = QStringLiteral("1 = 1")) {
        return one(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") +
                   where)
            .toInt();
    }
    // The part ids linked to a request, sorted so that the result doesn't depend on the order of
    // linking: parts 1 and 2 give "1,2", no links give an empty string. It can be called while a
    // form is still open, to see its changes before they are undone.
    QString links(qint64 request) {
        QStringList parts;
        platform::db::Query q(&db());
        q.setSql(QStringLiteral("select id_cze_c2z from cze2zgl where id_zgl_c2z = %1 order by "
                                "id_cze_c2z")
                     .arg(request));
        q.open();
        for (; !q.eof(); q.next())
            parts << q.text(0);
        return parts.join(QLatin1Char(','));
    }
    // A new request of the lathe, confirmed with the description given.
    int newRequest(const QString& description) {
        // Queued before EditMachineRequest, which returns only after sbOK has closed the form. The
        // description is the one field typed here; the machine's name and code come from the
        // call's arguments.
        dialogs.next([description](QDialog* d) {
            auto* form = qobject_cast<TfrZgloszenieNP*>(d);
            ASSERT_NE(form, nullptr);
            form->meOpis->setPlainText(description);
            form->sbOK->click();
        });
        // The request id "0" asks for a new request. The result is the id of the stored row, or 0
        // when the form was cancelled, so callers test for a value above 0.
        return repairs::EditMachineRequest(QStringLiteral("0"), QString::number(machine),
                                           QStringLiteral("Tokarka"), QStringLiteral("T-1"));
    }

    qint64 machine = 0;
    qint64 line = 0;
    qint64 partA = 0;
    qint64 partB = 0;
    qint64 picked = 0;
    QList<QStringList> previews;
};

// Cancel has to undo work the form has already written, not merely drop what was typed. The first
// half tries it on a new request that was saved in between, the second on a stored request whose
// part links were changed.
TEST_F(RequestsTest, CancelledFormsLeaveTheDatabaseAsItWasAndTheNumberIsGivenAgain) {
    login(QStringLiteral("L"));
    // A new request with a part link, saved once (row and calendar event), then cancelled.
    dialogs.next([&](QDialog* d) {
        auto* form = qobject_cast<TfrZgloszenieNP*>(d);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Zgłoszenie Naprawy / Przeglądu"));
        EXPECT_EQ(form->edNrZgl->text(), QStringLiteral("1"));
        EXPECT_TRUE(form->edNrZgl->isReadOnly());
        EXPECT_EQ(form->edMaszyna->text() + "|" + form->edKod->text(),
                  QStringLiteral("Tokarka|T-1"));
        EXPECT_TRUE(form->rbNaprawa->isChecked() && form->rbNaprawa->isEnabled());
        // An unchecked picker stands for a date not given, so a new request starts without a date
        // of acceptance or collection, while the date of the request itself is today.
        EXPECT_FALSE(form->dtPrzyjecie->isChecked() || form->dtOdbierajacy->isChecked());
        EXPECT_EQ(form->lvZakresDzialan->count(), 20);
        EXPECT_EQ(form->dtZgloszenie->pickerDate(), platform::clock::Today());
        form->sbDodajCze->click();
        EXPECT_EQ(form->qMain->RecordCount(), 1);
        // SaveRequest writes the row and leaves the form open. From then on RequestId names a
        // stored row, and the calendar event in zadania points back to it through id_fk_zad. Both
        // must be gone after the cancel below.
        EXPECT_TRUE(form->SaveRequest());
        EXPECT_EQ(
            count(QStringLiteral("zadania"), QStringLiteral("id_fk_zad = ") + form->RequestId), 1);
        form->sbAnuluj->click();
    });
    EXPECT_EQ(repairs::EditMachineRequest(QStringLiteral("0"), QString::number(machine),
                                          QStringLiteral("Tokarka"), QStringLiteral("T-1")),
              0);
    // The three tables the form wrote to are checked one by one, because an undo that covered only
    // the request row would leave an orphaned link or calendar event behind.
    EXPECT_EQ(count(QStringLiteral("zgloszenie")), 0);
    EXPECT_EQ(count(QStringLiteral("cze2zgl")), 0);
    EXPECT_EQ(count(QStringLiteral("zadania")), 0);

    // The next request takes the same number and stays when confirmed.
    const int id = newRequest(QStringLiteral("Wyciek oleju"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(one(QStringLiteral("select nr_zgloszenia_zgl & '|' & opis_zgl & '|' & kod_mas_zgl "
                                 "from zgloszenie where id_zgl = %1")
                      .arg(id)),
              QStringLiteral("1|Wyciek oleju|T-1"));

    // An existing request: one link removed and another added, then cancelled.
    ASSERT_GT(repairs::LinkPartToRequest(QString::number(partA), QString::number(id)), 0);
    picked = partB;
    dialogs.next([&](QDialog* d) {
        auto* form = qobject_cast<TfrZgloszenieNP*>(d);
        EXPECT_FALSE(form->rbNaprawa->isEnabled());  // the kind is fixed
        EXPECT_EQ(form->meOpis->toPlainText(), QStringLiteral("Wyciek oleju"));
        form->pcZgloszenie->setCurrentWidget(form->tsCze);
        form->sbUsunCze->click();
        form->sbDodajCze->click();
        EXPECT_EQ(links(id), QString::number(partB));
        form->sbAnuluj->click();
    });
    EXPECT_EQ(repairs::EditMachineRequest(QString::number(id), QString::number(machine), QString(),
                                          QString()),
              0);
    EXPECT_EQ(links(id), QString::number(partA));
    // No transaction may stay open after the form. Later writes would otherwise join it and share
    // its fate.
    EXPECT_EQ(db().transactionLevel(), 0);
}

// The results of OpenRequest: 1 when the form is confirmed, -1 when it is cancelled or can't be
// opened, 0 when the right is missing. The id 0 means a new request, for which the machine picker
// is asked first.
TEST_F(RequestsTest, OpenRequestAnswersByPickerRequestAndMachine) {
    login(QStringLiteral("L"));
    const qint64 stored = insert(
        QStringLiteral("insert into zgloszenie (id_mas_zgl, kod_mas_zgl, nr_zgloszenia_zgl) values "
                       "(%1, 'T-1', 3)")
            .arg(machine));
    // No machine has the id 999999, so this request exists but its machine can't be found. That is
    // a different case from 123456 below, where the request itself is missing.
    const qint64 orphan =
        insert(QStringLiteral("insert into zgloszenie (id_mas_zgl) values (999999)"));
    // Captured by reference, so the same picker cancels at first and returns the lathe once the
    // flag is set.
    bool pick = false;
    core::ModuleServices().machines.MachinePicker = [&](QWidget*) {
        return pick ? QStringList{QString::number(machine), QStringLiteral("OK")}
                    : QStringList{QStringLiteral("CANCEL")};
    };
    const auto& open = core::ModuleServices().repairs.OpenRequest;
    EXPECT_EQ(open(0), -1);                         // the picker cancelled: no form
    EXPECT_EQ(open(static_cast<int>(orphan)), -1);  // its machine has gone: no form
    EXPECT_EQ(open(123456), -1);
    // The form must show the stored number 3. A number worked out anew would differ from it.
    dialogs.next([](QDialog* d) {
        auto* form = qobject_cast<TfrZgloszenieNP*>(d);
        EXPECT_EQ(form->edNrZgl->text(), QStringLiteral("3"));
        form->sbOK->click();
    });
    EXPECT_EQ(open(static_cast<int>(stored)), 1);
    pick = true;
    dialogs.next([](QDialog* d) {
        auto* form = qobject_cast<TfrZgloszenieNP*>(d);
        EXPECT_EQ(form->edMaszyna->text(), QStringLiteral("Tokarka"));
        form->sbAnuluj->click();
    });
    EXPECT_EQ(open(0), -1);  // cancelled: nothing stays
    // The two rows are the ones inserted at the start; the cancelled new request added none.
    EXPECT_EQ(count(QStringLiteral("zgloszenie")), 2);

    // Without the right "L": 0 after the warning.
    form->RightsText.clear();
    EXPECT_EQ(open(static_cast<int>(stored)), 0);
    EXPECT_EQ(alerts.size(), 1u);
}

// A refused save must not block the print or the dispatch, and must not close the form. The second
// part covers the opposite case: at access level 0 the form closes as if confirmed, yet stores
// nothing.
TEST_F(RequestsTest, PrintAndWorkGoOnAfterARefusedSaveAndLevelZeroSavesNothing) {
    login(QStringLiteral("L"));
    QStringList opened;
    core::ModuleServices().repairs.AddRepair = [&](core::TStringMap* p) {
        opened << core::PeekMapValue(p, QStringLiteral("ID_ZGL"));
        return 0;
    };
    // A machine without a code: every save is refused and the form stays open; the print
    // and the dispatch still run on the stored request.
    dialogs.next([&](QDialog* d) {
        // Print, dispatch and confirm each try to save first, and each is refused because the
        // machine's code is empty. That gives three identical alerts, and the form is still
        // visible after the last. Only sbAnuluj closes it.
        auto* form = qobject_cast<TfrZgloszenieNP*>(d);
        form->sbDrukuj->click();
        form->sbPrzeglad->click();
        EXPECT_TRUE(form->isVisible());
        form->sbOK->click();
        EXPECT_TRUE(form->isVisible());
        form->sbAnuluj->click();
    });
    EXPECT_EQ(repairs::EditMachineRequest(QStringLiteral("0"), QString::number(machine),
                                          QStringLiteral("Tokarka"), QString()),
              0);
    const QString refused =
        QStringLiteral("Nie można zapisać danych do bazy! Należy wskazać maszynę!");
    EXPECT_EQ(alertTexts(), QStringList({refused, refused, refused}));
    EXPECT_EQ(previews.size(), 1);
    EXPECT_EQ(opened, QStringList());  // the stored row has no machine yet: no work opens
    EXPECT_EQ(count(QStringLiteral("zgloszenie")), 0);

    // At access level 0 "&Zatwierdź" closes with 1 and writes nothing.
    const int stored = newRequest(QStringLiteral("Stare"));
    TfrZgloszenieNP form;
    dialogs.next([](QDialog* d) {
        auto* f = qobject_cast<TfrZgloszenieNP*>(d);
        f->meOpis->setPlainText(QStringLiteral("Nowe"));
        f->sbOK->click();
    });
    // Execute is called directly because EditMachineRequest takes no access level; the 0 after the
    // id is that level. The result 1 says only that the form was confirmed, so the row is read
    // back to see that the old description stayed.
    EXPECT_EQ(
        form.Execute(QString::number(stored), 0, QString::number(machine), QString(), QString()),
        1);
    EXPECT_EQ(one(QStringLiteral("select opis_zgl from zgloszenie where id_zgl = %1").arg(stored)),
              QStringLiteral("Stare"));
}

// Two new requests are open at the same time, each on its own data module. The second must not be
// given the number the first one shows but hasn't confirmed yet: the first form gets 1, the second
// 2, and both numbers are stored.
TEST_F(RequestsTest, TwoFormsOnTwoConnectionsGetTwoNumbers) {
    login(QStringLiteral("L"));
    core::TDMMaszyny other;
    core::TDMMaszyny* mine = core::DMMaszyny;
    QString first;
    QString second;
    dialogs.next([&](QDialog* d) {
        first = qobject_cast<TfrZgloszenieNP*>(d)->edNrZgl->text();
        // Meanwhile another workstation raises a request of its own.
        core::DMMaszyny = &other;
        other.DataModuleCreate();
        // Queued from inside the running handler for the second form, which opens and closes
        // within the call below while the first form stays open underneath.
        dialogs.next([&](QDialog* d2) {
            second = qobject_cast<TfrZgloszenieNP*>(d2)->edNrZgl->text();
            qobject_cast<TfrZgloszenieNP*>(d2)->sbOK->click();
        });
        EXPECT_GT(repairs::EditMachineRequest(QStringLiteral("0"), QString::number(machine),
                                              QStringLiteral("Tokarka"), QStringLiteral("T-1")),
                  0);
        // The first module is put back before the first form is confirmed, so that the form saves
        // through the module it was opened with. It also keeps the global from pointing at other,
        // a local of this test, once the test has ended.
        core::DMMaszyny = mine;
        qobject_cast<TfrZgloszenieNP*>(d)->sbOK->click();
    });
    EXPECT_GT(repairs::EditMachineRequest(QStringLiteral("0"), QString::number(machine),
                                          QStringLiteral("Tokarka"), QStringLiteral("T-1")),
              0);
    EXPECT_EQ(first + "," + second, QStringLiteral("1,2"));
    // Counting distinct numbers shows that both rows were stored and that confirming the first
    // form last did not bring back a duplicate.
    EXPECT_EQ(one(QStringLiteral("select count(distinct nr_zgloszenia_zgl) from zgloszenie")),
              QStringLiteral("2"));
}

TEST_F(RequestsTest, DispatchOpensTheWorkMadeForTheRequestOrANewOne) {
    QStringList calls;
    auto& s = core::ModuleServices();
    s.repairs.AddRepair = [&](core::TStringMap* p) {
        calls << "AddRepair:" + core::PeekMapValue(p, QStringLiteral("ID_ZGL"));
        return 0;
    };
    s.repairs.EditRepair = [&](const QString& id) {
        calls << "EditRepair:" + id;
        return 0;
    };
    s.inspections.EditInspection = [&](const QString& id, core::TStringMap* p, QWidget*) {
        // The parameter map may be null: it carries the request id for a new inspection and is
        // absent for an existing one. The "-" keeps a null map apart from a map without the key.
        calls << "EditInspection:" + id + ":" +
                     (p ? core::PeekMapValue(p, QStringLiteral("ID_ZGL")) : QStringLiteral("-"));
        return 0;
    };
    const auto lineCall = [&](const char* name) {
        return [&calls, name](int id) {
            calls << QString::fromLatin1(name) + ":" + QString::number(id);
            return 0;
        };
    };
    s.production.NewLineRepairForRequest = lineCall("NewLineRepair");
    s.production.EditLineRepairOfRequest = lineCall("EditLineRepair");
    s.production.NewLineInspectionForRequest = lineCall("NewLineInspection");
    s.production.EditLineInspectionOfRequest = lineCall("EditLineInspection");

    struct Case {
        bool onLine;
        int type;
        // Spliced in after "insert into", so it holds the table followed by its columns in
        // brackets. The machine's column must come before the request's, because the values are
        // given in that order.
        const char* work;  // the table and link column of existing work, or none
        const char* key;
        const char* expected;  // {r} the request id, {w} the work's id
    };
    // Two choices are crossed: machine or line, and work already there or not. Type 0 leads to a
    // repair, types 1 and 5 to an inspection. For a machine the existing work is opened by its own
    // id, {w}; the line hooks get the request id, {r}, in both cases.
    const Case cases[] = {
        {false, 0, nullptr, nullptr, "AddRepair:{r}"},
        {false, 0, "naprawy (id_mas_nap, id_zgl_nap)", "id_nap", "EditRepair:{w}"},
        {false, 1, nullptr, nullptr, "EditInspection:0:{r}"},
        {false, 5, "przeglady (id_mas_prz, id_zgl_prz)", "id_prz", "EditInspection:{w}:-"},
        {true, 0, nullptr, nullptr, "NewLineRepair:{r}"},
        {true, 0, "naprawy_grupy (id_mid_ngr, id_zgl_ngr)", "id_ngr", "EditLineRepair:{r}"},
        {true, 1, nullptr, nullptr, "NewLineInspection:{r}"},
        {true, 1, "przeglady_grupy (id_mid_pgr, id_zgl_pgr)", "id_pgr", "EditLineInspection:{r}"},
    };
    for (const Case& c : cases) {
        const qint64 owner = c.onLine ? line : machine;
        const qint64 request =
            insert(QStringLiteral("insert into zgloszenie (id_mas_zgl, typ_zgl) values (%1, %2)")
                       .arg(owner)
                       .arg(c.type));
        QString work;
        if (c.work) {
            const QString table = QString::fromLatin1(c.work);
            db().execute(QStringLiteral("insert into %1 values (%2, %3)")
                             .arg(table)
                             .arg(owner)
                             .arg(request));
            // The table name is the part before the first space: "naprawy (id_mas_nap,
            // id_zgl_nap)" gives "naprawy". The row was inserted a moment ago, so the highest key
            // is its id.
            work = one(QStringLiteral("select max(%1) from %2")
                           .arg(QString::fromLatin1(c.key), table.section(QLatin1Char(' '), 0, 0)));
        }
        // Emptied for each case, so that the one-element list expected below also means exactly
        // one call.
        calls.clear();
        repairs::OpenRequestRepairOrInspection(QString::number(request));
        const QString expected = QString::fromLatin1(c.expected)
                                     .replace(QStringLiteral("{r}"), QString::number(request))
                                     .replace(QStringLiteral("{w}"), work);
        EXPECT_EQ(calls, QStringList{expected}) << c.expected;
    }

    // Nothing for a request without a machine, nor when the look-up of the work fails.
    calls.clear();
    repairs::OpenRequestRepairOrInspection(
        QString::number(insert(QStringLiteral("insert into zgloszenie (typ_zgl) values (0)"))));
    // With the table gone the search for existing work fails, which must not pass for "no work
    // found": that would open a second repair for a request that may have one. The drop comes last
    // because the cases above need the table.
    db().execute(QStringLiteral("drop table naprawy_grupy"));
    repairs::OpenRequestRepairOrInspection(QString::number(insert(
        QStringLiteral("insert into zgloszenie (id_mas_zgl, typ_zgl) values (%1, 0)").arg(line))));
    EXPECT_EQ(calls, QStringList());
}

// The 20 list items are fixed slots, each saved to its own column from dzialanie01_zgl to
// dzialanie20_zgl. Removing an action therefore empties its slot and moves nothing, and a new
// action goes into a free slot.
TEST_F(RequestsTest, ActionSlotsKeepTheirPlacesAndTwentyIsTheLimit) {
    login(QStringLiteral("L"));
    dialogs.next([&](QDialog* d) {
        auto* form = qobject_cast<TfrZgloszenieNP*>(d);
        QListWidget* actions = form->lvZakresDzialan;
        for (int i = 0; i < 5; ++i)
            actions->item(i)->setText(QStringLiteral("d%1").arg(i + 1));
        actions->setCurrentRow(2);
        form->sbUsunDzialanie->click();
        EXPECT_EQ(actions->item(2)->text(), QString());
        EXPECT_EQ(actions->item(3)->text(), QStringLiteral("d4"));  // the later ones stay
        // Queued before sbDodajDzialanie is clicked, as the small dialog for the text opens inside
        // that click.
        dialogs.next([](QDialog* ask) {
            EXPECT_EQ(ask->windowTitle(), QStringLiteral("Zakres Działań"));
            zelmtest::child<TXEdit>(ask, QStringLiteral("edNazwa"))
                ->setText(QStringLiteral("Nowe"));
            zelmtest::child<platform::ui::TFlatButton>(ask, QStringLiteral("sbOK"))->click();
        });
        form->sbDodajDzialanie->click();
        // The new text lands in slot index 2, emptied above, and not in index 5, the first free
        // one after d5.
        EXPECT_EQ(actions->item(2)->text(), QStringLiteral("Nowe"));
        // Fills the 15 slots left, d6 to d20, so that no slot is free for the next click. That
        // click must end in the alert, and so no handler is queued for a dialog.
        for (int i = 5; i < 20; ++i)
            actions->item(i)->setText(QStringLiteral("d%1").arg(i + 1));
        form->sbDodajDzialanie->click();  // the 21st: no dialog
        EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Można dodać maksymalnie 20 wpisów.")});
        form->sbOK->click();
    });
    const int id = repairs::EditMachineRequest(QStringLiteral("0"), QString::number(machine),
                                               QStringLiteral("Tokarka"), QStringLiteral("T-1"));
    // List index i is saved to column i + 1: index 1 gives "d2", index 2 "Nowe" and index 19
    // "d20". Joined without a separator, they read "d2Nowed20".
    EXPECT_EQ(one(QStringLiteral("select dzialanie02_zgl & dzialanie03_zgl & dzialanie20_zgl from "
                                 "zgloszenie where id_zgl = %1")
                      .arg(id)),
              QStringLiteral("d2Nowed20"));
}

// Two clerks on one request: the location another workstation set meanwhile is kept with its
// name when this clerk changes only the description (also over a stale copy of the name, which
// follows the location the row points to); an action both removed asks nothing and keeps the
// others in their places; a stale copy of the location's name is replaced by its current name.
TEST_F(RequestsTest, TwoClerksKeepEachOthersLocationAndActions) {
    login(QStringLiteral("L"));
    const qint64 hallA =
        insert(QStringLiteral("insert into miejsca (nazwa_mie) values ('Hala A')"));
    const qint64 hallB =
        insert(QStringLiteral("insert into miejsca (nazwa_mie) values ('Hala B')"));
    const int id = newRequest(QStringLiteral("Wyciek"));
    ASSERT_GT(id, 0);
    // The location's id, its copied name, the description and the first three actions in one
    // string. Empty actions add nothing, so a row without actions ends in the last "|".
    const auto stored = [&] {
        return one(QStringLiteral("select id_mie_zgl & '|' & lokalizacja_mas_zgl & '|' & opis_zgl "
                                  "& '|' & dzialanie01_zgl & dzialanie02_zgl & dzialanie03_zgl "
                                  "from zgloszenie where id_zgl = %1")
                       .arg(id));
    };
    // Writes through a connection of its own to the same database file, closed again on return.
    // The open form gets no notice of the change and still holds the values it loaded.
    const auto otherWrites = [&](const QString& set) {
        platform::db::Connection other;
        other.open(home.file(QStringLiteral("db/maszyny.mdb")));
        other.execute(
            QStringLiteral("update zgloszenie set %1 where id_zgl = %2").arg(set).arg(id));
    };
    struct Case {
        const char* what;
        QString before;  // stored before the form opens
        QString other;
        std::function<void(TfrZgloszenieNP*)> clerk;
        QString stored;
    };
    // Ends in a comma because another assignment has to follow. Where a case has nothing more to
    // set, "opis_zgl = opis_zgl" completes the list without changing the description.
    const QString location = QStringLiteral("id_mie_zgl = %1, lokalizacja_mas_zgl = '%2', ");
    const std::vector<Case> cases = {
        {"a location set elsewhere", location.arg(hallA).arg(QStringLiteral("Hala A")),
         location.arg(hallB).arg(QStringLiteral("Hala B")) + QStringLiteral("opis_zgl = opis_zgl"),
         [](TfrZgloszenieNP* form) { form->meOpis->setPlainText(QStringLiteral("Wyciek oleju")); },
         QStringLiteral("%1|Hala B|Wyciek oleju|").arg(hallB)},
        {"an action both removed",
         location.arg(hallA).arg(QStringLiteral("Hala A")) +
             QStringLiteral(
                 "dzialanie01_zgl = 'd1', dzialanie02_zgl = 'd2', dzialanie03_zgl = 'd3', "),
         QStringLiteral("dzialanie02_zgl = ''"),
         [](TfrZgloszenieNP* form) {
             form->lvZakresDzialan->setCurrentRow(1);
             form->sbUsunDzialanie->click();
         },
         QStringLiteral("%1|Hala A|Wyciek|d1d3").arg(hallA)},
        {"a location set elsewhere over a stale name",
         location.arg(hallA).arg(QStringLiteral("Hala")),
         location.arg(hallB).arg(QStringLiteral("Hala B")) + QStringLiteral("opis_zgl = opis_zgl"),
         [](TfrZgloszenieNP* form) { form->meOpis->setPlainText(QStringLiteral("Wyciek oleju")); },
         QStringLiteral("%1|Hala B|Wyciek oleju|").arg(hallB)},
        {"a stale name of the location", location.arg(hallA).arg(QStringLiteral("Hala")),
         QStringLiteral("opis_zgl = opis_zgl"),
         [](TfrZgloszenieNP* form) { form->meOpis->setPlainText(QStringLiteral("Wyciek oleju")); },
         QStringLiteral("%1|Hala A|Wyciek oleju|").arg(hallA)},
    };
    for (const Case& c : cases) {
        // Puts the row into the case's starting state. The description goes back to 'Wyciek' each
        // time, so that the clerk's new text is a real change in every case that types one.
        db().execute(
            QStringLiteral("update zgloszenie set %1 opis_zgl = 'Wyciek' where id_zgl = %2")
                .arg(c.before)
                .arg(id));
        dialogs.next([&](QDialog* d) {
            auto* form = qobject_cast<TfrZgloszenieNP*>(d);
            // The order makes the conflict: the form has loaded the row, the clerk edits it, the
            // other workstation writes, and only then is the form confirmed. Alerts are cleared
            // just before the click, so any left afterwards come from the save.
            c.clerk(form);
            otherWrites(c.other);
            alerts.clear();
            form->sbOK->click();
            EXPECT_FALSE(form->isVisible()) << c.what;
        });
        repairs::EditMachineRequest(QString::number(id), QString::number(machine),
                                    QStringLiteral("Tokarka"), QStringLiteral("T-1"));
        EXPECT_TRUE(alerts.empty())
            << c.what << ": " << alertTexts().join(QLatin1Char('\n')).toStdString();
        // In the last case the row points to hallA but carries the name "Hala". Neither clerk
        // touches the location, yet the save stores "Hala A", the name found through the id.
        EXPECT_EQ(stored(), c.stored) << c.what;
        // The actions left by one case, such as d1 and d3, would otherwise turn up in the next
        // one's result, where none are expected.
        db().execute(QStringLiteral("update zgloszenie set dzialanie01_zgl = NULL, dzialanie02_zgl "
                                    "= NULL, dzialanie03_zgl = NULL where id_zgl = %1")
                         .arg(id));
    }
}

TEST_F(RequestsTest, RightEightShowsOnlyTheReportersTabAndAxUnlocksTheDate) {
    struct Case {
        const char* rights;
        const char* rights2;
        int visibleTabs;
        bool dateEnabled;
    };
    // With "8" beside "L" a single tab is left. The "A" in the second set of rights unlocks the
    // date and time of the request and has no effect on the number of tabs.
    const Case cases[] = {{"L8", "", 1, false}, {"L", "A", 5, true}, {"L", "", 5, false}};
    for (const Case& c : cases) {
        // login() adds the same user again with other rights, so the earlier row has to go first.
        // In the first round there is nothing to delete.
        db().execute(QStringLiteral("delete from uzytkownicy where login_uzy = 'jan'"));
        login(QString::fromLatin1(c.rights), QString::fromLatin1(c.rights2));
        // Built after the login and never executed: the rights take effect when the form is
        // constructed, so its tabs and date fields can be examined at once.
        TfrZgloszenieNP form;
        int visible = 0;
        for (int i = 0; i < form.pcZgloszenie->count(); ++i)
            visible += form.pcZgloszenie->isTabVisible(i) ? 1 : 0;
        EXPECT_EQ(visible, c.visibleTabs) << c.rights;
        EXPECT_TRUE(form.pcZgloszenie->isTabVisible(0));
        EXPECT_EQ(form.dtZgloszenie->isEnabled(), c.dateEnabled) << c.rights2;
        EXPECT_EQ(form.dtpZglCzas->isEnabled(), c.dateEnabled) << c.rights2;
    }
    // The hidden tabs' values are saved as they were loaded.
    const int id = newRequest(QStringLiteral("Hałas"));
    // Values are put straight into the row, then the form is opened and confirmed without an edit.
    // A save that left out or emptied a field the user hadn't touched would lose one of them.
    db().execute(
        QStringLiteral("update zgloszenie set decyzja_zgl = 'Wymiana', podzespol2_zgl = 'P-2', "
                       "data_przyjecia_zgl = '2024-05-06' where id_zgl = %1")
            .arg(id));
    dialogs.next([](QDialog* d) { qobject_cast<TfrZgloszenieNP*>(d)->sbOK->click(); });
    EXPECT_EQ(repairs::EditMachineRequest(QString::number(id), QString::number(machine), QString(),
                                          QString()),
              id);
    EXPECT_EQ(one(QStringLiteral("select decyzja_zgl & '|' & podzespol2_zgl & '|' & "
                                 "format(data_przyjecia_zgl, 'yyyy-mm-dd') from zgloszenie"))
                  .left(26),
              QStringLiteral("Wymiana|P-2|2024-05-06"));
}

TEST_F(RequestsTest, PrintoutLeavesOutTheGroupsNobodyFilled) {
    struct Case {
        const char* set;
        bool maintenance;
        bool representative;
    };
    // Each case fills one field and expects one group at most. Employee id 1 counts as nobody and
    // 2 as somebody; the last action slot is enough to bring in the maintenance group; a name with
    // spaces around it still counts as filled.
    const Case cases[] = {
        {"id_prac_przyjmujacy_zgl = 1", false, false},
        {"id_prac_przyjmujacy_zgl = 2", true, false},
        {"wykonujacy3_zgl = 'Nowak'", true, false},
        {"dzialanie20_zgl = 'Smarowanie'", true, false},
        {"podzespol4_zgl = 'P-4'", false, true},
        {"przedstawiciel_wykonawcy_zgl = ' Kowal '", false, true},
    };
    for (const Case& c : cases) {
        const qint64 id = insert(
            QStringLiteral("insert into zgloszenie (id_mas_zgl, typ_zgl, opis_zgl) values (%1, 0, "
                           "'Stuk')")
                .arg(machine));
        db().execute(QStringLiteral("update zgloszenie set %1 where id_zgl = %2")
                         .arg(QString::fromLatin1(c.set))
                         .arg(id));
        repairs::TfrPrintZNP print;
        // LoadRequest reads the row and sets the two group flags. Layout then builds the page from
        // them, so it must come second.
        ASSERT_TRUE(print.LoadRequest(QString::number(id)));
        EXPECT_EQ(print.MaintenanceGroup, c.maintenance) << c.set;
        EXPECT_EQ(print.RepresentativeGroup, c.representative) << c.set;
        const QString page = print.Layout().pageTexts(0).join(QLatin1Char('\n'));
        EXPECT_EQ(page.contains(QStringLiteral("Wypełnia pracownik służby utrzymania ruchu:")),
                  c.maintenance)
            << c.set;
        EXPECT_EQ(page.contains(QStringLiteral("Wypełnia przedstawiciel wykonawcy :")),
                  c.representative)
            << c.set;
        // The acceptance group is expected in every case, even the first, where neither of the
        // other two groups is printed.
        EXPECT_TRUE(page.contains(QStringLiteral("Wypełnia pracownik dokonujący odbioru:")));
    }

    // Activities 2 and 5 print as two lines, 3 px apart.
    double height = 0;
    // Five activities go in, but the result has a top for each of the 20 slots, with -1 for a slot
    // that isn't printed. The " " counts as blank like the empty strings, so 18 entries are -1.
    const QList<double> tops = repairs::TfrPrintZNP::PackActivityLines(
        {QString(), QStringLiteral("a"), QStringLiteral(" "), QString(), QStringLiteral("b")},
        &height);
    // One pixel at 96 dpi in millimetres. A line is 16 px high with 3 px above it, so the first
    // top is 3 px and the second 3 + 16 + 3 = 22 px, about 5.82 mm. The total height is 59 px,
    // about 15.61 mm.
    const double px = 25.4 / 96;
    EXPECT_NEAR(tops[1], 3 * px, 1e-9);
    EXPECT_NEAR(tops[4], (3 + 16 + 3) * px, 1e-9);
    EXPECT_EQ(tops.count(-1), 18);
    EXPECT_NEAR(height, (3 + 16 + 3 + 16 + 16 + 5) * px, 1e-9);

    // The kind word; the empty form for no request; nothing for a missing one.
    const qint64 inspection = insert(QStringLiteral("insert into zgloszenie (typ_zgl) values (1)"));
    repairs::TfrPrintZNP print;
    print.PrintRequest(QString::number(inspection));
    print.PrintRequest(QStringLiteral("0"));
    print.PrintRequest(QStringLiteral("999999"));
    // Three calls but two previews: the id "0" prints the empty form, while an id without a row
    // prints nothing.
    ASSERT_EQ(previews.size(), 2);
    // contains() on a list looks for a whole entry, so the kind word must be a text of its own on
    // the page. The check for the group heading joins the page first, as any part of a text will
    // do there.
    EXPECT_TRUE(previews[0].contains(QStringLiteral("przeglądu/remontu")));
    EXPECT_TRUE(previews[1].contains(QStringLiteral("naprawy / przeglądu *")));
    EXPECT_TRUE(previews[1]
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral("Wypełnia pracownik służby utrzymania ruchu:")));
}

TEST_F(RequestsTest, RequestSentByEmailOrAsAMessage) {
    login(QStringLiteral("L"));
    const qint64 id =
        insert(QStringLiteral("insert into zgloszenie (id_mas_zgl, typ_zgl, nr_zgloszenia_zgl, "
                              "kod_mas_zgl) values (%1, 1, 4, 'T-1')")
                   .arg(machine));
    // The same text is used by both ways of sending, so it is checked here once and compared whole
    // below. The request has no description, which is why the text ends right after that heading.
    const QString text = repairs::RequestMessageText(QString::number(id));
    EXPECT_TRUE(text.startsWith(QStringLiteral("\r\nZgłoszenie: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nNumer zgłoszenia: 4\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nOpis zgłoszenia:\r\n"))) << text.toStdString();

    core::TStringMap message;
    core::ModuleServices().calendar.MessageEditor = [&](const QString& id, core::TStringMap* p,
                                                        QWidget*) {
        // The map belongs to the caller, so its contents are copied for the checks after the call.
        // The editor's id is added under a key of its own; "0" asks for a new message.
        message = *p;
        message[QStringLiteral("id")] = id;
        return 7;
    };
    core::TStringMap email;
    core::ModuleServices().calendar.ComposeEmail = [&](core::TStringMap args) {
        email = args;
        return 1;
    };
    EXPECT_EQ(repairs::SendRequestAsMessage(QString::number(id)), 7);
    EXPECT_EQ(message[QStringLiteral("_@VAL#TYTUL")], QStringLiteral("Zgłoszenie: naprawa"));
    EXPECT_EQ(message[QStringLiteral("_@VAL#FK_UZT_NAD")], core::UserSession().UserId);
    EXPECT_EQ(message[QStringLiteral("_@VAL#TRESC")], text);
    EXPECT_EQ(message[QStringLiteral("id")], QStringLiteral("0"));
    repairs::SendRequestByEmail(QString::number(id));
    // The e-mail puts a line naming the user logged in before the common text. The message carries
    // the author's id in a field instead, and its text has no such line.
    EXPECT_EQ(email[QStringLiteral("TRESC_EML")],
              QStringLiteral("\r\nWiadomośc utworzona przez: jan") + text);
    EXPECT_EQ(email[QStringLiteral("ID_KNT_EML")], QStringLiteral("1"));
    EXPECT_TRUE(email[QStringLiteral("TEMAT_EML")].startsWith(
        QStringLiteral("Wiadomosc wyslana z programu ")));

    // A request that has gone is neither mailed nor messaged.
    message.clear();
    email.clear();
    EXPECT_EQ(repairs::SendRequestAsMessage(QStringLiteral("999999")), 0);
    repairs::SendRequestByEmail(QStringLiteral("999999"));
    EXPECT_TRUE(message.empty() && email.empty());
}

TEST_F(RequestsTest, TodaysListRefreshesEachMinuteWhileTheButtonIsPressed) {
    login(QStringLiteral("L"));
    // Inserts straight into the table, past the list, so a new row shows up only when the list
    // reads again.
    const auto dated = [&](const QDate& day) {
        insert(QStringLiteral("insert into zgloszenie (id_mas_zgl, data_biezaca_zgl) values (%1, "
                              "'%2')")
                   .arg(machine)
                   .arg(day.toString(Qt::ISODate)));
    };
    dated(platform::clock::Today());
    dated(platform::clock::Today().addDays(-1));
    // The row count follows the refreshes: 1 at first, as yesterday's request is left out; still 1
    // after an insert with the button released; 2 when it is pressed; 3 and 4 after the next two
    // ticks.
    dialogs.next([&](QDialog* d) {
        auto* list = d->findChild<repairs::TfmZgl2Lst*>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->qMain->RecordCount(), 1);
        EXPECT_TRUE(list->Timer1->isActive());
        EXPECT_EQ(list->Timer1->interval(), 60000);
        list->btTimeRefresh->click();  // released
        EXPECT_FALSE(list->Timer1->isActive());
        dated(platform::clock::Today());
        EXPECT_EQ(list->qMain->RecordCount(), 1);
        list->btTimeRefresh->click();  // pressed: refreshes at once
        EXPECT_TRUE(list->Timer1->isActive());
        EXPECT_EQ(list->qMain->RecordCount(), 2);
        dated(platform::clock::Today());
        // The tick is called directly, so the test needn't wait out the 60 seconds.
        list->Timer1Timer();
        EXPECT_EQ(list->qMain->RecordCount(), 3);
        // A request another workstation raised is listed at the next tick.
        platform::db::Connection other;
        other.open(home.file(QStringLiteral("db/maszyny.mdb")));
        other.execute(QStringLiteral("insert into zgloszenie (id_mas_zgl, data_biezaca_zgl) "
                                     "values (%1, '%2')")
                          .arg(machine)
                          .arg(platform::clock::Today().toString(Qt::ISODate)));
        list->Timer1Timer();
        EXPECT_EQ(list->qMain->RecordCount(), 4);
        // Nothing written since: the next tick reads nothing.
        int reads = 0;
        // Connected only now, after the earlier reads, so the counter starts from a list that is
        // up to date. A tick with no write before it must not reopen the data set.
        QObject::connect(list->qMain, &TxDataSet::AfterOpen, list, [&reads] { ++reads; });
        list->Timer1Timer();
        EXPECT_EQ(reads, 0);
        // Closes the dialog, so that ShowTodaysRequests below returns.
        d->reject();
    });
    form->ShowTodaysRequests();
}

// A long list of all requests: newest first, one day's requests newest number first; the
// minute refresh after another workstation's write keeps a row among the first ones without
// reading every row first.
TEST_F(RequestsTest, AllRequestsTickKeepsAFirstRowWithoutReadingEveryRow) {
    login(QStringLiteral("L"));
    // Makes 1000 requests spread over five days, 200 a day, by n % 5. Numbers and ids grow
    // together, so the order by number within a day can be checked through the ids further down.
    db().executeScript(QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                                      "FROM s WHERE n < 1000) INSERT INTO zgloszenie "
                                      "(id_mas_zgl, nr_zgloszenia_zgl, data_biezaca_zgl) SELECT "
                                      "%1, n, date('2024-01-01', '+' || (n % 5) || ' days') "
                                      "FROM s")
                           .arg(machine));
    QWidget panel;
    core::TStringMap params;
    auto* list = Interface::FrameSimple<repairs::TfmZgl2Lst>(&params, &panel);
    // Rows arrive in slices from the event loop. Without processing events the data set would
    // never finish, and the order of all 1000 rows couldn't be checked.
    while (list->qMain->Fetching())
        QApplication::processEvents();
    ASSERT_EQ(list->qMain->RecordCount(), 1000);
    for (int row = 1; row < 1000; ++row) {
        // Dates must not rise from row to row, and within one day the ids must fall. On equal
        // dates the id alone decides, so the order is fully determined and a row keeps its place
        // after a refresh.
        const QString day = list->qMain->Text(row, QStringLiteral("data_biezaca_zgl"));
        const QString before = list->qMain->Text(row - 1, QStringLiteral("data_biezaca_zgl"));
        ASSERT_TRUE(before > day || (before == day &&
                                     list->qMain->Value(row - 1, QStringLiteral("id_zgl")).toInt() >
                                         list->qMain->Value(row, QStringLiteral("id_zgl")).toInt()))
            << "row " << row;
    }
    list->qMain->SetCurrentRow(120);
    const QString current = list->qMain->FieldText(QStringLiteral("id_zgl"));
    platform::db::Connection other;
    other.open(home.file(QStringLiteral("db/maszyny.mdb")));
    // Only the description changes, so the order stays the same and row 120 must hold the same
    // record afterwards. Request 5 falls on the oldest day with that day's lowest number, which
    // puts it at the end of the list, in the last rows to be read.
    other.execute(QStringLiteral("update zgloszenie set opis_zgl = 'Zmiana' where id_zgl = 5"));
    // The minute's read shows the new rows once it has read them all (in slices from the
    // event loop), the current record still current.
    list->Timer1Timer();
    // Checked before any event is processed, while the new read may still be under way: the
    // current record must not be lost in the meantime. The same check follows once everything has
    // been read.
    EXPECT_EQ(list->qMain->FieldText(QStringLiteral("id_zgl")), current);
    while (list->qMain->Fetching())
        QApplication::processEvents();
    EXPECT_EQ(list->qMain->FieldText(QStringLiteral("id_zgl")), current);
    EXPECT_EQ(list->qMain->CurrentRow(), 120);
    EXPECT_EQ(list->qMain->FetchedCount(), 1000);
    // Locate moves the current row, so it comes after the checks on the current record. Finding
    // the new text here proves that the tick really read the rows again.
    EXPECT_TRUE(list->qMain->Locate(QStringLiteral("id_zgl"), QStringLiteral("5")));
    EXPECT_EQ(list->qMain->FieldText(QStringLiteral("opis_zgl")), QStringLiteral("Zmiana"));
}

TEST_F(RequestsTest, MachineRequestListFiltersAndDeletesWithRightNine) {
    login(QStringLiteral("L"));
    const int open = newRequest(QStringLiteral("Otwarte"));
    const int done = newRequest(QStringLiteral("Zrobione"));
    db().execute(
        QStringLiteral("update zgloszenie set wykonano_zgl = true where id_zgl = %1").arg(done));
    // A request of another machine, which must not be counted: the list is limited by the field
    // and value given in params.
    insert(QStringLiteral("insert into zgloszenie (id_mas_zgl) values (%1)").arg(line));
    QWidget sheet;
    core::TStringMap params{{QStringLiteral("_@FK_FIELD"), QStringLiteral("ID_MAS_ZGL")},
                            {QStringLiteral("_@FK_VALUE"), QString::number(machine)}};
    // The list is made through the service hook, as another module would get it, and is cast
    // afterwards to reach its controls.
    auto* list = core::ModuleServices().repairs.RequestsDetailList(&params, &sheet, nullptr);
    auto* requests = qobject_cast<repairs::TfmZglLst*>(list);
    ASSERT_NE(requests, nullptr);
    EXPECT_EQ(requests->qMain->RecordCount(), 2);
    // Going by the result, the first click hides the request marked as done and leaves the open
    // one. The second click brings both back.
    requests->cbTylkoWykonane->click();
    EXPECT_EQ(requests->qMain->RecordCount(), 1);
    EXPECT_EQ(requests->CurrentId(), open);
    requests->cbTylkoWykonane->click();
    EXPECT_EQ(requests->qMain->RecordCount(), 2);

    // Without "9" the delete is refused with its own text; with it, after the question.
    EXPECT_EQ(requests->DeleteItem(open), 0);
    EXPECT_EQ(alertTexts().value(0),
              QStringLiteral("Do wykonania tej operacji wymagane jest uprawnienie: \"Zezwól na "
                             "usuwanie rekordów i dokumentów\""));
    EXPECT_EQ(count(QStringLiteral("zgloszenie"), QStringLiteral("id_zgl = %1").arg(open)), 1);
    // Adds the right to the user already logged in; the list checks it when DeleteItem is called,
    // so it needn't be rebuilt.
    form->RightsText += QStringLiteral("9");
    alerts.clear();
    EXPECT_EQ(requests->DeleteItem(open), open);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Czy usunąć wybrane zgłoszenie?")});
    EXPECT_EQ(count(QStringLiteral("zgloszenie"), QStringLiteral("id_zgl = %1").arg(open)), 0);
    // The request's calendar event goes with it. Left behind, it would point to a row that no
    // longer exists.
    EXPECT_EQ(count(QStringLiteral("zadania"), QStringLiteral("id_fk_zad = %1").arg(open)), 0);
}

TEST_F(RequestsTest, RequestTurnedIntoARepairSavedAsDoneIsDone) {
    login(QStringLiteral("LN"));
    const qint64 type =
        insert(QStringLiteral("insert into typpracownika (nazwa_tpr) values ('E')"));
    const qint64 position =
        insert(QStringLiteral("insert into stanowiska (nazwa_sta) values ('Mechanik')"));
    // The employee row refers to a job and an employee type, so those two are inserted first.
    const qint64 employee = insert(QStringLiteral("insert into pracownicy (imie_pra, nazwisko_pra, "
                                                  "id_sta_pra, id_tpr_pra) values ('Jan', "
                                                  "'Kowalski', %1, %2)")
                                       .arg(position)
                                       .arg(type));
    // The picker gives the id, the surname and the first name before the closing "OK". The form
    // shows the two names in that order and stores the id, which the last check looks for.
    core::ModuleServices().employees.EmployeePicker = [employee](QWidget*) {
        return QStringList{QString::number(employee), QStringLiteral("Kowalski"),
                           QStringLiteral("Jan"), QStringLiteral("OK")};
    };
    dialogs.next([&](QDialog* d) {
        auto* form = qobject_cast<TfrZgloszenieNP*>(d);
        form->sbSzukajZglaszajacy->click();
        EXPECT_EQ(form->edZglaszajacy->text(), QStringLiteral("Kowalski Jan"));
        form->meOpis->setPlainText(QStringLiteral("Pęknięty pas"));
        // Queued before sbPrzeglad is clicked, since the repair card opens inside that click.
        // laZgl must be shown, as the card was opened for a request.
        dialogs.next([&](QDialog* c) {
            auto* card = qobject_cast<repairs::TPokazNapraweForm*>(c);
            ASSERT_NE(card, nullptr);
            EXPECT_FALSE(card->laZgl->isHidden());
            card->ckWyk->setChecked(true);
            card->sbOK->click();
        });
        // The request is saved first, so that the card has a stored row to refer to. Nobody clicks
        // sbOK on the request form: after the card is confirmed it closes by itself and the call
        // below returns the new id.
        form->sbPrzeglad->click();
    });
    const int id = repairs::EditMachineRequest(QStringLiteral("0"), QString::number(machine),
                                               QStringLiteral("Tokarka"), QStringLiteral("T-1"));
    ASSERT_GT(id, 0) << alertTexts().join('/').toStdString();
    EXPECT_EQ(count(QStringLiteral("naprawy"), QStringLiteral("id_zgl_nap = %1").arg(id)), 1);
    // The request form was never told that the work is done. Ticking ckWyk on the card must have
    // set wykonano_zgl, and the request form must not have written its older value over it on
    // closing.
    EXPECT_EQ(count(QStringLiteral("zgloszenie"),
                    QStringLiteral("id_zgl = %1 and wykonano_zgl = true and "
                                   "id_prac_zglaszajacy_zgl = %2")
                        .arg(id)
                        .arg(employee)),
              1);
}

}  // namespace
