#include "core/WindowDocument.h"

#include <QDebug>

namespace core {

void EndLentSession(DocumentSession& session, bool confirmed) {
    if (confirmed)
        session.commit();
    else
        session.cancelOrLeave();
}

WindowDocument::~WindowDocument() {
    end();
}

void WindowDocument::begin(DocumentSession* lent, bool own) {
    if (session() || m_begun) {
        // A fault of the window's opening: the document it began first stays its document.
        qCritical().noquote() << "Dokument okna rozpoczęty po raz drugi; pozostaje pierwszy.";
        return;
    }
    m_begun = true;
    m_lent = lent;
    if (!m_lent && own)
        m_own = std::make_unique<DocumentSession>();
}

DocumentSession* WindowDocument::session() const {
    return m_lent ? m_lent : m_own.get();
}

void WindowDocument::close(bool confirmed, const std::function<void()>& closeWindow) {
    if (confirmed) {
        closeWindow();
        return;
    }
    DocumentSession* document = session();
    const UndoResult result = document ? document->cancel() : UndoResult::Undone;
    if (result == UndoResult::Failed) {
        document->tellFailure();
        return;
    }
    m_own.reset();
    closeWindow();
    ReportUndoResult(result);
}

void WindowDocument::keep() {
    if (m_own)
        m_own->commit();
    m_own.reset();
}

void WindowDocument::end() {
    if (m_own)
        m_own->cancelOrLeave();
    m_own.reset();
}

}  // namespace core
