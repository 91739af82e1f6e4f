#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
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

namespace zelmtest {

// A program folder with a new database of every subsystem's schema, the data module on
// it, the messages it shows recorded and the questions answered by alertAnswer. For the
// tests of the libraries without windows (header only: the test links zelm::core_data).
class FreshDatabaseTest : public ::testing::Test, public MessageRecorder {
protected:
    void SetUp() override {
        recordMessages();
        core::CreateNewDatabase(home.file(QStringLiteral("db/maszyny.mdb")),
                                QStringLiteral("Haslo.123"));
        dm = std::make_unique<core::TDMMaszyny>();
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
        core::UserSession() = {QStringLiteral("ADMINISTRATOR"), QStringLiteral("1"), true};
    }

    void TearDown() override {
        dm.reset();
        core::DMMaszyny = nullptr;
        core::ClearUserSession();
        stopRecording();
    }

    platform::db::Connection& db() { return dm->ADOConnection; }
    void exec(const QString& sql) { db().executeScript(sql); }
    qint64 insert(const QString& sql) {
        db().execute(sql);
        return db().lastInsertId();
    }
    // Every row of sql, its columns' text forms joined by "|".
    QStringList rows(const QString& sql) {
        platform::db::Query q(&db());
        q.setSql(sql);
        q.open();
        QStringList values;
        for (; !q.eof(); q.next()) {
            QStringList fields;
            for (int i = 0; i < q.fieldCount(); ++i)
                fields << q.text(i);
            values << fields.join(QLatin1Char('|'));
        }
        return values;
    }
    QString one(const QString& sql) {
        const QStringList values = rows(sql);
        return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
    }
    int count(const QString& table, const QString& where = QString()) {
        return one(QStringLiteral("select count(*) from ") + table +
                   (where.isEmpty() ? QString() : QStringLiteral(" where ") + where))
            .toInt();
    }
    TestHome home;
    std::unique_ptr<core::TDMMaszyny> dm;
};

}  // namespace zelmtest
