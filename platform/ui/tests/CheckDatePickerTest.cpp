/*
 * Checks a date picker that pairs a tick box with a date edit: the tick decides whether the picker
 * has a value, while the edit keeps a date to show either way. The fixture's tests start from a
 * fixed date and drive the picker through its setters, its two child controls or synthesised mouse
 * and key events. They then compare the value and, in most cases, the exact sequence of
 * dateChanged announcements, where a null QDate marks the loss of the value.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "platform/clock/ProgramClock.h"
#include "platform/ui/CheckDatePicker.h"

namespace {

using platform::ui::TCheckDatePicker;

// A picker showing 2024-03-05, ticked, with every announced value recorded.
class CheckDatePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the connection is made, so this first change is not recorded and each test
        // starts with an empty list.
        picker.setDate(march5);
        QObject::connect(&picker, &TCheckDatePicker::dateChanged,
                         [this](const QDate& date) { announced.append(date); });
    }

    const QDate march5{2024, 3, 5};
    const QDate june1{2024, 6, 1};
    TCheckDatePicker picker;
    QList<QDate> announced;
};

TEST(CheckDatePicker, StartsTickedOnToday) {
    TCheckDatePicker picker;
    EXPECT_TRUE(picker.isChecked());
    EXPECT_EQ(picker.date(), platform::clock::Today());
    EXPECT_EQ(picker.displayFormat(), QStringLiteral("yyyy-MM-dd"));
}

TEST_F(CheckDatePickerTest, UntickedPickerHasNoDateAndKeepsShowingItsLastOne) {
    picker.setChecked(false);
    EXPECT_TRUE(picker.date().isNull());
    EXPECT_FALSE(picker.dateTime().isValid());
    EXPECT_FALSE(picker.dateEdit()->isEnabled());
    // pickerDate() answers what the edit shows whatever the tick says, whereas date() is null
    // while unticked.
    EXPECT_EQ(picker.pickerDate(), march5);

    // Clicks the inner box, as a user would, instead of calling setChecked(); the value returns
    // from the date the edit kept.
    picker.checkBox()->click();
    EXPECT_TRUE(picker.isChecked());
    EXPECT_TRUE(picker.dateEdit()->isEnabled());
    EXPECT_EQ(picker.date(), march5);
    EXPECT_EQ(announced, QList<QDate>({QDate(), march5}));
}

TEST_F(CheckDatePickerTest, SettingADateTicksAndANullDateUnticks) {
    picker.setDate(QDate());
    EXPECT_FALSE(picker.isChecked());
    EXPECT_EQ(picker.pickerDate(), march5);

    // Both the tick and the shown date change here. Ticking alone would make the value 2024-03-05
    // for a moment, and that must not be announced.
    picker.setDate(june1);
    EXPECT_TRUE(picker.isChecked());
    EXPECT_EQ(picker.date(), june1);
    // One announcement per change of the value, none for the edit's intermediate state.
    EXPECT_EQ(announced, QList<QDate>({QDate(), june1}));
}

TEST_F(CheckDatePickerTest, DateShownWhileUntickedChangesNoValue) {
    picker.setChecked(false);
    // The value is null before and after this call, so nothing is announced; the new date counts
    // only once the tick returns, as 2024-06-01 and not the earlier 2024-03-05.
    picker.setPickerDate(june1);
    EXPECT_TRUE(picker.date().isNull());
    EXPECT_EQ(announced, QList<QDate>({QDate()}));
    picker.setChecked(true);
    EXPECT_EQ(picker.date(), june1);
    EXPECT_EQ(announced, QList<QDate>({QDate(), june1}));
}

TEST_F(CheckDatePickerTest, EditingTheDateWhileTickedIsAnnounced) {
    picker.dateEdit()->setDate(june1);
    EXPECT_EQ(picker.date(), june1);
    EXPECT_EQ(announced, QList<QDate>({june1}));
}

TEST_F(CheckDatePickerTest, WithoutCheckBoxThePickerAlwaysHasADate) {
    // Unticked first, so that removing the box has to put the tick back; that accounts for the
    // null date and then 2024-03-05 in the list at the end.
    picker.setChecked(false);
    picker.setShowCheckBox(false);
    // isHidden() tells an explicit hide even though the picker itself is not shown; isVisible()
    // would be false in either case.
    EXPECT_TRUE(picker.checkBox()->isHidden());
    EXPECT_TRUE(picker.isChecked());
    EXPECT_TRUE(picker.dateEdit()->isEnabled());
    EXPECT_EQ(picker.date(), march5);

    // With no box to tick again, both ways of taking the date away are ignored and announce
    // nothing.
    picker.setChecked(false);
    picker.setDate(QDate());
    EXPECT_EQ(picker.date(), march5);
    EXPECT_EQ(announced, QList<QDate>({QDate(), march5}));
}

// A click into the year, month or day selects that field, so that typed digits replace it;
// a day the month does not have is still refused.
TEST_F(CheckDatePickerTest, AClickSelectsTheFieldAndTypedDigitsReplaceIt) {
    picker.show();
    QDateTimeEdit* edit = picker.dateEdit();
    // The line edit is looked up as a child because QAbstractSpinBox keeps its lineEdit() accessor
    // protected.
    auto* line = edit->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    // Characters count from 0 in "2024-03-05": 1 falls in the year, 6 in the month and 9 in the
    // day.
    const auto clickAndType = [&](int character, const QString& digits) {
        // The middle of the character'th character of "2024-03-05".
        const QFontMetrics metrics(line->font());
        const int x = line->contentsRect().left() + 2 +
                      metrics.horizontalAdvance(line->text().left(character)) +
                      metrics.horizontalAdvance(line->text().at(character)) / 2;
        const QPoint at(x, line->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, line->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // The last button argument is the state after the event, so a release of the only held
        // button passes NoButton where the press passes LeftButton.
        QMouseEvent release(QEvent::MouseButtonRelease, at, line->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(line, &press);
        QApplication::sendEvent(line, &release);
        QApplication::processEvents();
        for (const QChar digit : digits) {
            // Qt's digit key codes are consecutive, so '7' gives Key_0 + 7, which is Key_7; the
            // text argument carries the character itself.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + digit.digitValue(), Qt::NoModifier,
                          QString(digit));
            QApplication::sendEvent(edit, &key);
        }
    };
    clickAndType(1, QStringLiteral("1985"));
    EXPECT_EQ(picker.date(), QDate(1985, 3, 5));
    // Each step builds on the one before: 1985-03-05 becomes 1985-03-17, then 1985-02-17.
    clickAndType(9, QStringLiteral("17"));
    EXPECT_EQ(picker.date(), QDate(1985, 3, 17));
    clickAndType(6, QStringLiteral("02"));
    EXPECT_EQ(picker.date(), QDate(1985, 2, 17));
    // February 1985 has 28 days, so 31 cannot stand. Only a valid date still in February is
    // required, not a particular day.
    clickAndType(9, QStringLiteral("31"));
    EXPECT_TRUE(picker.date().isValid());
    EXPECT_EQ(picker.date().month(), 2);
}

}  // namespace
