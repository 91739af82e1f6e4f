// The generic element lists: choosing, adding (upper-case names, uniqueness, presets),
// editing, deleting, the "(brak)" entry, and "Pokaż Wszystko" keeping the caller's
// condition.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "framework/ListaElementowFormUnit.h"
#include "framework/TxDataSet.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/ListReads.h"
#include "tests/support/ShellTestFixture.h"

namespace {

class ElementListTest : public shelltest::ShellTest {
protected:
    QString count(const QString& where) {
        return one(QStringLiteral("select count(*) from proodte where ") + where);
    }
    // The name and type go straight into the SQL literals, so callers give text without
    // apostrophes.
    void addPoint(const QString& name, const QString& type) {
        db().execute(
            QStringLiteral("insert into proodte (nazwa_pot, opis_pot, typ_pot) values ('") + name +
            QStringLiteral("', 'opis', '") + type + QStringLiteral("')"));
    }
    // Runs the protocol-points list with script acting on the shown form.
    QStringList protocolPoints(const std::function<void(TListaElementowForm&)>& script) {
        // PresetColumn and PresetValue are set before Execute. They give an added row typ_pot =
        // 'pot', the same value the condition below asks for, so a new point shows up in the list
        // that added it.
        TListaElementowForm form;
        form.PresetColumn = QStringLiteral("typ_pot");
        form.PresetValue = QStringLiteral("pot");
        dialogs.next([&](QDialog* d) { script(*qobject_cast<TListaElementowForm*>(d)); });
        // The answer ends with "OK" or "CANCEL". After a choice it has four entries, with the name
        // at index 1 and the description at index 2.
        return form.Execute(QStringLiteral("id_pot"), QStringLiteral("nazwa_pot"),
                            QStringLiteral("opis_pot"), QStringLiteral("proodte"),
                            QStringLiteral(" typ_pot = 'pot' "), QStringLiteral("Punkt Protokołu"),
                            QStringLiteral("Opis"), QStringLiteral("Punkty Protokołu"), true);
    }
    // Queues the add/edit dialog: types name and description and confirms.
    void nextItemDialog(const QString& name, const QString& description = QString()) {
        // Captured by copy: the handler runs when the dialog opens, after this helper has returned
        // and its parameters may be gone.
        dialogs.next([=](QDialog* d) {
            auto* dialog = qobject_cast<TDodajElementForm*>(d);
            ASSERT_NE(dialog, nullptr);
            dialog->editNazwa->setText(name);
            dialog->memoOpis->setPlainText(description);
            dialog->btZatwierdz->click();
        });
    }
};

TEST_F(ElementListTest, AddsUpperCaseNamesWithThePresetAndRefusesDuplicates) {
    // Stored in capitals, so the later "istnieje" can collide with it only once the typed name has
    // been turned to upper case.
    addPoint(QStringLiteral("ISTNIEJE"), QStringLiteral("pot"));
    const QStringList result = protocolPoints([&](TListaElementowForm& f) {
        // The spaces around the name and its small letters must go, giving "NOWY PUNKT", while the
        // description is stored exactly as typed, apostrophe included.
        nextItemDialog(QStringLiteral("  nowy punkt "), QStringLiteral("Opis z ' apostrofem"));
        f.sbDodaj->click();
        nextItemDialog(QStringLiteral("istnieje"));  // differs only in letter case
        f.sbDodaj->click();
        // ISTNIEJE and NOWY PUNKT make two; the refused duplicate adds no row.
        EXPECT_EQ(f.qListaElementow->RecordCount(), 2);
        f.btAnuluj->click();
    });
    EXPECT_EQ(result.last(), QStringLiteral("CANCEL"));
    // Cancelling the list does not take back an addition: the row is in the table although the
    // answer was "CANCEL". The doubled apostrophe is SQL's way to write one inside a literal.
    EXPECT_EQ(count(QStringLiteral("nazwa_pot = 'NOWY PUNKT' and typ_pot = 'pot' and "
                                   "opis_pot = 'Opis z '' apostrofem'")),
              QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("upper(nazwa_pot) = 'ISTNIEJE'")), QStringLiteral("1"));
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back().text, QStringLiteral("Dana pozycja już istnieje w bazie"));
}

// In LIKE, "_" stands for any one character and "%" for any text. A uniqueness check that took
// them so would find "PUNKT A" for "punkt_a" and refuse it, and "%" would match every name.
TEST_F(ElementListTest, WildcardsInANewNameMatchOnlyThemselves) {
    addPoint(QStringLiteral("PUNKT A"), QStringLiteral("pot"));
    protocolPoints([&](TListaElementowForm& f) {
        nextItemDialog(QStringLiteral("punkt_a"));
        f.sbDodaj->click();
        nextItemDialog(QStringLiteral("%"));
        f.sbDodaj->click();
        nextItemDialog(QStringLiteral("PUNKT_A"));  // now stored
        f.sbDodaj->click();
        f.btAnuluj->click();
    });
    // The point from the start and two accepted additions. The third addition repeats PUNKT_A
    // literally, which accounts for the single alert below.
    EXPECT_EQ(count(QStringLiteral("nazwa_pot in ('PUNKT A', 'PUNKT_A', '%')")),
              QStringLiteral("3"));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Dana pozycja już istnieje w bazie"));
}

TEST_F(ElementListTest, EditKeepsItsOwnNameAndTypeAndChoosingAnswersTheRow) {
    addPoint(QStringLiteral("PUNKT A"), QStringLiteral("pot"));
    const QStringList result = protocolPoints([&](TListaElementowForm& f) {
        // In upper case this is the row's own name again, so the uniqueness check has to leave the
        // edited row out or it would refuse the edit.
        nextItemDialog(QStringLiteral("Punkt A"), QStringLiteral("nowy opis"));
        f.sbEdytuj->click();
        // The wait stands between the edit and the choice, so that the answer is taken from the
        // list as read after the edit, with the new description.
        zelmtest::WaitForLists();
        f.btWybierz->click();
    });
    EXPECT_TRUE(alerts.empty());
    ASSERT_EQ(result.size(), 4);
    EXPECT_EQ(result[1], QStringLiteral("PUNKT A"));
    EXPECT_EQ(result[2], QStringLiteral("nowy opis"));
    EXPECT_EQ(result[3], QStringLiteral("OK"));
    // Still one row of this type: the edit changed the row in place, neither adding a second nor
    // losing its typ_pot.
    EXPECT_EQ(count(QStringLiteral("typ_pot = 'pot'")), QStringLiteral("1"));
}

TEST_F(ElementListTest, ShowAllKeepsTheCallersCondition) {
    addPoint(QStringLiteral("PROTOKOL"), QStringLiteral("pot"));
    // A row of another type. If "show all" dropped the caller's condition, the count would go from
    // 1 to 2.
    addPoint(QStringLiteral("POSWIADCZENIE"), QStringLiteral("pz"));
    protocolPoints([&](TListaElementowForm& f) {
        EXPECT_EQ(f.qListaElementow->RecordCount(), 1);
        f.sbPokazWszystko->click();
        EXPECT_EQ(f.qListaElementow->RecordCount(), 1);
        EXPECT_EQ(f.qListaElementow->FieldValue(QStringLiteral("nazwa_pot")).toString(),
                  QStringLiteral("PROTOKOL"));
        f.btAnuluj->click();
    });
}

TEST_F(ElementListTest, EmptyListAnswersCancelAndNoneEntryIsProtected) {
    // No point has been added, so there is no row to choose and the choose button answers like
    // cancel.
    EXPECT_EQ(protocolPoints([](TListaElementowForm& f) { f.btWybierz->click(); }).last(),
              QStringLiteral("CANCEL"));

    TListaElementowForm form;
    // Here the handler uses the captured form itself, which is declared outside and outlives the
    // Execute call below.
    dialogs.next([&](QDialog*) {
        ASSERT_EQ(form.qListaElementow->FieldValue(QStringLiteral("nazwa_tma")).toString(),
                  QStringLiteral("(brak)"));
        form.sbEdytuj->click();  // nothing opens
        form.sbUsun->click();
        // The result of save is not checked, so a picture that can't be written does not fail the
        // test.
        form.grab().save(QStringLiteral("/tmp/element_list.png"));
        form.btAnuluj->click();
    });
    form.Execute(QStringLiteral("id_tma"), QStringLiteral("nazwa_tma"), QStringLiteral("opis_tma"),
                 QStringLiteral("typmaszyny"), QString(), QStringLiteral("Typ"),
                 QStringLiteral("Opis"), QStringLiteral("Typy Maszyn"), true);
    // Both alerts come from the delete: first the question, then the refusal. The edit click adds
    // none.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].kind, core::AlertQuestion);
    EXPECT_TRUE(alerts[1].text.startsWith(QStringLiteral("Nie mogę usunąć wskazanej pozycji!")));
    EXPECT_EQ(one(QStringLiteral("select count(*) from typmaszyny where nazwa_tma = '(brak)'")),
              QStringLiteral("1"));
}

TEST_F(ElementListTest, ATitleClickSortsAndKeepsTheChosenSearchColumn) {
    addPoint(QStringLiteral("ALFA"), QStringLiteral("pot"));
    addPoint(QStringLiteral("BETA"), QStringLiteral("pot"));
    addPoint(QStringLiteral("GAMMA"), QStringLiteral("pot"));
    // Ids 1, 2 and 3 give o9, o8 and o7, so the order by description is the reverse of the order
    // by name. The parentheses matter, since || binds tighter than minus in SQLite.
    db().execute(QStringLiteral("update proodte set opis_pot = 'o' || (10 - id_pot)"));
    // Waits for the list before reading it; the grid numbers its records from 1.
    auto names = [](TListaElementowForm& f) {
        zelmtest::WaitForLists();
        QStringList list;
        for (int recNo = 1; recNo <= f.grid->RecordCount(); ++recNo)
            list << f.grid->FieldText(recNo, QStringLiteral("nazwa_pot"));
        return list;
    };
    protocolPoints([&](TListaElementowForm& f) {
        EXPECT_EQ(names(f), (QStringList{"ALFA", "BETA", "GAMMA"}));
        // The search starts on the name, so typing narrows at once.
        EXPECT_EQ(f.xcbSzukaj->currentData().toString(), QStringLiteral("nazwa_pot"));
        f.xeditSzukaj->setText(QStringLiteral("BE"));
        EXPECT_EQ(names(f), QStringList{"BETA"});
        f.sbPokazWszystko->click();
        EXPECT_EQ(f.xcbSzukaj->currentData().toString(), QStringLiteral("nazwa_pot"));
        EXPECT_EQ(names(f), (QStringList{"ALFA", "BETA", "GAMMA"}));
        // Sorted by the description: ascending, then descending.
        f.grid->TitleClick(1);
        // Ascending by description: o7 GAMMA, o8 BETA, o9 ALFA.
        EXPECT_EQ(names(f), (QStringList{"GAMMA", "BETA", "ALFA"}));
        EXPECT_TRUE(f.qListaElementow->Sql().contains(QStringLiteral("ORDER BY opis_pot")));
        f.grid->TitleClick(1);
        EXPECT_EQ(names(f), (QStringList{"ALFA", "BETA", "GAMMA"}));
        // Searching by the description; a title click keeps that search.
        f.xcbSzukaj->setCurrentIndex(1);
        // Every description starts with "o", so this search hides nothing and the title click is
        // tested with a search in force.
        f.xeditSzukaj->setText(QStringLiteral("o"));
        f.grid->TitleClick(0);
        EXPECT_EQ(f.xcbSzukaj->currentIndex(), 1);
        EXPECT_EQ(f.xcbSzukaj->currentData().toString(), QStringLiteral("opis_pot"));
        // BETA has id 2, so its description is o8. Had the click on the name title moved the
        // search to the name, this text would find nothing.
        f.xeditSzukaj->setText(QStringLiteral("o8"));
        EXPECT_EQ(names(f), QStringList{"BETA"});
        f.btAnuluj->click();
    });
}

TEST_F(ElementListTest, WithoutActionsTheBarIsHidden) {
    TListaElementowForm form;
    dialogs.next([&](QDialog*) {
        // Checked while the dialog is open. A child of a window that is not shown is never
        // visible, so outside the handler this would pass whatever Execute did.
        EXPECT_FALSE(form.paActions->isVisible());
        form.btAnuluj->click();
    });
    form.Execute(QStringLiteral("id_tma"), QStringLiteral("nazwa_tma"), QStringLiteral("opis_tma"),
                 QStringLiteral("typmaszyny"), QString(), QStringLiteral("Typ"),
                 QStringLiteral("Opis"), QStringLiteral("Typy Maszyn"), false);
}

}  // namespace
