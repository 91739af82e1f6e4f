#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "core/DMMaszynyUnit.h"
#include "core/MessageHooks.h"
#include "core/NewDatabase.h"
#include "core/UserSession.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestHome.h"

namespace machinestest {

// A program folder with a new database of the whole program (copied from one made once per
// test program), the data module connected to it, a logged-in user, and the messages
// recorded with the transaction level at which each was shown. Shared by the tests of the
// machine register and of repairs.
class DataTest : public ::testing::Test, public zelmtest::MessageRecorder {
protected:
    void SetUp() override {
        recordMessages();
        const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
        ASSERT_TRUE(QFile::copy(templateDatabase(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        dm = std::make_unique<core::TDMMaszyny>();
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
        core::UserSession() = {QStringLiteral("jkowal"), QStringLiteral("1"), true};
    }

    void TearDown() override {
        dm.reset();
        core::DMMaszyny = nullptr;
        core::ClearUserSession();
        stopRecording();
    }

    static QString templateDatabase() {
        static QTemporaryDir dir;
        static const QString path = [] {
            const QString file = dir.filePath(QStringLiteral("maszyny.mdb"));
            core::CreateNewDatabase(file, QStringLiteral("Haslo.123"));
            return file;
        }();
        return path;
    }

    platform::db::Connection& db() { return dm->ADOConnection; }
    void exec(const QString& sql) { db().execute(sql); }
    qint64 insert(const QString& sql) {
        db().execute(sql);
        return db().lastInsertId();
    }
    QString insertId(const QString& sql) { return QString::number(insert(sql)); }

    // The text form of the first column of every row.
    QStringList column(const QString& sql) {
        platform::db::Query q(&db());
        q.setSql(sql);
        q.open();
        QStringList values;
        for (; !q.eof(); q.next())
            values << q.text(0);
        return values;
    }
    QString one(const QString& sql) {
        const QStringList values = column(sql);
        return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
    }
    int count(const QString& sqlFromWhere) {
        return one(QStringLiteral("select count(*) from ") + sqlFromWhere).toInt();
    }

    zelmtest::TestHome home;
    std::unique_ptr<core::TDMMaszyny> dm;
};

}  // namespace machinestest
