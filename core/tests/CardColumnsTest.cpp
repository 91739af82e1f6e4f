// A card's columns change by the controls' one rule: what is set before the card's opening
// ends or inside a load never counts; any later set does, the clerk's or a handler's, even of
// the value shown; a control of a kind the card cannot follow is refused at once.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <stdexcept>

#include "core/CardColumns.h"
#include "platform/controls/StoredSpinBox.h"
#include "platform/controls/StoredValue.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/CheckDatePicker.h"

namespace {

// One row of the test's table: how to build a control and the ways its value can change. Each row
// goes through the same steps, and its functions cast the widget back to the type that make built,
// so the two must agree.
struct Kind {
    const char* name;
    // The control is made as a child of the card, which deletes it.
    std::function<QWidget*(QWidget* card)> make;
    std::function<void(QWidget*)> set;    // the program's set, of another value
    std::function<void(QWidget*)> same;   // the program's set of the value shown (none: no such)
    // None for a control the test gives no clerk's input; both places that run it check for that.
    std::function<void(QWidget*)> clerk;  // the clerk's input
};

TEST(CardColumnsTest, ASetCountsOnlyOnceTheCardIsOpenAndOutsideALoad) {
    const Kind kinds[] = {
        {"text box", [](QWidget* card) { return new TXEdit(card); },
         [](QWidget* w) { static_cast<TXEdit*>(w)->setText(QStringLiteral("B")); },
         [](QWidget* w) {
             auto* edit = static_cast<TXEdit*>(w);
             // QLineEdit's textChanged stays silent when the text is equal, so following that
             // signal alone would miss this set.
             edit->setText(edit->text());
         },
         [](QWidget* w) { QTest::keyClicks(w, QStringLiteral("7")); }},
        {"spin box", [](QWidget* card) { return new StoredSpinBox(card); },
         [](QWidget* w) { static_cast<StoredSpinBox*>(w)->setValue(5); },
         [](QWidget* w) {
             auto* box = static_cast<StoredSpinBox*>(w);
             box->setValue(box->value());
         },
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_Up); }},
        {"combo box",
         [](QWidget* card) {
             auto* combo = new TXComboBox(card);
             // Three items, because the set below goes to index 2.
             combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
             return combo;
         },
         [](QWidget* w) { static_cast<TXComboBox*>(w)->setCurrentIndex(2); },
         [](QWidget* w) {
             auto* combo = static_cast<TXComboBox*>(w);
             combo->setCurrentIndex(combo->currentIndex());
         },
         [](QWidget* w) {
             auto* combo = static_cast<TXComboBox*>(w);
             // The key must move the selection: at index 2 of three items 2 + 1 < 3 fails, so Up
             // goes to 1; from index 0 or 1 Down still has an item to reach.
             QTest::keyClick(
                 w, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
         }},
        {"tick", [](QWidget* card) { return new QCheckBox(card); },
         [](QWidget* w) { static_cast<QCheckBox*>(w)->setChecked(true); }, nullptr,
         [](QWidget* w) { static_cast<QCheckBox*>(w)->click(); }},
        {"memo", [](QWidget* card) { return new QPlainTextEdit(card); },
         [](QWidget* w) { static_cast<QPlainTextEdit*>(w)->setPlainText(QStringLiteral("x")); },
         nullptr, [](QWidget* w) { QTest::keyClicks(w, QStringLiteral("7")); }},
        {"date picker, its time on the same day",
         [](QWidget* card) {
             auto* picker = new platform::ui::TCheckDatePicker(card);
             picker->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
             return picker;
         },
         [](QWidget* w) {
             // Only the time differs, 8:00 against 9:30, so comparing the dates alone would find
             // no change.
             static_cast<platform::ui::TCheckDatePicker*>(w)->setDateTime(
                 QDateTime(QDate(2024, 5, 1), QTime(9, 30)));
         },
         nullptr,
         [](QWidget* w) { static_cast<platform::ui::TCheckDatePicker*>(w)->checkBox()->click(); }},
        {"date box", [](QWidget* card) { return new QDateTimeEdit(QDate(2024, 5, 1), card); },
         [](QWidget* w) { static_cast<QDateTimeEdit*>(w)->setDate(QDate(2024, 5, 2)); }, nullptr,
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_Up); }},
        {"list", [](QWidget* card) { return new QTreeWidget(card); },
         [](QWidget* w) {
             // The item joins the tree passed as its parent, so this set is a row added, and every
             // run adds one more.
             new QTreeWidgetItem(static_cast<QTreeWidget*>(w), {QStringLiteral("cert")});
         },
         nullptr, nullptr},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        QDialog card;
        auto* columns = new core::CardColumns(&card);
        QWidget* control = kind.make(&card);
        // One control may give two columns their value. The mixed case here, against kol_a and
        // KOL_B asked for below, holds the names to matching without regard to case.
        columns->bind({QStringLiteral("KOL_A"), QStringLiteral("kol_b")}, control);
        card.show();
        // Before the opening ends (the card fills itself) and inside a load: no change.
        kind.set(control);
        columns->opened(true);
        {
            // The load lasts as long as this object, so the block's end lets sets count again.
            const StoredValue::LoadScope load;
            kind.set(control);
            if (kind.clerk)
                kind.clerk(control);
        }
        EXPECT_FALSE(columns->anyChanged());
        struct Step {
            const char* name;
            // A reference to the row's own function, which outlives the step; an empty one is
            // skipped.
            const std::function<void(QWidget*)>& run;
        };
        for (const Step& step : {Step{"a set", kind.set}, Step{"the value shown", kind.same},
                                 Step{"the clerk's input", kind.clerk}}) {
            if (!step.run)
                continue;
            SCOPED_TRACE(step.name);
            // A mark left by the step before would let the checks below pass by themselves, so
            // each step opens the card anew.
            columns->opened(true);
            // Compared as a string, since == on two char pointers would compare addresses.
            if (std::string(step.name) == "a set") {
                // Another value than the one the set gives, so that the set changes it.
                const StoredValue::LoadScope load;
                // The spin box already holds 5 from the sets above; loading 1 makes the step go
                // from 1 to 5. The combo box likewise goes from 0 to 2 and the tick from off to
                // on. The cast gives null for other kinds, which stay as they are.
                if (auto* box = qobject_cast<StoredSpinBox*>(control))
                    box->setValue(1);
                if (auto* combo = qobject_cast<TXComboBox*>(control))
                    combo->setCurrentIndex(0);
                if (auto* tick = qobject_cast<QCheckBox*>(control))
                    tick->setChecked(false);
            }
            step.run(control);
            EXPECT_TRUE(columns->changed(QStringLiteral("kol_a")));
            EXPECT_TRUE(columns->changed(QStringLiteral("KOL_B")));
            EXPECT_FALSE(columns->changed(QStringLiteral("kol_c")));
            // Only the assignment of a changed column is kept: kol_a stays, and kol_c, bound to no
            // control, drops out.
            EXPECT_EQ(columns->changes().assignmentsOf(
                          {QStringLiteral("kol_a = 1"), QStringLiteral("kol_c = 2")},
                          QStringLiteral("id")),
                      QStringList{QStringLiteral("kol_a = 1")});
        }
        // Closed: nothing counts until the card opens a record again.
        columns->closed();
        kind.set(control);
        EXPECT_FALSE(columns->anyChanged());
        // With nothing changed the result is the key set to itself, not an empty list, so an
        // UPDATE built from it is still valid SQL and alters no value.
        EXPECT_EQ(
            columns->changes().assignmentsOf({QStringLiteral("kol_a = 1")}, QStringLiteral("id")),
            QStringList{QStringLiteral("id = id")});
    }
}

TEST(CardColumnsTest, AControlThatHoldsNoValueIsRefused) {
    QDialog card;
    // Declared after the card, so it is destroyed first; a card destroyed before it would try to
    // delete this stack object as its child.
    core::CardColumns columns(&card);
    EXPECT_THROW(columns.bind(QStringLiteral("kol"), new QLabel(&card)), std::logic_error);
    EXPECT_THROW(columns.bind(QStringLiteral("kol"), nullptr), std::logic_error);
    // A refused bind leaves no binding behind.
    EXPECT_TRUE(columns.bindings().empty());
}

}  // namespace
