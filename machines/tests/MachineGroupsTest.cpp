// The group picker and editor: names in upper case and unique, default feature names,
// the reserved "(brak)" group and the database's refusal to delete a group in use.
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/ModuleServices.h"
#include "framework/TxDataSet.h"
#include "machines/tests/MachinesGuiFixture.h"
#include "machines/ufrGrupaMaszyny.h"
#include "machines/ufrListaGrupaMaszyny.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/ListReads.h"

namespace {

// Tests here hand over their dialog handler before the click or call that opens the dialog,
// because that call returns only after the handler has closed it.
class MachineGroupsTest : public machinestest::GuiTest {
protected:
    // The next group editor gets the name and feature 3, and is confirmed.
    void nextEditor(const QString& name, const QString& feature3 = QString()) {
        // Both texts are captured by value: the handler runs after nextEditor has returned, when
        // the caller's temporaries are gone.
        dialogs.next([name, feature3](QDialog* d) {
            auto* editor = qobject_cast<TfrGrupaMaszyny*>(d);
            // A failed ASSERT inside the lambda leaves only the handler; the test goes on after
            // it.
            ASSERT_NE(editor, nullptr);
            editor->editNazwa->setText(name);
            // The array counts from 0, so index 2 is feature 3, stored in cecha3_gru.
            editor->xedCecha[2]->setText(feature3);
            editor->sbOKClick();
        });
    }
    // The name is pasted into the SQL as it stands, so it must hold no apostrophe. A missing group
    // shows as the text "<no row>", not as an empty one.
    QString groupId(const QString& name) {
        return one("select id_gru from GRUPA where nazwa_gru = '" + name + "'");
    }
};

TEST_F(MachineGroupsTest, AddedGroupsAreUpperCasedWithDefaultsAndUniqueInAnyCase) {
    TfrListaGrupaMaszyny picker;
    // Blanks around the name are cut off and a feature of blanks alone counts as not given: the
    // row is found as "PRASY ŻÓŁTE" with "Cecha III".
    nextEditor(QStringLiteral(" prasy żółte "), QStringLiteral("   "));
    picker.sbDodaj->click();
    const QString id = groupId(QStringLiteral("PRASY ŻÓŁTE"));
    ASSERT_NE(id, "<no row>");
    // In SQL, joining with NULL gives NULL, so this text also proves that features 1, 3 and 10
    // were all filled.
    EXPECT_EQ(one("select cecha1_gru || '|' || cecha3_gru || '|' || cecha10_gru from GRUPA "
                  "where id_gru = " +
                  id),
              "Cecha I|Cecha III|Cecha X");

    // The same name in another case, added or given to another group, is refused.
    nextEditor(QStringLiteral("Prasy Żółte"));
    picker.sbDodaj->click();
    db().execute(QStringLiteral("insert into GRUPA (nazwa_gru) values ('TOKARKI')"));
    // TOKARKI was inserted past the picker, so its list has to be read again, and waited for,
    // before Locate can find the row.
    picker.sbPokazWszystko->click();
    zelmtest::WaitForLists();
    ASSERT_TRUE(picker.qListaGrupaMaszyny->Locate(QStringLiteral("nazwa_gru"), "TOKARKI"));
    nextEditor(QStringLiteral("prasy żółte"));
    picker.sbEdytuj->click();
    // The texts gathered over both attempts: the refusal twice, then the save failure.
    EXPECT_EQ(alertTexts(),
              QStringList({"Dana grupa już istnieje w bazie", "Dana grupa już istnieje w bazie",
                           "Nie mogę zapisać danych!"}));
    // Its own name in any case is allowed; a feature with blanks around text keeps them.
    zelmtest::WaitForLists();
    ASSERT_TRUE(picker.qListaGrupaMaszyny->Locate(QStringLiteral("nazwa_gru"), "TOKARKI"));
    nextEditor(QStringLiteral("tokarki"), QStringLiteral(" obroty "));
    picker.sbEdytuj->click();
    // Only a wholly blank feature is replaced by its default; text keeps its outer blanks.
    EXPECT_EQ(one("select cecha3_gru from GRUPA where nazwa_gru = 'TOKARKI'"), " obroty ");
    // SQLite's LIKE ignores case for ASCII letters only, so the pattern stops before the "Ż". One
    // row means that neither refused attempt was stored.
    EXPECT_EQ(count("GRUPA where nazwa_gru like 'prasy%'"), 1);
}

TEST_F(MachineGroupsTest, TheNoGroupRowIsNeverEditedAndDeletedOnlyUnderAnotherCase) {
    db().execute(QStringLiteral("insert into GRUPA (nazwa_gru) values ('(Brak)')"));
    TfrListaGrupaMaszyny picker;
    ASSERT_TRUE(picker.qListaGrupaMaszyny->Locate(QStringLiteral("nazwa_gru"), "(brak)"));
    picker.sbEdytuj->click();  // no editor appears
    picker.sbUsun->click();
    // Only the last alert is compared, so an earlier one does not matter here.
    EXPECT_EQ(alertTexts().last(),
              QStringLiteral("Nie mogę usunąć wskazanej pozycji!\nPozycja jest powiązana z "
                             "innymi wpisami w bazie danych."));
    // Comparing hex values compares bytes, so "(brak)" and "(Brak)" are counted apart whatever the
    // column's collation.
    EXPECT_EQ(count("GRUPA where hex(nazwa_gru) = hex('(brak)')"), 1);

    ASSERT_TRUE(picker.qListaGrupaMaszyny->Locate(QStringLiteral("nazwa_gru"), "(Brak)"));
    picker.sbEdytuj->click();  // nor for "(Brak)"
    // Emptied so that the next check sees the alerts of this deletion alone: the question, and no
    // refusal after it.
    alerts.clear();
    picker.sbUsun->click();
    EXPECT_EQ(alertTexts(), QStringList({"Czy na pewno chcesz usunąć:\n(Brak)?"}));
    EXPECT_EQ(count("GRUPA where hex(nazwa_gru) = hex('(Brak)')"), 0);
}

TEST_F(MachineGroupsTest, AGroupWithMachinesIsNotDeleted) {
    db().execute(QStringLiteral("insert into GRUPA (nazwa_gru) values ('DZWIGI')"));
    const QString id = groupId(QStringLiteral("DZWIGI"));
    // The last two arguments are an extra column and its value: the machine is put in the group
    // through id_gru_mas.
    machine(QStringLiteral("D1"), 0, QStringLiteral("id_gru_mas"), id);
    TfrListaGrupaMaszyny picker;
    ASSERT_TRUE(picker.qListaGrupaMaszyny->Locate(QStringLiteral("nazwa_gru"), "DZWIGI"));
    picker.sbUsun->click();
    EXPECT_EQ(alertTexts().last(),
              QStringLiteral("Nie mogę usunąć wskazanej pozycji!\nPozycja jest powiązana z "
                             "innymi wpisami w bazie danych."));
    EXPECT_EQ(count("GRUPA where nazwa_gru = 'DZWIGI'"), 1);
}

TEST_F(MachineGroupsTest, TheServiceAnswersFourteenTextsNullFeaturesAsDefaults) {
    // Feature 2 is given as an empty text and features 3 to 10 are not given, to tell empty from
    // NULL in the answer.
    db().execute(
        QStringLiteral("insert into GRUPA (nazwa_gru, opis_gru, cecha1_gru, cecha2_gru) "
                       "values ('WIERTARKI', 'stołowe', 'Moc', '')"));
    dialogs.next([](QDialog* d) {
        auto* picker = qobject_cast<TfrListaGrupaMaszyny*>(d);
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(picker->qListaGrupaMaszyny->Locate(QStringLiteral("nazwa_gru"), "WIERTARKI"));
        picker->sbOK->click();
    });
    const QStringList answer = core::ModuleServices().machines.MachineGroupPicker(nullptr);
    // Feature n stands at index n + 2: "Moc" at 3, feature 3 at 5, feature 10 at 12, which leaves
    // 13 for the closing word.
    ASSERT_EQ(answer.size(), 14);
    EXPECT_EQ(answer[1], QStringLiteral("WIERTARKI"));
    EXPECT_EQ(answer[2], QStringLiteral("stołowe"));
    EXPECT_EQ(answer[3], QStringLiteral("Moc"));
    EXPECT_EQ(answer[4], QString()) << "empty stays empty";
    EXPECT_EQ(answer[5], QStringLiteral("Cecha III")) << "NULL gives the default";
    EXPECT_EQ(answer[13], QStringLiteral("OK"));

    // Choosing from an empty list answers "CANCEL".
    db().execute(QStringLiteral("update MASZYNY set id_gru_mas = null"));
    // Works only after the machines have let go of their groups, since a group in use cannot be
    // deleted.
    db().execute(QStringLiteral("delete from GRUPA"));
    dialogs.next([](QDialog* d) { static_cast<TfrListaGrupaMaszyny*>(d)->sbOK->click(); });
    EXPECT_EQ(core::ModuleServices().machines.MachineGroupPicker(nullptr).last(), "CANCEL");
}

}  // namespace
