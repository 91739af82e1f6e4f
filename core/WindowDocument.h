#pragma once

#include <functional>
#include <memory>

#include "core/DocumentSession.h"

namespace core {

// While it lives, session is lent to the next document window begun on this thread
// (WindowDocument::begin): that window's cancel undoes the whole session while the window is
// still open, and stays open when the undo cannot be written. For an opener that writes
// before it opens the window (a receipt made from an order, a copy of a record) and keeps the
// session after a confirmed window, or ends it (DocumentSession::cancelOrLeave) when the
// window was cancelled (nothing left to undo then) or never opened.
class LendToWindow {
public:
    explicit LendToWindow(DocumentSession& session);
    ~LendToWindow();
    LendToWindow(const LendToWindow&) = delete;
    LendToWindow& operator=(const LendToWindow&) = delete;

private:
    DocumentSession* m_previous;
};

// The document of a window that the user may cancel ("Anuluj", Esc, closing the window): the
// session lent by the window's opener (LendToWindow), else one of the window's own. A cancel
// is finished before the window closes, or the window stays: the window's done() runs
// closeCancelled() for a cancelling result.
class WindowDocument {
public:
    WindowDocument() = default;
    // An own session still open is ended as end() does.
    ~WindowDocument();
    WindowDocument(const WindowDocument&) = delete;
    WindowDocument& operator=(const WindowDocument&) = delete;

    // Takes the session lent to the next window; else, when own, begins one of its own (else
    // has none). Once per window.
    void begin(bool own = true);

    // The window is cancelled: undoes the document, then close() closes the window (the
    // window's own done), and a refused undo is told after that. When the undo cannot be
    // written its cause is told once and the window stays open as it was (close does not
    // run), the document open for another "Anuluj" or a "Zatwierdź". False then.
    bool closeCancelled(const std::function<void()>& close);
    // The window was confirmed: its own session keeps the changes; a lent one stays open for
    // its opener.
    void keep();
    // The window ended without closeCancelled (never shown, or left by its opener): its own
    // session is cancelled or given up (DocumentSession::cancelOrLeave); a lent one is its
    // opener's to end.
    void end();

private:
    DocumentSession* session() const;

    DocumentSession* m_lent = nullptr;
    std::unique_ptr<DocumentSession> m_own;
};

}  // namespace core
