#pragma once

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/DMMaszynyUnit.h"
#include "core/LoginFormUnit.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/NewDatabase.h"
#include "core/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestHome.h"

namespace shelltest {

// The administrator's password in the test database.
inline const QString kAdminPassword = QStringLiteral("Admin-Haslo1");

using Alert = zelmtest::MessageRecorder::Alert;

// A program folder with a new database (a copy of one made once per test program), the
// data module on it, the messages it shows recorded, scripted dialogs, the services of the
// main window cleared and the shell's "open" recorded.
class ShellTest : public ::testing::Test, public zelmtest::MessageRecorder {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::copy(templatePath(), home.file(QStringLiteral("db/maszyny.mdb"))));
        recordMessages();
        core::ShellServices() = core::ShellServiceSlots();
        core::ModuleServices() = core::ModuleServiceSlots();
        core::ClearUserSession();
        core::SetShellOpenHook([this](const QString& target) {
            opened << target;
            return shellOpens;
        });
        dm = std::make_unique<core::TDMMaszyny>();
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
    }

    void TearDown() override {
        form.reset();
        dm.reset();
        core::DMMaszyny = nullptr;
        core::ShellServices() = core::ShellServiceSlots();
        core::ModuleServices() = core::ModuleServiceSlots();
        core::ClearUserSession();
        core::SetShellOpenHook(nullptr);
        stopRecording();
    }

    // A main window reading the given switches (after the program's name).
    core::TMainForm& makeForm(const QStringList& switches = {}) {
        form.reset();  // first, so that the new window becomes MainForm
        form = std::make_unique<core::TMainForm>();
        EXPECT_EQ(core::MainForm, form.get());
        form->setCommandLine(QStringList{QStringLiteral("Zelm")} + switches);
        return *form;
    }

    // Logs the user in through the switches that skip the login dialog.
    bool loginAs(const QString& login, const QString& password) {
        if (!form)
            makeForm();
        form->setCommandLine({QStringLiteral("Zelm"), QStringLiteral("-nlp"), QStringLiteral("-u"),
                              login, QStringLiteral("-p"), password});
        form->PrepareWindow();
        return form->Login();
    }

    // Adds a user with the password stored as a hash; answers its id.
    int addUser(const QString& login, const QString& password, const QString& rights,
                const QString& rights2 = QString(), bool admin = false, int employee = 0,
                bool onlyMachines = false) {
        platform::db::Params p;
        p.insert(QStringLiteral(":L"), login);
        p.insert(QStringLiteral(":H"), core::HashPassword(password));
        p.insert(QStringLiteral(":R"), rights);
        p.insert(QStringLiteral(":R2"), rights2);
        p.insert(QStringLiteral(":A"), admin ? -1 : 0);
        p.insert(QStringLiteral(":P"), admin ? 3 : 1);
        p.insert(QStringLiteral(":E"), employee > 0 ? QVariant(employee) : QVariant());
        p.insert(QStringLiteral(":T"), onlyMachines ? -1 : 0);
        db().execute(
            QStringLiteral("INSERT INTO UZYTKOWNICY (LOGIN_UZY, HASLO_UZY, MODULY_UZY, "
                           "MODULY_UZY2, ADMIN, ID_PRZ_UZY, ID_PRC_UZT, "
                           "TYLKO_MASZYNY_PRA_UZT) VALUES (:L, :H, :R, :R2, :A, :P, :E, :T)"),
            p);
        return static_cast<int>(db().lastInsertId());
    }

    platform::db::Connection& db() { return dm->ADOConnection; }

    // The text form of the first column of the first row, "<no row>" when there is none.
    QString one(const QString& sql) {
        platform::db::Query q(&db());
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QStringLiteral("<no row>") : q.text(0);
    }

    // Every row of the tables, in key order: what a failed or cancelled action must leave as
    // it was.
    QString dumpTables(std::initializer_list<const char*> tables) {
        QString text;
        for (const char* table : tables) {
            platform::db::Query q(&db());
            q.setSql(QStringLiteral("select * from ") + QLatin1String(table) +
                     QStringLiteral(" order by 1"));
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                for (int i = 0; i < q.fieldCount(); ++i)
                    text += q.text(i) + QLatin1Char('|');
                text += QLatin1Char('\n');
            }
        }
        return text;
    }

    QString option(const QString& name) {
        return one(QStringLiteral("select wartosc_opcji from opcje where nazwa_opcji = '") + name +
                   QStringLiteral("'"));
    }

    void setOption(const QString& name, const QString& value) {
        db().execute(QStringLiteral("update opcje set wartosc_opcji = '") + value +
                     QStringLiteral("' where nazwa_opcji = '") + name + QStringLiteral("'"));
    }

    static void sendKey(QWidget* target, int key, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }

    // Types the text into the widget one key at a time, as the keyboard would.
    static void typeText(QWidget* target, const QString& text) {
        for (const QChar c : text)
            sendKey(target, c.toUpper().unicode(), QString(c));
    }

    // Types a number over the whole of a spin box, as the clerk would.
    static void typeValue(QAbstractSpinBox* box, int value) {
        box->selectAll();
        typeText(box, QString::number(value));
    }

    zelmtest::TestHome home;
    zelmtest::ScriptedDialogs dialogs;
    std::unique_ptr<core::TDMMaszyny> dm;
    std::unique_ptr<core::TMainForm> form;
    QStringList opened;
    bool shellOpens = true;  // what the recorded shell "open" answers

private:
    // A new database made once per test program; each test works on a copy.
    static QString templatePath() {
        static QTemporaryDir dir;
        static const QString path = [] {
            const QString file = dir.filePath(QStringLiteral("maszyny.mdb"));
            core::CreateNewDatabase(file, kAdminPassword);
            return file;
        }();
        return path;
    }
};

}  // namespace shelltest
