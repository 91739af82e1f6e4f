#include "core/WindowDocument.h"

#include <utility>

namespace core {

namespace {

// The session lent and not yet taken by a window.
DocumentSession*& lentSession() {
    static DocumentSession* session = nullptr;
    return session;
}

}  // namespace

LendToWindow::LendToWindow(DocumentSession& session)
    : m_previous(std::exchange(lentSession(), &session)) {}

LendToWindow::~LendToWindow() {
    lentSession() = m_previous;
}

WindowDocument::~WindowDocument() {
    end();
}

void WindowDocument::begin(bool own) {
    if (session())
        return;
    // Taken once: the windows opened from this one begin their own.
    m_lent = std::exchange(lentSession(), nullptr);
    if (!m_lent && own)
        m_own = std::make_unique<DocumentSession>();
}

DocumentSession* WindowDocument::session() const {
    return m_lent ? m_lent : m_own.get();
}

bool WindowDocument::closeCancelled(const std::function<void()>& close) {
    DocumentSession* document = session();
    const UndoResult result = document ? document->cancel() : UndoResult::Undone;
    if (result == UndoResult::Failed) {
        document->tellFailure();
        return false;
    }
    m_own.reset();
    close();
    ReportUndoResult(result);
    return true;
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
