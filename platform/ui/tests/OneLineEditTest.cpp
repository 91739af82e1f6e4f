// One-line boxes: line breaks and tabs that reach them, pasted or set, become blanks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QWidget>

#include "platform/ui/OneLineEdit.h"

namespace {

using platform::ui::OneLineText;

TEST(OneLineText, EachBreakAndTabIsOneBlank) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"M-1\r\nTokarka", "M-1 Tokarka"},
        {"M-1\rTokarka", "M-1 Tokarka"},
        {"M-1\nTokarka", "M-1 Tokarka"},
        {"M-1\tTokarka", "M-1 Tokarka"},
        {"\r\n\r\nA\n\rB\t\t", "  A  B  "},
        {"A\xe2\x80\xa8"
         "B\xe2\x80\xa9",
         "A B "},  // line and paragraph separators
        {"Zażółć gęślą", "Zażółć gęślą"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OneLineText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Any line edit of the application shown gets the validator: a paste with Ctrl+V or through
// the context menu's slot, a drop or a set text all end on one line, the cursor after what
// was pasted. A box with a validator of its own keeps it.
TEST(OneLineEdit, EveryShownLineEditKeepsItsTextOnOneLine) {
    QWidget window;
    auto* plain = new QLineEdit(&window);
    auto* number = new QLineEdit(&window);
    auto* numbers = new QIntValidator(&window);
    number->setValidator(numbers);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    window.show();
    QApplication::processEvents();

    EXPECT_EQ(number->validator(), numbers);
    for (QLineEdit* edit : {plain, combo->lineEdit()}) {
        ASSERT_NE(edit->validator(), nullptr);
        edit->setText(QStringLiteral("[]"));
        edit->setCursorPosition(1);
        QApplication::clipboard()->setText(QStringLiteral("A-1\r\nTokarka\tCNC\n"));
        edit->paste();
        EXPECT_EQ(edit->text(), QStringLiteral("[A-1 Tokarka CNC ]"));
        EXPECT_EQ(edit->cursorPosition(), 17);
        edit->setText(QStringLiteral("a\r\nb"));
        EXPECT_EQ(edit->text(), QStringLiteral("a b"));
    }
    // The number box refuses the text whole, as it did.
    number->setText(QStringLiteral("12"));
    number->end(false);
    QApplication::clipboard()->setText(QStringLiteral("3\r\n4"));
    number->paste();
    EXPECT_EQ(number->text(), QStringLiteral("12"));
}

}  // namespace
