/*
 * Ties a window to one document session, either lent by its opener or owned by the window. begin
 * picks the session once, and close, keep or end later lets go of it. A lent session is at most
 * cancelled and detached here, never committed, while an own one is also committed or destroyed.
 */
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

void WindowDocument::begin(DocumentSession* lent, bool own, std::function<void()> takenOver) {
    // m_begun also stops a second call when the first one gave no session or its session is
    // already released.
    if (session() || m_begun) {
        // A fault of the window's opening: the document it began first stays its document.
        qCritical().noquote() << "Dokument okna rozpoczęty po raz drugi; pozostaje pierwszy.";
        return;
    }
    m_begun = true;
    m_lent = lent;
    if (!m_lent && own)
        m_own = std::make_unique<DocumentSession>();
    if (DocumentSession* document = session())
        document->whenTakenOver(std::move(takenOver));
}

void WindowDocument::leaveLent() {
    if (m_lent)
        m_lent->whenTakenOver({});
}

DocumentSession* WindowDocument::session() const {
    return m_lent ? m_lent : m_own.get();
}

void WindowDocument::close(bool confirmed, const std::function<void()>& closeWindow) {
    if (confirmed) {
        // An own session stays open here: until keep commits it, end or the destructor would still
        // cancel it.
        leaveLent();
        closeWindow();
        return;
    }
    DocumentSession* document = session();
    const UndoResult result = document ? document->cancel() : UndoResult::Undone;
    if (result == UndoResult::Failed) {
        document->tellFailure();
        return;
    }
    // The own session is dropped before the window closes, so a later end finds nothing to cancel.
    m_own.reset();
    leaveLent();
    closeWindow();
    ReportUndoResult(result);
}

bool WindowDocument::refuseTakenOver() {
    DocumentSession* document = session();
    return document && document->refuseTakenOver();
}

void WindowDocument::keep() {
    leaveLent();
    if (m_own)
        m_own->commit();
    m_own.reset();
}

void WindowDocument::end() {
    leaveLent();
    if (m_own)
        m_own->cancelOrLeave();
    m_own.reset();
}

}  // namespace core
