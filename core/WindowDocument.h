#pragma once

#include <functional>
#include <memory>

#include "core/DocumentSession.h"

namespace core {

// For an opener that writes before it opens its window (a receipt made from an order, a copy
// of a record): while run runs, session is lent to the next document window begun on this
// thread (WindowDocument::begin), whose cancel then undoes the whole session while the window
// is still open, and which stays open when the undo cannot be written. When run answers true
// (the window confirmed) the session keeps its changes; otherwise it is ended
// (DocumentSession::cancelOrLeave: nothing left to undo after the window's cancel, undone here
// when the window never opened). Answers run's answer. The window lives inside run.
bool RunInLentWindow(DocumentSession& session, const std::function<bool()>& run);

// The document of a window that the user may cancel ("Anuluj", Esc, closing the window): the
// session lent by the window's opener (RunInLentWindow), else one of the window's own. A cancel
// is finished before the window closes, or the window stays: the window's done() closes
// through close().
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

    // The window closes: closeWindow (the window's own QDialog::done) runs at once when
    // confirmed. Otherwise the window is cancelled: the document is undone first and a refused
    // undo is told after the window closed; when the undo cannot be written its cause is told
    // once and the window stays open as it was (closeWindow does not run), the document open
    // for another "Anuluj" or a "Zatwierdź".
    void close(bool confirmed, const std::function<void()>& closeWindow);
    // The window was confirmed: its own session keeps the changes; a lent one stays open for
    // its opener.
    void keep();
    // The window ended without close (never shown, or left by its opener): its own
    // session is cancelled or given up (DocumentSession::cancelOrLeave); a lent one is its
    // opener's to end.
    void end();

private:
    DocumentSession* session() const;

    DocumentSession* m_lent = nullptr;
    std::unique_ptr<DocumentSession> m_own;
};

}  // namespace core
