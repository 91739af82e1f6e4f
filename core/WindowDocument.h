#pragma once

#include <functional>
#include <memory>

#include "core/DocumentSession.h"

namespace core {

// The end of a session that an opener lent to the window it opened (an opener that writes
// before it opens its window: a receipt made from an order, a copy of a record), passed to
// the window's opening and so to WindowDocument::begin. Kept when the window was confirmed;
// otherwise ended (DocumentSession::cancelOrLeave): nothing is left to undo after the
// window's own cancel, and it is undone here when the window never opened. Call it after the
// window is gone.
void EndLentSession(DocumentSession& session, bool confirmed);

// The document of a window that the user may cancel ("Anuluj", Esc, closing the window): the
// session its opener lent it through the window's opening (EndLentSession), else one of the
// window's own. A cancel
// is finished before the window closes, or the window stays: the window's done() closes
// through close().
class WindowDocument {
public:
    WindowDocument() = default;
    // An own session still open is ended as end() does.
    ~WindowDocument();
    WindowDocument(const WindowDocument&) = delete;
    WindowDocument& operator=(const WindowDocument&) = delete;

    // Begins the window's document: lent, the session its opener passed to the window's
    // opening, when there is one (the opener ends it, EndLentSession); else, when own, a
    // session of the window's own (else none). Once per window: a second call is a fault of
    // the opening, logged as critical, and changes nothing. takenOver closes the window (its
    // reject) once a write of the document was refused because another workstation took it
    // over (DocumentSession::whenTakenOver); its cancel then leaves the document as the
    // other saved it.
    void begin(DocumentSession* lent, bool own = true, std::function<void()> takenOver = {});

    // The window closes: closeWindow (the window's own QDialog::done) runs at once when
    // confirmed. Otherwise the window is cancelled: the document is undone first and a refused
    // undo is told after the window closed; when the undo cannot be written its cause is told
    // once and the window stays open as it was (closeWindow does not run), the document open
    // for another "Anuluj" or a "Zatwierdź".
    void close(bool confirmed, const std::function<void()>& closeWindow);
    // Before an action of the window that writes: true, told and the window closing, when
    // its document was taken over by another workstation (DocumentSession::refuseTakenOver).
    bool refuseTakenOver();
    // The window was confirmed: its own session keeps the changes; a lent one stays open for
    // its opener.
    void keep();
    // The window ended without close (never shown, or left by its opener): its own
    // session is cancelled or given up (DocumentSession::cancelOrLeave); a lent one is its
    // opener's to end.
    void end();

private:
    DocumentSession* session() const;
    // The window no longer answers for a lent session.
    void leaveLent();

    DocumentSession* m_lent = nullptr;
    std::unique_ptr<DocumentSession> m_own;
    bool m_begun = false;
};

}  // namespace core
