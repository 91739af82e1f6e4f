/*
 * Feeds scripted answers to modal dialogs through the handler queue of platform::ui, which the
 * constructor and the destructor both clear, so that no handler is carried from one test into the
 * next.
 */
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace zelmtest {

ScriptedDialogs::ScriptedDialogs() {
    platform::ui::clearModalHandlers();
    platform::ui::setModalScripting(true);
}

ScriptedDialogs::~ScriptedDialogs() {
    const QStringList unexpected = platform::ui::takeUnexpectedDialogs();
    for (const QString& title : unexpected)
        ADD_FAILURE() << "unexpected dialog: " << title.toStdString();
    if (platform::ui::pendingModalHandlers() > 0)
        ADD_FAILURE() << platform::ui::pendingModalHandlers() << " expected dialog(s) never came";
    platform::ui::clearModalHandlers();
    platform::ui::setModalScripting(false);
}

void ScriptedDialogs::next(platform::ui::ModalHandler handler) {
    platform::ui::pushModalHandler(std::move(handler));
}

void ScriptedDialogs::answer(int result) {
    next([this, result](QDialog* dialog) {
        // Read before done() ends the dialog. The handler holds this, so it must not run after the
        // object is gone; the destructor empties the queue for that reason.
        m_lastTexts = dialogTexts(dialog);
        dialog->done(result);
    });
}

QString dialogTexts(QDialog* dialog) {
    QStringList texts{dialog->windowTitle()};
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    return texts.join(QLatin1Char('\n'));
}

}  // namespace zelmtest
