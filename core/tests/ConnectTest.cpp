// core::Connect: a handler's failure is told where it happened, never thrown on through Qt's
// signal code, and every connection of the program's code above the platform is made by it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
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

// The text of a source without its comments, string and character literals (each character
// of theirs but the line ends a blank), so that what is left is code.
QString codeOnly(const QString& text) {
    QString code = text;
    const auto blank = [&code](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to && i < code.size(); ++i) {
            if (code[i] != QLatin1Char('\n'))
                code[i] = QLatin1Char(' ');
        }
    };
    static const QRegularExpression raw(QStringLiteral(R"re(R"([^(\s]*)\()re"));
    qsizetype i = 0;
    while (i < code.size()) {
        const QStringView rest = QStringView(code).mid(i);
        if (rest.startsWith(u"//")) {
            const qsizetype end = code.indexOf(QLatin1Char('\n'), i);
            blank(i, end < 0 ? code.size() : end);
            i = end < 0 ? code.size() : end;
        } else if (rest.startsWith(u"/*")) {
            const qsizetype end = code.indexOf(QStringLiteral("*/"), i + 2);
            blank(i, end < 0 ? code.size() : end + 2);
            i = end < 0 ? code.size() : end + 2;
        } else if (rest.startsWith(u"R\"") && (i == 0 || !code[i - 1].isLetterOrNumber())) {
            const QRegularExpressionMatch m =
                raw.match(code, i, QRegularExpression::NormalMatch,
                          QRegularExpression::AnchorAtOffsetMatchOption);
            const QString close = QLatin1Char(')') + m.captured(1) + QLatin1Char('"');
            const qsizetype end = m.hasMatch() ? code.indexOf(close, m.capturedEnd()) : -1;
            blank(i, end < 0 ? code.size() : end + close.size());
            i = end < 0 ? code.size() : end + close.size();
        } else if (code[i] == QLatin1Char('"') || code[i] == QLatin1Char('\'')) {
            const QChar quote = code[i];
            qsizetype end = i + 1;
            while (end < code.size() && code[end] != quote && code[end] != QLatin1Char('\n'))
                end += code[end] == QLatin1Char('\\') ? 2 : 1;
            blank(i, end + 1);
            i = end + 1;
        } else {
            ++i;
        }
    }
    return code;
}

// The folders of the program's code above the platform: the layers of the root
// CMakeLists.txt after the platform.
QStringList layersAboveThePlatform() {
    QFile file(QStringLiteral(ZELM_SOURCE_DIR "/CMakeLists.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression layers(QStringLiteral(R"(set\(ZELM_LAYERS\s+([^)]*)\))"));
    QStringList folders =
        layers.match(QString::fromUtf8(file.readAll()))
            .captured(1)
            .split(QRegularExpression(QStringLiteral(R"(\s+)")), Qt::SkipEmptyParts);
    folders.removeAll(QStringLiteral("platform"));
    return folders;
}

// The places in the program's code above the platform (its libraries and the program, not
// their tests and benchmarks) that call what plain matches, each "folder/file:line", but for
// the file wrapper that wraps it; guarded counts the calls of the wrapper, so that a scan that
// reads nothing fails.
struct Scan {
    QStringList broken;
    int guarded = 0;
};
Scan scanAboveThePlatform(const QRegularExpression& plain, const QRegularExpression& guarded,
                          const QString& wrapper) {
    Scan scan;
    const QStringList folders = layersAboveThePlatform();
    EXPECT_FALSE(folders.isEmpty());
    for (const QString& folder : folders) {
        const QString root = QStringLiteral(ZELM_SOURCE_DIR "/") + folder;
        int sources = 0;
        QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(root.size());
            if (relative.startsWith(QLatin1String("/tests/")) ||
                relative.startsWith(QLatin1String("/bench/")) || folder + relative == wrapper)
                continue;
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString code = codeOnly(QString::fromUtf8(file.readAll()));
            ++sources;
            scan.guarded += int(code.count(guarded));
            for (auto m = plain.globalMatch(code); m.hasNext();) {
                const qsizetype at = m.next().capturedStart();
                scan.broken << QStringLiteral("%1%2:%3")
                                   .arg(folder, relative)
                                   .arg(code.left(at).count(QLatin1Char('\n')) + 1);
            }
        }
        EXPECT_GT(sources, 0) << folder.toStdString();
    }
    return scan;
}

// Every connection of the program's code above the platform runs its handler through
// core::Connect, so that what the handler reads tells its failure there: a QObject::connect
// found is named with its line.
TEST(ConnectRuleTest, EveryConnectionAboveThePlatformRunsItsHandlerInASlot) {
    const Scan scan =
        scanAboveThePlatform(QRegularExpression(QStringLiteral(R"(\bconnect\s*\()")),
                             QRegularExpression(QStringLiteral(R"(\bcore::Connect\s*\()")),
                             QStringLiteral("core/Connect.h"));
    EXPECT_GT(scan.guarded, 0);
    EXPECT_TRUE(scan.broken.isEmpty())
        << "connected without core::Connect (its handler's failure would pass through Qt's "
           "signal code):\n"
        << scan.broken.join(QLatin1Char('\n')).toStdString();
}

// Enter and Esc of every dialog above the platform run its handlers as slots do
// (core::HandleOkCancelKeys): the save that Enter starts tells its failure in place.
TEST(ConnectRuleTest, EveryDialogsEnterAndEscRunTheirHandlersInASlot) {
    const Scan scan = scanAboveThePlatform(
        QRegularExpression(QStringLiteral(R"(\bhandleOkCancelKeys\s*\()")),
        QRegularExpression(QStringLiteral(R"(\bcore::HandleOkCancelKeys\s*\()")),
        QStringLiteral("core/DialogKeys.cpp"));
    EXPECT_GT(scan.guarded, 0);
    EXPECT_TRUE(scan.broken.isEmpty())
        << "Enter and Esc answered without core::HandleOkCancelKeys:\n"
        << scan.broken.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
