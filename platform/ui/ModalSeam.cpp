#include "platform/ui/ModalSeam.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStringList>
#include <deque>

namespace platform::ui {

namespace {
bool g_scripting = false;
std::deque<ModalHandler> g_handlers;
QStringList g_unexpected;
}  // namespace

void FitDialog(QDialog* dialog) {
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
    const QWidget* owner = dialog->parentWidget();
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The title bar and the frame that the window manager adds.
    const QSize decoration(16, 40);
    const QSize room = screen->availableGeometry().size() - decoration;
    if (dialog->width() > room.width() || dialog->height() > room.height())
        dialog->resize(dialog->size().boundedTo(room).expandedTo(dialog->minimumSize()));
}

int ShowModal(QDialog* dialog) {
    FitDialog(dialog);
    if (!g_scripting)
        return dialog->exec();
    dialog->setResult(QDialog::Rejected);
    dialog->show();
    QCoreApplication::processEvents();
    if (g_handlers.empty()) {
        g_unexpected << (dialog->windowTitle().isEmpty() ? dialog->objectName()
                                                         : dialog->windowTitle());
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
