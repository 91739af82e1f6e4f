#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <memory>

#include "platform/controls/StoredSpinBox.h"

namespace {

std::unique_ptr<StoredSpinBox> reminderDays() {
    auto box = std::make_unique<StoredSpinBox>();
    box->setRange(0, 999);
    box->show();
    QApplication::setActiveWindow(box.get());
    box->setFocus();
    return box;
}

// A value the box cannot show is shown as the box shows it and saved as read, also after a load
// set the box meanwhile; a value it can show is saved as read too.
TEST(StoredSpinBoxTest, AValueReadIsSavedAsReadUntilTheBoxIsChanged) {
    const struct {
        const char* stored;
        int shown;
    } cases[] = {{"7", 7}, {"1500", 999}, {"3000000000", 999}, {"-5", 0}, {"", 0}, {"abc", 0}};
    const auto box = reminderDays();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        box->showStoredValue(QString::fromLatin1(c.stored));
        EXPECT_EQ(box->value(), c.shown);
        EXPECT_EQ(box->valueToSave(), QString::fromLatin1(c.stored));
        // A value set while a load is open is the load's own, no change.
        {
            const StoredValue::LoadScope load;
            box->setValue(12);
            static_cast<QSpinBox*>(box.get())->setValue(13);
        }
        EXPECT_TRUE(box->showsStoredValue());
        EXPECT_EQ(box->valueToSave(), QString::fromLatin1(c.stored));
    }
    // Shown as the caller says: a year the card cannot show as the current year.
    box->showStoredValue(QStringLiteral("1850"), 25);
    EXPECT_EQ(box->value(), 25);
    EXPECT_EQ(box->valueToSave(), "1850");
    // Nothing held (a new record): the box's own value.
    box->releaseStoredValue();
    EXPECT_EQ(box->valueToSave(), "25");
}

// Every input of the clerk's changes the box: keys typed, the arrow keys, Page Down, the wheel,
// a paste. The value saved is then the one shown.
TEST(StoredSpinBoxTest, EveryInputOfTheClerksIsAChange) {
    const std::pair<const char*, std::function<void(StoredSpinBox*)>> inputs[] = {
        {"typed",
         [](StoredSpinBox* box) {
             box->selectAll();
             QTest::keyClicks(box, QStringLiteral("42"));
         }},
        {"arrow down", [](StoredSpinBox* box) { QTest::keyClick(box, Qt::Key_Down); }},
        {"page down", [](StoredSpinBox* box) { QTest::keyClick(box, Qt::Key_PageDown); }},
        {"wheel",
         [](StoredSpinBox* box) {
             const QPointF at(box->width() / 2.0, box->height() / 2.0);
             QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(box, &wheel);
         }},
        {"paste",
         [](StoredSpinBox* box) {
             QApplication::clipboard()->setText(QStringLiteral("17"));
             box->selectAll();
             QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
         }},
    };
    const auto box = reminderDays();
    for (const auto& [name, input] : inputs) {
        SCOPED_TRACE(name);
        box->showStoredValue(QStringLiteral("1500"));
        ASSERT_EQ(box->value(), 999);
        input(box.get());
        EXPECT_TRUE(box->changedSinceShown());
        EXPECT_EQ(box->valueToSave(), QString::number(box->value()));
        EXPECT_NE(box->value(), 999);
    }
}

// A value the program sets after the load (a handler's) is a change, whoever's pointer sets
// it and even when it is the value shown: the box is then saved as it shows.
TEST(StoredSpinBoxTest, AValueSetAfterTheLoadIsAChange) {
    const std::pair<const char*, std::function<void(StoredSpinBox*)>> sets[] = {
        {"the value shown", [](StoredSpinBox* box) { box->setValue(box->value()); }},
        {"another value", [](StoredSpinBox* box) { box->setValue(5); }},
        {"through the base class",
         [](StoredSpinBox* box) { static_cast<QSpinBox*>(box)->setValue(6); }},
    };
    const auto box = reminderDays();
    for (const auto& [name, set] : sets) {
        SCOPED_TRACE(name);
        box->showStoredValue(QString());
        ASSERT_TRUE(box->showsStoredValue());
        set(box.get());
        EXPECT_TRUE(box->changedSinceShown());
        EXPECT_EQ(box->valueToSave(), QString::number(box->value()));
    }
}

}  // namespace
