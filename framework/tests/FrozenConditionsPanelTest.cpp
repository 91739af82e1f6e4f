// The frozen-condition panel driven as a user does: freeze searches, remove one, clear; the
// list's rows and the panel's lines follow.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include "framework/TFrozenConditionsPanel.h"
#include "framework/TxRefreshData.h"
#include "platform/grid/XDBGrid.h"
#include "tests/support/ShellTestFixture.h"

namespace {

// The refresh data ties a query, a grid and the search fields together, and the panel works on
// that object. The tests press the panel's own buttons and read back its lines and the grid's
// rows.
class FrozenConditionsPanelTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The names mix letter case and Polish letters, and the codes group them differently: "a"
        // as a code takes in "Ąbc", while "ab" as a name does not. That lets two frozen conditions
        // overlap without being equal.
        for (const auto& [name, code] :
             std::initializer_list<std::pair<const char*, const char*>>{{"Abc Serwis", "S1"},
                                                                        {"abecadło", "A1"},
                                                                        {"Ąbc", "A2"},
                                                                        {"Zbyszko", "Z1"},
                                                                        {"ABX [test]", "A3"}}) {
            platform::db::Params p;
            p.insert(QStringLiteral(":N"), QString::fromUtf8(name));
            p.insert(QStringLiteral(":K"), QString::fromUtf8(code));
            db().execute(
                QStringLiteral("INSERT INTO KONTRAHENCI (NAZWA_KNT, KOD_KNT) VALUES (:N, :K)"), p);
        }
        // An item's text is the caption that opens a frozen line, as in "Nazwa zaczyna się od ab";
        // its data is the column name.
        combo.addItem(QStringLiteral("Nazwa"), QStringLiteral("nazwa_knt"));
        combo.addItem(QStringLiteral("Kod"), QStringLiteral("kod_knt"));
        grid.AddColumn(QStringLiteral("nazwa_knt"), QStringLiteral("Nazwa"));
        grid.SetFieldName(QStringLiteral("nazwa_knt"));
        grid.SetAscendingSort(true);
        query.AddGrid(&grid);
        rd.SetMainQuery(&query);
        rd.SetMainGrid(&grid);
        rd.SetMainCombo(&combo);
        rd.SetMainEdit(&edit);
        rd.SetViewName(QStringLiteral("qKontrahenci"));
        rd.SetPrimaryKey(QStringLiteral("id_knt"));
        // The opener's condition, which no button of the panel removes.
        rd.UserConditions() << QStringLiteral("id_knt > 1");
        // The panel gets the refresh data once the query, grid, combo and edit are set in it; the
        // refresh after it fills the grid for the first time.
        panel.SetRefreshData(&rd);
        rd.Refresh(false);
    }

    // A search typed by the user and frozen with "+".
    void freeze(int column, const QString& text) {
        // The column has to be chosen before every freeze, because freezing leaves the combo with
        // no choice.
        combo.setCurrentIndex(column);
        edit.setText(text);
        panel.tbMF_Dodaj->click();
    }

    QStringList lines() const {
        QStringList texts;
        for (int i = 0; i < panel.lstMF_Warunki->count(); ++i)
            texts << panel.lstMF_Warunki->item(i)->text();
        return texts;
    }

    QStringList names() const {
        QStringList texts;
        for (int recNo = 1; recNo <= grid.RecordCount(); ++recNo)
            texts << grid.FieldText(recNo, QStringLiteral("nazwa_knt"));
        return texts;
    }

    TADORefreshData rd;
    TxDataSet query;
    QComboBox combo;
    QLineEdit edit;
    platform::grid::TXDBGrid grid;
    // Declared last, so it is destroyed first, while the refresh data it was given still exists.
    TFrozenConditionsPanel panel;
};

TEST_F(FrozenConditionsPanelTest, FreezeRemoveAndClearConditions) {
    EXPECT_EQ(panel.objectName(), QStringLiteral("paMrozenieFiltracji"));
    EXPECT_EQ(panel.tbMF_Dodaj->text(), QStringLiteral("+"));
    EXPECT_EQ(panel.tbMF_Dodaj->toolTip(), QStringLiteral("Dodaj warunek filtrowania"));
    EXPECT_EQ(panel.lstMF_Warunki->toolTip(), QStringLiteral("Warunki filtrowania danych"));
    EXPECT_EQ(rd.ConditionsList(), panel.lstMF_Warunki);
    // The five contractors added in SetUp; id_knt > 1 leaves out the database's own first row.
    ASSERT_EQ(names().size(), 5);

    freeze(0, QStringLiteral("ab"));
    EXPECT_EQ(lines(), QStringList{"Nazwa zaczyna się od ab"});
    // The search is emptied and no column is chosen; the frozen one filters.
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(names(), (QStringList{"Abc Serwis", "abecadło", "ABX [test]"}));

    // Codes starting with "a" are A1, A2 and A3. Together with the frozen name condition, A2
    // ("Ąbc") falls out and two rows remain, so the lines are joined by AND.
    freeze(1, QStringLiteral("a"));
    EXPECT_EQ(lines(), (QStringList{"Nazwa zaczyna się od ab", "Kod zaczyna się od a"}));
    EXPECT_EQ(names(), (QStringList{"abecadło", "ABX [test]"}));

    // An empty search freezes nothing; the list is refreshed all the same.
    freeze(0, QStringLiteral("  "));
    EXPECT_EQ(lines().size(), 2);

    // Without a chosen line "remove" does nothing.
    panel.lstMF_Warunki->setCurrentRow(0);
    // Clearing the selection leaves row 0 the current one, so "remove" must go by the selection
    // and not by the current row.
    panel.lstMF_Warunki->clearSelection();
    panel.tbMF_Usun->click();
    EXPECT_EQ(lines().size(), 2);

    // Setting the current row selects it again, so the same button now removes the first line.
    panel.lstMF_Warunki->setCurrentRow(0);
    panel.tbMF_Usun->click();
    EXPECT_EQ(lines(), QStringList{"Kod zaczyna się od a"});
    // With the name condition gone, "Ąbc" (A2) comes back. It sorts after "ABX [test]", as ą
    // follows a.
    EXPECT_EQ(names(), (QStringList{"abecadło", "ABX [test]", "Ąbc"}));

    panel.tbMF_Czysc->click();
    EXPECT_TRUE(lines().isEmpty());
    // Clearing removes the frozen lines and leaves the opener's condition in place, hence five
    // rows and not six.
    EXPECT_EQ(rd.UserConditions(), QStringList{"id_knt > 1"});
    EXPECT_EQ(names().size(), 5);
}

TEST_F(FrozenConditionsPanelTest, TheFrameChoosesHowTheListRefreshes) {
    int refreshes = 0;
    // The panel calls this function to refresh the list, which lets a frame choose the argument of
    // Refresh or do work of its own.
    panel.SetRefresh([&] {
        ++refreshes;
        rd.Refresh(true);
    });
    freeze(1, QStringLiteral("z"));
    panel.lstMF_Warunki->setCurrentRow(0);
    panel.tbMF_Usun->click();
    panel.tbMF_Czysc->click();
    // One refresh each for freezing, removing and clearing. The clear counts although the removal
    // had already emptied the list.
    EXPECT_EQ(refreshes, 3);
    EXPECT_EQ(names().size(), 5);
}

}  // namespace
