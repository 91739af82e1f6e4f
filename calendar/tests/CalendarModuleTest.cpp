/*
 * Tests the calendar module of the shell, from the bare month and year view up to the event editor
 * and the list of event types. The first test drives the view alone with fixed dates, while the
 * others share a fixture that gives each test a main form, a database with one machine and one
 * employee, and rights to narrow. A test writes event rows, opens the calendar frame, clicks its
 * controls and then compares the list, the grouped counts, the day entries or the stored row.
 * Dialogs are answered by scripts queued before the click that opens them. Other modules are
 * replaced by lambdas in the service table, so a test sees which opener was called and with what
 * id.
 */
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWheelEvent>

#include "calendar/CalendarRegistration.h"
#include "calendar/ufmKalendarz.h"
#include "calendar/ufmKalendarzView.h"
#include "calendar/ufmTpzLst.h"
#include "calendar/ufrTpzEdc.h"
#include "calendar/ufrZadEdc.h"
#include "core/AlertFormUnit.h"
#include "core/tests/ShellTestFixture.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "framework/uxfrListaWyboru.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XPanel.h"
#include "platform/db/BusyFailures.h"
#include "platform/ui/Application.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/ListReads.h"

namespace calendarmoduletest {
namespace {

using calendar::TCalendarView;
using calendar::TfmKalendarz;

// Dates are stored and compared as text in this form, so a date built by a test matches the first
// ten characters of a stored one.
const QString kIso = QStringLiteral("yyyy-MM-dd");

// Dates count from the program clock's today, so the tests hold on whatever day they run: day(0)
// is today, day(-40) forty days back.
QString day(int offset) {
    return platform::clock::Today().addDays(offset).toString(kIso);
}

// Sends the press and the release straight to the widget, so it need not be shown or in front. The
// release carries no held button, because the left one is already up by then.
void click(QWidget* widget) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2),
                        widget->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Needs no form and no database: the view gets its entries from the caller, which is why fixed
// dates can be used here.
TEST(CalendarViewTest, LaysOutMonthsAndYearsWithOneItemPerEntry) {
    TCalendarView view;
    view.ShowYear(2026);
    EXPECT_EQ(view.FirstVisibleDay(), QDate(2026, 1, 1));
    EXPECT_EQ(view.LastVisibleDay(), QDate(2026, 12, 31));
    // March 2026 starts on a Sunday and ends on a Tuesday: whole weeks from Monday.
    view.ShowMonth(2026, 3);
    // The 1st falls in the last column of its week, so six days of February come before it, and
    // five days of April follow Tuesday the 31st: 6 + 31 + 5 = 42 days, six full weeks.
    EXPECT_EQ(view.FirstVisibleDay(), QDate(2026, 2, 23));
    EXPECT_EQ(view.LastVisibleDay(), QDate(2026, 4, 5));
    EXPECT_NE(view.DayWidget(QDate(2026, 2, 23)), nullptr);
    EXPECT_EQ(view.DayWidget(QDate(2026, 4, 6)), nullptr);

    // A multimap, because one day can carry several entries. It walks the values of one key from
    // the newest insert back, yet the first widget is expected to be "Naprawa(3)", which was
    // inserted first.
    QMultiMap<QDate, TCalendarView::TEntry> entries;
    const QDate d(2026, 3, 14);
    entries.insert(d, {QStringLiteral("Naprawa(3)"), Qt::red});
    entries.insert(d, {QStringLiteral("Przegląd(1)"), Qt::yellow});
    entries.insert(d, {QStringLiteral("Zdarzenie(2)"), Qt::gray});
    view.SetEntries(entries);
    const auto items = view.EntryWidgets(d);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->toolTip(), QStringLiteral("Naprawa(3)"));
    EXPECT_EQ(items[0]->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_TRUE(view.EntryWidgets(d.addDays(1)).isEmpty());

    QList<QDate> clicked;
    QObject::connect(&view, &TCalendarView::DateClicked,
                     [&clicked](const QDate& day) { clicked << day; });
    // A click on an entry must report the day it lies on, just as a click on the day itself does;
    // otherwise a day covered by entries could not be chosen.
    click(items[1]);
    click(view.DayWidget(d.addDays(1)));
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(clicked[0], d);
    EXPECT_EQ(clicked[1], QDate(2026, 3, 15));

    // The wheel changes nothing, over the view or over a day.
    QList<QDate> selected;
    QObject::connect(&view, &TCalendarView::SelectionChanged,
                     [&selected](const QDate& day) { selected << day; });
    // The day is a child widget and gets the wheel event before the view does, so both are tried.
    // A delta of -120 is one notch down.
    for (QWidget* target : {static_cast<QWidget*>(&view), view.DayWidget(d)}) {
        QWheelEvent wheel(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    }
    EXPECT_EQ(view.FirstVisibleDay(), QDate(2026, 2, 23));
    EXPECT_TRUE(selected.isEmpty());
    // Windows colour numbers hold red in the lowest byte: 0x0080FF is blue 00, green 80, red FF,
    // which is orange. In the same way 255 is pure red, not blue.
    EXPECT_EQ(calendar::WindowsFromColor(calendar::ColorFromWindows(0x0080FF)), 0x0080FF);
    EXPECT_EQ(calendar::ColorFromWindows(255), QColor(Qt::red));
}

// Base of the module tests. The inherited form carries the rights the calendar asks for, and the
// two inserted rows serve the machine filter and the approver of an event.
class CalendarModuleTest : public shelltest::ShellTest {
protected:
    // The base set-up comes first because the form and the inserts need its database. The rights
    // start complete; tests of a refusal shorten this text later, for example to "K".
    void SetUp() override {
        ShellTest::SetUp();
        makeForm();
        form->PrepareWindow();
        form->RightsText = QStringLiteral("K9M");
        calendar::RegisterCalendar();
        lathe =
            exec(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('T-1', "
                                "'Tokarka')"));
        kowalski =
            exec(QStringLiteral("insert into pracownicy (nazwisko_pra, imie_pra) values "
                                "('Kowalski', 'Jan')"));
    }
    // Undone in reverse: the frame goes while the form and the database it uses still exist, and
    // the module numbers are released so that the next test can register them again.
    void TearDown() override {
        frame.reset();
        core::UnregisterModule(300);
        core::UnregisterModule(400);
        ShellTest::TearDown();
    }
    // The returned id has a meaning after an insert only; the one caller that deletes ignores it.
    qint64 exec(const QString& sql) {
        db().execute(sql);
        return db().lastInsertId();
    }
    // Writes an event row directly, past the editor. Status 0 is open and 1 approved; fk is the id
    // of the row the event stands for in its own table, with 0 for none.
    qint64 event(int type, const QString& date, int status = 0, qint64 fk = 0, qint64 machine = 0) {
        return exec(QStringLiteral("insert into zadania (id_tpz_zad, data_od_zad, status_zad, "
                                   "id_fk_zad, id_mas_zad, id_pra_zad, opis_zad) values "
                                   "(%1, '%2', %3, %4, %5, 0, 'e')")
                        .arg(type)
                        .arg(date)
                        .arg(status)
                        .arg(fk)
                        .arg(machine));
    }
    // Init() reads the list and the counts, so rows written before this call are there at once.
    // Rows written later need RefreshEventList() before they can be selected.
    TfmKalendarz& open() {
        frame = std::make_unique<TfmKalendarz>(nullptr);
        frame->resize(1100, 800);
        frame->Init();
        return *frame;
    }
    // The values are sorted as text, not as numbers: "10" would come before "9". Expected lists
    // written in order of insertion therefore match as long as the ids have the same number of
    // digits.
    QStringList listed(const QString& field = QStringLiteral("id_zad")) const {
        QStringList values;
        for (int row = 0; row < frame->qMain->RecordCount(); ++row)
            values << frame->qMain->Text(row, field);
        values.sort();
        return values;
    }
    // Gives one text per row of the grouped query, such as "2026-03-14 Naprawa(3)". The date is
    // cut to ten characters to drop a time part, and sorting makes the result independent of the
    // query's order.
    QStringList counts() const {
        zelmtest::WaitForLists();
        QStringList rows;
        for (int row = 0; row < frame->qrKalendarz->RecordCount(); ++row)
            rows << frame->qrKalendarz->Text(row, QStringLiteral("data_od_zad")).left(10) +
                        QLatin1Char(' ') +
                        frame->qrKalendarz->Text(row, QStringLiteral("nazwa_tpz"));
        rows.sort();
        return rows;
    }
    // A failed ASSERT leaves this helper, not the calling test, which then goes on with whatever
    // row was current. gtest also requires such a helper to return void.
    void selectRow(const QString& id) {
        zelmtest::WaitForLists();
        ASSERT_TRUE(frame->qMain->Locate(QStringLiteral("id_zad"), id));
    }
    // Queues a script for the next dialog, so it must be called before the click that opens the
    // editor. The cast fails the test if some other dialog appears first. Each script closes the
    // editor itself, with OK or reject().
    void eventEditor(const std::function<void(calendar::TfrZadEdc&)>& script) {
        dialogs.next([script](QDialog* d) {
            auto* e = qobject_cast<calendar::TfrZadEdc*>(d);
            ASSERT_NE(e, nullptr);
            script(*e);
        });
    }
    static QString id(qint64 v) { return QString::number(v); }

    // Null until open() is called; listed(), counts() and selectRow() read through it without a
    // check.
    std::unique_ptr<TfmKalendarz> frame;
    qint64 lathe = 0, kowalski = 0;
};

TEST_F(CalendarModuleTest, ModuleOpensInTheMainWindowInYearViewWithColouredEntries) {
    // Three events of two types on one day: the calendar shows one entry per type with its count,
    // so two entries, while the list below keeps all three rows.
    event(3, day(0));
    event(3, day(0));
    event(2, day(0));
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    form->resize(1280, 900);
    form->WczytajModul(300);
    // The form creates the module here, so it is looked up among the form's children and the
    // fixture's own frame stays empty.
    auto* module = form->findChild<TfmKalendarz*>();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->ViewMode(), TfmKalendarz::kYearView);
    EXPECT_EQ(module->cxKalendarz->Mode(), TCalendarView::TMode::Year);
    const auto items = module->cxKalendarz->EntryWidgets(platform::clock::Today());
    ASSERT_EQ(items.size(), 2);
    QStringList tips;
    for (QWidget* item : items) {
        tips << item->toolTip();
        // The order of the entries within the day is left open, so the colour is checked on the
        // entry found by its text. Type 3 is stored as 33023, that is 0x0080FF, which gives red
        // 255, green 128, blue 0.
        if (item->toolTip() == QStringLiteral("Naprawa(2)")) {
            EXPECT_EQ(item->palette().color(QPalette::Window), QColor(255, 128, 0));
        }
    }
    tips.sort();
    EXPECT_EQ(tips, (QStringList{QStringLiteral("Naprawa(2)"), QStringLiteral("Uszkodzenie(1)")}));
    EXPECT_EQ(module->qMain->RecordCount(), 3);
}

TEST_F(CalendarModuleTest, ListHoldsTheCurrentDayAndOlderUnapprovedEvents) {
    const qint64 todayOpen = event(3, day(0));
    const qint64 todayDone = event(3, day(0), 1);
    const qint64 oldOpen = event(2, day(-40));
    // Left out both before and after the ckStatus click: it is approved and not of the current
    // day. The open event three days ahead is missing too, since it is neither of today nor older.
    event(2, day(-40), 1);
    event(2, day(3));
    const qint64 free = event(1, day(0));
    open();
    EXPECT_EQ(listed(), (QStringList{id(todayOpen), id(oldOpen), id(free)}));
    // This click lets approved events in, but just those of the current day, so one row is added
    // and not two.
    frame->ckStatus->click();
    EXPECT_EQ(listed(), (QStringList{id(todayOpen), id(todayDone), id(oldOpen), id(free)}));
    // A day clicked in the calendar becomes the current day; older open events stay.
    frame->cxKalendarzClick(platform::clock::Today().addDays(3));
    // Expected are the event of the clicked day and the open one from forty days back. Today's
    // open events drop out although they lie before the new current day, so "older" is not
    // measured from that day.
    EXPECT_EQ(listed().size(), 2);
    EXPECT_TRUE(listed().contains(id(oldOpen)));
}

TEST_F(CalendarModuleTest, CountsGroupEventsByTypeAndDayAndFollowTheFilters) {
    const QDate today = platform::clock::Today();
    for (int i = 0; i < 3; ++i)
        event(3, day(0), 0, 0, lathe);
    event(1, day(0));
    event(1, day(0), 1);
    open();
    EXPECT_EQ(frame->ViewMode(), TfmKalendarz::kYearView);
    // The statement is compared as text, spaces included; the year and the month condition are
    // spaced differently.
    EXPECT_TRUE(frame->EventCountsSql().contains(QStringLiteral("Year( data_od_zad ) = ") +
                                                 QString::number(today.year())));
    // Five events make two groups. The approved one of type 1 is left out at first, so that group
    // reads 1 and becomes 2 after the ckStatus click.
    EXPECT_EQ(counts(), (QStringList{day(0) + QStringLiteral(" Naprawa(3)"),
                                     day(0) + QStringLiteral(" Zdarzenie(1)")}));
    // The year view shows both entries on today's day.
    EXPECT_EQ(frame->cxKalendarz->Mode(), TCalendarView::TMode::Year);
    EXPECT_EQ(frame->cxKalendarz->EntryWidgets(today).size(), 2);
    frame->ckStatus->click();
    EXPECT_TRUE(counts().contains(day(0) + QStringLiteral(" Zdarzenie(2)")));

    // Type 1 narrows the counts but not the list.
    core::ModuleServices().calendar.TaskTypeList = [](core::TStringMap* row, QWidget*) {
        (*row)[QStringLiteral("ID_TPZ")] = QStringLiteral("1");
        (*row)[QStringLiteral("NAZWA_TPZ")] = QStringLiteral("Zdarzenie");
        return 1;
    };
    // The button calls the lambda above: its return value of 1 means a type was picked, the name
    // goes to the edit and the id to the filter.
    frame->sbTpz->click();
    EXPECT_EQ(frame->edTpz->text(), QStringLiteral("Zdarzenie"));
    EXPECT_EQ(counts(), (QStringList{day(0) + QStringLiteral(" Zdarzenie(2)")}));
    // All five events of today remain, the three repairs and both events of type 1, since approved
    // ones are still let in.
    EXPECT_EQ(listed().size(), 5);

    // Machine filter: only the lathe's repairs.
    frame->sbCzyscFiltryClick();
    // The picker hands back just the id and a closing "OK". The name expected in the edit must
    // therefore be read from the machine's row written in SetUp().
    core::ModuleServices().machines.MachinePicker = [this](QWidget*) {
        return QStringList{id(lathe), QString(), QString(), QStringLiteral("OK")};
    };
    frame->sbMas->click();
    EXPECT_EQ(frame->edMas->text(), QStringLiteral("Tokarka"));
    EXPECT_EQ(counts(), (QStringList{day(0) + QStringLiteral(" Naprawa(3)")}));
    // Unlike the type filter, the machine filter narrows the list as well as the counts.
    EXPECT_EQ(listed().size(), 3);

    // Month view: the month's statement and the weeks of the picker's month.
    frame->sbCzyscFiltryClick();
    // Button 0 of the group is the month view and button 1 the year view.
    frame->grWidok->button(0)->click();
    EXPECT_EQ(frame->ViewMode(), TfmKalendarz::kMonthView);
    EXPECT_TRUE(frame->EventCountsSql().contains(QStringLiteral("Month ( data_od_zad ) = ") +
                                                 QString::number(today.month())));
    EXPECT_EQ(frame->cxKalendarz->Mode(), TCalendarView::TMode::Month);
    const auto items = frame->cxKalendarz->EntryWidgets(today);
    ASSERT_EQ(items.size(), 2);
    QStringList tips{items[0]->toolTip(), items[1]->toolTip()};
    tips.sort();
    // The count of type 1 is back to 1, so clearing the filters also put ckStatus back to hiding
    // approved events.
    EXPECT_EQ(tips, (QStringList{QStringLiteral("Naprawa(3)"), QStringLiteral("Zdarzenie(1)")}));
    // isVisible() is false for a child of a window that is not shown, so the checks on the folded
    // panel need the frame on screen.
    frame->show();
    // Folding the filters leaves their caption only.
    frame->pnlFiltrowanie->ChangeState();
    EXPECT_FALSE(frame->paFiltr->isVisible());
    frame->pnlFiltrowanie->ChangeState();
    EXPECT_TRUE(frame->paFiltr->isVisible());
    const QString folder = QStringLiteral(ZELM_SCREENSHOT_DIR);
    // Saving a picture does not create its folder, so the folder is made first.
    QDir().mkpath(folder);
    EXPECT_TRUE(frame->grab().save(folder + QStringLiteral("/kalendarz_miesiac.png")));
    frame->grWidok->button(1)->click();
    EXPECT_TRUE(frame->grab().save(folder + QStringLiteral("/kalendarz_rok.png")));
}

TEST_F(CalendarModuleTest, EditorAddsApprovesAndUnapprovesAnEvent) {
    open();
    frame->SetCurrentDate(platform::clock::Today().addDays(2));
    eventEditor([](calendar::TfrZadEdc& e) {
        // A new event takes the calendar's current day, two days ahead here, and not today. It
        // starts as type 1 without an approval date.
        EXPECT_EQ(e.dtpData_od->pickerDate(), platform::clock::Today().addDays(2));
        EXPECT_EQ(e.edTpz->text(), QStringLiteral("Zdarzenie"));
        EXPECT_FALSE(e.dtpData_Zat->isChecked());
        EXPECT_TRUE(e.sbTpz->isVisibleTo(&e));
        // The apostrophes and the hash are typed on purpose: the field must drop them and keep the
        // other characters.
        typeText(e.meOpis, QStringLiteral("Przegląd 'gaśnic'#"));
        EXPECT_EQ(e.meOpis->toPlainText(), QStringLiteral("Przegląd gaśnic"));
        e.sbOK->click();
    });
    frame->sbDodZd->click();
    const QString eventId = one(QStringLiteral("select max(id_zad) from zadania"));
    // Joining the columns checks three values at once. With today at 2026-03-12 the text is
    // "1/0/2026-03-14": type 1, open, two days ahead.
    EXPECT_EQ(one(QStringLiteral("select id_tpz_zad || '/' || status_zad || '/' || "
                                 "substr(data_od_zad, 1, 10) from zadania where id_zad = ") +
                  eventId),
              QStringLiteral("1/0/") + day(2));

    // Approved with an approver, then the approval date removed.
    core::ModuleServices().employees.EmployeePicker = [this](QWidget*) {
        return QStringList{id(kowalski), QString(), QStringLiteral("OK")};
    };
    // Unticked, ckStatus keeps approved events in the list, so the row can be selected again after
    // its approval. setChecked() does not emit clicked(), hence the refresh by hand.
    frame->ckStatus->setChecked(false);
    frame->RefreshEventList();
    selectRow(eventId);
    eventEditor([](calendar::TfrZadEdc& e) {
        // The type can be chosen for a new event but not for a stored one. isVisibleTo() asks
        // about the button itself, whether or not the editor is on screen.
        EXPECT_FALSE(e.sbTpz->isVisibleTo(&e));
        e.sbPracZatw->click();
        EXPECT_EQ(e.edPracWyk->text(), QStringLiteral("Kowalski Jan"));
        // The tick on the approval date is what approves: with it, OK stores status 1 together
        // with the approver and the date.
        e.dtpData_Zat->setChecked(true);
        e.dtpData_Zat->setPickerDate(platform::clock::Today());
        e.sbOK->click();
    });
    frame->sbZdazrenie->click();
    EXPECT_EQ(one(QStringLiteral("select status_zad || '/' || id_pra_wyk_zad || '/' || "
                                 "substr(data_do_zad, 1, 10) from zadania where id_zad = ") +
                  eventId),
              QStringLiteral("1/") + id(kowalski) + QLatin1Char('/') + day(0));
    selectRow(eventId);
    eventEditor([](calendar::TfrZadEdc& e) {
        EXPECT_TRUE(e.dtpData_Zat->isChecked());
        EXPECT_EQ(e.edPracWyk->text(), QStringLiteral("Kowalski Jan"));
        e.dtpData_Zat->setChecked(false);
        e.sbOK->click();
    });
    frame->sbZdazrenie->click();
    // Removing the date takes back the whole approval: the status and the approver return to 0.
    // Joining with NULL would turn the whole text into NULL, so coalesce puts a word in its place.
    EXPECT_EQ(one(QStringLiteral("select status_zad || '/' || id_pra_wyk_zad || '/' || "
                                 "coalesce(data_do_zad, 'NULL') from zadania where id_zad = ") +
                  eventId),
              QStringLiteral("0/0/NULL"));
}

TEST_F(CalendarModuleTest, DeletingNeedsBothRightsAndRemovesOnlyTheCalendarRow) {
    // The event points at a real repair, so that the end of the test can show the repair outliving
    // its calendar row.
    const qint64 repair = exec(QStringLiteral("insert into naprawy default values"));
    const qint64 e = event(3, day(0), 0, repair);
    open();
    selectRow(id(e));
    // "K" alone lets the user change the calendar but not delete; deleting needs the "9" as well.
    form->RightsText = QStringLiteral("K");
    frame->sbUsZd->click();
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Brak uprawnień do usuwania rekordów.")});
    // Without "K" nothing is added either.
    form->RightsText = QStringLiteral("9");
    alerts.clear();
    frame->sbDodZd->click();
    EXPECT_EQ(alerts.size(), 1u);
    form->RightsText = QStringLiteral("K9");
    alerts.clear();
    // One answer is queued, so the first click is refused by the user and the row stays. The
    // second click finds no queued answer and the deletion goes through.
    answers << core::AlertNo;
    frame->sbUsZd->click();
    EXPECT_EQ(one(QStringLiteral("select count(*) from zadania")), QStringLiteral("1"));
    frame->sbUsZd->click();
    EXPECT_EQ(alertTexts().last(), QStringLiteral(" Czy na pewno chcesz usunąć wybraną pozycję?"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from zadania")), QStringLiteral("0"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from naprawy")), QStringLiteral("1"));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(frame->cxKalendarz->EntryWidgets(platform::clock::Today()).isEmpty());
}

TEST_F(CalendarModuleTest, ThePickerMovesTheViewWhileAClickMovesOnlyTheCurrentDay) {
    const QDate today = platform::clock::Today();
    const QDate nextYear(today.year() + 1, 3, 14);
    const QDate march(nextYear.year(), 3, 1);
    // Steps back to the Monday of the week holding 1 March. If that is a Sunday, as in 2026, 1 - 7
    // = -6 days gives 23 February; if it is a Monday, the shift is 0.
    const QDate firstShown = march.addDays(1 - march.dayOfWeek());
    event(3, nextYear.toString(kIso));
    open();
    frame->grWidok->button(0)->click();
    frame->dtpMain->setPickerDate(nextYear);
    EXPECT_EQ(frame->CurrentDate(), nextYear);
    EXPECT_EQ(frame->cxKalendarz->FirstVisibleDay(), firstShown);
    EXPECT_EQ(frame->cxKalendarz->EntryWidgets(nextYear).size(), 1);
    // A day of the next month that the weeks show: the counts follow it, the view stays.
    frame->cxKalendarzClick(QDate(nextYear.year(), 4, 2));
    EXPECT_EQ(frame->CurrentDate(), QDate(nextYear.year(), 4, 2));
    EXPECT_EQ(frame->cxKalendarz->FirstVisibleDay(), firstShown);
    EXPECT_TRUE(frame->EventCountsSql().contains(QStringLiteral("Month ( data_od_zad ) = 4")));
    // The counts were read again for April, so the March event is no longer among them although
    // its day is still on screen.
    EXPECT_TRUE(frame->cxKalendarz->EntryWidgets(nextYear).isEmpty());
    // A selection made by the view (not by the module) moves the picker and the day.
    frame->cxKalendarz->SelectDays(QDate(nextYear.year(), 3, 2), QDate(nextYear.year(), 3, 2));
    EXPECT_EQ(frame->dtpMain->pickerDate(), QDate(nextYear.year(), 3, 2));
    EXPECT_EQ(frame->CurrentDate(), QDate(nextYear.year(), 3, 2));
    EXPECT_EQ(frame->cxKalendarz->EntryWidgets(nextYear).size(), 1);
}

// A year or a month typed while the events cannot be read: the calendar says that it was not
// read in place of the days (never the months of the period it showed before), and the next
// refresh once the file reads again draws the typed period with its events.
TEST_F(CalendarModuleTest, APeriodTypedWhileTheEventsCannotBeReadShowsNoOtherPeriodsDays) {
    // The years differ from each other, so each typed period is a new one for the calendar.
    // "locked" picks the first fault, a locked file, and otherwise the second, a damaged table.
    struct Case {
        int year;
        bool locked;
        bool monthView;
    };
    const Case cases[] = {{2024, true, false}, {2023, false, false}, {2022, true, true}};
    for (const Case& c : cases)
        event(3, QDate(c.year, 5, 10).toString(kIso));
    open();
    frame->show();
    // Declared before the faults that are built with it, so it is destroyed after them.
    platform::db::Connection other;
    const std::vector<zelmtest::DatabaseFault> faults = zelmtest::LockedAndDamagedFaults(
        db(), other, home.file(QStringLiteral("db/maszyny.mdb")), "zadania");
    // Gives an empty text when the month's box does not exist, so an empty title below means that
    // the month is not drawn.
    auto monthTitle = [this](int month) {
        auto* box = frame->cxKalendarz->findChild<QWidget*>(QStringLiteral("month%1").arg(month));
        auto* title = box ? box->findChild<QLabel*>() : nullptr;
        return title ? title->text() : QString();
    };
    // Lets a failed read inside an event handler end as an alert the test can inspect. The handler
    // is taken off again at the end of the test.
    core::InstallExceptionDisplay();
    for (const Case& c : cases) {
        const zelmtest::DatabaseFault& fault = faults[c.locked ? 0 : 1];
        SCOPED_TRACE(std::string(fault.what) + (c.monthView ? " month" : " year"));
        // "Miesięczny" or "Roczny", read while the file reads.
        QAbstractButton* view = frame->grWidok->button(c.monthView ? 0 : 1);
        // Draws a period that can be read first; without days on screen the test could not show
        // that they disappear.
        view->click();
        ASSERT_TRUE(frame->cxKalendarz->Notice().isEmpty());
        const QDate shownBefore = frame->cxKalendarz->FirstVisibleDay();
        ASSERT_NE(frame->cxKalendarz->DayWidget(shownBefore), nullptr);
        alerts.clear();
        fault.fault();
        platform::db::forgetBusyWait();
        QWidget* edit = frame->dtpMain->dateEdit();
        // Ctrl+A selects the old text so that the typing replaces it: "2024" in the year view,
        // "2022-05" in the month view.
        QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(edit, &selectAll);
        typeText(edit, c.monthView ? QStringLiteral("%1-05").arg(c.year) : QString::number(c.year));
        // Cured before the first ASSERT below, since a failing one leaves the test and would keep
        // the fault in place.
        fault.cure();
        // The picker must keep the typed period even though its events could not be read, or the
        // later refresh would draw another one.
        ASSERT_EQ(frame->dtpMain->pickerDate().year(), c.year);
        if (c.monthView) {
            ASSERT_EQ(frame->dtpMain->pickerDate().month(), 5);
        }
        const QStringList shown = alertTexts();
        // Typing takes several key presses, yet the user is to be told once.
        ASSERT_EQ(shown.size(), 1) << shown.join(" / ").toStdString();
        EXPECT_TRUE(shown[0].contains(fault.phrase));
        EXPECT_EQ(frame->cxKalendarz->Notice(), TxDataSet::NotReadNotice());
        auto* notice = frame->cxKalendarz->findChild<QLabel*>(QStringLiteral("notice"));
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->text(), TxDataSet::NotReadNotice());
        // Neither the days shown before nor those of the typed period may stand beside the notice:
        // an empty day would look like a day without events.
        EXPECT_EQ(frame->cxKalendarz->DayWidget(shownBefore), nullptr);
        EXPECT_EQ(frame->cxKalendarz->DayWidget(QDate(c.year, 5, 10)), nullptr);
        EXPECT_TRUE(monthTitle(1).isEmpty());
        EXPECT_TRUE(monthTitle(5).isEmpty());

        // The same view again, once the file reads.
        platform::db::forgetBusyWait();
        // The button is already chosen, so this click changes no mode; it must still read the
        // events again. The alert count stays at 1 because this read succeeds.
        view->click();
        EXPECT_EQ(alerts.size(), 1u);
        EXPECT_TRUE(frame->cxKalendarz->Notice().isEmpty());
        EXPECT_EQ(frame->cxKalendarz->findChild<QLabel*>(QStringLiteral("notice")), nullptr);
        // The month view holds just the typed month, May, while the year view can be checked by
        // January.
        const QString title = monthTitle(c.monthView ? 5 : 1);
        EXPECT_TRUE(title.endsWith(QString::number(c.year))) << title.toStdString();
        QWidget* day = frame->cxKalendarz->DayWidget(QDate(c.year, 5, 10));
        ASSERT_NE(day, nullptr);
        EXPECT_TRUE(day->isVisible());
        EXPECT_EQ(frame->cxKalendarz->EntryWidgets(QDate(c.year, 5, 10)).size(), 1);
        EXPECT_TRUE(frame->dbMain->Notice().isEmpty());
    }
    platform::ui::TApplication::setExceptionHandler(nullptr);
}

// Each stub notes its call and returns its own number, so the test sees both that the right opener
// ran and what became of its result.
TEST_F(CalendarModuleTest, OpeningAnEventCallsTheOpenerOfItsType) {
    std::vector<QString> calls;
    auto& s = core::ModuleServices();
    s.repairs.EditRepair = [&](const QString& id) {
        calls.push_back(QStringLiteral("repair ") + id);
        return 5;
    };
    s.inspections.EditInspection = [&](const QString& id, core::TStringMap*, QWidget*) {
        calls.push_back(QStringLiteral("inspection ") + id);
        return 6;
    };
    s.repairs.OpenRequest = [&](int id) {
        calls.push_back(QStringLiteral("request ") + QString::number(id));
        return 7;
    };
    s.employees.TrainingEditor = [&](const QString& id, int level, QWidget*) {
        calls.push_back(QStringLiteral("training %1 %2").arg(id).arg(level));
        // This 1 is not passed on: the table below expects the training's own id as the result for
        // type 6, unlike the other openers, whose number comes back unchanged.
        return 1;
    };
    s.contractors.EditRentalByType = [&](const QString& id) {
        calls.push_back(QStringLiteral("rental ") + id);
        return 8;
    };
    const qint64 repair = exec(QStringLiteral("insert into naprawy default values"));
    const qint64 inspection = exec(QStringLiteral("insert into przeglady default values"));
    const qint64 request = exec(QStringLiteral("insert into zgloszenie default values"));
    const qint64 training = exec(QStringLiteral("insert into szkolenia default values"));
    const qint64 rental = exec(QStringLiteral("insert into wypozyczenia default values"));
    struct Case {
        int type;
        qint64 fk;
        int result;
        QString call;
    };
    // Several types share one opener: 2 and 3 open the repair, 4 and 5 the inspection, 8, 9, 10
    // and 12 the rental. Type 1 calls none of them and gives 0, even though its row carries an id.
    const Case cases[] = {
        {2, repair, 5, QStringLiteral("repair ") + id(repair)},
        {3, repair, 5, QStringLiteral("repair ") + id(repair)},
        {4, inspection, 6, QStringLiteral("inspection ") + id(inspection)},
        {5, inspection, 6, QStringLiteral("inspection ") + id(inspection)},
        {7, request, 7, QStringLiteral("request ") + id(request)},
        {6, training, int(training), QStringLiteral("training ") + id(training) + " 200"},
        {8, rental, 8, QStringLiteral("rental ") + id(rental)},
        {9, rental, 8, QStringLiteral("rental ") + id(rental)},
        {10, rental, 8, QStringLiteral("rental ") + id(rental)},
        {12, rental, 8, QStringLiteral("rental ") + id(rental)},
        {1, repair, 0, QString()},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        calls.clear();
        // Written after open() and not refreshed into the list: OpenEventSource() works from the
        // id alone.
        const qint64 e = event(c.type, day(0), 0, c.fk);
        EXPECT_EQ(frame->OpenEventSource(id(e)), c.result);
        EXPECT_EQ(calls, c.call.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.call});
    }
    EXPECT_TRUE(alertTexts().isEmpty());

    // A source row that is gone: the warning of its kind, nothing opened.
    const struct {
        int type;
        const char* warning;
    } gone[] = {{3, "Nie znaleziono powiązanej naprawy!"},
                {5, "Nie znaleziono powiązanego przeglądu!"},
                {7, "Nie znaleziono powiązanego zgłoszenia!"},
                {6, "Nie znaleziono powiązanego szkolenia!"},
                {10, "Nie znaleziono powiązanego wypożyczenia!"}};
    for (const auto& g : gone) {
        calls.clear();
        alerts.clear();
        // No source table has a row 9999, so the link leads nowhere.
        EXPECT_EQ(frame->OpenEventSource(id(event(g.type, day(0), 0, 9999))), 0);
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(alertTexts(), QStringList{QString::fromUtf8(g.warning)});
    }

    // A source not read (a damaged page of its table) is not missing: the failure told once,
    // nothing opened.
    const qint64 repairEventOfSource = event(3, day(0), 0, repair);
    const zelmtest::DatabaseFault damaged = zelmtest::DamagedInPlaceFault(db(), "NAPRAWY");
    calls.clear();
    alerts.clear();
    damaged.fault();
    EXPECT_EQ(frame->OpenEventSource(id(repairEventOfSource)), 0);
    damaged.cure();
    EXPECT_TRUE(calls.empty());
    ASSERT_FALSE(alerts.empty());
    EXPECT_TRUE(alertTexts().back().contains(damaged.phrase))
        << alertTexts().join(" / ").toStdString();
    EXPECT_FALSE(alertTexts().contains(QStringLiteral("Nie znaleziono powiązanej naprawy!")));

    // "Edytuj" on the list opens the repair; a training needs the machines right.
    const qint64 repairEvent = event(3, day(-1), 0, repair);
    // The event was written after the frame was opened, so the list must be read again before its
    // row can be selected.
    frame->RefreshEventList();
    selectRow(id(repairEvent));
    calls.clear();
    frame->sbEdZd->click();
    EXPECT_EQ(calls, std::vector<QString>{QStringLiteral("repair ") + id(repair)});
    form->RightsText = QStringLiteral("K");
    calls.clear();
    // The same training opened above with the full rights; with "K" alone the result is 0 and the
    // editor is not called.
    EXPECT_EQ(frame->OpenEventSource(id(event(6, day(0), 0, training))), 0);
    EXPECT_TRUE(calls.empty());
    // A new request: the request window with id 0.
    calls.clear();
    frame->sbDodajZglNapPrz->click();
    EXPECT_EQ(calls, std::vector<QString>{QStringLiteral("request 0")});
    // A notification's event opens in the event editor.
    const qint64 notice = event(11, day(0));
    frame->RefreshEventList();
    selectRow(id(notice));
    eventEditor([notice](calendar::TfrZadEdc& e) {
        EXPECT_EQ(e.Id, QString::number(notice));
        EXPECT_EQ(e.edTpz->text(), QStringLiteral("Powiadomienie"));
        // Rejecting the editor gives 0, the result expected from the call below.
        e.reject();
    });
    EXPECT_EQ(frame->OpenEventSource(id(notice)), 0);
    // Unset openers answer the standard message.
    core::ModuleServices().repairs.EditRepair = nullptr;
    alerts.clear();
    frame->OpenEventSource(id(repairEvent));
    // An empty opener must be noticed before the call, because calling an empty std::function
    // throws.
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie można wczytać modułu!")});
}

TEST_F(CalendarModuleTest, EventTypesAreAddedWithColoursAndGuardedAgainstDeletion) {
    // A new type without a chosen colour is black and no system type.
    dialogs.next([](QDialog* d) {
        auto* pick = qobject_cast<TxfrListaWyboru*>(d);
        ASSERT_NE(pick, nullptr);
        auto* list = qobject_cast<calendar::TfmTpzLst*>(pick->List);
        ASSERT_NE(list, nullptr);
        // Opens the type editor from within this script, and that dialog takes the next script in
        // the queue. Both are therefore queued before PickTaskType() starts, in the order the
        // dialogs open.
        list->sbDodaj->click();
        zelmtest::WaitForLists();
        ASSERT_TRUE(list->qMain->Locate(QStringLiteral("nazwa_tpz"), QStringLiteral("Awaria")));
        pick->sbOK->click();
    });
    dialogs.next([](QDialog* d) {
        auto* e = qobject_cast<calendar::TfrTpzEdc*>(d);
        ASSERT_NE(e, nullptr);
        e->editNazwa->setText(QStringLiteral("Awaria"));
        e->sbOK->click();
    });
    core::TStringMap row;
    ASSERT_EQ(PickTaskType(&row, nullptr), 1);
    EXPECT_EQ(core::PeekMapValue(&row, QStringLiteral("NAZWA_TPZ")), QStringLiteral("Awaria"));
    const QString newType = core::PeekMapValue(&row, QStringLiteral("ID_TPZ"));
    // Colour 0 is black, and the second 0 marks an ordinary type that may be renamed and deleted.
    EXPECT_EQ(
        one(QStringLiteral("select kolor_tpz || '/' || sys_tpz from typy_zadan where id_tpz = ") +
            newType),
        QStringLiteral("0/0"));

    // A system type keeps its name in the editor, its colour can change.
    dialogs.next([](QDialog* d) {
        auto* e = qobject_cast<calendar::TfrTpzEdc*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->editNazwa->isEnabled());
        EXPECT_EQ(e->SelectedColor(), 33023);
        // With red in the lowest byte this number is pure blue, the colour looked for in the
        // list's picture at the end.
        e->SelectColor(0xFF0000);
        e->sbOK->click();
    });
    // Returns the id of the saved type once OK closes the editor.
    EXPECT_EQ(Interface::EdcSimple<calendar::TfrTpzEdc>(QStringLiteral("3"), nullptr, nullptr), 3);
    EXPECT_EQ(one(QStringLiteral("select kolor_tpz from typy_zadan where id_tpz = 3")),
              QString::number(0xFF0000));

    // Deleting: a system type and a used type are refused, a free one goes.
    EXPECT_EQ(calendar::DeleteTaskType(QStringLiteral("3")), -1);
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral(" Wybrano rekord systemowy, którego nie można usunąć! ")});
    event(newType.toInt(), day(0));
    alerts.clear();
    EXPECT_EQ(calendar::DeleteTaskType(newType), -1);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie można usunąć rekordu, ponieważ jest "
                                                       "powiązany z rekordami w innej tabeli.")});
    // With no event left that uses it, the new type can go.
    exec(QStringLiteral("delete from zadania"));
    EXPECT_EQ(calendar::DeleteTaskType(newType), 1);
    EXPECT_EQ(one(QStringLiteral("select count(*) from typy_zadan where id_tpz = ") + newType),
              QStringLiteral("0"));
    // Without the calendar's change right nothing is added.
    form->RightsText.clear();
    calendar::TfmTpzLst list(nullptr, nullptr);
    list.Init();
    list.resize(500, 400);
    list.show();
    zelmtest::WaitForLists();
    // The colour column shows swatches: type 3's blue (as changed above) fills a cell.
    const QImage picture = list.dbMain->viewport()->grab().toImage();
    // Twenty pixels into the second column, measured from the viewport's edge, which is why the
    // viewport is grabbed and not the whole table.
    const int x = list.dbMain->columnViewportPosition(1) + 20;
    int blue = 0;
    // Walks down one line of pixels through the colour column. More than five of the exact colour
    // mean a filled swatch and not a stray line.
    for (int y = 0; y < picture.height(); ++y)
        blue += picture.pixelColor(x, y) == QColor(0, 0, 255) ? 1 : 0;
    EXPECT_GT(blue, 5);
    alerts.clear();
    list.sbDodaj->click();
    EXPECT_EQ(alertTexts().size(), 1);
}

}  // namespace
}  // namespace calendarmoduletest
