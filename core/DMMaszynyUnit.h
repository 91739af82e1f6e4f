#pragma once

#include <QString>
#include <QStringList>

#include "core/TxAccessUtils.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace core {

// The database password: setting "haslo_bazy" of section "Baza" in "data/zelm.ini",
// with the built-in value as default. The SQLite file has no password, so opening the
// connection does not need it.
QString DatabasePassword();

// What the program says when it finds its database file replaced under it.
inline const QString DatabaseReplacedMessage = QStringLiteral(
    "Plik bazy danych został zastąpiony innym (przywrócono kopię zapasową albo plik usunięto). "
    "Zmiany nie zostaną zapisane w tym pliku, a program zostanie zamknięty. Uruchom program "
    "ponownie.");

// A box, question or dialog shown while the data module's connection is inside a write keeps
// every other workstation's writes waiting for as long as it stays open: a fault of the
// program, logged as critical naming what was shown. The data module sets it as the check of
// the boxes of core/MessageHooks.h (SetShownCheck), which run it as they are shown (not while
// a WriteTransaction or a paint holds them back); the program checks every modal dialog
// (InstallWriteLockCheck). Nothing while one of those boxes is being shown (ShowingMessage):
// the dialog that shows it was checked as the box.
void CheckShownOutsideWrite(const QString& shown);

// The data module: the one connection to "db/maszyny.mdb", the four dynamic queries on
// which SQL built as text runs, the shared datasets of the older modules and the Access
// utilities on the connection. One instance, reachable through DMMaszyny. Its methods
// are silent: they answer by result and the caller tells the user.
class TDMMaszyny {
public:
    TDMMaszyny();
    ~TDMMaszyny();
    TDMMaszyny(const TDMMaszyny&) = delete;
    TDMMaszyny& operator=(const TDMMaszyny&) = delete;

    // Opens the connection. A missing database file or a failed open is reported and the
    // application asked to terminate; the shared queries are published only on success.
    void DataModuleCreate();
    void DataModuleDestroy();

    // Runs sql on qDynamicSelect and answers the row list (see RowList); an exactly empty
    // sql gives "-1" without running anything. A failing SELECT throws DbError.
    QStringList DoSelect(const QString& sql);
    // Run one statement each in a transaction of its own (nested in the caller's); false,
    // with the statement's transaction rolled back, on an error or an exactly empty text.
    bool DoUpdate(const QString& sql);
    bool DoInsert(const QString& sql);
    bool DoDelete(const QString& sql);
    // Runs every statement as DoDelete does, going on after a failure; true only when
    // every one succeeded (false for an empty list).
    bool DoDelete2(const QStringList& statements);
    // Replaces items by the column WYNIK (found without regard to case) of every row of
    // sql, run on qDynamicInsert; a NULL gives an empty item. False for a blank sql (items
    // untouched) or an error while reading (the items added so far remain); a failing open
    // throws DbError.
    bool DoFillCombo(QStringList& items, const QString& sql);
    // Nested transactions on the connection; begin answers the nesting level. The program
    // writes through core::WriteTransaction (core/WriteTransaction.h), which tells a refused
    // begin and holds back the messages until the end; these serve tests and benchmarks.
    int DoStartTransaction();
    void DoStopTransaction();
    void DoBackTransaction();

    // The select query, update query and connection of the row-map and SQL routines:
    // null until DataModuleCreate has connected.
    platform::db::Query* SharedSelectQuery();
    platform::db::Query* SharedUpdateQuery();
    platform::db::Connection* SharedConnection();

    platform::db::Connection ADOConnection;
    platform::db::Query qDynamicSelect{&ADOConnection};
    platform::db::Query qDynamicUpdate{&ADOConnection};
    platform::db::Query qDynamicDelete{&ADOConnection};
    platform::db::Query qDynamicInsert{&ADOConnection};
    TxAccessUtils auZELM;

    // Shared datasets of the older modules, with their design-time texts; the using
    // module sets the master's key parameter (":ID_MAS", ":ID_PRA", ":ID_WYP") and opens.
    platform::db::Query qMasMaszyny{&ADOConnection};
    platform::db::Query qMasNaprawy{&ADOConnection};
    platform::db::Query qMasPrzeglady{&ADOConnection};
    platform::db::Query qMasWypadki{&ADOConnection};
    platform::db::Query qMasPracownicy{&ADOConnection};
    platform::db::Query qMasSzkolenia{&ADOConnection};
    platform::db::Query qMasPowiadomienia{&ADOConnection};
    platform::db::Query qMasUprawnienia{&ADOConnection};
    platform::db::Query qMasLokalizacje{&ADOConnection};
    platform::db::Query qMasCertyfikaty{&ADOConnection};
    platform::db::Query qMasDokumenty{&ADOConnection};
    platform::db::Query qMasZgloszenia{&ADOConnection};
    platform::db::Query qMasPomiary{&ADOConnection};
    platform::db::Query qWypWypadki{&ADOConnection};
    platform::db::Query qPowPowiadomienia{&ADOConnection};
    platform::db::Query qKomKomunikaty{&ADOConnection};
    platform::db::Query qPrintMaszyna{&ADOConnection};
    platform::db::Query qPrintPracownik{&ADOConnection};
    platform::db::Query qPrintPracownikMaszyny{&ADOConnection};
    platform::db::Query qPrintWypadek{&ADOConnection};
    platform::db::Query qPrintWypadekPracownicy{&ADOConnection};

private:
    bool runStatement(platform::db::Query& query, const QString& sql);

    bool m_published = false;
};

extern TDMMaszyny* DMMaszyny;

}  // namespace core
