// Line files of older versions: Windows-1250 and CR-only line ends are read as written.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/TextLines.h"

namespace {

// Each row stores the same two lines in another encoding or line end, and all must read back as
// one list. The tab, the ### and @@@ marks and the backslashes stay in the text, and a final line
// end adds no empty third line.
TEST(TextLinesTest, ReadsUtf8AndWindows1250WithAnyLineEnd) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("raporty.txt"));
    const QStringList expected{QStringLiteral("Raporty###@@@2"),
                               QStringLiteral("\tŁożyska źródło###C:\\r\\żółw.qrp@@@6")};
    // "Łożyska źródło" and "żółw" in Windows-1250.
    const QByteArray cp1250Line =
        "\t\xA3o\xBFyska \x9Fr\xF3"
        "d\xB3o###C:\\r\\\xBF\xF3\xB3w.qrp@@@6";
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"utf-8 LF", expected.join('\n').toUtf8() + "\n"},
        {"utf-8 CRLF with mark", "\xEF\xBB\xBF" + expected.join("\r\n").toUtf8() + "\r\n"},
        {"utf-8 CR", expected.join('\r').toUtf8()},
        {"cp1250 CRLF", "Raporty###@@@2\r\n" + cp1250Line + "\r\n"},
        {"cp1250 CR", "Raporty###@@@2\r" + cp1250Line + "\r"},
    };
    for (const auto& c : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        // Closing flushes the buffered bytes before the file is read back by its path.
        f.close();
        EXPECT_EQ(core::ReadTextLines(path), expected) << c.name;
    }
    // A file that does not exist reads as no lines.
    EXPECT_TRUE(core::ReadTextLines(dir.filePath(QStringLiteral("brak.txt"))).isEmpty());
}

TEST(TextLinesTest, AppendingToAnOlderFileKeepsItsLinesAndWritesUtf8) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("raporty.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The literal is split after \xF3 because the d that follows is a hex digit and would be taken
    // into the escape.
    f.write(
        "Raporty###@@@2\r\t\xA3\xF3"
        "d\x9F###a.pdf@@@6\r");
    f.close();
    core::AppendLineLocked(path, QStringLiteral("Raporty###@@@2"),
                           QStringLiteral("\tNowy###b.pdf@@@6"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes show the conversion: A3 F3 64 9F is now UTF-8 "Łódź", each CR is an LF, and
    // the line passed as second argument, already present, is not repeated.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QStringLiteral("Raporty###@@@2\n\tŁódź###a.pdf@@@6\n\tNowy###b.pdf@@@6\n"));
}

}  // namespace
