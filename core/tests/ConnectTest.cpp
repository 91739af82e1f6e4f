// core::Connect: a handler's failure is told where it happened, never thrown on through Qt's
// signal code (SlotRuleTest holds the program's compiled code to it).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <stdexcept>

#include "core/Connect.h"
#include "core/DatabaseBusy.h"
#include "core/DialogKeys.h"
#include "core/uConst.h"
#include "platform/controls/XEdit.h"
#include "platform/db/DbError.h"
#include "tests/support/MessageRecorder.h"

namespace {

class ConnectTest : public ::testing::Test, public zelmtest::MessageRecorder {
protected:
    void SetUp() override { recordMessages(); }
    void TearDown() override { stopRecording(); }
};

// A receiver whose handler is a member function.
class Receiver : public QObject {
public:
    void changed(const QString& text) { texts << text; }
    QStringList texts;
};

// A handler's failure is told once, by its cause, and the click that ran it returns: the
// handlers after it still run.
TEST_F(ConnectTest, AHandlersFailureIsToldWhereItHappened) {
    struct Case {
        const char* what;
        std::function<void()> fail;
        QStringList alerts;
        QStringList errorBoxes;
    };
    const Case cases[] = {
        {"another workstation's lock",
         [] {
             throw platform::db::DbError(QStringLiteral("database is locked"),
                                         QStringLiteral("SELECT * FROM qNaprawy"), SQLITE_BUSY);
         },
         {core::DatabaseBusyMessage},
         {}},
        {"no database failure",
         [] { throw std::runtime_error("brak pliku"); },
         {},
         {core::ProductName + QStringLiteral("|brak pliku")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        errorBoxes.clear();
        QPushButton button;
        QObject receiver;
        int after = 0;
        core::Connect(&button, &QAbstractButton::clicked, &receiver, c.fail);
        QObject::connect(&button, &QAbstractButton::clicked, &receiver, [&after] { ++after; });
        button.click();
        EXPECT_EQ(after, 1);
        EXPECT_EQ(alertTexts(), c.alerts);
        EXPECT_EQ(errorBoxes, c.errorBoxes);
    }
}

// Enter and Esc of a dialog answered by core::HandleOkCancelKeys: a save that fails on
// another workstation's lock is told once and the key press returns, for either key.
TEST_F(ConnectTest, EnterAndEscTellTheirHandlersFailureWhereItHappened) {
    class Form : public QWidget {
    public:
        int ran = 0;

    protected:
        void keyPressEvent(QKeyEvent* event) override {
            const auto fail = [this] {
                ++ran;
                throw platform::db::DbError(QStringLiteral("database is locked"),
                                            QStringLiteral("UPDATE NAPRAWY SET opis_nap = ''"),
                                            SQLITE_BUSY);
            };
            if (!core::HandleOkCancelKeys(event, fail, fail))
                QWidget::keyPressEvent(event);
        }
    };
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        alerts.clear();
        Form form;
        QTest::keyClick(&form, key);
        EXPECT_EQ(form.ran, 1) << key;
        EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage}) << key;
    }
}

// A handler gets what it would get connected by QObject::connect: a member function the
// signal's argument, a functor the leading arguments it takes, and one that takes a reference
// changes what the sender then uses; a handler goes with its receiver.
TEST_F(ConnectTest, HandlersTakeTheSignalsArgumentsAsTheyWouldWithoutIt) {
    TXEdit edit;
    Receiver receiver;
    core::Connect(&edit, &QLineEdit::textChanged, &receiver, &Receiver::changed);
    core::Connect(&edit, &TXEdit::OnKeyPress, &receiver, [](QChar& key) {
        if (key == QLatin1Char('a'))
            key = QLatin1Char('X');
    });
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    EXPECT_EQ(edit.text(), QStringLiteral("Xb"));
    EXPECT_EQ(receiver.texts, QStringList({QStringLiteral("X"), QStringLiteral("Xb")}));

    QButtonGroup group;
    QCheckBox first, second;
    group.addButton(&first, 1);
    group.addButton(&second, 2);
    QList<int> toggled;
    {
        QObject gone;
        core::Connect(&group, &QButtonGroup::idToggled, &gone, [&toggled](int) { toggled << 0; });
    }
    core::Connect(&group, &QButtonGroup::idToggled, &receiver,
                  [&toggled](int id) { toggled << id; });
    first.click();
    second.click();
    std::sort(toggled.begin(), toggled.end());
    EXPECT_EQ(toggled, QList<int>({1, 1, 2}));
    EXPECT_TRUE(alerts.empty());
}

}  // namespace
