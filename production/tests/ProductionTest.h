#pragma once

// The fixture of the production screens' tests: an administrator with the given rights, the
// machines, repairs and production modules registered, and helpers that write rows and
// script the next editor or machine pick list.
#include <QDialog>
#include <QStringList>
#include <functional>

#include "core/MainFormUnit.h"
#include "core/uLogApp.h"
#include "framework/TxDataSet.h"
#include "framework/uxfrListaWyboru.h"
#include "machines/MachinesRegistration.h"
#include "platform/ui/FlatButton.h"
#include "production/ProductionRegistration.h"
#include "production/ufmLprMain.h"
#include "repairs/RepairsRegistration.h"
#include "tests/support/ShellTestFixture.h"

namespace productiontest {

class ProductionTest : public shelltest::ShellTest {
protected:
    explicit ProductionTest(const QString& rights) : m_rights(rights) {}

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
        form->RightsText = m_rights;
        machines::RegisterMachines();
        repairs::RegisterRepairs();
        production::RegisterProduction();
        systemEmployee = core::SystemEmployeeId();
    }
    void TearDown() override {
        core::UnregisterModule(1900);
        core::UnregisterModule(100);
        core::UnregisterModule(110);
        ShellTest::TearDown();
    }

    // Runs sql; the id of the row it inserted.
    QString exec(const QString& sql) {
        db().execute(sql);
        return QString::number(db().lastInsertId());
    }
    QString machine(const QString& code, int kind) {
        return exec(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, rodzaj_mas) values "
                                   "('%1', 'Nazwa %1', %2)")
                        .arg(code)
                        .arg(kind));
    }
    QString employee(const QString& surname, const QString& name) {
        return exec(QStringLiteral("insert into pracownicy (kod_pra, nazwisko_pra, imie_pra) "
                                   "values ('%1', '%1', '%2')")
                        .arg(surname, name));
    }
    void addComponent(const QString& line, const QString& component) {
        exec(QStringLiteral("insert into lpr2mas (id_lpr_l2m, id_mid_l2m) values (%1, %2)")
                 .arg(line, component));
    }
    int count(const QString& table, const QString& where) {
        return one(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") +
                   where)
            .toInt();
    }
    production::TfmLprMain* openModule() {
        form->WczytajModul(1900);
        auto* frame = qobject_cast<production::TfmLprMain*>(form->CurrentModule);
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    // The next dialog is an editor of class Editor, run by script.
    template <class Editor>
    void scriptEditor(const std::function<void(Editor&)>& script) {
        dialogs.next([script](QDialog* d) {
            auto* e = qobject_cast<Editor*>(d);
            ASSERT_NE(e, nullptr);
            script(*e);
        });
    }
    static QStringList codes(const TxDataSet* data) {
        QStringList list;
        for (int row = 0; row < data->RecordCount(); ++row)
            list << data->Text(row, QStringLiteral("kod_mas"));
        list.sort();
        return list;
    }
    // The next pick list records the codes it offers and chooses the code (none: cancel).
    void pickMachine(const QString& code, QStringList* offered = nullptr) {
        dialogs.next([code, offered](QDialog* d) {
            auto* pick = qobject_cast<TxfrListaWyboru*>(d);
            ASSERT_NE(pick, nullptr);
            if (offered)
                *offered = codes(pick->List->qMain);
            if (code.isEmpty()) {
                pick->reject();
                return;
            }
            ASSERT_TRUE(pick->List->qMain->Locate(QStringLiteral("kod_mas"), code));
            pick->sbOK->click();
        });
    }

    QString systemEmployee;

private:
    QString m_rights;
};

}  // namespace productiontest
