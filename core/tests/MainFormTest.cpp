// Start-up and shutdown of the main window, its module loader and menus, the about box and
// the what's-new window.
#include <sqlite3.h>

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QFontInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>

#include "core/AlertFormUnit.h"
#include "core/DatabaseErrors.h"
#include "core/OProgramieFormUnit.h"
#include "core/UpgradeHook.h"
#include "core/uConst.h"
#include "core/ufrCoNowego.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XStatusBar.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridBase.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/ui/Application.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/SideButtonPanel.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/FindChild.h"
#include "tests/support/ProgramFaults.h"
#include "tests/support/ShellTestFixture.h"

namespace {

using shelltest::kAdminPassword;

// Base of the title that the module loader sets. It stands alone when no module is captioned and
// is followed by " - Maszyny" and the like otherwise; before the first load the title is the
// product name only.
const QString kVersionCaption = core::ProductName + QStringLiteral(" ") + core::ProgramVersion;

// The upgrade hook and the module registry are global and would outlive a test, so the fixture
// notes the numbers registered and clears both at the end.
class MainFormTest : public shelltest::ShellTest {
protected:
    // The hook set by a test refers to that test's locals, and the factories made by registerFrame
    // refer to this fixture. Both have to go before the fixture does, or a later call would reach
    // destroyed objects.
    void TearDown() override {
        core::SetDatabaseUpgradeHook(nullptr);
        for (int n : m_registered)
            core::UnregisterModule(n);
        ShellTest::TearDown();
    }

    // Registers a module whose frame is a plain widget named after it; every frame made is
    // logged.
    void registerFrame(int n, const QString& name) {
        // The number is noted before the registration, so TearDown unregisters it whatever the
        // test does afterwards.
        m_registered << n;
        core::RegisterModule(n, name, [this, name](QWidget* panel) {
            // The panel becomes the frame's parent and thereby its owner; the fixture keeps only
            // the name, in created.
            auto* frame = new QWidget(panel);
            frame->setObjectName(name);
            created << name;
            return frame;
        });
    }

    // The start-up of a shown window for the switches, logged in as the administrator
    // without the login dialog.
    core::TMainForm& startAsAdministrator(const QStringList& more = {QStringLiteral("-nopopups")}) {
        makeForm(QStringList{QStringLiteral("-nlp"), QStringLiteral("-u"),
                             QStringLiteral("ADMINISTRATOR"), QStringLiteral("-p"),
                             kAdminPassword} +
                 more);
        form->show();
        form->FormShow();
        return *form;
    }

    // The start-up with the login dialog, which the user cancels.
    void startAndCancelLogin() {
        makeForm();
        form->show();
        // The login dialog is modal and FormShow does not return until it closes, so the handler
        // has to be queued before the call.
        dialogs.next([](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Logowanie"));
            zelmtest::child<QAbstractButton>(dialog, "sbAnuluj")->click();
        });
        form->FormShow();
    }

    // Panel 3 holds the name of the open module; panels 0 to 2 hold the clock, the user and the
    // last login.
    QString statusModule() const { return form->status->PanelText(3); }

    // A module the test registers itself; unregistered at the end.
    void willRegister(int n) { m_registered << n; }

    // Names of the frames made through registerFrame, in the order they were made. An empty list
    // proves that a refused module was not even constructed.
    QStringList created;

private:
    QList<int> m_registered;
};

TEST_F(MainFormTest, CurrentVersionPassesOtherVersionsAreUpgradedFromTheStoredText) {
    // upgrades lists what the hook is expected to be called with, as "from -> to"; an empty list
    // means it must not be called.
    struct Case {
        QString stored;
        bool upgradeSucceeds;
        bool result;
        QStringList upgrades;
    };
    // The program expects version 28. Spaces around the number do not make it another version, so
    // " 28 " passes without an upgrade. An older one goes to the hook, where "1.0" arrives as "1"
    // and " 27" keeps its space.
    const Case cases[] = {
        {QStringLiteral("28"), true, true, {}},
        {QStringLiteral(" 28 "), true, true, {}},
        {QStringLiteral("1.0"), true, true, {QStringLiteral("1 -> 28")}},
        {QStringLiteral("27"), true, true, {QStringLiteral("27 -> 28")}},
        {QStringLiteral(" 27"), true, true, {QStringLiteral(" 27 -> 28")}},
        {QStringLiteral("27"), false, false, {QStringLiteral("27 -> 28")}},
    };
    QStringList upgrades;
    for (const Case& c : cases) {
        upgrades.clear();
        const bool succeeds = c.upgradeSucceeds;
        // Set anew for each case, because the outcome is captured by value. The log is captured by
        // reference and cleared at the top of the loop.
        core::SetDatabaseUpgradeHook([&upgrades, succeeds](const QString& from, const QString& to) {
            upgrades << from + QStringLiteral(" -> ") + to;
            return succeeds;
        });
        setOption(QStringLiteral("db_wersja"), c.stored);
        // When an upgrade is needed, the hook's answer becomes the result of the check.
        EXPECT_EQ(makeForm().CheckDatabaseVersion(), c.result) << c.stored.toStdString();
        EXPECT_EQ(upgrades, c.upgrades) << c.stored.toStdString();
    }
    // This covers the failed upgrade too: with a hook in place the check returns false but raises
    // no message of its own.
    EXPECT_TRUE(alerts.empty());
}

// No hook is set here, so an old version cannot be converted: the check tells the user and returns
// false, with the stored version in the details.
TEST_F(MainFormTest, WithoutTheUpgraderAnOldDatabaseIsRefused) {
    setOption(QStringLiteral("db_wersja"), QStringLiteral("27"));
    EXPECT_FALSE(makeForm().CheckDatabaseVersion());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertError);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Nie można dokonać konwersji bazy!"));
    EXPECT_TRUE(alerts[0].details.contains(QStringLiteral("27")));
}

TEST_F(MainFormTest, BadVersionRowsEndTheStartUpBeforeTheLogin) {
    // The cases share one database, so each carries the statement that mends what it broke; a
    // wrong undo would spoil the next case.
    struct Case {
        const char* name;
        QString sql;
        QString undo;
        QString details;
    };
    const QString missing = QStringLiteral("[ZELM0006] Brak informacji o wersji bazy danych.");
    // In LIKE an underscore matches any single character, so 'db-wersja' is found along with
    // 'db_wersja'. Two matching rows are treated like none, with the same details.
    const Case cases[] = {
        {"no row", QStringLiteral("delete from opcje where nazwa_opcji = 'db_wersja'"),
         QStringLiteral(
             "insert into opcje (nazwa_opcji, wartosc_opcji) values ('db_wersja', '28')"),
         missing},
        // A second row that the version query's LIKE matches.
        {"two rows",
         QStringLiteral(
             "insert into opcje (nazwa_opcji, wartosc_opcji) values ('db-wersja', '28')"),
         QStringLiteral("delete from opcje where nazwa_opcji = 'db-wersja'"), missing},
        {"old version",
         QStringLiteral("update opcje set wartosc_opcji = '27' where nazwa_opcji = 'db_wersja'"),
         QStringLiteral("update opcje set wartosc_opcji = '28' where nazwa_opcji = 'db_wersja'"),
         QString()},
    };
    for (const Case& c : cases) {
        alerts.clear();
        db().execute(c.sql);
        makeForm();
        form->show();
        form->FormShow();
        EXPECT_FALSE(form->isVisible()) << c.name;
        // The window closes itself here, and the flag keeps it from asking whether the user wants
        // to leave.
        EXPECT_TRUE(form->SkipExitQuestion) << c.name;
        ASSERT_EQ(alerts.size(), 1u) << c.name;
        EXPECT_EQ(alerts[0].kind, core::AlertError);
        EXPECT_EQ(alerts[0].text, QStringLiteral("Nie można dokonać konwersji bazy!"));
        // Only the two cases without a usable row have fixed details; for the old version the text
        // is left open.
        if (!c.details.isEmpty()) {
            EXPECT_EQ(alerts[0].details, c.details);
        }
        // Nothing after the version check ran.
        EXPECT_EQ(option(QStringLiteral("ilosc_uruchomien")), QStringLiteral("0")) << c.name;
        db().execute(c.undo);
    }
    // With the rows mended the start-up goes on to the login.
    startAndCancelLogin();
    EXPECT_EQ(option(QStringLiteral("ilosc_uruchomien")), QStringLiteral("1"));
}

TEST_F(MainFormTest, MissingOptionsTableEndsTheStartUp) {
    db().execute(QStringLiteral("drop table opcje"));
    // The table is dropped behind the connection's back, so whatever it remembers of the schema
    // has to be discarded.
    db().invalidateSchema();
    makeForm();
    form->show();
    form->FormShow();
    EXPECT_FALSE(form->isVisible());
    // A missing table is a failure of the query itself and ends in the plain error box, not in the
    // alert used for a bad version. The empty login shows that the start-up went no further.
    EXPECT_EQ(errorBoxes.size(), 1);
    EXPECT_TRUE(form->UserLogin.isEmpty());
}

TEST_F(MainFormTest, StartUpGivesTheDatabaseWhatTheSchemaGainedBeforeTheLogin) {
    // The dropped index stands for something that an existing database lacks. The login is then
    // cancelled, so finding the index again proves that it was added before the login.
    db().executeScript(QStringLiteral("DROP INDEX IX_ZADANIA_STATUS_DATA"));
    startAndCancelLogin();
    const auto rows = db().select(
        QStringLiteral("select name from sqlite_master where name = 'IX_ZADANIA_STATUS_DATA'"));
    EXPECT_EQ(rows.rows.size(), 1u);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(MainFormTest, RunCounterIsIncrementedAfterTheVersionCheck) {
    // after is the stored text once the start-up is over; option returns "<no row>" when the row
    // is missing.
    struct Case {
        const char* stored;  // null: no row
        QString after;
    };
    // Text that is not a number counts as zero, so "abc" becomes 1. 1e5 is read as 100000 and
    // becomes 100001. A missing row is not created.
    const Case cases[] = {
        {"41", QStringLiteral("42")},
        {"0", QStringLiteral("1")},
        {"abc", QStringLiteral("1")},
        // Any numeric form goes on from its number.
        {"41.0", QStringLiteral("42")},
        {" 41", QStringLiteral("42")},
        {"1e5", QStringLiteral("100001")},
        {nullptr, QStringLiteral("<no row>")},
    };
    for (const Case& c : cases) {
        // The null case deletes the row instead of storing an empty text, since the two are
        // different states of the table.
        if (c.stored == nullptr)
            db().execute(
                QStringLiteral("delete from opcje where nazwa_opcji = 'ilosc_uruchomien'"));
        else
            setOption(QStringLiteral("ilosc_uruchomien"), QString::fromLatin1(c.stored));
        startAndCancelLogin();
        EXPECT_EQ(option(QStringLiteral("ilosc_uruchomien")), c.after) << c.stored;
        // The login was given up: closed without the exit question.
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(alerts.empty());
    }
}

TEST_F(MainFormTest, WhatsNewWindowFollowsTheSwitchAndNopopups) {
    struct Case {
        const char* stored;
        QStringList switches;
        bool shown;
    };
    // The stored switch must be exactly "TAK", as "tak" does not show the window, while the
    // command-line switch is accepted in another letter case.
    const Case cases[] = {
        {"TAK", {}, true},
        {"TAK", {QStringLiteral("-NoPopups")}, false},
        {"tak", {}, false},
        {"NIE", {}, false},
    };
    for (const Case& c : cases) {
        setOption(QStringLiteral("popup_co_nowego"), QString::fromLatin1(c.stored));
        bool shown = false;
        // A handler is queued only where the window is expected. shown stays false unless the
        // handler really met a dialog with this title.
        if (c.shown) {
            dialogs.next([&shown](QDialog* dialog) {
                shown = dialog->windowTitle() == QStringLiteral("Co Nowego?");
                zelmtest::child<QCheckBox>(dialog, "ckPokazPonownie")->setChecked(false);
                zelmtest::child<QAbstractButton>(dialog, "sbOK")->click();
            });
        }
        alerts.clear();
        // Passing the case's own list replaces the default "-nopopups"; with the default the
        // window could not appear in the first case.
        startAsAdministrator(c.switches);
        EXPECT_EQ(form->UserLogin, QStringLiteral("ADMINISTRATOR"));
        EXPECT_EQ(shown, c.shown) << c.stored;
        // Closing the window stores "NIE"; otherwise the switch stays as it was.
        EXPECT_EQ(option(QStringLiteral("popup_co_nowego")),
                  c.shown ? QStringLiteral("NIE") : QString::fromLatin1(c.stored));
        // The user is logged in, so closing this window would raise the exit question. The flag
        // lets the next case replace it quietly.
        form->SkipExitQuestion = true;
    }
}

TEST_F(MainFormTest, WhatsNewWindowStoresTheSwitchOnlyWhenClosedWithZamknij) {
    // The four ways out of the window: its own button with the box unticked or left ticked, the
    // Esc key, and the title bar.
    enum class End { CloseUnticked, CloseTicked, Esc, TitleBar };
    struct Case {
        End end;
        QString stored;
    };
    // "bez zmian" is a marker that the window does not write itself, so finding it afterwards
    // proves that nothing was stored. The button writes in both states of the box, "TAK" as well
    // as "NIE".
    const Case cases[] = {
        {End::CloseUnticked, QStringLiteral("NIE")},
        {End::CloseTicked, QStringLiteral("TAK")},
        {End::Esc, QStringLiteral("bez zmian")},
        {End::TitleBar, QStringLiteral("bez zmian")},
    };
    for (const Case& c : cases) {
        setOption(QStringLiteral("popup_co_nowego"), QStringLiteral("bez zmian"));
        alerts.clear();
        core::TfrCoNowego window;
        // The dialog handler needs its own copy of the way out, captured by value, while
        // tickedAtOpen is captured by reference to bring the answer back.
        const End end = c.end;
        bool tickedAtOpen = false;
        dialogs.next([end, &tickedAtOpen](QDialog* dialog) {
            auto* box = zelmtest::child<QCheckBox>(dialog, "ckPokazPonownie");
            tickedAtOpen = box->isChecked();
            switch (end) {
                case End::CloseUnticked:
                    box->setChecked(false);
                    zelmtest::child<QAbstractButton>(dialog, "sbOK")->click();
                    break;
                case End::CloseTicked:
                    zelmtest::child<QAbstractButton>(dialog, "sbOK")->click();
                    break;
                case End::Esc:
                    // The box is unticked first, so that a write on this way out would show up as
                    // "NIE" in place of the marker.
                    box->setChecked(false);
                    // The key goes to the text box, not to the dialog, because that is a place
                    // where Esc could be swallowed before it closes the window.
                    sendKey(zelmtest::child<QTextEdit>(dialog, "reAktualizacja"), Qt::Key_Escape);
                    break;
                case End::TitleBar:
                    box->setChecked(false);
                    dialog->close();
                    break;
            }
        });
        platform::ui::ShowModal(&window);
        // The box starts ticked although the stored value is neither "TAK" nor "NIE", so its first
        // state does not come from the option.
        EXPECT_TRUE(tickedAtOpen);
        EXPECT_EQ(option(QStringLiteral("popup_co_nowego")), c.stored);
        // Without "data/aktualizacja.rtf" the error comes first and the window stays empty.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].text, QStringLiteral("Nie można odnależć informacji o aktualizacji!"));
        EXPECT_EQ(alerts[0].details,
                  QStringLiteral("[ZELM0003] Brak wymaganego pliku 'aktualizacja.rtf'"));
        EXPECT_TRUE(window.reAktualizacja->toPlainText().isEmpty());
    }
}

TEST_F(MainFormTest, WhatsNewWindowShowsTheReleaseNotes) {
    // The notes are written before the window is made; without this file the window reports an
    // error and stays empty.
    QFile rtf(home.file(QStringLiteral("data/aktualizacja.rtf")));
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
    // The escapes 9c and e6 are the letters ś and ć in code page 1250, the one the header names.
    // Read in another code page, the word "Nowość" below would come out wrong.
    rtf.write(
        "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Tahoma;}}\\f0 Wersja 1.22.0\\par "
        "{\\b Nowo\\'9c\\'e6:} kalendarz\\par}");
    rtf.close();
    core::TfrCoNowego window;
    QString text;
    dialogs.next([&text](QDialog* dialog) {
        text = zelmtest::child<QTextEdit>(dialog, "reAktualizacja")->toPlainText();
        zelmtest::child<QAbstractButton>(dialog, "sbOK")->click();
    });
    platform::ui::ShowModal(&window);
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(text.contains(QStringLiteral("Wersja 1.22.0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Nowość: kalendarz"))) << text.toStdString();
}

TEST_F(MainFormTest, FailedSwitchUpdateIsReportedWithItsCauseAndTheWindowCloses) {
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    // Each case breaks the write in its own way and knows how to restore the database for the next
    // one.
    struct Case {
        const char* what;
        std::function<void()> fault;
        std::function<void()> cure;
        QString cause;  // a phrase of the cause's sentence after the window's own text
    };
    const QString failed = QStringLiteral("Nie można zapisać ustawień!");
    // Renaming the table leaves the UPDATE without its target, a fault of the statement. Opening
    // the same file again for reading only leaves the statement right but the write refused, and
    // only this one has a cause worth telling the user.
    const QList<Case> cases = {
        // A failure of the statement itself has no sentence: the window's own text alone.
        {"statement",
         [this] {
             db().execute(QStringLiteral("ALTER TABLE OPCJE RENAME TO OPCJE_X"));
             db().invalidateSchema();
         },
         [this] {
             db().execute(QStringLiteral("ALTER TABLE OPCJE_X RENAME TO OPCJE"));
             db().invalidateSchema();
         },
         QString()},
        // A file the program may not write: its own text, then why.
        {"read-only", [this, path] { db().open(path, false, true); },
         [this, path] { db().open(path); }, QStringLiteral("tylko do odczytu")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        c.fault();
        core::TfrCoNowego window;
        dialogs.next(
            [](QDialog* dialog) { zelmtest::child<QAbstractButton>(dialog, "sbOK")->click(); });
        // A failed write must not trap the user in the window: it still closes as accepted.
        EXPECT_EQ(platform::ui::ShowModal(&window), QDialog::Accepted);
        // The cure comes before the checks, because a failing ASSERT leaves the test at once and
        // the database would stay broken.
        c.cure();
        // The missing release notes first, then the refused write.
        ASSERT_EQ(alerts.size(), 2u);
        EXPECT_EQ(alerts[1].kind, core::AlertError);
        if (c.cause.isEmpty()) {
            EXPECT_EQ(alerts[1].text, failed);
        } else {
            // The window's own text comes first, then a new line and the cause, so a reader of the
            // first line learns what failed.
            EXPECT_TRUE(alerts[1].text.startsWith(failed + QLatin1Char('\n')) &&
                        alerts[1].text.contains(c.cause))
                << alerts[1].text.toStdString();
        }
    }
}

TEST_F(MainFormTest, StartUpMessagesWindowNeedsEntriesAndTheNotificationsRight) {
    // Rights are letters, and their case counts: the small "o" alone does not open the messages
    // window, the capital one does.
    addUser(QStringLiteral("pow"), QStringLiteral("p"), QStringLiteral("Oo"));
    addUser(QStringLiteral("bez"), QStringLiteral("b"), QStringLiteral("o"));
    using Load = core::StartupMessagesLoad;
    struct Case {
        const char* login;
        const char* password;
        Load load;
        bool shown;
    };
    const Case cases[] = {
        {"pow", "p", Load::Entries, true},
        {"pow", "p", Load::None, false},
        {"pow", "p", Load::NotRead, false},
        {"bez", "b", Load::Entries, false},
    };
    // Entries and the right must both be there. The last case has the entries without the right,
    // the two before it the right without entries.
    for (const Case& c : cases) {
        int loads = 0;
        int shows = 0;
        const Load load = c.load;
        // The counters belong to this pass of the loop, so both services are replaced at the start
        // of each pass and do not keep references to the last one.
        core::ShellServices().LoadStartupMessages = [&loads, load] {
            ++loads;
            return load;
        };
        core::ShellServices().ShowStartupMessages = [&shows] { ++shows; };
        makeForm({QStringLiteral("-nlp"), QStringLiteral("-u"), QString::fromLatin1(c.login),
                  QStringLiteral("-p"), QString::fromLatin1(c.password),
                  QStringLiteral("-nopopups")});
        form->show();
        form->FormShow();
        ASSERT_EQ(form->UserLogin, QString::fromLatin1(c.login));
        // The load runs once for each login, even for the user without the right; only the showing
        // depends on the right.
        EXPECT_EQ(loads, 1) << c.login;
        EXPECT_EQ(shows, c.shown ? 1 : 0) << c.login << " " << static_cast<int>(c.load);
        // The login tells nothing of its own after the load.
        EXPECT_TRUE(alerts.empty()) << c.login << " " << static_cast<int>(c.load);
        // Prevents the exit question when the logged-in window of this case gives way to the next.
        form->SkipExitQuestion = true;
    }
}

TEST_F(MainFormTest, ExitQuestionAfterLoginAndTheLoggedInFlag) {
    // Reads the flag from the database each time, as the text "True" or "False", so the test sees
    // what is stored and not what the window remembers.
    auto flag = [this] {
        return one(
            QStringLiteral("select zalogowany from uzytkownicy where login_uzy = "
                           "'ADMINISTRATOR'"));
    };
    startAsAdministrator();
    ASSERT_EQ(flag(), QStringLiteral("True"));
    registerFrame(100, QStringLiteral("maszyny"));
    form->bpMenu->button(0)->click();
    // A QPointer turns null when its widget is destroyed, so it can tell whether closing the
    // window also removed the module.
    QPointer<QWidget> module = form->CurrentModule;
    ASSERT_FALSE(module.isNull());

    // Refusing to leave has to undo nothing: the window, the open module and the logged-in flag
    // all stay.
    answers = {2};  // "Nie"
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(module.isNull());
    EXPECT_EQ(flag(), QStringLiteral("True"));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertQuestion);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Czy na pewno chcesz opuścić program?"));

    // Only now does closing destroy the module and clear the flag. The second alert is the
    // question asked again.
    answers = {1};  // "Tak"
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(module.isNull());
    EXPECT_EQ(flag(), QStringLiteral("False"));
    EXPECT_EQ(alerts.size(), 2u);
}

TEST_F(MainFormTest, StatusBarClock) {
    makeForm();
    // The clock does not run before the login, which is what starts it.
    EXPECT_FALSE(form->zegarStatus->isActive());
    // An old date is stored before the login, so panel 2 can be seen to show the previous login
    // and not the one made here.
    db().execute(
        QStringLiteral("update uzytkownicy set ostatnie_logowanie_uzy = '2024-03-05' "
                       "where login_uzy = 'ADMINISTRATOR'"));
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), kAdminPassword));
    EXPECT_TRUE(form->zegarStatus->isActive());
    EXPECT_EQ(form->zegarStatus->interval(), 1000);
    // The timer's handler is called directly, so the test need not wait a second for the first
    // tick.
    form->zegarStatusTimer();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                    .match(form->status->PanelText(0))
                    .hasMatch());
    EXPECT_EQ(form->status->PanelText(1), QStringLiteral("Użytkownik: ADMINISTRATOR"));
    EXPECT_EQ(form->status->PanelText(2), QStringLiteral("Ostatnio zalogowany: 2024-03-05"));
    EXPECT_EQ(form->windowTitle(), core::ProductName);
    // The paths are built by joining names to home.path(), which therefore has to end with a
    // slash. The grids must use the same layout file as the window.
    EXPECT_EQ(form->GridLayoutPath, home.path() + QStringLiteral("data/gridy.ini"));
    EXPECT_EQ(platform::grid::TGridBase::LayoutFile(), form->GridLayoutPath);
    EXPECT_EQ(form->MachineDocumentsPath, home.path() + QStringLiteral("docmas/"));
    EXPECT_EQ(form->bpMenu->buttonCaption(7), QStringLiteral("Deklaracja\nZgodności"));
    EXPECT_EQ(form->bpMenu->buttonCaption(10), QStringLiteral("Rejestr\nRoboczogodzin"));
}

TEST_F(MainFormTest, LoaderKeepsTheOpenModuleAndReplacesAnother) {
    startAsAdministrator();
    // Filled by the factory below. Being a QPointer, it also tells when the loader has destroyed
    // the frame.
    QPointer<QWidget> machines;
    bool machinesGoneFirst = false;
    willRegister(100);
    // Own factories are used here in place of registerFrame, because the test needs the frame
    // itself and the moment it is made. The numbers are therefore noted through willRegister.
    core::RegisterModule(100, QStringLiteral("Maszyny"), [&machines](QWidget* panel) {
        machines = new QWidget(panel);
        return machines.data();
    });
    willRegister(110);
    int repairsMade = 0;
    core::RegisterModule(110, QStringLiteral("Naprawy"),
                         [&machines, &machinesGoneFirst, &repairsMade](QWidget* panel) {
                             // Looked at while the new frame is being made: the old module must
                             // already be gone, so that two modules do not exist at the same time.
                             machinesGoneFirst = machines.isNull();
                             ++repairsMade;
                             return new QWidget(panel);
                         });

    // The version label is shown on the empty panel and gives way to a module.
    EXPECT_TRUE(form->laWersja->isVisibleTo(form.get()));
    form->bpMenu->button(0)->click();
    EXPECT_FALSE(form->laWersja->isVisibleTo(form.get()));
    EXPECT_EQ(form->CurrentModule, machines.data());
    EXPECT_EQ(form->CurrentModuleNo, 100);
    EXPECT_EQ(form->CurrentModule->parentWidget(), form->pnlModuly);
    EXPECT_EQ(form->windowTitle(), kVersionCaption + QStringLiteral(" - Maszyny"));
    EXPECT_EQ(statusModule(), QStringLiteral("Maszyny"));

    form->bpMenu->button(2)->click();
    EXPECT_TRUE(machinesGoneFirst);
    QWidget* repairs = form->CurrentModule;
    // Pressing the button of the open module again must keep the same frame, as a rebuild would
    // lose what the user has entered. The count of one proves that the factory was not called a
    // second time.
    form->bpMenu->button(2)->click();
    EXPECT_EQ(form->CurrentModule, repairs);
    EXPECT_EQ(repairsMade, 1);
    EXPECT_EQ(form->CurrentModuleNo, 110);
    EXPECT_EQ(form->windowTitle(), kVersionCaption + QStringLiteral(" - Naprawy"));
    EXPECT_TRUE(form->bpMenu->isEnabled());
    EXPECT_TRUE(alerts.empty());
}

TEST_F(MainFormTest, ModuleMenuItemLoadsAndPressesItsButton) {
    startAsAdministrator();
    registerFrame(1100, QStringLiteral("przeglady"));
    // Menu item 4 and side button 4 stand for the same module, 1100, so the item also has to leave
    // the button pressed.
    form->ModuleMenuItems[4]->trigger();
    EXPECT_EQ(form->CurrentModuleNo, 1100);
    EXPECT_TRUE(form->bpMenu->isPressed(4));
    EXPECT_EQ(created, QStringList{QStringLiteral("przeglady")});
}

TEST_F(MainFormTest, UnregisteredModuleReportsThatItCannotBeLoaded) {
    startAsAdministrator();
    registerFrame(100, QStringLiteral("maszyny"));
    form->bpMenu->button(0)->click();
    // The open module is removed before the new one is looked up, so after the failure no module
    // is left and the number is back to 0.
    form->bpMenu->button(1)->click();  // employees: not registered
    EXPECT_EQ(form->CurrentModule, nullptr);
    EXPECT_EQ(form->CurrentModuleNo, 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertError);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Nie można wczytać modułu!"));
    EXPECT_FALSE(alerts[0].details.isEmpty());
    EXPECT_EQ(form->windowTitle(), kVersionCaption);

    // A failing constructor of the declaration of conformity has its own message.
    willRegister(1000);
    // The text of a standard exception goes into the details, while the message itself is the one
    // kept for this module.
    core::RegisterModule(1000, QStringLiteral("Deklaracja"),
                         [](QWidget*) -> QWidget* { throw std::runtime_error("brak szablonu"); });
    form->bpMenu->button(7)->click();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].text, QStringLiteral("Nie można wczytać modułu Deklaracja Zgodności!"));
    EXPECT_EQ(alerts[1].details, QStringLiteral("brak szablonu"));
    EXPECT_EQ(form->CurrentModule, nullptr);

    // A module that meets a damaged file says the cause in Polish, SQLite's text in the details.
    const platform::db::DbError damaged(QStringLiteral("database disk image is malformed"),
                                        QStringLiteral("SELECT * FROM MASZYNY"), SQLITE_CORRUPT);
    // Registering the same number again puts the new factory in place of the old one.
    core::RegisterModule(1000, QStringLiteral("Deklaracja"),
                         [&](QWidget*) -> QWidget* { throw damaged; });
    form->bpMenu->button(7)->click();
    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_FALSE(core::DatabaseErrorMessage(damaged).isEmpty());
    // For a database failure with a known cause the sentence follows on a new line. The expected
    // text is taken from DatabaseErrorMessage, so its wording can change without breaking this
    // test.
    EXPECT_EQ(alerts[2].text, QStringLiteral("Nie można wczytać modułu Deklaracja Zgodności!\n") +
                                  core::DatabaseErrorMessage(damaged));
    EXPECT_EQ(alerts[2].details, damaged.message());
    EXPECT_EQ(form->CurrentModule, nullptr);
}

TEST_F(MainFormTest, ModuleTableCaptionsAndStatusTexts) {
    struct Case {
        int button;
        int number;
        QString suffix;
        QString status;
    };
    // The status text is empty from 1600 on, although the title is set. The module before it,
    // 1300, does fill the panel, so the empty text also proves that the old one was cleared. The
    // spelling "Produckja" is the one the window shows.
    const Case cases[] = {
        {3, 120, QStringLiteral(" - Wypadki"), QStringLiteral("Wypadki")},
        {5, 300, QStringLiteral(" - Kalendarz"), QStringLiteral("Kalendarz")},
        {10, 1300, QStringLiteral(" - Rejestr roboczogodzin"),
         QStringLiteral("Rejestr roboczogodzin")},
        {13, 1600, QStringLiteral(" - Kontrahenci"), QString()},
        {16, 1900, QStringLiteral(" - Linie produkcyjne"), QString()},
        {18, 2100, QStringLiteral(" - Przestoje"), QString()},
        {19, 2200, QStringLiteral(" - Produckja"), QString()},
        {20, 2300, QStringLiteral(" - Wiadomości"), QString()},
    };
    startAsAdministrator();
    // All the modules are registered before the first click, so that a failure below comes from
    // the caption table and not from a missing frame.
    for (const Case& c : cases)
        registerFrame(c.number, QString::number(c.number));
    for (const Case& c : cases) {
        form->bpMenu->button(c.button)->click();
        EXPECT_EQ(form->CurrentModuleNo, c.number);
        EXPECT_EQ(form->windowTitle(), kVersionCaption + c.suffix) << c.number;
        EXPECT_EQ(statusModule(), c.status) << c.number;
    }
    // A registered number outside the table takes its caption from its name.
    registerFrame(2400, QStringLiteral("Testowy"));
    form->WczytajModul(2400);
    EXPECT_EQ(form->windowTitle(), kVersionCaption + QStringLiteral(" - Testowy"));
    EXPECT_EQ(statusModule(), QStringLiteral("Testowy"));
    // Any other number creates nothing.
    form->WczytajModul(2500);
    EXPECT_EQ(form->CurrentModule, nullptr);
    EXPECT_EQ(form->windowTitle(), kVersionCaption);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(MainFormTest, WarehouseNeedsAnActiveWarehouse) {
    startAsAdministrator();
    registerFrame(100, QStringLiteral("maszyny"));
    registerFrame(1400, QStringLiteral("magazyn"));
    form->bpMenu->button(0)->click();
    // With no active warehouse the module is refused, but the machines opened before it are
    // already gone by then.
    db().execute(QStringLiteral("update magazyny set aktywny_mgz = 0"));
    form->bpMenu->button(11)->click();
    EXPECT_EQ(form->CurrentModule, nullptr);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertError);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Nie można wczytać modułu magazyn! Nie znaleziono "
                                             "żadnego aktywnego magazynu! "));
    // Any warehouse marked active is enough. The flag is stored as -1 for true and 0 for false.
    db().execute(QStringLiteral("insert into magazyny (nazwa_mgz, aktywny_mgz) values ('B', -1)"));
    form->bpMenu->button(11)->click();
    EXPECT_EQ(form->CurrentModuleNo, 1400);
    // The warehouse frame appears once in the log, so the refused attempt did not construct it.
    EXPECT_EQ(created, (QStringList{QStringLiteral("maszyny"), QStringLiteral("magazyn")}));
}

TEST_F(MainFormTest, NotificationsAndAnalysesNeedTheirChangeRight) {
    // The small letters let the user see the two buttons, as the next checks confirm, but opening
    // these modules takes the capital ones.
    addUser(QStringLiteral("czyta"), QStringLiteral("c"), QStringLiteral("oa"));
    registerFrame(400, QStringLiteral("powiadomienia"));
    registerFrame(1500, QStringLiteral("analizy"));
    makeForm({QStringLiteral("-nlp"), QStringLiteral("-u"), QStringLiteral("czyta"),
              QStringLiteral("-p"), QStringLiteral("c"), QStringLiteral("-nopopups")});
    form->show();
    form->FormShow();
    ASSERT_TRUE(form->bpMenu->isButtonVisible(6));
    ASSERT_TRUE(form->bpMenu->isButtonVisible(12));
    const QString warning =
        QStringLiteral("Nie można wykonać tej operacji! \n\nWymagane są uprawnienia dla modułu:\n");

    // A refusal at the notifications leaves the bare version title, unlike the analyses below. The
    // title alone is therefore no proof that a module is open.
    form->bpMenu->button(6)->click();
    EXPECT_EQ(form->CurrentModule, nullptr);
    EXPECT_EQ(form->windowTitle(), kVersionCaption);
    form->bpMenu->button(12)->click();
    EXPECT_EQ(form->CurrentModule, nullptr);
    // The analyses caption and status are set before the right is asked.
    EXPECT_EQ(form->windowTitle(), kVersionCaption + QStringLiteral(" - Analizy"));
    EXPECT_EQ(statusModule(), QStringLiteral("Analizy"));
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].text, warning + QStringLiteral("POWIADOMIENIA"));
    EXPECT_EQ(alerts[1].text, warning + QStringLiteral("ANALIZY"));
    // The right is asked before the factory is called, so neither frame was made.
    EXPECT_TRUE(created.isEmpty());
}

TEST_F(MainFormTest, UserManagementAsksTheAdministratorPassword) {
    startAsAdministrator();
    registerFrame(600, QStringLiteral("uzytkownicy"));
    registerFrame(100, QStringLiteral("maszyny"));
    form->bpMenu->button(0)->click();
    // Cancelling the password dialog leaves no module open: the machines were closed before the
    // password was asked for.
    dialogs.next([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Logowanie Administratora"));
        zelmtest::child<QAbstractButton>(dialog, "sbAnuluj")->click();
    });
    form->miZarzadzanieUzytkownikami->trigger();
    EXPECT_EQ(form->CurrentModule, nullptr);
    EXPECT_EQ(form->windowTitle(), kVersionCaption);

    // The second attempt gives the right password, and the module opens under the caption "Opcje"
    // although it was registered with another name.
    dialogs.next([](QDialog* dialog) {
        zelmtest::child<TXEdit>(dialog, "editHASLO")->setText(kAdminPassword);
        zelmtest::child<QAbstractButton>(dialog, "sbOK")->click();
    });
    form->miZarzadzanieUzytkownikami->trigger();
    EXPECT_EQ(form->CurrentModuleNo, 600);
    EXPECT_EQ(form->windowTitle(), kVersionCaption + QStringLiteral(" - Opcje"));
    EXPECT_EQ(statusModule(), QStringLiteral("Opcje"));
}

TEST_F(MainFormTest, ExitButtonAndHelp) {
    startAsAdministrator();
    // The Windows help file is not part of this system: the item says so and opens nothing.
    form->miPomocProgramu->trigger();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertInfo);
    EXPECT_TRUE(alerts[0].text.contains(QStringLiteral("nie jest częścią tego systemu")));
    // The help item opens no module, so the version label is still on the panel.
    EXPECT_TRUE(form->laWersja->isVisibleTo(form.get()));
    EXPECT_EQ(form->miPomocProgramu->shortcut(), QKeySequence(Qt::Key_F1));
    // Leaving is tried by both routes, the last side button and the menu item. Each asks the
    // question, which with the help message makes the three alerts counted at the end.
    answers = {2};
    form->bpMenu->button(21)->click();
    EXPECT_TRUE(form->isVisible());
    // After a refused exit the button must not stay pressed, as it does not stand for an open
    // module.
    EXPECT_FALSE(form->bpMenu->isPressed(21));
    answers = {1};
    form->miWyjscie->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(alerts.size(), 3u);
}

TEST_F(MainFormTest, AFailedLoadLeavesTheVersionAndNoPressedButton) {
    startAsAdministrator();
    // Only the repairs are registered here, so both the employees and the first menu item below
    // are bound to fail.
    registerFrame(110, QStringLiteral("naprawy"));
    form->bpMenu->button(2)->click();
    EXPECT_TRUE(form->bpMenu->isPressed(2));
    EXPECT_FALSE(form->laWersja->isVisibleTo(form.get()));

    // Employees are not registered: the error box, then the empty panel shows the version
    // again and no side button stays pressed.
    form->bpMenu->button(1)->click();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(form->CurrentModule, nullptr);
    EXPECT_TRUE(form->laWersja->isVisibleTo(form.get()));
    // -1 means that no button is pressed. The button of the closed repairs module has to come up
    // as well as the one just clicked.
    EXPECT_EQ(form->bpMenu->pressedButton(), -1);

    // A second failure after the first box: the version is still there.
    form->ModuleMenuItems[0]->trigger();
    EXPECT_EQ(alerts.size(), 2u);
    EXPECT_TRUE(form->laWersja->isVisibleTo(form.get()));
    EXPECT_EQ(form->bpMenu->pressedButton(), -1);
}

TEST_F(MainFormTest, SidePanelKeepsPaintingWhileALoadMessageIsOpen) {
    startAsAdministrator();
    form->resize(800, 700);
    // A picture in which nothing was painted, with the panel's size and pixel format. If either
    // differed, the comparison below would find a difference even for an unpainted panel.
    const QImage blank = [this] {
        QImage image(form->bpMenu->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }();
    bool updating = false;
    QImage shown;
    // The hook takes the place of the message box, so its body runs exactly while the message
    // would be open. The panel is examined there and the 1 returned is the user's answer.
    core::SetAlertHook([&](int, const QString&, const QString&) {
        updating = form->bpMenu->updatesEnabled();
        shown = form->bpMenu->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        return 1;
    });
    form->bpMenu->button(1)->click();  // not registered: "Nie można wczytać modułu!"
    EXPECT_TRUE(updating);
    ASSERT_FALSE(shown.isNull());
    EXPECT_NE(shown, blank);
    // The panel has to be usable again after the failed load.
    EXPECT_TRUE(form->bpMenu->isEnabled());
}

TEST_F(MainFormTest, TheSidePanelIsTahoma8FromTheStartAndAPrintLeavesItAsItWas) {
    startAsAdministrator();
    form->resize(800, 700);
    // QFontInfo tells which font is really used, while font() only repeats the one asked for. A
    // missing Tahoma replaced by another face would be noticed here.
    const QFontInfo face(form->bpMenu->font());
    EXPECT_EQ(face.family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(form->bpMenu->font().pointSize(), 8);
    // Every caption, two-line ones too, fits its button beside the picture.
    for (int i = 0; i < form->bpMenu->count(); ++i) {
        const platform::ui::TFlatButton* button = form->bpMenu->button(i);
        // Entries without a button and hidden ones are passed over, as they have no width to
        // check.
        if (button && form->bpMenu->isButtonVisible(i)) {
            EXPECT_LE(button->sizeHint().width(), button->width())
                << form->bpMenu->buttonCaption(i).toStdString();
        }
    }
    // Taken before the print and compared with a new picture after it, pixel by pixel, so a font
    // or scale that the print leaves changed shows up.
    const QImage before = form->bpMenu->grab().toImage();
    // A print in the grids' Tahoma, laid out and drawn as its preview draws it.
    platform::report::Report report;
    // The report uses the same face and size as the panel, since a shared font is what could carry
    // a change from the one to the other.
    report.setFont(platform::report::TahomaFont(8));
    report.title().text(QStringLiteral("Drukuj szczegóły naprawy"), 0, 0, 0).bold();
    const platform::report::Document document = report.layout();
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_FALSE(document.pageImage(0, 50).isNull());
    EXPECT_EQ(form->bpMenu->grab().toImage(), before);
}

TEST_F(MainFormTest, AnExceptionInAHandlerIsShownAndTheWindowGoesOn) {
    startAsAdministrator();
    int clicks = 0;
    QPointer<QPushButton> action;
    willRegister(100);
    core::RegisterModule(100, QStringLiteral("Maszyny"), [&](QWidget* panel) {
        auto* frame = new QWidget(panel);
        action = new QPushButton(QStringLiteral("Zapisz"), frame);
        action->resize(80, 24);
        QObject::connect(action.data(), &QPushButton::clicked, [&clicks] {
            // The first click throws an error with no result code, the second one with SQLITE_BUSY
            // and its statement, and the third does nothing. These are the three outcomes checked
            // below.
            if (++clicks == 1)
                throw platform::db::DbError(QStringLiteral("database is locked"));
            // Another workstation holds the lock: the read of a picker escapes its action.
            if (clicks == 2)
                throw platform::db::DbError(QStringLiteral("database is locked"),
                                            QStringLiteral("SELECT * FROM qListaPracownikow"),
                                            SQLITE_BUSY);
        });
        return frame;
    });
    form->bpMenu->button(0)->click();
    ASSERT_FALSE(action.isNull());
    core::InstallExceptionDisplay();
    // The handler lets its failures out (no core::Connect): a fault, shown as the last resort.
    const zelmtest::ExpectedProgramFaults escaping;
    // The events go through QApplication::sendEvent, hence through the application's own delivery,
    // where an escaping exception can be caught. Calling the button's click() would throw straight
    // into the test.
    const auto click = [&action] {
        const QPointF at(10, 10);
        QMouseEvent press(QEvent::MouseButtonPress, at, action->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, action->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(action, &press);
        QApplication::sendEvent(action, &release);
    };
    click();
    // An error without a known cause gets the plain box, recorded as title, a bar and the text.
    EXPECT_EQ(errorBoxes, QStringList{core::ProductName + QStringLiteral("|database is locked")});
    // The program goes on: the window, its module and the button still work.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->CurrentModuleNo, 100);
    // A busy database escaping an action is told by its sentence, SQLite's text only in the
    // details.
    alerts.clear();
    click();
    // The handler is global, so it is removed before the checks, where a failing ASSERT could
    // leave the test early. The third click throws nothing and does not need it.
    platform::ui::TApplication::setExceptionHandler(nullptr);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(errorBoxes.size(), 1);
    // The busy database comes as a warning with its own sentence, and the count of error boxes
    // stays at one.
    ASSERT_EQ(alertTexts(), QStringList{core::DatabaseErrorMessage(SQLITE_BUSY)});
    EXPECT_EQ(alerts[0].kind, core::AlertWarning);
    EXPECT_EQ(alerts[0].details, QStringLiteral("database is locked"));
    click();
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(errorBoxes.size(), 1);
    EXPECT_EQ(alerts.size(), 1u);
    // Both escaped exceptions were recorded as faults, whichever way they were shown.
    EXPECT_EQ(escaping.texts().size(), 2);
}

// A box asked for inside a paint (a message, or the display of an exception that escapes
// the paint) waits for the paint's end: a box's event loop there would end the paint's
// painter under it.
TEST_F(MainFormTest, WhatAPaintHasToTellIsShownAfterThePaint) {
    // The first paint asks for a message itself, the second lets an exception out, so the widget
    // covers both ways of telling something from a paint.
    struct PaintingWidget : QWidget {
        int paints = 0;
        void paintEvent(QPaintEvent*) override {
            if (++paints == 1)
                core::ShowAlert(core::AlertError, QStringLiteral("Pierwszy"));
            else
                throw platform::db::DbError(QStringLiteral("database is locked"),
                                            QStringLiteral("SELECT * FROM MASZYNY"), SQLITE_BUSY);
        }
    } widget;
    widget.resize(40, 30);
    core::InstallExceptionDisplay();
    const zelmtest::ExpectedProgramFaults escaping;
    // grab() paints at once, without the event loop, so each call is one complete paint and
    // nothing can be shown between the two.
    widget.grab();
    widget.grab();
    EXPECT_TRUE(alerts.empty());
    // The waiting boxes come with the next events, in the order in which they were asked for.
    QApplication::processEvents();
    platform::ui::TApplication::setExceptionHandler(nullptr);
    EXPECT_EQ(alertTexts(),
              QStringList({QStringLiteral("Pierwszy"), core::DatabaseErrorMessage(SQLITE_BUSY)}));
}

TEST_F(MainFormTest, MenuItemsOpenTheirListsWithTheirChecks) {
    using Member = core::MenuService core::ShellServiceSlots::*;
    using Map = core::TStringMap;
    // service points to the slot that the item calls, and params is the exact map it must pass.
    // right is the letter asked for first, null if there is none.
    struct Case {
        const char* item;
        Member service;
        bool adminOnly;
        const char* right;  // change right asked first, or null
        Map params;
    };
    const QString closeKey = QStringLiteral("_@ZAMKNIJ#");
    const QString titleKey = QStringLiteral("_@TITLE#");
    const QString yes = QStringLiteral("1");
    const Case cases[] = {
        {"Magazyny1", &core::ShellServiceSlots::WarehousesList, true, nullptr,
         Map{{titleKey, QStringLiteral(" MAGAZYNY ")}, {closeKey, yes}}},
        {"Stanymagazynowe1", &core::ShellServiceSlots::StockList, false, nullptr,
         Map{{titleKey, QStringLiteral(" STANY MAGAZYNOWE ")}, {closeKey, yes}}},
        {"Inwentaryzacje1", &core::ShellServiceSlots::StockTakingsList, false, nullptr,
         Map{{titleKey, QStringLiteral(" INWENTARYZACJE ")}, {closeKey, yes}}},
        {"Definicjepldodatkowych1", &core::ShellServiceSlots::FieldDefinitions, false, nullptr,
         Map{}},
        {"Kopiezapasowe1", &core::ShellServiceSlots::BackupWindow, false, "B", Map{}},
        {"Danefirmy1", &core::ShellServiceSlots::CompanyData, false, nullptr, Map{}},
        {"ImportzExcel", &core::ShellServiceSlots::ExcelImport, false, nullptr, Map{}},
        {"Historia1", &core::ShellServiceSlots::HistoryList, true, nullptr,
         Map{{titleKey, QStringLiteral(" HISTORIA ")},
             {QStringLiteral("_@FULLSCREEN#"), yes},
             {closeKey, yes}}},
        {"Konfiguracjaprogramu1", &core::ShellServiceSlots::ConfigurationEditor, true, nullptr,
         Map{}},
        {"Wszystkie1", &core::ShellServiceSlots::RequestsList, false, "L",
         Map{{titleKey, QStringLiteral(" ZGŁOSZENIA ")}, {closeKey, yes}}},
    };
    // This user has neither the administrator flag nor the letters "B" and "L" that appear in the
    // table.
    addUser(QStringLiteral("jan"), QStringLiteral("j"), QStringLiteral("Mm"));
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.item);
        // Until the subsystem lends its list, the item is there but disabled.
        makeForm();
        ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), kAdminPassword));
        auto* item = zelmtest::child<QAction>(form.get(), name);
        EXPECT_FALSE(item->isEnabled()) << c.item;

        QList<Map> calls;
        QWidget* owner = nullptr;
        // The slot is reached through the pointer to member, so one loop can serve all the items.
        // The function copies the map, since it gets only a reference.
        core::ShellServices().*(c.service) = [&calls, &owner](Map& params, QWidget* o) {
            calls << params;
            owner = o;
        };
        // The window is made again after the service was lent, and there the item is enabled.
        makeForm();
        ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), kAdminPassword));
        item = zelmtest::child<QAction>(form.get(), name);
        ASSERT_TRUE(item->isEnabled()) << c.item;
        item->trigger();
        ASSERT_EQ(calls.size(), 1) << c.item;
        EXPECT_EQ(calls[0], c.params) << c.item;
        EXPECT_EQ(owner, form.get());

        // A user without the administrator flag or the right is refused with a warning.
        alerts.clear();
        makeForm();
        ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("j")));
        item = zelmtest::child<QAction>(form.get(), name);
        // Enabled by hand, so that the trigger reaches the item's own check and a disabled state
        // cannot hide a missing one.
        item->setEnabled(true);
        item->trigger();
        const bool refused = c.adminOnly || c.right != nullptr;
        // One call was already made by the administrator. A refused user leaves it at 1, an
        // admitted one brings it to 2.
        EXPECT_EQ(calls.size(), refused ? 1 : 2) << c.item;
        if (c.adminOnly) {
            ASSERT_EQ(alerts.size(), 1u) << c.item;
            EXPECT_EQ(alerts[0].text,
                      QStringLiteral(" Tylko administrator może wykonać tą operację!"));
        } else if (c.right != nullptr) {
            ASSERT_EQ(alerts.size(), 1u) << c.item;
            EXPECT_EQ(alerts[0].text,
                      QStringLiteral("Nie można wykonać tej operacji! \n\nWymagane są uprawnienia "
                                     "dla modułu:\n") +
                          core::TMainForm::RightsModuleName(QString::fromLatin1(c.right)));
        } else {
            EXPECT_TRUE(alerts.empty()) << c.item;
        }
        // The lent function refers to calls and owner, which end with this pass. Emptying the
        // slots also gives the next case its start without services.
        core::ShellServices() = core::ShellServiceSlots();
    }
}

TEST_F(MainFormTest, TodaysNotificationsAndRequests) {
    int loads = 0;
    int shows = 0;
    // Captured by reference, so the test can change what the next load reports without replacing
    // the service.
    core::StartupMessagesLoad load = core::StartupMessagesLoad::None;
    core::ShellServices().LoadStartupMessages = [&] {
        ++loads;
        return load;
    };
    core::ShellServices().ShowStartupMessages = [&shows] { ++shows; };
    QList<core::TStringMap> lists;
    core::ShellServices().RequestsList = [&lists](core::TStringMap& p, QWidget*) { lists << p; };
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), kAdminPassword));
    alerts.clear();

    // No entries for today: the user is told so, and the window is not opened empty.
    form->Nadzi1->trigger();
    EXPECT_EQ(shows, 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertInfo);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Nie ma powiadomień na dzień dzisiejszy!"));
    // A load that could not read told why itself: nothing more, and nothing shown.
    load = core::StartupMessagesLoad::NotRead;
    form->Nadzi1->trigger();
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(alerts.size(), 1u);
    load = core::StartupMessagesLoad::Entries;
    form->Nadzi1->trigger();
    EXPECT_EQ(shows, 1);

    // There are no requests yet, so the list does not open either and the message is of the same
    // kind.
    form->Nadzi2->trigger();
    EXPECT_TRUE(lists.isEmpty());
    EXPECT_EQ(alerts.back().text, QStringLiteral("Brak zgłoszeń na dzień dzisiejszy!"));
    // One request of today is enough for the menu item.
    db().execute(QStringLiteral("insert into zgloszenie (data_biezaca_zgl) values ('") +
                 platform::clock::Today().toString(QStringLiteral("yyyy-MM-dd")) +
                 QStringLiteral("')"));
    form->Nadzi2->trigger();
    ASSERT_EQ(lists.size(), 1);
    EXPECT_TRUE(lists[0]
                    .at(QStringLiteral("_@TITLE#"))
                    .startsWith(QStringLiteral(" ZGŁOSZENIA NA DZIEŃ ")));

    // Without the notifications right nothing is read.
    addUser(QStringLiteral("jan"), QStringLiteral("j"), QStringLiteral("o"));
    makeForm();
    ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("j")));
    alerts.clear();
    form->Nadzi1->trigger();
    EXPECT_EQ(loads, 3);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].text.endsWith(QStringLiteral("POWIADOMIENIA")));
}

// Requests that could not be read are not "none": "Na dziś" tells the cause alone, no list
// opens; once the file reads again the two requests of today are listed.
TEST_F(MainFormTest, TodaysRequestsNotReadAreToldNotNone) {
    QList<core::TStringMap> lists;
    core::ShellServices().RequestsList = [&lists](core::TStringMap& p, QWidget*) { lists << p; };
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), kAdminPassword));
    const QString today = platform::clock::Today().toString(QStringLiteral("yyyy-MM-dd"));
    // Two requests of today are stored before the faults, so "none" would be a wrong answer in
    // each case.
    db().execute(QStringLiteral("insert into zgloszenie (data_biezaca_zgl) values ('") + today +
                 QStringLiteral("'), ('") + today + QStringLiteral("')"));
    platform::db::Connection other;
    // The faults come one after the other on the same file, and each pass ends with a successful
    // read, which shows that the cure worked before the next fault is set.
    for (const zelmtest::DatabaseFault& c : zelmtest::LockedAndDamagedFaults(
             db(), other, home.file(QStringLiteral("db/maszyny.mdb")), "zgloszenie")) {
        alerts.clear();
        lists.clear();
        c.fault();
        platform::db::forgetBusyWait();
        form->Nadzi2->trigger();
        // Cured before anything is checked, so that a failing ASSERT does not leave the file
        // locked or damaged.
        c.cure();
        // There must be exactly one message, and it must name the cause; a second one saying that
        // there are no requests would be false.
        const QStringList shown = alertTexts();
        ASSERT_EQ(shown.size(), 1) << c.what << ": " << shown.join(" / ").toStdString();
        EXPECT_TRUE(shown[0].contains(c.phrase)) << c.what << ": " << shown[0].toStdString();
        EXPECT_TRUE(lists.isEmpty()) << c.what;

        platform::db::forgetBusyWait();
        // The same item now opens the list once, and the only alert is still the one from the
        // fault.
        form->Nadzi2->trigger();
        EXPECT_EQ(lists.size(), 1) << c.what;
        EXPECT_EQ(alerts.size(), 1u) << c.what;
    }
}

TEST_F(MainFormTest, HelpMenuOpensThePresentationTheSitesAndTheAboutBox) {
    startAsAdministrator();
    form->Prezentacja1->trigger();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].text.startsWith(QStringLiteral("Prezentacja programu")));
    EXPECT_TRUE(alerts[0].text.contains(QStringLiteral("nie jest częścią tego systemu")));
    form->WydawnictwoPellam1->trigger();
    form->ProducentOprogramowania1->trigger();
    EXPECT_EQ(opened,
              (QStringList{QStringLiteral("www.pellam.pl"), QStringLiteral("www.quorv.pl")}));
    // Emptied so that the addresses opened from the about box can be compared on their own.
    opened.clear();

    QString version;
    dialogs.next([&version](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("O programie"));
        // Copied while the dialog is open, as its labels may not exist once the menu item has
        // returned.
        version = zelmtest::child<QLabel>(dialog, "laWersja")->text();
        for (const char* link : {"Label6", "Label7", "Label11"}) {
            // The labels act on the release of the mouse button, so this one event is enough. It
            // is sent straight to the label, wherever the pointer is.
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(zelmtest::child<QLabel>(dialog, link), &release);
        }
        zelmtest::child<QAbstractButton>(dialog, "sbOK")->click();
    });
    form->OProgramie2->trigger();
    EXPECT_EQ(version, core::ProgramVersion);
    // The same support address as the remarks e-mail.
    EXPECT_EQ(opened, (QStringList{form->GetPublisherSite(),
                                   QStringLiteral("mailto:") + core::SupportMailAddress,
                                   QStringLiteral("www.quorv.pl")}));
    form->SendRemarks();
    EXPECT_TRUE(opened.last().startsWith(QStringLiteral("mailto:") + core::SupportMailAddress +
                                         QStringLiteral("?")));
}

TEST_F(MainFormTest, WindowLayout) {
    makeForm();
    EXPECT_EQ(form->windowTitle(), core::ProductName);
    EXPECT_EQ(form->minimumSize(), QSize(652, 492));
    EXPECT_EQ(form->laWersja->text(), core::ProgramVersion);
    // Buttons are numbered from 0, so 21 is the last one, the exit. The other tests address
    // buttons by these numbers, and a button inserted in between would shift them.
    EXPECT_EQ(form->bpMenu->count(), 22);
    EXPECT_EQ(form->bpMenu->buttonHint(12), QStringLiteral("Analizy"));
    EXPECT_EQ(form->bpMenu->buttonHint(21), QStringLiteral("Wyjście z programu"));
    for (int i = 0; i < 22; ++i)
        EXPECT_FALSE(form->bpMenu->button(i)->icon().isNull()) << i;
    // The constructor does not touch the database.
    EXPECT_EQ(option(QStringLiteral("ilosc_uruchomien")), QStringLiteral("0"));
}

}  // namespace
