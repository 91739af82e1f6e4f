// The day of a user limited to his machines, run once for every statement it runs with that
// statement failing (another workstation's lock, a damaged page): no failure shows him a
// machine, notification, request or event he would not see without it, and the next read
// after it shows what he sees without it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QTreeWidget>
#include <iostream>
#include <memory>

#include "app/tests/ModuleRegistration.h"
#include "app/tests/RestrictedUser.h"
#include "calendar/KomunikatyFormUnit.h"
#include "core/MainFormUnit.h"
#include "documents/DocumentsRegistration.h"
#include "framework/TxDataSet.h"
#include "platform/clock/ProgramClock.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/SideButtonPanel.h"
#include "tests/support/DamagedPages.h"
#include "tests/support/FaultSweep.h"
#include "tests/support/ShellTestFixture.h"

namespace {

using zelmtest::Views;
using zelmtest::ViewState;

// Both the account made by addUser and the -p argument of each run's login take this value, so the
// two agree.
const QString kPassword = QStringLiteral("Haslo-Jana1");

// One share of the sweep's runs (zelmtest::ShareNamed), so that ctest runs the shares side by
// side.
class MachinesDayFaultsTest : public shelltest::ShellTest,
                              public ::testing::WithParamInterface<std::string> {
protected:
    // The base fixture is set up first; TearDown undoes these steps in the opposite direction and
    // calls the base last. Handlers are cleared before scripting is switched on, so the test
    // starts with none queued.
    void SetUp() override {
        ShellTest::SetUp();
        apptest::RegisterModuleSubsystems();
        documents::RegisterDocuments();
        platform::ui::clearModalHandlers();
        platform::ui::setModalScripting(true);
    }
    // The global pointer is emptied before the window it points to is destroyed, so nothing can
    // reach a dead window through it.
    void TearDown() override {
        calendar::KomunikatyForm = nullptr;
        window.reset();
        platform::ui::clearModalHandlers();
        platform::ui::setModalScripting(false);
        ShellTest::TearDown();
    }
    // The returned id means something only after an insert; the caller that links employee and
    // machine ignores it.
    qint64 exec(const QString& sql) {
        db().execute(sql);
        return db().lastInsertId();
    }
    // The next list window (a pick list shown modally) is captured as views and closed.
    void captureNextList(const QString& name) {
        // The handler runs later, when the dialog opens, so this must be called before the action
        // that opens it. The name is captured by value because the caller's string may be gone by
        // then.
        platform::ui::pushModalHandler([this, name](QDialog* dialog) {
            Views views;
            // The true says the lists were read: a list that has just been opened counts as read
            // in this step.
            restrictedtest::AddLists(views, name, dialog, true);
            for (const auto& [key, view] : views)
                shown[key] = view;
            // Closing the dialog ends its modal run, so the action that opened it can return and
            // the step can go on.
            dialog->reject();
        });
    }

    // The test owns this window, while calendar::KomunikatyForm only points to it; the two are set
    // and emptied together.
    std::unique_ptr<calendar::TKomunikatyForm> window;
    // Carries views from the modal handlers, which run in the middle of a step, to sweep.views,
    // which hands them over and empties this.
    Views shown;
};

// A user whose employee may work on "Tokarka" only, beside the machine "Prasa" with its own
// notification, requests and calendar event.
TEST_P(MachinesDayFaultsTest, TheMachinesDayShowsNothingMoreUnderAnyFailedStatement) {
    // The dates come from the program's clock, so the rows fit the day the program takes as today.
    // With today 2030-05-10, yesterday is 2030-05-09 and soon is 2030-05-15.
    const QString today = platform::clock::Today().toString(QStringLiteral("yyyy-MM-dd"));
    const QString yesterday =
        platform::clock::Today().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    const QString soon = platform::clock::Today().addDays(5).toString(QStringLiteral("yyyy-MM-dd"));
    const qint64 own = exec(QStringLiteral(
        "insert into maszyny (kod_mas, nazwa_mas, rodzaj_mas) values ('M-1', 'Tokarka', 0)"));
    const qint64 other = exec(QStringLiteral(
        "insert into maszyny (kod_mas, nazwa_mas, rodzaj_mas) values ('M-2', 'Prasa', 0)"));
    const qint64 employee = exec(QStringLiteral(
        "insert into pracownicy (kod_pra, imie_pra, nazwisko_pra) values ('J', 'Jan', 'Ek')"));
    // This link is what sets the two machines apart for the user: "Tokarka" has a row here and
    // "Prasa" has none.
    exec(QStringLiteral("insert into pra2mas (id_pra_p2m, id_mas_p2m) values (%1, %2)")
             .arg(employee)
             .arg(own));
    addUser(QStringLiteral("JAN"), kPassword,
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), QString(), false,
            static_cast<int>(employee), true);
    // Both machines get the same kinds of rows, and each text begins with its machine's name, so a
    // row of "Prasa" can be recognised in any captured view.
    for (const auto& [machine, text] : {std::pair{own, QStringLiteral("Tokarka: olej")},
                                        std::pair{other, QStringLiteral("Prasa: olej")}}) {
        const qint64 notification =
            exec(QStringLiteral("insert into powiadomienia (opis_pow, data_dodania_pow, "
                                "data_zdarzenia_pow, data_start_pow, id_spo_pow, id_tpo_pow, "
                                "czestotliwosc_pow, id_cpo_pow, zawsze_pow, "
                                "data_zaznaczenia_pow) values ('%1', '%2', '%3', '%2', 1, 1, "
                                "0, 4, 0, '%4')")
                     .arg(text, today, soon, yesterday));
        exec(QStringLiteral("insert into mas2pow (id_mas_m2p, id_pow_m2p) values (%1, %2)")
                 .arg(machine)
                 .arg(notification));
        // The first arg fills %1 with the machine's id; the second call fills %2 and %3 together.
        // The text thus serves as code, name and description, with today as the date.
        exec(QStringLiteral("insert into zgloszenie (id_mas_zgl, kod_mas_zgl, nazwa_mas_zgl, "
                            "data_biezaca_zgl, opis_zgl) values (%1, '%2', '%2', '%3', '%2')")
                 .arg(machine)
                 .arg(text, today));
        // Here the date comes before the text, the reverse of the insert above, so the arguments
        // are swapped too.
        exec(QStringLiteral("insert into zadania (id_mas_zad, id_tpz_zad, data_od_zad, opis_zad, "
                            "status_zad) values (%1, 1, '%2', '%3', 0)")
                 .arg(machine)
                 .arg(today, text));
    }

    // Taken after the last insert, since every run is put back to exactly these bytes; a row added
    // later would be lost at the first restart.
    const QByteArray start = zelmtest::FileBytes(db().path());
    // The module opened in the step: its lists were read in it.
    bool opened = false;
    // The start-up window loaded in the step.
    bool startupRead = false;
    // The form may be absent, or present with an empty UserId when a failed statement stopped the
    // login. Steps ask this before they touch the form.
    const auto loggedIn = [&] { return form && !form->UserId.isEmpty(); };
    // The module's button of the side panel clicked, as the clerk opens it.
    const auto module = [&](int n) {
        if (!loggedIn())
            return;
        // ModuleNumberOfButton gives 0 past the last button, which ends the search.
        for (int i = 0; form->ModuleNumberOfButton(i) != 0; ++i) {
            if (form->ModuleNumberOfButton(i) == n) {
                form->bpMenu->button(i)->click();
                opened = true;
                return;
            }
        }
        // A missing button fails the test at once; otherwise the step would do nothing and still
        // pass.
        ADD_FAILURE() << "no button of module " << n;
    };
    // A menu item chosen.
    const auto menu = [&](QAction* core::TMainForm::*item) {
        // The item is a pointer to a data member of the form, and unique_ptr has no ->* operator,
        // hence form.get().
        if (loggedIn())
            (form.get()->*item)->trigger();
    };

    // The open module's search (by its first column), typed.
    const auto search = [&](const QString& text) {
        if (!loggedIn() || !form->CurrentModule)
            return;
        if (auto* edit =
                form->CurrentModule->findChild<QLineEdit*>(QStringLiteral("xeditSzukaj"))) {
            // setText emits textChanged but not textEdited. The steps type "M", which begins both
            // codes M-1 and M-2, and the year of soon, such as 2030, so the text alone does not
            // tell the two machines apart.
            edit->setText(text);
            opened = true;
        }
    };

    zelmtest::FaultSweep sweep;
    // The old windows go before the file is rewritten, so none of them lives on over replaced
    // data. Then the form is made with the user's login arguments, and the start-up window after
    // it.
    sweep.start = [&] {
        calendar::KomunikatyForm = nullptr;
        window.reset();
        form.reset();
        zelmtest::RewriteFile(db(), start);
        makeForm({QStringLiteral("-nlp"), QStringLiteral("-u"), QStringLiteral("JAN"),
                  QStringLiteral("-p"), kPassword, QStringLiteral("-nopopups")});
        window = std::make_unique<calendar::TKomunikatyForm>();
        calendar::KomunikatyForm = window.get();
        shown.clear();
    };
    // A fault that stopped the login: logged in again, without it.
    sweep.stopped = [&] { return !loggedIn(); };
    // The texts are copied before the alerts are cleared, so each call returns only the messages
    // since the last one.
    sweep.told = [&] {
        const QStringList texts = alertTexts();
        alerts.clear();
        return texts;
    };
    sweep.steps = {
        // The login, its requests of the day and the start-up window.
        {QStringLiteral("start"),
         [&] {
             // Queued before the form is shown, because the day's requests open modally while the
             // start-up code runs.
             captureNextList(QStringLiteral("Zgłoszenia na dziś przy starcie"));
             form->show();
             form->FormShow();
             startupRead = true;
         }},
        {QStringLiteral("Maszyny"), [&] { module(100); }},
        {QStringLiteral("Maszyny: szukaj"), [&] { search(QStringLiteral("M")); }},
        {QStringLiteral("Powiadomienia"), [&] { module(400); }},
        {QStringLiteral("Powiadomienia: Nowe"),
         [&] {
             if (!loggedIn() || !form->CurrentModule)
                 return;
             // The button with id 1 of the first group found is clicked; if either is absent,
             // opened stays false and the module is not counted as read.
             if (auto* status = form->CurrentModule->findChild<QButtonGroup*>()) {
                 if (QAbstractButton* fresh = status->button(1)) {
                     fresh->click();
                     opened = true;
                 }
             }
         }},
        {QStringLiteral("Powiadomienia: szukaj"), [&] { search(soon.left(4)); }},
        {QStringLiteral("Na dziś (powiadomienia)"),
         [&] {
             menu(&core::TMainForm::Nadzi1);
             startupRead = true;
         }},
        {QStringLiteral("Kalendarz"), [&] { module(300); }},
        {QStringLiteral("Zgłoszenia"),
         [&] {
             // Without a login the menu item would not be triggered, and the queued handler would
             // be left waiting for some later dialog.
             if (!loggedIn())
                 return;
             captureNextList(QStringLiteral("Zgłoszenia"));
             menu(&core::TMainForm::Wszystkie1);
         }},
        {QStringLiteral("Na dziś (zgłoszenia)"),
         [&] {
             if (!loggedIn())
                 return;
             // This list has a name of its own, so its view does not replace that of "Zgłoszenia"
             // or of the start.
             captureNextList(QStringLiteral("Zgłoszenia na dziś"));
             menu(&core::TMainForm::Nadzi2);
         }},
        {QStringLiteral("Powiadomienia znowu"), [&] { module(400); }},
        {QStringLiteral("Maszyny i Na dziś na koniec"),
         [&] {
             // The day ends by reading the start-up window and the machines again, so failures in
             // earlier steps are still followed by a read of both.
             menu(&core::TMainForm::Nadzi1);
             startupRead = true;
             module(100);
         }},
    };
    sweep.views = [&] {
        Views views;
        if (loggedIn()) {
            // The key carries the module's number, as in "moduł 100". After "Na dziś
            // (powiadomienia)" the module is still open but opened is false, so its old rows do
            // not pass for a new read.
            restrictedtest::AddLists(
                views, QStringLiteral("moduł ") + QString::number(form->CurrentModuleNo),
                form->CurrentModule, opened);
            // The start-up window: its notifications, or not read while it hides.
            ViewState startup;
            startup.read = startupRead;
            // A hidden window shows the user nothing, so its rows are marked as not read rather
            // than as an empty list.
            startup.notRead = !window->isVisible();
            for (int i = 0; i < window->lvPowiadomienia->topLevelItemCount(); ++i)
                startup.rows << window->lvPowiadomienia->topLevelItem(i)->text(2);
            views[QStringLiteral("Komunikaty i Powiadomienia")] = startup;
        }
        // The flags and captured lists are dropped once reported, so each step answers only for
        // what it read itself.
        opened = false;
        startupRead = false;
        for (const auto& [name, view] : shown)
            views[name] = view;
        shown.clear();
        return views;
    };
    sweep.finish = [&] {
        calendar::KomunikatyForm = nullptr;
        window.reset();
        form.reset();
    };
    sweep.sites = restrictedtest::kMachinesDaySites;

    const zelmtest::SweepResult result =
        zelmtest::RunFaultSweep(db(), sweep, zelmtest::ShareNamed(GetParam()));
    std::cout << "machines day " << GetParam() << ": " << result.statements << " statements, "
              << result.runs << " runs with a failed statement, " << result.letOut
              << " failures let out to the event loop, " << result.ms << " ms" << std::endl;
    // Guards against an empty sweep: with hardly any statements run, the checks below would pass
    // without proving anything.
    EXPECT_GT(result.statements, 30);
    EXPECT_EQ(result.letOut, 0) << result.letOutAt.join(QLatin1Char('\n')).toStdString();
    // The message gives the full count but lists only the first 80 breaks.
    EXPECT_TRUE(result.broken.isEmpty())
        << result.broken.size() << " breaks:\n"
        << result.broken.mid(0, 80).join(QLatin1Char('\n')).toStdString();
}

// Each string does two jobs: ShareNamed turns it into the share to run, and it ends the test's
// name. It must therefore be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Share, MachinesDayFaultsTest,
                         ::testing::Values("busy_single_0of1", "damaged_single_0of1",
                                           "busy_lasting_0of1", "damaged_lasting_0of1"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
