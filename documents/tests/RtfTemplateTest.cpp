/*
 * Checks how text gets into an RTF template: values are escaped, placeholders are replaced line by
 * line, Polish letters become hex codes and numbered lists are built for insertion. The last test
 * runs the chain to the end by filling a small document and reading its bytes back as HTML. Values
 * typed by a user must pass through EscapeRtf before filling, because filling itself leaves RTF
 * commands in a value intact.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "documents/uRtfTemplate.h"
#include "platform/files/RtfReader.h"

namespace documents {
namespace {

TEST(RtfTemplate, EscapesAndPolishLetters) {
    EXPECT_EQ(EscapeRtf("a\\b{c}"), "a\\'5cb\\'7bc\\'7d");
    // CR LF counts as one break, a lone CR or LF also as one, and two LF in a row give two.
    EXPECT_EQ(EscapeRtf("a\nb\r\nc\rd\n\ne"), "a\\line b\\line c\\line d\\line \\line e");
    EXPECT_EQ(EncodePolishLetters("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"),
              "\\'b9\\'e6\\'ea\\'b3\\'f1\\'f3\\'9c\\'9f\\'bf"
              "\\'a5\\'c6\\'ca\\'a3\\'d1\\'d3\\'8c\\'8f\\'af");
    // Existing escapes and characters outside the Polish set pass unchanged, so text that is
    // already escaped is not escaped again.
    EXPECT_EQ(EncodePolishLetters("abc \\'é€"), "abc \\'é€");
    EXPECT_EQ(DefaultDocumentName("pz_", "A/1:2"), "pz_A_1_2.rtf");
    EXPECT_EQ(DefaultDocumentName("pz_", ""), "pz_.rtf");
}

// The names overlap on purpose. The longest one wins, so NAZWAFIRMY is not read as NAZWA followed
// by FIRMY, and the TYPMAS inside an inserted value is not replaced again.
TEST(RtfTemplate, PlaceholdersAreReplacedOnceWithinALine) {
    const Placeholders values{{"NAZWAMAS", "TYPMAS X"},
                              {"TYPMAS", "Tokarka"},
                              {"NAZWAFIRMY", "Łódź"},
                              {"NAZWA", "krótka"}};
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {"NAZWAMAS TYPMAS", "TYPMAS X Tokarka"},
        {"NAZWA", "kr\\'f3tka"},
        {"NAZWAFIRMY!", "\\'a3\\'f3d\\'9f!"},
        {"MAS", "MAS"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillTemplateLine(QString::fromUtf8(c.line), values),
                  QString::fromUtf8(c.expected));
    // A placeholder split over two lines stays.
    EXPECT_EQ(FillRtfTemplate({"NAZWA", "MAS"}, {{"NAZWAMAS", "x"}}), "NAZWA\r\nMAS\r\n");
}

TEST(RtfTemplate, ListTexts) {
    const QStringList references = LegalReferences();
    // The legal references continue the numbering after the given points: two points make them 3,
    // 4 and 5, and with no points they start at 1.
    EXPECT_EQ(AttestationPointsRtf({"A", "B"}), "1. A\\line 2. B\\line 3" + references[0] +
                                                    "\\line 4" + references[1] + "\\line 5" +
                                                    references[2] + "\\line ");
    EXPECT_TRUE(AttestationPointsRtf({}).startsWith("1. Art.215"));
    EXPECT_EQ(CommitteeRtf({"Nowak Jan", "A{b}", "C"}),
              "\\tab 1. Nowak Jan\\line\\tab 2. A\\'7bb\\'7d\\line\\tab 3. C\\line");
    EXPECT_EQ(CommitteeRtf({}), "");
    EXPECT_EQ(FillTemplateLine("PUNKTY", {{"PUNKTY", ProtocolPointsRtf({"Ząb"})}}),
              "\\tab 1. z\\'b9b\\line");
}

TEST(RtfTemplate, SavedBytesReadBackWithBracesAndLetters) {
    const QStringList lines{"{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Arial;}}",
                            "\\f0 Firma: NAZWAFIRMY \\u8364? zł\\par", "}"};
    const QByteArray bytes =
        FillRtfTemplate(lines, {{"NAZWAFIRMY", EscapeRtf("{Zakład} Łódź\r\nul. Długa 1")}});
    // The cast is needed because a signed char above 0x7F would be negative and pass the
    // comparison.
    for (const char c : bytes)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    EXPECT_FALSE(bytes.contains("{Zak"));
    const QString html = platform::files::RtfToHtml(bytes);
    EXPECT_TRUE(html.contains("{Zakład} Łódź")) << html.toStdString();
    EXPECT_TRUE(html.contains("zł"));
    // The typed line break is a line break of the saved document, not run together.
    EXPECT_TRUE(html.contains(QRegularExpression("Łódź<br ?/?>ul\\. Długa 1")))
        << html.toStdString();
}

}  // namespace
}  // namespace documents
