/*
 * Checks the text form of document trees in both directions. Lines pass through ParseTreeLines
 * into a TextTree, which DecodeShortTree or DecodeLongTree turns into typed nodes; TreeLines goes
 * back to lines. The last tests do the same with real files in a temporary TestHome, where entries
 * are also appended and whole trees rewritten. Tests that touch files create a TestHome of their
 * own, so they share no state.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/TextLines.h"
#include "documents/uDocTree.h"
#include "tests/support/TestHome.h"

namespace doctreetest {
namespace {

using documents::LongDocTree;
using documents::TextTree;
using documents::TxTreeDoc;

// The expectation is non-fatal because ASSERT macros need a void function. After a failed parse
// the test goes on with whatever the tree holds, so later mismatches may be mere consequences of
// the first message.
TextTree parsed(const QStringList& lines) {
    TextTree tree;
    QString error;
    EXPECT_TRUE(documents::ParseTreeLines(lines, tree, &error)) << error.toStdString();
    return tree;
}

// The tree's texts depth first, each behind its depth in dots.
QStringList shape(const TextTree& nodes, int depth = 0) {
    QStringList out;
    for (const auto& node : nodes) {
        out << QString(depth, QLatin1Char('.')) + node.Text;
        out += shape(node.Children, depth + 1);
    }
    return out;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failure here leaves this helper but not the calling test, which then works on a missing
    // file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(DocTreeTest, DepthComesFromLeadingTabsOrBlanksOneLevelAtATime) {
    // Depth is relative to the first line: "\tKorzeń" is a root in spite of its tab, and "\tA"
    // with the same single tab becomes its child. A tab and a blank count alike, so "\t c3" is at
    // depth two. The empty line is kept as a root node with no text.
    EXPECT_EQ(shape(parsed({"\tKorzeń", "\tA", "\t\ta1", " B", "", "C", " c2", "\t c3", "D"})),
              (QStringList{"Korzeń", ".A", "..a1", ".B", "", "C", ".c2", "..c3", "D"}));

    TextTree tree;
    QString error;
    // Going from no tab to two skips a level. The parse is refused as a whole: the root that was
    // fine on its own is not left in the tree.
    EXPECT_FALSE(documents::ParseTreeLines({"Korzeń", "\t\tZa głęboko"}, tree, &error));
    EXPECT_TRUE(tree.empty());
    EXPECT_FALSE(error.isEmpty());
    // No lines at all is valid input, and the error argument may be left out.
    EXPECT_TRUE(documents::ParseTreeLines({}, tree));
    EXPECT_TRUE(tree.empty());
}

TEST(DocTreeTest, ShortNodesShowTheTitleOnlyWhenAPathFollows) {
    // "T#docs/a.pdf" splits into title and path, but with nothing or just a blank after the mark,
    // the mark stays part of the title.
    const documents::ShortDocTree tree =
        documents::DecodeShortTree(parsed({"T#docs/a.pdf", "\tT#", "\tT# ", "Bez ścieżki"}));
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].Text, QStringLiteral("T"));
    EXPECT_EQ(tree[0].Data.GetPath(), QStringLiteral("docs/a.pdf"));
    EXPECT_EQ(tree[0].Children[0].Text, QStringLiteral("T#"));
    EXPECT_EQ(tree[0].Children[1].Text, QStringLiteral("T# "));
    EXPECT_EQ(tree[1].Text, QStringLiteral("Bez ścieżki"));
    EXPECT_TRUE(tree[1].Data.GetPath().trimmed().isEmpty());
}

TEST(DocTreeTest, LongNodesDecodeAndEncodeBack) {
    // A line reads as title###path@@@image. A missing image decodes to -1 and an out-of-range 9 is
    // kept in memory, yet both are written back as 0. Writing puts in both separators even where
    // the line read had none, as "Goła linia" shows.
    const struct {
        const char* line;
        const char* title;
        const char* path;
        int image;
        const char* written;
    } cases[] = {
        {"Raporty###@@@2", "Raporty", "", 2, "Raporty###@@@2"},
        {"T###/x/r.pdf@@@6", "T", "/x/r.pdf", 6, "T###/x/r.pdf@@@6"},
        {"Goła linia", "Goła linia", "", -1, "Goła linia###@@@0"},
        {"Inny###/y@@@9", "Inny", "/y", 9, "Inny###/y@@@0"},
        {"Bez ścieżki@@@1", "Bez ścieżki", "", 1, "Bez ścieżki###@@@1"},
    };
    for (const auto& c : cases) {
        LongDocTree tree;
        ASSERT_TRUE(documents::DecodeLongTree(parsed({QString::fromUtf8(c.line)}), tree)) << c.line;
        EXPECT_EQ(tree[0].Text, QString::fromUtf8(c.title)) << c.line;
        EXPECT_EQ(tree[0].Data.GetPath(), QString::fromUtf8(c.path)) << c.line;
        EXPECT_EQ(tree[0].Data.GetImage(), c.image) << c.line;
        EXPECT_EQ(documents::TreeLines(tree), QStringList{QString::fromUtf8(c.written)}) << c.line;
    }

    // Refused are an image 6 without a path, an image that is no number, an empty image, and a
    // "@@@" standing before "###". The good "Raporty" line ahead of the bad one shows that a
    // single bad line empties the result.
    for (const char* bad : {"Dok###@@@6", "Dok###/a@@@x", "Dok###/a@@@", "A@@@B###/a@@@6"}) {
        LongDocTree tree;
        QString error;
        EXPECT_FALSE(documents::DecodeLongTree(parsed({"Raporty###@@@2", QString::fromUtf8(bad)}),
                                               tree, &error))
            << bad;
        EXPECT_TRUE(tree.empty()) << bad;
        // The error text is the offending line itself, not a message about it.
        EXPECT_EQ(error, QString::fromUtf8(bad));
    }
}

TEST(DocTreeTest, NoTitleOrPathMakesTheWrittenFileUnreadable) {
    // Separators inside a title lose a character, so "###" becomes "##" and "@@@" becomes "@@". In
    // the path "####" may stay, because the first "###" has already ended the title, but its
    // trailing "@@" is dropped since it would run into the "@@@" that follows. A line break turns
    // into a blank. Image 6 without a path is written as 0, as the reader refuses that pair.
    const LongDocTree tree{
        {QStringLiteral("\t  Zły ### tytuł @@@ x"),
         TxTreeDoc(6, QStringLiteral("/a@@@b####c@@")),
         {{QStringLiteral("Pusty dokument"), TxTreeDoc(6, QString()), {}},
          {QStringLiteral("Dwa\nwiersze"), TxTreeDoc(1, QString()), {}}}},
    };
    const QStringList lines = documents::TreeLines(tree);
    EXPECT_EQ(lines, (QStringList{"Zły ## tytuł @@ x###/a@@b####c@@@6", "\tPusty dokument###@@@0",
                                  "\tDwa wiersze###@@@1"}));
    LongDocTree again;
    ASSERT_TRUE(documents::DecodeLongTree(parsed(lines), again));
    EXPECT_EQ(again[0].Data.GetPath(), QStringLiteral("/a@@b####c"));
    EXPECT_EQ(again[0].Children.size(), 2u);
}

TEST(DocTreeTest, FilesReadInEitherEncodingAndRewriteKeepingAppendedEntries) {
    zelmtest::TestHome home;
    const QString path = home.file(QStringLiteral("db/docs.txt"));
    // "Łódź" in Windows-1250, lines ended by CR.
    writeBytes(path,
               "Moje###@@@2\r\t\xA3\xF3"
               "d\x9F###/d/l.pdf@@@6\r");
    TextTree text;
    QStringList loaded;
    // Loaded keeps the lines as they were read. The rewrite receives them with the edited tree,
    // which lets it tell entries added to the file since then.
    ASSERT_TRUE(documents::ReadTreeFile(path, text, &loaded));
    LongDocTree tree;
    ASSERT_TRUE(documents::DecodeLongTree(text, tree));
    ASSERT_EQ(tree[0].Children.size(), 1u);
    EXPECT_EQ(tree[0].Children[0].Text, QStringLiteral("Łódź"));

    // Another writer appends while the tree is shown; the rewrite keeps that entry.
    ASSERT_TRUE(documents::AppendTreeEntry(QStringLiteral("db/docs.txt"), QStringLiteral("Karta"),
                                           QStringLiteral("reports/k.pdf")));
    tree[0].Children[0].Text = QStringLiteral("Łódź 2");
    ASSERT_TRUE(documents::RewriteTreeFile(path, loaded, tree));
    // The file comes back as UTF-8 with LF line ends, whatever it was read as. The appended entry
    // follows at root level with its relative path made absolute.
    EXPECT_EQ(QString::fromUtf8(fileBytes(path)),
              QStringLiteral("Moje###@@@2\n\tŁódź 2###/d/l.pdf@@@6\nKarta###") + home.path() +
                  QStringLiteral("reports/k.pdf@@@6\n"));

    // An empty tree over an unchanged file leaves zero bytes, which read as an empty tree.
    ASSERT_TRUE(documents::ReadTreeFile(path, text, &loaded));
    ASSERT_TRUE(documents::RewriteTreeFile(path, loaded, {}));
    EXPECT_EQ(fileBytes(path), QByteArray());
    ASSERT_TRUE(documents::ReadTreeFile(path, text));
    EXPECT_TRUE(text.empty());
}

TEST(DocTreeTest, AppendingCreatesTheReportListWithItsRootAndDocsWithout) {
    zelmtest::TestHome home;
    ASSERT_TRUE(documents::AppendTreeEntry(QStringLiteral("db/raporty.txt"),
                                           QStringLiteral("Zestawienie_1"),
                                           QStringLiteral("reports/Zestawienie_1.pdf")));
    ASSERT_TRUE(documents::AppendTreeEntry(QStringLiteral("db/raporty.txt"), QStringLiteral("R2"),
                                           QStringLiteral("reports/r2.pdf")));
    ASSERT_TRUE(documents::AppendTreeEntry(QStringLiteral("db/docs.txt"), QStringLiteral("K"),
                                           QStringLiteral("reports/k.pdf")));
    // The root line is written when the report list is created and not repeated by the second
    // append. The entries carry no tab, so they stand beside "Raporty" and not under it.
    EXPECT_EQ(core::ReadTextLines(home.file(QStringLiteral("db/raporty.txt"))),
              (QStringList{"Raporty###@@@2",
                           "Zestawienie_1###" + home.path() + "reports/Zestawienie_1.pdf@@@6",
                           "R2###" + home.path() + "reports/r2.pdf@@@6"}));
    EXPECT_EQ(core::ReadTextLines(home.file(QStringLiteral("db/docs.txt"))),
              QStringList{"K###" + home.path() + "reports/k.pdf@@@6"});
}

}  // namespace
}  // namespace doctreetest
