#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "platform/ui/ModalSeam.h"

namespace zelmtest {

// Turns modal scripting on for one test. Queue what the next dialogs do; when the object
// goes, the test fails if a dialog appeared that nobody expected or an expected one never
// came.
class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // The next dialog is handed to handler.
    void next(platform::ui::ModalHandler handler);
    // The next dialog is ended with the result code (done(result)) without touching it;
    // its window title or visible texts are recorded in lastTexts().
    void answer(int result);
    // Texts of every QLabel and the title of the last dialog ended through answer().
    const QString& lastTexts() const { return m_lastTexts; }

private:
    QString m_lastTexts;
};

// All visible texts of a dialog (title and labels), joined with newlines.
QString dialogTexts(QDialog* dialog);

}  // namespace zelmtest
