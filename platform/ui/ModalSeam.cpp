#include "platform/ui/ModalSeam.h"

#include <QApplication>
#include <QDebug>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QWindow>
#include <deque>

#include "platform/ui/DialogFit.h"
#include "platform/ui/PaintScope.h"

namespace platform::ui {

namespace {
bool g_scripting = false;
ModalCheck g_check;
std::deque<ModalHandler> g_handlers;
QStringList g_unexpected;
// The dialogs being shown through ShowModal, the innermost last.
QList<QPointer<QDialog>> g_shown;

// While a modal dialog is shown, the program's stay-on-top windows (the notifications, the
// wait window's clock) would cover it, and a covered modal dialog leaves the program looking
// frozen. For that time they are lowered to the level of ordinary windows (they stay shown,
// though the main window may cover them) and the dialog is given the stay-on-top level, so
// that the window manager keeps the dialog above them however it stacks windows of one level;
// when the dialog closes, both get their own level back. A dialog shown from another shown
// dialog takes the same level, above it.
class AboveStayOnTop {
public:
    explicit AboveStayOnTop(QDialog* dialog) : m_dialog(dialog) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window == dialog || !window->isVisible() ||
                !(window->windowFlags() & Qt::WindowStaysOnTopHint) || isShown(window))
                continue;
            QWindow* handle = window->windowHandle();
            if (!handle || !(handle->flags() & Qt::WindowStaysOnTopHint))
                continue;  // lowered already, for a dialog shown before this one
            handle->setFlags(handle->flags() & ~Qt::WindowStaysOnTopHint);
            m_lowered << window;
        }
        bool aboveShown = false;
        for (const QPointer<QDialog>& shown : g_shown)
            aboveShown = aboveShown || (shown && shown->windowFlags() & Qt::WindowStaysOnTopHint);
        if ((!m_lowered.isEmpty() || aboveShown) && !dialog->isVisible() &&
            !(dialog->windowFlags() & Qt::WindowStaysOnTopHint)) {
            dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            m_levelGiven = true;
        }
        g_shown << dialog;
    }

    ~AboveStayOnTop() {
        g_shown.removeAll(m_dialog);
        g_shown.removeAll(nullptr);
        if (m_levelGiven && m_dialog && !m_dialog->isVisible())
            m_dialog->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        for (const QPointer<QWidget>& window : m_lowered) {
            if (!window || !(window->windowFlags() & Qt::WindowStaysOnTopHint))
                continue;
            if (QWindow* handle = window->windowHandle())
                handle->setFlags(handle->flags() | Qt::WindowStaysOnTopHint);
        }
    }

    AboveStayOnTop(const AboveStayOnTop&) = delete;
    AboveStayOnTop& operator=(const AboveStayOnTop&) = delete;

private:
    static bool isShown(const QWidget* window) {
        for (const QPointer<QDialog>& shown : g_shown) {
            if (shown == window)
                return true;
        }
        return false;
    }

    QPointer<QDialog> m_dialog;
    bool m_levelGiven = false;
    QList<QPointer<QWidget>> m_lowered;
};

}  // namespace

void FitDialog(QDialog* dialog) {
    const QWidget* owner = dialog->parentWidget();
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // The title bar and the frame that the window manager adds.
    const QSize decoration(16, 40);
    FitDialog(dialog, screen ? screen->availableGeometry().size() - decoration : QSize());
}

void FitDialog(QDialog* dialog, const QSize& room) {
    dialog->ensurePolished();
    if (QLayout* layout = dialog->layout())
        layout->activate();
    const bool fixed = dialog->minimumSize() == dialog->maximumSize();
    if (fixed) {
        const Qt::WindowFlags flags = (dialog->windowFlags() & ~(Qt::WindowMaximizeButtonHint |
                                                                 Qt::WindowMinimizeButtonHint)) |
                                      Qt::MSWindowsFixedSizeDialogHint;
        if (flags != dialog->windowFlags())
            dialog->setWindowFlags(flags);
        return;
    }
    if (!room.isValid())
        return;
    // No dialog opens below its minimum, weighed once its style has been applied.
    const QSize opening = dialog->size().expandedTo(dialog->minimumSize());
    if (opening.width() > room.width() || opening.height() > room.height())
        dialog->resize(opening.boundedTo(room).expandedTo(dialog->minimumSize()));
}

int ShowModal(QDialog* dialog) {
    const QString title =
        dialog->windowTitle().isEmpty() ? dialog->objectName() : dialog->windowTitle();
    if (Painting()) {
        // A modal loop inside a paint would end the paint's painter under it: the dialog is
        // refused unseen (its own reject gives its answer, "Nie" for a question), and in
        // tests it counts as a dialog nobody expected.
        qCritical().noquote() << "Okno modalne otwarte w trakcie rysowania:" << title;
        if (g_scripting)
            g_unexpected << title + QStringLiteral(" (w trakcie rysowania)");
        dialog->setResult(QDialog::Rejected);
        dialog->reject();
        return dialog->result();
    }
    if (g_check)
        g_check(dialog);
    FitDialog(dialog);
    const AboveStayOnTop above(dialog);
    if (!g_scripting)
        return dialog->exec();
    dialog->setResult(QDialog::Rejected);
    dialog->show();
    QCoreApplication::processEvents();
    if (g_handlers.empty()) {
        g_unexpected << title;
        dialog->reject();
    } else {
        ModalHandler handler = std::move(g_handlers.front());
        g_handlers.pop_front();
        handler(dialog);
    }
    if (dialog->isVisible())
        dialog->hide();
    QCoreApplication::processEvents();
    return dialog->result();
}

void SetModalCheck(ModalCheck check) {
    g_check = std::move(check);
}

void setModalScripting(bool on) {
    g_scripting = on;
}
bool modalScripting() {
    return g_scripting;
}
void pushModalHandler(ModalHandler handler) {
    g_handlers.push_back(std::move(handler));
}
int pendingModalHandlers() {
    return static_cast<int>(g_handlers.size());
}

QStringList takeUnexpectedDialogs() {
    QStringList out;
    out.swap(g_unexpected);
    return out;
}

void clearModalHandlers() {
    g_handlers.clear();
    g_unexpected.clear();
}

}  // namespace platform::ui
