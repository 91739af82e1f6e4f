// The rights letters, the checks on them, the administrator password dialog and the
// machines condition of the logged-in user.
#include <QAction>
#include <QPointer>

#include "core/AdminLoginFormUnit.h"
#include "core/NoRowCondition.h"
#include "core/UserSession.h"
#include "core/uConst.h"
#include "platform/controls/XEdit.h"
#include "platform/db/BusyFailures.h"
#include "platform/files/IniFile.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/SideButtonPanel.h"
#include "tests/support/DamagedPages.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/FindChild.h"
#include "tests/support/ShellTestFixture.h"

namespace {

using shelltest::kAdminPassword;

// Tests what a user may see and do in the main form, from the rights letters up to the restriction
// of lists to one employee. The simpler tests put the letters straight into a form and ask it, or
// let ApplyRights turn them into buttons and menu items. The others add user rows, log in and then
// read the outcome, with the modal password dialog answered by a script queued beforehand. The
// form, the recorded alerts and the database come from the fixture and are shared by the cases of
// a loop, so the loops make a new form for each case and clear the alerts where they count them.
class RightsTest : public shelltest::ShellTest {
protected:
    // Sets the letters without a login, so combinations can be tried with no user row. Buttons and
    // items follow them only once ApplyRights has run, which the caller does itself.
    core::TMainForm& formWithRights(const QString& rights, const QString& rights2 = QString()) {
        makeForm();
        form->RightsText = rights;
        form->RightsText2 = rights2;
        return *form;
    }

    // Indexes of the side buttons that are shown.
    QList<int> visibleButtons() {
        QList<int> shown;
        for (int i = 0; i < form->bpMenu->count(); ++i) {
            if (form->bpMenu->isButtonVisible(i))
                shown << i;
        }
        return shown;
    }

    // Indexes of the menu items that are enabled. It also expects every item to be visible: a
    // missing right greys a menu item but hides its side button.
    QList<int> enabledModuleItems() {
        QList<int> enabled;
        for (int i = 0; i < form->ModuleMenuItems.size(); ++i) {
            if (form->ModuleMenuItems[i]->isEnabled())
                enabled << i;
            EXPECT_TRUE(form->ModuleMenuItems[i]->isVisible()) << i;
        }
        return enabled;
    }

    // Scripts the administrator dialog: the password typed and "&Loguj" pressed.
    void typeAdminPassword(const QString& password) {
        // Has to be queued before AskAdminPassword is called, because that call returns only when
        // the dialog is finished. The password is captured by value since the script runs after
        // this function has returned.
        dialogs.next([password](QDialog* dialog) {
            auto* edit = zelmtest::child<TXEdit>(dialog, "editHASLO");
            edit->setText(password);
            zelmtest::child<QAbstractButton>(dialog, "sbOK")->click();
        });
    }
};

TEST_F(RightsTest, ChangeRightNeedsTheUpperCaseLetterReadRightEitherCase) {
    struct Case {
        const char* rights;
        const char* rights2;
        const char* code;
        bool change;  // HasModuleRight
        bool see;     // CanSeeModule of the code's first letter
    };
    // A one-letter code is looked up in the first string, a longer one in the second: "Ax" is
    // refused with "Aa" in the first and granted with "A" in the second, while plain "A" gains
    // nothing from the second. The case of the code does not matter but that of the right does, so
    // "m" lets the user see M and not change it. A digit has no case, so "9" gives both. An empty
    // code is refused whatever the rights.
    const Case cases[] = {
        {"Mm", "", "M", true, true},  {"Mm", "", "m", true, true},   {"m", "", "M", false, true},
        {"m", "", "m", false, true},  {"Aa", "", "A", true, true},   {"Aa", "", "Ax", false, true},
        {"", "A", "Ax", true, false}, {"", "A", "A", false, false},  {"9", "", "9", true, true},
        {"M", "", "9", false, false}, {"MPN", "", "", false, false}, {"pn", "", "P", false, true},
    };
    for (const Case& c : cases) {
        core::TMainForm& f =
            formWithRights(QString::fromLatin1(c.rights), QString::fromLatin1(c.rights2));
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(f.HasModuleRight(code), c.change)
            << c.rights << " / " << c.rights2 << " " << c.code;
        // Only the first letter is asked about, and only the first string answers: with "A" in the
        // second alone, "Ax" may be changed although module A is not seen.
        EXPECT_EQ(f.CanSeeModule(code.left(1)), c.see) << c.rights << " " << c.code;
    }
}

TEST_F(RightsTest, CheckModuleRightWarnsNamingTheModuleOrWithTheCallersText) {
    const QString general =
        QStringLiteral("Nie można wykonać tej operacji! \n\nWymagane są uprawnienia dla modułu:\n");
    struct Case {
        const char* rights;
        const char* code;
        QString message;
        bool useMessage;
        bool allowed;
        QString expected;  // text of the warning; empty when none
    };
    // The caller's text replaces the general one only when the flag is set: for "9" the same
    // message is shown with true and ignored with false. A code without a module name, such as "9"
    // or "Ax", leaves the general text ending after its colon. "M" and "m" name the same module,
    // and holding only the small letter still brings the warning. When the right is there, nothing
    // is shown even if a text was passed.
    const Case cases[] = {
        {"Mm", "M", QString(), false, true, QString()},
        {"m", "M", QString(), false, false, general + QStringLiteral("MASZYNY")},
        {"m", "m", QString(), false, false, general + QStringLiteral("MASZYNY")},
        {"o", "O", QString(), false, false, general + QStringLiteral("POWIADOMIENIA")},
        {"r", "R", QString(), false, false, general + QStringLiteral("PRZEGLĄDY")},
        {"", "u", QString(), false, false, general + QStringLiteral("LINIE PRODUKCUJNE")},
        {"", "7", QString(), false, false, general + QStringLiteral("WIADOMOŚCI")},
        {"", "L", QString(), false, false, general + QStringLiteral("ZGŁOSZENIA")},
        {"M", "9", core::NoDeleteRightMessage, true, false, core::NoDeleteRightMessage},
        {"M", "9", core::NoDeleteRightMessage, false, false, general},
        {"", "Ax", QString(), false, false, general},
        {"M9", "9", core::NoDeleteRightMessage, true, true, QString()},
    };
    for (const Case& c : cases) {
        alerts.clear();
        core::TMainForm& f = formWithRights(QString::fromLatin1(c.rights));
        EXPECT_EQ(f.CheckModuleRight(QString::fromLatin1(c.code), c.message, c.useMessage),
                  c.allowed)
            << c.rights << " " << c.code;
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(alerts.empty()) << c.rights << " " << c.code;
        } else {
            // Stops the test here if the count is wrong, because the next lines read alerts[0],
            // which must exist.
            ASSERT_EQ(alerts.size(), 1u) << c.rights << " " << c.code;
            EXPECT_EQ(alerts[0].kind, core::AlertWarning);
            EXPECT_EQ(alerts[0].text, c.expected);
        }
    }
}

TEST_F(RightsTest, ApplyRightsShowsButtonsAndEnablesItemsByEitherCase) {
    struct Case {
        const char* rights;
        QList<int> modules;  // buttons shown and items enabled, besides the exit button
    };
    // Either case of a letter is enough here, unlike for changing: "Mm" and "m" both give index 0.
    // The expected lists are ascending because the helpers walk the indexes upwards, whatever the
    // order of the letters. The letters of "BLEFHIQY13458" have no button or item, so they give an
    // empty list, and the full set still ends at 20.
    const Case cases[] = {
        {"", {}},
        {"Mm", {0}},
        {"m", {0}},
        {"mNp", {0, 1, 2}},
        {"ZDSA", {7, 8, 9, 12}},
        {"2", {18}},
        {"67", {19, 20}},
        {"oa", {6, 12}},
        {"BLEFHIQY13458", {}},
        {"MPNWRKOZDSJBGATLXCEFHIUVYQ12345679",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
    };
    for (const Case& c : cases) {
        formWithRights(QString::fromLatin1(c.rights)).ApplyRights();
        EXPECT_EQ(enabledModuleItems(), c.modules) << c.rights;
        // Index 21 is the exit button, which stays shown even for a user with no rights. It has no
        // entry among the module items, hence the different lists.
        EXPECT_EQ(visibleButtons(), c.modules + QList<int>{21}) << c.rights;
    }
}

TEST_F(RightsTest, AUserWithFewerRightsSeesFewerButtonsAfterLogin) {
    // The row must be there before the window is shown, since start-up logs in with the name and
    // password from the arguments. "gGm" holds both cases of one letter and the small one of
    // another, which makes two modules: 11 and 0.
    addUser(QStringLiteral("magazynier"), QStringLiteral("mag"), QStringLiteral("gGm"));
    // The whole start-up: showing the window runs it.
    makeForm({QStringLiteral("-nlp"), QStringLiteral("-u"), QStringLiteral("magazynier"),
              QStringLiteral("-p"), QStringLiteral("mag"), QStringLiteral("-nopopups")})
        .show();
    QApplication::processEvents();
    ASSERT_EQ(form->UserLogin, QStringLiteral("magazynier"));
    EXPECT_EQ(visibleButtons(), (QList<int>{0, 11, 21}));
    EXPECT_EQ(enabledModuleItems(), (QList<int>{0, 11}));
    // Visible buttons close up at the top of the panel.
    EXPECT_LT(form->bpMenu->button(11)->y(), form->bpMenu->button(21)->y());
    // The steps are equal although ten buttons are hidden between 0 and 11 and nine between 11 and
    // 21; space kept for hidden ones would make the steps differ.
    EXPECT_EQ(form->bpMenu->button(11)->y() - form->bpMenu->button(0)->y(),
              form->bpMenu->button(21)->y() - form->bpMenu->button(11)->y());
}

TEST_F(RightsTest, IsAdminWarnsOnlyWhenAskedTo) {
    core::TMainForm& f = formWithRights(QStringLiteral("M"));
    EXPECT_FALSE(f.IsAdmin(false));
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(f.IsAdmin(true));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertWarning);
    EXPECT_EQ(alerts[0].text, QStringLiteral(" Tylko administrator może wykonać tą operację!"));
    alerts.clear();
    // This flag alone decides: the rights letters are still "M", which was not enough above.
    f.IsAdminUser = true;
    EXPECT_TRUE(f.IsAdmin(true));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(RightsTest, AdministratorPasswordIsCheckedAgainstTheStoredHashes) {
    addUser(QStringLiteral("kierownik"), QStringLiteral("Kier-1"), QStringLiteral("M"), QString(),
            true);
    addUser(QStringLiteral("jan"), QStringLiteral("Jan-1"), QStringLiteral("M"));
    addUser(QStringLiteral("drugi"), QStringLiteral("Drugi-1"), QStringLiteral("M"), QString(),
            true);
    struct Case {
        const char* user;
        const char* userPassword;
        QString typed;
        bool accepted;
    };
    // Two passwords are accepted: that of the logged-in user if he is an administrator, and
    // kAdminPassword whoever is logged in. Another administrator's password is refused, so
    // "Drugi-1" fails for kierownik, and so is an ordinary user's own, as "Jan-1" for jan. Spaces
    // around the typed text are dropped, while upper and lower case must match. The last row, with
    // its quotes, is just one more wrong password.
    const Case cases[] = {
        {"kierownik", "Kier-1", QStringLiteral("Kier-1"), true},
        {"kierownik", "Kier-1", QStringLiteral("  Kier-1  "), true},
        {"kierownik", "Kier-1", QStringLiteral("KIER-1"), false},
        {"kierownik", "Kier-1", QStringLiteral("Drugi-1"), false},
        {"kierownik", "Kier-1", QStringLiteral("Jan-1"), false},
        {"kierownik", "Kier-1", kAdminPassword, true},
        {"jan", "Jan-1", QStringLiteral("Jan-1"), false},
        {"jan", "Jan-1", kAdminPassword, true},
        {"jan", "Jan-1", QStringLiteral("' OR '1'='1"), false},
    };
    for (const Case& c : cases) {
        makeForm();
        ASSERT_TRUE(loginAs(QString::fromLatin1(c.user), QString::fromLatin1(c.userPassword)));
        // Cleared after the login, so that only what the password question shows is counted.
        alerts.clear();
        typeAdminPassword(c.typed);
        EXPECT_EQ(form->AskAdminPassword(), c.accepted) << c.user << " " << c.typed.toStdString();
        if (c.accepted) {
            EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('|')).toStdString();
        } else {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].kind, core::AlertError);
            EXPECT_EQ(alerts[0].text, QStringLiteral("Niepoprawne hasło!"));
        }
    }
}

TEST_F(RightsTest, ServiceAccountCountsOnlyWhenItsRowExists) {
    addUser(QStringLiteral("jan"), QStringLiteral("Jan-1"), QStringLiteral("M"));
    ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Jan-1")));
    typeAdminPassword(QStringLiteral("Serwis-9"));
    EXPECT_FALSE(form->AskAdminPassword());

    // The row has neither rights nor the administrator flag; its login is what makes the password
    // count. The row is looked up when the password is asked for, since jan does not log in again
    // in between.
    addUser(QStringLiteral("_Q_R_S_T_"), QStringLiteral("Serwis-9"), QString());
    typeAdminPassword(QStringLiteral("Serwis-9"));
    EXPECT_TRUE(form->AskAdminPassword());

    // The service login is fixed: a user who names their own login in the settings file,
    // which anyone can write, gains nothing by it.
    platform::files::TIniFile(home.file(QStringLiteral("data/zelm.ini")))
        .WriteString(QStringLiteral("Serwis"), QStringLiteral("login"), QStringLiteral("jan"));
    typeAdminPassword(QStringLiteral("Jan-1"));
    EXPECT_FALSE(form->AskAdminPassword());
    // The setting must not displace the fixed login either, so its password is tried again after
    // jan's was refused.
    typeAdminPassword(QStringLiteral("Serwis-9"));
    EXPECT_TRUE(form->AskAdminPassword());
}

TEST_F(RightsTest, EmptyAdministratorPasswordKeepsTheDialogOpen) {
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), kAdminPassword));
    bool stayedOpen = false;
    dialogs.next([&stayedOpen](QDialog* dialog) {
        // Three spaces and not an empty text: the box counts as empty once they are trimmed.
        zelmtest::child<TXEdit>(dialog, "editHASLO")->setText(QStringLiteral("   "));
        zelmtest::child<QAbstractButton>(dialog, "sbOK")->click();
        // Has to be read between the press and Esc, because Esc closes the dialog and would hide
        // whether the press had done so.
        stayedOpen = dialog->isVisible();
        // Esc presses "&Anuluj".
        sendKey(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(form->AskAdminPassword());
    EXPECT_TRUE(stayedOpen);
    // Exactly one alert: the empty field is told once and cancelling adds nothing.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertError);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Pole 'HASŁO' nie może być puste!"));
}

TEST_F(RightsTest, AdministratorDialogLeavesRoomForItsWholeTitle) {
    core::TAdminLoginForm dialog;
    // Gives the dialog the size its layout asks for without showing it; the widths below are only
    // meaningful after this.
    dialog.adjustSize();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Logowanie Administratora"));
    EXPECT_GE(dialog.width(), platform::ui::titleBarWidth(&dialog));
    EXPECT_GE(dialog.lblHeader->width(), dialog.lblHeader->sizeHint().width());
}

TEST_F(RightsTest, EnterInThePasswordBoxPressesLoguj) {
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), kAdminPassword));
    dialogs.next([](QDialog* dialog) {
        auto* edit = zelmtest::child<TXEdit>(dialog, "editHASLO");
        edit->setText(kAdminPassword);
        // Sent to the edit and not to the dialog, as when the user types there. The answer true
        // below shows that the typed password was really submitted and checked.
        sendKey(edit, Qt::Key_Return, QStringLiteral("\r"));
    });
    EXPECT_TRUE(form->AskAdminPassword());
}

// Whom a user's lists are restricted to is what the login read: the machines of his employee
// with the flag set, the warehouses of his employee with or without it, nothing for another
// user; the condition names the employee's machines.
TEST_F(RightsTest, TheLoginDecidesWhomTheListsAreRestrictedTo) {
    struct Case {
        int employee;
        bool onlyMachines;
        QString machines;
        QString warehousesOf;
    };
    // The flag matters for machines only: employee 12 without it gets no machine condition but is
    // still held to his own warehouses. With employee 0 no one is linked, so even a set flag
    // restricts nothing.
    const Case cases[] = {
        {12, true,
         QStringLiteral(" id_mas IN ( select id_mas_p2m from pra2mas where id_pra_p2m = 12 ) "),
         QStringLiteral("12")},
        {12, false, QString(), QStringLiteral("12")},
        {0, true, QString(), QString()},
        {0, false, QString(), QString()},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The rows of earlier cases stay in the database, so each case needs a login of its own:
        // u1 to u4.
        const QString login = QStringLiteral("u%1").arg(++n);
        addUser(login, QStringLiteral("x"), QStringLiteral("M"), QString(), false, c.employee,
                c.onlyMachines);
        makeForm();
        ASSERT_TRUE(loginAs(login, QStringLiteral("x")));
        EXPECT_EQ(core::UserMachinesCondition(QStringLiteral("t"), QStringLiteral("id_mas")),
                  c.machines)
            << n;
        const core::UserRestriction warehouses =
            core::ReadUserRestriction(core::RestrictedTo::Warehouses, QStringLiteral("t"));
        EXPECT_EQ(warehouses.Applies, !c.warehousesOf.isEmpty()) << n;
        EXPECT_EQ(warehouses.Employee, c.warehousesOf) << n;
    }
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(alerts.empty());
}

// Another workstation changes the restricted user's row while he works: a later read only
// narrows. His row, or its employee link, gone or another restricts every list to nothing,
// told once per action; a cleared flag leaves him restricted as he logged in; a user who
// logged in free of a restriction stays free (his row is not read). A row the login did not
// find restricts to nothing too, and a read that fails throws, telling nothing.
TEST_F(RightsTest, ALaterReadOfTheUsersRowOnlyNarrowsTheRestriction) {
    const QString jan = QString::number(addUser(QStringLiteral("jan"), QStringLiteral("x"),
                                                QStringLiteral("M"), QString(), false, 12, true));
    const QString ola = QString::number(addUser(QStringLiteral("ola"), QStringLiteral("x"),
                                                QStringLiteral("M"), QString(), false, 0, false));
    const QString own =
        QStringLiteral(" id_mas IN ( select id_mas_p2m from pra2mas where id_pra_p2m = 12 ) ");
    const QString changed = core::UserChangedMessage(QStringLiteral("jan"));
    struct Case {
        const char* what;
        QString user;
        QString change;  // the other workstation's statement
        QString machines;
        QString warehousesOf;  // empty with warehouses: nothing
        bool told;
    };
    // The first place takes the assignments and the second the id of the row, as addUser returned
    // it.
    const QString set = QStringLiteral("update uzytkownicy set %1 where id_uzy = %2");
    // An empty warehousesOf has two meanings here, told apart by the user: for jan it means no
    // warehouse at all, for ola no restriction. Clearing the flag changes nothing for jan, because
    // what the login read still holds, whereas employee 13 in place of 12 does not widen or move
    // his lists but empties them.
    const Case cases[] = {
        {"unchanged", jan, QString(), own, QStringLiteral("12"), false},
        {"the flag cleared", jan, set.arg(QStringLiteral("tylko_maszyny_pra_uzt = false"), jan),
         own, QStringLiteral("12"), false},
        {"the employee link removed", jan, set.arg(QStringLiteral("id_prc_uzt = NULL"), jan),
         core::NoRowCondition, QString(), true},
        {"another employee linked", jan, set.arg(QStringLiteral("id_prc_uzt = 13"), jan),
         core::NoRowCondition, QString(), true},
        {"the row deleted", jan, QStringLiteral("delete from uzytkownicy where id_uzy = ") + jan,
         core::NoRowCondition, QString(), true},
        {"a free user linked to an employee", ola,
         set.arg(QStringLiteral("id_prc_uzt = 12, tylko_maszyny_pra_uzt = true"), ola), QString(),
         QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file as it was before the change, put back at the end of the case; otherwise a
        // deleted row would be missing for the next login.
        const QByteArray before = zelmtest::FileBytes(db().path());
        makeForm();
        ASSERT_TRUE(loginAs(c.user == jan ? QStringLiteral("jan") : QStringLiteral("ola"),
                            QStringLiteral("x")));
        if (!c.change.isEmpty()) {
            // Runs after the login on a connection of its own, so the login has read the old row
            // and the lists below meet the new one.
            platform::db::Connection other;
            other.open(db().path());
            other.execute(c.change);
        }
        alerts.clear();
        // Starts a new action. It is not called again between the two reads that follow, so
        // together they may tell the change only once; the call further down starts the next
        // action, where it is told again.
        platform::db::forgetBusyWait();
        // Two lists read in one action, then one in the next.
        EXPECT_EQ(core::UserMachinesCondition(QStringLiteral("t"), QStringLiteral("id_mas")),
                  c.machines);
        const core::UserRestriction warehouses =
            core::ReadUserRestriction(core::RestrictedTo::Warehouses, QStringLiteral("t"));
        // Applies must stay true for jan even when his row is gone. An empty employee with Applies
        // true gives him nothing, while Applies false would open all the warehouses to him.
        EXPECT_EQ(warehouses.Applies, c.user == jan);
        EXPECT_EQ(warehouses.Employee, c.warehousesOf);
        EXPECT_EQ(alertTexts(), c.told ? QStringList{changed} : QStringList());
        alerts.clear();
        platform::db::forgetBusyWait();
        // The condition itself was checked above; this read is made only for the message it brings
        // in the new action.
        core::UserMachinesCondition(QStringLiteral("t"), QStringLiteral("id_mas"));
        EXPECT_EQ(alertTexts(), c.told ? QStringList{changed} : QStringList());
        // The form goes before the database file is rewritten, so that no form of this case is
        // left working on replaced contents.
        form.reset();
        zelmtest::RewriteFile(db(), before);
    }

    // The login found no row of his.
    makeForm();
    ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("x")));
    // Replaces what the login stored with an empty value, as if it had found no row. That must not
    // pass for a user without restrictions like ola: the result is no rows and the message,
    // although jan's row is in the table again.
    core::SetLoginRestriction({});
    alerts.clear();
    EXPECT_EQ(core::UserMachinesCondition(QStringLiteral("t"), QStringLiteral("id_mas")),
              core::NoRowCondition);
    EXPECT_EQ(alertTexts(), QStringList{changed});

    // His row not read: thrown, told by whoever read the list; nothing told here.
    makeForm();
    // Logs in before any fault is brought on, since the login needs the same table that the faults
    // make unreadable.
    ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("x")));
    // Declared outside the loop because the faults are built with it and it has to live as long as
    // they do.
    platform::db::Connection other;
    for (const zelmtest::DatabaseFault& f : zelmtest::LockedAndDamagedFaults(
             db(), other, home.file(QStringLiteral("db/maszyny.mdb")), "UZYTKOWNICY")) {
        SCOPED_TRACE(f.what);
        zelmtest::BringOn(f, *this);
        // A failed read must not be taken for a missing row: it throws and does not return
        // NoRowCondition, so the caller can tell an error from an empty list.
        EXPECT_THROW(core::UserMachinesCondition(QStringLiteral("t"), QStringLiteral("id_mas")),
                     platform::db::DbError);
        EXPECT_THROW(core::ReadUserRestriction(core::RestrictedTo::Warehouses, QStringLiteral("t")),
                     platform::db::DbError);
        // Undone before the next fault is brought on, and after the last one so that the read
        // below the loop finds a working database.
        f.cure();
        EXPECT_TRUE(alerts.empty());
    }
    // The same login gets its own condition again once the row can be read: the failures have not
    // narrowed the restriction for good.
    EXPECT_EQ(core::UserMachinesCondition(QStringLiteral("t"), QStringLiteral("id_mas")), own);
}

}  // namespace
