// The small dictionaries: protected rows, the locations' rename of the machines'
// locations in the same transaction, the editors' checks and defaults, and the rights.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "framework/SlownikiEdc.h"
#include "framework/SlownikiLst.h"
#include "framework/uInterface.h"
#include "framework/uxfrListaWyboru.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/ModalSeam.h"
#include "tests/support/ShellTestFixture.h"

namespace {

using core::TStringMap;

// Lists are built directly and worked through their buttons. Editors are modal, so what happens
// inside them is queued beforehand as a script, and message boxes are collected in alerts.
class DictionaryTest : public shelltest::ShellTest {
protected:
    // The tests run as the administrator unless they log in again; the second user is there for
    // the test of rights.
    void SetUp() override {
        ShellTest::SetUp();
        // A user with every right but the machines' change right.
        addUser(QStringLiteral("pracownik"), QStringLiteral("haslo"), QStringLiteral("mPpNn"));
        ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    }
    // The count comes back as text, so it is compared with strings such as "1".
    QString count(const QString& table, const QString& where) {
        return one(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") +
                   where);
    }
    template <class T>
    std::unique_ptr<T> list() {
        // The frame has no parent widget, so the returned pointer is its only owner. It is given
        // the address of the fixture's params, which outlive it as long as the frame stays local
        // to a test. Init comes before use: it leaves the list's dataset open.
        auto frame = std::make_unique<T>(&params, nullptr);
        frame->Init();
        return frame;
    }
    // Queues the next editor of class E, handed to script.
    template <class E>
    void nextEditor(std::function<void(E&)> script) {
        // Queue this before the action that opens the editor, because that action returns only
        // once the dialog has ended. A dialog of another class fails the check and the script is
        // not run on it. The script is captured by copy, since it runs after this function has
        // returned.
        dialogs.next([script](QDialog* d) {
            auto* editor = qobject_cast<E*>(d);
            ASSERT_NE(editor, nullptr);
            script(*editor);
        });
    }
    TStringMap params;
};

TEST_F(DictionaryTest, ProtectedRowsAreNeitherDeletedNorEdited) {
    db().execute(QStringLiteral("insert into CZESCI_TYPY (NAZWA_CZT) values ('SILNIK')"));
    auto parts = list<TfmCztLst>();
    auto employment = list<TfmRztLst>();
    auto places = list<TfmMieLst>();
    auto states = list<TfmSmsLst>();

    // DeleteItem returns 0 when nothing was deleted and 1 for the ordinary row further down.
    EXPECT_EQ(parts->DeleteItem(1), 0);
    EXPECT_EQ(employment->DeleteItem(1), 0);
    // Editing employment type 1 opens nothing.
    dialogs.answer(QDialog::Accepted);
    EXPECT_EQ(employment->EditItem(1), 0);
    // The queued answer is still waiting, which proves that no dialog was opened. It is then
    // dropped so that it cannot answer a later one.
    EXPECT_EQ(platform::ui::pendingModalHandlers(), 1);
    platform::ui::clearModalHandlers();
    // The lowest location and machine state stay, silently, after the question.
    places->sbUsun->click();
    states->sbUsun->click();
    // Alerts are not cleared in between, so exactly two, both questions, also shows that the
    // DeleteItem calls above asked and told nothing.
    EXPECT_EQ(alerts.size(), 2u);
    for (const shelltest::Alert& a : alerts)
        EXPECT_EQ(a.kind, core::AlertQuestion);

    // Row 1 of each table comes with the new database; this test does not insert it.
    const std::vector<std::pair<const char*, const char*>> kept = {
        {"CZESCI_TYPY", "ID_CZT = 1"},
        {"RODZAJE_ZATRUDNIENIA", "ID_RZT = 1"},
        {"MIEJSCA", "ID_MIE = 1"},
        {"STANY_MASZYN", "ID_SMS = 1"}};
    for (const auto& [table, where] : kept)
        EXPECT_EQ(count(QLatin1String(table), QLatin1String(where)), QStringLiteral("1")) << table;

    // Other rows are deleted after the confirmation.
    const QString id =
        one(QStringLiteral("select ID_CZT from CZESCI_TYPY where NAZWA_CZT = 'SILNIK'"));
    EXPECT_EQ(parts->DeleteItem(id.toInt()), 1);
    EXPECT_EQ(count(QStringLiteral("CZESCI_TYPY"), QStringLiteral("ID_CZT = ") + id),
              QStringLiteral("0"));
}

// A location's name is kept twice: in MIEJSCA and as a copy in miejsce_lok of every LOKALIZACJE
// row that points to it through id_mie_lok. These tests check that the two never drift apart.
class LocationRenameTest : public DictionaryTest {
protected:
    void SetUp() override {
        DictionaryTest::SetUp();
        db().execute(QStringLiteral("insert into MIEJSCA (ID_MIE, NAZWA_MIE) values (2, 'HALA')"));
        // Machine 10 stands at location 2, the one renamed. Machine 11 points to location 1 and
        // must keep its text through every rename.
        db().execute(
            QStringLiteral("insert into LOKALIZACJE (id_mas_lok, miejsce_lok, id_mie_lok) "
                           "values (10, 'HALA', 2)"));
        db().execute(
            QStringLiteral("insert into LOKALIZACJE (id_mas_lok, miejsce_lok, id_mie_lok) "
                           "values (11, 'INNE', 1)"));
    }
    // The script is queued first, then the editor is opened on location 2 and runs it. The result
    // is the location's id after a save, so 2, and zero or less after a cancel or a failed save.
    int rename(const QString& name, bool confirm) {
        nextEditor<TfrMieEdc>([=](TfrMieEdc& e) {
            e.edNazwa->setText(name);
            (confirm ? e.sbOK : e.sbAnuluj)->click();
        });
        return Interface::EdcSimple<TfrMieEdc>(QStringLiteral("2"), nullptr, nullptr);
    }
    QString place() {
        return one(QStringLiteral("select NAZWA_MIE from MIEJSCA where ID_MIE = 2"));
    }
    QString copy(int machine) {
        return one(QStringLiteral("select miejsce_lok from LOKALIZACJE where id_mas_lok = ") +
                   QString::number(machine));
    }
};

TEST_F(LocationRenameTest, RenameReachesTheMachinesLocationsInOneTransaction) {
    // The apostrophe would end a quoted SQL text early, so this name also checks that both tables
    // are written with it intact.
    EXPECT_EQ(rename(QStringLiteral("Hala O'Neil"), true), 2);
    EXPECT_EQ(place(), QStringLiteral("Hala O'Neil"));
    EXPECT_EQ(copy(10), QStringLiteral("Hala O'Neil"));
    EXPECT_EQ(copy(11), QStringLiteral("INNE"));

    // Cancelling after the name was typed must leave both places with the earlier name.
    EXPECT_LE(rename(QStringLiteral("Magazyn"), false), 0);
    EXPECT_EQ(place(), QStringLiteral("Hala O'Neil"));
    EXPECT_EQ(copy(10), QStringLiteral("Hala O'Neil"));

    // A rename the database refuses leaves the location unsaved too.
    db().execute(
        QStringLiteral("create trigger no_rename before update on LOKALIZACJE begin "
                       "select raise(abort, 'zablokowane'); end"));
    // The trigger aborts any update of LOKALIZACJE. Were the two writes separate, MIEJSCA could
    // already read "Warsztat"; both keeping the old name shows that they are undone together.
    EXPECT_LE(rename(QStringLiteral("Warsztat"), true), 0);
    EXPECT_EQ(place(), QStringLiteral("Hala O'Neil"));
    EXPECT_EQ(copy(10), QStringLiteral("Hala O'Neil"));
}

// Every case opens an editor for a new record, id "0", and confirms it with something missing. A
// refused OK leaves the editor open, so the script then cancels to let the call return.
TEST_F(DictionaryTest, EditorsRefuseWhatTheyNeed) {
    struct Case {
        const char* what;
        // This runs in the loop below and not while the table is built, so just one editor script
        // is queued at a time.
        std::function<int()> run;
        QString message;
    };
    const std::vector<Case> cases = {
        {"unit without code",
         [&] {
             nextEditor<TfrJmEdc>([](TfrJmEdc& e) {
                 e.edNazwa->setText(QStringLiteral("kilogram"));
                 e.sbOK->click();
                 e.sbAnuluj->click();
             });
             return Interface::EdcSimple<TfrJmEdc>(QStringLiteral("0"), nullptr, nullptr);
         },
         QStringLiteral("Brak kodu!")},
        {"defect type with nothing",
         [&] {
             nextEditor<TfrUrdEdc>([](TfrUrdEdc& e) {
                 e.sbOK->click();
                 e.sbAnuluj->click();
             });
             return Interface::EdcSimple<TfrUrdEdc>(QStringLiteral("0"), nullptr, nullptr);
         },
         QStringLiteral("Pole kod nie może być puste!")},
        {"media kind without name",
         [&] {
             // Name and unit are both missing here, yet the name's message is expected first; the
             // next case fills in the name to reach the check of the unit.
             nextEditor<TfrRmEdc>([](TfrRmEdc& e) {
                 e.sbOK->click();
                 e.sbAnuluj->click();
             });
             return Interface::EdcSimple<TfrRmEdc>(QStringLiteral("0"), nullptr, nullptr);
         },
         QStringLiteral("Proszę wpisać nazwę rodzaju mediów!")},
        {"media kind without unit",
         [&] {
             nextEditor<TfrRmEdc>([](TfrRmEdc& e) {
                 e.edNazwa->setText(QStringLiteral("Woda"));
                 e.sbOK->click();
                 e.sbAnuluj->click();
             });
             return Interface::EdcSimple<TfrRmEdc>(QStringLiteral("0"), nullptr, nullptr);
         },
         QStringLiteral("Proszę wybrać domyślną jednostkę miary!")},
        {"inspection type without period",
         [&] {
             nextEditor<TfrTprEdc>([](TfrTprEdc& e) {
                 e.edNazwa->setText(QStringLiteral("Roczny"));
                 // A new inspection type starts with a period of 1, so the field has to be emptied
                 // to provoke the refusal.
                 e.edOkres->clear();
                 e.sbOK->click();
                 e.sbAnuluj->click();
             });
             return Interface::EdcSimple<TfrTprEdc>(QStringLiteral("0"), nullptr, nullptr);
         },
         QStringLiteral("Nie wpisano okresu!")},
    };
    for (const Case& c : cases) {
        // Only the first message of this case counts, so those of the case before must go. The
        // check for an empty list has to stop the test, as front() needs an element.
        alerts.clear();
        EXPECT_LE(c.run(), 0) << c.what;
        ASSERT_FALSE(alerts.empty()) << c.what;
        EXPECT_EQ(alerts.front().text, c.message) << c.what;
    }
    // A unit with a code but no name is saved.
    nextEditor<TfrJmEdc>([](TfrJmEdc& e) {
        e.edKod->setText(QStringLiteral("kg"));
        e.sbOK->click();
    });
    // A positive result is the id of the saved record.
    EXPECT_GT(Interface::EdcSimple<TfrJmEdc>(QStringLiteral("0"), nullptr, nullptr), 0);
}

TEST_F(DictionaryTest, NewInspectionTypeStartsWithDefaults) {
    // The defaults are checked before anything is typed. The unit is then left alone, so the saved
    // row shows how "miesiąc" is stored.
    nextEditor<TfrTprEdc>([](TfrTprEdc& e) {
        EXPECT_EQ(e.edOkres->text(), QStringLiteral("1"));
        EXPECT_EQ(e.cbJednostka->currentText(), QStringLiteral("miesiąc"));
        EXPECT_EQ(e.edPowt->text(), QStringLiteral("1"));
        e.edNazwa->setText(QStringLiteral("Kwartalny"));
        e.edOkres->setText(QStringLiteral("3"));
        // An emptied number of repetitions is not refused, unlike an emptied period: it is saved
        // as 1.
        e.edPowt->clear();
        e.grab().save(QStringLiteral("/tmp/inspection_type_editor.png"));
        e.sbOK->click();
    });
    const int id = Interface::EdcSimple<TfrTprEdc>(QStringLiteral("0"), nullptr, nullptr);
    ASSERT_GT(id, 0);
    // Three columns are read as one text: period 3 as typed, period type 2 for the untouched
    // "miesiąc", and 1 repetition for the emptied field. A NULL in any of them would make the
    // whole text NULL and fail the comparison.
    EXPECT_EQ(one(QStringLiteral("select ILE_OKRESOW_TPR || '/' || TYP_OKRESU_TPR || '/' || "
                                 "POWTORZEN_TPR from TYPPRZEGLADU where ID_TPRZ = ") +
                  QString::number(id)),
              QStringLiteral("3/2/1"));
}

// The same user is refused on one list and let through on another, so the refusal belongs to the
// locations and not to dictionaries in general.
TEST_F(DictionaryTest, LocationsNeedTheMachinesChangeRight) {
    form.reset();
    ASSERT_TRUE(loginAs(QStringLiteral("pracownik"), QStringLiteral("haslo")));
    db().execute(QStringLiteral("insert into MIEJSCA (ID_MIE, NAZWA_MIE) values (5, 'DACH')"));
    auto places = list<TfmMieLst>();
    places->sbDodaj->click();
    places->sbUsun->click();
    EXPECT_EQ(platform::ui::pendingModalHandlers(), 0);
    EXPECT_EQ(count(QStringLiteral("MIEJSCA"), QStringLiteral("ID_MIE = 5")), QStringLiteral("1"));
    ASSERT_EQ(alerts.size(), 2u);  // two refusals, no question
    // Machine states are open to everyone.
    auto states = list<TfmSmsLst>();
    // Queued only after the refusals were checked, so that the locations' add button had no script
    // it could have used up.
    nextEditor<TfrSmsEdc>([](TfrSmsEdc& e) {
        e.edNazwa->setText(QStringLiteral("W naprawie"));
        e.sbOK->click();
    });
    states->sbDodaj->click();
    EXPECT_EQ(count(QStringLiteral("STANY_MASZYN"), QStringLiteral("NAZWA_SMS = 'W naprawie'")),
              QStringLiteral("1"));
    states->resize(700, 300);
    states->grab().save(QStringLiteral("/tmp/machine_states_list.png"));
}

// Four of the tables get a row here; the others are expected to open on the "(brak)" row they
// already have.
TEST_F(DictionaryTest, EveryListOpensOnItsTable) {
    db().execute(
        QStringLiteral("insert into JEDNOSTKI_MIARY (KOD_JM, NAZWA_JM) values ('kg', 'kilogram')"));
    db().execute(QStringLiteral("insert into CENTRUM_KOSZTOW (KOD) values ('PRODUKCJA')"));
    db().execute(QStringLiteral(
        "insert into USTERKI_RODZAJE (KOD_URD, NAZWA_URD) values ('E1', 'Elektryka')"));
    // The unit's id is looked up by its code, because the database assigned it. The media list is
    // later expected to show that unit's code, KOD_JM, rather than the id stored in the row.
    db().execute(
        QStringLiteral("insert into MEDIA_RODZAJE (NAZWA_MR, ID_JM_MR) select 'Prąd', ID_JM "
                       "from JEDNOSTKI_MIARY where KOD_JM = 'kg'"));
    struct Case {
        const char* what;
        // Each frame is built only when its case runs, and is handed over as the common list class
        // so that one loop can check them all.
        std::function<std::unique_ptr<TxfmLst>()> make;
        const char* field;
        QString first;
    };
    const std::vector<Case> cases = {
        {"locations", [&] { return std::unique_ptr<TxfmLst>(list<TfmMieLst>()); }, "NAZWA_MIE",
         "(brak)"},
        {"machine states", [&] { return std::unique_ptr<TxfmLst>(list<TfmSmsLst>()); }, "NAZWA_SMS",
         "(brak)"},
        {"cost centres", [&] { return std::unique_ptr<TxfmLst>(list<TfmCksLst>()); }, "KOD",
         "PRODUKCJA"},
        {"units", [&] { return std::unique_ptr<TxfmLst>(list<TfmJmLst>()); }, "KOD_JM", "kg"},
        {"media kinds", [&] { return std::unique_ptr<TxfmLst>(list<TfmRmLst>()); }, "KOD_JM", "kg"},
        {"part types", [&] { return std::unique_ptr<TxfmLst>(list<TfmCztLst>()); }, "NAZWA_CZT",
         "(brak)"},
        {"defect types", [&] { return std::unique_ptr<TxfmLst>(list<TfmUrdLst>()); }, "NAZWA_URD",
         "Elektryka"},
        {"employment types", [&] { return std::unique_ptr<TxfmLst>(list<TfmRztLst>()); },
         "NAZWA_RZT", "(brak)"},
    };
    for (const Case& c : cases) {
        auto frame = c.make();
        // An inactive or empty dataset stops the test here, before its first row is read.
        ASSERT_TRUE(frame->qMain->Active()) << c.what;
        ASSERT_FALSE(frame->qMain->IsEmpty()) << c.what;
        EXPECT_EQ(frame->qMain->FieldValue(QLatin1String(c.field)).toString(), c.first) << c.what;
        // The frame is never shown, so isVisible() would be false for any button. isVisibleTo()
        // tells whether the button would appear if the frame were shown.
        EXPECT_FALSE(frame->sbExcel->isVisibleTo(frame.get())) << c.what;
    }
}

TEST_F(DictionaryTest, MediaKindTakesItsUnitFromTheUnitsList) {
    db().execute(QStringLiteral(
        "insert into JEDNOSTKI_MIARY (KOD_JM, NAZWA_JM) values ('kWh', 'kilowatogodzina')"));
    const QString unit =
        one(QStringLiteral("select ID_JM from JEDNOSTKI_MIARY where KOD_JM = 'kWh'"));
    nextEditor<TfrRmEdc>([&](TfrRmEdc& e) {
        e.edNazwa->setText(QStringLiteral("Prąd"));
        // The script for the pick list is queued from inside the editor's script, right before the
        // click that opens the list. The click returns only after the list has closed, so the
        // unit's code can be checked straight after it.
        dialogs.next([&](QDialog* d) {
            auto* pick = qobject_cast<TxfrListaWyboru*>(d);
            ASSERT_NE(pick, nullptr);
            // The unit is found by its id, so the test does not depend on where it stands in the
            // list.
            pick->List->qMain->Locate(QStringLiteral("ID_JM"), unit);
            pick->sbOK->click();
        });
        e.sbJm->click();
        EXPECT_EQ(e.edJm->text(), QStringLiteral("kWh"));
        e.sbOK->click();
    });
    const int id = Interface::EdcSimple<TfrRmEdc>(QStringLiteral("0"), nullptr, nullptr);
    ASSERT_GT(id, 0);
    // The editor shows the unit's code, "kWh", but the record must hold its id.
    EXPECT_EQ(one(QStringLiteral("select ID_JM_MR from MEDIA_RODZAJE where ID_MR = ") +
                  QString::number(id)),
              unit);
}

}  // namespace
