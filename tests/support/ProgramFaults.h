#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

namespace zelmtest {

// A program fault is what the program logs as critical (a window's document begun twice, a
// modal dialog opened inside a paint): the test programs' main fails the running test on
// one. A test that brings one on deliberately holds an ExpectedProgramFaults meanwhile.
// Header only: the main functions include it.
inline int& ExpectedProgramFaultScopes() {
    static int scopes = 0;
    return scopes;
}

class ExpectedProgramFaults {
public:
    ExpectedProgramFaults() { ++ExpectedProgramFaultScopes(); }
    ~ExpectedProgramFaults() { --ExpectedProgramFaultScopes(); }
    ExpectedProgramFaults(const ExpectedProgramFaults&) = delete;
    ExpectedProgramFaults& operator=(const ExpectedProgramFaults&) = delete;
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
            if (PreviousMessageHandler())
                PreviousMessageHandler()(type, context, text);
        });
}

}  // namespace zelmtest
