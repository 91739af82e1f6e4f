/*
 * Drives two framework functions through real Qt widgets: the long-text box built by
 * NewLongTextEdit and the condition list extended by AddMachineKindCondition. Both tests walk a
 * table of cases and stream part of the case into the assertion, so a failure names its row. Key
 * events go straight to the box with sendEvent, so no window has to be shown, but a QApplication
 * must exist for the widgets and the clipboard.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <memory>

#include "framework/WorkCard.h"
#include "framework/WorkList.h"

namespace {

// A long-text box takes at most 24000 characters; a filtered one refuses # ' * [ ^ when they
// are typed, an unfiltered one takes them; a paste keeps every character that fits.
TEST(WorkCard, LongTextBoxCapsItsTextAndFiltersOnlyWhenAsked) {
    struct Case {
        bool filtered;
        QString typed;
        QString pasted;
        QString kept;
    };
    // Ten characters over the cap, so a paste has to be cut. In the last case the typed "b"
    // already takes one place, which leaves 23999 for the paste and drops its final "#".
    const QString longText(24010, QLatin1Char('a'));
    const Case cases[] = {
        {true, QStringLiteral("Wyciek #1 'oleju' [*^]"), QString(),
         QStringLiteral("Wyciek 1 oleju ]")},
        {false, QStringLiteral("Wyciek #1 'oleju' [*^]"), QString(),
         QStringLiteral("Wyciek #1 'oleju' [*^]")},
        {true, QStringLiteral("x"), QStringLiteral("'a'#"), QStringLiteral("x'a'#")},
        {true, QString(), longText, longText.left(24000)},
        {false, QStringLiteral("b"), longText + QStringLiteral("#"),
         QStringLiteral("b") + longText.left(23999)},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QPlainTextEdit> box(
            NewLongTextEdit(QStringLiteral("memo"), c.filtered));
        // One key press per character, because the filter acts on typing and has to judge each
        // character separately.
        for (const QChar ch : c.typed) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box.get(), &key);
        }
        if (!c.pasted.isEmpty()) {
            QApplication::clipboard()->setText(c.pasted);
            // Ctrl+V takes the box's paste path instead of its typing path, which is why "'a'#"
            // survives even in a filtered box.
            QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier,
                            QStringLiteral("\x16"));
            QApplication::sendEvent(box.get(), &paste);
        }
        EXPECT_EQ(box->toPlainText(), c.kept)
            << c.filtered << ' ' << c.typed.left(30).toStdString();
        EXPECT_EQ(box->objectName(), QStringLiteral("memo"));
    }
}

// The machine kind chosen on a filter's header adds its condition; "Wszystko" adds none.
TEST(WorkList, MachineKindAddsTheConditionOfTheChosenKind) {
    QWidget panel;
    QButtonGroup group;
    for (int i = 0; i < 4; ++i)
        group.addButton(new QRadioButton(&panel), i);
    // The index is the button id. Ids 1 and 2 give kinds 0 and 1, but id 3 gives kind 3, so the
    // kind is not simply the id minus one.
    const QString expected[] = {QString(), QStringLiteral(" rodzaj_mas = 0 "),
                                QStringLiteral(" rodzaj_mas = 1 "),
                                QStringLiteral(" rodzaj_mas = 3 ")};
    for (int i = 0; i < 4; ++i) {
        group.button(i)->setChecked(true);
        // Starting with one condition shows that the new one is appended and the existing one
        // kept.
        QStringList conditions{QStringLiteral("id_mas_nap in (1)")};
        AddMachineKindCondition(conditions, &group);
        QStringList wanted{QStringLiteral("id_mas_nap in (1)")};
        if (!expected[i].isEmpty())
            wanted << expected[i];
        EXPECT_EQ(conditions, wanted) << i;
    }
}

}  // namespace
