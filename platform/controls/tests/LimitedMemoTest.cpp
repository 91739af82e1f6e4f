#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>

#include "platform/controls/LimitedMemo.h"

namespace {

void paste(LimitedMemo& memo, const QString& text) {
    QApplication::clipboard()->setText(text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(&memo, &press);
}

void press(LimitedMemo& memo, Qt::Key key, const QString& text) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&memo, &event);
}

void select(LimitedMemo& memo, int from, int to) {
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
}

// A paste keeps what fits where the cursor stands, over the selection; the text already
// there stays whole and the cursor ends after what went in.
TEST(LimitedMemo, APasteKeepsWhatFitsAtTheCursor) {
    struct Case {
        const char* name;
        QString before;
        int from, to;  // the selection (or the cursor when equal)
        QString pasted;
        QString after;
        int cursor;
    };
    const Case cases[] = {
        {"empty box, short text", "", 0, 0, "Łódź 'ó'\n", "Łódź 'ó'\n", 9},
        {"empty box, too long", "", 0, 0, "0123456789ABC", "0123456789", 10},
        {"middle", "abcdef", 2, 2, "123456789", "ab1234cdef", 6},
        {"start", "abcdef", 0, 0, "123456789", "1234abcdef", 4},
        {"over a selection", "abcdefghij", 2, 5, "123456789", "ab123fghij", 5},
        {"full box", "abcdefghij", 3, 3, "X", "abcdefghij", 3},
        {"full box, whole selected", "abcdefghij", 0, 10, "x'y", "x'y", 3},
        {"nothing pasted", "abc", 1, 1, "", "abc", 1},
        {"tabs and line breaks", "", 0, 0, "a\tb\r\nc\nd", "a\tb\nc\nd", 7},
        {"NUL dropped", "", 0, 0, QString("a") + QChar(0) + "b", "ab", 2},
        {"a pair is not split", "abcdefgh", 8, 8, QString("x") + QChar(0xD83D) + QChar(0xDE00),
         "abcdefghx", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LimitedMemo memo(10, nullptr);
        memo.setPlainText(c.before);
        select(memo, c.from, c.to);
        paste(memo, c.pasted);
        EXPECT_EQ(memo.toPlainText(), c.after);
        EXPECT_EQ(memo.textCursor().position(), c.cursor);
        EXPECT_LE(memo.length(), 10);
    }
}

// A key that would pass the limit is refused; keys that change no length or shorten the text
// still work, and Tab still leaves a box where it moves the focus.
TEST(LimitedMemo, AFullBoxRefusesAKeyThatWouldPassTheLimit) {
    LimitedMemo memo(5, nullptr);
    memo.setPlainText(QStringLiteral("abcd"));
    memo.moveCursor(QTextCursor::End);
    press(memo, Qt::Key_Z, QStringLiteral("ż"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("abcdż"));
    for (const auto& [key, text] : {std::pair{Qt::Key_X, QStringLiteral("x")},
                                    std::pair{Qt::Key_Return, QStringLiteral("\r")},
                                    std::pair{Qt::Key_Tab, QStringLiteral("\t")}}) {
        press(memo, key, text);
        EXPECT_EQ(memo.toPlainText(), QStringLiteral("abcdż")) << text.toStdString();
    }
    // Over a selection the key replaces it.
    select(memo, 0, 1);
    press(memo, Qt::Key_Q, QStringLiteral("q"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("qbcdż"));
    press(memo, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("bcdż"));
    press(memo, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("\nbcdż"));

    // Without a limit nothing is refused.
    LimitedMemo free;
    free.setPlainText(QString(30000, QLatin1Char('a')));
    paste(free, QStringLiteral("bb"));
    EXPECT_EQ(free.length(), 30002);
}

// A full box offers no paste (its menu's item and a drop are refused); one with room does.
TEST(LimitedMemo, AFullBoxTakesNoData) {
    struct Probe : LimitedMemo {
        using LimitedMemo::canInsertFromMimeData;
        using LimitedMemo::LimitedMemo;
    };
    Probe memo(3, nullptr);
    QMimeData data;
    data.setText(QStringLiteral("x"));
    EXPECT_TRUE(memo.canInsertFromMimeData(&data));
    memo.setPlainText(QStringLiteral("abc"));
    EXPECT_FALSE(memo.canInsertFromMimeData(&data));
    select(memo, 0, 1);
    EXPECT_TRUE(memo.canInsertFromMimeData(&data));
}

}  // namespace
