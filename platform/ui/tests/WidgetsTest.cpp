/*
 * Checks several independent pieces of the widget layer: colour conversion, Enter and Esc
 * handling, the centring of a button bar, a flat button's mnemonic and a gradient's end colours.
 * The key, bar and gradient checks run over tables of cases, the last two as parameterised tests.
 * The colour conversion is checked on its own and then used to build the bar and the gradient
 * panel.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/GradientPanel.h"

namespace {

using namespace platform::ui;

TEST(FormStyle, WindowsColourValuesHaveRedInTheLowestByte) {
    // 15391696 is 0xEADBD0: the lowest byte 0xD0 gives red 208, the middle 0xDB green 219 and the
    // highest 0xEA blue 234.
    EXPECT_EQ(winColor(15391696), QColor(208, 219, 234));
    EXPECT_EQ(winColor(9988927), QColor(63, 107, 152));
    EXPECT_EQ(winColor(0x0000FF), QColor(255, 0, 0));
}

// Enter and Esc run the dialog's buttons; given the form, only while no control of it has
// the focus (a key typed in a control stays the control's).
TEST(FormStyle, OkAndCancelKeysOnlyReachTheFormWhenAsked) {
    QWidget form;
    auto* edit = new QLineEdit(&form);
    form.show();
    // Keyboard focus goes only to a widget of the active window, and the cases below depend on
    // where it is.
    form.activateWindow();
    QApplication::processEvents();
    const struct {
        bool controlFocused;
        bool onlyForm;
        int key;
        const char* ran;  // "ok", "cancel" or "" (the key not taken)
    } cases[] = {
        {false, true, Qt::Key_Return, "ok"},     {false, true, Qt::Key_Enter, "ok"},
        {false, true, Qt::Key_Escape, "cancel"}, {false, true, Qt::Key_A, ""},
        {true, true, Qt::Key_Return, ""},        {true, true, Qt::Key_Escape, ""},
        {true, false, Qt::Key_Return, "ok"},     {true, false, Qt::Key_Escape, "cancel"},
        {false, false, Qt::Key_Tab, ""},
    };
    for (const auto& c : cases) {
        if (c.controlFocused)
            edit->setFocus();
        else
            form.setFocus();
        QApplication::processEvents();
        // Stops the test if the focus did not arrive, since the case would then check another
        // situation. The cast gives both branches of the conditional one pointer type.
        ASSERT_EQ(QApplication::focusWidget(),
                  c.controlFocused ? static_cast<QWidget*>(edit) : &form);
        QString ran;
        // The event is handed straight to the function and not sent to a widget, so only the
        // function's own decision is seen.
        QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier);
        const bool taken = handleOkCancelKeys(
            &event, [&ran] { ran = QStringLiteral("ok"); },
            [&ran] { ran = QStringLiteral("cancel"); }, c.onlyForm ? &form : nullptr);
        EXPECT_EQ(ran, QLatin1String(c.ran)) << c.key << " " << c.controlFocused;
        // The answer must be true exactly when one of the two actions ran, so that a caller can
        // pass on a key that was not taken.
        EXPECT_EQ(taken, !ran.isEmpty()) << c.key << " " << c.controlFocused;
    }
}

// Buttons are 80 wide and 10 apart. One alone starts at (447 - 80) / 2 = 183.5; two take 170, so
// they start at (447 - 170) / 2 = 138.5 and 90 further on.
struct BarCase {
    bool leftShown;
    int visibleButtons;
    QList<int> expectedLefts;  // of the visible buttons, on a bar 447 pixels wide
};

class ButtonBarTest : public ::testing::TestWithParam<BarCase> {};

// The visible buttons stay centred on the bar, whatever stands at its left edge.
TEST_P(ButtonBarTest, VisibleButtonsAreCentred) {
    const BarCase& c = GetParam();
    QWidget window;
    window.resize(447, 41);
    // Declared after its parent window, so it is destroyed first and the window does not delete it
    // a second time.
    TButtonBar bar(winColor(9988927), 41, &window);
    bar.resize(447, 41);
    auto* left = new QLabel(QStringLiteral("więcej..."));
    bar.addLeftWidget(left, Qt::AlignBottom);
    left->setVisible(c.leftShown);
    QList<TFlatButton*> buttons{bar.addButton(QStringLiteral("sbOK"), QStringLiteral("Tak")),
                                bar.addButton(QStringLiteral("sbAnuluj"), QStringLiteral("Nie"))};
    // Hidden explicitly before the window is shown, because show() reveals only children that were
    // not hidden this way.
    for (int i = c.visibleButtons; i < buttons.size(); ++i)
        buttons[i]->hide();
    window.show();
    QApplication::processEvents();

    for (int i = 0; i < c.visibleButtons; ++i) {
        // The exact centre falls on half a pixel, so a difference of 1 is allowed for rounding
        // either way.
        EXPECT_NEAR(buttons[i]->x(), c.expectedLefts[i], 1) << i;
        EXPECT_EQ(buttons[i]->size(), QSize(80, 30));
    }
    if (c.leftShown) {
        EXPECT_EQ(left->x(), 5);
    }
}

// The expected positions are the same with and without the left label, which proves that the label
// does not push the buttons aside.
INSTANTIATE_TEST_SUITE_P(ButtonBar, ButtonBarTest,
                         ::testing::Values(BarCase{true, 1, {183}}, BarCase{true, 2, {138, 228}},
                                           BarCase{false, 1, {183}},
                                           BarCase{false, 2, {138, 228}}));

TEST(FlatButton, TakesNoFocusAndTurnsItsMnemonicIntoAShortcut) {
    TFlatButton button(QStringLiteral("&Zatwierdź"), QIcon());
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(button.shortcut(), QKeySequence(Qt::ALT | Qt::Key_Z));
    // The mnemonic's ampersand takes no room.
    TFlatButton plain(QStringLiteral("Zatwierdź"), QIcon());
    EXPECT_EQ(button.sizeHint(), plain.sizeHint());
}

// The two pixels lie in opposite corners, so a gradient along the wrong axis fails: run
// horizontally, the vertical case's start pixel {99, 0} would have the end colour.
struct GradientCase {
    Qt::Orientation orientation;
    QPoint startPixel;
    QPoint endPixel;
};

class GradientPanelTest : public ::testing::TestWithParam<GradientCase> {};

TEST_P(GradientPanelTest, RunsFromTheStartColourToTheEndColour) {
    const GradientCase& c = GetParam();
    TGradientPanel panel(Qt::white, winColor(14005919));
    panel.setOrientation(c.orientation);
    panel.resize(100, 100);
    // grab() renders the panel into a pixmap without showing it.
    const QImage image = panel.grab().toImage();
    // Compared without tolerance: the outermost pixels must carry the two given colours exactly.
    EXPECT_EQ(QColor(image.pixel(c.startPixel)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(c.endPixel)), winColor(14005919));
}

INSTANTIATE_TEST_SUITE_P(GradientPanel, GradientPanelTest,
                         ::testing::Values(GradientCase{Qt::Vertical, {99, 0}, {0, 99}},
                                           GradientCase{Qt::Horizontal, {0, 99}, {99, 0}}));

}  // namespace
