#include <sqlite3.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <deque>
#include <memory>

#include "calendar/CalendarRegistration.h"
#include "calendar/DodajPowiadomienieFormUnit.h"
#include "calendar/KomunikatyFormUnit.h"
#include "calendar/PokazPowiadomienieFormUnit.h"
#include "calendar/PowiadomieniaFrameUnit.h"
#include "calendar/uPowiadomienia.h"
#include "calendar/ufrPowPrn.h"
#include "calendar/ufrPrintLV.h"
#include "core/AlertFormUnit.h"
#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/DatabaseStatistics.h"
#include "core/MainFormServices.h"
#include "core/tests/ShellTestFixture.h"
#include "core/uLogApp.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "platform/db/StatementFaults.h"
#include "platform/grid/XDBGrid.h"
#include "platform/report/ReportDocument.h"
#include "platform/ui/Application.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/CountedTime.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/ListReads.h"
#include "tests/support/QueryPlan.h"

namespace notificationsguitest {
namespace {

using calendar::TDodajPowiadomienieForm;
using calendar::TKomunikatyForm;
using calendar::TPokazPowiadomienieForm;

// Dates in this form sort as text in the order of the calendar, so the strings can be put into
// statements and compared with stored values directly.
const QString kIso = QStringLiteral("yyyy-MM-dd");

// Counts from the program's own clock, so the test and the code under test agree on today. The
// offset crosses months: on the first of a month day(-1) is the last day of the one before.
QString day(int offset) {
    return platform::clock::Today().addDays(offset).toString(kIso);
}

class NotificationsGuiTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        makeForm();
        form->PrepareWindow();
        core::UserSession() = {QStringLiteral("ADMINISTRATOR"), QStringLiteral("1"), true};
        window = std::make_unique<TKomunikatyForm>();
        // A plain global pointer to a window the fixture owns. It is set before the calendar is
        // registered and has to be cleared before the window is destroyed.
        calendar::KomunikatyForm = window.get();
        calendar::RegisterCalendar();
        // Keeps a copy of each document instead of showing it; the tests read the texts of its
        // pages.
        core::PrintServices().Preview = [this](const platform::report::Document& d, QWidget*) {
            previews.push_back(d);
        };
        core::ModuleServices().machines.MachineListMulti = [this](core::TStringMap* params,
                                                                  QWidget*) {
            (*params)[QStringLiteral("_@ID_LIST#")] = machinePick;
            // An empty pick answers 0, as if the list had been closed without a choice; otherwise
            // the ids travel in the map and the result is 1.
            return machinePick.isEmpty() ? 0 : 1;
        };
        // Reads the member at the moment of the call, so a script can set the pick just before it
        // clicks.
        core::ModuleServices().employees.EmployeePicker = [this](QWidget*) { return employeePick; };
        lathe =
            exec(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, opis_mas) values "
                                "('T-1', 'Tokarka', 'opis tokarki')"));
        press =
            exec(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, opis_mas) values "
                                "('P-1', 'Prasa', 'opis prasy')"));
        // The position is left NULL deliberately: a list that joined employees to positions with
        // an inner join would lose this one.
        kowalski =
            exec(QStringLiteral("insert into pracownicy (nazwisko_pra, imie_pra, "
                                "id_sta_pra) values ('Kowalski', 'Jan', NULL)"));
    }

    void TearDown() override {
        // Cleared before the window is destroyed, so nothing can reach it through the global in
        // between.
        calendar::KomunikatyForm = nullptr;
        window.reset();
        core::UnregisterModule(400);
        core::PrintServices() = core::PrintServiceSlots();
        ShellTest::TearDown();
    }

    // Useful as an id only after an insert; after an update or a trigger definition SQLite still
    // reports the row of an earlier insert, and the callers ignore it.
    qint64 exec(const QString& sql) {
        db().execute(sql);
        return db().lastInsertId();
    }
    // A notification due today (first reminder today), new and not acknowledged.
    qint64 dueNotification(const QString& text) {
        // The text goes into the statement as it is, so it must not hold an apostrophe. Added and
        // first reminded today, event in five days, last ticked yesterday. A count of 0 with unit
        // 4 is what the editors show as NIGDY, so the reminder does not repeat.
        return exec(QStringLiteral("insert into powiadomienia (opis_pow, data_dodania_pow, "
                                   "data_zdarzenia_pow, data_start_pow, id_spo_pow, id_tpo_pow, "
                                   "czestotliwosc_pow, id_cpo_pow, zawsze_pow, "
                                   "data_zaznaczenia_pow) values ('%1', '%2', '%3', '%2', 1, 1, "
                                   "0, 4, 0, '%4')")
                        .arg(text, day(0), day(5), day(-1)));
    }
    // The default condition is true for each row, which keeps the statement complete when a whole
    // table is counted.
    int count(const QString& table, const QString& where = QStringLiteral("1 = 1")) {
        return one(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") +
                   where)
            .toInt();
    }
    // Texts come in the order shown, so comparing the result checks the order too. Column 2 is the
    // description in both lists of the start-up window.
    static QStringList column(const QTreeWidget* list, int col) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(col);
        return texts;
    }
    // The script is copied into the queue, as the dialog opens later. If a dialog of another class
    // comes up the script does not run, and the failure is reported from inside the lambda while
    // the test goes on.
    void editor(const std::function<void(TPokazPowiadomienieForm&)>& script) {
        dialogs.next([script](QDialog* d) {
            auto* e = qobject_cast<TPokazPowiadomienieForm*>(d);
            ASSERT_NE(e, nullptr);
            script(*e);
        });
    }
    // Does the same for the quick dialog. A script may use its argument or a form it captured
    // itself; both are the same object when the test executes that form.
    void quick(const std::function<void(TDodajPowiadomienieForm&)>& script) {
        dialogs.next([script](QDialog* d) {
            auto* q = qobject_cast<TDodajPowiadomienieForm*>(d);
            ASSERT_NE(q, nullptr);
            script(*q);
        });
    }
    // An unknown text makes findText() return -1, which clears the combo box rather than failing
    // here. A misspelt unit therefore shows up later, as a refused save or a wrong stored value.
    static void chooseUnit(QComboBox* combo, const QString& text) {
        combo->setCurrentIndex(combo->findText(text));
    }
    // Writes a picture of the widget to the folder the build names, creating it if needed.
    static void screenshot(QWidget* widget, const QString& name) {
        const QString folder = QStringLiteral(ZELM_SCREENSHOT_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(widget->grab().save(folder + QLatin1Char('/') + name));
    }

    // Made anew for each test and reused across main forms within one, as the login test does.
    std::unique_ptr<TKomunikatyForm> window;
    // Grows with each preview and is not emptied during a test, so later checks look at the next
    // index.
    std::vector<platform::report::Document> previews;
    // Ids separated by commas, as the machine list returns them; empty stands for no choice.
    QString machinePick;
    // Id, surname and first name come first, and the last of the six entries is the answer, OK or
    // CANCEL. The initial value cancels, so a test that does not set a pick adds nobody.
    QStringList employeePick{QString(), QString(), QString(),
                             QString(), QString(), QStringLiteral("CANCEL")};
    qint64 lathe = 0, press = 0, kowalski = 0;
};

TEST_F(NotificationsGuiTest, LoginShowsTheDueNotificationsOnlyToAUserWithTheChangeRight) {
    dueNotification(QStringLiteral("Wymiana oleju"));
    exec(QStringLiteral("insert into komunikaty (data_kom, typ_kom, opis_kom) values ('") + day(0) +
         QStringLiteral("', 'INFORMACJA', 'Nowa wersja programu')"));
    // Replaces the form made in SetUp by one that gets the user and password on its command line,
    // so that the start-up itself logs in.
    makeForm(QStringList{QStringLiteral("-nlp"), QStringLiteral("-u"),
                         QStringLiteral("ADMINISTRATOR"), QStringLiteral("-p"),
                         shelltest::kAdminPassword, QStringLiteral("-nopopups")});
    form->show();
    // Called directly, so the entries are loaded and the window is open when it returns, with no
    // need to wait for an event.
    form->FormShow();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Komunikaty i Powiadomienia"));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(column(window->lvPowiadomienia, 2), QStringList{QStringLiteral("Wymiana oleju")});
    EXPECT_EQ(column(window->lvDaty, 2), QStringList{QStringLiteral("Nowa wersja programu")});
    // Checks that the button is centred, with integer division: a panel 401 wide and a button 100
    // wide give x = 150.
    EXPECT_EQ(window->sbOK->x(), (window->paDol->width() - window->sbOK->width()) / 2);
    screenshot(window.get(), QStringLiteral("komunikaty.png"));
    window->sbOK->click();
    EXPECT_FALSE(window->isVisible());

    // Read right only: the entries load, the window stays hidden.
    addUser(QStringLiteral("jan"), QStringLiteral("j"), QStringLiteral("o"));
    // The same window object serves the second login, so the hidden state checked below is the
    // result of this user's rights and of the window closed above.
    makeForm(QStringList{QStringLiteral("-nlp"), QStringLiteral("-u"), QStringLiteral("jan"),
                         QStringLiteral("-p"), QStringLiteral("j"), QStringLiteral("-nopopups")});
    form->show();
    form->FormShow();
    // Loading does not depend on the right: the due notification is in the list, and only the
    // showing is withheld.
    EXPECT_EQ(window->lvPowiadomienia->topLevelItemCount(), 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(NotificationsGuiTest, NaDzisWithoutEntriesSaysSoAndPrintsBothListsWhenThereAreSome) {
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    // The login may have left alerts of its own, and the next check compares the whole list.
    alerts.clear();
    // Loading alone reports that there is nothing and stays silent; the menu action turns the same
    // result into a box and leaves the window closed.
    EXPECT_EQ(window->LoadEntries(), core::StartupMessagesLoad::None);
    form->Nadzi1->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie ma powiadomień na dzień dzisiejszy!")});

    // Empty lists print the title and the column titles only.
    window->sbDrukuj->click();
    // Printing is possible with the window hidden and the lists empty, and it still produces a
    // document.
    ASSERT_EQ(previews.size(), 1u);
    const QStringList empty = previews[0].pageTexts(0);
    for (const char* text : {"Powiadomienia", "Data", "Typ", "Opis"})
        EXPECT_TRUE(empty.contains(QString::fromLatin1(text))) << text;

    // Inserted with the later date first, so the order expected below cannot come from the order
    // of insertion.
    exec(
        QStringLiteral("insert into komunikaty (data_kom, typ_kom, opis_kom) values ('2024-05-02', "
                       "'B', 'drugi'), ('2024-05-01', 'A', 'pierwszy')"));
    dueNotification(QStringLiteral("Przegląd sprężarki"));
    form->Nadzi1->trigger();
    ASSERT_TRUE(window->isVisible());
    // Messages sorted by their date text.
    EXPECT_EQ(column(window->lvDaty, 2),
              (QStringList{QStringLiteral("pierwszy"), QStringLiteral("drugi")}));
    std::map<int, core::TStringMap> rows;
    // Both lists go into one numbered map: two messages and one notification make 3 rows, and the
    // notification is found under key 2, behind the messages.
    ASSERT_EQ(window->CollectPrintRows(rows), 3);
    EXPECT_EQ(rows[2].at(QStringLiteral("OPIS")), QStringLiteral("Przegląd sprężarki"));
    window->sbDrukuj->click();
    // The second document; the one of the empty lists is still at index 0.
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_TRUE(previews[1].pageTexts(0).contains(QStringLiteral("Przegląd sprężarki")));
}

// Entries that could not be read are not "none": "Na dziś" tells the failure alone and the
// window, open on the entries of an earlier read, goes; once the file reads again the
// entries show.
TEST_F(NotificationsGuiTest, NaDzisAfterAFailedReadTellsTheFailureOnly) {
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    exec(QStringLiteral("insert into komunikaty (data_kom, typ_kom, opis_kom) values ('") + day(0) +
         QStringLiteral("', 'INFORMACJA', 'Przegląd roczny')"));
    dueNotification(QStringLiteral("Wymiana oleju"));
    platform::db::Connection other;
    // The damaged table is komunikaty, so in that pass the notifications themselves could still be
    // read. The window is nevertheless expected to show neither list.
    for (const zelmtest::DatabaseFault& c : zelmtest::LockedAndDamagedFaults(
             db(), other, home.file(QStringLiteral("db/maszyny.mdb")), "komunikaty")) {
        // Each pass starts from a good read, so that the window is open with entries when the
        // fault strikes; otherwise a window that merely stays closed would pass.
        platform::db::forgetBusyWait();
        form->Nadzi1->trigger();
        ASSERT_TRUE(window->isVisible()) << c.what;
        alerts.clear();

        c.fault();
        platform::db::forgetBusyWait();
        form->Nadzi1->trigger();
        // Cured before anything is judged, because the ASSERT below ends the test and would leave
        // the database locked or damaged for TearDown.
        c.cure();
        const QStringList shown = alertTexts();
        ASSERT_EQ(shown.size(), 1) << c.what << ": " << shown.join(" / ").toStdString();
        EXPECT_TRUE(shown[0].contains(c.phrase)) << c.what << ": " << shown[0].toStdString();
        EXPECT_FALSE(window->isVisible()) << c.what;
        // The sum is zero only if both lists were emptied; leaving the earlier entries would pass
        // them off as today's.
        EXPECT_EQ(
            window->lvDaty->topLevelItemCount() + window->lvPowiadomienia->topLevelItemCount(), 0)
            << c.what;

        // The lock is gone, but a wait remembered from it could still influence the next read, so
        // it is dropped first.
        platform::db::forgetBusyWait();
        form->Nadzi1->trigger();
        EXPECT_TRUE(window->isVisible()) << c.what;
        EXPECT_EQ(column(window->lvDaty, 2), QStringList{QStringLiteral("Przegląd roczny")})
            << c.what;
        EXPECT_EQ(column(window->lvPowiadomienia, 2), QStringList{QStringLiteral("Wymiana oleju")})
            << c.what;
        // Still the one alert of the failure: the successful read after it adds none.
        EXPECT_EQ(alerts.size(), 1u) << c.what;
    }
}

TEST_F(NotificationsGuiTest, TickingAMessageDeletesOnlyItsRowAndClearingTheTickWritesItBack) {
    // SQL doubles the apostrophes, so the first description is stored as 50% 'x' and the second as
    // 50 x. Date and type are the same in both, so a delete that went by those two alone would
    // take both rows.
    exec(QStringLiteral("insert into komunikaty (data_kom, typ_kom, opis_kom) values ('") + day(0) +
         QStringLiteral("', 'T', '50% ''x'''), ('") + day(0) + QStringLiteral("', 'T', '50 x')"));
    ASSERT_EQ(window->LoadEntries(), core::StartupMessagesLoad::Entries);
    QTreeWidgetItem* odd = nullptr;
    for (int i = 0; i < window->lvDaty->topLevelItemCount(); ++i) {
        // Looked up by its text, since two messages of the same date give no dependable position.
        if (window->lvDaty->topLevelItem(i)->text(2) == QStringLiteral("50% 'x'"))
            odd = window->lvDaty->topLevelItem(i);
    }
    ASSERT_NE(odd, nullptr);
    // Kept to show later that clearing the tick inserts a new row and does not bring the old one
    // back under its id.
    const QString oldId =
        one(QStringLiteral("select id_kom from komunikaty where opis_kom = '50% "
                           "''x'''"));

    // Selecting writes nothing.
    window->lvDaty->setCurrentItem(odd);
    EXPECT_EQ(count(QStringLiteral("komunikaty")), 2);

    // A message is deleted as soon as it is ticked, unlike a notification, whose tick takes effect
    // only when the window is closed with its button.
    odd->setCheckState(0, Qt::Checked);
    EXPECT_EQ(count(QStringLiteral("komunikaty")), 1);
    EXPECT_EQ(one(QStringLiteral("select opis_kom from komunikaty")), QStringLiteral("50 x"));

    odd->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(count(QStringLiteral("komunikaty")), 2);
    const QString newId =
        one(QStringLiteral("select id_kom from komunikaty where opis_kom = '50% "
                           "''x'''"));
    EXPECT_NE(newId, oldId);
    // one() gives this text when there is no row. Without the check a message that was never
    // written back would pass the comparison with the old id.
    EXPECT_NE(newId, QStringLiteral("<no row>"));
    // Selecting again finds the written-back row and writes nothing more.
    window->lvDaty->setCurrentItem(window->lvDaty->topLevelItem(0));
    // If the entry still held its old id, selecting it would miss the row just written and a third
    // one could appear.
    window->lvDaty->setCurrentItem(odd);
    EXPECT_EQ(count(QStringLiteral("komunikaty")), 2);
    EXPECT_TRUE(alerts.empty());
}

// The start-up window lists the first due notifications as it loads and reads the rest from
// the event loop a slice at a time, in the order of their ids, leaving out those not due;
// what it lists at the end is what one whole read lists. Its print reads the rest first.
TEST_F(NotificationsGuiTest, TheStartUpWindowReadsTheDueNotificationsInSlicesInTheirOrder) {
    // Inserts 6000 rows in one statement. Each third one began three days ago, and with a count of
    // 0 it does not come again, so 6000 - 2000 = 4000 are due today.
    exec(QStringLiteral(
             "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 6000) "
             "INSERT INTO powiadomienia (opis_pow, data_dodania_pow, data_zdarzenia_pow, "
             "data_start_pow, id_spo_pow, id_tpo_pow, czestotliwosc_pow, id_cpo_pow, zawsze_pow, "
             "data_zaznaczenia_pow) SELECT 'p' || n, '%1', '%2', CASE WHEN n % 3 = 0 THEN '%3' "
             "ELSE '%1' END, 1, 1, 0, 4, 0, '%4' FROM s")
             .arg(day(0), day(5), day(-3), day(-1)));
    QStringList due;
    // The expected ids come from a plain query on the start date, ordered by id, and not from the
    // code under test.
    for (const auto& row :
         db().select(QStringLiteral("select id_pow from powiadomienia where data_start_pow = '") +
                     day(0) + QStringLiteral("' order by id_pow"))
             .rows)
        due << row[0].toString();
    ASSERT_EQ(due.size(), 4000);
    // Reduces rows to their ids so that reads made in different ways can be compared as lists,
    // order included.
    const auto ids = [](const QList<core::TStringMap>& rows) {
        QStringList out;
        for (const core::TStringMap& row : rows)
            out << core::PeekMapValue(&row, QStringLiteral("ID"));
        return out;
    };
    // The read in one go is checked first, so that a difference further down can be laid to the
    // slicing.
    EXPECT_EQ(ids(calendar::DueNotifications(platform::clock::Today())), due);
    {
        // Counted time: each slice ends at the same look at the clock however fast the machine
        // is (a look moves it 1 ms), so the read comes in several slices.
        const zelmtest::CountedTime counted;
        calendar::DueNotificationsReader reader(platform::clock::Today());
        QStringList read;
        int slices = 0;
        // A wait for the reads under way sees this one until its end, whatever its cursor.
        int steps = 0, seen = 0;
        // The guard bounds the loop: a reader that never reached its end fails the comparison
        // instead of hanging the run.
        for (int guard = 0; !reader.AtEnd() && guard < 100000; ++guard) {
            ++steps;
            // Looked at before Read, so the reader must count as going on from its construction
            // and between slices, not just while a statement runs.
            seen += platform::db::readsGoingOn() == 1 ? 1 : 0;
            // The argument limits the time of the slice; on counted time 20 ms are used up after a
            // fixed number of looks at the clock.
            const QList<core::TStringMap> slice = reader.Read(20);
            // A slice can be empty without being the end, when the ids it covered hold nothing
            // due; only slices with rows are counted.
            slices += slice.isEmpty() ? 0 : 1;
            read << ids(slice);
        }
        EXPECT_EQ(seen, steps);
        EXPECT_EQ(platform::db::readsGoingOn(), 0);
        // Equal lists mean that no id is lost, repeated or moved where one slice ends and the next
        // begins.
        EXPECT_EQ(read, due);
        EXPECT_GT(slices, 1);
    }
    {
        // On counted time the window's first slice ends before the last due one; the rest
        // comes from the event loop, and the wait for the lists sees this read too.
        const zelmtest::CountedTime counted;
        // Returns after the first slice, with Entries, since at least one due notification was
        // found in it.
        ASSERT_EQ(window->LoadEntries(), core::StartupMessagesLoad::Entries);
        EXPECT_GE(window->lvPowiadomienia->topLevelItemCount(), 1);
        EXPECT_TRUE(window->ReadingNotifications());
        // Runs the event loop until the rest is read. The ids kept beside the list must then match
        // its rows in number and order.
        zelmtest::WaitForLists();
        EXPECT_FALSE(window->ReadingNotifications());
        EXPECT_EQ(window->NotificationIds(), due);
        EXPECT_EQ(window->lvPowiadomienia->topLevelItemCount(), due.size());
    }
    // Outside the block the real clock is back, and this load may or may not finish in its first
    // slice; the code below holds for both.
    ASSERT_EQ(window->LoadEntries(), core::StartupMessagesLoad::Entries);
    // Reads what is left without the event loop, which is what a print needs to have the whole
    // list at once.
    window->FinishNotifications();
    EXPECT_FALSE(window->ReadingNotifications());
    EXPECT_EQ(window->NotificationIds(), due);
}

// Where nothing is due, no statement scans every notification to say so: the first short
// read ends within the first range of IDs, and the whole read comes out empty.
TEST_F(NotificationsGuiTest, NothingDueIsFoundInShortRangesOfIds) {
    // The start date of all 12000 rows is the event date five days ahead, so none of them is due
    // yet.
    exec(QStringLiteral(
             "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 12000) "
             "INSERT INTO powiadomienia (opis_pow, data_dodania_pow, data_zdarzenia_pow, "
             "data_start_pow, id_spo_pow, id_tpo_pow, czestotliwosc_pow, id_cpo_pow, zawsze_pow, "
             "data_zaznaczenia_pow) SELECT 'p' || n, '%1', '%2', '%2', 1, 1, 0, 4, 0, '%3' "
             "FROM s")
             .arg(day(0), day(5), day(-1)));
    // Counted time (a look at the clock moves it 1 ms): a read of three looks reads one range,
    // however fast the machine is.
    const zelmtest::CountedTime counted;
    calendar::DueNotificationsReader reader(platform::clock::Today());
    // An empty result here means only that this range of ids had nothing due. A caller has to ask
    // AtEnd() and must not stop at the first empty slice.
    EXPECT_TRUE(reader.Read(3).isEmpty());
    EXPECT_FALSE(reader.AtEnd());
    // The remaining ranges are read the same way, each of them empty; the guard ends the loop
    // should the end never come.
    for (int guard = 0; !reader.AtEnd() && guard < 100000; ++guard)
        EXPECT_TRUE(reader.Read(3).isEmpty());
    EXPECT_TRUE(reader.AtEnd());
}

TEST_F(NotificationsGuiTest, OnlyClosingWithZamknijAcknowledgesTheTickedNotifications) {
    const qint64 first = dueNotification(QStringLiteral("pierwsze"));
    dueNotification(QStringLiteral("drugie"));
    ASSERT_EQ(window->LoadEntries(), core::StartupMessagesLoad::Entries);
    window->ShowWindow();
    ASSERT_EQ(window->lvPowiadomienia->topLevelItemCount(), 2);
    // The row is found by its description because the test does not rely on the order of the list.
    const int row = column(window->lvPowiadomienia, 2).indexOf(QStringLiteral("pierwsze"));
    // NotificationIds runs parallel to the rows shown, so the index of a row is also the index of
    // its id; ticking relies on this to acknowledge the right notification.
    EXPECT_EQ(window->NotificationIds().value(row), QString::number(first));
    window->lvPowiadomienia->topLevelItem(row)->setCheckState(0, Qt::Checked);
    // Left open: not acknowledged.
    EXPECT_EQ(one(QStringLiteral("select data_zaznaczenia_pow from powiadomienia where id_pow = ") +
                  QString::number(first))
                  .left(10),
              day(-1));
    // Closing with this button is what writes the date of the ticked rows; the row left unticked
    // stays due.
    window->sbOK->click();
    EXPECT_FALSE(window->isVisible());
    // Cut to ten characters, because only the date counts here and the stored value may carry a
    // time as well.
    EXPECT_EQ(one(QStringLiteral("select data_zaznaczenia_pow from powiadomienia where id_pow = ") +
                  QString::number(first))
                  .left(10),
              day(0));
    // Gone until tomorrow.
    ASSERT_EQ(window->LoadEntries(), core::StartupMessagesLoad::Entries);
    // The ticked notification now has today's date and is left out when the entries are loaded
    // again.
    EXPECT_EQ(column(window->lvPowiadomienia, 2), QStringList{QStringLiteral("drugie")});
}

TEST_F(NotificationsGuiTest, EditorAddsANotificationWithMachinesAndEmployeesInOneTransaction) {
    form->RightsText = QStringLiteral("O");
    // Runs inside EditNotification further down, so the presets built there are already in the
    // form when the first check is made.
    editor([&](TPokazPowiadomienieForm& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Dodaj Powiadomienie"));
        EXPECT_FALSE(e.sbDrukuj->isVisible());
        // The preset machine is listed ticked.
        EXPECT_EQ(column(e.lvMaszyny, 0), QStringList{QStringLiteral("(T-1)Tokarka")});
        // The preset type is given in small letters and still selects the entry written in
        // capitals.
        EXPECT_EQ(e.cbTyp->currentText(), QStringLiteral("MASZYNY"));
        // The pick holds the press, which is new, and the lathe, which the preset already listed.
        // The press is added, the lathe is refused with one message, and two links are saved in
        // the end.
        machinePick = QString::number(press) + QStringLiteral(",") + QString::number(lathe);
        e.sbSzukajMaszyny->click();
        EXPECT_EQ(alertTexts(),
                  QStringList{QStringLiteral("Maszyna (T-1)Tokarka jest już wpisana na listę!")});
        employeePick = {QString::number(kowalski),
                        QStringLiteral("Kowalski"),
                        QStringLiteral("Jan"),
                        QString(),
                        QString(),
                        QStringLiteral("OK")};
        // The pick is set just before this click, and its last entry, OK, makes the editor take
        // the employee.
        e.sbSzukajPracownika->click();
        // The outer blanks are trimmed when the notification is saved, while the apostrophes
        // inside must come through unchanged.
        e.memoOpis->setPlainText(QStringLiteral("  Kalibracja 'wagi'  "));
        e.dtpZdarzenie->setDate(platform::clock::Today().addDays(10));
        // Count above 0 clears the unit; the check asks for one.
        e.cseCzestotliwosc->setValue(2);
        EXPECT_TRUE(e.dtpPrzypomnij->isEnabled());
        EXPECT_EQ(e.cbCzestotliwosc->currentIndex(), -1);
        alerts.clear();
        // Calls the save directly to see its result; a failed check keeps the editor open, and the
        // script goes on with the missing unit.
        EXPECT_EQ(e.SaveNew(), calendar::kChecksFailed);
        EXPECT_EQ(alertTexts(),
                  QStringList{QStringLiteral(
                      "Należy wskazać co jaki okres czasu ma pokazywać się powiadomienie!")});
        chooseUnit(e.cbCzestotliwosc, QStringLiteral("TYGODNIE"));
        screenshot(&e, QStringLiteral("powiadomienie.png"));
        e.sbOK->click();
    });
    core::TStringMap presets{{QStringLiteral("ID_MAS"), QString::number(lathe)},
                             {QStringLiteral("TPO"), QStringLiteral("maszyny")}};
    const int id = calendar::EditNotification(QStringLiteral("0"), &presets, nullptr);
    ASSERT_GT(id, 0);
    const QString key = QString::number(id);
    // The string reads: trimmed description, count 2, unit 2 for TYGODNIE, state 1 for a new one,
    // and the login of the user who saved it.
    EXPECT_EQ(one(QStringLiteral("select opis_pow || '|' || czestotliwosc_pow || '|' || id_cpo_pow "
                                 "|| '|' || id_spo_pow || '|' || login_zm from powiadomienia "
                                 "where id_pow = ") +
                  key),
              QStringLiteral("Kalibracja 'wagi'|2|2|1|ADMINISTRATOR"));
    EXPECT_EQ(count(QStringLiteral("mas2pow"), QStringLiteral("id_pow_m2p = ") + key), 2);
    EXPECT_EQ(count(QStringLiteral("pra2pow"), QStringLiteral("id_pow_p2p = ") + key), 1);
    // Action 0 is an addition; a change is written as 1 and a deletion as 2. The total of one row
    // shows that the links write no history of their own.
    EXPECT_EQ(count(QStringLiteral("historia"),
                    QStringLiteral("modul = 4 and akcja = 0 and rec_id = ") + key),
              1);
    EXPECT_EQ(count(QStringLiteral("historia")), 1);

    // The same notification again the same day is a second row.
    const int before = count(QStringLiteral("powiadomienia"));
    // Repeats the save with the same text, type and dates. Both must be stored, so no check for
    // duplicates may stand in the way.
    for (int i = 0; i < 2; ++i) {
        TPokazPowiadomienieForm twin;
        dialogs.next([&twin](QDialog*) {
            twin.memoOpis->setPlainText(QStringLiteral("Kalibracja 'wagi'"));
            chooseUnit(twin.cbTyp, QStringLiteral("MASZYNY"));
            twin.dtpZdarzenie->setDate(platform::clock::Today().addDays(10));
            twin.sbOK->click();
        });
        // Returns a result code; the id of the row is left in SavedId.
        EXPECT_EQ(twin.Execute(QStringLiteral("0"), 400), calendar::kSaved);
        EXPECT_GT(twin.SavedId, 0);
    }
    EXPECT_EQ(count(QStringLiteral("powiadomienia")), before + 2);
}

TEST_F(NotificationsGuiTest, AFailingLinkWritesNothing) {
    // The link is written after the notification, as it needs its id. Refusing it makes the save
    // fail halfway, which is where an incomplete rollback would leave a row behind.
    exec(
        QStringLiteral("create trigger no_link before insert on mas2pow begin select "
                       "raise(abort, 'zablokowane'); end"));
    TPokazPowiadomienieForm e;
    dialogs.next([&](QDialog*) {
        e.memoOpis->setPlainText(QStringLiteral("Pomiar"));
        chooseUnit(e.cbTyp, QStringLiteral("MASZYNY"));
        // Puts the machine on the list without the picker, as a choice from it would.
        e.AddMachine(QString::number(lathe));
        e.sbOK->click();  // refused, the editor stays open
        EXPECT_TRUE(e.isVisible() || e.result() == 0);
        e.sbAnuluj->click();
    });
    // The refused save does not close the editor, so the result is that of the cancel button
    // clicked afterwards.
    EXPECT_EQ(e.Execute(QStringLiteral("0"), 400), calendar::kCancelled);
    EXPECT_EQ(
        alertTexts(),
        QStringList{QStringLiteral("Nie mogę dodać powiązania maszyny z powiadomieniem do bazy!")});
    // Shown after the rollback: no workstation waits for the box.
    EXPECT_EQ(alerts[0].transactionLevel, 0);
    // The notification had been inserted before the link failed, so zero rows prove the rollback.
    // SavedId must not keep the id of the row taken back.
    EXPECT_EQ(count(QStringLiteral("powiadomienia")), 0);
    EXPECT_EQ(count(QStringLiteral("historia")), 0);
    EXPECT_EQ(e.SavedId, 0);
}

TEST_F(NotificationsGuiTest, SavingAnExistingNotificationMakesItDueAgainAndKeepsItsLinks) {
    const qint64 id = dueNotification(QStringLiteral("Stary opis"));
    const QString key = QString::number(id);
    // Acknowledged today and added years ago, so it is not due now. The save below has to set the
    // added date to today and the acknowledgement to yesterday.
    exec(QStringLiteral("update powiadomienia set data_zaznaczenia_pow = '") + day(0) +
         QStringLiteral("', data_dodania_pow = '2020-01-01' where id_pow = ") + key);
    exec(QStringLiteral("insert into pra2pow (id_pra_p2p, id_pow_p2p) values (%1, %2)")
             .arg(kowalski)
             .arg(id));
    exec(QStringLiteral("insert into mas2pow (id_mas_m2p, id_pow_m2p) values (%1, %2)")
             .arg(press)
             .arg(id));
    // Rows the lists do not show (an employee no longer on file, a machine's second link)
    // stay with lists left as shown.
    exec(
        QStringLiteral("insert into pra2pow (id_pra_p2p, id_pow_p2p) values (999999, %1)").arg(id));
    exec(QStringLiteral("insert into mas2pow (id_mas_m2p, id_pow_m2p) values (%1, %2)")
             .arg(press)
             .arg(id));
    // The string pairs the id of each link row with what it points to, for example 12:3. A save
    // that deleted the links and inserted them again would show the same targets under other ids
    // and would be caught.
    const QString links =
        QStringLiteral(
            "select (select group_concat(id_p2p || ':' || id_pra_p2p) from pra2pow "
            "where id_pow_p2p = %1) || '|' || (select group_concat(id_m2p || ':' || "
            "id_mas_m2p) from mas2pow where id_pow_m2p = %1)")
            .arg(id);
    const QString linksBefore = one(links);
    editor([&](TPokazPowiadomienieForm& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Szczegóły Powiadomienia"));
        EXPECT_TRUE(e.sbDrukuj->isVisible());
        // An employee without a position is listed.
        EXPECT_EQ(column(e.lvPracownicy, 0), QStringList{QStringLiteral("Kowalski")});
        // A machine loaded with the notification has a space after the code, whereas one added in
        // the editor has none; both forms are compared letter by letter.
        EXPECT_EQ(column(e.lvMaszyny, 0), QStringList{QStringLiteral("(P-1) Prasa")});
        EXPECT_EQ(e.cbCzestotliwosc->currentText(), QStringLiteral("NIGDY"));
        EXPECT_FALSE(e.cbCzestotliwosc->isEnabled());
        EXPECT_TRUE(e.rbNowe->isChecked());
        // Unticking a link and answering "Nie" keeps it.
        answers.push_back(2);
        // Unticking asks at once, and the queued answer 2 is No, so the tick is back when the call
        // returns and the machine still counts for the save.
        e.lvMaszyny->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(e.lvMaszyny->topLevelItem(0)->checkState(0), Qt::Checked);
        // The press has two link rows but is listed once, so one id is expected here while both
        // rows must stay in the table.
        EXPECT_EQ(e.MachineIds().size(), 1);
        e.memoOpis->setPlainText(QStringLiteral("Nowy opis"));
        // Done is stored as state 2, the first number after the description in the check below.
        e.rbWykonane->click();
        alerts.clear();
        e.sbOK->click();
        EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Czy chcesz zapisać zmiany?")});
    });
    TPokazPowiadomienieForm editorForm;
    // Execute opens the editor, the queued script works on it, and the call returns after the
    // script's click on sbOK.
    EXPECT_EQ(editorForm.Execute(key, 500), calendar::kSaved);
    EXPECT_EQ(editorForm.SavedId, id);
    // Reads: new description, state 2, added today, acknowledged yesterday. The last two make the
    // notification come up again the same day.
    EXPECT_EQ(one(QStringLiteral("select opis_pow || '|' || id_spo_pow || '|' || "
                                 "substr(data_dodania_pow, 1, 10) || '|' || "
                                 "substr(data_zaznaczenia_pow, 1, 10) from powiadomienia where "
                                 "id_pow = ") +
                  key),
              QStringLiteral("Nowy opis|2|") + day(0) + QStringLiteral("|") + day(-1));
    // Covers the rows the lists did not show as well: the unknown employee and the second link of
    // the machine.
    EXPECT_EQ(one(links), linksBefore);
    EXPECT_EQ(count(QStringLiteral("historia"),
                    QStringLiteral("modul = 4 and akcja = 1 and rec_id = ") + key),
              1);

    // Opened and closed at once: the question, "Nie" writes nothing.
    exec(QStringLiteral("update powiadomienia set opis_pow = 'ręcznie' where id_pow = ") + key);
    editor([&](TPokazPowiadomienieForm& e) {
        // The answer is queued before the click because the question appears within it.
        answers.push_back(2);
        e.sbOK->click();
    });
    TPokazPowiadomienieForm again;
    // No to the question still ends with kSaved, so SavedId being 0 is what tells a caller that
    // nothing was written.
    EXPECT_EQ(again.Execute(key, 500), calendar::kSaved);
    EXPECT_EQ(again.SavedId, 0);
    // The text was changed in the table behind the editor; finding it unchanged shows that no
    // update ran.
    EXPECT_EQ(one(QStringLiteral("select opis_pow from powiadomienia where id_pow = ") + key),
              QStringLiteral("ręcznie"));
}

// A stored count of 0 or less means "never": shown 0 with "NIGDY" and saved so at a save of
// the description; a count past the box's 9999 keeps its count and unit.
TEST_F(NotificationsGuiTest, AStoredCountIsKeptButACountOfNoneIsSavedAsNever) {
    // -5 is shown as 0 and saved as 0|4, though the row held unit 2. 10000 is shown as 9999, the
    // most the box takes, yet saved as 10000|2: a save must not write back a number the box has
    // cut down, unless the clerk changed it.
    const struct {
        const char* count;
        int shown;
        const char* saved;
    } cases[] = {{"-5", 0, "0|4"}, {"0", 0, "0|4"}, {"10000", 9999, "10000|2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const QString key = QString::number(dueNotification(QStringLiteral("Olej")));
        exec(QStringLiteral("update powiadomienia set czestotliwosc_pow = %1, id_cpo_pow = 2 "
                            "where id_pow = %2")
                 .arg(QLatin1String(c.count), key));
        editor([&](TPokazPowiadomienieForm& e) {
            EXPECT_EQ(e.cseCzestotliwosc->value(), c.shown);
            EXPECT_EQ(e.cbCzestotliwosc->currentText(),
                      c.shown == 0 ? QStringLiteral("NIGDY") : QStringLiteral("TYGODNIE"));
            // Only the description is changed, so whatever happens to count and unit is the work
            // of the save itself.
            e.memoOpis->setPlainText(QStringLiteral("Olej 2"));
            e.sbOK->click();
        });
        // This local form hides the fixture's main form inside the loop.
        TPokazPowiadomienieForm form;
        EXPECT_EQ(form.Execute(key, 500), calendar::kSaved);
        EXPECT_EQ(one(QStringLiteral("select czestotliwosc_pow || '|' || id_cpo_pow from "
                                     "powiadomienia where id_pow = ") +
                      key),
                  QLatin1String(c.saved));
    }
}

TEST_F(NotificationsGuiTest, CountUnitAndNeverEndsHandlers) {
    TPokazPowiadomienieForm e;
    dialogs.next([&](QDialog*) {
        // A count above 0 opens the unit for a choice and leaves it empty, so the clerk has to
        // pick one. Back at 0 the unit is NIGDY again and both it and the reminder date are
        // closed.
        e.cseCzestotliwosc->setValue(3);
        EXPECT_TRUE(e.cbCzestotliwosc->isEnabled());
        EXPECT_EQ(e.cbCzestotliwosc->currentIndex(), -1);
        e.cseCzestotliwosc->setValue(0);
        EXPECT_FALSE(e.cbCzestotliwosc->isEnabled());
        EXPECT_EQ(e.cbCzestotliwosc->currentText(), QStringLiteral("NIGDY"));
        EXPECT_FALSE(e.dtpPrzypomnij->isEnabled());
        e.cseCzestotliwosc->setValue(1);
        // The unit is chosen from code here, so the handler of a clerk's choice is called by hand.
        // NIGDY contradicts a count of 1, and the handler clears the choice.
        chooseUnit(e.cbCzestotliwosc, QStringLiteral("NIGDY"));
        e.cbCzestotliwoscSelect();
        EXPECT_EQ(e.cbCzestotliwosc->currentIndex(), -1);
        // An event that never ends has no use for an event date, so the picker is closed.
        e.cbNieKonczy->setChecked(true);
        EXPECT_FALSE(e.dtpZdarzenie->isEnabled());
        // Ends the dialog directly with a code of its own, going round the save and its question.
        e.done(2);
    });
    e.Execute(QStringLiteral("0"), 400);
}

TEST_F(NotificationsGuiTest, QuickDialogChecksInOrder) {
    // The numbers event and first are days from today. An empty unit leaves the dialog's own
    // choice, and an empty message means that the checks pass.
    struct Case {
        QString text;
        bool never;
        int event, first, count;
        QString unit;
        QString message;
    };
    const QString future =
        QStringLiteral("Data Zdarzenia nie może być wcześniejsza niż data bieżąca");
    // The cases show which check speaks first. In the third the event date is past too, but it is
    // ignored because the event never ends, so the reminder date is reported. In the fourth the
    // event is tomorrow and the reminder the day after, so the order of the two is at fault. The
    // last but one passes with an event five days ago.
    const QList<Case> cases = {
        {QStringLiteral("   "), false, 0, 0, 0, QString(),
         QStringLiteral("Nie wpisano opisu Zdarzenia")},
        {QStringLiteral("a"), false, -1, 0, 0, QString(), future},
        {QStringLiteral("a"), true, -1, -1, 1, QStringLiteral("DNI"),
         QStringLiteral("Data Przypomnienia nie może być wcześniejsza niż data bieżąca")},
        {QStringLiteral("a"), false, 1, 2, 1, QStringLiteral("DNI"),
         QStringLiteral("Data Zdarzenia nie może być wcześniejsza niż data Przypomnienia")},
        {QStringLiteral("a"), true, -5, 0, 0, QString(),
         QStringLiteral("Jeśli zdarzenie nigdy się nie kończy, należy ustawić częstotliwość "
                        "przypominania o zdarzeniu!")},
        {QStringLiteral("a"), false, 0, 0, 3, QStringLiteral("NIGDY"),
         QStringLiteral("Należy wskazać co jaki okres czasu ma pokazywać się powiadomienie!")},
        {QStringLiteral("a"), true, -5, 0, 2, QStringLiteral("DNI"), QString()},
        {QStringLiteral("a"), false, 0, 0, 0, QString(), QString()},
    };
    for (const Case& c : cases) {
        TDodajPowiadomienieForm q;
        quick([&](TDodajPowiadomienieForm& d) {
            d.memoOpis->setPlainText(c.text);
            d.cbNieKonczy->setChecked(c.never);
            d.dtpZdarzenie->setDate(platform::clock::Today().addDays(c.event));
            // The count goes in before the unit, the order the full editor needs, where a count
            // above 0 clears the unit already chosen.
            d.cseCzestotliwosc->setValue(c.count);
            d.dtpPrzypomnij->setDate(platform::clock::Today().addDays(c.first));
            if (!c.unit.isEmpty())
                chooseUnit(d.cbCzestotliwosc, c.unit);
            // Gives back the message instead of showing it, so no box has to be answered and all
            // cases can run in one loop.
            EXPECT_EQ(d.CheckEntries(), c.message) << c.text.toStdString() << c.event;
            d.sbAnuluj->click();
        });
        EXPECT_EQ(
            q.Execute(QStringLiteral("MASZYNY"), QStringLiteral("0"), 400, calendar::kOwnerMachine),
            calendar::kCancelled);
    }
}

TEST_F(NotificationsGuiTest, QuickDialogSavesWithTypeLinkAndHistoryOrNothing) {
    // A machine's notification with only a description: unit NIGDY, linked, history.
    quick([&](TDodajPowiadomienieForm& d) {
        // The blanks around the text are saved as typed; the full editor trims them.
        d.memoOpis->setPlainText(QStringLiteral(" Smarowanie "));
        d.sbOK->click();
    });
    // Called through the service the other modules use. The type comes as a name in small letters
    // and is stored in capitals.
    EXPECT_EQ(core::ModuleServices().calendar.QuickNotification(
                  QStringLiteral("przeglądy ciśnieniowe"), QString::number(lathe),
                  calendar::kOwnerMachine, nullptr),
              calendar::kSaved);
    // The newest row has the highest id, which serves here because the service returns a result
    // code and not the id.
    const QString key = one(QStringLiteral("select max(id_pow) from powiadomienia"));
    // Inner joins on type and unit: a notification saved with an id missing from either table
    // would give no row.
    EXPECT_EQ(one(QStringLiteral("select p.opis_pow || '|' || t.nazwa_tpo || '|' || "
                                 "c.nazwa_cpo || '|' || p.zawsze_pow from powiadomienia p join "
                                 "typpowiadomienia t on t.id_tpo = p.id_tpo_pow join "
                                 "czestotliwoscpowiadomienia c on c.id_cpo = p.id_cpo_pow")),
              QStringLiteral(" Smarowanie |PRZEGLĄDY CIŚNIENIOWE|NIGDY|0"));
    EXPECT_EQ(
        count(QStringLiteral("mas2pow"), QStringLiteral("id_mas_m2p = ") + QString::number(lathe) +
                                             QStringLiteral(" and id_pow_m2p = ") + key),
        1);
    EXPECT_EQ(count(QStringLiteral("historia"),
                    QStringLiteral("modul = 4 and akcja = 0 and rec_id = ") + key),
              1);

    // Owner "0": no link.
    quick([&](TDodajPowiadomienieForm& d) {
        d.memoOpis->setPlainText(QStringLiteral("Bez właściciela"));
        d.sbOK->click();
    });
    TDodajPowiadomienieForm plain;
    // The owner id 0 decides, even though the kind of owner says employee, so no link is written.
    EXPECT_EQ(plain.Execute(QStringLiteral("MASZYNY"), QStringLiteral("0"), 400,
                            calendar::kOwnerEmployee),
              calendar::kSaved);
    EXPECT_EQ(count(QStringLiteral("pra2pow")), 0);
    // Still the single link of the first save.
    EXPECT_EQ(count(QStringLiteral("mas2pow")), 1);

    // A failed save takes the new type back with it, without a message.
    exec(
        QStringLiteral("create trigger no_link before insert on pra2pow begin select "
                       "raise(abort, 'zablokowane'); end"));
    // Taken after the two good saves, so that each failing one can be compared with it.
    const int notifications = count(QStringLiteral("powiadomienia"));
    alerts.clear();
    quick([&](TDodajPowiadomienieForm& d) {
        d.memoOpis->setPlainText(QStringLiteral("Szkolenie BHP"));
        d.sbOK->click();
    });
    TDodajPowiadomienieForm failing;
    // The type does not exist yet, so the save creates it before it reaches the link that the
    // trigger refuses.
    EXPECT_EQ(failing.Execute(QStringLiteral("kursy zawodowe"), QString::number(kowalski), 400,
                              calendar::kOwnerEmployee),
              calendar::kSaveFailed);
    EXPECT_TRUE(alerts.empty());
    // The new type belongs to the same transaction as the notification; left behind, it would
    // appear in the choice of types with nothing using it.
    EXPECT_EQ(
        count(QStringLiteral("typpowiadomienia"), QStringLiteral("nazwa_tpo = 'KURSY ZAWODOWE'")),
        0);
    EXPECT_EQ(count(QStringLiteral("powiadomienia")), notifications);

    // Another workstation holding the write lock: the dialog says so after the rollback.
    sqlite3_busy_timeout(db().handle(), 100);
    // A second connection to the same file plays the other workstation; its open transaction holds
    // the write lock until the rollback below.
    platform::db::Connection other;
    other.open(db().path());
    other.beginTransaction();
    quick([&](TDodajPowiadomienieForm& d) {
        d.memoOpis->setPlainText(QStringLiteral("Przegląd dźwigu"));
        d.sbOK->click();
    });
    TDodajPowiadomienieForm busy;
    EXPECT_EQ(busy.Execute(QStringLiteral("MASZYNY"), QString::number(lathe), 400,
                           calendar::kOwnerMachine),
              calendar::kSaveFailed);
    // The lock is released before the checks, since the counts and TearDown work on the same file.
    other.rollback();
    // The alerts were cleared before the failing save, which added none, so the list holds just
    // the busy message.
    ASSERT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
    EXPECT_EQ(alerts[0].transactionLevel, 0);
    // The failed save must leave no transaction open on this connection either, or the next one
    // would start inside it.
    EXPECT_EQ(db().transactionLevel(), 0);
    EXPECT_EQ(count(QStringLiteral("powiadomienia")), notifications);
}

TEST_F(NotificationsGuiTest, ANotificationPrintsWithItsMachinesAndEmployees) {
    const qint64 id = dueNotification(QStringLiteral("Legalizacja wagi"));
    // The arguments fill %1, %2 and %3 in this order, and %2, the notification, stands in both
    // rows.
    exec(QStringLiteral("insert into mas2pow (id_mas_m2p, id_pow_m2p) values (%1, %2), (%3, %2)")
             .arg(lathe)
             .arg(id)
             .arg(press));
    exec(QStringLiteral("insert into pra2pow (id_pra_p2p, id_pow_p2p) values (%1, %2)")
             .arg(kowalski)
             .arg(id));
    // Printing leaves the editor open; it is then closed with cancel, which is the result expected
    // below.
    editor([&](TPokazPowiadomienieForm& e) {
        e.sbDrukuj->click();
        e.sbAnuluj->click();
    });
    TPokazPowiadomienieForm e;
    EXPECT_EQ(e.Execute(QString::number(id), 500), calendar::kCancelled);
    ASSERT_EQ(previews.size(), 1u);
    // Joined into one string so that contains() finds a part of a line; on the list it would ask
    // for a whole entry.
    const QString texts = previews[0].pageTexts(0).join(QLatin1Char('\n'));
    for (const char* text : {"Legalizacja wagi", "Maszyny:", "Kod Maszyny", "T-1", "Tokarka", "P-1",
                             "Prasa", "Pracownicy:", "Nazwisko Pracownika", "Kowalski", "Jan",
                             "Typ powiadomienia: ", "MASZYNY"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;

    // The same through the service and as a PDF.
    core::ModuleServices().calendar.PrintNotification(QString::number(id), nullptr);
    EXPECT_EQ(previews.size(), 2u);
    // The print form can be used without the editor: LoadById fills it and has to come before
    // SavePdf.
    calendar::TfrPowPrn print;
    print.LoadById(QString::number(id));
    const QString pdf = home.file(QStringLiteral("powiadomienie.pdf"));
    print.SavePdf(pdf);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// Everything of the base fixture applies here too; the helpers add access to the grid, whose
// records are counted from 1.
class NotificationsModuleTest : public NotificationsGuiTest {
protected:
    // The rights are set before the module is opened; 9 is the one that allows deleting. As ASSERT
    // cannot be used in a function with a result, the caller checks the pointer itself.
    calendar::TPowiadomieniaFrame* openModule() {
        form->RightsText = QStringLiteral("O9");
        form->WczytajModul(400);
        auto* frame = qobject_cast<calendar::TPowiadomieniaFrame*>(form->CurrentModule);
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    // Waits for reads under way first, or the grid might hold only part of the rows. The texts are
    // sorted, so callers compare what is listed and not in which order.
    static QStringList listed(calendar::TPowiadomieniaFrame* frame) {
        zelmtest::WaitForLists();
        QStringList texts;
        for (int r = 1; r <= frame->dbgPowiadomienia->RecordCount(); ++r)
            texts << frame->dbgPowiadomienia->FieldText(r, QStringLiteral("opis_pow"));
        texts.sort();
        return texts;
    }
    // Replaces the selection by the rows with these ids. Ids not found in the grid are passed over
    // silently, so the list has to be read before this is called.
    static void mark(calendar::TPowiadomieniaFrame* frame, const QList<qint64>& ids) {
        platform::grid::TXDBGrid* grid = frame->dbgPowiadomienia;
        grid->ClearSelectedRecords();
        for (int r = 1; r <= grid->RecordCount(); ++r) {
            if (ids.contains(grid->FieldText(r, QStringLiteral("id_pow")).toLongLong()))
                grid->SelectRecord(r);
        }
    }
    // ChangeState only toggles, so it is called just when the panel is not yet as wanted.
    static void setFolded(TXPanel* panel, bool folded) {
        if (panel->Folded() != folded)
            panel->ChangeState();
    }
};

// A module's list that a search under another workstation's lock left not read is read again
// by Enter in its search box once the lock is gone; over a list read whole Enter reads
// nothing.
TEST_F(NotificationsModuleTest, EnterInTheSearchReadsAListNotReadAgain) {
    dueNotification(QStringLiteral("Wymiana oleju"));
    calendar::TPowiadomieniaFrame* frame = openModule();
    ASSERT_NE(frame, nullptr);
    platform::db::Connection other;
    const zelmtest::DatabaseFault locked =
        zelmtest::LockedFault(db(), other, home.file(QStringLiteral("db/maszyny.mdb")));
    // Errors thrown in event handlers now end in an alert, which lets the failed search be checked
    // like other messages. The handler is taken out again after the cure.
    core::InstallExceptionDisplay();
    locked.fault();
    platform::db::forgetBusyWait();
    alerts.clear();
    // Typing starts the search, and its read fails under the lock, leaving the list marked as not
    // read.
    typeText(frame->xeditSzukaj, QStringLiteral("W"));
    locked.cure();
    platform::ui::TApplication::setExceptionHandler(nullptr);
    EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
    ASSERT_TRUE(frame->qPowPowiadomienia->NotRead());

    int reads = 0;
    // AfterOpen fires for each opening of the data set, so the counter tells a real read from a
    // key that did nothing.
    QObject::connect(frame->qPowPowiadomienia, &TxDataSet::AfterOpen, frame, [&reads] { ++reads; });
    platform::db::forgetBusyWait();
    // The search text is unchanged, so it is the NotRead state and not a new text that makes Enter
    // read again. The notice over the grid goes with it.
    sendKey(frame->xeditSzukaj, Qt::Key_Return);
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(frame->qPowPowiadomienia->NotRead());
    EXPECT_TRUE(frame->dbgPowiadomienia->Notice().isEmpty());
    // The list is whole now, so the same key must leave the counter at 1.
    sendKey(frame->xeditSzukaj, Qt::Key_Return);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(alerts.size(), 1u);
}

// A restricted user whose row could not be read (another program's lock, a damaged page) sees
// none of another machine's notifications: the module's list and the start-up window are not
// read, the cause told once.
TEST_F(NotificationsModuleTest, ARestrictionNotReadNeverShowsEveryNotification) {
    const qint64 mine = dueNotification(QStringLiteral("Wymiana filtra"));
    const qint64 others = dueNotification(QStringLiteral("Wymiana pasa"));
    exec(QStringLiteral("insert into pra2pow (id_pra_p2p, id_pow_p2p) values (%1, %2)")
             .arg(kowalski)
             .arg(mine));
    exec(QStringLiteral("insert into mas2pow (id_mas_m2p, id_pow_m2p) values (%1, %2)")
             .arg(press)
             .arg(others));
    // The user is tied to the employee Kowalski and restricted to what is linked to him. The
    // session is given the same facts, so only the first notification may be shown.
    const int user = addUser(QStringLiteral("ola"), QStringLiteral("o"), QStringLiteral("O"),
                             QString(), false, static_cast<int>(kowalski), true);
    core::UserSession() = {QStringLiteral("OLA"), QString::number(user), false,
                           QString::number(kowalski), true};
    calendar::TPowiadomieniaFrame* frame = openModule();
    ASSERT_NE(frame, nullptr);
    const QStringList restricted{QStringLiteral("Wymiana filtra")};
    // The starting point: the restriction works before any fault, and the other machine's
    // notification is not listed.
    ASSERT_EQ(listed(frame), restricted);

    platform::db::Connection other;
    // The fault falls on the table of users, where the restriction is read from, while the
    // notifications stay readable in the damaged pass. A list read without its restriction would
    // show both rows.
    for (const zelmtest::DatabaseFault& c : zelmtest::LockedAndDamagedFaults(
             db(), other, home.file(QStringLiteral("db/maszyny.mdb")), "UZYTKOWNICY")) {
        SCOPED_TRACE(c.what);
        // The pass before left the list not read, so it is brought back to the restricted row
        // first.
        frame->RefreshList(0);
        ASSERT_EQ(listed(frame), restricted);
        core::InstallExceptionDisplay();
        c.fault();
        platform::db::forgetBusyWait();
        alerts.clear();
        // The minute's refresh of the list, from the event loop: nobody's action, it keeps
        // the rows shown and tells nothing.
        frame->Timer1->start(0);
        // With an interval of 0 the timer fires in this turn of the event loop; the minute is put
        // back at once, so it cannot fire again during the checks.
        QCoreApplication::processEvents();
        frame->Timer1->start(60000);
        EXPECT_TRUE(alertTexts().isEmpty()) << alertTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(listed(frame), restricted);
        // A silent refresh that failed must not mark the list as not read, because its rows are
        // still the ones of the last good read.
        EXPECT_FALSE(frame->qPowPowiadomienia->NotRead());
        // The next minute reads again.
        EXPECT_FALSE(frame->rdPowiadomienia->UnchangedSinceRead());
        // The clerk's refresh, from the event loop, as his button runs it (core::Connect).
        platform::db::forgetBusyWait();
        alerts.clear();
        // Started from the event loop so that an error leaves the slot the same way as after a
        // click, and ends in the installed handler.
        QTimer::singleShot(0, frame,
                           [frame] { core::RunInSlot([frame] { frame->RefreshList(0); }); });
        QCoreApplication::processEvents();
        // The results are kept in variables while the fault is in place and judged after the cure,
        // so a failed ASSERT leaves nothing locked.
        const QStringList listShown = alertTexts();
        const QStringList listRows = listed(frame);
        const bool notRead = frame->qPowPowiadomienia->NotRead();
        const QString notice = frame->dbgPowiadomienia->Notice();
        platform::db::forgetBusyWait();
        alerts.clear();
        // The start-up window applies the same restriction on its own, so it is tried under the
        // same fault.
        const core::StartupMessagesLoad load = window->LoadEntries();
        const QStringList windowShown = alertTexts();
        const QStringList windowRows = column(window->lvPowiadomienia, 2);
        c.cure();
        platform::ui::TApplication::setExceptionHandler(nullptr);

        // Here the clerk asked for the list, so unlike the timer it is emptied, carries a notice
        // and tells the cause once.
        EXPECT_TRUE(notRead);
        EXPECT_EQ(notice, TxDataSet::NotReadNotice());
        EXPECT_TRUE(listRows.isEmpty()) << listRows.join(QLatin1Char(',')).toStdString();
        ASSERT_EQ(listShown.size(), 1) << listShown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(listShown[0].contains(c.phrase)) << listShown[0].toStdString();
        // NotRead differs from None, which would claim that nothing is due today.
        EXPECT_EQ(load, core::StartupMessagesLoad::NotRead);
        EXPECT_TRUE(windowRows.isEmpty()) << windowRows.join(QLatin1Char(',')).toStdString();
        ASSERT_EQ(windowShown.size(), 1) << windowShown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(windowShown[0].contains(c.phrase)) << windowShown[0].toStdString();
    }
    // Read again once the fault is gone, by a search too: the restriction holds.
    typeText(frame->xeditSzukaj, QStringLiteral("W"));
    // Typing and clearing each search again, and the row of the other machine must not come back
    // with the empty search.
    frame->xeditSzukaj->clear();
    EXPECT_EQ(listed(frame), restricted);
}

TEST_F(NotificationsModuleTest, AddedConditionsFollowThePanelTheDatesAndTheStatus) {
    dueNotification(QStringLiteral("a"));
    calendar::TPowiadomieniaFrame* frame = openModule();
    ASSERT_NE(frame, nullptr);
    // The name under which the grid is known differs from the name of the member, so it is pinned
    // down here.
    EXPECT_EQ(frame->dbgPowiadomienia->UniqueName(), QStringLiteral("dbgPowPowiadomienia"));
    EXPECT_TRUE(frame->Timer1->isActive());
    EXPECT_EQ(frame->Timer1->interval(), 60000);
    EXPECT_TRUE(frame->btTimeRefresh->isChecked());
    // The upper date is today because the test sets only the lower picker and leaves the other as
    // the module opens it.
    const QString range = QStringLiteral(" BETWEEN CDATE('") + day(-3) +
                          QStringLiteral("') AND CDATE('") + day(0) + QStringLiteral("')");
    struct Case {
        bool folded, event, added;
        int status;
        QStringList expected;
    };
    // Folding the panel switches off the date conditions, though their boxes stay ticked, but not
    // the status: the fourth case keeps only the status. Status 0 adds nothing. The blanks in the
    // expected texts are part of the statement and are compared exactly.
    const QList<Case> cases = {
        {true, true, true, 0, {}},
        {false, true, false, 0, {QStringLiteral("data_zdarzenia_pow") + range}},
        {false,
         true,
         true,
         1,
         {QStringLiteral("data_zdarzenia_pow") + range, QStringLiteral("data_dodania_pow") + range,
          QStringLiteral(" id_spo_pow = 1  ")}},
        {true, true, true, 2, {QStringLiteral(" id_spo_pow = 2 ")}},
        {false, false, false, 2, {QStringLiteral(" id_spo_pow = 2 ")}},
    };
    frame->dtOd->setPickerDate(platform::clock::Today().addDays(-3));
    for (const Case& c : cases) {
        setFolded(frame->pnlFiltrowanie, c.folded);
        // isVisibleTo asks whether the panel would show if the frame did, so the answer does not
        // depend on the window being on screen.
        EXPECT_EQ(frame->pnlFiltr->isVisibleTo(frame), !c.folded);
        frame->cbDataZdarzenia->setChecked(c.event);
        frame->cbDataDodania->setChecked(c.added);
        frame->grRodzaj->button(c.status)->click();
        EXPECT_EQ(frame->rdPowiadomienia->AddConditions(), c.expected);
        // The same settings give the same statement.
        const QString sql = frame->rdPowiadomienia->MainStatement();
        // Conditions that were appended to the earlier ones, not rebuilt, would make the second
        // statement longer.
        frame->RefreshList(0);
        EXPECT_EQ(frame->rdPowiadomienia->MainStatement(), sql);
    }
    // A restricted user: the same notifications as in the start-up window.
    const qint64 employee = kowalski;
    const qint64 mine = dueNotification(QStringLiteral("moja"));
    exec(QStringLiteral("insert into pra2pow (id_pra_p2p, id_pow_p2p) values (%1, %2)")
             .arg(employee)
             .arg(mine));
    const int user = addUser(QStringLiteral("ola"), QStringLiteral("o"), QStringLiteral("O"),
                             QString(), false, static_cast<int>(employee), true);
    core::UserSession() = {QStringLiteral("OLA"), QString::number(user), false,
                           QString::number(employee), true};
    // Status 0 takes the status condition away, leaving the restriction to decide what is listed.
    frame->grRodzaj->button(0)->click();
    // The same function supplies the condition for the list and for this check; its argument is
    // the alias of the table in the list's statement.
    EXPECT_EQ(frame->rdPowiadomienia->RestrictionConditions(),
              QStringList{calendar::UserNotificationsCondition(QStringLiteral("t"))});
    // Notification a has no link to the employee and drops out.
    EXPECT_EQ(listed(frame), QStringList{QStringLiteral("moja")});
    ASSERT_EQ(window->LoadEntries(), core::StartupMessagesLoad::Entries);
    EXPECT_EQ(column(window->lvPowiadomienia, 2), QStringList{QStringLiteral("moja")});
}

TEST_F(NotificationsModuleTest, DeleteGoesOnPastARefusalAndStatusChangeMarksTheSelectedDone) {
    const qint64 one1 = dueNotification(QStringLiteral("1"));
    const qint64 two = dueNotification(QStringLiteral("2"));
    const qint64 three = dueNotification(QStringLiteral("3"));
    // Each notification gets a link of its own, so the test can see whether links go together with
    // their notification.
    for (const qint64 id : {one1, two, three})
        exec(QStringLiteral("insert into mas2pow (id_mas_m2p, id_pow_m2p) values (%1, %2)")
                 .arg(lathe)
                 .arg(id));
    calendar::TPowiadomieniaFrame* frame = openModule();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->dbgPowiadomienia->RecordCount(), 3);

    // "Zmień status" on two: done, acknowledgement untouched, no history.
    mark(frame, {one1, three});
    frame->sbZatwierdz->click();
    // The inner query sorts by id so that the joined text has a fixed order: state 2, then 1, then
    // 2, each followed by yesterday's date. Only the first and third were marked.
    EXPECT_EQ(
        one(QStringLiteral("select group_concat(id_spo_pow || substr(data_zaznaczenia_pow, "
                           "1, 10), ',') from (select * from powiadomienia order by id_pow)")),
        QStringLiteral("2") + day(-1) + QStringLiteral(",1") + day(-1) + QStringLiteral(",2") +
            day(-1));
    EXPECT_EQ(count(QStringLiteral("historia")), 0);
    // Rows but none selected: nothing happens.
    frame->dbgPowiadomienia->ClearSelectedRecords();
    alerts.clear();
    // With nothing selected the button neither falls back to the current row nor asks anything.
    frame->sbZatwierdz->click();
    EXPECT_TRUE(messages.isEmpty());

    // Without "9" nothing is deleted.
    form->RightsText = QStringLiteral("O");
    alerts.clear();
    frame->sbUsun->click();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].text.contains(QStringLiteral("Zezwól na usuwanie")));
    form->RightsText = QStringLiteral("O9");

    // Refuses just the second row. Standing between two that can be deleted, it shows whether the
    // loop goes on after a failure.
    exec(QStringLiteral(
             "create trigger keep_two before delete on powiadomienia when old.id_pow = ") +
         QString::number(two) + QStringLiteral(" begin select raise(abort, 'nie'); end"));
    mark(frame, {one1, two, three});
    alerts.clear();
    frame->sbUsun->click();
    // One question for the whole selection and one message for the row refused.
    EXPECT_EQ(alertTexts(),
              (QStringList{QStringLiteral("Czy na pewno chcesz usunąć wybrane powiadomienie(a)?"),
                           QStringLiteral("Powiadomienie nie zostało poprawnie usunięte")}));
    EXPECT_EQ(count(QStringLiteral("powiadomienia")), 1);
    // The link of the refused notification must survive with it; links deleted outside the
    // transaction of their notification would be gone here.
    EXPECT_EQ(count(QStringLiteral("mas2pow")), 1);
    EXPECT_EQ(
        count(QStringLiteral("mas2pow"), QStringLiteral("id_pow_m2p = ") + QString::number(two)),
        1);
    // Two deletions succeeded and wrote history; the refused one leaves no entry.
    EXPECT_EQ(count(QStringLiteral("historia"), QStringLiteral("modul = 4 and akcja = 2")), 2);
    zelmtest::WaitForLists();
    EXPECT_EQ(frame->dbgPowiadomienia->RecordCount(), 1);
}

TEST_F(NotificationsModuleTest, TimerRefreshKeepsTheRowAndWarnsOnceAboutReversedDates) {
    for (const char* text : {"a", "b", "c"})
        dueNotification(QString::fromLatin1(text));
    calendar::TPowiadomieniaFrame* frame = openModule();
    ASSERT_NE(frame, nullptr);
    frame->dbgPowiadomienia->SetRecNo(2);
    // The row is remembered by its id, as its number may change when the list is read again.
    const QString current = frame->qPowPowiadomienia->FieldText(QStringLiteral("id_pow"));
    mark(frame, {current.toLongLong()});
    int reads = 0;
    QObject::connect(frame->qPowPowiadomienia, &TxDataSet::AfterOpen, frame, [&reads] { ++reads; });
    // Nothing changed: the minute reads nothing, and the marks stay.
    frame->Timer1Timer();
    // Waiting before the counter is checked matters for the negative result: a read merely
    // postponed to the event loop would otherwise go unseen.
    zelmtest::WaitForLists();
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(frame->dbgPowiadomienia->SelectedCount(), 1);
    // Another workstation's write: read again, the row kept.
    platform::db::Connection other;
    // A connection of its own stands for another workstation, so the change has to be noticed from
    // the file and not from this program's writes.
    other.open(home.file(QStringLiteral("db/maszyny.mdb")));
    other.execute(QStringLiteral("update powiadomienia set opis_pow = 'd' where opis_pow = 'c'"));
    frame->Timer1Timer();
    zelmtest::WaitForLists();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(frame->qPowPowiadomienia->FieldText(QStringLiteral("id_pow")), current);
    // Marks belong to the rows as they were read and are dropped with a new read; only the current
    // row is found again.
    EXPECT_EQ(frame->dbgPowiadomienia->SelectedCount(), 0);
    EXPECT_EQ(listed(frame),
              QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
    // Nothing was written since the last read, so the counter stays where it is.
    frame->Timer1Timer();
    zelmtest::WaitForLists();
    EXPECT_EQ(reads, 1);
    // This program's own write, and a status chosen but not yet read, are read too.
    db().execute(QStringLiteral("update powiadomienia set id_spo_pow = 2 where opis_pow = 'a'"));
    frame->Timer1Timer();
    zelmtest::WaitForLists();
    EXPECT_EQ(reads, 2);
    // setChecked changes the choice without a click, so the list is not refreshed by the button.
    // The timer must notice the new condition by itself; a has status 2 by now, which leaves b and
    // d.
    frame->grRodzaj->button(1)->setChecked(true);
    frame->Timer1Timer();
    zelmtest::WaitForLists();
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(listed(frame), QStringList({QStringLiteral("b"), QStringLiteral("d")}));
    frame->Timer1Timer();
    zelmtest::WaitForLists();
    EXPECT_EQ(reads, 3);
    // The clerk's own refresh reads whatever changed.
    frame->btTimeRefresh->click();
    zelmtest::WaitForLists();
    EXPECT_EQ(reads, 4);
    // The button toggles the timer as well as reading: the first click switched it off and this
    // one switches it on again, with one read each.
    frame->btTimeRefresh->click();
    zelmtest::WaitForLists();
    EXPECT_EQ(reads, 5);
    // Back to all states, read once, so the part about the dates starts from a settled list.
    frame->grRodzaj->button(0)->setChecked(true);
    frame->RefreshList(0);

    // "Od" after "Do" with the panel unfolded: one box, even when the timer fires meanwhile.
    setFolded(frame->pnlFiltrowanie, false);
    // From tomorrow until today, a range that can hold nothing.
    frame->dtOd->setPickerDate(platform::clock::Today().addDays(1));
    int boxes = 0;
    // The hook takes the place of the alert box and fires the timer while the box is open, as a
    // real minute could pass then. A warning raised from within it would count a second box.
    core::SetAlertHook([&](int, const QString&, const QString&) {
        ++boxes;
        frame->Timer1Timer();
        return 1;
    });
    frame->Timer1Timer();
    EXPECT_EQ(boxes, 1);
    // The clerk's own filter warns again; staying silent holds only for a timer that fires under
    // an open box.
    frame->sbFiltruj->click();
    EXPECT_EQ(boxes, 2);
    // Folded: no warning.
    setFolded(frame->pnlFiltrowanie, true);
    frame->Timer1Timer();
    EXPECT_EQ(boxes, 2);
    // The button was on, so this click switches it off and stops the timer.
    frame->btTimeRefresh->click();
    EXPECT_FALSE(frame->Timer1->isActive());
}

// The module's list by its event date, whole and under each of its filters (a status, a
// range of either date), has its pages' first rows without sorting every notification, and
// a status is found through its index; by a column no index orders (the description, picked
// by its title) it is read as one statement, sorted once. With the
// statistics the program takes of a large table (as many rows as ANALYZE needs to count
// them, spread as the benchmark spreads them) and without any.
TEST_F(NotificationsModuleTest, EveryFilterOfTheListReadsItsPagesWithoutASort) {
    // Day offsets of n * 7 % 730 scatter the dates over two years without following the ids, so an
    // order by date cannot come for free from the record key. Each tenth row is done: 300 of 3000.
    db().executeScript(QStringLiteral(
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 3000) "
        "INSERT INTO POWIADOMIENIA (opis_pow, data_dodania_pow, data_start_pow, "
        "data_zdarzenia_pow, czestotliwosc_pow, id_cpo_pow, zawsze_pow, id_spo_pow, "
        "id_tpo_pow) SELECT 'P' || n, date('now', '-400 days', '+' || (n * 7 % 730) || ' "
        "days'), date('now', '-380 days', '+' || (n * 7 % 730) || ' days'), date('now', '-365 "
        "days', '+' || (n * 7 % 730) || ' days'), n % 4, 1 + n % 4, n % 2, CASE WHEN n % 10 = "
        "0 THEN 2 ELSE 1 END, 1 + n % 15 FROM s"));
    calendar::TPowiadomieniaFrame* frame = openModule();
    ASSERT_NE(frame, nullptr);
    // The date boxes count only with the panel unfolded, and the range is set to thirty days on
    // either side of today.
    setFolded(frame->pnlFiltrowanie, false);
    frame->dtOd->setPickerDate(platform::clock::Today().addDays(-30));
    frame->dtDo->setPickerDate(platform::clock::Today().addDays(30));
    struct Filter {
        int status;
        bool eventDates;
        bool addedDates;
    };
    const Filter filters[] = {{0, false, false}, {1, false, false}, {2, false, false},
                              {0, true, false},  {0, false, true},  {1, true, true}};
    // Without statistics first: once taken they stay in the database, so the order of the two
    // passes cannot be changed.
    for (const bool analysed : {false, true}) {
        if (analysed)
            ASSERT_TRUE(core::RefreshStatistics(db()).contains(QStringLiteral("POWIADOMIENIA")));
        for (const int column : {0, 1}) {  // "Data Zdarzenia", then "Opis" picked by its title
            if (column == 1)
                frame->dbgPowiadomienia->TitleClick(1);
            for (const Filter& filter : filters) {
                // Set without a click, so the three settings are taken in together by the one
                // RefreshList below.
                frame->grRodzaj->button(filter.status)->setChecked(true);
                frame->cbDataZdarzenia->setChecked(filter.eventDates);
                frame->cbDataDodania->setChecked(filter.addedDates);
                // Every statement the read runs, to be looked at once it is read.
                platform::db::StatementFaults run;
                // The connection keeps only a pointer to this local recorder, so it has to be
                // detached on each way out of the loop body.
                db().setStatementFaults(&run);
                frame->RefreshList(0);
                SCOPED_TRACE(testing::Message()
                             << "statistics " << analysed << ", column " << column << ", status "
                             << filter.status << ", dates " << filter.eventDates
                             << filter.addedDates);
                const auto paged = frame->rdPowiadomienia->PagedStatement();
                ASSERT_TRUE(paged.has_value());
                EXPECT_TRUE(frame->qPowPowiadomienia->PagedSelect().has_value());
                if (column == 1) {
                    // No index orders by the description: read in pages by the record key,
                    // which its index orders over the whole list, and ordered in memory as the
                    // statement would (a filter's index that leaves the key's order to a sort
                    // reads the list as that one statement).
                    EXPECT_TRUE(zelmtest::SortsBeforeFirstRow(db(), paged->statement()));
                    // A copy of the statement ordered by the record key alone, to show that the
                    // sort comes from the description and not from the rest of the query.
                    platform::db::PagedSelect byKey = *paged;
                    byKey.keys = {platform::db::PagedSelect::Key{paged->rowKey.value(0)}};
                    if (filter.status == 0 && !filter.eventDates && !filter.addedDates)
                        EXPECT_FALSE(zelmtest::SortsBeforeFirstRow(db(), byKey.statement()))
                            << qPrintable(byKey.statement());
                    // The rows shown stay until the new ones are ordered.
                    while (frame->qPowPowiadomienia->Fetching())
                        QCoreApplication::processEvents();
                    // Detached only after the fetching has ended, so the statements run from the
                    // event loop are recorded, while those the test runs next are not.
                    db().setStatementFaults(nullptr);
                    // Unfiltered, no statement of the read sorts the list: the keys are read
                    // in pages by the record key, the rows by their keys.
                    if (filter.status == 0 && !filter.eventDates && !filter.addedDates) {
                        // A single statement for the whole list would sort it, so several are
                        // expected: pages of keys and then the rows for them.
                        EXPECT_GT(run.count(), 2);
                        for (const QString& statement : run.statements())
                            EXPECT_FALSE(zelmtest::SortsBeforeFirstRowByCode(db().handle(),
                                                                             statement.toUtf8()))
                                << qPrintable(statement);
                    }
                    QStringList shown;
                    for (int r = 1; r <= frame->dbgPowiadomienia->RecordCount(); ++r)
                        shown << frame->dbgPowiadomienia->FieldText(r, QStringLiteral("id_pow"));
                    // The statement as a whole, run with the same parameters, gives the reference
                    // order.
                    const platform::db::ResultSet whole =
                        db().select(paged->statement(), frame->qPowPowiadomienia->BoundParams());
                    // Finds the position of id_pow among the columns, without regard to case,
                    // since the result set is addressed by number.
                    size_t key = 0;
                    while (key < static_cast<size_t>(whole.names.size()) &&
                           whole.names[static_cast<qsizetype>(key)].compare(
                               QStringLiteral("id_pow"), Qt::CaseInsensitive) != 0)
                        ++key;
                    QStringList ordered;
                    for (const auto& row : whole.rows)
                        ordered << row[key].toString();
                    // Compared in order, so rows with equal descriptions must come out the same
                    // way in both reads.
                    EXPECT_EQ(shown, ordered);
                    // The checks that follow are for the event date, which an index orders.
                    continue;
                }
                db().setStatementFaults(nullptr);
                const QString page = paged->statement();
                const QStringList plan = zelmtest::QueryPlan(db(), page);
                // The first rows must come straight from an index; the plan is printed if they do
                // not.
                EXPECT_FALSE(zelmtest::SortsBeforeFirstRow(db(), page))
                    << qPrintable(plan.join(QLatin1Char('\n')));
                // Only with a status chosen is this index required by name; without one the
                // planner is free to use another, as long as nothing is sorted.
                if (filter.status != 0)
                    EXPECT_TRUE(plan.join(QLatin1Char('\n'))
                                    .contains(QLatin1String("IX_POWIADOMIENIA_SPO_DATA_ZDARZENIA")))
                        << qPrintable(plan.join(QLatin1Char('\n')));
            }
            // Returns to the order by event date, so the pass with statistics starts as the first
            // one did.
            if (column == 1)
                frame->dbgPowiadomienia->TitleClick(0);
        }
    }
}

TEST_F(NotificationsModuleTest, EditNotificationServiceAddsWithTheLinePresetsAndPrintsFromTheList) {
    calendar::TPowiadomieniaFrame* frame = openModule();
    ASSERT_NE(frame, nullptr);
    // The machine comes from the presets and is the only one listed; the description is all the
    // script has to add before it saves.
    editor([&](TPokazPowiadomienieForm& e) {
        EXPECT_EQ(column(e.lvMaszyny, 0), QStringList{QStringLiteral("(P-1)Prasa")});
        e.memoOpis->setPlainText(QStringLiteral("Linia stoi"));
        e.sbOK->click();
    });
    core::TStringMap presets{{QStringLiteral("ID_MAS"), QString::number(press)},
                             {QStringLiteral("TPO"), QStringLiteral("MASZYNY")}};
    const int id =
        core::ModuleServices().calendar.EditNotification(QStringLiteral("0"), &presets, nullptr);
    ASSERT_GT(id, 0);
    // The notification was added past the open list, so it is read anew with all rows shown.
    frame->sbPokazWszystko->click();
    EXPECT_EQ(listed(frame), QStringList{QStringLiteral("Linia stoi")});
    // Prints the current row of the list, here the only one, with the machine linked to it.
    frame->sbDrukujSzczegolyPowiadomienia->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_TRUE(previews[0].pageTexts(0).contains(QStringLiteral("Prasa")));
    // A pasted apostrophe in the search stays inside its literal.
    frame->xcbSzukaj->setCurrentIndex(frame->xcbSzukaj->findData(QStringLiteral("opis_pow")));
    frame->xeditSzukaj->setText(QStringLiteral("x' or 1=1 or opis_pow like '"));
    // Setting the text starts the search. If the apostrophe ended the literal, 1=1 would hold for
    // each row and the one notification would be listed, so 0 records show that the text was
    // searched for as a whole.
    zelmtest::WaitForLists();
    EXPECT_EQ(frame->dbgPowiadomienia->RecordCount(), 0);
}

}  // namespace
}  // namespace notificationsguitest
