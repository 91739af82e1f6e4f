#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "core/DMMaszynyUnit.h"
#include "core/MessageHooks.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProgramTables.h"
#include "tests/support/TestHome.h"

namespace coretest {

// A small database of our own with the tables the core's routines reach, after the
// program's own (zelmtest::kProgramTables).
inline const char* const kSchema = R"(
CREATE TABLE MASZYNY (
    ID_MAS INTEGER PRIMARY KEY AUTOINCREMENT,
    kod_mas TEXT(50) COLLATE POLISH_NOCASE,
    nazwa_mas TEXT(255) COLLATE POLISH_NOCASE,
    data_rej DATETIME,
    aktywna_mas BOOLEAN DEFAULT 0,
    cena_mas REAL,
    uwagi_mas TEXT COLLATE POLISH_NOCASE
);
CREATE TABLE NAPRAWY (
    ID_NAP INTEGER PRIMARY KEY AUTOINCREMENT,
    id_mas_nap INTEGER REFERENCES MASZYNY(ID_MAS),
    opis_nap TEXT(255) COLLATE POLISH_NOCASE
);
CREATE TABLE PRACOWNICY (
    ID_PRA INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwisko_pra TEXT(50) COLLATE POLISH_NOCASE,
    systemowy BOOLEAN DEFAULT 0
);
CREATE TABLE KONFIGURACJA (
    ID_KNF INTEGER PRIMARY KEY AUTOINCREMENT,
    SMTP_STOPKA TEXT(255) COLLATE POLISH_NOCASE
);
CREATE TABLE SLOWNIK_POL (
    ID_SPL INTEGER PRIMARY KEY AUTOINCREMENT,
    kod_spl TEXT(50) COLLATE POLISH_NOCASE,
    nazwa_spl TEXT(100) COLLATE POLISH_NOCASE
);
CREATE TABLE ZALACZNIKI (
    ID_ZAL INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwa_zal TEXT(100) COLLATE POLISH_NOCASE,
    plik_zal BLOB
);
)";

// A program folder with the database, the data module created on it (and published as
// DMMaszyny), and the messages it shows recorded.
class CoreDatabaseTest : public ::testing::Test, public zelmtest::MessageRecorder {
protected:
    void SetUp() override {
        recordMessages();
        platform::db::Connection setup;
        setup.open(home.file(QStringLiteral("db/maszyny.mdb")), true);
        setup.executeScript(QString::fromUtf8(zelmtest::kProgramTables) +
                            QString::fromUtf8(kSchema));
        setup.close();
        createDataModule();
    }

    void TearDown() override {
        dm.reset();
        core::DMMaszyny = nullptr;
        stopRecording();
    }

    void createDataModule() {
        dm = std::make_unique<core::TDMMaszyny>();
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
    }

    platform::db::Connection& db() { return dm->ADOConnection; }

    // Runs a statement on the data module's connection, outside the code under test.
    void exec(const QString& sql) { db().execute(sql); }

    // The text form of the first column of the first row, "<no row>" when there is none.
    QString one(const QString& sql) {
        platform::db::Query q(&db());
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QStringLiteral("<no row>") : q.text(0);
    }

    int count(const QString& table) {
        return one(QStringLiteral("select count(*) from ") + table).toInt();
    }

    zelmtest::TestHome home;
    std::unique_ptr<core::TDMMaszyny> dm;
};

}  // namespace coretest
