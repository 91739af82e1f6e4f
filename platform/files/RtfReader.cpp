/*
 * Turns RTF, or plain text when the content does not begin as RTF, into HTML in the form Qt's rich
 * text reads. Bytes are read once from left to right: braces push and pop a stack of states, and
 * control words change the state on top. Shown characters gather in runs of one style, written out
 * when the paragraph ends. Bytes that need a code page wait in a buffer, since their meaning hangs
 * on the font in force, so a step that changes the font or group, or adds output, has to flush
 * that buffer first. Plain text takes the same run and paragraph steps.
 */
#include "platform/files/RtfReader.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace platform::files {

namespace {

// Code page of a document that names none: the program's files come from Polish Windows.
constexpr int kDefaultCodePage = 1250;
// Pseudo code pages: "as the document says" (font charset ANSI or DEFAULT) and Symbol.
constexpr int kDocumentCodePage = 0;
// Negative, so it cannot collide with a page number from a file: \cpg and \ansicpg are accepted
// only above 0.
constexpr int kSymbolCodePage = -2;
// Deeper groups share the state of the deepest kept one; only their count is tracked.
constexpr int kMaxGroupDepth = 1000;
// Limits on numeric parameters, so that no value from a file overflows what is built from it.
constexpr qint64 kMaxParameter = 1000000000;
constexpr int kMaxFallbackSkip = 255;
constexpr int kMaxFontSize = 3276;  // half-points, Word's largest
// Letters beyond this are read but not kept. The words compared against are shorter, so a name cut
// here matches none of them.
constexpr int kMaxNameLength = 32;

// Windows-1250 for the bytes 0x80..0xFF; 0 where the code page defines no character.
constexpr char16_t kCp1250High[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  //
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  //
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  //
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  //
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  //
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  //
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  //
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  //
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  //
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  //
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  //
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  //
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  //
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  //
};

QString decodeCp1250(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, bytes from 0x80 up would give negative indexes without the cast.
        // Byte 0xB9 takes entry 0x39, U+0105; byte 0x81 has the entry 0 and is dropped.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            text += QChar(b);
        } else if (const char16_t u = kCp1250High[b - 0x80]; u != 0) {
            text += QChar(u);
        }
    }
    return text;
}

// Windows charset numbers of \fcharsetN and the code pages they stand for.
int codePageOfCharset(int charset) {
    switch (charset) {
        case 0:  // ANSI
        case 1:  // DEFAULT
            return kDocumentCodePage;
        case 2:
            return kSymbolCodePage;
        case 77:
            return 10000;
        case 128:
            return 932;
        case 129:
            return 949;
        case 130:
            return 1361;
        case 134:
            return 936;
        case 136:
            return 950;
        case 161:
            return 1253;
        case 162:
            return 1254;
        case 163:
            return 1258;
        case 177:
            return 1255;
        case 178:
            return 1256;
        case 186:
            return 1257;
        case 204:
            return 1251;
        case 222:
            return 874;
        case 238:
            return 1250;
        case 255:
            return 437;
        default:
            return kDocumentCodePage;
    }
}

// Names under which Qt may know a Windows code page.
QList<QByteArray> decoderNames(int codePage) {
    // The caller tries the names in turn and stops at the first one a decoder accepts. For 1251
    // the default case gives windows-1251, cp1251 and IBM1251.
    switch (codePage) {
        case 65001:
            return {"UTF-8"};
        case 932:
            return {"Shift_JIS", "windows-932"};
        case 936:
            return {"GBK", "windows-936"};
        case 949:
            return {"windows-949", "EUC-KR"};
        case 950:
            return {"Big5", "windows-950"};
        case 10000:
            return {"macintosh"};
        default:
            return {"windows-" + QByteArray::number(codePage), "cp" + QByteArray::number(codePage),
                    "IBM" + QByteArray::number(codePage)};
    }
}

// What the text of the current group is for.
// ListMarker: the bullet or number of a list paragraph ({\pntext} or {\listtext}).
enum class Destination { Text, ListMarker, Skip, FontTable, ColorTable };

bool showsText(Destination destination) {
    return destination == Destination::Text || destination == Destination::ListMarker;
}

enum class VAlign { Normal, Super, Sub };
enum class Align { Left, Center, Right, Justify };

struct CharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int fontSize = 0;  // half-points; 0 leaves the viewer's size
    int colour = 0;    // index into the colour table; 0 the default colour
    VAlign vAlign = VAlign::Normal;
};

struct ParaFormat {
    Align align = Align::Left;
    int leftIndent = 0;  // all in twips
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
};

// One entry of the colour table; an entry without components is the default colour.
struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool valid = false;

    // The parts were clamped to 0..255 when read and are padded to two hex digits here, so 255, 0,
    // 5 gives #ff0005.
    QString name() const {
        return QStringLiteral("#%1%2%3")
            .arg(red, 2, 16, QLatin1Char('0'))
            .arg(green, 2, 16, QLatin1Char('0'))
            .arg(blue, 2, 16, QLatin1Char('0'));
    }
};

// A new group starts as a copy of its parent, and closing it drops the copy: in "{\b a{\i b}c}"
// the b is bold and italic, while the c is bold without italic again.
struct GroupState {
    Destination destination = Destination::Text;
    CharFormat chars;
    ParaFormat para;
    int font = -1;          // -1: the document's default font
    int fallbackCount = 1;  // \ucN
};

// Control words of groups whose text is not part of the shown document ({\*\...} groups
// are skipped without being listed).
bool isSkippedDestination(const QByteArray& word) {
    // A group that opens with one of these stays silent until it closes, nested groups included,
    // as they start with a copy of its state.
    static const QSet<QByteArray> words = {
        "stylesheet", "info",
        "pict",       "object",
        "nonshppict", "shp",
        "fldinst",    "header",
        "headerl",    "headerr",
        "headerf",    "footer",
        "footerl",    "footerr",
        "footerf",    "footnote",
        "annotation", "filetbl",
        "revtbl",     "rsidtbl",
        "listtable",  "listoverridetable",
        "pgdsctbl",   "xmlnstbl",
        "template",   "pn",
        "pntxta",     "pntxtb",
    };
    return words.contains(word);
}

// Control words that stand for one character; 0 when the word is none of them.
char16_t specialCharacter(const QByteArray& word) {
    // The end of a cell becomes a tab and \row ends the paragraph, so a table row comes out as one
    // line with tabs between its cells. \line is stored as U+2028 and turned into a break when the
    // paragraph is written.
    static const QHash<QByteArray, char16_t> characters = {
        {"tab", u'\t'},      {"cell", u'\t'},       {"nestcell", u'\t'},   {"line", 0x2028},
        {"emdash", 0x2014},  {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
        {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
        {"enspace", 0x2002}, {"qmspace", 0x2005},
    };
    return characters.value(word, 0);
}

// Character properties switched on by the word alone or "1" and off by "0".
bool CharFormat::*toggleMember(const QByteArray& word) {
    static const QHash<QByteArray, bool CharFormat::*> toggles = {
        {"b", &CharFormat::bold},           {"i", &CharFormat::italic},
        {"ul", &CharFormat::underline},     {"uld", &CharFormat::underline},
        {"uldash", &CharFormat::underline}, {"uldashd", &CharFormat::underline},
        {"uldb", &CharFormat::underline},   {"ulth", &CharFormat::underline},
        {"ulw", &CharFormat::underline},    {"ulwave", &CharFormat::underline},
        {"strike", &CharFormat::strike},    {"striked", &CharFormat::strike},
    };
    return toggles.value(word, nullptr);
}

// paragraph distances in twips.
int ParaFormat::*distanceMember(const QByteArray& word) {
    // Negative distances are stored as read; endParagraph decides which of them may stay below
    // zero.
    static const QHash<QByteArray, int ParaFormat::*> distances = {
        {"li", &ParaFormat::leftIndent},  {"ri", &ParaFormat::rightIndent},
        {"fi", &ParaFormat::firstIndent}, {"sb", &ParaFormat::spaceBefore},
        {"sa", &ParaFormat::spaceAfter},
    };
    return distances.value(word, nullptr);
}

// Appends text to HTML: markup characters escaped, \line as <br />, unpaired surrogates
// (from broken \u pairs) replaced.
void appendEscaped(QString& html, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
            case '&':
                html += QLatin1String("&amp;");
                break;
            case '<':
                html += QLatin1String("&lt;");
                break;
            case '>':
                html += QLatin1String("&gt;");
                break;
            case '"':
                html += QLatin1String("&quot;");
                break;
            case 0x00A0:
                html += QLatin1String("&nbsp;");
                break;
            case 0x2028:
                html += QLatin1String("<br />");
                break;
            default:
                if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                    html += c;
                    html += text[++i];
                } else if (c.isSurrogate()) {
                    html += QChar(QChar::ReplacementCharacter);
                } else {
                    html += c;
                }
        }
    }
}

int twipsToPixels(int twips) {
    // Whole-number division drops the rest toward zero: 720 twips give 48 pixels, -360 give -24
    // and 10 give 0.
    return twips / 15;  // 1440 twips an inch, 96 pixels an inch
}

class RtfParser {
public:
    // Keeps a reference and no copy, so the bytes must outlive the parser. An object serves one
    // document, because nothing resets its state between two.
    explicit RtfParser(const QByteArray& data) : m_data(data) {}

    // Reads the document whose group starts at the given position.
    QString parseRtf(qsizetype start) {
        m_pos = start;
        // Gives currentState something to return before the first brace. With it the document's
        // own group makes the stack 2 deep, the number closeGroup relies on.
        m_stack.emplace_back();  // the state outside every group
        while (m_pos < m_data.size() && !m_finished) {
            const char c = m_data[m_pos++];
            switch (c) {
                case '{':
                    openGroup();
                    break;
                case '}':
                    closeGroup();
                    break;
                case '\\':
                    readControl();
                    break;
                // Raw line breaks only lay out the source of an RTF file; they are no text and do
                // not count as fallback characters either.
                case '\r':
                case '\n':
                    break;
                default:
                    textByte(static_cast<unsigned char>(c));
                    break;
            }
        }
        // A file cut off in the middle leaves the loop by running out of bytes, and what was
        // collected until then is still written.
        return finish();
    }

    QString parsePlainText() {
        m_stack.emplace_back();
        QStringDecoder utf8(QStringDecoder::Utf8);
        // UTF-8 is tried first because wrong input shows in it: a lone 0xB9, a Polish letter in
        // Windows-1250, is an error there, while the table would accept UTF-8 bytes and give wrong
        // letters.
        QString text = utf8.decode(m_data);
        if (utf8.hasError()) {
            text = decodeCp1250(m_data);
        }
        if (text.startsWith(QChar(0xFEFF))) {
            text.remove(0, 1);
        }
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            appendText(lines[i]);
            // Paragraphs end between lines and not after the last one: "a\nb\n" splits into a, b
            // and an empty rest, and gives two paragraphs.
            if (i + 1 < lines.size()) {
                endParagraph();
            }
        }
        return finish();
    }

private:
    GroupState& currentState() { return m_stack.back(); }

    void openGroup() {
        flushBytes();
        m_fallbackToSkip = 0;
        if (static_cast<int>(m_stack.size()) <= kMaxGroupDepth) {
            m_stack.push_back(m_stack.back());
        } else {
            // With 1005 nested groups 1000 are on the stack and 5 in this counter. closeGroup
            // takes these off first, so the closing braces stay paired with the right states.
            ++m_extraDepth;
        }
    }

    void closeGroup() {
        flushBytes();
        m_fallbackToSkip = 0;
        // The test tells a colour begun but not ended from the usual case of nothing after the
        // last ";", which would add a default entry that the file does not have.
        if (currentState().destination == Destination::ColorTable && m_colour.valid) {
            endColourEntry();  // a last entry without its ";"
        }
        if (m_extraDepth > 0) {
            --m_extraDepth;
        } else if (m_stack.size() > 2) {
            // At a size of 2 the outer state and the document's group are left; closing that group
            // ends the reading, and bytes after it are ignored.
            m_stack.pop_back();
        } else {
            m_finished = true;  // the document's own group closed
        }
    }

    // Reads what follows a backslash.
    void readControl() {
        if (m_pos >= m_data.size()) {
            return;
        }
        const char c = m_data[m_pos];
        if (isLetter(c)) {
            readControlWord();
            return;
        }
        ++m_pos;
        // \'xx counts as one fallback character, so its digits are read before skipFallback is
        // asked; left behind, they would appear as text.
        if (c == '\'') {
            readHexByte();
            return;
        }
        if (skipFallback()) {
            return;
        }
        switch (c) {
            case '\\':
            case '{':
            case '}':
                textByte(static_cast<unsigned char>(c));
                break;
            case '~':
                appendChar(QChar(0x00A0));
                break;
            case '_':
                appendChar(QChar(0x2011));
                break;
            case '*':
                // Set before the next word is read, so applyWord returns at once on that word and
                // the group stays silent whether the word is known or not.
                currentState().destination = Destination::Skip;
                break;
            case '\r':
            case '\n':
                // A backslash before a line break means the same as \par.
                paragraph();
                break;
            default:
                break;  // \- optional hyphen, \: index entry, \| formula, others
        }
    }

    void readControlWord() {
        QByteArray name;
        while (m_pos < m_data.size() && isLetter(m_data[m_pos])) {
            if (name.size() < kMaxNameLength) {
                name += m_data[m_pos];
            }
            ++m_pos;
        }
        bool hasParameter = false;
        bool negative = false;
        qint64 value = 0;
        // The minus belongs to the word only when a digit follows: in "\b-x" the text "-x" is
        // kept.
        if (m_pos + 1 < m_data.size() && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_data.size() && isDigit(m_data[m_pos])) {
            hasParameter = true;
            // Capped at each digit, so the product stays far inside 64 bits and the result fits an
            // int with either sign.
            value = std::min(value * 10 + (m_data[m_pos] - '0'), kMaxParameter);
            ++m_pos;
        }
        if (m_pos < m_data.size() && m_data[m_pos] == ' ') {
            ++m_pos;  // the delimiter belongs to the word
        }
        const int parameter = static_cast<int>(negative ? -value : value);
        if (name == "bin") {
            // Binary data is skipped in every destination and is never text.
            if (hasParameter && parameter > 0) {
                // These bytes may hold braces and backslashes that would upset the groups if they
                // were read. A length beyond the end is cut to what is left, which keeps m_pos
                // inside the data.
                m_pos += std::min<qsizetype>(parameter, m_data.size() - m_pos);
            }
            skipFallback();
            return;
        }
        // A whole word, with its number, counts as one fallback character and then has no effect.
        if (skipFallback()) {
            return;
        }
        applyWord(name, hasParameter, parameter);
    }

    void applyWord(const QByteArray& word, bool hasParameter, int parameter) {
        GroupState& state = currentState();
        // Words such as \par, \deff or \ansicpg act beyond the group state, so closing the group
        // would not undo them; inside a skipped group they must not run at all.
        if (state.destination == Destination::Skip) {
            return;
        }
        flushBytes();  // the bytes before it are decoded with the font they were written in
        if (word == "fonttbl") {
            state.destination = Destination::FontTable;
        } else if (word == "colortbl") {
            state.destination = Destination::ColorTable;
            // A second table replaces the first instead of adding to it, so that \cfN counts from
            // the start of the new one.
            m_colours.clear();
            m_colour = Colour();
        } else if (word == "pntext" || word == "listtext") {
            state.destination = Destination::ListMarker;
        } else if (isSkippedDestination(word)) {
            state.destination = Destination::Skip;
        } else if (word == "ansicpg") {
            m_codePage = parameter > 0 ? parameter : m_codePage;
        } else if (word == "mac") {
            m_codePage = 10000;
        } else if (word == "pc") {
            m_codePage = 437;
        } else if (word == "pca") {
            m_codePage = 850;
        } else if (word == "deff") {
            m_defaultFont = parameter;
        } else if (word == "uc") {
            state.fallbackCount = std::clamp(parameter, 0, kMaxFallbackSkip);
        } else if (state.destination == Destination::FontTable) {
            applyFontTableWord(word, parameter);
        } else if (state.destination == Destination::ColorTable) {
            applyColourTableWord(word, parameter);
        } else {
            applyTextWord(word, hasParameter, parameter);
        }
    }

    void applyFontTableWord(const QByteArray& word, int parameter) {
        if (word == "f") {
            // Inside the table \f names the font being described and does not choose one for text.
            // \fcharset and \cpg fill the same entry for it, so the later of the two wins.
            m_tableFont = parameter;
        } else if (word == "fcharset") {
            m_fontCodePages[m_tableFont] = codePageOfCharset(parameter);
        } else if (word == "cpg" && parameter > 0) {
            m_fontCodePages[m_tableFont] = parameter;
        }
    }

    void applyColourTableWord(const QByteArray& word, int parameter) {
        int Colour::*component = word == "red"     ? &Colour::red
                                 : word == "green" ? &Colour::green
                                 : word == "blue"  ? &Colour::blue
                                                   : nullptr;
        // One part is enough to make the entry a real colour: "\red255;" gives 255, 0, 0, while a
        // lone ";" stays the default colour.
        if (component) {
            m_colour.*component = std::clamp(parameter, 0, 255);
            m_colour.valid = true;
        }
    }

    void applyTextWord(const QByteArray& word, bool hasParameter, int parameter) {
        GroupState& state = currentState();
        CharFormat& chars = state.chars;
        ParaFormat& para = state.para;
        if (const char16_t special = specialCharacter(word); special != 0) {
            appendChar(QChar(special));
        } else if (bool CharFormat::*toggle = toggleMember(word)) {
            chars.*toggle = !hasParameter || parameter != 0;
        } else if (int ParaFormat::*distance = distanceMember(word)) {
            para.*distance = parameter;
        } else if (word == "u") {
            // Negative values stand for the upper half of the 16-bit range.
            appendChar(QChar(static_cast<char16_t>(parameter & 0xFFFF)));
            m_fallbackToSkip = state.fallbackCount;
        } else if (word == "par" || word == "page" || word == "sect" || word == "row") {
            endParagraph();
        } else if (word == "f") {
            state.font = parameter;
        } else if (word == "plain") {
            chars = CharFormat();
            // Back to the \deff font, which may also change the code page of the bytes that
            // follow.
            state.font = -1;
        } else if (word == "ulnone") {
            chars.underline = false;
        } else if (word == "fs") {
            chars.fontSize = hasParameter ? std::clamp(parameter, 0, kMaxFontSize) : 0;
        } else if (word == "cf") {
            chars.colour = std::max(parameter, 0);
        } else if (word == "super" || word == "sub" || word == "nosupersub") {
            chars.vAlign = word == "super" ? VAlign::Super
                           : word == "sub" ? VAlign::Sub
                                           : VAlign::Normal;
        } else if (word == "pard") {
            para = ParaFormat();
        } else if (word == "ql" || word == "qc" || word == "qr" || word == "qj") {
            para.align = word == "qc"   ? Align::Center
                         : word == "qr" ? Align::Right
                         : word == "qj" ? Align::Justify
                                        : Align::Left;
        }
    }

    void readHexByte() {
        int value = 0;
        int digits = 0;
        while (digits < 2 && m_pos < m_data.size()) {
            const int digit = hexValue(m_data[m_pos]);
            if (digit < 0) {
                break;
            }
            value = value * 16 + digit;
            ++digits;
            ++m_pos;
        }
        // skipFallback is asked first, so a broken \' without digits still uses up one fallback
        // character.
        if (skipFallback() || digits == 0) {
            return;
        }
        if (showsText(currentState().destination)) {
            // Held back instead of decoded: in code page 932 "\'82\'a0" is one letter made of two
            // bytes, and decoding them apart would break it.
            m_bytes += static_cast<char>(value);
        }
    }

    // A literal byte of the file's text.
    void textByte(unsigned char b) {
        if (skipFallback()) {
            return;
        }
        switch (currentState().destination) {
            case Destination::Text:
            case Destination::ListMarker:
                if (b >= 0x80) {
                    m_bytes += static_cast<char>(b);  // 8-bit text in the font's code page
                } else {
                    appendChar(QChar(b));
                }
                break;
            case Destination::ColorTable:
                if (b == ';') {
                    endColourEntry();
                }
                break;
            case Destination::FontTable:
            case Destination::Skip:
                break;
        }
    }

    // Consumes one fallback character after \uN; true when the caller's character was one.
    bool skipFallback() {
        if (m_fallbackToSkip <= 0) {
            return false;
        }
        --m_fallbackToSkip;
        return true;
    }

    void endColourEntry() {
        m_colours.push_back(m_colour);
        m_colour = Colour();
    }

    int currentCodePage() {
        // A group without \f uses the \deff font, and a font missing from the table, or with
        // charset 0 or 1, uses the document's page. Bytes in a font of charset 204 are read as
        // 1251 even in a 1250 document.
        const int font = currentState().font >= 0 ? currentState().font : m_defaultFont;
        const auto found = m_fontCodePages.find(font);
        if (found != m_fontCodePages.end() && found->second != kDocumentCodePage) {
            return found->second;
        }
        return m_codePage;
    }

    QString decode(const QByteArray& bytes, int codePage) {
        if (codePage == kSymbolCodePage) {
            // The bytes of a symbol font keep their values as characters; 0xB7 alone is changed,
            // so that a list marker shows as a bullet.
            QString text = QString::fromLatin1(bytes);
            text.replace(QChar(0xB7), QChar(0x2022));  // the bullet of list paragraphs
            return text;
        }
        if (codePage != 1250) {
            // Decoders are kept by code page. When no name is known, the last invalid decoder is
            // kept too, so the names are not tried again and the bytes fall through to
            // Windows-1250.
            auto& decoder = m_decoders[codePage];
            if (!decoder) {
                for (const QByteArray& name : decoderNames(codePage)) {
                    decoder = std::make_unique<QStringDecoder>(name.constData());
                    if (decoder->isValid()) {
                        break;
                    }
                }
            }
            if (decoder->isValid()) {
                // Half of a double-byte character left from an earlier piece must not join the
                // first byte of this one.
                decoder->resetState();
                return decoder->decode(bytes);
            }
        }
        return decodeCp1250(bytes);
    }

    // Decodes the 8-bit bytes collected so far; consecutive bytes are decoded together so
    // that the two bytes of a double-byte code page make one character.
    void flushBytes() {
        if (m_bytes.isEmpty()) {
            return;
        }
        // The buffer is emptied before appendText, because appendChar calls flushBytes again; with
        // the bytes still in it the calls would never end.
        const QByteArray bytes = m_bytes;
        m_bytes.clear();
        appendText(decode(bytes, currentCodePage()));
    }

    void appendText(const QString& text) {
        for (const QChar c : text) {
            appendChar(c);
        }
    }

    // Adds a character to the paragraph, after the 8-bit text that came before it.
    void appendChar(QChar c) {
        flushBytes();
        const Destination destination = currentState().destination;
        const char16_t u = c.unicode();
        if (!showsText(destination) || (u < 0x20 && u != '\t') || (u >= 0x7F && u < 0xA0) ||
            u == 0xFEFF) {
            return;  // control characters show nothing
        }
        if (destination == Destination::ListMarker) {
            m_marker += c;
            return;
        }
        const QString style = runStyle();
        // Styles are compared as text, so "{\b a}{\b b}" makes one run and later one span.
        if (m_runs.empty() || m_runs.back().style != style) {
            m_runs.push_back({style, QString()});
        }
        m_runs.back().text += c;
    }

    QString runStyle() const {
        const CharFormat& chars = m_stack.back().chars;
        QString style;
        if (chars.bold) {
            style += QLatin1String("font-weight:700; ");
        }
        if (chars.italic) {
            style += QLatin1String("font-style:italic; ");
        }
        // Both lines go into a single property, since of two text-decoration entries the later
        // would replace the earlier.
        if (chars.underline || chars.strike) {
            style += QLatin1String("text-decoration:");
            style += chars.underline ? QLatin1String(" underline") : QLatin1String("");
            style += chars.strike ? QLatin1String(" line-through") : QLatin1String("");
            style += QLatin1String("; ");
        }
        if (chars.fontSize > 0) {
            // The size is in half-points: \fs25 gives 12.5pt.
            style += QStringLiteral("font-size:%1pt; ").arg(chars.fontSize / 2.0);
        }
        // An index of 0, one past the table or one at a default entry writes no colour, so the
        // viewer's own stays.
        if (chars.colour > 0 && chars.colour < static_cast<int>(m_colours.size()) &&
            m_colours[chars.colour].valid) {
            style += QStringLiteral("color:%1; ").arg(m_colours[chars.colour].name());
        }
        if (chars.vAlign != VAlign::Normal) {
            style += chars.vAlign == VAlign::Super ? QLatin1String("vertical-align:super; ")
                                                   : QLatin1String("vertical-align:sub; ");
        }
        return style.trimmed();
    }

    void paragraph() {
        // A backslash before a line break does not pass through applyWord, so the flush and the
        // check of the destination are made here.
        flushBytes();
        if (showsText(currentState().destination)) {
            endParagraph();
        }
    }

    // Writes the collected runs as one paragraph with the paragraph format now in effect,
    // as RTF applies the format at the paragraph's end. A paragraph whose marker is a bullet
    // becomes an item of an HTML list, which lines its text up as the hanging indent did
    // (Qt's HTML has no tab stops); another marker (a number) is shown as text before it.
    void endParagraph() {
        const ParaFormat& para = m_stack.back().para;
        const QString marker = m_marker.trimmed();
        // A lone sign such as U+2022 or "-" is a bullet, while "1", "a" or "2." is a number and
        // stays text. The trimming above matters, as a marker often ends with a tab.
        const bool bullet = marker.size() == 1 && !marker[0].isLetterOrNumber();
        if (!marker.isEmpty() && !bullet) {
            m_runs.insert(m_runs.begin(), {QString(), marker + QLatin1Char(' ')});
        }
        m_marker.clear();
        // Neighbouring bullets share one list: the first opens it, and the next paragraph without
        // a bullet, or finish, closes it.
        if (bullet && !m_inList) {
            m_body += QLatin1String(
                "<ul type=\"disc\" style=\"margin-top:0px; margin-bottom:0px; margin-left:0px; "
                "margin-right:0px; -qt-list-indent:1;\">");
        } else if (!bullet && m_inList) {
            m_body += QLatin1String("</ul>");
        }
        m_inList = bullet;

        m_body += bullet ? QLatin1String("<li") : QLatin1String("<p");
        switch (para.align) {
            case Align::Left:
                break;
            case Align::Center:
                m_body += QLatin1String(" align=\"center\"");
                break;
            case Align::Right:
                m_body += QLatin1String(" align=\"right\"");
                break;
            case Align::Justify:
                m_body += QLatin1String(" align=\"justify\"");
                break;
        }
        m_body += QStringLiteral(" style=\"%1margin-top:%2px; margin-bottom:%3px; ")
                      .arg(m_runs.empty() ? QLatin1String("-qt-paragraph-type:empty; ")
                                          : QLatin1String(""))
                      .arg(twipsToPixels(std::max(para.spaceBefore, 0)))
                      .arg(twipsToPixels(std::max(para.spaceAfter, 0)));
        if (!bullet) {
            // A first indent may be negative, as that makes the hanging indent: \li720\fi-360
            // gives 48px and -24px. List items leave both out, because the list itself indents
            // them.
            m_body += QStringLiteral("margin-left:%1px; text-indent:%2px; ")
                          .arg(twipsToPixels(std::max(para.leftIndent, 0)))
                          .arg(twipsToPixels(para.firstIndent));
        }
        m_body += QStringLiteral("margin-right:%1px; white-space:pre-wrap;\">")
                      .arg(twipsToPixels(std::max(para.rightIndent, 0)));
        // An empty paragraph gets a break, so that a blank line of the document keeps its place.
        if (m_runs.empty()) {
            m_body += QLatin1String("<br />");
        }
        for (const Run& run : m_runs) {
            if (run.style.isEmpty()) {
                appendEscaped(m_body, run.text);
            } else {
                m_body += QLatin1String("<span style=\"") + run.style + QLatin1String("\">");
                appendEscaped(m_body, run.text);
                m_body += QLatin1String("</span>");
            }
        }
        m_body += bullet ? QLatin1String("</li>") : QLatin1String("</p>");
        // The paragraph format is not reset with the runs: it lives in the group state and holds
        // until \pard or the end of the group.
        m_runs.clear();
    }

    QString finish() {
        flushBytes();
        // A marker without text still makes a paragraph. With neither, nothing is added, so a
        // document that ends in \par gets no extra blank line.
        if (!m_runs.empty() || !m_marker.isEmpty()) {
            endParagraph();  // the last paragraph needs no \par
        }
        if (m_inList) {
            m_body += QLatin1String("</ul>");
        }
        return QLatin1String("<html><body>") + m_body + QLatin1String("</body></html>");
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexValue(char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    }

    struct Run {
        QString style;
        QString text;
    };

    const QByteArray& m_data;
    qsizetype m_pos = 0;
    bool m_finished = false;
    std::vector<GroupState> m_stack;
    int m_extraDepth = 0;
    int m_fallbackToSkip = 0;

    int m_codePage = kDefaultCodePage;
    int m_defaultFont = 0;
    int m_tableFont = 0;  // the font the font table is describing
    std::map<int, int> m_fontCodePages;
    std::map<int, std::unique_ptr<QStringDecoder>> m_decoders;
    QByteArray m_bytes;  // 8-bit text not yet decoded

    std::vector<Colour> m_colours;
    Colour m_colour;  // the colour table's entry being read

    std::vector<Run> m_runs;  // the paragraph being read
    QString m_marker;         // its bullet or number
    bool m_inList = false;    // the last paragraph written was a list item
    QString m_body;
};

// Where the document's group starts, or -1 when the content is not RTF.
qsizetype rtfStart(const QByteArray& data) {
    // A byte order mark and blanks may stand before the brace. Near the end mid answers a shorter
    // piece, which does not match, so an empty file gives -1 and is read as plain text.
    qsizetype start = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < data.size() && QChar::isSpace(static_cast<unsigned char>(data[start]))) {
        ++start;
    }
    return data.mid(start, 5) == "{\\rtf" ? start : -1;
}

}  // namespace

QString RtfToHtml(const QByteArray& rtf) {
    RtfParser parser(rtf);
    const qsizetype start = rtfStart(rtf);
    return start >= 0 ? parser.parseRtf(start) : parser.parsePlainText();
}

}  // namespace platform::files
