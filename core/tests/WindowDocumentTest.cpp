/*
 * Begins a window's document twice in different ways and counts the critical log messages: none
 * after the first begin, exactly one after the second. A message handler installed for the length
 * of each case collects them.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "core/DocumentSession.h"
#include "core/WindowDocument.h"
#include "platform/db/Connection.h"
#include "tests/support/ProgramFaults.h"

namespace {

// The critical messages logged while it lives.
class LoggedCriticals {
public:
    // The handler is a plain function pointer and its lambda can capture nothing, so it finds the
    // collector through the static pointer. That pointer is set before the handler is installed,
    // and only one collector can be current at a time.
    LoggedCriticals() {
        s_current = this;
        m_previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                // Messages of other types are dropped, not passed on to the previous handler.
                if (type == QtCriticalMsg && s_current)
                    s_current->texts << text;
            });
    }
    ~LoggedCriticals() {
        // The old handler returns before the pointer is cleared.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList texts;

private:
    static inline LoggedCriticals* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// A window's document begins once: a second begin, whatever either was given, is logged as a
// fault of the window's opening.
TEST(WindowDocumentTest, ASecondBeginIsLoggedAsAFault) {
    core::DocumentSession lent(static_cast<platform::db::Connection*>(nullptr));
    const struct {
        const char* label;
        core::DocumentSession* first;
        bool firstOwn;
        core::DocumentSession* second;
    } cases[] = {
        {"lent, then own", &lent, true, nullptr},
        {"none, then lent", nullptr, false, &lent},
        {"own, then lent", nullptr, true, &lent},
    };
    for (const auto& c : cases) {
        // A new document for each case, since the first begin must count as its first.
        core::WindowDocument document;
        const zelmtest::ExpectedProgramFaults expected;
        LoggedCriticals logged;
        document.begin(c.first, c.firstOwn);
        EXPECT_TRUE(logged.texts.isEmpty()) << c.label;
        document.begin(c.second);
        EXPECT_EQ(logged.texts.size(), 1) << c.label;
    }
}

}  // namespace
