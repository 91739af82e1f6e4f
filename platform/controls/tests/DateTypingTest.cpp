// Dates typed into every kind of date box the program's windows hold: the plain date edit of
// a few editors, the picker with its check box, and the program's picker of filters and
// editors. The keys go to the focused widget, as the keyboard sends them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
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
                value = [edit] { return edit->date(); };
                time = [edit] { return edit->time(); };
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

// Sends a sequence to the focused widget: text as typed keys, and between angle brackets a
// key by name ("<Tab>", "<Up>", "<Backspace>", "<Ctrl+A>", "<Ctrl+V>").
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
        if (named.contains(step))
            QTest::keyClick(target, named[step].first, named[step].second);
        else
            QTest::keyClicks(target, step);
    }
}

// What is selected in the box before the keys: the whole text after Ctrl+A is one of the keys;
// the year is what the box selects as it is entered; the month or the day as a click selects it.
enum class Selected { Year, Month, Day };

struct TypingCase {
    const char* name;
    QDate start;
    Selected selected;
    QStringList keys;
    QDate expected;
    const char* refusal;  // the refused date as the box tells it, or nullptr
};

void PrintTo(const TypingCase& typing, std::ostream* os) {
    *os << typing.name;
}

const QDate newYear(2026, 1, 1);

const TypingCase typingCases[] = {
    // A whole date over everything or over any one part.
    {"AllDashed", newYear, Selected::Year, {"<Ctrl+A>", "2025-12-31"}, {2025, 12, 31}, nullptr},
    {"AllDigits", newYear, Selected::Year, {"<Ctrl+A>", "20251231"}, {2025, 12, 31}, nullptr},
    {"AllFirstOfMonth", newYear, Selected::Year, {"<Ctrl+A>", "2024-01-01"}, {2024, 1, 1}, nullptr},
    {"YearDashed", newYear, Selected::Year, {"2025-12-31"}, {2025, 12, 31}, nullptr},
    {"YearDigits", newYear, Selected::Year, {"20251231"}, {2025, 12, 31}, nullptr},
    {"MonthWhole", newYear, Selected::Month, {"2025-12-31"}, {2025, 12, 31}, nullptr},
    {"DayWhole", newYear, Selected::Day, {"20251231"}, {2025, 12, 31}, nullptr},
    // Short parts end at a separator or as soon as no digit could follow.
    {"ShortParts", newYear, Selected::Year, {"2025-3-5"}, {2025, 3, 5}, nullptr},
    {"ShortMonthEndedBySeparator", newYear, Selected::Year, {"2025-1-15"}, {2025, 1, 15}, nullptr},
    {"OtherSeparators", newYear, Selected::Year, {"2025.12/31"}, {2025, 12, 31}, nullptr},
    // One part typed where it stands; a part left unfinished counts as typed.
    {"DayAlone", newYear, Selected::Day, {"15"}, {2026, 1, 15}, nullptr},
    {"MonthAlone", newYear, Selected::Month, {"7"}, {2026, 7, 1}, nullptr},
    {"UnfinishedDayOnLeaving", newYear, Selected::Day, {"2", "<Tab>"}, {2026, 1, 2}, nullptr},
    {"BackspaceTakesBackADigit",
     newYear,
     Selected::Year,
     {"2025-11", "<Backspace>", "2-24"},
     {2025, 12, 24},
     nullptr},
    // A day the typed month lacks that was not typed becomes its last.
    {"UntypedDayShrinks",
     {2026, 1, 31},
     Selected::Year,
     {"2025-02", "<Tab>"},
     {2025, 2, 28},
     nullptr},
    // Digits that make no date are refused whole: the date stays as it was.
    {"NoSuchDay", newYear, Selected::Year, {"<Ctrl+A>", "2025-02-30"}, newYear, "2025-02-30"},
    {"NoSuchLeapDay", newYear, Selected::Year, {"2025-02-29"}, newYear, "2025-02-29"},
    {"NoSuchMonth", newYear, Selected::Year, {"2025-13-01"}, newYear, "2025-13-01"},
    {"DayZero", newYear, Selected::Day, {"00"}, newYear, "2026-01-00"},
    {"ShortYearOnLeaving", newYear, Selected::Year, {"202", "<Tab>"}, newYear, "0202-01-01"},
    {"NoSuchDayInShownMonth", {2025, 2, 10}, Selected::Day, {"31"}, {2025, 2, 10}, "2025-02-31"},
    {"TypedAgainAfterARefusal", {2025, 2, 10}, Selected::Day, {"31", "28"}, {2025, 2, 28}, nullptr},
    {"WholeDateAgainAfterARefusal",
     newYear,
     Selected::Year,
     {"2025-02-30", "2025-03-30"},
     {2025, 3, 30},
     nullptr},
    // The arrows still step the selected part, before and after typing.
    {"UpStepsTheDay", newYear, Selected::Day, {"<Up>"}, {2026, 1, 2}, nullptr},
    {"TypedThenUp", newYear, Selected::Year, {"2025-06", "<Up>"}, {2025, 6, 2}, nullptr},
    {"RightThenDigits",
     newYear,
     Selected::Month,
     {"<Right>", "<Right>", "<Right>", "09"},
     {2026, 1, 9},
     nullptr},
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

TEST_P(DateTyping, GivesTheDateTypedOrRefusesIt) {
    const auto& [boxCase, typing] = GetParam();
    DateBox date(boxCase.kind, QDateTime(typing.start, QTime(10, 30)), "yyyy-MM-dd");
    QDateTimeEdit* edit = date.focused();
    ASSERT_NE(edit, nullptr) << "the date box does not hold the focus";
    if (typing.selected == Selected::Month)
        edit->setSelectedSection(QDateTimeEdit::MonthSection);
    else if (typing.selected == Selected::Day)
        edit->setSelectedSection(QDateTimeEdit::DaySection);
    else
        ASSERT_EQ(edit->currentSection(), QDateTimeEdit::YearSection);

    sendKeys(typing.keys);
    // Leaving the box ends any typing; what it made must stay.
    date.next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();

    EXPECT_EQ(date.value(), typing.expected);
    EXPECT_EQ(date.time(), QTime(10, 30)) << "typing a date changed the time it keeps";
    auto* dateEdit = qobject_cast<DateEdit*>(edit);
    ASSERT_NE(dateEdit, nullptr);
    // A refusal is shown below the box, and stays after the focus has left it.
    const auto* note = dateEdit->findChild<QLabel*>(QStringLiteral("dateRefusal"));
    if (typing.refusal) {
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text(), QStringLiteral("Nie ma takiej daty: ") + typing.refusal);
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

// The time boxes of the editors type the same way.
TEST(TimeTyping, HoursAndMinutesAsTyped) {
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
    struct Case {
        QStringList keys;
        QTime expected;
    };
    const Case cases[] = {{{"<Ctrl+A>", "1230"}, QTime(12, 30)},
                          {{"7:5"}, QTime(7, 5)},
                          {{"23:59"}, QTime(23, 59)},
                          {{"25"}, QTime(8, 0)},
                          {{"12:60"}, QTime(8, 0)}};
    for (const Case& c : cases) {
        DateBox box(BoxKind::ProgramPicker, start, "HH:mm");
        sendKeys(c.keys);
        box.next->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(box.time(), c.expected) << c.keys.join(' ').toStdString();
        EXPECT_EQ(box.value(), start.date());
    }
}

// Tab leaves the box for the next field wherever the cursor stands, and a paste is typed
// over the selection: a whole date or one part, and text that makes no date is refused.
TEST(DateBoxKeys, TabLeavesAndPasteIsTyped) {
    DateBox box(BoxKind::ProgramPicker, QDateTime(newYear, QTime()), "yyyy-MM-dd");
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

// A date chosen in the calendar while a date is being typed is the date: the typing ends there.
TEST(DateBoxKeys, TheCalendarEndsTheTyping) {
    DateBox box(BoxKind::CheckPicker, QDateTime(newYear, QTime()), "yyyy-MM-dd");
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

}  // namespace
