/*
 * Checks the core helpers that fill combo boxes from SQL, select and read their items, write
 * values into controls by class and kind, and do small jobs on edits, labels and check boxes.
 * Tests on ControlHelpersTest run against a database seeded with four machines and read error
 * reports from the inherited messages list; the plain TEST cases work on widgets alone. Ids travel
 * in the item data as TId or TComboId, so contents are compared once by text and once by id.
 * Several tests call helpers in sequence on one control, so a step starts from what the step
 * before left, and reordering such steps changes what they prove.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/tests/CoreTestDatabase.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/DbError.h"

using core::TComboId;
using core::TId;
using core::TStringMap;
using coretest::CoreDatabaseTest;

namespace {

QStringList itemTexts(const QComboBox& combo) {
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

// QVariant::value gives a default-built TId when the item data holds something else, so an item
// without an id still takes a place in the list and positions stay comparable with itemTexts.
QList<int> itemIds(const QComboBox& combo) {
    QList<int> ids;
    for (int i = 0; i < combo.count(); ++i)
        ids << combo.itemData(i).value<TId>().id;
    return ids;
}

QStringList itemComboIds(const QComboBox& combo) {
    QStringList ids;
    for (int i = 0; i < combo.count(); ++i)
        ids << combo.itemData(i).value<TComboId>().id;
    return ids;
}

// Machines Tokarka (1), Frezarka (2), Wiertarka (3), and a second Tokarka (4) in upper
// case.
class ControlHelpersTest : public CoreDatabaseTest {
protected:
    // The base SetUp runs first because exec needs the database. No ID_MAS is given in the insert;
    // the tests count on the rows being numbered 1 to 4 in this order.
    void SetUp() override {
        CoreDatabaseTest::SetUp();
        exec(
            QStringLiteral("insert into MASZYNY (kod_mas, nazwa_mas) values "
                           "('M1', 'Tokarka'), ('M2', 'Frezarka'), ('M3', 'Wiertarka'), "
                           "('M4', 'TOKARKA')"));
    }

    // The order by fixes the row order, since the tests compare whole item lists and not just
    // their contents.
    const QString kNames = QStringLiteral("select nazwa_mas from MASZYNY order by ID_MAS");
    // The id comes first and the text second, the order in which the id-filling helpers take the
    // columns.
    const QString kIdsAndNames =
        QStringLiteral("select ID_MAS, nazwa_mas from MASZYNY order by ID_MAS");
    // Fails when it runs, as the tests need a statement that raises a database error.
    const QString kBadSql = QStringLiteral("select nic from BRAK_TABELI");
};

TEST_F(ControlHelpersTest, FillComboOptions) {
    // "before" holds the items present ahead of the call. "selected" is the current text
    // afterwards, and an empty one also stands for no selection, because currentText() is empty at
    // index -1.
    struct Case {
        const char* name;
        TStringMap options;
        QStringList before;
        QStringList items;
        QString selected;
    };
    // DISTINCT also compares with rows added in the same call. Starting from Frezarka, the row
    // Tokarka is added, Frezarka is skipped, Wiertarka is added, and TOKARKA is skipped because
    // Tokarka went in two rows earlier, which leaves three items.
    const Case cases[] = {
        {"no options: cleared, every row",
         {},
         {"stare"},
         {"Tokarka", "Frezarka", "Wiertarka", "TOKARKA"},
         ""},
        {"DONTCLEAR keeps the items",
         {{"DONTCLEAR", "1"}},
         {"stare"},
         {"stare", "Tokarka", "Frezarka", "Wiertarka", "TOKARKA"},
         ""},
        {"DISTINCT skips a text already there, letter case aside",
         {{"DONTCLEAR", "1"}, {"DISTINCT", "1"}},
         {"Frezarka"},
         {"Frezarka", "Tokarka", "Wiertarka"},
         ""},
        {"an empty option value is off",
         {{"DONTCLEAR", ""}, {"DISTINCT", ""}},
         {"stare"},
         {"Tokarka", "Frezarka", "Wiertarka", "TOKARKA"},
         ""},
        {"SET_VALUE found",
         {{"SET_VALUE", "Wiertarka"}},
         {},
         {"Tokarka", "Frezarka", "Wiertarka", "TOKARKA"},
         "Wiertarka"},
        {"SET_VALUE missing selects the item 0",
         {{"DONTCLEAR", "1"}, {"SET_VALUE", "Brak"}},
         {"0"},
         {"0", "Tokarka", "Frezarka", "Wiertarka", "TOKARKA"},
         "0"},
        {"SET_VALUE missing and no item 0",
         {{"SET_VALUE", "Brak"}},
         {},
         {"Tokarka", "Frezarka", "Wiertarka", "TOKARKA"},
         ""},
    };
    for (const Case& c : cases) {
        QComboBox combo;
        combo.addItems(c.before);
        // Qt selects the first item by itself when items enter an empty combo box. Going back to
        // -1 makes sure that a selection seen later was made by FillCombo.
        combo.setCurrentIndex(-1);
        EXPECT_EQ(core::FillCombo(&combo, kNames, &c.options), 1) << c.name;
        EXPECT_EQ(itemTexts(combo), c.items) << c.name;
        EXPECT_EQ(combo.currentText(), c.selected) << c.name;
    }
    // The list gathers over the whole loop, so one report from one case is enough to fail here.
    EXPECT_TRUE(messages.isEmpty());
}

// The return value is 1 here as well, so a caller can't learn of the failure from it. The old item
// is gone and the one message, which ends with the statement, is the only sign.
TEST_F(ControlHelpersTest, FillComboWithAFailingStatementAddsNoRow) {
    QComboBox combo;
    combo.addItem(QStringLiteral("stare"));
    EXPECT_EQ(core::FillCombo(&combo, kBadSql), 1);
    EXPECT_EQ(combo.count(), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith(kBadSql));
}

TEST_F(ControlHelpersTest, FillComboWithIdsPutsTheIdsBehindTheItems) {
    QComboBox combo;
    combo.addItem(QStringLiteral("stare"), QVariant::fromValue(TId{99}));
    EXPECT_EQ(core::FillComboWithIds(&combo, kIdsAndNames, 2, QStringLiteral("(brak)")), 1);
    EXPECT_EQ(itemTexts(combo),
              QStringList({"(brak)", "Tokarka", "Frezarka", "Wiertarka", "TOKARKA"}));
    // The leading "(brak)" item carries id 0, the same value SelectedId gives when nothing is
    // selected.
    EXPECT_EQ(itemIds(combo), QList<int>({0, 1, 2, 3, 4}));
    EXPECT_EQ(combo.currentText(), "Frezarka");
    EXPECT_EQ(core::SelectedId(&combo), 2);

    // An id that is not there leaves nothing selected.
    core::FillComboWithIds(&combo, kIdsAndNames, 42, QString());
    // A null text for the empty item adds no such item, so the count is the four rows and not
    // five. The five items of the first call are replaced.
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(core::SelectedId(&combo), 0);
}

TEST_F(ControlHelpersTest, FillComboWithIdsWithoutRowsLeavesTheEmptyItem) {
    QComboBox combo;
    core::FillComboWithIds(&combo,
                           QStringLiteral("select ID_MAS, nazwa_mas from MASZYNY where 1 = 0"), 0,
                           QStringLiteral("(brak)"));
    EXPECT_EQ(itemTexts(combo), QStringList({"(brak)"}));
    EXPECT_EQ(core::SelectedId(&combo), 0);
    EXPECT_TRUE(messages.isEmpty());

    // The items end up the same as for a statement without rows; only the message tells the two
    // apart.
    core::FillComboWithIds(&combo, kBadSql, 0, QStringLiteral("(brak)"));
    EXPECT_EQ(itemTexts(combo), QStringList({"(brak)"}));
    EXPECT_EQ(messages.size(), 1);
}

// The special items get the fixed ids "-1" and "-2" and stand before the rows. Success is 0 here,
// while FillCombo and FillComboWithIds return 1.
TEST_F(ControlHelpersTest, FillComboWithComboIdsPutsTheSpecialItemsFirst) {
    QComboBox combo;
    EXPECT_EQ(core::FillComboWithComboIds(&combo, kIdsAndNames, QStringLiteral("3"),
                                          QStringLiteral("Wszystkie"),
                                          QStringLiteral("Wszystkie wg magazynu")),
              0);
    EXPECT_EQ(itemTexts(combo), QStringList({"Wszystkie", "Wszystkie wg magazynu", "Tokarka",
                                             "Frezarka", "Wiertarka", "TOKARKA"}));
    EXPECT_EQ(itemComboIds(combo), QStringList({"-1", "-2", "1", "2", "3", "4"}));
    EXPECT_EQ(core::SelectedComboId(&combo), "3");

    // Leaving out the first special text drops only that item: the second keeps "-2" and does not
    // move up to "-1". A special id can be preselected like that of a row.
    core::FillComboWithComboIds(&combo, kIdsAndNames, QStringLiteral("-2"), QString(),
                                QStringLiteral("Wg magazynu"));
    EXPECT_EQ(itemComboIds(combo), QStringList({"-2", "1", "2", "3", "4"}));
    EXPECT_EQ(core::SelectedComboId(&combo), "-2");
}

// On failure this helper returns -1 and leaves the combo box alone, without adding the special
// items either. FillCombo and FillComboWithIds lose the old items in the same situation.
TEST_F(ControlHelpersTest, FillComboWithComboIdsFailureReportsAndKeepsTheItems) {
    QComboBox combo;
    combo.addItem(QStringLiteral("stare"), QVariant::fromValue(TComboId{QStringLiteral("7")}));
    EXPECT_EQ(core::FillComboWithComboIds(&combo, kBadSql, QString(), QStringLiteral("Wszystkie"),
                                          QString()),
              -1);
    EXPECT_EQ(messages, QStringList({QStringLiteral("Błąd zapytania :\n ") + kBadSql}));
    EXPECT_EQ(itemTexts(combo), QStringList({"stare"}));
}

TEST(ComboSelectors, SelectByIdTakesTheLastMatchAndSkipsOtherItems) {
    QComboBox combo;
    // The data is the string "5" and not a TId, so it must neither match id 5 nor be read back as
    // an id.
    combo.addItem(QStringLiteral("bez id"), QStringLiteral("5"));
    combo.addItem(QStringLiteral("a"), QVariant::fromValue(TId{5}));
    combo.addItem(QStringLiteral("b"), QVariant::fromValue(TId{7}));
    combo.addItem(QStringLiteral("c"), QVariant::fromValue(TId{5}));
    combo.setCurrentIndex(0);
    EXPECT_EQ(core::SelectedId(&combo), 0) << "an item without TId";

    // Id 5 sits at index 1 and index 3, and the later one wins. The return value is the id asked
    // for whether it was found or not: 8 comes back as 8 while the index stays 3, so it can't
    // serve as a success flag.
    EXPECT_EQ(core::SelectById(&combo, 5), 5);
    EXPECT_EQ(combo.currentIndex(), 3);
    EXPECT_EQ(core::SelectById(&combo, 8), 8);
    EXPECT_EQ(combo.currentIndex(), 3) << "no match leaves the selection";
    core::SelectById(&combo, 7);
    EXPECT_EQ(core::SelectedId(&combo), 7);
    combo.setCurrentIndex(-1);
    EXPECT_EQ(core::SelectedId(&combo), 0);
}

TEST(ComboSelectors, SelectByComboIdTakesTheLastMatch) {
    QComboBox combo;
    combo.addItem(QStringLiteral("a"), QVariant::fromValue(TComboId{QStringLiteral("K1")}));
    combo.addItem(QStringLiteral("b"), QVariant::fromValue(TComboId{QStringLiteral("K1")}));
    combo.addItem(QStringLiteral("bez id"));
    // Starts on the item without a TComboId, so reading gives an empty text and the next call has
    // to move the selection, past the first K1 to the second.
    combo.setCurrentIndex(2);
    EXPECT_EQ(core::SelectedComboId(&combo), "");
    EXPECT_EQ(core::SelectByComboId(&combo, QStringLiteral("K1")), 1);
    EXPECT_EQ(combo.currentIndex(), 1);
    core::SelectByComboId(&combo, QStringLiteral("k1"));
    EXPECT_EQ(combo.currentIndex(), 1);
    combo.setCurrentIndex(-1);
    EXPECT_EQ(core::SelectedComboId(&combo), "");
}

// The second text is tried only when the first is not found. When both fail the result is 0 and
// the selection is cleared, unlike SelectById, which keeps it. Letter case is ignored for Polish
// letters too, and a mere beginning such as "Alf" does not match "Alfa".
TEST(ComboSelectors, SelectComboTextFallsBackToTheSecondText) {
    struct Case {
        const char* name;
        QString text;
        QString second;
        int result;
        int index;
    } const cases[] = {
        {"first found", "Beta", "Alfa", 1, 1},   {"letter case aside", "ŁÓDŹ", "", 1, 3},
        {"second found", "Gamma", "Alfa", 1, 0}, {"the empty item as second", "Gamma", "", 1, 2},
        {"none", "Gamma", "Delta", 0, -1},       {"whole texts only", "Alf", "Bet", 0, -1},
    };
    for (const Case& c : cases) {
        QComboBox combo;
        combo.addItems({"Alfa", "Beta", "", "Łódź"});
        // Starting at Beta instead of -1 lets the cases without a match show that the old
        // selection is dropped.
        combo.setCurrentIndex(1);
        EXPECT_EQ(core::SelectComboText(&combo, c.text, c.second), c.result) << c.name;
        EXPECT_EQ(combo.currentIndex(), c.index) << c.name;
    }
}

TEST(SetControlValue, WritesByTheControlsClass) {
    // A null control is accepted and reported with 0; a control that was written gives 1.
    EXPECT_EQ(core::SetControlValue(nullptr, QStringLiteral("x"), core::TD_TEKST), 0);

    QLineEdit edit;
    TXEdit xedit;
    QPlainTextEdit memo;
    EXPECT_EQ(core::SetControlValue(&edit, QStringLiteral("O'Brien"), core::TD_TEKST), 1);
    core::SetControlValue(&xedit, QStringLiteral("12,50"), core::TD_KWOTA);
    core::SetControlValue(&memo, QStringLiteral("linia 1\nlinia 2"), core::TD_TEKST);
    EXPECT_EQ(edit.text(), "O'Brien");
    EXPECT_EQ(xedit.text(), "12,50");
    EXPECT_EQ(memo.toPlainText(), "linia 1\nlinia 2");

    QComboBox combo;
    combo.addItems({"", "Alfa", "Beta"});
    // The text is found with letter case aside: "beta" selects "Beta" at index 2.
    core::SetControlValue(&combo, QStringLiteral("beta"), core::TD_TEKST);
    EXPECT_EQ(combo.currentIndex(), 2);
    core::SetControlValue(&combo, QStringLiteral("Gamma"), core::TD_TEKST);
    EXPECT_EQ(combo.currentIndex(), 0) << "falls back to the empty item";
}

// Texts and ids are crossed on purpose of the check: index 1 has the text "7" and id -1, index 2
// has the id 7. The value "7" therefore lands on 2 when taken as an id and on 1 when taken as a
// text.
TEST(SetControlValue, IdComboBoxSelectsByIdForTheIdKindOnly) {
    TXComboBox combo;
    combo.addItem(QStringLiteral("Tokarka"), QVariant::fromValue(TId{4}));
    combo.addItem(QStringLiteral("7"), QVariant::fromValue(TId{-1}));
    combo.addItem(QStringLiteral("Frezarka"), QVariant::fromValue(TId{7}));
    combo.setCurrentIndex(0);

    core::SetControlValue(&combo, QStringLiteral("7"), core::TD_ID);
    EXPECT_EQ(combo.currentIndex(), 2);
    // An item with id -1 exists, which makes the fallback visible as a selection; without it the
    // call would find no match.
    core::SetControlValue(&combo, QStringLiteral("abc"), core::TD_ID);
    EXPECT_EQ(core::SelectedId(&combo), -1) << "a value that is no number reads as -1";
    // Any other kind selects by text.
    core::SetControlValue(&combo, QStringLiteral("7"), core::TD_CALKOWITA);
    EXPECT_EQ(combo.currentIndex(), 1);

    // A plain combo box never selects by id.
    QComboBox plain;
    plain.addItem(QStringLiteral("a"), QVariant::fromValue(TId{7}));
    plain.addItem(QStringLiteral("b"), QVariant::fromValue(TId{8}));
    plain.setCurrentIndex(0);
    // Id 8 is present at index 1, yet the selection stays at 0, so the id lookup depends on the
    // TXComboBox class as well as on the kind TD_ID.
    core::SetControlValue(&plain, QStringLiteral("8"), core::TD_ID);
    EXPECT_EQ(plain.currentIndex(), 0);
}

TEST(SetControlValue, CheckBoxReadsAYesNo) {
    // An empty value leaves the box as it was, which takes two rows to show, one from each
    // starting state. Numbers count as yes when they are not zero, with a decimal comma allowed:
    // "0,5" ticks the box.
    struct Case {
        QString value;
        bool before;
        bool after;
    } const cases[] = {
        {"True", false, true}, {"false", true, false}, {"-1", false, true}, {"1", false, true},
        {"0", true, false},    {"0,5", false, true},   {"", true, true},    {"", false, false},
    };
    for (const Case& c : cases) {
        QCheckBox box;
        box.setChecked(c.before);
        core::SetControlValue(&box, c.value, core::TD_LOGICZNY);
        EXPECT_EQ(box.isChecked(), c.after) << c.value.toStdString();
    }
    // A text that is neither a yes/no word nor a number raises ConvertError instead of counting as
    // false.
    QCheckBox box;
    EXPECT_THROW(core::SetControlValue(&box, QStringLiteral("tak?"), core::TD_LOGICZNY),
                 core::ConvertError);
}

TEST(SetControlValue, DatePickerTakesAStoredDateOrToday) {
    QDateTimeEdit plain;
    TXDateTimePicker picker;
    picker.setShowCheckBox(true);
    picker.setChecked(false);

    core::SetControlValue(&plain, QStringLiteral("2024-03-05"), core::TD_DATA);
    EXPECT_EQ(plain.date(), QDate(2024, 3, 5));
    // The stored time of day is accepted, and the date is readable from the picker that began
    // unticked.
    core::SetControlValue(&picker, QStringLiteral("2023-12-31 14:30:00"), core::TD_DATA);
    EXPECT_EQ(picker.pickerDate(), QDate(2023, 12, 31));

    // Moves the control to a date far from today, so that the empty value has to change it for the
    // next check to hold.
    plain.setDate(QDate(2000, 1, 1));
    core::SetControlValue(&plain, QString(), core::TD_DATA);
    EXPECT_EQ(plain.date(), platform::clock::Today());

    // This one has the right form but names no real day, as February 2024 has 29 days; the next is
    // not a date at all. Both are refused in the same way.
    EXPECT_THROW(core::SetControlValue(&plain, QStringLiteral("2024-02-30"), core::TD_DATA),
                 core::ConvertError);
    EXPECT_THROW(core::SetControlValue(&plain, QStringLiteral("wczoraj"), core::TD_DATA),
                 core::ConvertError);
}

TEST(DatePickers, SetAndReadWithAndWithoutCheckBox) {
    TXDateTimePicker picker;
    picker.setShowCheckBox(true);

    // Blanks count as an empty value: the tick goes away, the date shown becomes today, and both
    // readers give NULL. The SQL reader must give it without quotes, or it would be a text and not
    // a null.
    core::SetDatePickerValue(&picker, QStringLiteral("  "));
    EXPECT_FALSE(picker.isChecked());
    EXPECT_EQ(picker.pickerDate(), platform::clock::Today());
    EXPECT_EQ(core::DatePickerValue(&picker), "NULL");
    EXPECT_EQ(core::DatePickerSqlValue(&picker), "NULL");

    // A real date ticks the box by itself. The two readers then differ only in the quotes around
    // the date.
    core::SetDatePickerValue(&picker, QStringLiteral("2024-03-05"));
    EXPECT_TRUE(picker.isChecked());
    EXPECT_EQ(core::DatePickerValue(&picker), "2024-03-05");
    EXPECT_EQ(core::DatePickerSqlValue(&picker), "'2024-03-05'");

    // A text that is no date leaves the picker as it was.
    picker.setChecked(false);
    // The box is unticked beforehand because a valid date would tick it. Still finding it unticked
    // shows that the text is converted before the picker is touched.
    EXPECT_THROW(core::SetDatePickerValue(&picker, QStringLiteral("05/03")), core::ConvertError);
    EXPECT_FALSE(picker.isChecked());

    // Without a check box the date is always given.
    TXDateTimePicker bare;
    // No check box is shown on this picker, so its state can't turn the value into NULL. The same
    // goes for a QDateTimeEdit, which has none.
    bare.setDate(QDate(2022, 7, 1));
    EXPECT_EQ(core::DatePickerSqlValue(&bare), "'2022-07-01'");
    QDateTimeEdit plain;
    core::SetDatePickerValue(&plain, QStringLiteral("2021-01-02"));
    EXPECT_EQ(core::DatePickerValue(&plain), "2021-01-02");
    EXPECT_EQ(core::DatePickerSqlValue(&plain), "'2021-01-02'");
}

TEST(FilterKey, DropsTheCharactersThatDisturbSearches) {
    // A dropped key comes back as the null character. The closing bracket, % and _ pass unchanged
    // even though the opening bracket is dropped.
    for (QChar c : QStringLiteral("#'*[^"))
        EXPECT_EQ(core::FilterKey(c), QChar()) << QString(c).toStdString();
    for (QChar c : QStringLiteral("aZ09 ,.-]%_\"ł"))
        EXPECT_EQ(core::FilterKey(c), c) << QString(c).toStdString();
}

TEST(SmallControlHelpers, ZeroIfEmptyCheckedTextDisableWhenChecked) {
    QLineEdit blank, filled;
    // An edit holding only blanks counts as empty. The combo box is made editable so that its text
    // can become "0" without such an item.
    blank.setText(QStringLiteral("   "));
    filled.setText(QStringLiteral("5"));
    QComboBox editable;
    editable.setEditable(true);
    core::ZeroIfEmpty(&blank);
    core::ZeroIfEmpty(&filled);
    core::ZeroIfEmpty(&editable);
    EXPECT_EQ(blank.text(), "0");
    EXPECT_EQ(filled.text(), "5");
    EXPECT_EQ(editable.currentText(), "0");

    QCheckBox box;
    // The first text belongs to the ticked state and the second to the unticked one.
    EXPECT_EQ(core::CheckedText(&box, QStringLiteral("-1"), QStringLiteral("0")), "0");
    box.setChecked(true);
    EXPECT_EQ(core::CheckedText(&box, QStringLiteral("-1"), QStringLiteral("0")), "-1");

    QLineEdit a, b, c, d;
    // The box is still ticked here. Null among the controls is skipped, and c stays enabled
    // because it is not passed. The check box stands fourth in the list, before the last control.
    core::DisableWhenChecked(&a, &b, nullptr, &box, &d);
    EXPECT_FALSE(a.isEnabled());
    EXPECT_FALSE(b.isEnabled());
    EXPECT_TRUE(c.isEnabled());
    EXPECT_FALSE(d.isEnabled());
    box.setChecked(false);
    // With the tick gone the same call enables the controls again, so it has to run after a change
    // in either direction.
    core::DisableWhenChecked(&a, &b, &c, &box, &d);
    EXPECT_TRUE(a.isEnabled() && b.isEnabled() && c.isEnabled() && d.isEnabled());
}

// Blank SQL returns false and keeps the items. A result without the column wynik also returns
// false, but the items are already gone. A failing statement throws DbError with the items kept,
// so the error goes to the caller and not to the messages list.
TEST_F(ControlHelpersTest, DoFillComboReadsTheColumnWynik) {
    QComboBox combo;
    combo.addItem(QStringLiteral("stare"));
    EXPECT_FALSE(core::DoFillCombo(&combo, QStringLiteral("   ")));
    EXPECT_EQ(itemTexts(combo), QStringList({"stare"}));

    EXPECT_TRUE(core::DoFillCombo(
        &combo, QStringLiteral("select kod_mas as wynik from MASZYNY order by kod_mas desc")));
    EXPECT_EQ(itemTexts(combo), QStringList({"M4", "M3", "M2", "M1"}));

    EXPECT_FALSE(core::DoFillCombo(&combo, QStringLiteral("select kod_mas from MASZYNY")));
    EXPECT_EQ(combo.count(), 0);

    combo.addItem(QStringLiteral("stare"));
    EXPECT_THROW(core::DoFillCombo(&combo, kBadSql), platform::db::DbError);
    EXPECT_EQ(itemTexts(combo), QStringList({"stare"}));
}

TEST_F(ControlHelpersTest, ExtraFieldCaptionAndLastChange) {
    // The doubled apostrophe is SQL escaping; the stored code is pole'2.
    exec(
        QStringLiteral("insert into SLOWNIK_POL (kod_spl, nazwa_spl) values "
                       "('pole_1', 'Numer seryjny'), ('pole''2', 'Cudzysłów')"));
    QLabel label;
    label.setObjectName(QStringLiteral("pole_1"));
    EXPECT_TRUE(core::SetExtraFieldCaption(&label));
    EXPECT_EQ(label.text(), "Numer seryjny");
    EXPECT_EQ(label.toolTip(), "Numer seryjny");

    QCheckBox box;
    // The object name is the key looked up in kod_spl. With an apostrophe in it, the lookup works
    // only if the name is escaped in the statement.
    box.setObjectName(QStringLiteral("pole'2"));
    core::SetExtraFieldCaption(&box);
    EXPECT_EQ(box.text(), "Cudzysłów");
    // No dictionary row has this code, so the control gets a fixed placeholder instead of keeping
    // the old caption.
    box.setObjectName(QStringLiteral("pole_3"));
    core::SetExtraFieldCaption(&box);
    EXPECT_EQ(box.text(), "(brak definicji pola)");

    QLabel change;
    change.setText(QStringLiteral("stare"));
    TStringMap row{{"LOGIN_ZM", "jan"}, {"DATA_ZM", "2024-03-05 14:30:00"}};
    core::ShowLastChange(&change, &row);
    EXPECT_EQ(change.text(), "Ostatnie zmiany: jan (2024-03-05 14:30:00) ");
    // Without a date the label is emptied although the login is still in the row. A null row
    // empties it as well, so no text of an earlier record remains.
    row["DATA_ZM"].clear();
    core::ShowLastChange(&change, &row);
    EXPECT_EQ(change.text(), "");
    change.setText(QStringLiteral("stare"));
    core::ShowLastChange(&change, nullptr);
    EXPECT_EQ(change.text(), "");
}

TEST(MinutesToEdits, SplitsIntoTheThreeEdits) {
    // 1500 minutes are one day of 1440 and 60 left, so 1, 1 and 0. For -61 the division rounds
    // towards zero, which gives 0 days, -1 hour and -1 minute, the sign appearing in both parts. A
    // text that is no number counts as 0.
    struct Case {
        QString minutes;
        QString days, hours, mins;
    } const cases[] = {
        {"1500", "1", "1", "0"},
        {"61", "0", "1", "1"},
        {"-61", "0", "-1", "-1"},
        {"abc", "0", "0", "0"},
    };
    for (const Case& c : cases) {
        QLineEdit days, hours, mins;
        core::MinutesToEdits(&days, &hours, &mins, c.minutes);
        EXPECT_EQ(QStringList({days.text(), hours.text(), mins.text()}),
                  QStringList({c.days, c.hours, c.mins}))
            << c.minutes.toStdString();
    }
}

}  // namespace
