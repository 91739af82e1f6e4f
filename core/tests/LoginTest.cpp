// The login dialog and loop, the switches and the session after the login.
#include <sqlite3.h>

#include <QAbstractButton>
#include <QDate>
#include <QDir>
#include <QFile>
#include <functional>

#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/UserSession.h"
#include "core/uConst.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XEdit.h"
#include "platform/db/BusyFailures.h"
#include "platform/files/IniFile.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/SideButtonPanel.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/FindChild.h"
#include "tests/support/ShellTestFixture.h"

namespace {

using shelltest::kAdminPassword;

// retryQuestions() compares this text whole, line break included. If the wording of the question
// changed, tests expecting one or more questions would fail, while those expecting zero would
// still pass.
const QString kRetry =
    QStringLiteral("Niepoprawny login lub hasło.\nCzy chcesz spróbować ponownie?");

// Takes the day from the program's clock, not from the system directly, and writes it in the form
// the date columns hold, so tests can compare it as text and put it into statements.
QString today() {
    return platform::clock::Today().toString(QStringLiteral("yyyy-MM-dd"));
}

// Dialogs are scripted before the call that opens them: a test queues one handler for each showing
// it expects, sets the answers to the questions, then calls Login(), which takes them in order.
// The alerts and messages raised on the way are inspected afterwards.
class LoginTest : public shelltest::ShellTest {
protected:
    // Scripts the next login dialog: the texts typed into the boxes and "&Loguj" pressed.
    // What the boxes held when the dialog opened is kept in shownLogin and shownPassword.
    void typeLogin(const QString& login, const QString& password) {
        // The handler runs later, when the dialog opens, so the two texts are captured by value;
        // the caller's strings may be gone by then.
        dialogs.next([this, login, password](QDialog* dialog) {
            auto* editLogin = zelmtest::child<TXEdit>(dialog, "editLOGIN");
            auto* editPassword = zelmtest::child<TXEdit>(dialog, "editHASLO");
            // Both boxes are read before anything is typed, otherwise the lists would hold the
            // test's own texts instead of what the program had put there.
            shownLogin << editLogin->text();
            shownPassword << editPassword->text();
            editLogin->setText(login);
            editPassword->setText(password);
            zelmtest::child<QAbstractButton>(dialog, "sbOK")->click();
        });
    }

    // Scripts a dialog that is given up. It records the boxes just as typeLogin() does, so the
    // length of shownLogin is also the number of showings, whichever way they ended.
    void cancelLogin() {
        dialogs.next([this](QDialog* dialog) {
            shownLogin << zelmtest::child<TXEdit>(dialog, "editLOGIN")->text();
            shownPassword << zelmtest::child<TXEdit>(dialog, "editHASLO")->text();
            zelmtest::child<QAbstractButton>(dialog, "sbAnuluj")->click();
        });
    }

    // Counts over the whole alerts list, so a test that checks several logins has to clear alerts
    // between them to get the number for one login.
    int retryQuestions() const {
        int n = 0;
        // The conditional binds more weakly than &&, so an alert adds 1 when both its kind and its
        // text match, and 0 otherwise.
        for (const auto& a : alerts)
            n += a.kind == core::AlertQuestion && a.text == kRetry ? 1 : 0;
        return n;
    }

    // Reads the flag from the table rather than from the form, and gives it as the text "True" or
    // "False". The login is put into the statement as it stands, so it must contain no apostrophe.
    QString loggedInFlag(const QString& login) {
        return one(QStringLiteral("select zalogowany from uzytkownicy where login_uzy = '") +
                   login + QStringLiteral("'"));
    }

    // Both lists grow by one entry for each scripted showing and are not emptied here when a new
    // form is made; tests that loop over cases clear them themselves or expect the sum.
    QStringList shownLogin;
    QStringList shownPassword;
};

TEST_F(LoginTest, SuccessfulLoginKeepsTheStoredRowAndMarksTheUser) {
    addUser(QStringLiteral("Kowalski"), QStringLiteral("Tajne-1"), QStringLiteral("MmNn"),
            QStringLiteral("A"), false, 7);
    // An old date makes the two values distinguishable: the form must report 2024-03-05 as the
    // previous login, while the column itself must hold today's date once the login is done.
    db().execute(
        QStringLiteral("update uzytkownicy set ostatnie_logowanie_uzy = '2024-03-05' "
                       "where login_uzy = 'Kowalski'"));
    makeForm();
    // The application's login dialog, typed in another letter case and with blanks around
    // both texts.
    core::TLoginForm dialog;
    // The login is pointed at this local dialog so that its fields can still be examined after
    // Login() has returned.
    core::LoginForm = &dialog;
    typeLogin(QStringLiteral("  KOWALSKI "), QStringLiteral(" Tajne-1  "));
    form->PrepareWindow();
    // The result is stored instead of asserted at once: ASSERT_TRUE leaves the test on failure,
    // and LoginForm would then go on pointing at a destroyed local object.
    const bool loggedIn = form->Login();
    core::LoginForm = nullptr;
    ASSERT_TRUE(loggedIn);

    // Typed as "  KOWALSKI ", the login is found regardless of case and outer blanks, and the form
    // takes over the spelling of the stored row.
    EXPECT_EQ(form->UserLogin, QStringLiteral("Kowalski"));
    EXPECT_EQ(form->LastLogin, QStringLiteral("2024-03-05"));
    EXPECT_EQ(form->RightsText, QStringLiteral("MmNn"));
    EXPECT_EQ(form->RightsText2, QStringLiteral("A"));
    EXPECT_FALSE(form->IsAdminUser);
    EXPECT_EQ(form->UserId, one(QStringLiteral("select id_uzy from uzytkownicy where login_uzy = "
                                               "'Kowalski'")));
    EXPECT_EQ(form->UserRow.at(QStringLiteral("LOGIN_UZY")), QStringLiteral("Kowalski"));
    EXPECT_EQ(form->GetUserEmployeeId().Id, QStringLiteral("7"));
    // Code without windows sees the same user, restricted as the login read his row; the
    // employee that names him is read afresh.
    EXPECT_EQ(core::UserSession().Login, QStringLiteral("Kowalski"));
    EXPECT_EQ(core::UserSession().UserId, form->UserId);
    EXPECT_EQ(core::UserSession().Employee, QStringLiteral("7"));
    EXPECT_FALSE(core::UserSession().OnlyMachines);
    EXPECT_TRUE(core::UserSession().RowRead);
    // The row is changed behind the session's back, from employee 7 to 9. UserEmployeeId() must
    // then give 9, while the session's own Employee stays at the 7 read during the login.
    db().execute(
        QStringLiteral("update uzytkownicy set id_prc_uzt = 9 where login_uzy = "
                       "'Kowalski'"));
    EXPECT_EQ(core::UserEmployeeId().Id, QStringLiteral("9"));
    EXPECT_EQ(core::UserSession().Employee, QStringLiteral("7"));
    EXPECT_EQ(one(QStringLiteral("select ostatnie_logowanie_uzy from uzytkownicy where login_uzy = "
                                 "'Kowalski'")),
              today());
    EXPECT_EQ(loggedInFlag(QStringLiteral("Kowalski")), QStringLiteral("True"));
    EXPECT_EQ(retryQuestions(), 0);
    // The password does not stay in the dialog.
    EXPECT_TRUE(dialog.EnteredPassword.isEmpty());
    EXPECT_TRUE(dialog.editHASLO->text().isEmpty());
}

TEST_F(LoginTest, AdministratorIsAnAdministrator) {
    ASSERT_TRUE(loginAs(QStringLiteral("administrator"), kAdminPassword));
    EXPECT_EQ(form->UserLogin, QStringLiteral("ADMINISTRATOR"));
    EXPECT_TRUE(form->IsAdminUser);
    // With neither flag set, the result means that the row was read and names no employee. Callers
    // can thus tell this from a row that could not be read, where notRead() is true.
    const core::UserEmployee none = form->GetUserEmployeeId();
    EXPECT_FALSE(none.linked());
    EXPECT_FALSE(none.notRead());
}

// The user's row not read (another program's lock, a damaged page) is neither an employee nor
// none: "not read", its cause told once; inside an opening's reads it ends them there.
TEST_F(LoginTest, TheUsersEmployeeNotReadIsNeitherAnEmployeeNorNone) {
    const int user = addUser(QStringLiteral("jan"), QStringLiteral("Haslo-1"), QStringLiteral("M"),
                             QString(), false, 7);
    // The session is filled by hand, without form or login, since UserEmployeeId() works from it.
    // The check that follows proves the row readable beforehand, so a later "not read" must come
    // from the fault.
    core::UserSession() = {QStringLiteral("JAN"), QString::number(user), false};
    ASSERT_EQ(core::UserEmployeeId().Id, QStringLiteral("7"));
    platform::db::Connection other;
    for (const zelmtest::DatabaseFault& c : zelmtest::LockedAndDamagedFaults(
             db(), other, home.file(QStringLiteral("db/maszyny.mdb")), "UZYTKOWNICY")) {
        SCOPED_TRACE(c.what);
        zelmtest::BringOn(c, *this);
        const core::UserEmployee found = core::UserEmployeeId();
        // The texts are copied before the second read below, so that the expected count of one
        // alert concerns the first read alone.
        const QStringList shown = alertTexts();
        bool after = false;
        platform::db::forgetBusyWait();
        // The second read runs inside ReadWhole(). If the failed read ends the block there, the
        // assignment after it is never reached: "after" stays false and ReadWhole() returns false.
        const bool read = core::ReadWhole([&] {
            core::UserEmployeeId();
            after = true;
        });
        // The fault is lifted before any check, with all results already held in locals. The
        // ASSERT_EQ below can leave the test early, and the database would otherwise still be
        // locked or damaged at that point.
        c.cure();
        EXPECT_TRUE(found.notRead());
        EXPECT_FALSE(found.linked());
        ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(shown[0].contains(c.phrase)) << shown[0].toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(read);
        EXPECT_FALSE(after);
    }
    // With the faults cured the same call gives 7 again, so a failed read is not remembered as the
    // user's answer.
    EXPECT_EQ(core::UserEmployeeId().Id, QStringLiteral("7"));
}

TEST_F(LoginTest, FailedAttemptsAskTheRetryQuestion) {
    addUser(QStringLiteral("jan"), QStringLiteral("Haslo-1"), QStringLiteral("M"));
    // The plain cases are an empty login, an unknown one, a wrong password, a password differing
    // in the case of one letter ("haslo-1" for "Haslo-1") and an empty password. Unlike the login,
    // the password is case-sensitive.
    const struct {
        QString login;
        QString password;
    } attempts[] = {
        {QString(), QStringLiteral("Haslo-1")},
        {QStringLiteral("nikt"), QStringLiteral("Haslo-1")},
        {QStringLiteral("jan"), QStringLiteral("zle")},
        {QStringLiteral("jan"), QStringLiteral("haslo-1")},
        {QStringLiteral("jan"), QString()},
        // Pasted apostrophes cannot change the statement.
        {QStringLiteral("jan' OR '1'='1"), QStringLiteral("x")},
        {QStringLiteral("jan' --"), QStringLiteral("x")},
        {QStringLiteral("jan"), QStringLiteral("' OR ''='")},
        {QStringLiteral("ADMINISTRATOR"), QString()},
    };
    for (const auto& a : attempts) {
        alerts.clear();
        // One answer and one scripted dialog are enough for an attempt: the refusal leads to the
        // question, and answer 2 ends Login() with false.
        answers = {2};  // "Nie": give up
        makeForm();
        typeLogin(a.login, a.password);
        EXPECT_FALSE(form->Login()) << a.login.toStdString() << " / " << a.password.toStdString();
        EXPECT_EQ(retryQuestions(), 1) << a.login.toStdString();
        EXPECT_TRUE(form->UserLogin.isEmpty());
        EXPECT_TRUE(form->RightsText.isEmpty());
    }
    // Checked in the table after all the attempts: none of the refusals, including those that gave
    // the right login, marked the user as logged in.
    EXPECT_EQ(loggedInFlag(QStringLiteral("jan")), QStringLiteral("False"));
}

TEST_F(LoginTest, RetryShowsTheDialogAgainUntilSuccessOrCancel) {
    addUser(QStringLiteral("jan"), QStringLiteral("Haslo-1"), QStringLiteral("M"));
    makeForm();
    // A single answer suffices for two showings, because the question follows a refusal: the first
    // dialog fails and is answered with 1, the second succeeds and asks nothing.
    answers = {1};  // "Tak": try again
    typeLogin(QStringLiteral("jan"), QStringLiteral("zle"));
    typeLogin(QStringLiteral("jan"), QStringLiteral("Haslo-1"));
    EXPECT_TRUE(form->Login());
    EXPECT_EQ(retryQuestions(), 1);
    // Each showing starts with empty boxes (no switches, no debug marker); the rejected
    // password is not shown again.
    EXPECT_EQ(shownLogin, (QStringList{QString(), QString()}));
    EXPECT_EQ(shownPassword, (QStringList{QString(), QString()}));

    makeForm();
    alerts.clear();
    answers = {1};
    typeLogin(QStringLiteral("jan"), QStringLiteral("zle"));
    // Cancelling ends the login without a further question, so the count stays at the one asked
    // after the wrong password.
    cancelLogin();
    EXPECT_FALSE(form->Login());
    EXPECT_EQ(retryQuestions(), 1);
}

// A check that fails without a busy or damaged database (here a table the statement cannot
// find, as with a schema this build cannot read) is no wrong password either: its own
// lead with the library's text in the details, and the dialog comes back.
TEST_F(LoginTest, AFailedLoginQueryIsToldAsSuchNotAsAWrongPassword) {
    db().execute(QStringLiteral("ALTER TABLE UZYTKOWNICY RENAME TO UZYTKOWNICY_X"));
    db().invalidateSchema();
    makeForm();
    typeLogin(QStringLiteral("ADMINISTRATOR"), kAdminPassword);
    // The second dialog has to be scripted although no answer is: after this failure the dialog
    // returns without the retry question, and cancelling is what ends the loop.
    cancelLogin();
    EXPECT_FALSE(form->Login());
    EXPECT_EQ(retryQuestions(), 0);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie można sprawdzić loginu i hasła.")});
    // Stops the test if there is no alert, since the next check reads the first element.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].details.contains(QStringLiteral("uzytkownicy"), Qt::CaseInsensitive))
        << alerts[0].details.toStdString();
    EXPECT_EQ(shownLogin.size(), 2);
    EXPECT_TRUE(form->UserLogin.isEmpty());
}

TEST_F(LoginTest, SwitchesFillTheDialogOrSkipIt) {
    struct Case {
        QStringList switches;
        QString login;  // in the box when the dialog opens
        QString password;
    };
    // The cases cover switches in either letter case, in either order, and a last switch with no
    // value after it: "-u jan -p" fills in the login and leaves the password box empty.
    const Case cases[] = {
        {{QStringLiteral("-u"), QStringLiteral("jan"), QStringLiteral("-p"), QStringLiteral("x1")},
         QStringLiteral("jan"),
         QStringLiteral("x1")},
        {{QStringLiteral("-U"), QStringLiteral("jan"), QStringLiteral("-P"), QStringLiteral("x1")},
         QStringLiteral("jan"),
         QStringLiteral("x1")},
        {{QStringLiteral("-u"), QStringLiteral("jan"), QStringLiteral("-p")},
         QStringLiteral("jan"),
         QString()},
        {{QStringLiteral("-p"), QStringLiteral("x1"), QStringLiteral("-u")},
         QString(),
         QStringLiteral("x1")},
    };
    for (const Case& c : cases) {
        shownLogin.clear();
        shownPassword.clear();
        makeForm(c.switches);
        cancelLogin();
        EXPECT_FALSE(form->Login());
        // Comparing with a list of one entry checks two things at once: the text in the box, and
        // that the dialog was shown exactly once.
        EXPECT_EQ(shownLogin, QStringList{c.login}) << c.switches.join(' ').toStdString();
        EXPECT_EQ(shownPassword, QStringList{c.password}) << c.switches.join(' ').toStdString();
    }
}

TEST_F(LoginTest, NlpLogsInWithoutTheDialog) {
    // The stored password begins with a blank. Blanks around a typed password are dropped by the
    // dialog, so this one can tell whether the value of the switch took another path.
    addUser(QStringLiteral("jan"), QStringLiteral(" Haslo-1"), QStringLiteral("M"));
    // A password given on the command line is compared unchanged (blanks included).
    makeForm({QStringLiteral("-nlp"), QStringLiteral("-u"), QStringLiteral("jan"),
              QStringLiteral("-p"), QStringLiteral(" Haslo-1")});
    EXPECT_TRUE(form->Login());
    EXPECT_EQ(form->UserLogin, QStringLiteral("jan"));

    // Alone, it asks the retry question at once, and again with the same values.
    makeForm({QStringLiteral("-NLP")});
    alerts.clear();
    // No dialog is scripted. Answers 1, 1 and 2 mean three tries with the same empty values, and
    // so three questions before the login gives up.
    answers = {1, 1, 2};
    EXPECT_FALSE(form->Login());
    EXPECT_EQ(retryQuestions(), 3);

    makeForm({QStringLiteral("-nlp"), QStringLiteral("-u"), QStringLiteral("jan"),
              QStringLiteral("-p"), QStringLiteral("Haslo-1")});
    alerts.clear();
    // The password now lacks its leading blank and is refused. Trying again cannot help, as the
    // values do not change: answers 1 and 2 give two refusals and two questions.
    answers = {1, 2};
    EXPECT_FALSE(form->Login());
    EXPECT_EQ(retryQuestions(), 2);
}

TEST_F(LoginTest, DebugMarkerFillsTheDialogWithTheDebugSettings) {
    // The current directory belongs to the whole process, so the old one is kept and set again at
    // the end; other tests would otherwise run from this test's home.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    QFile marker(home.file(QStringLiteral("debug.txt")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();

    // The login of the switch is replaced; without settings both are "tevra".
    makeForm({QStringLiteral("-u"), QStringLiteral("jan")});
    cancelLogin();
    EXPECT_FALSE(form->Login());

    platform::files::TIniFile ini(home.file(QStringLiteral("data/zelm.ini")));
    ini.WriteString(QStringLiteral("Debug"), QStringLiteral("login"), QStringLiteral("tester"));
    ini.WriteString(QStringLiteral("Debug"), QStringLiteral("haslo"), QStringLiteral("Test-9"));
    addUser(QStringLiteral("tester"), QStringLiteral("Test-9"), QStringLiteral("M"));
    makeForm();
    // Nothing is typed here: the handler presses the button with the boxes as they were filled, so
    // a successful login proves that the settings are used and not merely shown.
    dialogs.next([this](QDialog* dialog) {
        shownLogin << zelmtest::child<TXEdit>(dialog, "editLOGIN")->text();
        shownPassword << zelmtest::child<TXEdit>(dialog, "editHASLO")->text();
        zelmtest::child<QAbstractButton>(dialog, "sbOK")->click();
    });
    // Kept in a local so that the marker is removed and the directory restored before the checks.
    const bool loggedIn = form->Login();

    QFile::remove(home.file(QStringLiteral("debug.txt")));
    QDir::setCurrent(previous);
    EXPECT_TRUE(loggedIn);
    // The first entry comes from the cancelled dialog, opened before the settings were written,
    // the second from the dialog of the new form, which read them.
    EXPECT_EQ(shownLogin, (QStringList{QStringLiteral("tevra"), QStringLiteral("tester")}));
    EXPECT_EQ(shownPassword, (QStringList{QStringLiteral("tevra"), QStringLiteral("Test-9")}));
    // With the marker gone the answer is false at once, although forms in debug mode were made
    // earlier in the same test, so the mode is not held from then.
    EXPECT_FALSE(core::TMainForm::IsDebugMode());
}

TEST_F(LoginTest, DialogKeysAndFilter) {
    core::TLoginForm dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Logowanie"));
    EXPECT_EQ(dialog.lblHeader->text(),
              core::ProductName + QStringLiteral(" ") + core::ProgramVersion);
    EXPECT_EQ(dialog.editHASLO->echoMode(), QLineEdit::Password);
    // Keys are sent one at a time because the filter acts on typing. The apostrophe, #, *, [ and ^
    // are dropped, leaving "abcdef" of the eleven characters.
    for (const QChar c : QStringLiteral("a'b#c*d[e^f"))
        sendKey(dialog.editLOGIN, c.unicode(), QString(c));
    EXPECT_EQ(dialog.editLOGIN->text(), QStringLiteral("abcdef"));
    dialog.editHASLO->setText(QStringLiteral(" tajne "));
    // Return in the password box accepts the dialog. On acceptance the texts are copied to
    // EnteredLogin and EnteredPassword without outer blanks, so " tajne " becomes "tajne".
    sendKey(dialog.editHASLO, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.EnteredLogin, QStringLiteral("abcdef"));
    EXPECT_EQ(dialog.EnteredPassword, QStringLiteral("tajne"));

    // Showing the dialog again empties EnteredLogin, which held "abcdef" until now, so a caller
    // cannot take the entry of an earlier showing for a new one.
    dialog.show();
    EXPECT_TRUE(dialog.EnteredLogin.isEmpty());
    sendKey(dialog.editLOGIN, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(LoginTest, AfterLoginShowsTodaysRequestsFromTwo) {
    QList<core::TStringMap> shown;
    // Stands in for the list window and stores a copy of its parameters, so the size of "shown" is
    // the number of times the list was opened.
    core::ShellServices().RequestsList = [&shown](core::TStringMap& params, QWidget*) {
        shown << params;
    };
    addUser(QStringLiteral("zgl"), QStringLiteral("z"), QStringLiteral("LM"));
    // The rights differ in the case of one letter: "LM" has the right "L", "lM" does not.
    addUser(QStringLiteral("bez"), QStringLiteral("b"), QStringLiteral("lM"));
    auto addRequest = [this](const QString& date) {
        db().execute(QStringLiteral("insert into zgloszenie (data_biezaca_zgl) values ('") + date +
                     QStringLiteral("')"));
    };
    // The request of 2020 must not be counted. With one more for today the count is 1, which is
    // below the two needed, and no list opens.
    addRequest(QStringLiteral("2020-01-01"));
    addRequest(today());
    ASSERT_TRUE(loginAs(QStringLiteral("zgl"), QStringLiteral("z")));
    EXPECT_EQ(form->CountTodaysRequests(), 1);
    EXPECT_TRUE(shown.isEmpty());

    // The second request for today reaches the limit, so the next login opens the list once.
    addRequest(today());
    makeForm();
    ASSERT_TRUE(loginAs(QStringLiteral("zgl"), QStringLiteral("z")));
    ASSERT_EQ(shown.size(), 1);
    const core::TStringMap expected{
        {QStringLiteral("_@TITLE#"), QStringLiteral(" ZGŁOSZENIA NA DZIEŃ ") + today()},
        {QStringLiteral("_@ZAMKNIJ#"), QStringLiteral("1")},
        {QStringLiteral("_@WARUNEK#1"),
         QStringLiteral(" data_biezaca_zgl = CDATE('") + today() + QStringLiteral("') ")}};
    EXPECT_EQ(shown[0], expected);
    // The condition handed to the list is also run as a statement, which proves that the database
    // accepts it and that it picks the two requests of today, not the old one.
    EXPECT_EQ(one(QStringLiteral("select count(*) from zgloszenie where ") +
                  expected.at(QStringLiteral("_@WARUNEK#1"))),
              QStringLiteral("2"));

    // Without the change right "L" no list at login.
    makeForm();
    ASSERT_TRUE(loginAs(QStringLiteral("bez"), QStringLiteral("b")));
    // Two requests for today are still there, so the count would allow the list; the size stays at
    // 1 because this user lacks the right.
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(LoginTest, MessagesButtonShowsTheUnreadCount) {
    struct Case {
        bool counter;
        int unread;
        QString caption;
        bool bold;
    };
    // A count of 0, a count of -1 (could not be read) and no counting service at all give the same
    // plain caption; a positive count adds a second line and bold type.
    const Case cases[] = {
        {true, 3, QStringLiteral("Wiadomości\n (3)"), true},
        {true, 0, QStringLiteral("Wiadomości"), false},
        {true, -1, QStringLiteral("Wiadomości"), false},
        {false, 0, QStringLiteral("Wiadomości"), false},
    };
    for (const Case& c : cases) {
        if (c.counter) {
            const int unread = c.unread;
            core::ShellServices().CountUnreadMessages = [unread] { return unread; };
        } else {
            core::ShellServices().CountUnreadMessages = nullptr;
        }
        makeForm();
        ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), kAdminPassword));
        ASSERT_EQ(form->MessagesButton, form->bpMenu->button(20));
        EXPECT_EQ(form->MessagesButton->text(), c.caption);
        EXPECT_EQ(form->MessagesButton->font().bold(), c.bold);
    }
    // A count that cannot be read later leaves the one shown.
    core::ShellServices().CountUnreadMessages = [] { return 2; };
    // Sets the caption to 2 first, so that the following -1 has a shown count to preserve. At
    // login, with nothing shown yet, the same -1 leaves the plain caption.
    form->UpdateMessagesButton();
    core::ShellServices().CountUnreadMessages = [] { return -1; };
    form->UpdateMessagesButton();
    EXPECT_EQ(form->MessagesButton->text(), QStringLiteral("Wiadomości\n (2)"));
    core::ShellServices().CountUnreadMessages = nullptr;
}

TEST_F(LoginTest, AdministratorItemsFollowTheAdministratorFlag) {
    auto noop = [](core::TStringMap&, QWidget*) {};
    core::ShellServices().HistoryList = noop;
    core::ShellServices().ConfigurationEditor = noop;
    core::ShellServices().WarehousesList = noop;
    // The ordinary user gets a long row of rights letters, so that his disabled items can be put
    // down to his not being the administrator rather than to a missing letter.
    addUser(QStringLiteral("jan"), QStringLiteral("j"),
            QStringLiteral("MPNWRKOZDSJBGATLXCEFHIUVYQ123"));
    for (const bool admin : {true, false}) {
        makeForm();
        // Before the login the item is disabled in both rounds, so the enabled state seen
        // afterwards is the work of the login.
        EXPECT_FALSE(form->Historia1->isEnabled());
        ASSERT_TRUE(admin ? loginAs(QStringLiteral("ADMINISTRATOR"), kAdminPassword)
                          : loginAs(QStringLiteral("jan"), QStringLiteral("j")));
        EXPECT_EQ(form->Historia1->isEnabled(), admin);
        EXPECT_EQ(form->Konfiguracjaprogramu1->isEnabled(), admin);
        EXPECT_EQ(form->Magazyny1->isEnabled(), admin);
    }
}

TEST_F(LoginTest, LoggedInUsersItemOpensTheListOfLoggedInUsers) {
    core::TStringMap received;
    QWidget* owner = nullptr;
    makeForm();
    EXPECT_FALSE(form->miZalogowaniUzt->isEnabled());
    // The service is set after the form was made but before the login, and the item is enabled
    // afterwards, so its state is worked out again at the login.
    core::ShellServices().LoggedInUsersList = [&](core::TStringMap& params, QWidget* o) {
        received = params;
        owner = o;
    };
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), kAdminPassword));
    ASSERT_TRUE(form->miZalogowaniUzt->isEnabled());
    form->miZalogowaniUzt->trigger();
    EXPECT_EQ(owner, form.get());
    EXPECT_EQ(received.at(QStringLiteral("_@TITLE#")), QStringLiteral(" ZALOGOWANI UŻYTKOWNICY "));
    const QString condition = received.at(QStringLiteral("_@WARUNEK#1"));
    EXPECT_EQ(condition, QStringLiteral("zalogowany = true"));
    // Runs the condition against the query the list is meant for. It finds the administrator
    // because his login has just set the flag.
    EXPECT_EQ(one(QStringLiteral("select login_uzy from quzytkownicy where ") + condition),
              QStringLiteral("ADMINISTRATOR"));
}

}  // namespace

// A login whose reads are refused (another program holds the database from before the
// password check, or takes it between the check and the read of the user's row) tells the
// busy sentence instead of a wrong password, after the box of the row when that read
// failed; writes nothing, does not go on, and shows the dialog again. Once the lock is gone
// the same login works.
TEST_F(LoginTest, ALockedDatabaseIsToldAsBusyNotAsAWrongPassword) {
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    platform::db::Connection other;
    // The exclusive transaction on a second connection keeps the program's connection from
    // reading. It lasts until other.close(), so the lambda opens the connection anew for each
    // case.
    const auto lock = [&] {
        other.open(path);
        other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
    };
    // Takes the lock when the read of the user's row starts (after the password check).
    struct LockOnRowRead {
        std::function<void()> lock;
        bool taken = false;
        // SQLite calls this through a plain function pointer, hence a static method with the
        // object passed as context. For a statement event the last argument is the SQL text.
        static int trace(unsigned, void* context, void*, void* sql) {
            auto* self = static_cast<LockOnRowRead*>(context);
            const QString text = QString::fromUtf8(static_cast<const char*>(sql));
            // The row's read is recognised by two pieces of its text, so rewording that statement
            // in the program means changing them here. "taken" stops a second lock, as the other
            // connection cannot begin a transaction inside its own.
            if (!self->taken && text.contains(QStringLiteral("select *"), Qt::CaseInsensitive) &&
                text.contains(QStringLiteral("id_uzy ="), Qt::CaseInsensitive)) {
                self->taken = true;
                self->lock();
            }
            return 0;
        }
    } onRowRead{lock};
    const struct {
        const char* what;
        bool beforeCheck;
        QStringList boxes;  // the boxes before the busy sentence
    } cases[] = {
        {"the password check", true, {}},
        {"the user's row", false, {QStringLiteral("Bład pobierania danych o uzytkowniku!")}},
    };
    const QString stored = QStringLiteral(
        "select ostatnie_logowanie_uzy, zalogowany from uzytkownicy where login_uzy = "
        "'ADMINISTRATOR'");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Read before the lock is taken, as this connection could not read it later; compared
        // after the release to show that the refused login wrote neither column.
        const QString before = one(stored);
        db().setBusyTimeout(200);
        platform::db::forgetBusyWait();
        alerts.clear();
        messages.clear();
        shownLogin.clear();
        // In the first case the database is locked before the form is even made; in the second the
        // trace waits for the right statement and locks in the middle of the login.
        if (c.beforeCheck)
            lock();
        else
            sqlite3_trace_v2(db().handle(), SQLITE_TRACE_STMT, &LockOnRowRead::trace, &onRowRead);
        makeForm();
        typeLogin(QStringLiteral("ADMINISTRATOR"), kAdminPassword);
        cancelLogin();
        EXPECT_FALSE(form->Login());
        // Tracing is switched off before the checks, so that statements run later do not reach the
        // callback and its local object.
        sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
        // In the second case this makes sure that the lock really came from the row's read and
        // that the case tested what it names.
        EXPECT_TRUE(c.beforeCheck || onRowRead.taken);
        EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
        EXPECT_EQ(retryQuestions(), 0);
        EXPECT_EQ(messages, c.boxes);
        EXPECT_EQ(shownLogin.size(), 2);
        EXPECT_TRUE(form->UserId.isEmpty());

        // Closing the second connection ends its transaction and with it the lock; the stored
        // values can be read from here on.
        other.close();
        EXPECT_EQ(one(stored), before);
        platform::db::forgetBusyWait();
        alerts.clear();
        EXPECT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), kAdminPassword));
        EXPECT_TRUE(alerts.empty());
        // Takes back the mark of the successful login, so that the next case starts with a user
        // who is not logged in.
        form->SetLoggedIn(false);
    }
}

// A database the program may only read is said once after the login, before any write;
// the login goes on without its writes (no SQL box).
TEST_F(LoginTest, AReadOnlyDatabaseIsSaidOnceAtTheLogin) {
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    // The content of the file is kept to be compared at the end. If it could not be opened the
    // array is empty, and the comparison with a database file would fail.
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    db().open(path, false, true);
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), kAdminPassword));
    // Logging out would normally write the flag too. Done before the count of alerts, it shows
    // that this step adds no second notice.
    form->SetLoggedIn(false);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].text.contains(QStringLiteral("tylko do odczytu")))
        << alerts[0].text.toStdString();
    // The path may appear with forward slashes or with the platform's own separators, so either
    // form is accepted.
    EXPECT_TRUE(alerts[0].text.contains(path) ||
                alerts[0].text.contains(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" / ").toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comparing every byte shows that neither the login nor the logout changed the file, whatever
    // table a write might have gone to.
    EXPECT_EQ(file.readAll(), before);
}
