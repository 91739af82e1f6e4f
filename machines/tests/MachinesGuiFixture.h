#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QString>

#include "core/MainFormUnit.h"
#include "core/tests/ShellTestFixture.h"
#include "machines/MachinesRegistration.h"
#include "machines/MaszynyFrameUnit.h"

namespace machinestest {

// The shell's test folder and database with the administrator logged in and the machine
// register registered (module 100 and its services), as the program has them.
class GuiTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
        machines::RegisterMachines();
    }
    void TearDown() override {
        core::UnregisterModule(100);
        ShellTest::TearDown();
    }

    // A machine row; answers its id.
    QString machine(const QString& code, int kind = 0, const QString& more = QString(),
                    const QString& moreValues = QString()) {
        // Type and task point to their "(brak)" rows, as the card leaves them.
        db().execute(
            QStringLiteral("insert into MASZYNY (kod_mas, nazwa_mas, id_tma_mas, "
                           "id_cma_mas, rodzaj_mas%1) values ('%2', 'Maszyna %2', "
                           "(select min(id_tma) from typmaszyny), "
                           "(select min(id_cma) from czynnoscimaszyny), %3%4)")
                .arg(more.isEmpty() ? QString() : QStringLiteral(", ") + more, code)
                .arg(kind)
                .arg(moreValues.isEmpty() ? QString() : QStringLiteral(", ") + moreValues));
        return QString::number(db().lastInsertId());
    }
    int count(const QString& fromWhere) {
        return one(QStringLiteral("select count(*) from ") + fromWhere).toInt();
    }
    // A restricted user linked to a new employee who is assigned to the machines; logs in.
    void loginRestricted(const QStringList& machineIds) {
        db().execute(
            QStringLiteral("insert into PRACOWNICY (kod_pra, nazwisko_pra) values "
                           "('P1', 'Nowak')"));
        const int employee = static_cast<int>(db().lastInsertId());
        for (const QString& id : machineIds)
            db().execute(QStringLiteral("insert into PRA2MAS (id_pra_p2m, id_mas_p2m) values "
                                        "(%1, %2)")
                             .arg(employee)
                             .arg(id));
        addUser(QStringLiteral("nowak"), QStringLiteral("Haslo-1234"), QStringLiteral("M"),
                QString(), false, employee, true);
        form.reset();
        ASSERT_TRUE(loginAs(QStringLiteral("nowak"), QStringLiteral("Haslo-1234")));
    }
    // Opens the machines module with its side-panel button.
    TMaszynyFrame* openModule() {
        form->resize(1280, 860);
        int button = 0;
        while (core::TMainForm::ModuleNumberOfButton(button) != 100 && button < 30)
            ++button;
        form->bpMenuButtonClick(button);
        auto* frame = qobject_cast<TMaszynyFrame*>(form->CurrentModule);
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    static void click(QWidget* widget) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2),
                          widget->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
    }
};

}  // namespace machinestest
