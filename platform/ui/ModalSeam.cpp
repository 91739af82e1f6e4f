#include "platform/ui/ModalSeam.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStringList>
#include <deque>

#include "platform/ui/DialogFit.h"
#include "platform/ui/PaintScope.h"

namespace platform::ui {

namespace {
bool g_scripting = false;
std::deque<ModalHandler> g_handlers;
QStringList g_unexpected;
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
    FitDialog(dialog);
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
