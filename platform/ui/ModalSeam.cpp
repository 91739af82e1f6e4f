#include "platform/ui/ModalSeam.h"

#include <QCoreApplication>
#include <QStringList>
#include <deque>

namespace platform::ui {

namespace {
bool g_scripting = false;
std::deque<ModalHandler> g_handlers;
QStringList g_unexpected;
}  // namespace

int ShowModal(QDialog* dialog) {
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
