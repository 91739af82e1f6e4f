/*
 * Checks a panel of captioned buttons that are addressed by index and sorted into numbered groups,
 * where a non-zero group keeps at most one button pressed. The fixture fills the panel from a
 * table and records the index of each announced click, which lets the tests tell a click from a
 * change made in code. The rest covers disabling, hiding and the single width the buttons share.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/ui/FlatButton.h"
#include "platform/ui/SideButtonPanel.h"

namespace {

using platform::ui::TSideButtonPanel;

// A row's position in the table is the index its button is expected to get. The caption is UTF-8,
// and group 0 means that the button never stays pressed.
struct ButtonCase {
    const char* caption;
    int group;
};

// Four buttons of the one pressed-at-a-time group, one of a second group and one that
// never stays pressed.
const ButtonCase kButtons[] = {
    {"Maszyny", 1}, {"Pracownicy", 1}, {"Deklaracja\nZgodności", 1},
    {"Naprawy", 1}, {"Widok", 2},      {"Wyjście", 0},
};

class SideButtonPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const ButtonCase& c : kButtons)
            indexes.append(panel.addButton(QString::fromUtf8(c.caption), QIcon(), c.group));
        QObject::connect(&panel, &TSideButtonPanel::clicked,
                         [this](int index) { clickedIndexes.append(index); });
    }

    TSideButtonPanel panel;
    QList<int> indexes;
    QList<int> clickedIndexes;
};

TEST_F(SideButtonPanelTest, ButtonsAreAddressedByTheOrderOfAdding) {
    EXPECT_EQ(indexes, QList<int>({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(panel.count(), 6);
    for (int i = 0; i < panel.count(); ++i) {
        EXPECT_EQ(panel.buttonCaption(i), QString::fromUtf8(kButtons[i].caption)) << i;
        EXPECT_EQ(panel.groupIndex(i), kButtons[i].group) << i;
    }
    // No hint was set, so the caption serves as one, with its line break turned into a blank.
    EXPECT_EQ(panel.buttonHint(2), QStringLiteral("Deklaracja Zgodności"));
    // Valid indexes run from 0 to 5; one past the end and a negative one both answer null.
    EXPECT_EQ(panel.button(6), nullptr);
    EXPECT_EQ(panel.button(-1), nullptr);

    panel.setButtonCaption(1, QStringLiteral("Wiadomości (3)"));
    panel.setButtonHint(1, QStringLiteral("Wiadomości"));
    EXPECT_EQ(panel.buttonCaption(1), QStringLiteral("Wiadomości (3)"));
    EXPECT_EQ(panel.buttonHint(1), QStringLiteral("Wiadomości"));
}

TEST_F(SideButtonPanelTest, ClickAnnouncesTheIndexAndKeepsOneButtonOfTheGroupPressed) {
    // Buttons 2 and 0 are both in group 1, so the second click releases the first; the clicks on 4
    // and 5 leave group 1 alone.
    panel.button(2)->click();
    panel.button(0)->click();
    panel.button(4)->click();
    panel.button(5)->click();

    EXPECT_EQ(clickedIndexes, QList<int>({2, 0, 4, 5}));
    EXPECT_EQ(panel.pressedButton(1), 0);
    EXPECT_FALSE(panel.isPressed(2));
    // The second group keeps its own pressed button; a group-0 button never stays pressed.
    EXPECT_EQ(panel.pressedButton(2), 4);
    EXPECT_FALSE(panel.isPressed(5));
}

TEST_F(SideButtonPanelTest, MarkingAButtonPressedReleasesItsGroupAndAnnouncesNothing) {
    // -1 means that no button of the group is pressed, which is how a new panel starts.
    EXPECT_EQ(panel.pressedButton(1), -1);
    panel.setPressed(3);
    EXPECT_EQ(panel.pressedButton(1), 3);
    panel.setPressed(1);
    EXPECT_EQ(panel.pressedButton(1), 1);
    EXPECT_FALSE(panel.isPressed(3));
    // Button 5 is in group 0, so marking it has no lasting effect.
    panel.setPressed(5);
    EXPECT_FALSE(panel.isPressed(5));
    EXPECT_TRUE(clickedIndexes.isEmpty());
}

TEST_F(SideButtonPanelTest, DisabledButtonIsNotClickedAndHiddenButtonTakesNoRoom) {
    panel.setButtonEnabled(3, false);
    EXPECT_FALSE(panel.isButtonEnabled(3));
    panel.button(3)->click();
    EXPECT_TRUE(clickedIndexes.isEmpty());
    panel.setButtonEnabled(3, true);
    // The same call now announces 3, which shows that the silence before came from the button
    // being disabled.
    panel.button(3)->click();
    EXPECT_EQ(clickedIndexes, QList<int>({3}));

    panel.setButtonVisible(1, false);
    EXPECT_FALSE(panel.isButtonVisible(1));
    // The panel has not been shown yet, so this answers the button's own setting and not whether
    // it can be seen on the screen.
    EXPECT_TRUE(panel.isButtonVisible(2));
    panel.resize(112, 400);
    panel.show();
    QApplication::processEvents();
    // With button 1 hidden, the steps from 0 to 2 and from 2 to 3 must be equal; a gap kept for
    // button 1 would make the first step larger.
    EXPECT_EQ(panel.button(2)->y() - panel.button(0)->y(),
              panel.button(3)->y() - panel.button(2)->y());

    panel.setButtonVisible(1, true);
    QApplication::processEvents();
    EXPECT_TRUE(panel.button(1)->isVisible());
    EXPECT_GT(panel.button(2)->y(), panel.button(1)->y());
}

TEST_F(SideButtonPanelTest, ButtonsShareOneWidthThatFitsTheWidestCaption) {
    // The set width is a lower bound that a wide caption may exceed, while the height of 40 is
    // taken exactly.
    panel.setButtonSize(QSize(60, 40));
    panel.setButtonIconSize(QSize(16, 16));
    const int width = panel.button(0)->width();
    EXPECT_GE(width, 60);
    for (int i = 0; i < panel.count(); ++i) {
        EXPECT_EQ(panel.button(i)->size(), QSize(width, 40)) << i;
        EXPECT_GE(width, panel.button(i)->sizeHint().width()) << i;
        EXPECT_EQ(panel.button(i)->iconSize(), QSize(16, 16)) << i;
    }

    // A longer caption widens every button, the hidden ones too.
    panel.setButtonVisible(4, false);
    const int longer = panel.addButton(QStringLiteral("Rejestr Roboczogodzin i Zestawienia"));
    const int wider = panel.button(longer)->width();
    EXPECT_GT(wider, width);
    // The new caption is now the widest, so the shared width equals its size hint with nothing
    // added.
    EXPECT_EQ(panel.button(longer)->sizeHint().width(), wider);
    for (int i = 0; i < panel.count(); ++i)
        EXPECT_EQ(panel.button(i)->width(), wider) << i;

    // A short bar never narrows below the set width.
    TSideButtonPanel narrow;
    // No size is set on this panel, so its one-letter button gets the default of 108 by 32.
    narrow.addButton(QStringLiteral("A"));
    EXPECT_EQ(narrow.button(0)->size(), QSize(108, 32));
}

}  // namespace
