// Dates and times typed into every kind of date box the program's windows hold: the plain
// date edit of a few editors, the picker with its check box, and the program's picker of
// filters and editors, in each format they show. The keys go to the focused widget as a
// keyboard sends them, the Shift of ":" pressed and released around it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "platform/controls/XDateTimePicker.h"
#include "platform/ui/CheckDatePicker.h"
#include "platform/ui/DateEdit.h"
#include "tests/support/QtPrinters.h"

namespace {

using platform::ui::DateEdit;
using platform::ui::TCheckDatePicker;

enum class BoxKind { Edit, CheckPicker, ProgramPicker };

// One date box in a window, with a field after it for Tab to go to.
struct DateBox {
    std::unique_ptr<QWidget> window;
    QWidget* box = nullptr;
    QLineEdit* next = nullptr;
    std::function<QDate()> value;
    std::function<QTime()> time;

    DateBox(BoxKind kind, const QDateTime& start, const QString& format) {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        switch (kind) {
            case BoxKind::Edit: {
                auto* edit = new DateEdit(window.get());
                edit->setCalendarPopup(true);
                edit->setDisplayFormat(format);
                edit->setDateTime(start);
                box = edit;
                value = [edit] { return edit->valueDate(); };
                time = [edit] { return edit->value().time(); };
                break;
            }
            case BoxKind::CheckPicker:
            case BoxKind::ProgramPicker: {
                TCheckDatePicker* picker = kind == BoxKind::CheckPicker
                                               ? new TCheckDatePicker(window.get())
                                               : new TXDateTimePicker(window.get());
                picker->setShowCheckBox(kind == BoxKind::CheckPicker);
                picker->setDisplayFormat(format);
                picker->setDateTime(start);
                box = picker;
                value = [picker] { return picker->date(); };
                time = [picker] { return picker->dateTime().time(); };
                break;
            }
        }
        next = new QLineEdit(window.get());
        layout->addWidget(box);
        layout->addWidget(next);
        window->show();
        window->activateWindow();
        QApplication::processEvents();
        // Entered by Tab, as from the field before it: the box selects its first part.
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    QDateTimeEdit* focused() const {
        return qobject_cast<QDateTimeEdit*>(QApplication::focusWidget());
    }
};

// Keys pressed alone, by the names the typings give them.
const QMap<QString, Qt::Key>& loneKeys() {
    static const QMap<QString, Qt::Key> keys = {
        {"<Shift>", Qt::Key_Shift},     {"<Ctrl>", Qt::Key_Control},
        {"<Alt>", Qt::Key_Alt},         {"<AltGr>", Qt::Key_AltGr},
        {"<Meta>", Qt::Key_Meta},       {"<CapsLock>", Qt::Key_CapsLock},
        {"<NumLock>", Qt::Key_NumLock},
    };
    return keys;
}

// Types one character as a keyboard sends it: one that needs Shift (":" among the date's
// separators) comes between a press and a release of Shift, the character itself carrying the
// Shift modifier.
void typeCharacter(QWidget* target, QChar character) {
    static const QString shifted = QStringLiteral(":_+!@#$%^&*()<>?\"{}|~");
    const bool shift = shifted.contains(character) || character.isUpper();
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    const int key = character.isLetter() ? character.toUpper().unicode() : character.unicode();
    if (shift)
        QTest::simulateEvent(target, true, Qt::Key_Shift, Qt::NoModifier, QString(), false, -1);
    QTest::simulateEvent(target, true, key, modifiers, QString(character), false, -1);
    QTest::simulateEvent(target, false, key, modifiers, QString(character), false, -1);
    if (shift)
        QTest::simulateEvent(target, false, Qt::Key_Shift, modifiers, QString(), false, -1);
}

// Sends a sequence to the focused widget: text as typed on a keyboard, and between angle
// brackets a key by name ("<Tab>", "<Up>", "<Backspace>", "<Ctrl+A>", "<Ctrl+V>") or a
// modifier pressed and released alone ("<Shift>", "<Ctrl>", "<AltGr>", "<CapsLock>", ...).
void sendKeys(const QStringList& steps) {
    static const QMap<QString, QPair<Qt::Key, Qt::KeyboardModifiers>> named = {
        {"<Tab>", {Qt::Key_Tab, Qt::NoModifier}},
        {"<Up>", {Qt::Key_Up, Qt::NoModifier}},
        {"<Right>", {Qt::Key_Right, Qt::NoModifier}},
        {"<Backspace>", {Qt::Key_Backspace, Qt::NoModifier}},
        {"<Ctrl+A>", {Qt::Key_A, Qt::ControlModifier}},
        {"<Ctrl+V>", {Qt::Key_V, Qt::ControlModifier}},
    };
    for (const QString& step : steps) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        if (named.contains(step)) {
            QTest::keyClick(target, named[step].first, named[step].second);
        } else if (loneKeys().contains(step)) {
            const Qt::Key key = loneKeys()[step];
            QTest::simulateEvent(target, true, key, Qt::NoModifier, QString(), false, -1);
            QTest::simulateEvent(target, false, key, Qt::NoModifier, QString(), false, -1);
        } else {
            for (const QChar character : step)
                typeCharacter(target, character);
        }
    }
}

// The display formats of the program's date and time boxes.
const char* const kDate = "yyyy-MM-dd";
const char* const kTime = "HH:mm";
const char* const kMoment = "yyyy-MM-dd HH:mm";
const char* const kMonth = "yyyy-MM";
const char* const kYear = "yyyy";

QDateTime at(int year, int month, int day, int hour = 10, int minute = 30) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// A time of the first day of 2026.
QDateTime oclock(int hour, int minute) {
    return at(2026, 1, 1, hour, minute);
}

QString noDate(const char* typed) {
    return QStringLiteral("Nie ma takiej daty: ") + QLatin1String(typed);
}

QString noTime(const char* typed) {
    return QStringLiteral("Nie ma takiej godziny: ") + QLatin1String(typed);
}

using Section = QDateTimeEdit::Section;

struct TypingCase {
    const char* name;
    const char* format;
    QDateTime start;
    // What is selected before the keys: the first part is what the box selects as it is
    // entered; another part as a click selects it. Ctrl+A, when wanted, is one of the keys.
    Section selected;
    QStringList keys;
    QDateTime expected;
    QString refusal;  // the notice below the box; empty when there is none
};

void PrintTo(const TypingCase& typing, std::ostream* os) {
    *os << typing.name;
}

const QDateTime newYear = at(2026, 1, 1);
const Section Year = QDateTimeEdit::YearSection;
const Section Month = QDateTimeEdit::MonthSection;
const Section Day = QDateTimeEdit::DaySection;
const Section Hour = QDateTimeEdit::HourSection;

// Digits typed into a date and time box, by format. The refusal quotes the parts typed as
// they were typed, the parts not typed as the box shows them.
const TypingCase typingCases[] = {
    // A whole date over everything or over any one part.
    {"AllDashed", kDate, newYear, Year, {"<Ctrl+A>", "2025-12-31"}, at(2025, 12, 31), {}},
    {"AllDigits", kDate, newYear, Year, {"<Ctrl+A>", "20251231"}, at(2025, 12, 31), {}},
    {"AllFirstOfMonth", kDate, newYear, Year, {"<Ctrl+A>", "2024-01-01"}, at(2024, 1, 1), {}},
    {"YearDashed", kDate, newYear, Year, {"2025-12-31"}, at(2025, 12, 31), {}},
    {"YearDigits", kDate, newYear, Year, {"20251231"}, at(2025, 12, 31), {}},
    {"MonthWhole", kDate, newYear, Month, {"2025-12-31"}, at(2025, 12, 31), {}},
    {"DayWhole", kDate, newYear, Day, {"20251231"}, at(2025, 12, 31), {}},
    // Short parts end at a separator or as soon as no digit could follow.
    {"ShortParts", kDate, newYear, Year, {"2025-3-5"}, at(2025, 3, 5), {}},
    {"ShortMonthEndedBySeparator", kDate, newYear, Year, {"2025-1-15"}, at(2025, 1, 15), {}},
    {"OtherSeparators", kDate, newYear, Year, {"2025.12/31"}, at(2025, 12, 31), {}},
    {"ShiftedSeparator", kDate, newYear, Year, {"2025:12:31"}, at(2025, 12, 31), {}},
    // One part typed where it stands; a part left unfinished counts as typed.
    {"DayAlone", kDate, newYear, Day, {"15"}, at(2026, 1, 15), {}},
    {"MonthAlone", kDate, newYear, Month, {"7"}, at(2026, 7, 1), {}},
    {"UnfinishedDayOnLeaving", kDate, newYear, Day, {"2", "<Tab>"}, at(2026, 1, 2), {}},
    {"BackspaceTakesBackADigit",
     kDate,
     newYear,
     Year,
     {"2025-11", "<Backspace>", "2-24"},
     at(2025, 12, 24),
     {}},
    // A day the typed month lacks that was not typed becomes its last.
    {"UntypedDayShrinks", kDate, at(2026, 1, 31), Year, {"2025-02", "<Tab>"}, at(2025, 2, 28), {}},
    // A modifier pressed alone in the middle of a date is no end of it.
    {"ModifiersAloneBetweenDigits",
     kDate,
     newYear,
     Year,
     {"<Ctrl+A>", "20", "<Shift>", "25-0", "<Ctrl>", "3", "<Alt>", "-1", "<AltGr>", "<Meta>",
      "<CapsLock>", "<NumLock>", "5"},
     at(2025, 3, 15),
     {}},
    // Digits that make no date are refused whole: the date stays as it was.
    {"NoSuchDay", kDate, newYear, Year, {"<Ctrl+A>", "2025-02-30"}, newYear, noDate("2025-02-30")},
    {"NoSuchDayShiftBeforeItsLastDigit",
     kDate,
     newYear,
     Year,
     {"<Ctrl+A>", "2025-02-3", "<Shift>", "0"},
     newYear,
     noDate("2025-02-30")},
    {"NoSuchLeapDay", kDate, newYear, Year, {"2025-02-29"}, newYear, noDate("2025-02-29")},
    {"NoSuchMonth", kDate, newYear, Year, {"2025-13-01"}, newYear, noDate("2025-13-01")},
    {"DayZero", kDate, newYear, Day, {"00"}, newYear, noDate("2026-01-00")},
    {"ShortYearOnLeaving", kDate, newYear, Year, {"202", "<Tab>"}, newYear, noDate("202-01-01")},
    {"ShortMonthRefused", kDate, newYear, Year, {"2025-2-30"}, newYear, noDate("2025-2-30")},
    {"NoSuchDayInShownMonth",
     kDate,
     at(2025, 2, 10),
     Day,
     {"31"},
     at(2025, 2, 10),
     noDate("2025-02-31")},
    {"TypedAgainAfterARefusal", kDate, at(2025, 2, 10), Day, {"31", "28"}, at(2025, 2, 28), {}},
    {"WholeDateAgainAfterARefusal",
     kDate,
     newYear,
     Year,
     {"2025-02-30", "2025-03-30"},
     at(2025, 3, 30),
     {}},
    // The arrows still step the selected part, before and after typing.
    {"UpStepsTheDay", kDate, newYear, Day, {"<Up>"}, at(2026, 1, 2), {}},
    {"TypedThenUp", kDate, newYear, Year, {"2025-06", "<Up>"}, at(2025, 6, 2), {}},
    {"RightThenDigits",
     kDate,
     newYear,
     Month,
     {"<Right>", "<Right>", "<Right>", "09"},
     at(2026, 1, 9),
     {}},

    // Times: the ":" typed with Shift; hours and minutes as typed, or refused whole.
    {"TimeWhole", kTime, oclock(8, 0), Hour, {"<Ctrl+A>", "1230"}, oclock(12, 30), {}},
    {"TimeShortParts", kTime, oclock(8, 0), Hour, {"7:5"}, oclock(7, 5), {}},
    {"TimeLast", kTime, oclock(8, 15), Hour, {"<Ctrl+A>", "23:59"}, oclock(23, 59), {}},
    {"TimeModifiersAlone",
     kTime,
     oclock(8, 15),
     Hour,
     {"<Ctrl+A>", "1", "<Shift>", "<Ctrl>", "<Alt>", "<AltGr>", "<Meta>", "<CapsLock>", "<NumLock>",
      "7:45"},
     oclock(17, 45),
     {}},
    {"TimeHour24",
     kTime,
     oclock(8, 15),
     Hour,
     {"<Ctrl+A>", "24:30"},
     oclock(8, 15),
     noTime("24:30")},
    {"TimeMidnightAs24",
     kTime,
     oclock(9, 30),
     Hour,
     {"<Ctrl+A>", "24:00"},
     oclock(9, 30),
     noTime("24:00")},
    {"TimeMinute60",
     kTime,
     oclock(9, 0),
     Hour,
     {"<Ctrl+A>", "12:60"},
     oclock(9, 0),
     noTime("12:60")},
    {"TimeHourAlone", kTime, oclock(8, 0), Hour, {"25"}, oclock(8, 0), noTime("25:00")},

    // A date with its time, in one box.
    {"MomentWhole",
     kMoment,
     newYear,
     Year,
     {"<Ctrl+A>", "2025-03-04 08:30"},
     at(2025, 3, 4, 8, 30),
     {}},
    {"MomentHour24",
     kMoment,
     newYear,
     Year,
     {"<Ctrl+A>", "2025-03-04 24:30"},
     newYear,
     noDate("2025-03-04 24:30")},
    {"MomentMinute60OverTheHour",
     kMoment,
     newYear,
     Hour,
     {"12:60"},
     newYear,
     noDate("2026-01-01 12:60")},

    // A month, and a year alone.
    {"MonthBox", kMonth, newYear, Year, {"<Ctrl+A>", "2024", "<Shift>", "-7"}, at(2024, 7, 1), {}},
    {"MonthBoxNoSuchMonth",
     kMonth,
     newYear,
     Year,
     {"<Ctrl+A>", "2024-13"},
     newYear,
     noDate("2024-13")},
    {"YearBox", kYear, newYear, Year, {"<Ctrl+A>", "2024"}, at(2024, 1, 1), {}},
    {"YearBoxShortYear",
     kYear,
     newYear,
     Year,
     {"<Ctrl+A>", "999", "<Tab>"},
     newYear,
     noDate("999")},
};

struct BoxCase {
    BoxKind kind;
    const char* name;
};

void PrintTo(const BoxCase& box, std::ostream* os) {
    *os << box.name;
}

const BoxCase boxCases[] = {{BoxKind::Edit, "DateEdit"},
                            {BoxKind::CheckPicker, "CheckDatePicker"},
                            {BoxKind::ProgramPicker, "XDateTimePicker"}};

class DateTyping : public ::testing::TestWithParam<std::tuple<BoxCase, TypingCase>> {};

TEST_P(DateTyping, GivesWhatWasTypedOrRefusesIt) {
    const auto& [boxCase, typing] = GetParam();
    DateBox box(boxCase.kind, typing.start, typing.format);
    QDateTimeEdit* edit = box.focused();
    ASSERT_NE(edit, nullptr) << "the box does not hold the focus";
    if (typing.selected == edit->sectionAt(0))
        ASSERT_EQ(edit->currentSection(), typing.selected);
    else
        edit->setSelectedSection(typing.selected);

    sendKeys(typing.keys);
    // Leaving the box ends any typing; what it made must stay.
    box.next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();

    EXPECT_EQ(QDateTime(box.value(), box.time()), typing.expected);
    auto* dateEdit = qobject_cast<DateEdit*>(edit);
    ASSERT_NE(dateEdit, nullptr);
    // A refusal is shown below the box, and stays after the focus has left it.
    const auto* note = dateEdit->findChild<QLabel*>(QStringLiteral("dateRefusal"));
    if (!typing.refusal.isEmpty()) {
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text(), typing.refusal);
        EXPECT_EQ(dateEdit->refusal(), note->text());
    } else {
        EXPECT_TRUE(note == nullptr || !note->isVisible()) << note->text().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(AllBoxes, DateTyping,
                         ::testing::Combine(::testing::ValuesIn(boxCases),
                                            ::testing::ValuesIn(typingCases)),
                         [](const ::testing::TestParamInfo<std::tuple<BoxCase, TypingCase>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// Tab leaves the box for the next field wherever the cursor stands, and a paste is typed
// over the selection: a whole date or one part, and text that makes no date is refused.
TEST(DateBoxKeys, TabLeavesAndPasteIsTyped) {
    DateBox box(BoxKind::ProgramPicker, newYear, "yyyy-MM-dd");
    sendKeys({"2025", "<Tab>"});
    EXPECT_EQ(QApplication::focusWidget(), box.next);
    EXPECT_EQ(box.value(), QDate(2025, 1, 1));

    box.box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QGuiApplication::clipboard()->setText(QStringLiteral(" 2024-02-29 "));
    sendKeys({"<Ctrl+V>"});
    EXPECT_EQ(box.value(), QDate(2024, 2, 29));

    box.focused()->setSelectedSection(QDateTimeEdit::DaySection);
    QGuiApplication::clipboard()->setText(QStringLiteral("17"));
    sendKeys({"<Ctrl+V>"});
    EXPECT_EQ(box.value(), QDate(2024, 2, 17));

    QGuiApplication::clipboard()->setText(QStringLiteral("jutro"));
    sendKeys({"<Ctrl+A>", "<Ctrl+V>"});
    EXPECT_EQ(box.value(), QDate(2024, 2, 17));
    EXPECT_EQ(qobject_cast<DateEdit*>(box.focused())->refusal(),
              QStringLiteral("Nie ma takiej daty: jutro"));
}

// One refusal on the screen at a time, and only over its own window: a date refused after a
// time in the same window takes the place of the time's notice, and another window coming to
// the front takes the notice away.
TEST(DateBoxKeys, OneRefusalOnTheScreenAtATimeOverItsWindow) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* date = new DateEdit(&window);
    auto* time = new DateEdit(&window);
    date->setDisplayFormat(kDate);
    time->setDisplayFormat(kTime);
    for (DateEdit* edit : {date, time}) {
        edit->setDateTime(oclock(9, 0));
        layout->addWidget(edit);
    }
    window.show();
    window.activateWindow();
    QApplication::processEvents();

    time->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    sendKeys({"<Ctrl+A>", "24:00"});
    EXPECT_EQ(time->refusal(), noTime("24:00"));
    date->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    sendKeys({"<Ctrl+A>", "2025-02-30"});
    EXPECT_EQ(date->refusal(), noDate("2025-02-30"));
    EXPECT_EQ(time->refusal(), QString());

    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_FALSE(window.isActiveWindow());
    EXPECT_EQ(date->refusal(), QString());
    EXPECT_EQ(date->dateTime(), oclock(9, 0));
    EXPECT_EQ(time->dateTime(), oclock(9, 0));
}

// A date chosen in the calendar while a date is being typed is the date: the typing ends there.
TEST(DateBoxKeys, TheCalendarEndsTheTyping) {
    DateBox box(BoxKind::CheckPicker, newYear, "yyyy-MM-dd");
    QDateTimeEdit* edit = box.focused();
    ASSERT_NE(edit, nullptr);
    sendKeys({"2025-0"});
    QCalendarWidget* calendar = edit->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    emit calendar->clicked(QDate(2026, 5, 14));
    QApplication::processEvents();
    EXPECT_EQ(box.value(), QDate(2026, 5, 14));
    box.next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(box.value(), QDate(2026, 5, 14));
}

// The program is told of the date typed, never of a part of it: a year typed before its
// month is no date with the old month, a month's "1" that the next key makes 10 is no
// January, and a window put in front between two keys (the box after a wait for the
// database) does not end the typing. A part left short is told once the typing ends.
TEST(DateBoxKeys, OnlyTheDateTypedIsAnnounced) {
    for (const BoxCase& boxCase : boxCases) {
        SCOPED_TRACE(boxCase.name);
        DateBox box(boxCase.kind, at(2026, 11, 1), kMonth);
        QList<QDate> announced;
        const auto note = [&announced](const QDate& date) { announced << date; };
        if (auto* picker = qobject_cast<TCheckDatePicker*>(box.box))
            QObject::connect(picker, &TCheckDatePicker::dateChanged, note);
        else
            QObject::connect(qobject_cast<QDateTimeEdit*>(box.box), &QDateTimeEdit::dateChanged,
                             note);
        sendKeys({"<Ctrl+A>", "2025-1"});
        EXPECT_EQ(announced, QList<QDate>());

        QWidget front;
        front.show();
        front.activateWindow();
        QApplication::processEvents();
        ASSERT_FALSE(box.window->isActiveWindow());
        front.hide();
        box.window->activateWindow();
        QApplication::processEvents();
        ASSERT_TRUE(box.window->isActiveWindow());
        EXPECT_EQ(announced, QList<QDate>());
        sendKeys({"0"});
        EXPECT_EQ(announced, QList<QDate>{QDate(2025, 10, 1)});
        EXPECT_EQ(box.value(), QDate(2025, 10, 1));

        sendKeys({"<Ctrl+A>", "2024-3"});
        EXPECT_EQ(announced.size(), 1);
        sendKeys({"<Tab>"});
        EXPECT_EQ(announced, (QList<QDate>{QDate(2025, 10, 1), QDate(2024, 3, 1)}));
    }
}

// A button that takes no focus (a list's "Filtruj") reads the box while a part is still being
// typed: it reads the last date typed whole, and the typing goes on, so the next key makes the
// month typed.
TEST(DateBoxKeys, AReadingWhileAPartIsTypedTakesTheLastDateTypedWhole) {
    for (const BoxCase& boxCase : boxCases) {
        SCOPED_TRACE(boxCase.name);
        DateBox box(boxCase.kind, at(2026, 12, 15), kDate);
        auto* filter = new QPushButton(QStringLiteral("Filtruj"), box.window.get());
        filter->setFocusPolicy(Qt::NoFocus);
        box.window->layout()->addWidget(filter);
        QList<QDate> read;
        QObject::connect(filter, &QPushButton::clicked, [&] { read << box.value(); });
        box.focused()->setSelectedSection(QDateTimeEdit::MonthSection);

        sendKeys({"1"});
        QTest::mouseClick(filter, Qt::LeftButton);
        EXPECT_EQ(read, QList<QDate>{QDate(2026, 12, 15)});
        ASSERT_TRUE(box.box->hasFocus() || box.box->isAncestorOf(QApplication::focusWidget()));
        sendKeys({"0"});
        QTest::mouseClick(filter, Qt::LeftButton);
        EXPECT_EQ(read, (QList<QDate>{QDate(2026, 12, 15), QDate(2026, 10, 15)}));
    }
}

}  // namespace
