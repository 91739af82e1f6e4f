#pragma once

// A user limited to his machines (Jan, employee "Jan Ek", machine "Tokarka" and line "Linia A")
// beside another employee's machine "Prasa" and line "Linia B", each with a repair, an
// inspection, an accident, a media entry, a lease and a notification of its own; and every
// restricted list of the program he opens (its restriction sites by their names), for the
// tests that read them under failures and after another workstation changed his row.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "analyses/CostListFrame.h"
#include "analyses/ufmKoszty.h"
#include "app/tests/ModuleRegistration.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "framework/TxDataSet.h"
#include "framework/uxfmLstBaz.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XPanel.h"
#include "platform/db/Connection.h"
#include "platform/files/WorkbookWriter.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/SideButtonPanel.h"
#include "production/ufmPrzestoje.h"
#include "production/ufmPrzestojeMain.h"
#include "tests/support/DamagedPages.h"
#include "tests/support/FaultSweep.h"
#include "tests/support/ImportTemplate.h"
#include "tests/support/ShellTestFixture.h"

namespace restrictedtest {

using zelmtest::Views;
using zelmtest::ViewState;

// The restriction sites the two days of the sweep reach besides the lists below: the machines
// day (a user limited to his machines) and the warehouse day (a user limited to his
// warehouses).
inline const QStringList kMachinesDaySites = {QStringLiteral("Maszyny"),
                                              QStringLiteral("Powiadomienia"),
                                              QStringLiteral("Powiadomienia na dziś")};
inline const QStringList kWarehouseDaySites = {QStringLiteral("Magazyn: stan"),
                                               QStringLiteral("Magazyn: PZ"),
                                               QStringLiteral("Magazyn: WZ"),
                                               QStringLiteral("Magazyn: rezerwacje"),
                                               QStringLiteral("Magazyn: ruchy"),
                                               QStringLiteral("Magazyn: maszyny części"),
                                               QStringLiteral("Magazyn: stany w innych magazynach"),
                                               QStringLiteral("Magazyn: wybór magazynu"),
                                               QStringLiteral("Magazyn: magazyny użytkownika"),
                                               QStringLiteral("Magazyn: cele MM-"),
                                               QStringLiteral("Import: magazyn przyjęcia")};

// The restriction sites the sweep of the lists below reaches (RestrictedListsFaultsTest): every
// list but those the machines day opens, and the costs of one employee.
inline const QStringList kListsSweepSites = {QStringLiteral("Naprawy"),
                                             QStringLiteral("Wypadki"),
                                             QStringLiteral("Przeglądy"),
                                             QStringLiteral("Wypożyczenia"),
                                             QStringLiteral("Media"),
                                             QStringLiteral("Linie produkcyjne"),
                                             QStringLiteral("Leasing"),
                                             QStringLiteral("Przestoje"),
                                             QStringLiteral("Wybór maszyny"),
                                             QStringLiteral("Lista maszyn"),
                                             QStringLiteral("Koszty: lista osoby")};

// The lists a window holds, each by its name (and its place among lists of the same name).
inline std::map<QString, TxDataSet*> ListsByName(const QString& window, QObject* root) {
    std::map<QString, TxDataSet*> lists;
    if (!root)
        return lists;
    std::map<QString, int> seen;
    for (TxDataSet* list : root->findChildren<TxDataSet*>()) {
        const QString name = window + QLatin1Char('/') + list->objectName();
        const int n = seen[name]++;
        lists[n == 0 ? name : name + QLatin1Char('#') + QString::number(n)] = list;
    }
    return lists;
}

// The views of those lists, closed ones too.
inline void AddLists(Views& views, const QString& window, QObject* root, bool read) {
    for (const auto& [name, list] : ListsByName(window, root)) {
        ViewState view = zelmtest::ListView(list);
        view.read = read;
        views[name] = view;
    }
}

// What another workstation does to the restricted user meanwhile.
enum class Change { RowDeleted, LinkRemoved, OtherEmployee, FlagCleared, MachinesTaken };

struct ChangeCase {
    Change change;
    const char* what;
    // The user's row or its employee link is gone or another: nothing listed, told.
    bool nothing;
};
inline const ChangeCase kChanges[] = {
    {Change::RowDeleted, "his user deleted", true},
    {Change::LinkRemoved, "his employee taken off his user", true},
    {Change::OtherEmployee, "another employee linked to his user", true},
    {Change::FlagCleared, "his flag cleared", false},
    {Change::MachinesTaken, "his employee's machines taken away", false},
};

class RestrictedUserTest : public shelltest::ShellTest {
protected:
    // One restricted list: how the clerk opens it and reads it again, the view whose rows
    // count, and how many rows Jan sees there.
    struct RestrictedList {
        QString name;
        QStringList sites;
        std::function<void()> open;
        std::function<void()> readAgain;
        // The list's search typed (none for a picker).
        std::function<void()> search;
        std::function<ViewState()> view;
        int own = 0;
    };

    void SetUp() override {
        ShellTest::SetUp();
        apptest::RegisterModuleSubsystems();
        platform::ui::clearModalHandlers();
        platform::ui::setModalScripting(true);
        fill();
        makeForm();
        ASSERT_TRUE(loginAs(QStringLiteral("JAN"), kPassword));
        form->ApplyRights();
        start = zelmtest::FileBytes(db().path());
    }
    void TearDown() override {
        unload();
        platform::ui::clearModalHandlers();
        platform::ui::setModalScripting(false);
        ShellTest::TearDown();
    }

    qint64 exec(const QString& sql) {
        db().execute(sql);
        return db().lastInsertId();
    }

    void fill() {
        const auto machine = [&](const char* code, const char* name, int kind) {
            return exec(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, rodzaj_mas) "
                                       "values ('%1', '%2', %3)")
                            .arg(QLatin1String(code), QString::fromUtf8(name))
                            .arg(kind));
        };
        const qint64 own = machine("M-1", "Tokarka", 0);
        const qint64 other = machine("M-2", "Prasa", 0);
        const qint64 ownLine = machine("L-1", "Linia A", 2);
        const qint64 otherLine = machine("L-2", "Linia B", 2);
        jan = exec(QStringLiteral(
            "insert into pracownicy (kod_pra, imie_pra, nazwisko_pra) values ('J', 'Jan', 'Ek')"));
        ewa = exec(QStringLiteral(
            "insert into pracownicy (kod_pra, imie_pra, nazwisko_pra) values ('E', 'Ewa', 'Lis')"));
        for (const auto& [employee, machineId] : {std::pair{jan, own}, std::pair{jan, ownLine},
                                                  std::pair{ewa, other}, std::pair{ewa, otherLine}})
            exec(QStringLiteral("insert into pra2mas (id_pra_p2m, id_mas_p2m) values (%1, %2)")
                     .arg(employee)
                     .arg(machineId));
        user = addUser(QStringLiteral("JAN"), kPassword,
                       QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), QString(), false,
                       static_cast<int>(jan), true);
        const QString today = platform::clock::Today().toString(QStringLiteral("yyyy-MM-dd"));
        for (const auto& [machineId, performer, text] :
             {std::tuple{own, jan, QStringLiteral("Tokarka")},
              std::tuple{other, ewa, QStringLiteral("Prasa")}}) {
            exec(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, "
                                "data_uszkodzenia_nap, czas_pos_nap, id_wyk1_nap, "
                                "czas_wykonawca1_nap, przyczyna_uszkodzenia_nap) values (%1, "
                                "'%2', '%2', 60, %3, 60, '%4')")
                     .arg(machineId)
                     .arg(today)
                     .arg(performer)
                     .arg(text));
            exec(QStringLiteral("insert into przeglady (id_mas_prz, data_prz) values (%1, '%2')")
                     .arg(machineId)
                     .arg(today));
            exec(QStringLiteral("insert into wypadki (id_mas_wyp, przyczyna_wyp, "
                                "data_wypadku_wyp) values (%1, '%2', '%3')")
                     .arg(machineId)
                     .arg(text, today));
            exec(QStringLiteral("insert into media (id_mas_med, wartosc_med, data_od_med, "
                                "uwagi_med) values (%1, 10, '%2', '%3')")
                     .arg(machineId)
                     .arg(today, text));
            exec(QStringLiteral("insert into leasingi (id_mid_lsn, numer_umowy_lsn) values (%1, "
                                "'%2')")
                     .arg(machineId)
                     .arg(text));
            const qint64 notification = exec(
                QStringLiteral("insert into powiadomienia (opis_pow, data_dodania_pow, "
                               "data_zdarzenia_pow, data_start_pow, id_spo_pow, id_tpo_pow, "
                               "czestotliwosc_pow, id_cpo_pow, zawsze_pow) values ('%1', '%2', "
                               "'%2', '%2', 1, 1, 0, 4, 0)")
                    .arg(text, today));
            exec(QStringLiteral("insert into mas2pow (id_mas_m2p, id_pow_m2p) values (%1, %2)")
                     .arg(machineId)
                     .arg(notification));
        }
    }

    // The side panel's button of module n clicked, as the clerk opens it.
    void module(int n) {
        for (int i = 0; core::TMainForm::ModuleNumberOfButton(i) != 0; ++i) {
            if (core::TMainForm::ModuleNumberOfButton(i) == n) {
                form->bpMenu->button(i)->click();
                return;
            }
        }
        ADD_FAILURE() << "no button of module " << n;
    }
    // A button or search box of the open module (of its part root when given), by its name.
    template <class T>
    T* inModule(const char* name, QWidget* root = nullptr) {
        root = root ? root : form->CurrentModule;
        return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    void click(const char* button, QWidget* root = nullptr) {
        if (auto* b = inModule<QAbstractButton>(button, root))
            b->click();
    }
    void type(const char* box, const QString& text, QWidget* root = nullptr) {
        if (auto* edit = inModule<QLineEdit>(box, root))
            edit->setText(text);
    }
    // The module closed, as another one is opened.
    void unload() {
        if (!form)
            return;
        delete form->CurrentModule;
        form->CurrentModule = nullptr;
        form->CurrentModuleNo = 0;
    }
    // Back to the database as the login left it, no module open.
    void restart() {
        unload();
        platform::ui::clearModalHandlers();
        zelmtest::RewriteFile(db(), start);
        captured.clear();
    }
    // The change made by another workstation.
    void change(Change c) {
        const QString id = QString::number(user);
        const QString statements[] = {
            QStringLiteral("delete from uzytkownicy where id_uzy = ") + id,
            QStringLiteral("update uzytkownicy set id_prc_uzt = NULL where id_uzy = ") + id,
            QStringLiteral("update uzytkownicy set id_prc_uzt = %1 where id_uzy = %2")
                .arg(ewa)
                .arg(user),
            QStringLiteral("update uzytkownicy set tylko_maszyny_pra_uzt = false where id_uzy = ") +
                id,
            QStringLiteral("delete from pra2mas where id_pra_p2m = ") + QString::number(jan),
        };
        platform::db::Connection other;
        other.open(db().path());
        other.execute(statements[static_cast<int>(c)]);
        other.close();
    }

    // The main list of the open module, found by finder.
    ViewState moduleView(const std::function<TxDataSet*()>& finder) {
        TxDataSet* list = form->CurrentModule ? finder() : nullptr;
        return list ? zelmtest::ListView(list) : ViewState{};
    }
    TxDataSet* named(const char* name) { return inModule<TxDataSet>(name); }
    TxDataSet* listFrame() {
        auto* frame = qobject_cast<TxfmLstBaz*>(form->CurrentModule);
        return frame ? frame->qMain : nullptr;
    }
    // The next modal window's lists kept as captured[name] (and shown), then closed.
    void captureNext(const QString& name) {
        platform::ui::pushModalHandler([this, name](QDialog* dialog) {
            Views views;
            AddLists(views, name, dialog, true);
            for (const auto& [key, view] : views)
                captured[key] = view;
            dialog->reject();
        });
    }
    // The employees' cost list of "Koszty" narrowed to Jan by its filter.
    void costsOfJan() {
        module(1200);
        auto* costs = qobject_cast<analyses::TfmKoszty*>(form->CurrentModule);
        if (!costs)
            return;
        costs->apcMain->setCurrentIndex(1);
        analyses::CostListFrame* list = costs->findChild<analyses::CostListFrame*>();
        if (!list)
            return;
        if (list->pnlFiltrowanie2->Folded())
            list->pnlFiltrowanie2->ChangeState();
        list->setPerson(QString::number(jan), QStringLiteral("Ek Jan"));
        list->SpeedButton2->click();
    }
    analyses::CostListFrame* costList() {
        return form->CurrentModule ? form->CurrentModule->findChild<analyses::CostListFrame*>()
                                   : nullptr;
    }

    std::vector<RestrictedList> lists() {
        // A module's list, its search box and "Pokaż Wszystko" those of the module or of its
        // part part (the list frame that holds the list).
        const auto moduleList = [this](const QString& name, const QString& site, int n,
                                       const char* search, std::function<TxDataSet*()> finder,
                                       int own, std::function<QWidget*()> part = {}) {
            const auto root = [part] { return part ? part() : nullptr; };
            return RestrictedList{
                name,
                {site},
                [this, n] { module(n); },
                [this, root] { click("sbPokazWszystko", root()); },
                [this, search, root] { type(search, QStringLiteral("M"), root()); },
                [this, finder] { return moduleView(finder); },
                own};
        };
        const auto downtime = [this]() -> production::TfmPrzestojeMain* {
            return form->CurrentModule
                       ? form->CurrentModule->findChild<production::TfmPrzestojeMain*>()
                       : nullptr;
        };
        const auto picker = [this](const QString& name, const QString& site,
                                   std::function<void()> open, int own) {
            const auto opened = [this, name, open] {
                captureNext(name);
                open();
            };
            return RestrictedList{name,
                                  {site},
                                  opened,
                                  opened,
                                  {},
                                  [this, name] {
                                      for (const auto& [key, view] : captured)
                                          if (key.startsWith(name))
                                              return view;
                                      return ViewState{};
                                  },
                                  own};
        };
        return {
            moduleList(
                QStringLiteral("Maszyny"), QStringLiteral("Maszyny"), 100, "xeditSzukaj",
                [this] { return named("qMasMaszyny"); }, 1),
            moduleList(
                QStringLiteral("Naprawy"), QStringLiteral("Naprawy"), 110, "xeditSzukaj",
                [this] { return named("qNapNaprawy"); }, 1),
            moduleList(
                QStringLiteral("Wypadki"), QStringLiteral("Wypadki"), 120, "xeditSzukaj",
                [this] { return named("qWypWypadki"); }, 1),
            moduleList(
                QStringLiteral("Powiadomienia"), QStringLiteral("Powiadomienia"), 400,
                "xeditSzukaj", [this] { return named("qPowPowiadomienia"); }, 1),
            moduleList(
                QStringLiteral("Przeglądy"), QStringLiteral("Przeglądy"), 1100, "xeditSzukaj",
                [this] { return named("qPrzeglady"); }, 1),
            moduleList(
                QStringLiteral("Wypożyczenia"), QStringLiteral("Wypożyczenia"), 1700, "edFiltr",
                [this] { return listFrame(); }, 1),
            moduleList(
                QStringLiteral("Media"), QStringLiteral("Media"), 1800, "edFiltr",
                [this] { return listFrame(); }, 1),
            moduleList(
                QStringLiteral("Linie produkcyjne"), QStringLiteral("Linie produkcyjne"), 1900,
                "edFiltr", [this] { return listFrame(); }, 1),
            moduleList(
                QStringLiteral("Leasing"), QStringLiteral("Leasing"), 2000, "edFiltr",
                [this] { return listFrame(); }, 1),
            moduleList(
                QStringLiteral("Przestoje"), QStringLiteral("Przestoje"), 2100, "edFiltr",
                [downtime]() -> TxDataSet* { return downtime() ? downtime()->qMain : nullptr; }, 1,
                downtime),
            // The pickers as a button's slot opens them: a failure told where it was met.
            picker(
                QStringLiteral("Wybór maszyny"), QStringLiteral("Wybór maszyny"),
                [] {
                    core::RunInSlot([] { core::ModuleServices().machines.MachinePicker(nullptr); });
                },
                1),
            picker(
                QStringLiteral("Lista maszyn"), QStringLiteral("Lista maszyn"),
                [] {
                    core::RunInSlot([] {
                        core::TStringMap params;
                        core::ModuleServices().machines.MachineList(&params, nullptr);
                    });
                },
                2),
        };
    }

    static inline const QString kPassword = QStringLiteral("Haslo-Jana1");
    qint64 jan = 0;
    qint64 ewa = 0;
    int user = 0;
    QByteArray start;
    Views captured;
};

// A workbook to import: every sheet with its header row, and one part on the sheet "Magazyn".
inline void WriteImportWorkbook(const QString& path) {
    platform::files::WorkbookWriter writer(path);
    for (const QString& name : zelmtest::kImportSheets) {
        writer.addSheet(name);
        const QStringList headers = zelmtest::ImportTemplateHeaders(name);
        for (int c = 0; c < headers.size(); ++c)
            writer.writeText(0, c, headers[c]);
    }
    writer.writeText(1, 0, QStringLiteral("IMP1"));
    writer.writeText(1, 4, QStringLiteral("4"));
    writer.writeText(1, 7, QStringLiteral("2"));
    writer.close();
}

}  // namespace restrictedtest
