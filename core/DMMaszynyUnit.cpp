/*
 * Holds the program's main database connection with its queries, and runs SQL handed over as text.
 * The constructor only prepares the queries; DataModuleCreate checks the file, opens it and
 * publishes the connection, and until then the Shared methods answer null. DoSelect and
 * DoFillCombo let a DbError pass to their caller, while the update, insert and delete methods go
 * through runStatement, which logs it and answers false.
 */
#include "core/DMMaszynyUnit.h"

#include <sqlite3.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/ProgramDatabase.h"
#include "core/uConst.h"
#include "platform/db/Transaction.h"
#include "platform/db/UntouchedRead.h"
#include "platform/files/IniFile.h"

namespace core {

using platform::db::DbError;
using platform::db::Query;

TDMMaszyny* DMMaszyny = nullptr;

QString DatabasePassword() {
    const platform::files::TIniFile ini(ProgramPath(SettingsFile));
    return ini.ReadString(QStringLiteral("Baza"), QStringLiteral("haslo_bazy"),
                          QStringLiteral("Tk4%Hw8@Nq2&Vy"));
}

// Only logs; the dialog is still shown. A message being shown is exempt, and the null test covers
// the time before the data module exists and after its destructor has cleared the pointer.
void CheckShownOutsideWrite(const QString& shown) {
    if (!ShowingMessage() && DMMaszyny && DMMaszyny->ADOConnection.inWriteTransaction())
        qCritical().noquote() << "Okno pokazane w trakcie transakcji zapisu:" << shown;
}

TDMMaszyny::TDMMaszyny() {
    SetShownCheck(CheckShownOutsideWrite);
    // These are pointers to members, so this object must stay in place for as long as auZELM uses
    // them.
    auZELM.SetMainConnection(&ADOConnection);
    auZELM.SetMainQuery(&qDynamicUpdate);

    // Only the texts are set here and nothing runs yet. A query with a parameter such as :ID_MAS
    // needs its value before it is opened.
    qMasMaszyny.setSql(QStringLiteral("select * from qMasMaszyny"));
    qMasNaprawy.setSql(QStringLiteral("select * from qMasNaprawy where id_mas_nap = :ID_MAS "));
    qMasPrzeglady.setSql(
        QStringLiteral("select * from qPrzPrzeglady where id_mas_prz = :ID_MAS order by "
                       "data_nastepnego_prz desc"));
    qMasWypadki.setSql(QStringLiteral("select * from qMasWypadki where id_mas_wyp = :ID_MAS"));
    qMasPracownicy.setSql(
        QStringLiteral("select * from qMasPracownicy where id_mas_p2m = :ID_MAS"));
    qMasSzkolenia.setSql(QStringLiteral(
        "select * from qMasSzkolenia where id_mas_m2s = :ID_MAS order by data_szk desc"));
    qMasPowiadomienia.setSql(
        QStringLiteral("select * from qMasPowiadomienia where id_mas_m2p = :ID_MAS"));
    qMasUprawnienia.setSql(
        QStringLiteral("select * from qMasUprawnienia WHERE id_mas_upr = :ID_MAS"));
    qMasLokalizacje.setSql(QStringLiteral("SELECT * FROM qMasLokalizacje"));
    qMasCertyfikaty.setSql(
        QStringLiteral("SELECT * FROM qMasCertyfikaty WHERE id_mas_cer = :id_mas"));
    qMasDokumenty.setSql(QStringLiteral("select * from dokumenty WHERE id_mas_dok = :ID_MAS"));
    qMasZgloszenia.setSql(QStringLiteral("select * from zgloszenie WHERE id_mas_zgl = :ID_MAS"));
    qMasPomiary.setSql(QStringLiteral("select * from pomiary where id_mas_pom = :ID_MAS"));
    qWypWypadki.setSql(QStringLiteral("select * from qWypWypadki"));
    qPowPowiadomienia.setSql(QStringLiteral("select * from qPowPowiadomienia"));
    qKomKomunikaty.setSql(
        QStringLiteral("select distinct * from komunikaty order by data_kom desc"));
    qPrintMaszyna.setSql(QStringLiteral("select * from qPrintMaszyna"));
    qPrintPracownik.setSql(QStringLiteral("select * from qPrintPracownik"));
    // A worker linked twice to one machine with the same czynnosci_p2m gives one row, with
    // different ones two. The joins drop a link whose machine or worker no longer exists.
    qPrintPracownikMaszyny.setSql(
        QStringLiteral("SELECT DISTINCT mas.kod_mas, mas.nazwa_mas, p2m.czynnosci_p2m "
                       "FROM maszyny mas, pracownicy pra, pra2mas p2m "
                       "WHERE mas.id_mas = p2m.id_mas_p2m AND pra.id_pra = p2m.id_pra_p2m "
                       "AND p2m.id_pra_p2m = :ID_PRA ORDER BY mas.kod_mas"));
    qPrintWypadek.setSql(QStringLiteral("select * from qPrintWypadek"));
    qPrintWypadekPracownicy.setSql(
        QStringLiteral("select * from qprintwypadekpracownicy where id_wyp = :ID_WYP"));
}

TDMMaszyny::~TDMMaszyny() {
    // Destroying another instance must not clear the pointer to the one in use.
    if (DMMaszyny == this)
        DMMaszyny = nullptr;
}

void TDMMaszyny::DataModuleCreate() {
    // Withdrawn first, so that each early return below leaves the Shared methods answering null,
    // also when this is called again after a successful start.
    m_published = false;
    if (ADOConnection.isOpen())
        ADOConnection.close();
    const QString path = ProgramPath(DatabaseFile);
    if (!QFileInfo::exists(path)) {
        ShowErrorBox(QStringLiteral("Błąd"),
                     QStringLiteral("Nie można znaleźć pliku bazy danych 'maszyny.mdb'!"));
        RequestTerminate();
        return;
    }
    // A database file replaced while the program runs (a backup restored on another
    // workstation) takes no more writes: the program says so and ends.
    ADOConnection.setReplacedHandler([](const QString&) {
        ShowAlert(AlertError, DatabaseReplacedMessage);
        RequestTerminate();
    });
    // Whether the file is the program's database is asked before anything is written into
    // it: a file that is not (or holds no version row) is left as it was found, with its
    // journals. Only then is it opened for writing, which recovers the program's own file
    // from a hot journal or a WAL as SQLite does.
    const QString lead = QStringLiteral("Bład przy lączeniu z bazą danych: ");
    // Trouble with the file comes in two ways: an exception when the check or the opening fails,
    // or a fault in this answer when the file could be examined but does not qualify. It is
    // declared outside the try block to be tested after it.
    DatabaseFileCheck answer;
    try {
        answer = AskDatabaseFileUntouched(path, ADOConnection.busyTimeout());
        if (answer.fault == DatabaseFileCheck::Sound)
            ADOConnection.open(path);
    } catch (const platform::db::CopyWriteError& e) {
        // This handler must stand before the one for DbError: a copy that could not be written is
        // a matter of disk space or rights in the temporary folder, and must not be told as a
        // damaged database.
        ADOConnection.close();
        LogDbError(e);
        ShowSimpleMessage(lead + QStringLiteral("Nie można sprawdzić pliku bazy danych '%1': nie "
                                                "udało się zapisać jego kopii w folderze "
                                                "tymczasowym (brak miejsca na dysku albo prawa "
                                                "zapisu).")
                                     .arg(QDir::toNativeSeparators(path)));
        RequestTerminate();
        return;
    } catch (const DbError& e) {
        ADOConnection.close();
        LogDbError(e);
        // The cause is told in Polish (SQLite's own text goes to the log). A file SQLite
        // cannot read as a database may be the program's, damaged at its start; a damaged
        // one keeps the program from its backup window: either is put back by hand.
        const QString cause = DatabaseStartFailureMessage(e, path);
        // When no Polish text exists for the cause, the error's own message is shown, so the user
        // never gets the lead alone.
        ShowSimpleMessage(lead + (cause.isEmpty() ? e.message() : cause));
        RequestTerminate();
        return;
    }
    if (answer.fault != DatabaseFileCheck::Sound) {
        // Nothing was thrown on this path, so an error is built from the answer's details just for
        // the log.
        LogDbError(DbError(answer.details, QString(), SQLITE_NOTADB));
        if (answer.fault == DatabaseFileCheck::NoVersion)
            TellMissingDatabaseVersion();
        else
            ShowSimpleMessage(lead + DatabaseErrorMessage(SQLITE_NOTADB, path));
        RequestTerminate();
        return;
    }
    // Reached only after a sound answer and a successful opening.
    m_published = true;
}

void TDMMaszyny::DataModuleDestroy() {
    // Withdrawn before the connection closes, so that nobody is handed a closed one.
    m_published = false;
    ADOConnection.close();
}

// Null until DataModuleCreate has succeeded and again after DataModuleDestroy, as with the two
// methods below; callers must test for it.
Query* TDMMaszyny::SharedSelectQuery() {
    return m_published ? &qDynamicSelect : nullptr;
}

Query* TDMMaszyny::SharedUpdateQuery() {
    return m_published ? &qDynamicUpdate : nullptr;
}

platform::db::Connection* TDMMaszyny::SharedConnection() {
    return m_published ? &ADOConnection : nullptr;
}

// Empty SQL gives the single entry "-1" and leaves the query alone. Otherwise the shared select
// query is reused, which ends any reading another caller still has open on it.
QStringList TDMMaszyny::DoSelect(const QString& sql) {
    if (sql.isEmpty())
        return {QStringLiteral("-1")};
    qDynamicSelect.close();
    qDynamicSelect.setSql(sql);
    qDynamicSelect.open();
    return RowList(qDynamicSelect);
}

// True means that the statement ran and was committed, not that it touched a row: an update that
// matches nothing also answers true.
bool TDMMaszyny::runStatement(Query& query, const QString& sql) {
    if (sql.isEmpty())
        return false;
    query.close();
    query.setSql(sql);
    try {
        // Created inside the try block, so a transaction that cannot begin or commit is also
        // answered with false. When execSql throws, commit is never reached.
        platform::db::Transaction transaction(ADOConnection);
        query.execSql();
        transaction.commit();
        return true;
    } catch (const DbError& e) {
        LogDbError(e);
        return false;
    }
}

bool TDMMaszyny::DoUpdate(const QString& sql) {
    return runStatement(qDynamicUpdate, sql);
}

bool TDMMaszyny::DoInsert(const QString& sql) {
    return runStatement(qDynamicInsert, sql);
}

bool TDMMaszyny::DoDelete(const QString& sql) {
    return runStatement(qDynamicDelete, sql);
}

// Each statement has its own transaction and a failure does not stop the rest: when the second of
// three fails, the first and third still take effect and the answer is false. An empty statement
// counts as a failure.
bool TDMMaszyny::DoDelete2(const QStringList& statements) {
    if (statements.isEmpty())
        return false;
    bool all = true;
    for (const QString& sql : statements) {
        if (!runStatement(qDynamicDelete, sql))
            all = false;
    }
    return all;
}

// The SQL must name its result column WYNIK, as in "select nazwa_mas as WYNIK from maszyny". Blank
// SQL leaves items as they were; a missing column leaves them empty and answers false; no rows at
// all is a success with an empty list.
bool TDMMaszyny::DoFillCombo(QStringList& items, const QString& sql) {
    if (sql.trimmed().isEmpty())
        return false;
    // Reading through the insert query leaves rows open on the select query undisturbed.
    qDynamicInsert.close();
    qDynamicInsert.setSql(sql);
    qDynamicInsert.open();
    items.clear();
    const int column = qDynamicInsert.fieldIndex(QStringLiteral("WYNIK"));
    if (column < 0)
        return false;
    for (; !qDynamicInsert.eof(); qDynamicInsert.next())
        items << qDynamicInsert.text(column);
    return true;
}

// The caller must end what this begins, with DoStopTransaction to keep the changes or
// DoBackTransaction to drop them.
int TDMMaszyny::DoStartTransaction() {
    return ADOConnection.beginTransaction();
}

void TDMMaszyny::DoStopTransaction() {
    ADOConnection.commit();
}

void TDMMaszyny::DoBackTransaction() {
    ADOConnection.rollback();
}

}  // namespace core
