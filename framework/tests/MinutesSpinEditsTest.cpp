#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <memory>

#include "framework/EditorControls.h"
#include "platform/controls/StoredSpinBox.h"

namespace {

// The days, hours and minutes boxes of an editor, the days up to 999.
struct TimeBoxes {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    StoredSpinBox* days = NewSpinEdit(form.get(), "seDp", 999);
    StoredSpinBox* hours = NewSpinEdit(form.get(), "seGp", 23);
    StoredSpinBox* minutes = NewSpinEdit(form.get(), "seMp", 59);

    QString toSave() const { return SpinEditsToMinutes(days, hours, minutes); }
};

void pressUp(QWidget* box) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
}

// A stored time is saved as read while nothing changes any of the three boxes, also one the
// boxes cannot show; a box changed after the load (by the clerk or a handler) gives its value
// and the others their parts as read.
TEST(MinutesSpinEditsTest, AStoredTimeIsSavedAsReadUnlessTheClerkChangesABox) {
    const struct {
        const char* stored;
        int days, hours, minutes;
        const char* afterMinutes30;  // a handler sets the minutes to 30
        const char* afterHourUp;     // the clerk raises the hours by one
    } cases[] = {
        {"1441", 1, 0, 1, "1470", "1501"},
        // 1388 days, 21 hours and 20 minutes: the days box stops at 999.
        {"2000000", 999, 21, 20, "2000010", "2000060"},
        {"3000000000", 999, 8, 0, "3000000030", "3000000060"},
        {"", 0, 0, 0, "30", "60"},
        {"-5", 0, 0, 0, "30", "60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TimeBoxes boxes;
        MinutesToSpinEdits(boxes.days, boxes.hours, boxes.minutes, QString::fromLatin1(c.stored));
        EXPECT_EQ(boxes.days->value(), c.days);
        EXPECT_EQ(boxes.hours->value(), c.hours);
        EXPECT_EQ(boxes.minutes->value(), c.minutes);
        // The load's sets count for nothing: the time is saved as read.
        EXPECT_EQ(boxes.toSave(), QString::fromLatin1(c.stored));
        // A handler setting a box after the load is a change: that box gives its value, the
        // others their parts as read.
        boxes.minutes->setValue(30);
        EXPECT_EQ(boxes.toSave(), QString::fromLatin1(c.afterMinutes30));
        boxes.minutes->setValue(c.minutes);
        pressUp(boxes.hours);
        EXPECT_EQ(boxes.toSave(), QString::fromLatin1(c.afterHourUp));
    }
}

// A new record holds nothing: the boxes give what they show.
TEST(MinutesSpinEditsTest, ANewRecordSavesWhatTheBoxesShow) {
    TimeBoxes boxes;
    boxes.days->setValue(2);
    boxes.hours->setValue(3);
    boxes.minutes->setValue(4);
    EXPECT_EQ(boxes.toSave(), "3064");
}

}  // namespace
