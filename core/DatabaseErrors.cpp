#include "core/DatabaseErrors.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <exception>
#include <optional>
#include <vector>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseBusy.h"
#include "core/MessageHooks.h"
#include "core/uConst.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/ChangeJournal.h"
#include "platform/db/Connection.h"

namespace core {

const QString ReadFailedMessage =
    QStringLiteral("Nie udało się odczytać danych z bazy danych: czynność przerwano.");

namespace {

// The index (failuresOnThisThread) of the last failure told in this action, so that a
// failure that a helper told is not told again by its caller.
thread_local int toldFailure = 0;
// The causes (their sentences) told in the action toldAction (platform::db::actionsBegun):
// each is told once per action of the clerk, however many of its statements failed for it
// (every read of a damaged page fails); a busy database by its wait (toldBusyWait). The
// counts of failures are no key across actions: a brief attempt gives back the counts it
// raised, so a later failure may take an index told.
thread_local int toldAction = -1;
thread_local QStringList toldCauses;
// The wait (busyWaitsRunOut) whose busy sentence was told: the statements of the same
// action refused at once after it are not told again.
thread_local int toldBusyWait = -1;

// The sentences waiting for the end of the DatabaseSentenceHold objects of this thread.
struct HeldSentence {
    int kind;
    QString text;
    QString details;
};
thread_local int holds = 0;
thread_local std::vector<HeldSentence> heldSentences;

// The reads of the openings running on this thread (ReadWhole), innermost last: the failures
// of the thread before they began and the connection's transaction level then.
struct Reads {
    int failures;
    int level;
};
thread_local std::vector<Reads> runningReads;
// Ends the reads of an opening; no std::exception, so that no handler of theirs takes it.
struct ReadsEnded {};

int transactionLevel() {
    return DMMaszyny && DMMaszyny->ADOConnection.isOpen()
               ? DMMaszyny->ADOConnection.transactionLevel()
               : 0;
}

// A failure has been told (or found told): the reads of the innermost opening end there when
// it is theirs, unless a transaction they began is still open (it rolls back first) or the
// stack is being unwound already.
void endReadsAfterFailure() {
    if (runningReads.empty() || std::uncaught_exceptions() > 0)
        return;
    const Reads& reads = runningReads.back();
    if (platform::db::failuresOnThisThread() > reads.failures && transactionLevel() <= reads.level)
        throw ReadsEnded{};
}

// Shows a sentence now, or when the last hold ends.
void showSentence(int kind, const QString& text, const QString& details) {
    if (holds > 0) {
        heldSentences.push_back({kind, text, details});
        return;
    }
    ShowAlert(kind, text, details);
}

QString databasePath(const QString& path) {
    if (!path.isEmpty())
        return QDir::toNativeSeparators(path);
    if (DMMaszyny && !DMMaszyny->ADOConnection.path().isEmpty())
        return QDir::toNativeSeparators(DMMaszyny->ADOConnection.path());
    return QDir::toNativeSeparators(ProgramPath(DatabaseFile));
}

bool folderWritable(const QString& file) {
    return QFileInfo(QFileInfo(file).absolutePath()).isWritable();
}

// Whether the data module's connection to file was opened read-only (the file could not be
// written then) while the file and its folder can be written now: only a new connection
// writes into it, and the open lists and transactions keep this one.
bool writableSinceOpened(const QString& file) {
    if (!DMMaszyny || !DMMaszyny->ADOConnection.isOpen())
        return false;
    const platform::db::Connection& connection = DMMaszyny->ADOConnection;
    return QFileInfo(connection.path()).absoluteFilePath() == QFileInfo(file).absoluteFilePath() &&
           sqlite3_db_readonly(connection.handle(), "main") == 1 && QFileInfo(file).isWritable() &&
           folderWritable(file);
}

QString restartMessage(const QString& file) {
    return QStringLiteral(
               "Program otworzył plik bazy danych '%1' tylko do odczytu (nie było wtedy prawa "
               "zapisu do pliku). Teraz plik można zapisać: aby zapisać zmiany, zamknij program "
               "i uruchom go ponownie.")
        .arg(file);
}

QString damagedFileMessage(const QString& path) {
    return QStringLiteral(
               "Plik bazy danych '%1' jest uszkodzony: części danych nie można odczytać.")
        .arg(path);
}

QString damagedMessage(const QString& path) {
    return damagedFileMessage(path) +
           QStringLiteral(" Bazę danych można przywrócić z kopii zapasowej.");
}

// Forgets what was told when a new action has begun since.
void followAction() {
    if (toldAction == platform::db::actionsBegun())
        return;
    toldAction = platform::db::actionsBegun();
    toldFailure = 0;
    toldCauses.clear();
}

// Whether the cause whose sentence is text was told in this action; notes it told.
bool causeTold(const QString& text) {
    followAction();
    if (toldCauses.contains(text))
        return true;
    toldCauses << text;
    return false;
}

// Shows the sentence of failure number index unless it or its cause was told.
void showUntold(int index, int code, const QString& text, const QString& details,
                const QString& lead) {
    followAction();
    if (index > 0 && toldFailure == index)
        return;
    if (index > 0)
        toldFailure = index;
    const bool busy = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
    if (busy && platform::db::busyWaitedOut()) {
        if (toldBusyWait == platform::db::busyWaitsRunOut())
            return;
        toldBusyWait = platform::db::busyWaitsRunOut();
    }
    // A busy database is told once per wait, which is once per action already.
    if (!busy && causeTold(text))
        return;
    showSentence(busy ? AlertWarning : AlertError,
                 busy || lead.isEmpty() ? text : lead + QLatin1Char('\n') + text, details);
}

// showUntold, then the end of an opening's reads that met the failure.
void tellSentence(int index, int code, const QString& text, const QString& details,
                  const QString& lead) {
    showUntold(index, code, text, details, lead);
    endReadsAfterFailure();
}

}  // namespace

QString DatabaseReadOnlyMessage(const QString& path, bool folder) {
    const QString file = databasePath(path);
    if (folder)
        return QStringLiteral(
                   "Folder bazy danych '%1' jest tylko do odczytu (brak prawa zapisu do "
                   "folderu): zmian nie można zapisać.")
            .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
    return QStringLiteral(
               "Plik bazy danych '%1' jest tylko do odczytu (brak prawa zapisu do pliku): "
               "zmian nie można zapisać.")
        .arg(file);
}

QString DatabaseErrorMessage(int code, const QString& path) {
    const QString file = databasePath(path);
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return DatabaseBusyMessage;
        case SQLITE_READONLY:
            // A file replaced under the program is told by the data module's handler.
            if (code == SQLITE_READONLY_DBMOVED)
                return QString();
            if (code == SQLITE_READONLY && writableSinceOpened(file))
                return restartMessage(file);
            return DatabaseReadOnlyMessage(
                path, code == SQLITE_READONLY_DIRECTORY ||
                          (QFileInfo(file).isWritable() && !folderWritable(file)));
        case SQLITE_CORRUPT:
            return damagedMessage(file);
        case SQLITE_FULL:
            return QStringLiteral(
                       "Brak miejsca na dysku z bazą danych '%1'. Zwolnij miejsce na dysku i "
                       "spróbuj ponownie.")
                .arg(file);
        case SQLITE_NOTADB:
            return QStringLiteral("Plik '%1' nie jest bazą danych programu albo jest pusty.")
                .arg(file);
        case SQLITE_CANTOPEN:
            if (!QFileInfo(QFileInfo(file).absolutePath()).isDir())
                return QStringLiteral("Nie można znaleźć folderu bazy danych '%1'.")
                    .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
            if (!QFileInfo::exists(file))
                return QStringLiteral("Nie można znaleźć pliku bazy danych '%1'.").arg(file);
            if (!folderWritable(file))
                return DatabaseReadOnlyMessage(path, true);
            return QStringLiteral(
                       "Nie można otworzyć pliku bazy danych '%1' (brak prawa dostępu do pliku "
                       "lub folderu).")
                .arg(file);
        case SQLITE_IOERR:
            // A file cut short reads as damaged.
            if (code == SQLITE_IOERR_SHORT_READ)
                return damagedMessage(file);
            if (code == SQLITE_IOERR_WRITE || code == SQLITE_IOERR_FSYNC)
                return QStringLiteral(
                           "Nie udało się zapisać pliku bazy danych '%1': dysk jest pełny albo "
                           "niedostępny.")
                    .arg(file);
            return QStringLiteral(
                       "Błąd odczytu lub zapisu pliku bazy danych '%1' (dysk albo połączenie "
                       "sieciowe).")
                .arg(file);
        default:
            return QString();
    }
}

QString DatabaseErrorMessage(const platform::db::DbError& error, const QString& path) {
    // A write refused because its document was taken over carries its own sentence.
    if (error.code() == platform::db::DocumentTakenOverCode)
        return error.message();
    return DatabaseErrorMessage(error.code(), path);
}

QString DatabaseStartFailureMessage(const platform::db::DbError& error, const QString& path) {
    const QString byHand = QStringLiteral(
        " Bazę danych programu można przywrócić z kopii zapasowej (ręcznie, jak opisuje plik "
        "README).");
    if ((error.code() & 0xff) == SQLITE_NOTADB)
        return DatabaseErrorMessage(error, path) + byHand;
    if (IsDatabaseDamaged(error))
        return damagedFileMessage(databasePath(path)) + byHand;
    return DatabaseErrorMessage(error, path);
}

QString DatabaseReadOnlyCause(const platform::db::Connection& connection) {
    if (!connection.isOpen())
        return QString();
    const QString file = connection.path();
    if (sqlite3_db_readonly(connection.handle(), "main") == 1 && QFileInfo(file).isWritable() &&
        folderWritable(file))
        return restartMessage(QDir::toNativeSeparators(file));
    if (sqlite3_db_readonly(connection.handle(), "main") == 1 || !QFileInfo(file).isWritable())
        return DatabaseReadOnlyMessage(file, false);
    if (!folderWritable(file))
        return DatabaseReadOnlyMessage(file, true);
    return QString();
}

void ShowReadFailure(const platform::db::DbError& error) {
    if (!ShowDatabaseError(error))
        ShowAlert(AlertError, ReadFailedMessage, error.message());
}

void ShowOncePerAction(AlertKind kind, const QString& text) {
    if (!causeTold(text))
        showSentence(kind, text, QString());
}

bool ShowDatabaseError(const platform::db::DbError& error, const QString& lead) {
    const QString text = DatabaseErrorMessage(error);
    if (text.isEmpty())
        return false;
    // The error is the thread's last failure when the database layer noted it.
    const bool noted = platform::db::lastFailureOnThisThread().code == error.code();
    tellSentence(noted ? platform::db::failuresOnThisThread() : 0, error.code(), text,
                 error.code() == platform::db::DocumentTakenOverCode ? QString() : error.message(),
                 lead);
    return true;
}

bool ShowDatabaseError(const std::exception& e, const QString& lead) {
    const auto* error = dynamic_cast<const platform::db::DbError*>(&e);
    return error && ShowDatabaseError(*error, lead);
}

void ShowFailure(const std::exception& e, const QString& lead) {
    if (ShowDatabaseError(e, lead))
        return;
    if (lead.isEmpty())
        ShowErrorBox(ProductName, platform::ErrorText(e));
    else
        ShowAlert(AlertError, lead, platform::ErrorText(e));
}

bool RunInSlot(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        ShowFailure(e);
        return false;
    }
}

DatabaseFailureMark::DatabaseFailureMark()
    : m_failures(platform::db::failuresOnThisThread()),
      m_busy(platform::db::busyFailuresOnThisThread()) {}

bool DatabaseFailureMark::busy() const {
    return platform::db::busyFailuresOnThisThread() > m_busy;
}

bool DatabaseFailureMark::failed() const {
    return platform::db::failuresOnThisThread() > m_failures;
}

bool DatabaseFailureMark::fault() const {
    return !message().isEmpty();
}

QString DatabaseFailureMark::message() const {
    if (!failed())
        return QString();
    if (busy())
        return DatabaseBusyMessage;
    const platform::db::LastFailure last = platform::db::lastFailureOnThisThread();
    if (last.code == platform::db::DocumentTakenOverCode)
        return last.message;
    return DatabaseErrorMessage(last.code, last.path);
}

bool DatabaseFailureMark::tell(const QString& lead) const {
    const QString text = message();
    if (text.isEmpty())
        return false;
    const platform::db::LastFailure last = platform::db::lastFailureOnThisThread();
    tellSentence(platform::db::failuresOnThisThread(), busy() ? SQLITE_BUSY : last.code, text,
                 last.code == platform::db::DocumentTakenOverCode ? QString() : last.message, lead);
    return true;
}

void DatabaseFailureMark::tellOr(const QString& failure, AlertKind kind) const {
    if (!tell(failure) && !failure.isEmpty())
        ShowAlert(kind, failure);
}

DatabaseSentenceHold::DatabaseSentenceHold() {
    ++holds;
}

DatabaseSentenceHold::~DatabaseSentenceHold() {
    if (--holds > 0)
        return;
    const std::vector<HeldSentence> held = std::move(heldSentences);
    heldSentences.clear();
    for (const HeldSentence& sentence : held)
        ShowAlert(sentence.kind, sentence.text, sentence.details);
}

void NoteFailureTold() {
    followAction();
    toldFailure = platform::db::failuresOnThisThread();
    endReadsAfterFailure();
}

bool DatabaseFailureMark::tellIfFailed() const {
    if (!failed())
        return false;
    if (!tell()) {
        followAction();
        const int index = platform::db::failuresOnThisThread();
        if (toldFailure != index) {
            toldFailure = index;
            showSentence(AlertError, ReadFailedMessage,
                         platform::db::lastFailureOnThisThread().message);
        }
        endReadsAfterFailure();
    }
    return true;
}

bool ReadWhole(const std::function<void()>& reads) {
    const DatabaseFailureMark mark;
    bool ended = false;
    std::optional<platform::db::DbError> thrown;
    runningReads.push_back({platform::db::failuresOnThisThread(), transactionLevel()});
    try {
        reads();
    } catch (const ReadsEnded&) {
        ended = true;  // told where the failure was met
    } catch (const platform::db::DbError& e) {
        thrown = e;
    } catch (...) {
        runningReads.pop_back();
        throw;
    }
    runningReads.pop_back();
    // What is told from here on ends the reads of an outer opening.
    if (ended) {
        endReadsAfterFailure();
        return false;
    }
    if (thrown) {
        if (!mark.tellIfFailed())
            ShowFailure(*thrown);
        return false;
    }
    return !mark.tellIfFailed();
}

bool TellKeptFailure(const platform::db::DbError& error, const QString& path, int wait,
                     const QString& lead) {
    const QString text = DatabaseErrorMessage(error, path);
    if (text.isEmpty())
        return false;
    const bool busy =
        (error.code() & 0xff) == SQLITE_BUSY || (error.code() & 0xff) == SQLITE_LOCKED;
    if (busy) {
        if (toldBusyWait >= wait)
            return true;
        toldBusyWait = wait;
    }
    if (!busy && causeTold(text))
        return true;
    showSentence(busy ? AlertWarning : AlertError,
                 lead.isEmpty() ? text : lead + QLatin1Char('\n') + text, error.message());
    return true;
}

bool IsDatabaseDamaged(const platform::db::DbError& error) {
    return (error.code() & 0xff) == SQLITE_CORRUPT || error.code() == SQLITE_IOERR_SHORT_READ;
}

}  // namespace core
