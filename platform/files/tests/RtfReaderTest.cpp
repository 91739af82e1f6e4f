/*
 * Checks the HTML that RtfToHtml makes of RTF by loading it into a QTextDocument and describing
 * what the document then holds, so the tests hang on the visible result and not on the exact
 * markup. Tables of cases go through ExpectShown to Shown, which writes formatting in a compact
 * notation; malformed input is compared as bare text through PlainText. Paragraph layout is read
 * from the block formats, and random input is checked on the HTML itself. Tests that need a Qt
 * codec for a Windows or Japanese code page are skipped where Qt has none.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <algorithm>

#include "platform/files/RtfReader.h"
#include "tests/support/QtPrinters.h"

namespace {

using platform::files::RtfToHtml;

// What a QTextBrowser shows of the RTF: one line per paragraph, "• " before a list item, "↵"
// for a line break, and each formatted piece as "{attributes|text}" (b, i, u, s, sup, sub,
// size, colour).
QString Shown(const QByteArray& rtf) {
    QTextDocument document;
    document.setHtml(RtfToHtml(rtf));
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line = block.textList() ? "• " : "";
        // Qt joins neighbouring text of equal format into one fragment, so the pieces follow
        // changes of format and not the number of spans in the HTML.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            QStringList attributes;
            if (format.fontWeight() >= QFont::DemiBold) {
                attributes << "b";
            }
            if (format.fontItalic()) {
                attributes << "i";
            }
            if (format.fontUnderline()) {
                attributes << "u";
            }
            if (format.fontStrikeOut()) {
                attributes << "s";
            }
            if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript) {
                attributes << "sup";
            } else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript) {
                attributes << "sub";
            }
            // Size and colour are shown only when the HTML sets them. fontPointSize() alone would
            // return 0 for text in the default size and so add "0pt" to every plain piece.
            if (format.hasProperty(QTextFormat::FontPointSize)) {
                attributes << QString::number(format.fontPointSize()) + "pt";
            }
            if (format.hasProperty(QTextFormat::ForegroundBrush)) {
                attributes << format.foreground().color().name();
            }
            QString text = fragment.text();
            // Qt keeps a <br /> as a line separator inside the block. It is made visible so that
            // it cannot be taken for a new paragraph, which starts a new line in the result.
            text.replace(QChar::LineSeparator, QString("↵"));
            line += attributes.isEmpty() ? text : "{" + attributes.join(' ') + "|" + text + "}";
        }
        lines << line;
    }
    return lines.join('\n');
}

// Drops the formatting and turns line breaks and paragraph ends alike into "\n"; use Shown where
// the two must be told apart.
QString PlainText(const QByteArray& rtf) {
    QTextDocument document;
    document.setHtml(RtfToHtml(rtf));
    return document.toPlainText();
}

// The input is bytes, since its code page is part of what is tested, while the expected text is
// Unicode in the notation of Shown. A QByteArray made from a bare literal ends at the first NUL,
// so input containing one needs an explicit length.
struct Case {
    const char* what;
    QByteArray rtf;
    QString shown;
};

// EXPECT_EQ lets the remaining cases run after a failure, and the message names the case by its
// what.
void ExpectShown(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(Shown(c.rtf), c.shown) << c.what << ": " << c.rtf.constData();
    }
}

// A blank right after a control word ends the word and is not text, so "\b0  c" shows one blank.
// Sizes are half-points: \fs21 gives 10.5pt, and \fs without a number goes back to the default.
// After \bin4 the next four bytes, "}}{}", are data, so their braces open and close nothing; the
// group ends at the brace after b.
TEST(RtfReaderTest, KeepsTextAndFormatting) {
    // A \pntext or \listtext marker with a bullet or a dash makes the paragraph a list item and is
    // itself dropped, while "1." and "2)" remain as text with their tab turned into a blank. \par
    // ends a paragraph, and another opens only when something follows, so "c\par}" adds no empty
    // line.
    ExpectShown({
        {"plain text", R"({\rtf1\ansi Ala ma kota})", "Ala ma kota"},
        {"paragraphs, an empty one kept, the last \\par opens no new one",
         R"({\rtf1 a\par b\par\par c\par})", "a\nb\n\nc"},
        {"line break and tab", R"({\rtf1 a\line b\tab c})", "a↵b\tc"},
        {"blanks kept, line ends of the file ignored", "{\\rtf1 a  b\r\nc\\par\r\nd}", "a  bc\nd"},
        {"escaped braces and backslash", R"({\rtf1 \{x\} \\ y})", "{x} \\ y"},
        {"markup characters are text", R"({\rtf1 <b>&amp; "x" 'y'</b>})",
         R"(<b>&amp; "x" 'y'</b>)"},
        {"special characters",
         R"({\rtf1 a\~b\emdash c\endash d\bullet e\lquote f\rquote\ldblquote g\rdblquote})",
         "a\u00A0b—c–d•e‘f’“g”"},
        {"bold on and off", R"({\rtf1 a \b b\b0  c})", "a {b|b} c"},
        {"groups restore formatting", R"({\rtf1 {\b\i x{\ul y}} z})", "{b i|x}{b i u|y} z"},
        {"\\plain resets", R"({\rtf1\b\i\fs28 a\plain b})", "{b i 14pt|a}b"},
        {"underline kinds", R"({\rtf1\ul a\ulnone b\uldb c\ul0 d})", "{u|a}b{u|c}d"},
        {"strike, superscript, subscript",
         R"({\rtf1\strike a\strike0 x\super 2\nosupersub y\sub 3})", "{s|a}x{sup|2}y{sub|3}"},
        {"font size in half-points", R"({\rtf1\fs28 a\fs21 b\fs c})", "{14pt|a}{10.5pt|b}c"},
        {"colours from the table, 0 and unknown index the default",
         R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue128;}\cf1 a\cf2 b\cf0 c\cf7 d})",
         "{#ff0000|a}{#000080|b}cd"},
        {"header groups skipped",
         R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\stylesheet{\s0 Normal;}})"
         R"({\info{\title T}{\author A}}{\*\generator Riched20;}{\*\unknown x}{\header H})"
         R"(x{\pict\pngblip 89504e47}y{\footnote n}})",
         "xy"},
        {"field shows its result", R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt www}} z})",
         "www z"},
        {"binary data skipped", R"({\rtf1 a{\pict\bin4 }}{}b}c})", "ac"},
        {"table cells and rows", R"({\rtf1 a\cell b\cell\row c})", "a\tb\t\nc"},
        {"bullet paragraphs are list items",
         R"({\rtf1 a\par{\pntext\'95\tab}{\*\pn\pnlvlblt{\pntxtb\'95}}\fi-360\li720 b\par)"
         R"({\listtext\pard\plain\tab -\tab}\b c\b0\par\pard d})",
         "a\n• b\n• {b|c}\nd"},
        {"numbers stay text", R"({\rtf1{\pntext 1.\tab}\fi-360\li720 x\par{\pntext 2)\tab}y})",
         "1. x\n2) y"},
        {"truncated file keeps what it read", R"({\rtf1 x{\b a)", "x{b|a}"},
    });
}

// The code page is looked up from the particular to the general: the current font's \fcharset or
// \cpg, then the document's \ansicpg, then windows-1250. That is why \'b9 is ą in a font with
// charset 238 though the document says 1252.
TEST(RtfReaderTest, ReadsCharactersInTheirCodePages) {
    ExpectShown({
        {"Polish letters in windows-1250",
         R"({\rtf1\ansi\ansicpg1250 Za\'bf\'f3\'b3\'e6 g\'ea\'9cl\'b9 ja\'9f\'f1})",
         "Zażółć gęślą jaźń"},
        {"Polish capitals in windows-1250",
         R"({\rtf1\ansi\ansicpg1250 ZA\'AF\'D3\'A3\'C6 G\'CA\'8cL\'A5 JA\'8f\'d1})",
         "ZAŻÓŁĆ GĘŚLĄ JAŹŃ"},
        {"quotes and dash of windows-1250", R"({\rtf1\ansicpg1250 \'84x\'94 \'96})", "„x” –"},
        {"no code page named: windows-1250", R"({\rtf1\ansi \'b9\'9c})", "ąś"},
        {"unknown code page: windows-1250", R"({\rtf1\ansi\ansicpg99999 \'b9})", "ą"},
        {"8-bit bytes in the text", "{\\rtf1 \xb9\xe6}", "ąć"},
        {"Unicode with fallback", R"({\rtf1 \u261?\u322\'b3x})", "ąłx"},
        {"no fallback", R"({\rtf1\uc0\u261 x})", "ąx"},
        {"two fallback characters", R"({\rtf1\uc2\u321 ??x})", "Łx"},
        {"\\uc belongs to its group", R"({\rtf1{\uc2\u261 ab}\u261 cd})", "ąąd"},
        {"fallback skipping ends at a group", R"({\rtf1\uc3\u261 a{\b b}})", "ą{b|b}"},
        {"negative values, a surrogate pair", R"({\rtf1 \u-10179?\u-8704?})", "😀"},
        {"unpaired surrogate", R"({\rtf1 \u-10179?x})", "\uFFFDx"},
        {"font code page over the document's",
         R"({\rtf1\ansi\ansicpg1252\deff1{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset238 B;}})"
         R"(\'b9{\f0\'b9})",
         "ą¹"},
        {"\\cpg in the font table", R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\cpg1250 A;}}\'b9})",
         "ą"},
        {"Symbol font bullet",
         R"({\rtf1{\fonttbl{\f0\fcharset238 Arial;}{\f1\fcharset2 Symbol;}})"
         R"({\pntext\f1\'b7\tab}lista \'b7})",
         "• lista ·"},
    });
}

TEST(RtfReaderTest, ReadsOtherCodePagesThatQtKnows) {
    for (const char* name : {"windows-1251", "windows-1252", "Shift_JIS"}) {
        if (!QStringDecoder(name).isValid()) {
            // Leaves the whole test, so one missing decoder drops the cases for the other code
            // pages too.
            GTEST_SKIP() << "no " << name << " decoder in this Qt";
        }
    }
    // The one byte E0 gives à, ŕ and the Cyrillic а under three fonts. In code page 932 the bytes
    // 82 A0 are one character although they come as two escapes, so the reader has to gather bytes
    // before it decodes them.
    ExpectShown({
        {"windows-1252", R"({\rtf1\ansi\ansicpg1252 \'b9\'8c})", "¹Œ"},
        {"fonts of three code pages",
         R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset238 B;})"
         R"({\f2\fcharset204 C;}}\f0\'e0\f1\'e0\f2\'e0})",
         "àŕа"},
        {"double-byte code page", R"({\rtf1\ansi\ansicpg932 \'82\'a0\'82\'a2})", "あい"},
    });
}

TEST(RtfReaderTest, PolishLettersBothWays) {
    const QString letters = "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";
    QByteArray unicode = "{\\rtf1\\ansi\\ansicpg1250 ";
    for (const QChar c : letters) {
        // These code points lie far below 32768, so they need no negative form. The "?" is the one
        // fallback character that the reader must swallow.
        unicode += "\\u" + QByteArray::number(c.unicode()) + "?";
    }
    EXPECT_EQ(Shown(unicode + "}"), letters);

    QStringEncoder encoder("windows-1250");
    if (!encoder.isValid()) {
        GTEST_SKIP() << "no windows-1250 encoder in this Qt";
    }
    const QByteArray bytes = encoder.encode(letters);
    // Each letter is one UTF-16 unit and has to become one byte, as the loop below writes one
    // escape per byte.
    ASSERT_EQ(bytes.size(), letters.size());
    QByteArray escaped = "{\\rtf1\\ansi\\ansicpg1250 ";
    for (const char b : bytes) {
        // Without the cast a signed char would print B9 as a negative number. Being above 7F, the
        // bytes also give exactly the two hex digits that \' takes.
        escaped += "\\'" + QByteArray::number(static_cast<unsigned char>(b), 16);
    }
    EXPECT_EQ(Shown(escaped + "}"), letters);
}

TEST(RtfReaderTest, Windows1250AgreesWithQt) {
    QStringDecoder decoder("windows-1250");
    if (!decoder.isValid()) {
        GTEST_SKIP() << "no windows-1250 decoder in this Qt";
    }
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char byte = static_cast<char>(b);
        QString expected = decoder.decode(QByteArray(1, byte));
        // For a byte without a character, such as 81, Qt may return the control character of the
        // same number, which is not expected in the output.
        if (expected.size() == 1 && expected[0].category() == QChar::Other_Control) {
            expected.clear();  // undefined in the code page: nothing shown
        }
        // The brackets make an empty result show as "[]" and give the byte a neighbour on either
        // side.
        const QByteArray rtf = "{\\rtf1\\ansicpg1250 [\\'" + QByteArray::number(b, 16) + "]}";
        QString shown = Shown(rtf);
        EXPECT_EQ(shown, "[" + expected + "]") << "byte " << Qt::hex << b;
    }
}

// RTF measures in twips, 1440 to the inch, and the expected values are pixels at 96 to the inch,
// so 15 twips make one pixel: \sb240 becomes 16, \li720 48, \ri300 20 and \fi-360 becomes -24.
TEST(RtfReaderTest, LaysOutParagraphs) {
    QTextDocument document;
    document.setHtml(RtfToHtml(R"({\rtf1\pard\qc\sb240\sa120 A\par)"
                               R"(\pard\fi-360\li720\ri300 B\par\qr C\par)"
                               R"(\pard\qj D\par{\qc E\par}F\qc\par})"));
    // C keeps B's indents because no \pard stands between them. E's centring ends with its group,
    // but F is centred by a \qc that comes after its text: the format in force at \par counts for
    // the whole paragraph.
    const struct {
        QString text;
        Qt::Alignment align;
        double top, bottom, left, right, indent;
    } expected[] = {
        {"A", Qt::AlignHCenter, 16, 8, 0, 0, 0},  {"B", Qt::AlignLeft, 0, 0, 48, 20, -24},
        {"C", Qt::AlignRight, 0, 0, 48, 20, -24}, {"D", Qt::AlignJustify, 0, 0, 0, 0, 0},
        {"E", Qt::AlignHCenter, 0, 0, 0, 0, 0},   {"F", Qt::AlignHCenter, 0, 0, 0, 0, 0},
    };
    QTextBlock block = document.begin();
    for (const auto& e : expected) {
        ASSERT_TRUE(block.isValid()) << e.text.toStdString();
        const QTextBlockFormat format = block.blockFormat();
        EXPECT_EQ(block.text(), e.text);
        // Qt reads "right" as right in every writing direction.
        const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
        EXPECT_EQ(align & ~Qt::AlignAbsolute, e.align) << e.text.toStdString();
        EXPECT_EQ(format.topMargin(), e.top) << e.text.toStdString();
        EXPECT_EQ(format.bottomMargin(), e.bottom) << e.text.toStdString();
        EXPECT_EQ(format.leftMargin(), e.left) << e.text.toStdString();
        EXPECT_EQ(format.rightMargin(), e.right) << e.text.toStdString();
        EXPECT_EQ(format.textIndent(), e.indent) << e.text.toStdString();
        block = block.next();
    }
    // The \par after F must not open a seventh paragraph.
    EXPECT_FALSE(block.isValid());
}

TEST(RtfReaderTest, ShowsOtherContentAsPlainText) {
    // Input without an RTF opening is shown as typed, tags included. It is read as UTF-8 if it is
    // valid as such and as windows-1250 otherwise; BF after "Za" cannot occur in UTF-8. A byte
    // order mark and blanks ahead of the opening brace do not hide RTF.
    ExpectShown({
        {"UTF-8 lines", "Zwykły tekst\r\n<b>nie RTF</b>\n", "Zwykły tekst\n<b>nie RTF</b>"},
        {"windows-1250 lines", "Za\xbf\xf3\xb3\xe6\nkoniec", "Zażółć\nkoniec"},
        {"RTF after a BOM and blanks", "\xEF\xBB\xBF \r\n{\\rtf1 \\b x}", "{b|x}"},
    });
}

TEST(RtfReaderTest, SurvivesMalformedInput) {
    // An unknown control word is skipped together with the blank that ends it, however long it is,
    // so only x remains.
    const QByteArray longWord = "{\\rtf1 \\" + QByteArray(100000, 'a') + " x}";
    // Split into two literals because a hex escape takes in every hex digit that follows, and the
    // b would become part of \x7f. It is an array so that sizeof gives its length in spite of the
    // NUL inside; the case below subtracts one for the terminating NUL.
    static const char controls[] =
        "{\\rtf1 a\0\x01\x7f"
        "b}";
    const struct {
        const char* what;
        QByteArray rtf;
        QString text;
    } cases[] = {
        {"empty", "", ""},
        {"only the start", "{\\rtf1", ""},
        {"extra closing braces end the document", R"({\rtf1 a}} b)", "a"},
        {"a second document is ignored", R"({\rtf1 a}x{\rtf1 b})", "a"},
        {"backslash at the end", "{\\rtf1 a\\", "a"},
        {"hex escape cut off", "{\\rtf1 a\\'", "a"},
        {"hex escape with one digit", "{\\rtf1 a\\'4", "a"},
        {"hex escape without digits", R"({\rtf1 a\'zz})", "azz"},
        {"huge \\bin", R"({\rtf1 a\bin999999999999 bc})", "a"},
        {"negative \\bin", R"({\rtf1 a\bin-5 bc})", "abc"},
        {"\\u cut off", "{\\rtf1 a\\u", "a"},
        {"\\u without a number", R"({\rtf1 a\u-})", "a"},
        {"huge \\uc", R"({\rtf1 \uc99999999999999999999\u261 abc}d)", "ą"},
        {"huge and negative numbers",
         R"({\rtf1 {\colortbl;\red300\green-5}\fs99999999999999 a\cf99999999999 b\li-99999 c)"
         R"(\f-7\'b9\fi-2147483648 \sa2147483647 d\par})",
         "abcąd"},
        {"colour table cut off", R"({\rtf1 {\colortbl;\red1)", ""},
        {"starred group cut off", "{\\rtf1 x{\\*", "x"},
        {"NUL and control bytes", QByteArray(controls, sizeof(controls) - 1), "ab"},
        {"very long control word", longWord, "x"},
        {"many opening braces", "{\\rtf1 " + QByteArray(100000, '{') + "x", "x"},
        {"many closing braces", "{\\rtf1 x" + QByteArray(100000, '}'), "x"},
    };
    for (const auto& c : cases) {
        // Only the text is compared; what a huge size, colour index or indent turns into is left
        // open here.
        EXPECT_EQ(PlainText(c.rtf), c.text) << c.what;
    }
}

TEST(RtfReaderTest, GroupsDeeperThanKeptRestoreTheirLevel) {
    // However many levels the reader stores, it must count all of them. If it lost count, the 5000
    // closing braces would close the document too early and y would be missing, or y would still
    // be bold.
    const int depth = 5000;
    const QByteArray rtf =
        "{\\rtf1 " + QByteArray(depth, '{') + "\\b x" + QByteArray(depth, '}') + "y{\\i z}}";
    EXPECT_EQ(Shown(rtf), "{b|x}y{i|z}");
}

// Random mixes of RTF pieces: whatever comes in, the reader ends and the only markup in its
// HTML is its own.
TEST(RtfReaderTest, RandomInputGivesOnlyItsOwnMarkup) {
    // Many pieces are incomplete by themselves and gain meaning from their neighbours: "\\bin"
    // before "3" gets a length, "\\'" before "12" becomes a hex escape, and "\\" before "{" a
    // literal brace.
    const QList<QByteArray> pieces = {
        "{",
        "}",
        "\\",
        "\\b",
        "\\i0",
        "\\ul",
        "\\u",
        "\\uc2",
        "\\'",
        "\\'b9",
        "\\bin",
        "3",
        "-",
        "12",
        " ",
        "x",
        "<",
        ">",
        "&",
        "\"",
        "\xb9",
        "\\par",
        "\\line",
        "\\*",
        "\\fonttbl",
        "\\colortbl",
        ";",
        "\\red9",
        "\\cf1",
        "\\f1",
        "\\fcharset204",
        "\\ansicpg932",
        "\\pict",
        "\\qc",
        "\\fs",
        "\\~",
        "\r\n",
        "\\{",
        "\\}",
        "\\\\",
        "\\fi-",
        "\\plain",
        "\\pard",
        "\\tab",
    };
    // The tags that RtfToHtml may write, with attribute values that cannot contain quotes or angle
    // brackets. A new tag or attribute in the reader has to be added here, or this test fails.
    const QRegularExpression ownMarkup(
        R"(</?(html|body)>|<p( align="\w+")? style="[^"<>]*">|</p>|<span style="[^"<>]*">)"
        R"(|</span>|<br />)");
    // The fixed seed gives the same inputs on every run, so a failing round can be repeated.
    QRandomGenerator random(20240305);
    for (int round = 0; round < 2000; ++round) {
        // Odd rounds start as RTF. No combination of the pieces spells the RTF opening, so even
        // rounds go through the plain text path.
        QByteArray rtf = round % 2 ? "{\\rtf1 " : "";
        // The upper bound is exclusive: 1 to 59 pieces.
        const int count = random.bounded(1, 60);
        for (int i = 0; i < count; ++i) {
            rtf += pieces[random.bounded(pieces.size())];
        }
        QString html = RtfToHtml(rtf);
        // With the reader's own tags taken out, an angle bracket still present came from the input
        // without being escaped.
        html.remove(ownMarkup);
        EXPECT_FALSE(html.contains('<') || html.contains('>')) << rtf.constData();
    }
}

TEST(RtfReaderTest, ShippedReleaseNotesShowTheirHeading) {
    // ZELM_SOURCE_DIR must be a string literal, as it is joined to the path at compile time.
    QFile file(ZELM_SOURCE_DIR "/data/aktualizacja.rtf");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray rtf = file.readAll();
    // Real RTF as Windows writes it: ASCII only, Polish letters escaped in windows-1250.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250"));
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));

    QTextDocument document;
    document.setHtml(RtfToHtml(rtf));
    const QTextBlock heading = document.begin();
    // The heading here and the topics below repeat the shipped text, so they have to change
    // together with it.
    EXPECT_EQ(heading.text(), "Nowości w wersji 1.22.0 programu Zelmaro");
    EXPECT_GE(heading.begin().fragment().charFormat().fontWeight(), QFont::Bold);

    // One bulleted list, each item starting with its topic in bold.
    QStringList bullets;
    const QTextList* list = nullptr;
    for (QTextBlock block = heading; block.isValid(); block = block.next()) {
        if (block.textList()) {
            // The first list met becomes the reference; a paragraph that interrupts the bullets
            // would start another QTextList and fail the comparison.
            list = list ? list : block.textList();
            EXPECT_EQ(block.textList(), list);
            EXPECT_GE(block.begin().fragment().charFormat().fontWeight(), QFont::Bold);
            // The topic is what stands before the first en dash with blanks around it. An item
            // without one would come back whole and not match the expected topics.
            bullets << block.text().section(" – ", 0, 0);
        }
    }
    EXPECT_EQ(bullets,
              QStringList({"Rejestr maszyn", "Naprawy i zgłoszenia", "Przeglądy", "Pracownicy",
                           "Kalendarz i powiadomienia", "Magazyn", "Dokumenty", "Koszty i analizy",
                           "Kontrahenci", "Wynajem", "Leasing", "Media", "Linie produkcyjne",
                           "Ustawienia", "Kopia zapasowa", "Wymiana danych z Excelem"}));
    // The replacement character stands for bytes or surrogates that could not be decoded.
    EXPECT_FALSE(document.toPlainText().contains(QChar::ReplacementCharacter));
}

}  // namespace
