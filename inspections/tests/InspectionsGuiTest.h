/*
 * Sets the stage for GUI tests of the inspections: a database with a few known rows, pickers that
 * answer at once without a window, and helpers to log in, write inspections and open their editor.
 * SetUp runs the base fixture first, because its inserts need the connection, and keeps the new
 * ids in fields that the pickers and inspection() read later. A test usually logs in, writes a row
 * by SQL and passes its id to openEditor().
 */
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QPixmap>
#include <functional>

#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "core/UserSession.h"
#include "core/tests/ShellTestFixture.h"
#include "inspections/InspectionsRegistration.h"
#include "inspections/ufrPrzeglad.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"

namespace inspectionsgui {

// A logged-in user with the given rights, a machine, an employee with an hourly rate, an
// inspection body, the other subsystems' pickers answering as a user would, and the
// inspections registered.
class InspectionsGuiTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        inspections::RegisterInspections();
        machine = insert(
            QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, opis_mas, rodzaj_mas) values "
                           "('T-1', 'Tokarka', 'CNC', 0)"));
        tool =
            insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, rodzaj_mas) "
                                  "values ('K-1', 'Klucz', 3)"));
        employee =
            insert(QStringLiteral("insert into pracownicy (imie_pra, nazwisko_pra, "
                                  "stawka_rbh_pra) values ('Jan', 'Kowalski', 40)"));
        inspector =
            insert(QStringLiteral("insert into kontrahenci (nazwa_knt) values ('UDT Łódź')"));
        // The lambda reads the machine's id when it is called, not now. The list is the row's id,
        // name and description, closed by "OK"; the employee picker below gives id, surname, first
        // name and "OK".
        core::ModuleServices().machines.MachinePicker = [this](QWidget*) {
            return QStringList{QString::number(machine), QStringLiteral("Tokarka"),
                               QStringLiteral("CNC"), QStringLiteral("OK")};
        };
        core::ModuleServices().employees.EmployeePicker = [this](QWidget*) {
            return QStringList{QString::number(employee), QStringLiteral("Kowalski"),
                               QStringLiteral("Jan"), QStringLiteral("OK")};
        };
    }
    void TearDown() override {
        // Done before the base teardown, mirroring the order of SetUp.
        core::UnregisterModule(1100);
        ShellTest::TearDown();
    }

    // A failed ASSERT here leaves only this helper; the calling test goes on.
    void login(const QString& rights, const QString& name = QStringLiteral("jan")) {
        addUser(name, QStringLiteral("Jan-1"), rights);
        ASSERT_TRUE(loginAs(name, QStringLiteral("Jan-1")));
    }

    // Meant for a single insert, as the id is the connection's last one.
    qint64 insert(const QString& sql) {
        db().execute(sql);
        return db().lastInsertId();
    }

    static QString sqlDate(const QDate& date) { return date.toString(Qt::ISODate); }
    // Cuts off a time part, so "2024-03-05 10:00" gives 5 March 2024; other text gives an invalid
    // date.
    static QDate dateOf(const QString& text) {
        return QDate::fromString(text.left(10), Qt::ISODate);
    }
    // Accepts a decimal comma: "12,5" gives 12.5. Text that is no number gives 0.
    static double amount(const QString& text) {
        return QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    }

    // An inspection written directly; answers its id.
    int inspection(const QString& planned, const QString& done = QStringLiteral("NULL"),
                   qint64 machineId = 0) {
        // The dates are pasted in as SQL, so callers bring the quotes, as in "'2024-03-05'". The
        // planned date also becomes the stop date, and a machineId of 0 means the fixture's
        // machine.
        return static_cast<int>(insert(
            QStringLiteral("insert into przeglady (id_mas_prz, data_nastepnego_prz, data_wyk_prz, "
                           "data_zatrzymania_prz, koszt_czesci_prz, koszt_rob_prz) values "
                           "(%1, %2, %3, %2, 12.5, 300)")
                .arg(machineId ? machineId : machine)
                .arg(planned, done)));
    }

    // The editor opened on id, not shown.
    std::unique_ptr<inspections::TfrPrzeglad> openEditor(const QString& id,
                                                         core::TStringMap* params = nullptr) {
        // Without params the editor gets the fixture's own map, which outlives an editor held by
        // the test body.
        auto editor =
            std::make_unique<inspections::TfrPrzeglad>(id, params ? params : &own, nullptr);
        EXPECT_EQ(editor->Execute(), 1);
        return editor;
    }

    // Writes the widget's picture into the test output folder.
    static void shoot(QWidget* widget, const QString& name) {
        // A later picture of the same name replaces the earlier one.
        const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
        QDir().mkpath(dir);
        EXPECT_TRUE(widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    qint64 machine = 0;
    qint64 tool = 0;
    qint64 employee = 0;
    qint64 inspector = 0;
    core::TStringMap own;
};

}  // namespace inspectionsgui
