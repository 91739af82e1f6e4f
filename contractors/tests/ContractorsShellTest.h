#pragma once

#include "contractors/ContractorsRegistration.h"
#include "core/MainFormServices.h"
#include "core/tests/ShellTestFixture.h"

namespace contractorstest {

// The main window of a user with the given rights who is limited to no machines, logged in
// as the administrator's session, with the contractors subsystem registered; afterwards its
// modules and the print services a test set go.
class ContractorsShellTest : public shelltest::ShellTest {
protected:
    void setUpShell(const QString& rights) {
        makeForm();
        form->PrepareWindow();
        form->RightsText = rights;
        core::UserSession() = {QStringLiteral("ADMINISTRATOR"), QStringLiteral("1"), true};
        contractors::RegisterContractors();
    }

    void TearDown() override {
        core::PrintServices() = core::PrintServiceSlots();
        for (int module : {1600, 1700, 1800, 2000})
            core::UnregisterModule(module);
        ShellTest::TearDown();
    }

    // Runs the statement; the id of the row it inserted.
    qint64 exec(const QString& sql) {
        db().execute(sql);
        return db().lastInsertId();
    }
};

}  // namespace contractorstest
