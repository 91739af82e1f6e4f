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

TDocumentSession::TDocumentSession(platform::db::Connection* connection)
    : m_connection(connection && connection->isOpen() ? connection : nullptr) {
    if (m_connection)
        m_level = m_connection->journal().begin();
}

TDocumentSession::~TDocumentSession() {
    if (!Active())
        return;
    QString reason;
    const TUndoResult result = Cancel(&reason);
    ReportUndoResult(result, reason);
}

bool TDocumentSession::Active() const {
    return m_level > 0 && m_connection && m_connection->isOpen() &&
           m_connection->journal().depth() >= m_level;
}

bool TDocumentSession::reachOwnLevel() {
    if (!Active()) {
        m_level = 0;
        return false;
    }
    platform::db::ChangeJournal& journal = m_connection->journal();
    while (journal.depth() > m_level)
        journal.keep();
    return true;
}

void TDocumentSession::Commit() {
    if (!reachOwnLevel())
        return;
    m_level = 0;
    m_connection->journal().keep();
}

TUndoResult TDocumentSession::Cancel(QString* reason) {
    if (!reachOwnLevel())
        return TUndoResult::Undone;
    m_level = 0;
    platform::db::ChangeJournal& journal = m_connection->journal();
    try {
        return journal.undo() == UndoOutcome::Refused ? TUndoResult::Refused : TUndoResult::Undone;
    } catch (const DbError& e) {
        journal.abandon();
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
            ShowAlert(1, DocumentUndoRefusedText);
            return;
        case TUndoResult::Failed:
            ShowAlert(2, QStringLiteral("Nie udało się anulować zmian dokumentu!"), reason);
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
