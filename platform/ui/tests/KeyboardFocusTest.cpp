// The keyboard's way through a window: Tab moves on from a memo without typing into it, a
// scroll area is no stop, a date picker's tick and date are reached both ways, and a list, a
// push button, a tick, a choice and a tool button show their focus, plainly.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdlib>
#include <vector>

#include "platform/ui/CheckDatePicker.h"
#include "platform/ui/DateEdit.h"
#include "tests/support/PixelChange.h"

namespace {

using platform::ui::TCheckDatePicker;

// A window of a box, a memo, a text edit, a picker and a page in a scroll area holding a box,
// a list and two buttons.
class KeyboardFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* widget : std::initializer_list<QWidget*>{first, memo, text, picker})
            layout->addWidget(widget);
        auto* page = new QWidget;
        auto* inner = new QVBoxLayout(page);
        for (QWidget* widget : std::initializer_list<QWidget*>{inside, list, one, two})
            inner->addWidget(widget);
        scroll->setWidget(page);
        layout->addWidget(scroll);
        memo->setPlainText(QStringLiteral("stary"));
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }

    // The focus after each of count presses of key (Tab or Shift+Tab) from the first box.
    std::vector<QWidget*> presses(int count, bool forward) {
        first->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> stops;
        for (int i = 0; i < count; ++i) {
            if (forward)
                QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
            else
                QTest::keyClick(window.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
            stops.push_back(QApplication::focusWidget());
        }
        return stops;
    }

    QDialog window;
    QLineEdit* first = new QLineEdit;
    QPlainTextEdit* memo = new QPlainTextEdit;
    QTextEdit* text = new QTextEdit;
    TCheckDatePicker* picker = new TCheckDatePicker;
    QScrollArea* scroll = new QScrollArea;
    QLineEdit* inside = new QLineEdit;
    QTreeWidget* list = new QTreeWidget;
    QPushButton* one = new QPushButton(QStringLiteral("Jeden"));
    QPushButton* two = new QPushButton(QStringLiteral("Dwa"));
};

// Tab goes round every control once, in order, typing nothing, and Shift+Tab goes round
// backwards; the picker's focus goes to its date, or its tick while the date is off.
TEST_F(KeyboardFocusTest, TabGoesRoundEveryControlBothWaysTypingNothing) {
    const std::vector<QWidget*> round = {
        memo, text, picker->checkBox(), picker->dateEdit(), inside, list, one, two, first};
    EXPECT_EQ(presses(9, true), round);
    const std::vector<QWidget*> back(round.rbegin() + 1, round.rend());
    EXPECT_EQ(presses(8, false), back);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("stary"));
    EXPECT_TRUE(text->toPlainText().isEmpty());

    picker->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), picker->dateEdit());
    picker->setChecked(false);
    first->setFocus();
    picker->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), picker->checkBox());
    // The date off, Tab passes from the tick on.
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), inside);
}

// A list and a push button look otherwise with the focus than without it: the list even empty,
// the first button also while it is the window's default one.
TEST_F(KeyboardFocusTest, AListAndAButtonShowTheirFocus) {
    window.setAttribute(Qt::WA_KeyboardFocusChange);
    for (QWidget* control : std::initializer_list<QWidget*>{list, one}) {
        SCOPED_TRACE(control->metaObject()->className());
        control->setFocus(Qt::TabFocusReason);
        const QImage focused = control->grab().toImage();
        first->setFocus(Qt::TabFocusReason);
        EXPECT_NE(control->grab().toImage(), focused);
    }
}

// A tick, a choice and a tool button (a grid's corner button "…") show their focus plainly, not
// as the platform's faint outline: a frame round them in the highlight's colour.
TEST(FocusShownTest, ATickAChoiceAndAToolButtonShowTheirFocusPlainly) {
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit;
    auto* tick = new QCheckBox(QStringLiteral("Aktywny"));
    auto* choice = new QRadioButton(QStringLiteral("Maszyny"));
    auto* corner = new QToolButton;
    corner->setText(QStringLiteral("…"));
    corner->setAutoRaise(true);
    corner->setFocusPolicy(Qt::TabFocus);
    for (QWidget* widget : std::initializer_list<QWidget*>{before, tick, choice, corner})
        layout->addWidget(widget);
    window.show();
    window.activateWindow();
    window.setAttribute(Qt::WA_KeyboardFocusChange);
    QApplication::processEvents();
    for (QWidget* control : std::initializer_list<QWidget*>{tick, choice, corner}) {
        SCOPED_TRACE(control->metaObject()->className());
        control->setFocus(Qt::TabFocusReason);
        const QImage focused = control->grab().toImage();
        before->setFocus(Qt::TabFocusReason);
        EXPECT_GE(zelmtest::LargestPixelChange(control->grab().toImage(), focused), 300);
    }
}

}  // namespace
