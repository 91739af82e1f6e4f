/*
 * Exercises form controls at two levels: the typing and exit rules are called directly with tables
 * of keys and texts, and the widgets are driven with synthetic key, focus, mouse and context menu
 * events. In the widget path a key passes the filter, then the OnKeyPress handler, then reaches
 * the text; leaving the box normalises the text before OnExit fires. The decimal separator is
 * static state of the rules class, so a test that changes it holds a guard that puts the comma
 * back. Widget tests share a fixture window with a second edit box to move the focus to and a
 * three-panel status bar for the hints. The fold panel and the combo box's grid filling are tested
 * without that window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "platform/controls/XCheckBox.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/controls/XStatusBar.h"

namespace {

// The settings a number field or a text field may carry, in the order of the cases below.
struct Rules {
    bool numbersOnly = false;
    // Zero leaves the decimals as typed, so "5," stays "5,". A positive count fixes them on exit,
    // so 2 turns "5" into "5,00". Minus one means whole numbers, and the separator key is then
    // refused.
    int digits = 0;
    bool allowNegatives = false;
    bool allowLeadingZero = false;
    bool allowQuotes = false;
    QString forbidden;
    bool round = false;
    bool trim = false;
    // Filling happens before the decimals are padded: in a field with 2 digits, an empty text
    // filled with "0" leaves as "0,00".
    bool fillIfEmpty = false;
    QString fillWith;
};

// Passes each field through its setter, so a case names just the settings that differ from the
// defaults in Rules. A new setting needs a field there and a call here, or its cases would run
// without it.
TXEditRules makeRules(const Rules& r) {
    TXEditRules rules;
    rules.SetNumbersOnly(r.numbersOnly);
    rules.SetDigits(r.digits);
    rules.SetAllowNegatives(r.allowNegatives);
    rules.SetAllowLeadingZero(r.allowLeadingZero);
    rules.SetAllowQuotes(r.allowQuotes);
    rules.SetForbiddenChars(r.forbidden);
    rules.SetRound(r.round);
    rules.SetTrimText(r.trim);
    rules.SetFillIfEmpty(r.fillIfEmpty);
    rules.SetFillWith(r.fillWith);
    return rules;
}

// The base of the other number fields: digits stays 0, so any count of decimals may be typed, and
// a minus is refused.
Rules numberField() {
    Rules r;
    r.numbersOnly = true;
    return r;
}

Rules signedNumberField() {
    Rules r = numberField();
    r.allowNegatives = true;
    return r;
}

// With round off, surplus decimals are cut, and with it on they are rounded: "1,239" leaves as
// "1,23" or as "1,24".
Rules amountField(bool round = false) {
    Rules r = numberField();
    r.digits = 2;
    r.round = round;
    return r;
}

// Restores the comma after a test that switches the separator.
class SeparatorGuard {
public:
    // The separator belongs to the class and not to one rules object, so the change reaches every
    // control in the process until the guard dies. The destructor sets the comma rather than the
    // earlier separator, so an inner guard would also end an outer one's setting.
    explicit SeparatorGuard(QChar separator) { TXEditRules::SetDecimalSeparator(separator); }
    ~SeparatorGuard() { TXEditRules::SetDecimalSeparator(QLatin1Char(',')); }
};

// The text is what the box holds before the key. wholeSelected says that the selection covers all
// of it, so the key would replace the text instead of adding to it.
struct KeyCase {
    const char* name;
    Rules rules;
    QString text;
    bool wholeSelected;
    QChar key;
    bool passes;
};

TEST(XEditKeyFilter, TableOfCases) {
    // Control characters as a key press delivers them: a letter with Ctrl gives its place in the
    // alphabet, so C is 3, V is 22 and X is 24.
    const QChar ctrlC(3), ctrlV(22), ctrlX(24), backspace(8), enter(13), escape(27);
    Rules quotes;
    quotes.allowQuotes = true;
    Rules forbidding;
    forbidding.forbidden = QStringLiteral("#*");
    Rules leadingZero = numberField();
    leadingZero.allowLeadingZero = true;
    Rules wholeNumbers = numberField();
    wholeNumbers.digits = -1;
    // The forbidden digit shows which rule wins: a number field ignores the forbidden characters,
    // so 5 still passes.
    Rules numberWithForbidden = numberField();
    numberWithForbidden.forbidden = QStringLiteral("5");

    // A selection of the whole text lifts the rules on the minus and on a second separator, since
    // the old text is about to go. It does not lift the rule on a zero after "0", nor the one on
    // the separator in a whole number field.
    const KeyCase cases[] = {
        {"text: apostrophe refused", Rules(), "ab", false, QLatin1Char('\''), false},
        {"text: apostrophe with AllowQuotes", quotes, "ab", false, QLatin1Char('\''), true},
        {"text: forbidden char refused", forbidding, "", false, QLatin1Char('#'), false},
        {"text: other char passes", forbidding, "", false, QLatin1Char('a'), true},
        {"text: copy shortcut passes", Rules(), "ab", true, ctrlC, true},
        {"number: digit passes", numberField(), "12", false, QLatin1Char('3'), true},
        {"number: letter refused", numberField(), "12", false, QLatin1Char('a'), false},
        {"number: blank refused", numberField(), "12", false, QLatin1Char(' '), false},
        {"number: point is not the separator", numberField(), "1", false, QLatin1Char('.'), false},
        {"number: ctrl+C refused", numberField(), "12", true, ctrlC, false},
        {"number: ctrl+V refused", numberField(), "12", false, ctrlV, false},
        {"number: ctrl+X refused", numberField(), "12", true, ctrlX, false},
        {"number: backspace passes", numberField(), "12", false, backspace, true},
        {"number: enter passes", numberField(), "12", false, enter, true},
        {"number: esc passes", numberField(), "12", false, escape, true},
        {"number: ForbiddenChars ignored", numberWithForbidden, "1", false, QLatin1Char('5'), true},
        {"zero after lone 0 refused", numberField(), "0", false, QLatin1Char('0'), false},
        {"zero after -0 refused", signedNumberField(), "-0", false, QLatin1Char('0'), false},
        {"zero after 0 refused even selected", numberField(), "0", true, QLatin1Char('0'), false},
        {"zero after 0 with AllowLeadingZero", leadingZero, "0", false, QLatin1Char('0'), true},
        {"zero after 10 passes", numberField(), "10", false, QLatin1Char('0'), true},
        {"zero into empty passes", numberField(), "", false, QLatin1Char('0'), true},
        {"other digit after 0 passes", numberField(), "0", false, QLatin1Char('7'), true},
        {"minus without AllowNegatives", numberField(), "", false, QLatin1Char('-'), false},
        {"minus into empty", signedNumberField(), "", false, QLatin1Char('-'), true},
        {"minus over whole selection", signedNumberField(), "12", true, QLatin1Char('-'), true},
        {"minus into text", signedNumberField(), "12", false, QLatin1Char('-'), false},
        {"separator into number", numberField(), "12", false, QLatin1Char(','), true},
        {"separator into empty", numberField(), "", false, QLatin1Char(','), true},
        {"second separator refused", numberField(), "1,5", false, QLatin1Char(','), false},
        {"second separator over whole selection", numberField(), "1,5", true, QLatin1Char(','),
         true},
        {"separator after lone minus", signedNumberField(), "-", false, QLatin1Char(','), false},
        {"separator with Digits -1", wholeNumbers, "", false, QLatin1Char(','), false},
        {"separator with Digits -1 selected", wholeNumbers, "12", true, QLatin1Char(','), false},
        {"separator with Digits 2", amountField(), "12", false, QLatin1Char(','), true},
    };
    for (const KeyCase& c : cases) {
        // A refused key comes back as the null character and a passed one unchanged, so one
        // comparison covers both outcomes.
        const QChar result = makeRules(c.rules).ApplyKeyFilter(c.key, c.text, c.wholeSelected);
        EXPECT_EQ(result, c.passes ? c.key : QChar()) << c.name;
    }
}

TEST(XEditKeyFilter, NonNumericStyleUsesOnlyQuotesAndForbiddenChars) {
    // The numeric setting is on here, but the fourth argument turns the numeric rules off for the
    // call. The letter a therefore passes, x falls to the forbidden characters, and the apostrophe
    // is refused because quotes are not allowed. A combo box that only offers its list behaves in
    // the same way.
    Rules r = numberField();
    r.forbidden = QStringLiteral("x");
    const TXEditRules rules = makeRules(r);
    EXPECT_EQ(rules.ApplyKeyFilter(QLatin1Char('a'), "", false, false), QLatin1Char('a'));
    EXPECT_EQ(rules.ApplyKeyFilter(QLatin1Char('x'), "", false, false), QChar());
    EXPECT_EQ(rules.ApplyKeyFilter(QLatin1Char('\''), "", false, false), QChar());
}

TEST(XEditKeyFilter, FollowsTheSeparatorSetting) {
    // The guard must exist before the filter is called. With the point as separator, the comma is
    // refused like any other character that is no part of a number.
    SeparatorGuard point(QLatin1Char('.'));
    const TXEditRules rules = makeRules(numberField());
    EXPECT_EQ(rules.ApplyKeyFilter(QLatin1Char('.'), "1", false), QLatin1Char('.'));
    EXPECT_EQ(rules.ApplyKeyFilter(QLatin1Char(','), "1", false), QChar());
}

// The text is what the box holds when the focus leaves, and the result is what it must hold
// afterwards.
struct ExitCase {
    const char* name;
    Rules rules;
    QString text;
    QString result;
};

TEST(XEditExitNormalisation, TableOfCases) {
    // Filling and padding work together here: the empty text first becomes "0", and the two digits
    // then make it "0,00".
    Rules filled = amountField();
    filled.fillIfEmpty = true;
    filled.fillWith = QStringLiteral("0");
    Rules trimmed = numberField();
    trimmed.trim = true;
    Rules trimmedText;
    trimmedText.trim = true;
    // A text field is filled as well, but the number steps do not run on it, so the filling stays
    // exactly as given.
    Rules filledText;
    filledText.fillIfEmpty = true;
    filledText.fillWith = QStringLiteral("brak");
    Rules threeDigits = numberField();
    threeDigits.digits = 3;
    Rules wholeNumbers = numberField();
    wholeNumbers.digits = -1;

    // Some results are easy to break. "1,005" must round to "1,01", although the nearest binary
    // double lies just below 1.005 and would round down to 1,00. "-05" keeps its zero, because
    // zeros are removed only at the very start of the text. A lone "-" with two digits becomes
    // "-0,00".
    const ExitCase cases[] = {
        {"5 with 2 digits", amountField(), "5", "5,00"},
        {"5 with 2 digits, round", amountField(true), "5", "5,00"},
        {"lone minus", amountField(), "-", "-0,00"},
        {"one decimal", amountField(), "1,5", "1,50"},
        {"leading separator", amountField(), ",5", "0,50"},
        {"round up", amountField(true), "1,239", "1,24"},
        {"round down", amountField(true), "1,234", "1,23"},
        {"round half away from zero", amountField(true), "1,005", "1,01"},
        {"round negative", amountField(true), "-1,235", "-1,24"},
        {"round carries", amountField(true), "9,999", "10,00"},
        {"cut", amountField(false), "1,239", "1,23"},
        {"empty filled", filled, "", "0,00"},
        {"empty without fill stays empty", amountField(), "", ""},
        {"leading zeros", numberField(), "0007", "7"},
        {"leading zeros before separator", numberField(), "00,5", "0,5"},
        {"trailing separator kept", numberField(), "5,", "5,"},
        {"minus then zero kept", numberField(), "-05", "-05"},
        {"lone zero kept", numberField(), "0", "0"},
        {"double zero", numberField(), "00", "0"},
        {"leading separator, free decimals", numberField(), ",25", "0,25"},
        {"leading zero removed with digits", amountField(), "07,5", "7,50"},
        {"whole numbers", wholeNumbers, "0012", "12"},
        {"three digits", threeDigits, "2,1", "2,100"},
        {"trim number", trimmed, "  12 ", "12"},
        {"number with blanks, as a spreadsheet gives it", numberField(), " 7 ", "7"},
        {"amount with blanks trimmed before padding", amountField(), " 7 ", "7,00"},
        {"blanks kept in a text field without TrimText", Rules(), " 1", " 1"},
        {"text field trimmed", trimmedText, "  ab  ", "ab"},
        {"text field filled", filledText, "", "brak"},
        {"text field leading zeros kept", Rules(), "007", "007"},
    };
    for (const ExitCase& c : cases) {
        // Starts as false, so the check below also proves that the call reports success, even
        // where the rules ask for no rounding.
        bool ok = false;
        EXPECT_EQ(makeRules(c.rules).NormalizeOnExit(c.text, &ok), c.result) << c.name;
        EXPECT_TRUE(ok) << c.name;
    }
}

TEST(XEditExitNormalisation, RoundingATextThatIsNoNumberLeavesIt) {
    Rules r = amountField(true);
    r.trim = true;
    // Starts as true, so that the false expected below must come from the call. Trimming still
    // takes effect when rounding fails: the outer blanks go and "1,2x34" stays as typed, neither
    // cut nor padded.
    bool ok = true;
    EXPECT_EQ(makeRules(r).NormalizeOnExit(QStringLiteral(" 1,2x34 "), &ok), "1,2x34");
    EXPECT_FALSE(ok);
}

TEST(XEditExitNormalisation, FollowsTheSeparatorSetting) {
    // Reading the text and writing the result both use the setting: "1.239" is understood with the
    // point and comes back as "1.24".
    SeparatorGuard point(QLatin1Char('.'));
    EXPECT_EQ(makeRules(amountField(true)).NormalizeOnExit("1.239"), "1.24");
    EXPECT_EQ(makeRules(amountField()).NormalizeOnExit("5"), "5.00");
    EXPECT_EQ(makeRules(numberField()).NormalizeOnExit("00.5"), "0.5");
}

// What a save refuses as no number: a number box's text that is neither blank nor a number
// with either separator. A text box holds no number box's text.
TEST(XEditNoNumber, TableOfCases) {
    // HoldsNoNumber judges the text passed to it by the box's rules, so both boxes can stay empty
    // throughout the loop.
    TXEdit number;
    number.SetNumbersOnly(true);
    const TXEdit text;
    // Blanks around a number are accepted and a blank inside it is not, so " -3 " is a number
    // while "1 234,50" is refused. Either separator will do, but not both in one text, as
    // "12.50,00" shows.
    const std::pair<const char*, bool> cases[] = {
        {"12,50", false},   {"12.50", false}, {" -3 ", false}, {"", false}, {"  ", false},
        {"12.50,00", true}, {"abc,00", true}, {"abc", true},   {"-", true}, {"1 234,50", true},
    };
    for (const auto& [typed, refused] : cases) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(number.HoldsNoNumber(QString::fromLatin1(typed)), refused);
        EXPECT_FALSE(text.HoldsNoNumber(QString::fromLatin1(typed)));
    }
    // A box of whole numbers holds nothing else.
    TXEdit whole;
    whole.SetNumbersOnly(true);
    // Decimals are now refused with either separator, although "1,5" and "1.5" count as numbers in
    // the box above.
    whole.SetDigits(-1);
    for (const auto& [typed, refused] : {std::pair<const char*, bool>{"12", false},
                                         {" -3 ", false},
                                         {"", false},
                                         {"1,5", true},
                                         {"1.5", true},
                                         {"abc", true}}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(whole.HoldsNoNumber(QString::fromLatin1(typed)), refused);
    }
}

// Why a save refuses what a box holds: a decimal in a box read as a whole number (Digits -1, or a
// count box of Digits 0 held to whole numbers), a negative number the box's keys cannot type.
TEST(XEditNoNumber, FaultsByTheBoxKind) {
    using Fault = TXEditRules::NumberFault;
    TXEditRules amount = makeRules(amountField());
    TXEditRules whole = makeRules(numberField());
    whole.SetDigits(-1);
    // Digits stays 0 here, which by itself would allow decimals. SetWholeNumbers is what makes
    // "2,5" a fault in this box.
    TXEditRules count = makeRules(numberField());
    count.SetWholeNumbers(true);
    const TXEditRules signedNumber = makeRules(signedNumberField());
    struct Case {
        const char* text;
        Fault amount, whole, count, signedNumber;
    };
    // A text can break two rules, and the order decides which is told. In the whole number boxes
    // "-0,5" is reported as no whole number rather than as negative, and "12abc" gets the same
    // answer instead of NoNumber. The amount box calls the first negative and the second no
    // number.
    const Case cases[] = {
        {"12", Fault::None, Fault::None, Fault::None, Fault::None},
        {"", Fault::None, Fault::None, Fault::None, Fault::None},
        {"2,5", Fault::None, Fault::NoWholeNumber, Fault::NoWholeNumber, Fault::None},
        {" -3 ", Fault::Negative, Fault::Negative, Fault::Negative, Fault::None},
        {"-0,5", Fault::Negative, Fault::NoWholeNumber, Fault::NoWholeNumber, Fault::None},
        {"12abc", Fault::NoNumber, Fault::NoWholeNumber, Fault::NoWholeNumber, Fault::NoNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(amount.FaultOf(text), c.amount);
        EXPECT_EQ(whole.FaultOf(text), c.whole);
        EXPECT_EQ(count.FaultOf(text), c.count);
        EXPECT_EQ(signedNumber.FaultOf(text), c.signedNumber);
        // A box a save reads as a whole number whatever its own rule.
        EXPECT_EQ(amount.FaultOf(text, true) == Fault::NoWholeNumber,
                  c.whole == Fault::NoWholeNumber);
    }
}

// Returned by value without a copy: since C++17 the event is built straight in the caller's
// variable.
QKeyEvent keyEvent(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
    return QKeyEvent(QEvent::KeyPress, key, modifiers, text);
}

// KeyCharOf turns an event into the one character that the filter judges. Keys that type nothing
// give the null character, and so does Delete, although its event carries the text "\x7f".
TEST(XEditKeyFilter, KeyCharOfKeyEvents) {
    struct Case {
        Qt::Key key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        // With Ctrl held the result comes from the letter key, so C gives 3 even when the event's
        // text is a plain "c", and V gives 22 when the text is already the control character.
        QChar expected;
    } const cases[] = {
        {Qt::Key_A, "a", {}, QLatin1Char('a')},
        {Qt::Key_Comma, ",", {}, QLatin1Char(',')},
        {Qt::Key_Backspace, "\b", {}, QChar(8)},
        {Qt::Key_Return, "\r", {}, QChar(13)},
        {Qt::Key_Enter, "\r", Qt::KeypadModifier, QChar(13)},
        {Qt::Key_Escape, "\x1b", {}, QChar(27)},
        {Qt::Key_C, "c", Qt::ControlModifier, QChar(3)},
        {Qt::Key_V, "\x16", Qt::ControlModifier, QChar(22)},
        {Qt::Key_Delete, "\x7f", {}, QChar()},
        {Qt::Key_Left, "", {}, QChar()},
        {Qt::Key_Insert, "", Qt::ShiftModifier, QChar()},
    };
    for (const Case& c : cases) {
        const QKeyEvent event = keyEvent(c.key, c.text, c.modifiers);
        EXPECT_EQ(TXEditRules::KeyCharOf(&event), c.expected) << c.text.toStdString();
    }
}

// A shown, active window with the controls under test, and helpers to type and to move
// the focus as a user does.
class XControlsWindow : public ::testing::Test {
protected:
    // The widgets made here are children of the window and go with it. The second edit box gives
    // the focus somewhere to go when a test leaves its control, and three panels allow the numbers
    // 0 to 2.
    void SetUp() override {
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
        other = new QLineEdit(window.get());
        other->setObjectName(QStringLiteral("other"));
        layout->addWidget(other);
        status = new TXStatusBar(window.get());
        for (int i = 0; i < 3; ++i)
            status->AddPanel(80);
        layout->addWidget(status);
    }

    // Called after a test has added its controls. The events are processed at once so that the
    // window's activation is handled before the first focus move.
    void showWindow() {
        window->show();
        window->activateWindow();
        QApplication::processEvents();
    }

    // The Tab reason matters: the controls treat a focus change caused by window activation
    // differently and do not count it as leaving. The box that loses the focus gets its exit here
    // too.
    void focus(QWidget* widget) {
        widget->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    // Sends one key press per character straight to the widget, so the filter sees them one at a
    // time, as when a user types. The key code says nothing and the text alone carries the
    // character. The widget need not hold the focus.
    static void type(QWidget* widget, const QString& keys) {
        for (QChar c : keys) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
        }
    }

    // For keys whose code or modifiers decide the outcome, such as shortcuts, Delete and the
    // keypad, which type cannot express.
    static void press(QWidget* widget, Qt::Key key, const QString& text,
                      Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(widget, &event);
    }

    // Owns the whole widget tree. The plain pointers below refer to children of it and must not be
    // used once it is gone.
    std::unique_ptr<QWidget> window;
    QVBoxLayout* layout = nullptr;
    QLineEdit* other = nullptr;
    TXStatusBar* status = nullptr;
};

TEST_F(XControlsWindow, EditTypingAndLeavingANumberField) {
    // The window is the parent and deletes the box, so the test does not. The same holds for the
    // controls created this way in the tests below.
    auto* edit = new TXEdit(window.get());
    layout->addWidget(edit);
    edit->SetNumbersOnly(true);
    showWindow();
    focus(edit);

    // The second zero is refused, a digit after it accepted; leaving removes the zero.
    type(edit, QStringLiteral("00x7"));
    EXPECT_EQ(edit->text(), "07");
    focus(other);
    EXPECT_EQ(edit->text(), "7");

    // The copy, cut and paste shortcuts type nothing and do nothing in a number field.
    focus(edit);
    edit->selectAll();
    // The whole text is selected, so a cut that got through would empty the box. The filter
    // refuses character 24 and the 7 stays.
    press(edit, Qt::Key_X, QStringLiteral("\x18"), Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "7");
    // Delete types no character, so the filter lets it through.
    edit->selectAll();
    press(edit, Qt::Key_Delete, QStringLiteral("\x7f"));
    EXPECT_EQ(edit->text(), "");
    // An empty number field stays empty on exit.
    focus(other);
    // FillIfEmpty is off by default, so there is nothing to put into the empty box.
    EXPECT_EQ(edit->text(), "");
}

TEST_F(XControlsWindow, EditAmountIsPaddedOnExitAndPastedTextNormalised) {
    auto* edit = new TXEdit(window.get());
    layout->addWidget(edit);
    edit->SetNumbersOnly(true);
    edit->SetDigits(2);
    edit->SetFillIfEmpty(true);
    edit->SetFillWith(QStringLiteral("0"));
    int exits = 0;
    // The check inside the handler fixes the order: the empty text must already be filled and
    // padded when OnExit is emitted. The counter proves that the handler ran at all.
    QObject::connect(edit, &TXEdit::OnExit, [&] {
        ++exits;
        EXPECT_EQ(edit->text(), "0,00") << "OnExit fires after the normalisation";
    });
    showWindow();
    focus(edit);
    focus(other);
    EXPECT_EQ(exits, 1);

    // A pasted text is not filtered; the exit pads it.
    focus(edit);
    // Text set by the program passes by the key filter just as pasted text does, so setText is
    // enough to bring in ",5".
    edit->setText(QStringLiteral(",5"));
    // The handler expects "0,00", so it has to go before the second exit, which ends with "0,50".
    QObject::disconnect(edit, &TXEdit::OnExit, nullptr, nullptr);
    focus(other);
    EXPECT_EQ(edit->text(), "0,50");
}

// The limit holds what the clerk types and pastes, never what the program sets: a stored value
// longer than the box is shown whole. A paste keeps what fits in a text box; in a number box it
// is refused whole, told below the box.
TEST_F(XControlsWindow, ALengthLimitHoldsTypingAndPastesNotTheProgramsText) {
    auto* text = new TXEdit(window.get());
    // The limits are set before the longer texts on purpose, to show that setText and
    // ShowStoredValue pass them by.
    text->SetLengthLimit(6);
    auto* number = new TXEdit(window.get());
    number->SetNumbersOnly(true);
    number->SetLengthLimit(3);
    layout->addWidget(text);
    layout->addWidget(number);
    showWindow();

    text->setText(QStringLiteral("1234567890"));
    number->ShowStoredValue(QStringLiteral("1041"));
    EXPECT_EQ(text->text(), "1234567890");
    EXPECT_EQ(number->text(), "1041");
    focus(text);
    text->end(false);
    // The box already holds ten characters with a limit of six. The key is refused, but the
    // surplus is not cut off.
    type(text, QStringLiteral("x"));
    EXPECT_EQ(text->text(), "1234567890");

    text->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("abcdefgh"));
    // The ten selected characters are replaced, so the full six are free and "abcdef" goes in.
    // Without the selection there would be no room at all.
    press(text, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(text->text(), "abcdef");
    text->clear();
    type(text, QStringLiteral("1234567"));
    EXPECT_EQ(text->text(), "123456");

    focus(number);
    number->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("12abc"));
    // Five characters do not fit into three. Keeping the first three would turn the pasted text
    // into a different number, so the old "1041" stays whole, though it is itself over the limit.
    number->paste();
    EXPECT_EQ(number->text(), "1041");
    EXPECT_EQ(number->Refusal(),
              "Tekst \u201E12abc\u201D nie mieści się w polu (najwyżej 3 znaki); nic nie "
              "wklejono.");
    number->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("12"));
    number->paste();
    EXPECT_EQ(number->text(), "12");
    // The cursor stands after the pasted "12", so the 3 makes the third character and is taken,
    // and the 4 is refused.
    type(number, QStringLiteral("34"));
    EXPECT_EQ(number->text(), "123");
}

// A value read is shown without exponent notation, or as its editor shows it, and read back
// as read while the box shows it: leaving the box neither cuts nor pads it. Once the clerk
// changes it, the save reads the box's text as it is once left.
TEST_F(XControlsWindow, AStoredValueIsSavedAsReadUntilTheClerkChangesIt) {
    auto* amount = new TXEdit(window.get());
    amount->SetNumbersOnly(true);
    amount->SetDigits(2);
    amount->SetFillIfEmpty(true);
    amount->SetFillWith(QStringLiteral("0"));
    layout->addWidget(amount);
    showWindow();
    // Each pair is the value read and the text shown for it. The first has three decimals in a box
    // of two digits and the last is negative where no minus can be typed, so an exit or a save
    // that applied the box's rules would show up.
    const std::pair<const char*, const char*> stored[] = {
        {"1234,567", "1234,567"},
        {"1E+20", "100000000000000000000"},
        {"1E-06", "0,000001"},
        {"-2,5", "-2,5"},
    };
    for (const auto& [value, shown] : stored) {
        SCOPED_TRACE(value);
        amount->ShowStoredValue(QString::fromLatin1(value));
        EXPECT_EQ(amount->text(), QString::fromLatin1(shown));
        // Entering the box is no change, so the value to save is still the one read. It is checked
        // again after the exit, where a padding or cutting step would alter it.
        focus(amount);
        EXPECT_EQ(amount->TextToSave(), QString::fromLatin1(value));
        focus(other);
        EXPECT_EQ(amount->text(), QString::fromLatin1(shown));
        EXPECT_EQ(amount->TextToSave(), QString::fromLatin1(value));
    }
    // The second argument is the text to show in place of the value. The save still returns the
    // full "1234,567" and not the shorter text in the box.
    amount->ShowStoredValue(QStringLiteral("1234,567"), QStringLiteral("1234,57"));
    EXPECT_EQ(amount->TextToSave(), "1234,567");
    focus(amount);
    amount->selectAll();
    type(amount, QStringLiteral("12,505"));
    // The focus is still in the box, yet the text to save already has the two decimals it will
    // have after the exit: "12,505" is cut and not rounded. A save made while the clerk is typing
    // thus gets the same number.
    EXPECT_EQ(amount->TextToSave(), "12,50");
    focus(other);
    EXPECT_EQ(amount->text(), "12,50");
    // A number typed is saved as typed, even when it reads as the text shown for the stored one.
    amount->ShowStoredValue(QStringLiteral("1234,567"), QStringLiteral("1234,57"));
    focus(amount);
    amount->selectAll();
    type(amount, QStringLiteral("1234,57"));
    EXPECT_EQ(amount->text(), "1234,57");
    // Text and shown value are equal at this point, so a check that compared them would miss the
    // change. It is the typing that ends the hold on the stored value.
    EXPECT_FALSE(amount->ShowsStoredValue());
    focus(other);
    EXPECT_EQ(amount->TextToSave(), "1234,57");
    // A blank value (none) is saved blank until the clerk changes the box.
    amount->ShowStoredValue(QString(), QStringLiteral("0,00"));
    EXPECT_EQ(amount->TextToSave(), "");
    amount->selectAll();
    type(amount, QStringLiteral("5"));
    // The focus had already moved to the other box, and this typing did not bring it back. The
    // text is read as it stands, so "5" is not padded to "5,00" here.
    EXPECT_EQ(amount->TextToSave(), "5");
}

// The context menu's paste takes the box's one paste path: its action, as the clerk clicks it,
// cuts a text box's paste to the limit and refuses a number that does not fit, the blanks around
// a number not counted.
TEST_F(XControlsWindow, TheContextMenusPasteHoldsTheLimit) {
    auto* text = new TXEdit(window.get());
    text->SetLengthLimit(5);
    auto* number = new TXEdit(window.get());
    number->SetNumbersOnly(true);
    number->SetLengthLimit(2);
    layout->addWidget(text);
    layout->addWidget(number);
    showWindow();
    // The menu's "Wklej" (Qt's own text when no translation is loaded), triggered.
    const auto pasteByMenu = [](TXEdit* box, const QString& clipboard) {
        QApplication::clipboard()->setText(clipboard);
        box->setFocus();
        box->selectAll();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                box->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(box, &event);
        // The menu is found as a child of the box, which is why it is deleted at the end: a menu
        // left over from an earlier call could be found again the next time.
        QMenu* menu = box->findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        QAction* paste = nullptr;
        for (QAction* action : menu->actions()) {
            // Strips the mnemonic sign and the shortcut that follows a tab, so that
            // "&Paste\tCtrl+V" compares as "Paste".
            const QString caption =
                action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
            if (caption == QLatin1String("Paste") || caption == QLatin1String("Wklej"))
                paste = action;
        }
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        menu->close();
        delete menu;
    };
    pasteByMenu(text, QStringLiteral("abcdefgh"));
    EXPECT_EQ(text->text(), "abcde");
    number->setText(QStringLiteral("4"));
    pasteByMenu(number, QStringLiteral("12345678"));
    EXPECT_EQ(number->text(), "4");
    EXPECT_EQ(number->Refusal(),
              "Tekst \u201E12345678\u201D nie mieści się w polu (najwyżej 2 znaki); nic nie "
              "wklejono.");
    // Three characters with the blanks, but the number itself has one, so it fits the limit of two
    // and is put in without them.
    pasteByMenu(number, QStringLiteral(" 7 "));
    EXPECT_EQ(number->text(), "7");
}

// The keypad's decimal key sends '.' here; in a number box it types the separator, as it does
// on the platform the program was made for, in the edit box and in an editable combo box alike.
// The main keyboard's '.' stays refused, a text box keeps the key's own character, and the
// copy and paste shortcuts stay refused in a number box.
TEST_F(XControlsWindow, TheKeypadDecimalKeyTypesTheSeparatorInANumberBox) {
    auto* number = new TXEdit(window.get());
    number->SetNumbersOnly(true);
    auto* text = new TXEdit(window.get());
    auto* combo = new TXComboBox(window.get());
    // Must come before the line edit is used further down, since a combo box has one only while it
    // is editable.
    combo->setEditable(true);
    combo->SetNumbersOnly(true);
    for (QWidget* box : std::initializer_list<QWidget*>{number, text, combo})
        layout->addWidget(box);
    showWindow();
    // Sets the starting text, puts the cursor at its end and sends one key to the box itself. For
    // the combo box the key goes to the combo and not to its inner line edit, so the combo's own
    // handling is tested.
    const auto typeInto = [&](QWidget* box, const QString& before, Qt::Key key,
                              const QString& keyText, Qt::KeyboardModifiers modifiers) {
        focus(box);
        if (auto* edit = qobject_cast<QLineEdit*>(box)) {
            edit->setText(before);
            edit->end(false);
        } else {
            combo->setEditText(before);
            combo->lineEdit()->end(false);
        }
        press(box, key, keyText, modifiers);
        return box == combo ? combo->currentText() : static_cast<QLineEdit*>(box)->text();
    };
    struct Case {
        const char* name;
        QWidget* box;
        QChar separator;
        QString before;
        Qt::Key key;
        const char* keyText;
        Qt::KeyboardModifiers modifiers;
        QString after;
    };
    // The key and its text are the same for the keypad and the main keyboard, and just the keypad
    // modifier tells them apart. The replaced character still goes through the filter: in "1,5"
    // the keypad key becomes a second comma and is refused.
    const Case cases[] = {
        {"keypad decimal, comma", number, ',', "12", Qt::Key_Period, ".", Qt::KeypadModifier,
         "12,"},
        {"keypad decimal, point", number, '.', "12", Qt::Key_Period, ".", Qt::KeypadModifier,
         "12."},
        {"keypad decimal in a combo box", combo, ',', "7", Qt::Key_Period, ".", Qt::KeypadModifier,
         "7,"},
        {"keypad decimal, second separator refused", number, ',', "1,5", Qt::Key_Period, ".",
         Qt::KeypadModifier, "1,5"},
        {"main keyboard point refused", number, ',', "12", Qt::Key_Period, ".", {}, "12"},
        {"keypad decimal in a text box", text, ',', "ab", Qt::Key_Period, ".", Qt::KeypadModifier,
         "ab."},
        {"keypad digit", number, ',', "1", Qt::Key_5, "5", Qt::KeypadModifier, "15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one case, so the comma is back before the next case sets its own separator.
        const SeparatorGuard guard(c.separator);
        EXPECT_EQ(typeInto(c.box, c.before, c.key, QString::fromLatin1(c.keyText), c.modifiers),
                  c.after);
    }

    // Ctrl+V, Ctrl+X and Ctrl+A type nothing and do nothing in a number box.
    QApplication::clipboard()->setText(QStringLiteral("99"));
    for (const auto& [key, keyText] : {std::pair<Qt::Key, const char*>{Qt::Key_V, "\x16"},
                                       {Qt::Key_X, "\x18"},
                                       {Qt::Key_A, "\x01"}}) {
        SCOPED_TRACE(keyText);
        number->setText(QStringLiteral("12"));
        // One character of two is selected, so each shortcut would leave a trace: a paste or cut
        // would change the text, and select all would change the selection.
        number->setSelection(0, 1);
        press(number, key, QString::fromLatin1(keyText), Qt::ControlModifier);
        EXPECT_EQ(number->text(), QStringLiteral("12"));
        EXPECT_EQ(number->selectedText(), QStringLiteral("1"));
    }
}

TEST_F(XControlsWindow, OnKeyPressRunsAfterTheFilterAndCanClearOrReplaceTheKey) {
    auto* edit = new TXEdit(window.get());
    layout->addWidget(edit);
    QString seen;
    // The key comes by reference, so what the handler writes into it is what the box types. The
    // handler also runs for a refused key, which it sees as the null character.
    QObject::connect(edit, &TXEdit::OnKeyPress, [&](QChar& key) {
        seen += key.isNull() ? QLatin1Char('0') : key;
        if (key == QLatin1Char('#'))
            key = QChar();
        else if (key == QLatin1Char('b'))
            key = QLatin1Char('B');
    });
    showWindow();
    focus(edit);
    // The a passes. The apostrophe is refused by the filter and recorded as 0. The # reaches the
    // handler, which clears it, and the b is replaced by B. The record is therefore "a0#b" and the
    // text "aB".
    type(edit, QStringLiteral("a'#b"));
    EXPECT_EQ(seen, "a0#b");
    EXPECT_EQ(edit->text(), "aB");
}

TEST_F(XControlsWindow, EditFocusColoursAndStatusHint) {
    auto* edit = new TXEdit(window.get());
    layout->addWidget(edit);
    // Until they are set, both colours equal the background the box was created with, so the focus
    // does not change how a new box looks.
    const QColor window5 = edit->BackgroundColor();
    EXPECT_EQ(edit->ColorFocused(), window5);
    EXPECT_EQ(edit->ColorUnfocused(), window5);
    edit->SetColorFocused(QColor(255, 255, 200));
    edit->SetStatusBar(status);
    edit->SetPanelNr(1);
    edit->SetXHint(QStringLiteral("Kod maszyny"));
    QStringList events;
    // The handlers record what the panel shows at the moment of the signal. The hint must be there
    // before OnEnter and gone before OnExit, which gives "enter:Kod maszyny" and "exit:".
    QObject::connect(edit, &TXEdit::OnEnter,
                     [&] { events << QStringLiteral("enter:") + status->PanelText(1); });
    QObject::connect(edit, &TXEdit::OnExit,
                     [&] { events << QStringLiteral("exit:") + status->PanelText(1); });
    showWindow();

    focus(edit);
    EXPECT_EQ(edit->BackgroundColor(), QColor(255, 255, 200));
    EXPECT_EQ(status->PanelText(1), "Kod maszyny");
    EXPECT_EQ(status->PanelText(0), "");
    EXPECT_EQ(status->toolTip(), "Kod maszyny");

    // A new unfocused colour waits for the next exit.
    edit->SetColorUnfocused(QColor(200, 200, 255));
    EXPECT_EQ(edit->BackgroundColor(), QColor(255, 255, 200));
    focus(other);
    EXPECT_EQ(edit->BackgroundColor(), QColor(200, 200, 255));
    EXPECT_EQ(status->PanelText(1), "");
    EXPECT_EQ(status->toolTip(), "Kod maszyny") << "the bar's own hint stays";
    EXPECT_EQ(events, QStringList({"enter:Kod maszyny", "exit:"}));
}

TEST_F(XControlsWindow, StatusHintInSimpleModeAndOutsideThePanels) {
    auto* edit = new TXEdit(window.get());
    layout->addWidget(edit);
    edit->SetStatusBar(status);
    edit->SetXHint(QStringLiteral("Opis"));
    showWindow();

    // The bar has panels 0 to 2, so 3 names none. No panel may then show the hint, but the bar's
    // tool tip still gets it.
    edit->SetPanelNr(3);
    focus(edit);
    for (int i = 0; i < status->PanelCount(); ++i)
        EXPECT_EQ(status->PanelText(i), "") << i;
    EXPECT_EQ(status->toolTip(), "Opis");
    focus(other);

    // In simple mode the panel number plays no part: the hint goes to the single text, and panel 0
    // stays empty.
    status->SetSimplePanel(true);
    status->SetSimpleText(QStringLiteral("stary"));
    edit->SetPanelNr(0);
    focus(edit);
    EXPECT_EQ(status->SimpleText(), "Opis");
    EXPECT_EQ(status->PanelText(0), "");
    focus(other);
    // Leaving clears the text and does not bring back the "stary" that stood there before the box
    // was entered.
    EXPECT_EQ(status->SimpleText(), "");

    // A plain Qt status bar shows the hint as its message.
    auto* plain = new QStatusBar(window.get());
    layout->addWidget(plain);
    edit->SetStatusBar(plain);
    focus(edit);
    EXPECT_EQ(plain->currentMessage(), "Opis");
    focus(other);
    EXPECT_EQ(plain->currentMessage(), "");
}

TEST_F(XControlsWindow, ADestroyedStatusBarIsForgotten) {
    auto* edit = new TXEdit(window.get());
    layout->addWidget(edit);
    edit->SetStatusBar(status);
    edit->SetXHint(QStringLiteral("Opis"));
    // Deleting a child takes it out of its parent, so the window will not delete it a second time.
    // The fixture's pointer is cleared for the same reason: nothing may reach the dead bar through
    // it.
    delete status;
    status = nullptr;
    EXPECT_EQ(edit->StatusBar(), nullptr);
    showWindow();
    // The box still has its hint, so entering and leaving it would use the bar if the pointer had
    // been kept.
    focus(edit);
    focus(other);
}

TEST_F(XControlsWindow, ComboBoxEditableIsANumberFieldListOnlyIsNot) {
    auto* editable = new TXComboBox(window.get());
    editable->setEditable(true);
    auto* listOnly = new TXComboBox(window.get());
    listOnly->addItems({QStringLiteral("abc"), QStringLiteral("007"), QStringLiteral("'q")});
    // Both boxes get the same number settings, so the differences below come just from one being
    // editable and the other not.
    for (TXComboBox* combo : {editable, listOnly}) {
        layout->addWidget(combo);
        combo->SetNumbersOnly(true);
        combo->SetDigits(2);
        combo->SetFillIfEmpty(true);
        combo->SetFillWith(QStringLiteral("0"));
    }
    showWindow();

    focus(editable);
    // The 1 passes, the a is refused, the comma and the 5 pass, and the second comma is refused.
    // That leaves "1,5", which the exit pads to "1,50".
    type(editable, QStringLiteral("1a,5,"));
    EXPECT_EQ(editable->currentText(), "1,5");
    focus(other);
    EXPECT_EQ(editable->currentText(), "1,50");

    // List only: the apostrophe rule holds, letters reach the keyboard search, and leaving
    // changes nothing.
    listOnly->setCurrentIndex(1);
    focus(listOnly);
    // The list has an entry that starts with an apostrophe. If the key reached the keyboard
    // search, "'q" would be selected instead of "007".
    type(listOnly, QStringLiteral("'"));
    EXPECT_EQ(listOnly->currentText(), "007");
    type(listOnly, QStringLiteral("a"));
    EXPECT_EQ(listOnly->currentText(), "abc");
    focus(other);
    // The settings ask for two decimals, but the entry chosen from the list is not rewritten on
    // exit.
    EXPECT_EQ(listOnly->currentText(), "abc");
}

TEST_F(XControlsWindow, ComboBoxColoursHintAndDropDownOnEnter) {
    auto* combo = new TXComboBox(window.get());
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    layout->addWidget(combo);
    combo->SetColorFocused(QColor(255, 255, 200));
    combo->SetStatusBar(status);
    combo->SetXHint(QStringLiteral("Typ"));
    // The unfocused colour is shown at once.
    combo->SetColorUnfocused(QColor(230, 230, 230));
    EXPECT_EQ(combo->BackgroundColor(), QColor(230, 230, 230));
    showWindow();

    focus(combo);
    EXPECT_EQ(combo->BackgroundColor(), QColor(255, 255, 200));
    EXPECT_EQ(status->PanelText(0), "Typ");
    // The list stays closed when the box is entered, because opening it has to be switched on
    // first, as is done below.
    EXPECT_FALSE(combo->view()->isVisible());
    focus(other);
    EXPECT_EQ(combo->BackgroundColor(), QColor(230, 230, 230));
    EXPECT_EQ(status->PanelText(0), "");

    combo->SetDropDownOnEnter(true);
    int exits = 0;
    QObject::connect(combo, &TXComboBox::OnExit, [&] { ++exits; });
    focus(combo);
    EXPECT_TRUE(combo->view()->isVisible());
    // Opening the list moves the focus to it while the user is still working in this box. Counting
    // that as an exit would clear the hint and fire OnExit too early.
    EXPECT_EQ(exits, 0) << "the opened list does not leave the control";
    combo->hidePopup();
    // Lets the closing of the list finish before the focus moves on, so that the next exit is a
    // real one and is counted once.
    QApplication::processEvents();
    focus(other);
    EXPECT_EQ(exits, 1);
}

TEST(XComboBox, FillFromGridTakesTitlesWithoutSortMarkInShownOrder) {
    QStandardItemModel model(0, 3);
    // Two titles end in a sort mark, one for each direction. The mark and the blank before it must
    // not reach the combo box, so "Cena -" becomes "Cena".
    const char* titles[] = {"Kod", "Nazwa +", "Cena -"};
    const char* fields[] = {"KOD_MAS", "NAZWA_MAS", "CENA_MAS"};
    for (int i = 0; i < 3; ++i) {
        model.setHeaderData(i, Qt::Horizontal, QString::fromLatin1(titles[i]));
        model.setHeaderData(i, Qt::Horizontal, QString::fromLatin1(fields[i]),
                            TXComboBox::FieldNameRole);
    }
    QTableView grid;
    grid.setModel(&model);
    // Moves the third column to the front of the view without touching the model. The order on
    // screen is then Cena, Kod, Nazwa, while the model still has Kod first.
    grid.horizontalHeader()->moveSection(2, 0);

    TXComboBox combo;
    combo.addItem(QStringLiteral("stary"));
    // The second argument asks for the field names as item data. The old entry is dropped before
    // the filling, and no entry is selected afterwards.
    combo.FillFromGrid(&grid, true);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.itemText(0), "Cena");
    EXPECT_EQ(combo.itemData(0).toString(), "CENA_MAS");
    EXPECT_EQ(combo.itemText(1), "Kod");
    EXPECT_EQ(combo.itemData(1).toString(), "KOD_MAS");
    EXPECT_EQ(combo.itemText(2), "Nazwa");

    // Filling again replaces the entries rather than adding to them, so the count stays at three
    // and the earlier field names are gone.
    combo.FillFromGrid(&grid, false);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_FALSE(combo.itemData(0).isValid());
}

TEST_F(XControlsWindow, CheckBoxShowsItsHint) {
    auto* box = new TXCheckBox(QStringLiteral("Aktywna"), window.get());
    layout->addWidget(box);
    box->SetStatusBar(status);
    // Panel 2 is the last of the three, so this also covers the upper end of the valid numbers.
    box->SetPanelNr(2);
    box->SetXHint(QStringLiteral("Maszyna w użyciu"));
    int enters = 0, exits = 0;
    QObject::connect(box, &TXCheckBox::OnEnter, [&] { ++enters; });
    QObject::connect(box, &TXCheckBox::OnExit, [&] { ++exits; });
    showWindow();
    focus(box);
    EXPECT_EQ(status->PanelText(2), "Maszyna w użyciu");
    focus(other);
    EXPECT_EQ(status->PanelText(2), "");
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
}

TEST_F(XControlsWindow, DatePickerColoursHintAndCheckBoxInside) {
    auto* picker = new TXDateTimePicker(window.get());
    layout->addWidget(picker);
    EXPECT_FALSE(picker->showCheckBox());
    picker->SetColorFocused(QColor(255, 255, 200));
    picker->SetColorUnfocused(QColor(240, 240, 240));
    // The colour is applied at once because the picker does not have the focus.
    EXPECT_EQ(picker->BackgroundColor(), QColor(240, 240, 240));
    picker->SetStatusBar(status);
    picker->SetXHint(QStringLiteral("Data"));
    picker->setShowCheckBox(true);
    int enters = 0, exits = 0;
    QObject::connect(picker, &TXDateTimePicker::OnEnter, [&] { ++enters; });
    QObject::connect(picker, &TXDateTimePicker::OnExit, [&] { ++exits; });
    showWindow();

    focus(picker);
    EXPECT_EQ(picker->BackgroundColor(), QColor(255, 255, 200));
    EXPECT_EQ(status->PanelText(0), "Data");
    // From the date to its own check box is no exit.
    focus(picker->checkBox());
    EXPECT_EQ(exits, 0);
    focus(other);
    EXPECT_EQ(exits, 1);
    // Going from the date to the check box must not count as entering the picker a second time
    // either.
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(picker->BackgroundColor(), QColor(240, 240, 240));
    EXPECT_EQ(status->PanelText(0), "");
}

// The first box of a window takes the focus as the window opens: it is entered then, and
// leaving it pads the amount and fires OnExit once; the window losing and regaining the
// activation in between neither leaves nor enters it again.
TEST_F(XControlsWindow, TheFirstBoxOfAWindowIsEnteredAndLeftLikeAnyOther) {
    // A window of its own that is never shown, so no focus events from the window system mix with
    // those sent below. The status bar still belongs to the fixture's window.
    auto first = std::make_unique<QWidget>();
    auto* firstLayout = new QVBoxLayout(first.get());
    auto* edit = new TXEdit(first.get());
    edit->SetNumbersOnly(true);
    edit->SetDigits(2);
    edit->SetStatusBar(status);
    edit->SetXHint(QStringLiteral("Ilość"));
    auto* next = new QLineEdit(first.get());
    firstLayout->addWidget(edit);
    firstLayout->addWidget(next);
    QStringList events;
    QObject::connect(edit, &TXEdit::OnEnter, [&] { events << QStringLiteral("enter"); });
    QObject::connect(edit, &TXEdit::OnExit,
                     [&] { events << QStringLiteral("exit:") + edit->text(); });
    // Hands the box a focus event with a chosen reason. Nothing really gains or loses the focus,
    // so the reason alone decides how the box reacts.
    const auto send = [&](QEvent::Type type, Qt::FocusReason reason) {
        QFocusEvent event(type, reason);
        QApplication::sendEvent(edit, &event);
    };
    // As the window system delivers it: the opening window's focus, a round trip to
    // another window, then Tab.
    send(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(status->PanelText(0), "Ilość");
    type(edit, QStringLiteral("1,234"));
    // The clerk has merely switched to another window. The half-typed "1,234" must not be cut and
    // the hint must not be cleared, so this counts as no exit.
    send(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    send(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(events, QStringList({"enter"}));
    send(QEvent::FocusOut, Qt::TabFocusReason);
    // The box was entered once, by the activation reason, and left once, by Tab. The third decimal
    // was already cut when OnExit fired.
    EXPECT_EQ(events, QStringList({"enter", "exit:1,23"}));
    EXPECT_EQ(status->PanelText(0), "");
}

// Pictures in four distinct colours, so that the one on the button tells its index.
QVector<QPixmap> colouredArrows() {
    QVector<QPixmap> arrows;
    // The order sets the index that shownArrow returns: red 0, green 1, blue 2, yellow 3. Two
    // equal colours would make the lower index win.
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (const QColor& colour : colours) {
        QPixmap pixmap(16, 16);
        pixmap.fill(colour);
        arrows.push_back(pixmap);
    }
    return arrows;
}

// Finds the button's picture by comparing its middle pixel with those of the four coloured
// pictures. Returns -1 for no icon and -2 for an icon that matches none, so the two failures can
// be told apart.
int shownArrow(const TXPanel& panel) {
    const QIcon icon = panel.Button()->icon();
    if (icon.isNull())
        return -1;
    const QRgb pixel = icon.pixmap(16, 16).toImage().pixel(8, 8);
    const QVector<QPixmap> arrows = colouredArrows();
    for (int i = 0; i < arrows.size(); ++i) {
        if (arrows[i].toImage().pixel(8, 8) == pixel)
            return i;
    }
    return -2;
}

TEST(XPanel, NewPanelIsAFolded23PixelTopStrip) {
    // A new panel starts folded, with 80 as the size it will open to. The button is 21 pixels
    // square with one pixel around it, which gives the strip its 23.
    TXPanel panel;
    EXPECT_TRUE(panel.Folded());
    EXPECT_EQ(panel.UnfoldedSize(), 80);
    EXPECT_EQ(panel.Align(), TXPanel::TAlign::Top);
    EXPECT_EQ(panel.height(), 23);
    EXPECT_EQ(panel.Button()->geometry(), QRect(1, 1, 21, 21));
    EXPECT_TRUE(panel.Button()->text().isEmpty());
    EXPECT_EQ(shownArrow(panel), -1) << "no pictures, no arrow";
}

TEST(XPanel, FoldingKeepsTheLastOpenSize) {
    TXPanel panel;
    panel.SetArrowBitmaps(colouredArrows());
    // Sets the state without moving anything, so the size of 150 set next counts as the open size
    // that folding has to remember.
    panel.SetFolded(false);
    panel.SetPanelSize(150);
    std::vector<std::pair<bool, int>> states;
    // Reads state and height inside the handler, which shows that the signal comes after the
    // resize: the first pair is already true and 23.
    QObject::connect(&panel, &TXPanel::OnChangeState, [&](TXPanel* sender) {
        EXPECT_EQ(sender, &panel);
        states.emplace_back(sender->Folded(), sender->height());
    });

    panel.Button()->click();
    EXPECT_TRUE(panel.Folded());
    EXPECT_EQ(panel.height(), 23);
    EXPECT_EQ(panel.UnfoldedSize(), 150);
    EXPECT_EQ(shownArrow(panel), 2);

    // Does the same as the click on the button, now in the other direction: the remembered 150
    // comes back, and the arrow changes from picture 2 to 0.
    panel.ChangeState();
    EXPECT_FALSE(panel.Folded());
    EXPECT_EQ(panel.height(), 150);
    EXPECT_EQ(shownArrow(panel), 0);
    EXPECT_EQ(states, (std::vector<std::pair<bool, int>>{{true, 23}, {false, 150}}));
}

TEST(XPanel, AssigningFoldedMovesNothing) {
    TXPanel panel;
    // The height stays 60 through both assignments. Resizing is the work of ChangeState, which the
    // button and the double click also bring about.
    panel.SetPanelSize(60);
    panel.SetFolded(false);
    EXPECT_EQ(panel.height(), 60);
    panel.SetFolded(true);
    EXPECT_EQ(panel.height(), 60);
}

TEST(XPanel, SideAlignedPanelFoldsItsWidth) {
    TXPanel panel;
    // Set before the size, because the alignment decides which side the size means: for Right it
    // is the width, and folding then shrinks that to 23.
    panel.SetAlign(TXPanel::TAlign::Right);
    panel.SetFolded(false);
    panel.SetPanelSize(200);
    EXPECT_EQ(panel.width(), 200);
    panel.ChangeState();
    EXPECT_EQ(panel.width(), 23);
    EXPECT_EQ(panel.UnfoldedSize(), 200);
    panel.ChangeState();
    EXPECT_EQ(panel.width(), 200);
}

TEST(XPanel, ArrowFitsAlignmentAndState) {
    struct Case {
        // The open state's picture comes before the folded one's. Opposite sides swap the two, so
        // Top has 0 and 2 while Bottom has 2 and 0. Client and None show picture 0 in both states.
        TXPanel::TAlign align;
        int unfolded;
        int folded;
    } const cases[] = {
        {TXPanel::TAlign::Top, 0, 2},    {TXPanel::TAlign::Bottom, 2, 0},
        {TXPanel::TAlign::Left, 3, 1},   {TXPanel::TAlign::Right, 1, 3},
        {TXPanel::TAlign::Client, 0, 0}, {TXPanel::TAlign::None, 0, 0},
    };
    for (const Case& c : cases) {
        TXPanel panel;
        panel.SetAlign(c.align);
        panel.SetArrowBitmaps(colouredArrows());
        // A new panel is folded, so the folded picture is checked first and ChangeState then opens
        // the panel for the other.
        EXPECT_EQ(shownArrow(panel), c.folded) << static_cast<int>(c.align);
        panel.ChangeState();
        EXPECT_EQ(shownArrow(panel), c.unfolded) << static_cast<int>(c.align);
    }
}

TEST(XPanel, DoubleClickFoldsThenFiresOnDblClick) {
    TXPanel panel;
    // Starts as true, so the false expected at the end shows two things: the handler ran, and the
    // panel had already opened when it did.
    bool foldedAtClick = true;
    QObject::connect(&panel, &TXPanel::OnDblClick, [&] { foldedAtClick = panel.Folded(); });
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(50, 10), QPointF(50, 10), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&panel, &click);
    EXPECT_FALSE(panel.Folded());
    EXPECT_FALSE(foldedAtClick);
    // No size was ever set, so the panel opens to its default of 80.
    EXPECT_EQ(panel.height(), 80);
}

}  // namespace
