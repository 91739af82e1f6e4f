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

bool RunInLentWindow(DocumentSession& session, const std::function<bool()>& run) {
    bool confirmed = false;
    {
        // Put back whatever was lent before, also when run throws.
        struct Lend {
            DocumentSession* previous;
            ~Lend() { lentSession() = previous; }
        } lend{std::exchange(lentSession(), &session)};
        confirmed = run();
    }
    if (confirmed)
        session.commit();
    else
        session.cancelOrLeave();
    return confirmed;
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
