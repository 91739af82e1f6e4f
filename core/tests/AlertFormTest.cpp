/*
 * Drives the program's small modal boxes (the message box, the Qt message boxes behind the hooks,
 * the value dialog, the information popup) and the wait window as a user would, and checks what
 * they show and answer. A modal call returns only when its box has ended, so each test first hands
 * ScriptedDialogs a script, then makes the call: the script gets the open dialog, copies what it
 * sees into locals of the test, and ends the box by a click, a key or a close. The expectations
 * run after the call, on those copies and on the returned number or text. Widgets are found by
 * object name, so renaming one in a form breaks the tests here. The wait window is not modal and
 * is shown without a script.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "core/AlertFormUnit.h"
#include "core/MessageHooks.h"
#include "core/WaitFormUnit.h"
#include "core/uConst.h"
#include "core/ufrPobierzWartosc.h"
#include "core/ufrPopup.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/FindChild.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using core::TAlertForm;
using zelmtest::ScriptedDialogs;

// Asks for the common button base class, so the tests need not know which kind of button a form
// uses, and click(), text() and x() work on it alike.
QAbstractButton* buttonOf(QWidget* dialog, const char* name) {
    return zelmtest::child<QAbstractButton>(dialog, name);
}

// Sends the press only, without a release. sendEvent delivers at once, so the effect of the key is
// there when the call returns, and the event may live on the stack.
void sendKey(QWidget* target, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
}

// Types the text into the widget one key at a time.
void typeText(QWidget* target, const QString& text) {
    // The key code comes from the upper-case letter because Qt's codes for Latin letters and
    // digits equal those characters ('a' gives 0x41, Qt::Key_A), while the text keeps the case as
    // typed. Each key passes through the edit's own key handling, which setting the text directly
    // would skip.
    for (const QChar c : text)
        sendKey(target, c.toUpper().unicode(), QString(c));
}

// How the user ends a box.
enum class Action { ClickFirst, ClickSecond, Enter, KeypadEnter, Esc, Close };

// Keys go to keyTarget when given (a control with the focus), else to the dialog.
void perform(QDialog* dialog, Action action, QWidget* keyTarget = nullptr) {
    QWidget* target = keyTarget != nullptr ? keyTarget : dialog;
    switch (action) {
        case Action::ClickFirst:
            // The clicks find their button by name and ignore keyTarget; only the key actions use
            // the target.
            buttonOf(dialog, "sbOK")->click();
            break;
        case Action::ClickSecond:
            buttonOf(dialog, "sbAnuluj")->click();
            break;
        case Action::Enter:
            // Qt has two codes for Enter: Key_Return for the main key and Key_Enter for the one on
            // the keypad. Both carry "\r" as text, so a dialog that handled only one of them would
            // fail just its own cases.
            sendKey(target, Qt::Key_Return, QStringLiteral("\r"));
            break;
        case Action::KeypadEnter:
            sendKey(target, Qt::Key_Enter, QStringLiteral("\r"));
            break;
        case Action::Esc:
            sendKey(target, Qt::Key_Escape, QString(QChar(27)));
            break;
        case Action::Close:
            // Closes the window as its title bar would, with neither a button nor a key involved.
            dialog->close();
            break;
    }
}

// --- The message box -----------------------------------------------------------------

// What a box shows while it is up.
struct Shown {
    // The defaults are what a test sees if its script never ran: empty texts, nothing shown, and
    // -1 for a position not yet read.
    QString title;
    QStringList pictures;  // object names of the visible pictures
    QString text;
    bool firstShown = false;
    QString firstCaption;
    int firstLeft = -1;
    bool secondShown = false;
    QString secondCaption;
    int secondLeft = -1;
    bool moreShown = false;
};

// Has to be called while the box is up: isVisible() is true only when the parents are visible too,
// so on a closed form it would report everything as not shown. Collecting all visible pictures,
// rather than looking for the expected one, lets a comparison with a one-element list also prove
// that the other three are hidden.
Shown shownBy(QDialog* dialog) {
    Shown s;
    s.title = dialog->windowTitle();
    for (const char* name : {"imgBlad", "imgInfo", "imgOstrzezenie", "imgPytanie"}) {
        if (zelmtest::child<QLabel>(dialog, name)->isVisible())
            s.pictures << QLatin1String(name);
    }
    s.text = zelmtest::child<QLabel>(dialog, "lblTekst")->text();
    QAbstractButton* first = buttonOf(dialog, "sbOK");
    QAbstractButton* second = buttonOf(dialog, "sbAnuluj");
    s.firstShown = first->isVisible();
    s.firstCaption = first->text();
    s.firstLeft = first->x();
    s.secondShown = second->isVisible();
    s.secondCaption = second->text();
    s.secondLeft = second->x();
    s.moreShown = buttonOf(dialog, "sbWiecej")->isVisible();
    return s;
}

// One kind of message and what its box must look like. The second button needs no caption or
// position here, as they are the same whenever it is shown.
struct KindCase {
    int kind;
    const char* title;
    const char* picture;
    const char* firstCaption;
    int firstLeft;
    bool secondShown;
};

// The question comes first and again after kind 7, so the form is seen going from two buttons to
// one and back. Kinds outside 0 to 3 (7 and -1) must look like information. A lone button stands
// at 183, midway between the two of a question: (138 + 228) / 2 = 183.
const KindCase kKinds[] = {
    {3, "Pytanie", "imgPytanie", "Tak", 138, true},
    {0, "Informacja", "imgInfo", "Zamknij", 183, false},
    {1, "Ostrzeżenie", "imgOstrzezenie", "Zamknij", 183, false},
    {2, "Błąd", "imgBlad", "Zamknij", 183, false},
    {7, "Informacja", "imgInfo", "Zamknij", 183, false},
    {3, "Pytanie", "imgPytanie", "Tak", 138, true},
    {-1, "Informacja", "imgInfo", "Zamknij", 183, false},
};

// Each box follows the one before on the same form, so that whatever a box leaves behind
// would show in the next: every kind with details, then every kind without. Any kind given
// details offers "więcej...".
TEST(AlertForm, EachKindShowsItsCaptionPictureAndButtons) {
    // One form serves all 14 boxes (two values of details times seven rows); a new form for each
    // would hide state left over from the box before.
    ScriptedDialogs dialogs;
    TAlertForm form;
    for (const QString& details : {QStringLiteral("szczegóły"), QString()}) {
        for (const KindCase& c : kKinds) {
            // The traces add the kind and the details to a failure's message, without which a
            // failure inside the two loops would not tell which box it came from.
            SCOPED_TRACE(c.kind);
            SCOPED_TRACE(details.toStdString());
            Shown shown;
            dialogs.next([&shown](QDialog* dialog) {
                shown = shownBy(dialog);
                dialog->close();
            });
            form.ShowAlert(QStringLiteral("Tekst komunikatu"), c.kind, details);

            // The titles hold Polish letters and must be decoded as UTF-8; the picture names and
            // button captions in the table are plain ASCII, so Latin-1 is enough for them.
            EXPECT_EQ(shown.title, QString::fromUtf8(c.title));
            EXPECT_EQ(shown.pictures, QStringList{QLatin1String(c.picture)});
            EXPECT_EQ(shown.text, QStringLiteral("Tekst komunikatu"));
            EXPECT_TRUE(shown.firstShown);
            EXPECT_EQ(shown.firstCaption, QLatin1String(c.firstCaption));
            // Allows one pixel either way, for rounding in the placing of the buttons.
            EXPECT_NEAR(shown.firstLeft, c.firstLeft, 1);
            EXPECT_EQ(shown.secondShown, c.secondShown);
            if (c.secondShown) {
                EXPECT_EQ(shown.secondCaption, QStringLiteral("Nie"));
                EXPECT_NEAR(shown.secondLeft, 228, 1);
            }
            EXPECT_EQ(shown.moreShown, !details.isEmpty());

            // Closed, the form is back in its reset state.
            for (const char* name : {"imgBlad", "imgInfo", "imgOstrzezenie", "imgPytanie", "sbOK",
                                     "sbAnuluj", "sbWiecej"}) {
                // isHidden() looks at the widget's own state. isVisible() would be false for every
                // child of a closed form and so would prove nothing about the reset.
                EXPECT_TRUE(zelmtest::child<QWidget>(&form, name)->isHidden()) << name;
            }
            // A box with one button had changed this caption to "Zamknij"; the reset brings back
            // the captions of a question.
            EXPECT_EQ(form.sbOK->text(), QStringLiteral("Tak"));
            EXPECT_EQ(form.sbAnuluj->text(), QStringLiteral("Nie"));
            EXPECT_TRUE(form.Details().isEmpty());
        }
    }
}

// A way of ending a box of the given kind and the number ShowAlert must answer.
struct ResultCase {
    int kind;
    Action action;
    int expected;
};

// Holds nothing of its own; it only gives the parameterised test its case type.
class AlertResultTest : public ::testing::TestWithParam<ResultCase> {};

// Each case gets a new form, so the answer cannot be left over from an earlier box.
TEST_P(AlertResultTest, AnswersTheChosenButton) {
    const ResultCase& c = GetParam();
    ScriptedDialogs dialogs;
    TAlertForm form;
    dialogs.next([&c](QDialog* dialog) { perform(dialog, c.action); });
    EXPECT_EQ(form.ShowAlert(QStringLiteral("Czy na pewno?"), c.kind), c.expected);
}

// 1 stands for the first button, also when chosen by either Enter key; 2 for the second button,
// Esc or closing the window. Esc and closing answer 2 even for kinds 0 to 2, which show no second
// button, so a caller must not read 2 as proof that "Nie" was clicked.
INSTANTIATE_TEST_SUITE_P(
    AlertForm, AlertResultTest,
    ::testing::Values(ResultCase{3, Action::ClickFirst, 1}, ResultCase{3, Action::ClickSecond, 2},
                      ResultCase{3, Action::Enter, 1}, ResultCase{3, Action::KeypadEnter, 1},
                      ResultCase{3, Action::Esc, 2}, ResultCase{3, Action::Close, 2},
                      ResultCase{0, Action::ClickFirst, 1}, ResultCase{0, Action::Enter, 1},
                      ResultCase{0, Action::Esc, 2}, ResultCase{0, Action::Close, 2},
                      ResultCase{1, Action::Esc, 2}, ResultCase{2, Action::Enter, 1},
                      ResultCase{2, Action::Close, 2}));

TEST(AlertForm, DetailsUnfoldOnceUnderTheTextAndDoNotOutliveTheBox) {
    ScriptedDialogs dialogs;
    TAlertForm form;
    // Twelve lines, enough to overflow the text area once unfolded, which the scroll bar check
    // below depends on.
    const QString details =
        QStringLiteral("select * from MASZYNY where <błędny warunek>\n").repeated(12);
    Shown before;
    Shown after;
    bool canScrollToTheEnd = false;
    dialogs.next([&](QDialog* dialog) {
        before = shownBy(dialog);
        buttonOf(dialog, "sbWiecej")->click();
        // Lets pending layout work finish, so that the scroll bar's range is that of the unfolded
        // text when it is read.
        QApplication::processEvents();
        after = shownBy(dialog);
        const QScrollBar* bar =
            zelmtest::child<QScrollArea>(dialog, "ScrollBox1")->verticalScrollBar();
        // The range is above zero only when the content is taller than the area showing it.
        canScrollToTheEnd = bar->maximum() > 0;
        buttonOf(dialog, "sbOK")->click();
    });
    // Unfolding the details must not end the box: the 1 comes from the click on the first button
    // afterwards.
    EXPECT_EQ(form.ShowAlert(QStringLiteral("Błąd zapytania"), 2, details), 1);
    EXPECT_TRUE(before.moreShown);
    EXPECT_EQ(before.text, QStringLiteral("Błąd zapytania"));
    // The details are appended to the message after a line break, and the message itself stays on
    // top.
    EXPECT_EQ(after.text, QStringLiteral("Błąd zapytania\n") + details);
    EXPECT_FALSE(after.moreShown);
    // Details longer than the fixed text area can still be read.
    EXPECT_TRUE(canScrollToTheEnd);

    // The next error brings no details: no "więcej...", and a click on it changes nothing.
    dialogs.next([&](QDialog* dialog) {
        before = shownBy(dialog);
        // click() is stopped by a disabled button but not by a hidden one, so this can reach the
        // button's handler even though a user could not. If the first box's details were still
        // kept, they would appear in the text here.
        buttonOf(dialog, "sbWiecej")->click();
        after = shownBy(dialog);
        dialog->close();
    });
    form.ShowAlert(QStringLiteral("Drugi błąd"), 2, QString());
    EXPECT_FALSE(before.moreShown);
    EXPECT_EQ(after.text, QStringLiteral("Drugi błąd"));
}

TEST(AlertForm, LongWordsOfTheDetailsAreBrokenInsideTheTextArea) {
    ScriptedDialogs dialogs;
    TAlertForm form;
    // The path has no spaces to wrap at, so a label that broke lines only between words would grow
    // wider than its area. The four statements after it add ordinary lines that make the text tall
    // as well.
    const QString details =
        QStringLiteral(
            "/home/uzytkownik/programy/zelmaro/db/kopie/"
            "bardzo_dluga_nazwa_pliku_bazy_danych_bez_odstepow.mdb\n") +
        QStringLiteral("update UZYTKOWNICY set LOGIN_UZY = 'jan' where ID_UZY = 5\n").repeated(4);
    // All start at zero, with which both comparisons at the end would hold (0 <= 0 and 0 >= 0);
    // the check that the viewport has a width catches a script that measured nothing.
    int labelWidth = 0;
    int viewportWidth = 0;
    int neededHeight = 0;
    int labelHeight = 0;
    dialogs.next([&](QDialog* dialog) {
        buttonOf(dialog, "sbWiecej")->click();
        QApplication::processEvents();
        auto* area = zelmtest::child<QScrollArea>(dialog, "ScrollBox1");
        auto* label = zelmtest::child<QLabel>(dialog, "lblTekst");
        labelWidth = label->width();
        viewportWidth = area->viewport()->width();
        // The height the wrapped text needs at the label's present width; a label lower than that
        // would cut off its last lines, and scrolling could not reach them.
        neededHeight = label->heightForWidth(label->width());
        labelHeight = label->height();
        buttonOf(dialog, "sbOK")->click();
    });
    form.ShowAlert(QStringLiteral("Nie można przywrócić bazy danych!"), 2, details);
    // Nothing sticks out at either side; what does not fit below can be scrolled to.
    EXPECT_GT(viewportWidth, 0);
    EXPECT_LE(labelWidth, viewportWidth);
    EXPECT_GE(labelHeight, neededHeight);
}

// Routes the core's hooks to the boxes for one test and takes them away afterwards.
class MessageHooksTest : public ::testing::Test {
protected:
    // From here on core::ShowAlert, ShowSimpleMessage and ShowErrorBox open real boxes, so each
    // call in these tests needs a script waiting for it.
    void SetUp() override { core::InstallMessageHooks(); }
    void TearDown() override {
        core::SetAlertHook(nullptr);
        core::SetSimpleMessageHook(nullptr);
        core::SetErrorBoxHook(nullptr);
        // The form is a global that outlives the fixture. Clearing the pointer after the delete
        // keeps the next test from meeting a form that is gone, and lets its check for a non-null
        // form mean one made for that test.
        delete core::AlertForm;
        core::AlertForm = nullptr;
    }
    ScriptedDialogs dialogs;
};

TEST_F(MessageHooksTest, AlertsGoToTheMessageBoxOfTheRun) {
    Shown shown;
    dialogs.next([&shown](QDialog* dialog) {
        shown = shownBy(dialog);
        perform(dialog, Action::ClickSecond);
    });
    // The number passes through the hook unchanged: 2 for the second button here, 1 for Enter in
    // the next box.
    EXPECT_EQ(core::ShowAlert(core::AlertQuestion, QStringLiteral("Usunąć?")), 2);
    ASSERT_NE(core::AlertForm, nullptr);
    EXPECT_EQ(shown.title, QStringLiteral("Pytanie"));
    EXPECT_EQ(shown.text, QStringLiteral("Usunąć?"));

    dialogs.next([&shown](QDialog* dialog) {
        shown = shownBy(dialog);
        perform(dialog, Action::Enter);
    });
    EXPECT_EQ(core::ShowAlert(core::AlertError, QStringLiteral("Nie można wczytać modułu!"),
                              QStringLiteral("brak pliku")),
              1);
    // Shows that the details given to core::ShowAlert reach the form too, since the button for
    // them appears only when there are some.
    EXPECT_TRUE(shown.moreShown);
}

// simple chooses the call: ShowSimpleMessage when true, ShowErrorBox when false.
struct BoxCase {
    bool simple;
    QMessageBox::Icon icon;
    const char* title;
};

TEST_F(MessageHooksTest, SimpleMessageAndErrorBoxShowTheirCaptionTextAndSymbol) {
    for (const BoxCase& c : {BoxCase{true, QMessageBox::NoIcon, "Zelmaro"},
                             BoxCase{false, QMessageBox::Critical, "Błąd"}}) {
        // Starts as a symbol neither case expects, so a script that did not run cannot pass for a
        // right one.
        QMessageBox::Icon icon = QMessageBox::Question;
        QString title;
        QString text;
        dialogs.next([&](QDialog* dialog) {
            // Unlike the alerts, these two are Qt's own message boxes; the cast proves it and
            // gives access to the icon and the standard button.
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr);
            icon = box->icon();
            title = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        const QString message = QStringLiteral("Brak pliku <db/maszyny.mdb>");
        if (c.simple) {
            core::ShowSimpleMessage(message);
        } else {
            core::ShowErrorBox(QStringLiteral("Błąd"), message);
        }
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        EXPECT_EQ(text, message);
    }
    // ShowSimpleMessage is given no title, and the caption expected of its box above is the
    // product's name.
    EXPECT_EQ(core::ProductName, QStringLiteral("Zelmaro"));
}

// --- The value dialog ------------------------------------------------------------------

struct ValueCase {
    // initial is the text the edit opens with, typed is added behind it, and expected is what
    // GetValue returns.
    Action action;
    const char* initial;
    const char* typed;
    const char* expected;
};

// Holds nothing of its own, like the other parameterised fixtures here.
class ValueDialogResultTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueDialogResultTest, AnswersTheTextOnlyWhenConfirmed) {
    const ValueCase& c = GetParam();
    ScriptedDialogs dialogs;
    core::TfrPobierzWartosc dialog;
    QString title;
    QString header;
    QString prompt;
    dialogs.next([&](QDialog* shown) {
        title = shown->windowTitle();
        header = zelmtest::child<QLabel>(shown, "lblHeader")->text();
        prompt = zelmtest::child<QLabel>(shown, "lblNazwa")->text();
        auto* edit = zelmtest::child<TXEdit>(shown, "edNazwa");
        // Puts the cursor at the end and drops any selection, so the keys are added to the initial
        // text instead of replacing it: "10" and then "5" gives "105".
        edit->end(false);
        typeText(edit, QString::fromUtf8(c.typed));
        // Enter and Esc go to the edit, where the focus would be, so the cases also prove that the
        // edit lets them through to the dialog.
        perform(shown, c.action, edit);
    });
    const QString value =
        dialog.GetValue(QStringLiteral("Stawka za roboczogodzinę"),
                        QStringLiteral("Wpisz stawkę za roboczogodzinę dla: Nowak"), 0,
                        QString::fromUtf8(c.initial));
    EXPECT_EQ(value, QString::fromUtf8(c.expected));
    EXPECT_EQ(title, QStringLiteral("Stawka za roboczogodzinę"));
    EXPECT_EQ(header, title);
    EXPECT_EQ(prompt, QStringLiteral("Wpisz stawkę za roboczogodzinę dla: Nowak"));
}

// A confirmed text comes back as it stands, with its outer spaces ("  5 ", " ab "). Every other
// ending answers an empty string, not the initial value: "10" with Esc gives "".
INSTANTIATE_TEST_SUITE_P(ValueDialog, ValueDialogResultTest,
                         ::testing::Values(ValueCase{Action::ClickFirst, "  5 ", "", "  5 "},
                                           ValueCase{Action::Enter, "", " ab ", " ab "},
                                           ValueCase{Action::KeypadEnter, "10", "5", "105"},
                                           ValueCase{Action::ClickSecond, "10", "", ""},
                                           ValueCase{Action::Esc, "10", "7", ""},
                                           ValueCase{Action::Close, "", "x", ""}));

// A value of NumberMode and the properties the edit must have after it.
struct NumberModeCase {
    int mode;
    bool numbersOnly;
    bool allowNegatives;
    int digits;
};

class ValueDialogNumberModeTest : public ::testing::TestWithParam<NumberModeCase> {};

TEST_P(ValueDialogNumberModeTest, SetsTheEditsNumberProperties) {
    const NumberModeCase& c = GetParam();
    ScriptedDialogs dialogs;
    core::TfrPobierzWartosc dialog;
    // Set before GetValue, the call after which the edit's properties are checked.
    dialog.NumberMode = c.mode;
    dialogs.next([](QDialog* shown) { buttonOf(shown, "sbOK")->click(); });
    dialog.GetValue(QStringLiteral("Wydruk"), QStringLiteral("Ilość maszyn na stronie:"), 0,
                    QStringLiteral("10"));
    EXPECT_EQ(dialog.edNazwa->NumbersOnly(), c.numbersOnly);
    EXPECT_EQ(dialog.edNazwa->AllowNegatives(), c.allowNegatives);
    EXPECT_EQ(dialog.edNazwa->Digits(), c.digits);
}

// Only 0, 1 and 3 restrict the edit to numbers; 1 and 3 also allow negatives, and 3 alone sets a
// digit count, 10. The remaining values, below zero as well as 2 and 4, must leave a plain text
// edit.
INSTANTIATE_TEST_SUITE_P(
    ValueDialog, ValueDialogNumberModeTest,
    ::testing::Values(NumberModeCase{-1, false, false, 0}, NumberModeCase{-7, false, false, 0},
                      NumberModeCase{0, true, false, 0}, NumberModeCase{1, true, true, 0},
                      NumberModeCase{2, false, false, 0}, NumberModeCase{3, true, true, 10},
                      NumberModeCase{4, false, false, 0}));

// filter is passed to GetValue and numberMode is set on the dialog; both act on the same typed
// keys.
struct FilterCase {
    int filter;
    int numberMode;
    const char* typed;
    const char* expected;
};

class ValueDialogFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ValueDialogFilterTest, KeepsWhatBothFiltersLetThrough) {
    const FilterCase& c = GetParam();
    ScriptedDialogs dialogs;
    core::TfrPobierzWartosc dialog;
    dialog.NumberMode = c.numberMode;
    dialogs.next([&c](QDialog* shown) {
        auto* edit = zelmtest::child<TXEdit>(shown, "edNazwa");
        edit->clear();
        // Typed key by key, since the test is about which keys the edit accepts.
        typeText(edit, QString::fromUtf8(c.typed));
        buttonOf(shown, "sbOK")->click();
    });
    EXPECT_EQ(
        dialog.GetValue(QStringLiteral("Czynność"), QStringLiteral("Opis:"), c.filter, QString()),
        QString::fromUtf8(c.expected));
}

// Filter 1 drops # * [ ^ and the apostrophe, so "a#b*c[d^e'f" becomes "abcdef"; filter 0 drops
// only the apostrophe. With filter 1 and number mode 0, "1#2-3,5" loses the # and also the minus,
// as that mode allows no negatives, but keeps the comma: "123,5".
INSTANTIATE_TEST_SUITE_P(ValueDialog, ValueDialogFilterTest,
                         ::testing::Values(FilterCase{1, -1, "a#b*c[d^e'f", "abcdef"},
                                           FilterCase{0, -1, "a#b*c[d^e'f", "a#b*c[d^ef"},
                                           FilterCase{1, 0, "1#2-3,5", "123,5"}));

// --- The information popup ---------------------------------------------------------------

TEST(Popup, AnswersWhetherTheInformationIsToBeShownAgain) {
    for (const bool tick : {true, false}) {
        ScriptedDialogs dialogs;
        // A new popup for each pass, so the tick of the first cannot carry over into the second.
        core::TfrPopup popup;
        popup.meText->setPlainText(QStringLiteral("Pierwsza linia\nDruga linia"));
        bool stayedOnEsc = false;
        dialogs.next([&](QDialog* shown) {
            sendKey(shown, Qt::Key_Escape, QString(QChar(27)));
            // Read right after the key and before the click: Esc must leave the popup open, so
            // only the button or closing the window ends it.
            stayedOnEsc = shown->isVisible();
            if (tick)
                zelmtest::child<QCheckBox>(shown, "ckDontShow")->click();
            buttonOf(shown, "sbOK")->click();
        });
        // 1 means the box was ticked and the information is not wanted again; 2 means it may be
        // shown again.
        EXPECT_EQ(platform::ui::ShowModal(&popup), tick ? 1 : 2);
        EXPECT_TRUE(stayedOnEsc);
    }
    ScriptedDialogs dialogs;
    core::TfrPopup popup;
    EXPECT_TRUE(popup.meText->isReadOnly());
    // Closing the window without the button counts as not ticked.
    dialogs.next([](QDialog* shown) { shown->close(); });
    EXPECT_EQ(platform::ui::ShowModal(&popup), 2);
}

// --- The wait window ---------------------------------------------------------------------

TEST(WaitForm, ClockRunsWhileTheWindowIsUp) {
    core::TWaitForm wait;
    EXPECT_EQ(wait.windowTitle(), QStringLiteral("Proszę czekać..."));
    EXPECT_TRUE(wait.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(wait.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(wait.animacja->Active());

    // The show event is handled inside show(), so the clock must already be running on the next
    // line, without a turn of the event loop.
    wait.show();
    EXPECT_TRUE(wait.animacja->Active());
    // Pictures of the window are compared, not frame numbers, to prove that a step really changes
    // what is drawn. The step is made by hand, so the test waits for no timer.
    const QImage first = wait.grab().toImage();
    wait.animacja->Step();
    EXPECT_NE(wait.grab().toImage(), first);
    wait.hide();
    EXPECT_FALSE(wait.animacja->Active());

    // The hands come round again after a whole cycle.
    const int frame = wait.animacja->Frame();
    // Starts from whatever frame the clock stopped at and steps it while hidden: FrameCount steps
    // must lead back to that same frame, wherever in the cycle it was.
    for (int i = 0; i < core::TClockAnimation::FrameCount; ++i)
        wait.animacja->Step();
    EXPECT_EQ(wait.animacja->Frame(), frame);
}

}  // namespace
