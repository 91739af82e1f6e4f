/*
 * Gives calendar tests a fresh database and short helpers that write and read it over the data
 * module's own connection. SetUp publishes the module in the global core::DMMaszyny before
 * DataModuleCreate() runs, and TearDown destroys it and clears the global and the user session.
 * rows() is the base reader on which one() and count() build.
 */
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "core/DMMaszynyUnit.h"
#include "core/MessageHooks.h"
#include "core/NewDatabase.h"
#include "core/UserSession.h"
#include "core/uConst.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestHome.h"

namespace calendartest {

// A program folder with a new database, the data module connected to it, and the
// messages the code under test shows recorded.
class CalendarTest : public ::testing::Test, public zelmtest::MessageRecorder {
protected:
    void SetUp() override {
        recordMessages();
        core::CreateNewDatabase(home.file(core::DatabaseFile), QStringLiteral("Haslo.123"));
        dm = std::make_unique<core::TDMMaszyny>();
        // dm keeps ownership; the global borrows the pointer, so it must be cleared once dm is
        // reset.
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
    }

    void TearDown() override {
        dm.reset();
        core::DMMaszyny = nullptr;
        core::ClearUserSession();
        stopRecording();
    }

    platform::db::Connection& db() { return dm->ADOConnection; }
    void exec(const QString& sql) { db().execute(sql); }
    // The id is read straight after the insert, before another one can replace it.
    QString insert(const QString& sql) {
        db().execute(sql);
        return QString::number(db().lastInsertId());
    }
    // Every row, its columns' text forms joined by "|".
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
        // The marker keeps a missing row apart from an empty value.
        return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
    }
    int count(const QString& sql) { return one(QStringLiteral("select count(*) ") + sql).toInt(); }

    // Declared before dm, so the folder outlives the module using its database.
    zelmtest::TestHome home;
    std::unique_ptr<core::TDMMaszyny> dm;
};

}  // namespace calendartest
