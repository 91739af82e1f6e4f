// What cancels and crashes leave to be withdrawn: at the start (RecoverDocumentSessions, from
// the undo files a run left) and while the program runs (TryPendingWithdrawals, what a
// cancel could not finish). The rules of a try while the program runs, in one place:
// - it runs at level 0 only: no transaction of the connection open around it;
// - never while a box is shown or a window paints, nor while a list is still reading (a
//   cursor open: the try's begin would read it to its end under the try's short wait, and a
//   lock met there would cut the list): the next turn of the retry timer tries;
// - it waits at most kTryWaitMs for another workstation's lock (platform::db::BriefAttempt),
//   and a try that fails tells nothing and changes nothing the action around it sees;
// - the marks that say whose each document is are read inside the undo's transaction,
//   under its write lock (ChangeJournal::withdraw), so that no take-over comes between;
// - what it did is told only once no box is shown: the lists read again, then what it could
//   not withdraw (refused, taken over meanwhile, damaged), naming the documents.
#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QLockFile>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "core/Connect.h"
#include "core/DataEvents.h"
#include "core/DatabaseErrors.h"
#include "core/DocumentMarks.h"
#include "core/DocumentSession.h"
#include "core/MessageHooks.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/ChangeJournal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/PaintScope.h"

namespace core {

using platform::db::DbError;
using platform::db::UndoOutcome;
using namespace marks;

namespace {

// What a cancel could not finish, tried again while the program runs (TryPendingWithdrawals):
// the withdrawals its journal keeps (ChangeJournal::setAside), each with the marks of its
// documents, and the marks whose delete failed.
struct PendingWithdrawal {
    std::weak_ptr<platform::db::ChangeJournal> journal;
    int number = 0;
    std::vector<std::pair<QString, QString>> marks;  // of the withdrawal's undo slot
};

struct PendingMarkDelete {
    std::weak_ptr<platform::db::ChangeJournal> journal;
    QString workstation;
    std::pair<QString, QString> mark;
    // The lock of the workstation's undo slot, kept until the delete is done: no other copy
    // of the program takes the workstation's name while its mark waits.
    std::shared_ptr<QLockFile> slot;
};

struct PendingWork {
    std::vector<PendingWithdrawal> withdrawals;
    std::vector<PendingMarkDelete> markDeletes;
    QStringList untold;      // what the tries could not withdraw, told when no box is shown
    bool withdrawn = false;  // the lists that show documents are to be read again
    int retryMs = 0;
    QPointer<QTimer> timer;
};

PendingWork& pendingWork() {
    static PendingWork work;
    return work;
}

// How long a try waits for another workstation's lock: the clerk never notices it.
constexpr int kTryWaitMs = 50;

bool ofJournal(const std::weak_ptr<platform::db::ChangeJournal>& journal,
               platform::db::Connection& connection) {
    return journal.lock().get() == &connection.journal();
}

bool somethingPending() {
    const PendingWork& work = pendingWork();
    return !work.withdrawals.empty() || !work.markDeletes.empty() || !work.untold.isEmpty() ||
           work.withdrawn;
}

// Starts the retry timer while something waits, when the program runs one.
void armRetry() {
    PendingWork& work = pendingWork();
    if (work.retryMs <= 0 || !QCoreApplication::instance())
        return;
    if (!work.timer) {
        work.timer = new QTimer(QCoreApplication::instance());
        core::Connect(work.timer, &QTimer::timeout, [] {
            TryPendingWithdrawals();
            if (!somethingPending() && pendingWork().timer)
                pendingWork().timer->stop();
        });
    }
    work.timer->setInterval(work.retryMs);
    if (somethingPending() && !work.timer->isActive())
        work.timer->start();
}

// Whether a try may run now (the rules at the top of this file).
bool mayTry(platform::db::Connection* connection) {
    return connection && connection->isOpen() && connection->transactionLevel() == 0 &&
           !connection->hasOpenCursors() && !ShowingMessage() && !platform::ui::Painting();
}

// Removes the marks that copies of the program of this account on this computer left when
// they ended with documents open: those whose undo slot no running copy holds (the recovery
// has just withdrawn their documents). Another account's marks stay, running or not: only
// that account's start can withdraw its documents, from its own undo files. Throws DbError.
void removeLeftMarks(platform::db::Connection& connection) {
    if (!HasMarksTable(connection))
        return;
    const platform::db::ResultSet rows =
        connection.select(QStringLiteral("SELECT DISTINCT STANOWISKO_DOT FROM DOKUMENTY_OTWARTE"));
    std::vector<std::pair<QString, platform::db::Params>> statements;
    for (const auto& row : rows.rows) {
        const QString workstation = row[0].toString();
        const int slot = SlotOfWorkstation(workstation);
        if (slot <= 0 || platform::db::undoSlotHeld(connection.path(), slot))
            continue;
        statements.emplace_back(
            QStringLiteral("DELETE FROM DOKUMENTY_OTWARTE WHERE STANOWISKO_DOT = :S"),
            platform::db::Params{{QStringLiteral(":S"), workstation}});
    }
    if (!statements.empty())
        WriteMarks(connection, statements);
}

// The documents whose undo the recovery refused or left out stay as they are: what the program
// derives from their rows (a receipt's totals, written at its "Zatwierdź") is computed as the rows
// stand, so that the lists show them as they are.
void recomputeKeptDocuments(platform::db::Connection& connection, const QStringList& tags) {
    try {
        RecomputeDocuments(connection, tags);
    } catch (const DbError& e) {
        // The values stay as stored; the document's next save writes them.
        qWarning().noquote() << e.message();
    }
}

// The message of the last recovery, until the login shows it.
QString& recoveryReport() {
    static QString report;
    return report;
}

// What the clerk is told when a withdrawal that waited is refused: another workstation
// changed what the documents changed (it issued from a receipt's lots).
QString refusalText(platform::db::Connection& connection, const QStringList& tags) {
    return DocumentsSentence(
        connection, DocumentsOfTags(tags),
        {"Nie można wycofać zmian dokumentu, którego anulowania nie udało się dokończyć: dane "
         "zmieniono na innym stanowisku.",
         "Nie można wycofać dokumentu %1, którego anulowania nie udało się dokończyć: dane "
         "zmieniono na innym stanowisku.",
         "Nie można wycofać dokumentów %1, których anulowania nie udało się dokończyć: dane "
         "zmieniono na innym stanowisku."});
}

// What the clerk is told of a withdrawal whose undo could not be read: the documents whose
// tags could still be read in it.
QString damagedText(platform::db::Connection& connection, const QStringList& tags) {
    return DocumentsSentence(connection, DocumentsOfTags(tags),
                             {"Nie można wycofać zmian dokumentu: zapis zmian jest uszkodzony.",
                              "Nie można wycofać dokumentu %1: zapis zmian jest uszkodzony.",
                              "Nie można wycofać dokumentów %1: zapis zmian jest uszkodzony."});
}

// Forgets what no journal keeps any more: its connection closed (the program's end), so that
// the undo files wait for the next start.
void forgetGone() {
    PendingWork& work = pendingWork();
    const auto gone = [](const PendingWithdrawal& w) {
        const std::shared_ptr<platform::db::ChangeJournal> journal = w.journal.lock();
        return !journal || !journal->withdrawals().contains(w.number);
    };
    work.withdrawals.erase(std::remove_if(work.withdrawals.begin(), work.withdrawals.end(), gone),
                           work.withdrawals.end());
    work.markDeletes.erase(
        std::remove_if(work.markDeletes.begin(), work.markDeletes.end(),
                       [](const PendingMarkDelete& pending) { return pending.journal.expired(); }),
        work.markDeletes.end());
}

// Tells what the tries found, when no box is shown: the lists read again, then a refused
// withdrawal. Otherwise it waits for the retry timer.
void tellPending() {
    PendingWork& work = pendingWork();
    platform::db::Connection* connection = DataModuleConnection();
    if ((!work.withdrawn && work.untold.isEmpty()) || ShowingMessage() ||
        platform::ui::Painting() || (connection && connection->transactionLevel() > 0)) {
        armRetry();
        return;
    }
    if (std::exchange(work.withdrawn, false))
        emit DataEvents().documentsWithdrawn();
    for (const QString& text : std::exchange(work.untold, QStringList()))
        ShowAlert(AlertWarning, text);
}

}  // namespace

namespace marks {

QString DocumentsSentence(platform::db::Connection& connection,
                          const std::vector<std::pair<QString, QString>>& documents,
                          const DocumentsWording& wording) {
    if (documents.empty())
        return QString::fromUtf8(wording.none);
    return QString::fromUtf8(documents.size() == 1 ? wording.one : wording.many)
        .arg(NamesOf(connection, documents));
}

std::vector<std::pair<QString, QString>> DocumentsOfTags(const QStringList& tags) {
    std::vector<std::pair<QString, QString>> documents;
    for (const QString& tag : tags)
        documents.push_back(DocumentOfTag(tag));
    return documents;
}

QString SkippedText(platform::db::Connection& connection, const QStringList& tags) {
    return DocumentsSentence(connection, DocumentsOfTags(tags),
                             {"",
                              "Dokument %1 nie został wycofany: przejęto go na innym "
                              "stanowisku i pozostaje taki, jak go tam zapisano.",
                              "Dokumenty %1 nie zostały wycofane: przejęto je na innym "
                              "stanowisku i pozostają takie, jak je tam zapisano."});
}

void HoldMarkDeletes(platform::db::Connection& connection, const QString& workstation,
                     const std::vector<std::pair<QString, QString>>& marks) {
    const std::shared_ptr<QLockFile> slot =
        connection.journal().slotLock(SlotOfWorkstation(workstation));
    for (const auto& mark : marks)
        pendingWork().markDeletes.push_back({connection.journalHandle(), workstation, mark, slot});
    armRetry();
}

// Forgets the waiting deletes of the document's mark: it was written afresh.
void ForgetMarkDeletes(platform::db::Connection& connection,
                       const std::pair<QString, QString>& mark) {
    std::vector<PendingMarkDelete>& deletes = pendingWork().markDeletes;
    deletes.erase(std::remove_if(deletes.begin(), deletes.end(),
                                 [&](const PendingMarkDelete& pending) {
                                     return pending.mark == mark &&
                                            ofJournal(pending.journal, connection);
                                 }),
                  deletes.end());
}

// Whether a mark of workstation is one this workstation still has to delete: of a pending
// withdrawal's slot, or whose delete failed.
bool PendingWorkstation(platform::db::Connection& connection, const QString& workstation) {
    const PendingWork& work = pendingWork();
    for (const PendingWithdrawal& withdrawal : work.withdrawals) {
        if (!ofJournal(withdrawal.journal, connection))
            continue;
        const int slot = connection.journal().withdrawalSlot(withdrawal.number);
        if (slot > 0 && WorkstationOfSlot(slot) == workstation)
            return true;
    }
    return std::any_of(
        work.markDeletes.begin(), work.markDeletes.end(), [&](const PendingMarkDelete& pending) {
            return pending.workstation == workstation && ofJournal(pending.journal, connection);
        });
}

void HoldWithdrawal(platform::db::Connection& connection, int number,
                    const std::vector<std::pair<QString, QString>>& marks) {
    PendingWork& work = pendingWork();
    const auto same = std::find_if(
        work.withdrawals.begin(), work.withdrawals.end(), [&](const PendingWithdrawal& w) {
            return w.number == number && ofJournal(w.journal, connection);
        });
    // What is set aside in one undo file is one withdrawal, with the marks of each part.
    if (same != work.withdrawals.end())
        same->marks.insert(same->marks.end(), marks.begin(), marks.end());
    else
        work.withdrawals.push_back({connection.journalHandle(), number, marks});
    armRetry();
}

void TryPending(platform::db::Connection& connection, bool tellNow) {
    PendingWork& work = pendingWork();
    if (!mayTry(&connection))
        return;
    forgetGone();
    platform::db::ChangeJournal& journal = connection.journal();

    for (auto it = work.withdrawals.begin(); it != work.withdrawals.end();) {
        if (!ofJournal(it->journal, connection)) {
            ++it;
            continue;
        }
        const int slot = journal.withdrawalSlot(it->number);
        const QString workstation = WorkstationOfSlot(slot);
        // The slot stays this copy's until its marks are deleted too.
        const std::shared_ptr<QLockFile> slotLock = journal.slotLock(slot);
        const std::vector<std::pair<QString, QString>> marks = it->marks;
        bool marksDeleted = false;
        platform::db::RecoveredUndoFile what;
        UndoOutcome outcome = UndoOutcome::Undone;
        try {
            const platform::db::BriefAttempt attempt(connection, kTryWaitMs);
            outcome = journal.withdraw(
                it->number,
                [&connection](int held, const QString& tag) {
                    return MarkHeld(connection, held, tag);
                },
                [&](platform::db::Connection& c) {
                    DeleteMarks(c, workstation, marks);
                    marksDeleted = true;
                },
                &what);
        } catch (const DbError& e) {
            // It waits for the next try.
            qWarning().noquote() << e.message();
            ++it;
            continue;
        }
        it = work.withdrawals.erase(it);
        work.withdrawn = true;
        if (!what.skipped.isEmpty())
            work.untold << SkippedText(connection, what.skipped);
        if (what.damaged)
            work.untold << damagedText(connection, what.lost);
        if (outcome == UndoOutcome::Refused)
            work.untold << refusalText(connection, what.refused);
        if (outcome == UndoOutcome::Refused || !what.skipped.isEmpty()) {
            const platform::db::BriefAttempt attempt(connection, kTryWaitMs);
            recomputeKeptDocuments(connection, outcome == UndoOutcome::Refused
                                                   ? what.refused + what.skipped
                                                   : what.skipped);
        }
        // A refused withdrawal keeps its documents, free for every workstation.
        if (!marksDeleted) {
            for (const auto& mark : marks)
                work.markDeletes.push_back(
                    {connection.journalHandle(), workstation, mark, slotLock});
        }
    }

    std::vector<PendingMarkDelete> deletes;
    std::vector<PendingMarkDelete> others;
    for (PendingMarkDelete& pending : work.markDeletes)
        (ofJournal(pending.journal, connection) ? deletes : others).push_back(std::move(pending));
    work.markDeletes = std::move(others);
    if (!deletes.empty()) {
        try {
            const platform::db::BriefAttempt attempt(connection, kTryWaitMs);
            platform::db::Transaction transaction(connection);
            for (const PendingMarkDelete& pending : deletes)
                DeleteMarks(connection, pending.workstation, {pending.mark});
            transaction.commit();
        } catch (const DbError& e) {
            qWarning().noquote() << e.message();
            work.markDeletes.insert(work.markDeletes.end(), deletes.begin(), deletes.end());
        }
    }

    if (tellNow)
        tellPending();
    else if ((work.withdrawn || !work.untold.isEmpty()) && QCoreApplication::instance())
        // Inside an action (a document about to begin): once the event loop runs again.
        core::SingleShot(0, QCoreApplication::instance(), [] { tellPending(); });
    if (somethingPending())
        armRetry();
    else if (work.timer)
        work.timer->stop();
}

}  // namespace marks

UndoResult RecoverDocumentSessions(platform::db::Connection* connection,
                                   std::optional<platform::db::DbError>* failure) {
    if (!connection || !connection->isOpen())
        return UndoResult::Undone;
    // What waited for a journal gone holds its slot no longer.
    forgetGone();
    // The documents are named before the undo, which may remove them. One whose mark the
    // crashed workstation no longer holds was taken over: its changes are left alone. Both
    // are read inside the undo's transaction.
    QHash<QString, QString> names;
    const auto held = [connection, &names](int slot, const QString& tag) {
        const auto [table, id] = DocumentOfTag(tag);
        names.insert(tag, DocumentName(*connection, table, id));
        return MarkHeld(*connection, slot, tag);
    };
    std::vector<platform::db::RecoveredUndoFile> files;
    UndoResult result = UndoResult::Undone;
    try {
        result = platform::db::recoverUndoFiles(*connection, held, &files) == UndoOutcome::Refused
                     ? UndoResult::Refused
                     : UndoResult::Undone;
    } catch (const DbError& e) {
        if (failure)
            *failure = e;
        return UndoResult::Failed;
    }
    QStringList keptTags;
    for (const platform::db::RecoveredUndoFile& file : files)
        keptTags << file.refused << file.skipped;
    recomputeKeptDocuments(*connection, keptTags);

    // What a crash left, and what a cancel that could not be finished left, each told in
    // its own words.
    struct ReportTexts {
        const char* undone;
        const char* refused;
        const char* refusedUnnamed;
        const char* skipped;
    };
    static const ReportTexts kTexts[] = {
        {"Po awarii programu wycofano otwarte dokumenty: %1.",
         "Po awarii programu nie można wycofać dokumentów: %1 (dane zmieniono na innym "
         "stanowisku).",
         "Po awarii programu nie można wycofać zmian otwartego dokumentu: dane zmieniono na "
         "innym stanowisku.",
         "Po awarii programu nie wycofano dokumentów przejętych na innym stanowisku: %1 "
         "(pozostają takie, jak je tam zapisano; niezatwierdzone zmiany wprowadzone w nich na "
         "tym stanowisku przed awarią nie zostały wycofane)."},
        {"Wycofano dokumenty, których anulowania nie udało się dokończyć podczas poprzedniej "
         "pracy programu: %1.",
         "Nie można wycofać dokumentów, których anulowania nie udało się dokończyć podczas "
         "poprzedniej pracy programu: %1 (dane zmieniono na innym stanowisku).",
         "Nie można wycofać zmian dokumentu, którego anulowania nie udało się dokończyć "
         "podczas poprzedniej pracy programu: dane zmieniono na innym stanowisku.",
         "Nie wycofano dokumentów, których anulowania nie udało się dokończyć podczas "
         "poprzedniej pracy programu, a które przejęto na innym stanowisku: %1 (pozostają "
         "takie, jak je tam zapisano; niezatwierdzone zmiany wprowadzone w nich wcześniej na "
         "tym stanowisku nie zostały wycofane)."},
    };
    const QString separator = QStringLiteral(", ");
    QStringList report;
    for (const bool unfinished : {false, true}) {
        const ReportTexts& texts = kTexts[unfinished ? 1 : 0];
        QStringList undone, refused, skipped;
        bool refusedUnnamed = false;
        for (const platform::db::RecoveredUndoFile& file : files) {
            if (file.damaged || file.cancelUnfinished != unfinished)
                continue;
            for (const QString& tag : file.undone)
                undone << names.value(tag);
            for (const QString& tag : file.refused)
                refused << names.value(tag);
            for (const QString& tag : file.skipped)
                skipped << names.value(tag);
            refusedUnnamed = refusedUnnamed || file.refusedUntagged;
        }
        if (!undone.isEmpty())
            report << QString::fromUtf8(texts.undone).arg(undone.join(separator));
        if (!refused.isEmpty())
            report << QString::fromUtf8(texts.refused).arg(refused.join(separator));
        else if (refusedUnnamed)
            report << QString::fromUtf8(texts.refusedUnnamed);
        if (!skipped.isEmpty())
            report << QString::fromUtf8(texts.skipped).arg(skipped.join(separator));
    }
    // A damaged undo file was not applied: what it names stays as the run left it, each
    // document whose tag could still be read in it named.
    QStringList lost;
    bool damaged = false;
    for (const platform::db::RecoveredUndoFile& file : files) {
        damaged = damaged || file.damaged;
        for (const QString& tag : file.damaged ? file.lost : QStringList()) {
            if (!lost.contains(tag))
                lost << tag;
        }
    }
    if (damaged)
        report << DocumentsSentence(
            *connection, DocumentsOfTags(lost),
            {"Nie można wycofać zmian dokumentów otwartych podczas poprzedniej pracy programu: "
             "zapis zmian jest uszkodzony.",
             "Nie można wycofać dokumentu %1 otwartego podczas poprzedniej pracy programu: zapis "
             "zmian jest uszkodzony.",
             "Nie można wycofać dokumentów %1 otwartych podczas poprzedniej pracy programu: "
             "zapis zmian jest uszkodzony."});
    // The documents this account's workstations had open in a backup copy restored since.
    try {
        report << TakeRestoredNotices(*connection);
    } catch (const DbError& e) {
        // They wait for the next start.
        qWarning().noquote() << e.message();
    }
    recoveryReport() = report.join(QLatin1Char('\n'));

    // The marks of this account's copies that ended go last: a failure to remove them is
    // told by its cause, and they wait for the next start.
    try {
        removeLeftMarks(*connection);
    } catch (const DbError& e) {
        if (failure)
            *failure = e;
        return UndoResult::Failed;
    }
    return result;
}

QString TakeDocumentRecoveryReport() {
    return std::exchange(recoveryReport(), QString());
}

void TryPendingWithdrawals() {
    if (platform::db::Connection* connection = DataModuleConnection())
        TryPending(*connection, true);
    else
        tellPending();
}

bool WithdrawalsPending() {
    forgetGone();
    const PendingWork& work = pendingWork();
    return !work.withdrawals.empty() || !work.markDeletes.empty();
}

void RetryPendingWithdrawals(int intervalMs) {
    PendingWork& work = pendingWork();
    work.retryMs = intervalMs;
    if (intervalMs > 0)
        armRetry();
    else if (work.timer)
        work.timer->stop();
}

}  // namespace core
