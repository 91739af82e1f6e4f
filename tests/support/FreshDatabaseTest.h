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
#include "tests/support/TestHome.h"

namespace zelmtest {

// A program folder with a new database of every subsystem's schema, the data module on
// it, the messages it shows recorded and the questions answered by alertAnswer. For the
// tests of the libraries without windows (header only: the test links zelm::core_data).
class FreshDatabaseTest : public ::testing::Test {
protected:
    struct Alert {
        int kind;
        QString text;
    };

    void SetUp() override {
        core::setSimpleMessageHook([this](const QString& text) { messages << text; });
        core::setAlertHook([this](int kind, const QString& text, const QString&) {
            alerts.push_back({kind, text});
            return kind == 3 ? alertAnswer : 1;
        });
        core::setErrorBoxHook(
            [this](const QString& caption, const QString& text) { messages << caption + text; });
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
        core::setSimpleMessageHook(nullptr);
        core::setAlertHook(nullptr);
        core::setErrorBoxHook(nullptr);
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
    // The texts of the messages shown, in order.
    QStringList alertTexts() const {
        QStringList texts;
        for (const Alert& alert : alerts)
            texts << alert.text;
        return texts;
    }

    TestHome home;
    std::unique_ptr<core::TDMMaszyny> dm;
    QStringList messages;
    std::vector<Alert> alerts;
    int alertAnswer = 1;
};

}  // namespace zelmtest
