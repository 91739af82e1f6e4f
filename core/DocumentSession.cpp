#include "core/DocumentSession.h"

#include "core/DMMaszynyUnit.h"
#include "core/MessageHooks.h"
#include "platform/db/ChangeJournal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace core {

using platform::db::DbError;
using platform::db::UndoOutcome;

const QString DocumentUndoRefusedText =
    QStringLiteral("Nie można anulować zmian dokumentu: dane zmieniono na innym stanowisku.");

namespace {

platform::db::Connection* dataModuleConnection() {
    return DMMaszyny ? DMMaszyny->SharedConnection() : nullptr;
}

}  // namespace

TDocumentSession::TDocumentSession() : TDocumentSession(dataModuleConnection()) {}

TDocumentSession::TDocumentSession(platform::db::Connection* connection) {
    if (!connection || !connection->isOpen())
        return;
    m_journal = connection->journalHandle();
    platform::db::ChangeJournal& journal = connection->journal();
    m_generation = journal.generation();
    m_level = journal.begin();
}

TDocumentSession::~TDocumentSession() {
    if (!Active())
        return;
    QString reason;
    const TUndoResult result = Cancel(&reason);
    ReportUndoResult(result, reason);
}

std::shared_ptr<platform::db::ChangeJournal> TDocumentSession::openJournal() const {
    auto journal = m_journal.lock();
    if (!journal || m_level <= 0 || journal->generation() != m_generation ||
        journal->depth() < m_level) {
        return nullptr;
    }
    return journal;
}

bool TDocumentSession::Active() const {
    return openJournal() != nullptr;
}

std::shared_ptr<platform::db::ChangeJournal> TDocumentSession::reachOwnLevel() {
    auto journal = openJournal();
    if (journal) {
        while (journal->depth() > m_level)
            journal->keep();
    }
    m_level = 0;
    return journal;
}

void TDocumentSession::Commit() {
    if (auto journal = reachOwnLevel())
        journal->keep();
}

TUndoResult TDocumentSession::Cancel(QString* reason) {
    auto journal = reachOwnLevel();
    if (!journal)
        return TUndoResult::Undone;
    try {
        return journal->undo() == UndoOutcome::Refused ? TUndoResult::Refused : TUndoResult::Undone;
    } catch (const DbError& e) {
        journal->abandon();
        if (reason)
            *reason = e.message();
        return TUndoResult::Failed;
    }
}

void ReportUndoResult(TUndoResult result, const QString& reason) {
    switch (result) {
        case TUndoResult::Undone:
            return;
        case TUndoResult::Refused:
            ShowAlert(core::AlertWarning, DocumentUndoRefusedText);
            return;
        case TUndoResult::Failed:
            ShowAlert(core::AlertError, QStringLiteral("Nie udało się anulować zmian dokumentu!"),
                      reason);
            return;
    }
}

TUndoResult RecoverDocumentSessions(platform::db::Connection* connection, QString* reason) {
    if (!connection || !connection->isOpen())
        return TUndoResult::Undone;
    try {
        return platform::db::recoverUndoFiles(*connection) == UndoOutcome::Refused
                   ? TUndoResult::Refused
                   : TUndoResult::Undone;
    } catch (const DbError& e) {
        if (reason)
            *reason = e.message();
        return TUndoResult::Failed;
    }
}

}  // namespace core
