#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "core/DMMaszynyUnit.h"
#include "core/MessageHooks.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/PaintScope.h"

namespace zelmtest {

// Puts every dialog the modal seam shows to the program's check (core::CheckShownOutsideWrite,
// as core::InstallWriteLockCheck does in the program): one opened while the data module's
// connection is inside a write transaction is logged as a program fault and fails the running
// test (ProgramFaults.h). The core's boxes check themselves, recorded or not. Like the
// program's, it stays installed.
inline void CheckDialogsOutsideWrites() {
    platform::ui::SetModalCheck([](QDialog* dialog) {
        core::CheckShownOutsideWrite(dialog->windowTitle().isEmpty() ? dialog->objectName()
                                                                     : dialog->windowTitle());
    });
}

// Records what the code under test tells the user through the core's message hooks, and
// answers its questions. A fixture derives from it (the records are then its own members),
// calls recordMessages() in SetUp and stopRecording() in TearDown. A box that reaches it
// during a paint (a question: the others wait for the paint's end) fails the test; a box or
// a dialog shown inside a write transaction is a program fault (CheckDialogsOutsideWrites).
// Header only: the test links zelm::core_data itself.
class MessageRecorder {
public:
    struct Alert {
        int kind;  // core::AlertKind
        QString text;
        QString details;
        // Of the data module's connection when the box was shown (-1 without one), so
        // that a test can tell a message shown before the rollback from one after it.
        int transactionLevel;
    };

    void recordMessages() {
        core::SetSimpleMessageHook([this](const QString& text) {
            messages << text;
            m_shown << text;
        });
        core::SetAlertHook([this](int kind, const QString& text, const QString& details) {
            const int level = core::DMMaszyny && core::DMMaszyny->ADOConnection.isOpen()
                                  ? core::DMMaszyny->ADOConnection.transactionLevel()
                                  : -1;
            // Messages that ask nothing wait for the end of a paint; a question cannot.
            if (platform::ui::Painting())
                ADD_FAILURE() << "message box during a paint: " << text.toStdString();
            alerts.push_back({kind, text, details, level});
            m_shown << text;
            if (whenShown)
                whenShown(alerts.back());
            const auto answer = answerTo.find(text);
            if (answer != answerTo.end())
                return answer->second;
            if (!answers.isEmpty())
                return answers.takeFirst();
            return kind == core::AlertQuestion ? alertAnswer : int(core::AlertOk);
        });
        core::SetErrorBoxHook([this](const QString& caption, const QString& text) {
            errorBoxes << caption + QStringLiteral("|") + text;
            m_shown << caption + QStringLiteral("|") + text;
        });
        core::SetTerminateHook([this] { ++terminations; });
        CheckDialogsOutsideWrites();
    }

    void stopRecording() {
        core::SetSimpleMessageHook(nullptr);
        core::SetAlertHook(nullptr);
        core::SetErrorBoxHook(nullptr);
        core::SetTerminateHook(nullptr);
    }

    // The texts of the program's message boxes, in order.
    QStringList alertTexts() const {
        QStringList texts;
        for (const Alert& alert : alerts)
            texts << alert.text;
        return texts;
    }

    // Everything shown, of every kind, in order (error boxes as "caption|text").
    const QStringList& shown() const { return m_shown; }

    QStringList messages;  // simple message boxes
    std::vector<Alert> alerts;
    QStringList errorBoxes;  // "caption|text"
    // Answers of the next message boxes of any kind, first first; when none is queued a
    // question is answered alertAnswer and any other box "OK".
    QList<int> answers;
    int alertAnswer = core::AlertYes;
    // The answer to every box of one text, before the queued ones.
    std::map<QString, int> answerTo;
    // Run while each box is shown, before it is answered (what happens meanwhile).
    std::function<void(const Alert&)> whenShown;
    int terminations = 0;  // requests to end the program

private:
    QStringList m_shown;
};

}  // namespace zelmtest
