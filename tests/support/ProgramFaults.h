#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace zelmtest {

// A program fault is what the program logs as critical (a window's document begun twice, a
// modal dialog opened inside a paint, an exception that reached the event loop): the test
// programs' main fails the running test on one. A test that brings one on deliberately holds
// an ExpectedProgramFaults meanwhile, which keeps the texts logged while it lives.
// Header only: the main functions include it.
inline int& ExpectedProgramFaultScopes() {
    static int scopes = 0;
    return scopes;
}

inline QStringList& ExpectedProgramFaultTexts() {
    static QStringList texts;
    return texts;
}

class ExpectedProgramFaults {
public:
    ExpectedProgramFaults() : m_first(ExpectedProgramFaultTexts().size()) {
        ++ExpectedProgramFaultScopes();
    }
    ~ExpectedProgramFaults() {
        if (--ExpectedProgramFaultScopes() == 0)
            ExpectedProgramFaultTexts().clear();
    }
    ExpectedProgramFaults(const ExpectedProgramFaults&) = delete;
    ExpectedProgramFaults& operator=(const ExpectedProgramFaults&) = delete;
    // The faults logged since this scope began.
    QStringList texts() const { return ExpectedProgramFaultTexts().mid(m_first); }

private:
    qsizetype m_first;
};

inline QtMessageHandler& PreviousMessageHandler() {
    static QtMessageHandler previous = nullptr;
    return previous;
}

// Installs the handler that fails the running test on a program fault (and passes every
// message on to the handler before it).
inline void FailTestsOnProgramFaults() {
    PreviousMessageHandler() = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtCriticalMsg && ExpectedProgramFaultScopes() == 0)
                ADD_FAILURE() << "program fault logged: " << text.toStdString();
            else if (type == QtCriticalMsg)
                ExpectedProgramFaultTexts() << text;
            if (PreviousMessageHandler())
                PreviousMessageHandler()(type, context, text);
        });
}

}  // namespace zelmtest
