#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTimeEdit>

#include "platform/ui/CheckDatePicker.h"

namespace {

using platform::ui::TCheckDatePicker;

// A picker showing 2024-03-05, ticked, with every announced value recorded.
class CheckDatePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    EXPECT_EQ(picker.date(), QDate::currentDate());
    EXPECT_EQ(picker.displayFormat(), QStringLiteral("yyyy-MM-dd"));
}

TEST_F(CheckDatePickerTest, UntickedPickerHasNoDateAndKeepsShowingItsLastOne) {
    picker.setChecked(false);
    EXPECT_TRUE(picker.date().isNull());
    EXPECT_FALSE(picker.dateTime().isValid());
    EXPECT_FALSE(picker.dateEdit()->isEnabled());
    EXPECT_EQ(picker.pickerDate(), march5);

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

    picker.setDate(june1);
    EXPECT_TRUE(picker.isChecked());
    EXPECT_EQ(picker.date(), june1);
    // One announcement per change of the value, none for the edit's intermediate state.
    EXPECT_EQ(announced, QList<QDate>({QDate(), june1}));
}

TEST_F(CheckDatePickerTest, DateShownWhileUntickedChangesNoValue) {
    picker.setChecked(false);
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
    picker.setChecked(false);
    picker.setShowCheckBox(false);
    EXPECT_TRUE(picker.checkBox()->isHidden());
    EXPECT_TRUE(picker.isChecked());
    EXPECT_TRUE(picker.dateEdit()->isEnabled());
    EXPECT_EQ(picker.date(), march5);

    picker.setChecked(false);
    picker.setDate(QDate());
    EXPECT_EQ(picker.date(), march5);
    EXPECT_EQ(announced, QList<QDate>({QDate(), march5}));
}

}  // namespace
