// User administration: the rights texts through the check boxes, the administrator flag,
// passwords (typed masked, stored as hashes, kept when left empty), unique logins, the
// logged-in user's own rights applied at once, deletes, and the users list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <algorithm>

#include "admin/AdminRegistration.h"
#include "admin/TfmUztLst.h"
#include "admin/TfrUztEdc.h"
#include "core/DatabaseBusy.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "framework/uInterface.h"
#include "framework/uxfrListaWyboru.h"
#include "platform/controls/XEdit.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/StatementFaults.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/FindChild.h"
#include "tests/support/ShellTestFixture.h"

namespace {

using core::TStringMap;

// Rights texts are compared as sets of letters, so the order in which the editor writes them does
// not matter. The by-value copy is sorted in place: "mM" and "Mm" both become "Mm". A letter
// stored twice still shows, since sorting removes nothing.
QString sorted(QString text) {
    std::sort(text.begin(), text.end());
    return text;
}

// Fixture for the user editor and the users list. The tests act through the dialog and then read
// the UZYTKOWNICY row back with column(), so they check what was stored and not what the editor
// believes it stored.
class UserAdminTest : public shelltest::ShellTest {
protected:
    // Opens the editor on id and hands it to script before it is closed; the result id.
    int runEditor(const QString& id, const std::function<void(TfrUztEdc&)>& script) {
        // The script has to be queued before the editor is opened, because EdcSimple returns only
        // once the dialog has been closed. A script must therefore end by clicking sbOK or
        // sbAnuluj.
        dialogs.next([&](QDialog* dialog) {
            auto* editor = qobject_cast<TfrUztEdc*>(dialog);
            // A failed ASSERT leaves this lambda only: the script is skipped for a dialog of
            // another type, while runEditor itself goes on.
            ASSERT_NE(editor, nullptr);
            script(*editor);
        });
        // The map goes in empty and is dropped afterwards; the tests use nothing but the id.
        TStringMap map;
        return Interface::EdcSimple<TfrUztEdc>(id, &map, nullptr);
    }
    // Reads one field of one user as text. The name goes into the statement as it stands, so pass
    // a plain column name. A user who does not exist gives "<no row>", which the delete tests rely
    // on.
    QString column(const QString& name, int id) {
        return one(QStringLiteral("select ") + name +
                   QStringLiteral(" from UZYTKOWNICY where ID_UZY = ") + QString::number(id));
    }
    // Finds a rights box by its object name. As the cases below show, "ckM" stands for the change
    // right "M", "ckPo" with a trailing o for the read right "p", and "ckAx" with a trailing x for
    // "A" of the second text.
    static QCheckBox* box(TfrUztEdc& editor, const char* name) {
        return zelmtest::child<QCheckBox>(editor.paClient, name);
    }
};

TEST_F(UserAdminTest, TickedBoxesBuildTheRightsTexts) {
    // The clicks are made in the order given, on a new user with no box ticked. The first rights
    // text is compared sorted, the second exactly as stored.
    struct Case {
        const char* what;
        QStringList clicks;
        QString rights;
        QString rights2;
    };
    // In the third case the click on ckN ticks both N and n; the click on ckNo then takes n away,
    // and N has to go with it, since a change right without its read right is not kept. Both texts
    // end up empty.
    const std::vector<Case> cases = {
        {"change right ticks its read right", {"ckM"}, "Mm", ""},
        {"read right alone", {"ckPo"}, "p", ""},
        {"unticking the read right unticks the change right", {"ckN", "ckNo"}, "", ""},
        {"single module right", {"ckZ"}, "Z", ""},
        {"digit permission", {"ck9o"}, "9", ""},
        {"second text only", {"ckAx"}, "", "A"},
        {"leasing beside the group", {"ckV"}, "Vv", ""},
    };
    // The users of earlier cases stay in the table and logins must be unique, so the counter gives
    // user1, user2 and so on.
    int n = 0;
    for (const Case& c : cases) {
        const QString login = QStringLiteral("user%1").arg(++n);
        // The id "0" opens the editor for a new user, and the result is the id of the row it
        // inserted.
        const int id = runEditor(QStringLiteral("0"), [&](TfrUztEdc& e) {
            e.editLogin->setText(login);
            e.editHaslo->setText(QStringLiteral("tajne"));
            for (const QString& name : c.clicks) {
                QCheckBox* b = zelmtest::child<QCheckBox>(e.paClient, name);
                // click() sends the clicked signal as a user's click does; setChecked() would not,
                // and rules tied to that signal would not run.
                b->click();
            }
            e.sbOK->click();
        });
        // Stops here when nothing was saved, as the column reads below need an existing row.
        ASSERT_GT(id, 0) << c.what;
        EXPECT_EQ(sorted(column(QStringLiteral("MODULY_UZY"), id)), sorted(c.rights)) << c.what;
        EXPECT_EQ(column(QStringLiteral("MODULY_UZY2"), id), c.rights2) << c.what;
        // Level 1 is what a user saved without the administrator box gets; an administrator gets
        // 3, as AdministratorGetsEveryRightAndLevelThree checks.
        EXPECT_EQ(column(QStringLiteral("ID_PRZ_UZY"), id), QStringLiteral("1")) << c.what;
    }
}

TEST_F(UserAdminTest, StoredRightsShowInTheBoxesAndSaveBackUnchanged) {
    // The text mixes pairs (Mm, Pp, Gg), a single letter (Z) and digits (1379), and leaves N out,
    // so that both ticked and unticked boxes can be checked.
    const QString rights = QStringLiteral("MmPpZGg1379");
    const int id =
        addUser(QStringLiteral("jan"), QStringLiteral("stare"), rights, QStringLiteral("A"));
    // Taken before the editor opens, so that the comparison at the end shows whether the save
    // touched the stored password.
    const QString hash = column(QStringLiteral("HASLO_UZY"), id);
    runEditor(QString::number(id), [&](TfrUztEdc& e) {
        EXPECT_TRUE(box(e, "ckM")->isChecked());
        EXPECT_TRUE(box(e, "ckGo")->isChecked());
        EXPECT_FALSE(box(e, "ckN")->isChecked());
        EXPECT_TRUE(box(e, "ckAx")->isChecked());
        EXPECT_FALSE(box(e, "ckA")->isChecked());  // "A" of the second text is not analyses
        // A letter that has no box gives null instead of some other box.
        EXPECT_EQ(e.FindRightsBox(QStringLiteral("e")), nullptr);
        EXPECT_TRUE(e.editHaslo->text().isEmpty());  // the hash is never shown
        EXPECT_EQ(e.editHaslo->echoMode(), QLineEdit::Password);
        e.sbOK->click();
    });
    EXPECT_EQ(sorted(column(QStringLiteral("MODULY_UZY"), id)), sorted(rights));
    EXPECT_EQ(column(QStringLiteral("MODULY_UZY2"), id), QStringLiteral("A"));
    // An empty password box keeps the stored password.
    EXPECT_EQ(column(QStringLiteral("HASLO_UZY"), id), hash);
    // A save that did not touch the employee link must not create one.
    EXPECT_EQ(column(QStringLiteral("ID_PRC_UZT"), id), QString());
}

TEST_F(UserAdminTest, PasswordIsStoredAsHashAndLoginWithoutBlanks) {
    const int id = runEditor(QStringLiteral("0"), [&](TfrUztEdc& e) {
        // Both fields are typed with blanks around them. The checks below expect "nowak" exactly
        // and a password that verifies as "Sekret-1", so the outer blanks are dropped from the
        // password as well as from the login.
        e.editLogin->setText(QStringLiteral("  nowak  "));
        e.editHaslo->setText(QStringLiteral(" Sekret-1 "));
        e.sbOK->click();
    });
    ASSERT_GT(id, 0);
    EXPECT_EQ(column(QStringLiteral("LOGIN_UZY"), id), QStringLiteral("nowak"));
    const QString stored = column(QStringLiteral("HASLO_UZY"), id);
    // Shows that the plain text was not stored; the next check shows that what was stored still
    // belongs to the password.
    EXPECT_NE(stored, QStringLiteral("Sekret-1"));
    EXPECT_TRUE(core::VerifyPassword(stored, QStringLiteral("Sekret-1")));
    // A new password replaces it.
    runEditor(QString::number(id), [&](TfrUztEdc& e) {
        e.editHaslo->setText(QStringLiteral("Inne-2"));
        e.sbOK->click();
    });
    EXPECT_TRUE(
        core::VerifyPassword(column(QStringLiteral("HASLO_UZY"), id), QStringLiteral("Inne-2")));
    // Goes through the real login as well, so that the editor and the login are shown to agree on
    // the format of the hash.
    EXPECT_TRUE(loginAs(QStringLiteral("nowak"), QStringLiteral("Inne-2")));
}

TEST_F(UserAdminTest, ValidationRefusesMissingOrTakenLoginAndMissingPassword) {
    // The login is stored in mixed case so that " KOWALSKI " below tests trimming and case-blind
    // comparison together.
    const int existing = addUser(QStringLiteral("Kowalski"), QStringLiteral("x"), QString());
    struct Case {
        QString login;
        QString password;
        QString message;
    };
    // Each case breaks one rule and meets the others, so the message expected is the one for that
    // rule. The first has a password but a login of blanks, the second a login already taken, the
    // third a free login but a password of blanks.
    const std::vector<Case> cases = {
        {QStringLiteral("   "), QStringLiteral("a"),
         QStringLiteral("Proszę wpisać login użytkownika!")},
        {QStringLiteral(" KOWALSKI "), QStringLiteral("a"),
         QStringLiteral("Użytkownik o takim loginie już istnieje!")},
        {QStringLiteral("inny"), QStringLiteral("  "),
         QStringLiteral("Proszę wpisać hasło użytkownika!")},
    };
    for (const Case& c : cases) {
        // Without this, front() below would return the message of the previous case.
        alerts.clear();
        const int id = runEditor(QStringLiteral("0"), [&](TfrUztEdc& e) {
            e.editLogin->setText(c.login);
            e.editHaslo->setText(c.password);
            e.sbOK->click();
            // A refused save leaves the editor open for correction. It then has to be cancelled
            // here, or runEditor would not return.
            EXPECT_TRUE(e.isVisible()) << c.message.toStdString();
            e.sbAnuluj->click();
        });
        // A cancelled editor gives no positive id, which is how its callers tell it from a save.
        EXPECT_LE(id, 0);
        ASSERT_FALSE(alerts.empty());
        EXPECT_EQ(alerts.front().text, c.message);
        EXPECT_EQ(alerts.front().kind, core::AlertWarning);
    }
    // The user's own login passes when saved unchanged.
    EXPECT_EQ(runEditor(QString::number(existing), [](TfrUztEdc& e) { e.sbOK->click(); }),
              existing);
}

TEST_F(UserAdminTest, AdministratorGetsEveryRightAndLevelThree) {
    // The user starts with "8" alone, the one right that becoming an administrator takes away, so
    // the test sees a box being cleared as well as the others being ticked.
    const int id = addUser(QStringLiteral("szef"), QStringLiteral("x"), QStringLiteral("8"));
    runEditor(QString::number(id), [&](TfrUztEdc& e) {
        EXPECT_TRUE(box(e, "ck8o")->isChecked());
        e.ckAdmin->click();
        // Walks through all check boxes under paClient, so a rights box added later is covered
        // without a change here. The administrator and restriction boxes are left out because they
        // are not rights themselves.
        for (QCheckBox* b : e.paClient->findChildren<QCheckBox*>()) {
            if (b == e.ckAdmin || b == e.ckTylko)
                continue;
            if (b == box(e, "ck8o")) {
                EXPECT_FALSE(b->isChecked());
            } else {
                EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
            }
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        }
        // Taking the flag back frees the boxes but leaves them ticked: the earlier choice is not
        // restored, and the user keeps the rights until they are unticked by hand.
        e.ckAdmin->click();
        EXPECT_TRUE(box(e, "ckM")->isEnabled());
        EXPECT_TRUE(box(e, "ckM")->isChecked());
        // The third click sets the flag again (on, off, on), so the save below stores an
        // administrator.
        e.ckAdmin->click();
        e.sbOK->click();
    });
    EXPECT_EQ(column(QStringLiteral("ID_PRZ_UZY"), id), QStringLiteral("3"));
    // Full rights include the second text, whose letter comes from ckAx.
    EXPECT_EQ(column(QStringLiteral("MODULY_UZY2"), id), QStringLiteral("A"));
    EXPECT_FALSE(column(QStringLiteral("MODULY_UZY"), id).contains(QLatin1Char('8')));
    EXPECT_TRUE(column(QStringLiteral("MODULY_UZY"), id).contains(QLatin1Char('M')));
}

// The rule that drops "8" belongs to the click on either box and not to filling the editor from
// the row. Otherwise merely opening and saving such a user would change his rights.
TEST_F(UserAdminTest, ReporterOnlyRightSurvivesOpeningUntilAdminOrRestrictionIsClicked) {
    struct Case {
        const char* what;
        bool admin;
        bool onlyMachines;
    };
    // The third case has both flags set, and there the restriction box is the one clicked further
    // down.
    const Case cases[] = {
        {"administrator", true, false},
        {"restricted to the employee's machines", false, true},
        {"both", true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The stored text holds "8" together with the flags, a combination that clicking in the
        // editor would not produce, so it is written directly by addUser.
        const int id = addUser(QStringLiteral("zgl%1").arg(++n), QStringLiteral("x"),
                               QStringLiteral("Mm8"), QString(), c.admin, 0, c.onlyMachines);
        // Opened and saved unchanged: "8" stays.
        runEditor(QString::number(id), [&](TfrUztEdc& e) {
            EXPECT_TRUE(box(e, "ck8o")->isChecked()) << c.what;
            // The administrator flag alone locks the rights boxes; the restriction to the
            // employee's machines leaves them free.
            EXPECT_EQ(box(e, "ckM")->isEnabled(), !c.admin) << c.what;
            e.sbOK->click();
        });
        EXPECT_TRUE(column(QStringLiteral("MODULY_UZY"), id).contains(QLatin1Char('8'))) << c.what;
        // A click on either box, even one clicked back, drops it.
        runEditor(QString::number(id), [&](TfrUztEdc& e) {
            QCheckBox* clicked = c.onlyMachines ? e.ckTylko : e.ckAdmin;
            // Two clicks bring the box back to where it was, so the flags are saved as before and
            // the loss of "8" can come from nothing but the clicks.
            clicked->click();
            clicked->click();
            EXPECT_FALSE(box(e, "ck8o")->isChecked()) << c.what;
            e.sbOK->click();
        });
        EXPECT_FALSE(column(QStringLiteral("MODULY_UZY"), id).contains(QLatin1Char('8'))) << c.what;
    }
}

TEST_F(UserAdminTest, PasswordBoxesTakeEveryCharacter) {
    // Holds a quote, letters outside ASCII, a blank in the middle and signs such as # * [ ^, which
    // an input filter or a statement built from text could drop or change.
    const QString password = QStringLiteral("Hasło'1ż #*[^");
    const int id = runEditor(QStringLiteral("0"), [&](TfrUztEdc& e) {
        e.editLogin->setText(QStringLiteral("ola"));
        // Makes this user an administrator, which the administrator password question at the end
        // of the test needs.
        e.ckAdmin->click();
        typeText(e.editHaslo, password);
        // Checked before saving, so that a character lost while typing is told apart from one lost
        // in the hash.
        EXPECT_EQ(e.editHaslo->text(), password);
        e.sbOK->click();
    });
    ASSERT_GT(id, 0);
    EXPECT_TRUE(core::VerifyPassword(column(QStringLiteral("HASLO_UZY"), id), password));

    // The login dialog and the administrator dialog take it as typed.
    makeForm();
    // Fills in the login dialog that Login() opens below, and so has to be queued before that
    // call.
    dialogs.next([&](QDialog* dialog) {
        zelmtest::child<TXEdit>(dialog, "editLOGIN")->setText(QStringLiteral("ola"));
        typeText(zelmtest::child<TXEdit>(dialog, "editHASLO"), password);
        zelmtest::child<QAbstractButton>(dialog, "sbOK")->click();
    });
    form->PrepareWindow();
    ASSERT_TRUE(form->Login());
    EXPECT_EQ(form->UserLogin, QStringLiteral("ola"));
    // The administrator dialog asks for a password alone; the user is the one just logged in.
    dialogs.next([&](QDialog* dialog) {
        typeText(zelmtest::child<TXEdit>(dialog, "editHASLO"), password);
        zelmtest::child<QAbstractButton>(dialog, "sbOK")->click();
    });
    EXPECT_TRUE(form->AskAdminPassword());
}

TEST_F(UserAdminTest, AFailedUniquenessCheckRefusesTheSaveWithTheReason) {
    addUser(QStringLiteral("Kowalski"), QStringLiteral("x"), QString());
    // Counted before the temporary table exists and compared after it is gone, so both counts read
    // the real users table.
    const QString before = one(QStringLiteral("select count(*) from UZYTKOWNICY"));
    runEditor(QStringLiteral("0"), [&](TfrUztEdc& e) {
        // Differs from the stored "Kowalski" in case alone. If a check that could not run were
        // taken for one that found nobody, this login would pass as free.
        e.editLogin->setText(QStringLiteral("kowalski"));
        e.editHaslo->setText(QStringLiteral("a"));
        // A table of the same name in the connection's temporary schema hides the users
        // table, so the check cannot run.
        db().executeScript(QStringLiteral("CREATE TEMP TABLE UZYTKOWNICY (X INTEGER)"));
        e.sbOK->click();
        // Dropped while the editor is still open, right after the attempt, so that everything that
        // follows sees the real table again.
        db().executeScript(QStringLiteral("DROP TABLE temp.UZYTKOWNICY"));
        EXPECT_TRUE(e.isVisible());
        e.sbAnuluj->click();
    });
    EXPECT_EQ(one(QStringLiteral("select count(*) from UZYTKOWNICY")), before);
    // SQLite reports a missing column this way, here because the temporary table has the single
    // column X. The user is to be given this reason.
    EXPECT_TRUE(messages.join(QLatin1Char('\n')).contains(QStringLiteral("no such column")))
        << messages.join(QLatin1Char('\n')).toStdString();
    // A check that failed has found no duplicate, so it must not claim one.
    EXPECT_FALSE(alertTexts().contains(QStringLiteral("Użytkownik o takim loginie już istnieje!")));
}

TEST_F(UserAdminTest, AFailedSaveShowsNoPasswordHash) {
    const int id = addUser(QStringLiteral("jan"), QStringLiteral("stare"), QStringLiteral("M"));
    // The trigger aborts every update of the table, so the save fails in the database itself,
    // after the editor's own checks have passed. It is made after addUser, which has to store the
    // user first.
    db().executeScript(
        QStringLiteral("CREATE TRIGGER blokada BEFORE UPDATE ON UZYTKOWNICY "
                       "BEGIN SELECT RAISE(ABORT, 'zapis zablokowany'); END"));
    runEditor(QString::number(id), [&](TfrUztEdc& e) {
        e.editHaslo->setText(QStringLiteral("nowe-haslo"));
        e.sbOK->click();
        // The test leaves open whether a failed save closes the editor; it is cancelled only if it
        // is still there.
        if (e.isVisible())
            e.sbAnuluj->click();
    });
    // Gathers the texts from the message, error box and alert lists, details included, since a
    // hash could turn up in one of them as part of the failed statement.
    QStringList shown = messages + errorBoxes;
    for (const shelltest::Alert& a : alerts)
        shown << a.text << a.details;
    const QString all = shown.join(QLatin1Char('\n'));
    // Shows that the save did fail and was reported. Without it the search for a hash would pass
    // on an empty text.
    EXPECT_TRUE(all.contains(QStringLiteral("zapis zablokowany"))) << all.toStdString();
    // Encoded Argon2 hashes begin with this mark, so it finds a hash whatever the password was.
    EXPECT_FALSE(all.contains(QStringLiteral("$argon2"))) << all.toStdString();
    // The refused update must leave the old password in force.
    EXPECT_TRUE(
        core::VerifyPassword(column(QStringLiteral("HASLO_UZY"), id), QStringLiteral("stare")));
}

TEST_F(UserAdminTest, OwnRightsApplyAtOnceOthersDoNot) {
    const int me = addUser(QStringLiteral("ja"), QStringLiteral("moje"), QStringLiteral("Mm"));
    const int other = addUser(QStringLiteral("ty"), QStringLiteral("twoje"), QStringLiteral("Mm"));
    ASSERT_TRUE(loginAs(QStringLiteral("ja"), QStringLiteral("moje")));
    EXPECT_FALSE(form->HasModuleRight(QStringLiteral("N")));
    TStringMap params;
    TfmUztLst list(&params, nullptr);
    list.Init();
    // The same edit is made on both users, so the one difference between the two steps is whose
    // row it is.
    auto tickRepairs = [&](TfrUztEdc& e) {
        box(e, "ckN")->click();
        e.sbOK->click();
    };
    dialogs.next([&](QDialog* d) { tickRepairs(*qobject_cast<TfrUztEdc*>(d)); });
    // The other user comes first: had the own row been edited before, the right N would already be
    // on and the check after this edit would tell nothing.
    EXPECT_EQ(list.EditItem(other), other);
    EXPECT_FALSE(form->HasModuleRight(QStringLiteral("N")));
    dialogs.next([&](QDialog* d) { tickRepairs(*qobject_cast<TfrUztEdc*>(d)); });
    EXPECT_EQ(list.EditItem(me), me);
    EXPECT_TRUE(form->HasModuleRight(QStringLiteral("N")));
    // Ticking N also brought its read right n, and both must reach the running program.
    EXPECT_TRUE(form->RightsText.contains(QLatin1Char('n')));
}

// The administrator's own row not read back after his edit (another program's lock, a damaged
// page): after the cause, one sentence tells him his rights stay off until he logs in again;
// his modules are off, his administrator items as they were.
TEST_F(UserAdminTest, OwnRightsNotReadBackAreToldOnceAndStayOff) {
    const int me = addUser(QStringLiteral("ja"), QStringLiteral("moje"), QStringLiteral("Mm"),
                           QString(), true);
    // The rights are checked before any fault is set, so that their absence later is the effect of
    // the failed read.
    ASSERT_TRUE(loginAs(QStringLiteral("ja"), QStringLiteral("moje")));
    ASSERT_TRUE(form->HasModuleRight(QStringLiteral("M")));
    ASSERT_TRUE(form->IsAdminUser);
    TStringMap params;
    TfmUztLst list(&params, nullptr);
    list.Init();
    using Kind = platform::db::StatementFaults::Kind;
    for (const Kind kind : {Kind::Busy, Kind::Damaged}) {
        SCOPED_TRACE(kind == Kind::Busy ? "busy" : "damaged");
        // The round before left the modules switched off; a new login gives the rights back, so
        // both kinds of fault start from the same state.
        ASSERT_TRUE(loginAs(QStringLiteral("ja"), QStringLiteral("moje")));
        // Lives for one round, and the connection holds a pointer to it, so that pointer is taken
        // back before the round ends.
        platform::db::StatementFaults faults;
        // Every statement after the save fails until the edit has ended.
        dialogs.next([&](QDialog* d) {
            // The save has to go through first; set any earlier, the faults would hit the save and
            // not the reading back of the row.
            qobject_cast<TfrUztEdc*>(d)->sbOK->click();
            platform::db::forgetBusyWait();
            // Keeps what was shown up to the save out of the count below.
            alerts.clear();
            db().setStatementFaults(&faults);
            faults.failAt(1, kind, true);
        });
        EXPECT_EQ(list.EditItem(me), me);
        // The checks and the next login need a connection that works again.
        db().setStatementFaults(nullptr);
        // Shows that at least one statement really met the fault, so the test cannot pass because
        // nothing was read.
        EXPECT_GT(faults.failed(), 0);
        const QStringList shown = alertTexts();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.count(TfmUztLst::OwnRightsNotReadText), 1)
            << shown.join(QLatin1Char('|')).toStdString();
        // The cause is told first and its consequence last.
        EXPECT_EQ(shown.last(), TfmUztLst::OwnRightsNotReadText);
        EXPECT_TRUE(shown.join(QLatin1Char('|'))
                        .contains(kind == Kind::Busy ? core::DatabaseBusyMessage
                                                     : QStringLiteral("uszkodzony")))
            << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(form->HasModuleRight(QStringLiteral("M")));
        EXPECT_TRUE(form->IsAdminUser);
    }
}

TEST_F(UserAdminTest, DeleteSkipsSystemAccountsAndAsksForAdministrators) {
    const int plain = addUser(QStringLiteral("zwykly"), QStringLiteral("x"), QString());
    const int admin =
        addUser(QStringLiteral("admin2"), QStringLiteral("x"), QString(), QString(), true);
    const int system = addUser(QStringLiteral("sys"), QStringLiteral("x"), QString());
    // The value -1 in SYSTEMOWY marks a system account; the users list test sets it the same way.
    db().execute(QStringLiteral("update UZYTKOWNICY set SYSTEMOWY = -1 where ID_UZY = ") +
                 QString::number(system));
    TStringMap params;
    TfmUztLst list(&params, nullptr);
    list.Init();
    // column() gives "<no row>" for a missing id, so any other text means that the row is still
    // there.
    auto exists = [&](int id) {
        return column(QStringLiteral("ID_UZY"), id) != QStringLiteral("<no row>");
    };

    // A system account is passed over without a word: 0 rows deleted and no alert.
    EXPECT_EQ(list.DeleteItem(system), 0);
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(exists(system));

    answers = {2};  // "Nie" to the administrator question
    EXPECT_EQ(list.DeleteItem(admin), 0);
    // After the "no" the delete stops at once: one alert, so the confirmation was not reached.
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(exists(admin));

    // The single queued answer has been used. The questions below get the fixture's default
    // answer, with which the delete goes through.
    alerts.clear();
    EXPECT_EQ(list.DeleteItem(admin), 1);
    EXPECT_EQ(alerts.size(), 2u);  // the administrator question, then the confirmation
    EXPECT_FALSE(exists(admin));
    EXPECT_EQ(list.DeleteItem(plain), 1);
    EXPECT_FALSE(exists(plain));
}

TEST_F(UserAdminTest, DeleteRefusesTheLoggedInUserAndTheLastAdministrator) {
    const int me =
        addUser(QStringLiteral("ja"), QStringLiteral("moje"), QString(), QString(), true);
    ASSERT_TRUE(loginAs(QStringLiteral("ja"), QStringLiteral("moje")));
    // The built-in administrator is looked up by login, as its id is not known here. With "ja"
    // there are now two administrators, which lets the first delete of one succeed.
    const int administrator =
        one(QStringLiteral("select id_uzy from UZYTKOWNICY where login_uzy = 'ADMINISTRATOR'"))
            .toInt();
    TStringMap params;
    TfmUztLst list(&params, nullptr);
    list.Init();
    auto exists = [&](int id) {
        return column(QStringLiteral("ID_UZY"), id) != QStringLiteral("<no row>");
    };

    EXPECT_EQ(list.DeleteItem(me), 0);
    // ASSERT and not EXPECT, since the next lines read alerts[0].
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertWarning);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Nie można usunąć zalogowanego użytkownika!"));
    EXPECT_TRUE(exists(me));

    // Another administrator remains: the question, then the confirmation.
    alerts.clear();
    EXPECT_EQ(list.DeleteItem(administrator), 1);
    EXPECT_EQ(alerts.size(), 2u);
    EXPECT_FALSE(exists(administrator));

    // Once the logged-in user is the only administrator, a second session of another
    // user cannot delete them either.
    const int other = addUser(QStringLiteral("ty"), QStringLiteral("twoje"), QString());
    // The logged-in user is now someone else, so the rule about one's own account no longer
    // applies and the one about the last administrator has to refuse.
    ASSERT_TRUE(loginAs(QStringLiteral("ty"), QStringLiteral("twoje")));
    alerts.clear();
    EXPECT_EQ(list.DeleteItem(me), 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertWarning);
    EXPECT_TRUE(
        alerts[0].text.startsWith(QStringLiteral("Nie można usunąć ostatniego administratora!")));
    EXPECT_TRUE(exists(me));
    EXPECT_TRUE(exists(other));
}

TEST_F(UserAdminTest, UsersListHidesSystemAccountsAndPasswords) {
    addUser(QStringLiteral("widoczny"), QStringLiteral("tajne"), QStringLiteral("Mm"));
    const int system = addUser(QStringLiteral("ukryty"), QStringLiteral("x"), QString());
    db().execute(QStringLiteral("update UZYTKOWNICY set SYSTEMOWY = -1 where ID_UZY = ") +
                 QString::number(system));
    TStringMap params;
    TfmUztLst list(&params, nullptr);
    list.Init();
    // The list is never shown on screen, so it gets a size for the picture taken below.
    list.resize(900, 400);
    QStringList logins;
    for (int row = 0; row < list.qMain->RecordCount(); ++row) {
        logins << list.qMain->Text(row, QStringLiteral("login_uzy"));
        // The password column may be empty or masked with eight asterisks; a stored hash must not
        // reach the grid.
        const QString shown = list.qMain->Text(row, QStringLiteral("haslo_uzy"));
        EXPECT_TRUE(shown.isEmpty() || shown == QStringLiteral("********"));
    }
    EXPECT_TRUE(logins.contains(QStringLiteral("widoczny")));
    EXPECT_FALSE(logins.contains(QStringLiteral("ukryty")));
    // isVisibleTo() tells whether the button would show along with its list. isVisible() would be
    // false for both buttons, because the list itself is not shown.
    EXPECT_FALSE(list.sbExcel->isVisibleTo(&list));
    EXPECT_TRUE(list.sbDodaj->isVisibleTo(&list));
    list.grab().save(QStringLiteral("/tmp/users_list.png"));
    // The editor is opened for its picture and then cancelled, so no user "nowy" is stored.
    runEditor(QStringLiteral("0"), [&](TfrUztEdc& e) {
        e.editLogin->setText(QStringLiteral("nowy"));
        e.editHaslo->setText(QStringLiteral("abc"));
        box(e, "ckM")->click();
        e.grab().save(QStringLiteral("/tmp/user_editor.png"));
        e.sbAnuluj->click();
    });
}

TEST_F(UserAdminTest, EmployeeLinkIsChosenAndRemoved) {
    db().execute(
        QStringLiteral("insert into PRACOWNICY (nazwisko_pra, imie_pra) values ('Nowak', 'Anna')"));
    const QString employee =
        one(QStringLiteral("select id_pra from PRACOWNICY where nazwisko_pra = 'Nowak'"));
    const int id = addUser(QStringLiteral("anna"), QStringLiteral("x"), QString());
    runEditor(QString::number(id), [&](TfrUztEdc& e) {
        // Without the employees subsystem the choice says so and changes nothing.
        e.sbKnt->click();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts.front().text, QStringLiteral("Nie można wczytać modułu!"));
        EXPECT_TRUE(e.edPra->text().isEmpty());
        // The employee list answers the chosen row as the pick-list dialog does.
        QWidget* owner = nullptr;
        QString title;
        core::ModuleServices().employees.EmployeeList = [&](core::TStringMap* map, QWidget* o) {
            owner = o;
            title = core::PeekMapValue(map, QStringLiteral("_@TITLE#"));
            // Leaves the chosen row's id as the sole answer. The name shown later in edPra must
            // then have been looked up from that id, since the map does not carry it.
            map->clear();
            (*map)[QStringLiteral("ID_PRA")] = employee;
            return 1;
        };
        e.sbKnt->click();
        EXPECT_EQ(owner, &e);
        EXPECT_EQ(title, QStringLiteral("Wybierz pracownika"));  // not the list's placeholder
        EXPECT_EQ(e.edPra->text(), QStringLiteral("Nowak Anna"));
        e.sbOK->click();
    });
    EXPECT_EQ(column(QStringLiteral("ID_PRC_UZT"), id), employee);
    runEditor(QString::number(id), [&](TfrUztEdc& e) {
        EXPECT_EQ(e.edPra->text(), QStringLiteral("Nowak Anna"));
        // Clears the link in the editor; the row changes when sbOK saves it, as the check after
        // the dialog shows.
        e.lbtPrzUs->click();
        EXPECT_TRUE(e.edPra->text().isEmpty());
        e.sbOK->click();
    });
    EXPECT_EQ(column(QStringLiteral("ID_PRC_UZT"), id), QString());
}

TEST_F(UserAdminTest, OptionsModuleOpensTheUsersListBehindTheAdministratorPassword) {
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    core::admin::RegisterAdministration();
    // Queues the answer for the next password dialog. The password is captured by value, because
    // the dialog opens after this call has returned.
    auto typePassword = [this](const QString& password) {
        dialogs.next([password](QDialog* dialog) {
            auto* edit = zelmtest::child<TXEdit>(dialog, "editHASLO");
            edit->setText(password);
            zelmtest::child<QAbstractButton>(dialog, "sbOK")->click();
        });
    };
    // With a wrong password the module must not open: the cast gives null both for no current
    // module and for one of another type.
    typePassword(QStringLiteral("zle-haslo"));
    form->WczytajModul(600);
    EXPECT_EQ(qobject_cast<TfmUztLst*>(form->CurrentModule), nullptr);
    typePassword(shelltest::kAdminPassword);
    form->WczytajModul(600);
    auto* users = qobject_cast<TfmUztLst*>(form->CurrentModule);
    ASSERT_NE(users, nullptr);
    // The list has already been read when the module opens, not merely created.
    EXPECT_TRUE(users->qMain->Active());
    // Registrations outlive the test's form, so module 600 is taken out again for the tests that
    // follow.
    core::UnregisterModule(600);
}

}  // namespace
