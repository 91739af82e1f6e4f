/*
 * Checks the MIME builder and its encoders from two sides. Built messages are decoded by a
 * separate reader and compared with the texts that went in, and where the exact form matters the
 * raw bytes are compared with literals. The tests share a fixed date and a helper that returns a
 * fresh message, so changes made in one test do not reach another. The Message-ID and boundary
 * differ per call and are therefore not compared.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include "platform/mail/MimeMessage.h"
#include "tests/support/MimeReader.h"

namespace {

using namespace platform::mail;

// A fixed offset of 3600 seconds gives "+0100" in the Date header, whatever the time zone of the
// machine.
const QDateTime kDate(QDate(2024, 3, 5), QTime(14, 30), QTimeZone(3600));

// Sender name, subject and body hold letters outside ASCII, so both header encoding and
// quoted-printable are exercised. The body line "-- " ends in a blank, which must survive as =20.
MailMessage polishMessage() {
    MailMessage m;
    m.senderName = QStringLiteral("Dział Utrzymania Ruchu");
    m.senderAddress = QStringLiteral("ur@zaklad.pl");
    m.recipient = QStringLiteral("dostawca@firma.pl");
    m.subject = QStringLiteral("Zamówienie części nr 12/2024 – pilne");
    m.body = QStringLiteral("Dzień dobry,\nproszę o wycenę łożysk.\n\n-- \nŻółta Łąka");
    return m;
}

// Every physical line of a header value (folded lines start with a blank).
QList<QByteArray> headerLines(const QByteArray& raw, const QByteArray& name) {
    // Cut at the first empty line, so the headers of the parts in a multipart message are not
    // searched.
    const QByteArray head = raw.left(raw.indexOf("\r\n\r\n"));
    QList<QByteArray> result;
    bool inside = false;
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray text = line.chopped(line.endsWith('\r') ? 1 : 0);
        // A matching name opens the header, lines starting with a blank continue it, and another
        // header closes it. The match is case-sensitive.
        if (text.startsWith(name + ':'))
            inside = true;
        else if (!text.startsWith(' '))
            inside = false;
        if (inside)
            result << text;
    }
    return result;
}

TEST(MimeMessageTest, PolishTextsReadBackThroughAnIndependentReader) {
    MailMessage m = polishMessage();
    const zelmtest::ReadMail plain = zelmtest::ReadMimeMessage(BuildMimeMessage(m, kDate));
    EXPECT_EQ(plain.headers.at("subject"), m.subject);
    EXPECT_EQ(plain.headers.at("from"), QStringLiteral("Dział Utrzymania Ruchu <ur@zaklad.pl>"));
    EXPECT_EQ(plain.headers.at("to"), QStringLiteral("<dostawca@firma.pl>"));
    EXPECT_EQ(plain.headers.at("date"), QStringLiteral("05 Mar 2024 14:30:00 +0100"));
    EXPECT_EQ(plain.headers.at("mime-version"), QStringLiteral("1.0"));
    EXPECT_EQ(plain.contentType, QStringLiteral("text/plain; charset=UTF-8"));
    EXPECT_EQ(plain.body, m.body);
    EXPECT_FALSE(plain.hasAttachment);

    m.hasAttachment = true;
    m.attachment.fileName = QStringLiteral("zamówienie łożysk.pdf");
    m.attachment.mimeType = QStringLiteral("application/pdf");
    // 7 and 256 share no factor, so the data runs through all 256 byte values, NUL, CR and LF
    // included. The 3000 bytes make 4000 base64 characters: 52 full lines and one of 48.
    for (int i = 0; i < 3000; ++i)
        m.attachment.data += static_cast<char>(i * 7 % 256);
    // Now the body ends in a line end of its own, which must not be confused with the one that
    // belongs to the delimiter.
    m.body += QLatin1Char('\n');
    const QByteArray raw = BuildMimeMessage(m, kDate);
    const zelmtest::ReadMail mixed = zelmtest::ReadMimeMessage(raw);
    EXPECT_EQ(mixed.headers.at("subject"), m.subject);
    EXPECT_EQ(mixed.body, m.body);
    ASSERT_TRUE(mixed.hasAttachment);
    EXPECT_EQ(mixed.attachmentName, m.attachment.fileName);
    EXPECT_EQ(mixed.attachmentType, QStringLiteral("application/pdf"));
    EXPECT_EQ(mixed.attachmentData, m.attachment.data);
    EXPECT_TRUE(mixed.linesWithinLimit);
    // Lines within 78 characters, but for a parameter that holds a whole name.
    for (const QByteArray& line : raw.split('\n')) {
        // The split's last piece, after the final line end, is empty.
        if (!line.contains("*=UTF-8''")) {
            // Splitting at LF leaves the CR on the line, so it is not counted.
            EXPECT_LE(line.size() - (line.endsWith('\r') ? 1 : 0), 78) << line.constData();
        }
    }
    EXPECT_FALSE(raw.contains("\r\n.")) << "a line starting with a dot";
}

// A body ending with or without a line end reads back the same, with or without a part.
TEST(MimeMessageTest, BodyEndsExactlyAsGiven) {
    // An empty body or one ending in "stopka" has no closing line end, so without an attachment
    // the builder adds "=" and CRLF, which decodes to nothing. The other two bodies end in CRLF
    // already and get no addition.
    for (const QString& body : {QStringLiteral("treść\n"), QStringLiteral("treść\nstopka"),
                                QStringLiteral("\n"), QString()}) {
        for (const bool attachment : {false, true}) {
            MailMessage m = polishMessage();
            m.body = body;
            // The attachment fields are filled in both rounds; when the flag is false the builder
            // must ignore them.
            m.hasAttachment = attachment;
            m.attachment.fileName = QStringLiteral("a.txt");
            m.attachment.data = "x";
            EXPECT_EQ(zelmtest::ReadMimeMessage(BuildMimeMessage(m, kDate)).body, body)
                << body.toStdString() << " attachment " << attachment;
        }
    }
}

TEST(MimeMessageTest, HeaderTextIsEncodedWhenItCouldBeMisread) {
    struct Case {
        QString text;
        bool encoded;
    };
    // Text that already looks like an encoded word is printable ASCII, yet it must be encoded, or
    // a reader would decode it. The 400 letters take 2 bytes each, so 22 fit into the 45-byte
    // limit of a word and 19 words result. The emoji are surrogate pairs of 4 UTF-8 bytes that
    // must stay whole.
    const Case cases[] = {
        {QStringLiteral("Zamowienie 12/2024"), false},
        {QStringLiteral("Zamówienie"), true},
        {QStringLiteral("Temat\r\nBcc: obcy@example.com"), true},
        {QStringLiteral("=?UTF-8?B?YQ==?="), true},
        {QString(), false},
        {QString(400, QChar(0x0142)), true},
        {QStringLiteral("😀 emoji ") + QString(40, QLatin1Char('x')) + QStringLiteral("😀😀😀"), true},
    };
    for (const Case& c : cases) {
        const QByteArray header = EncodeHeaderText(c.text);
        EXPECT_EQ(header.startsWith("=?UTF-8?B?"), c.encoded) << c.text.toStdString();
        EXPECT_EQ(zelmtest::DecodeHeaderWords(QString::fromLatin1(header)), c.text);
        // Only folding line ends, and no word longer than 75 characters.
        for (const QByteArray& line : header.split('\n')) {
            const QByteArray word = line.trimmed();
            EXPECT_FALSE(word.contains('\r'));
            // A full word has 60 base64 characters and 12 of framing, 72 in all. Text left as it
            // is may be up to 900 long.
            EXPECT_LE(word.size(), c.encoded ? 75 : 900);
        }
        // Each CRLF must be followed by a blank; without it the rest would read as a new header.
        EXPECT_EQ(header.count("\r\n"), header.count("\r\n "));
    }
}

// A comma is harmless inside quotes, while a quote sign in the name forces an encoded word. An
// empty name leaves the bare address in angle brackets.
TEST(MimeMessageTest, SenderNameStandsQuotedOrEncoded) {
    const struct {
        QString name;
        QByteArray from;
    } cases[] = {
        {QStringLiteral("Biuro"), "\"Biuro\" <ur@zaklad.pl>"},
        {QStringLiteral("Kowalski, Jan"), "\"Kowalski, Jan\" <ur@zaklad.pl>"},
        {QString(), "<ur@zaklad.pl>"},
        {QStringLiteral("Jan \"Szef\""), "=?UTF-8?B?SmFuICJTemVmIg==?= <ur@zaklad.pl>"},
    };
    for (const auto& c : cases) {
        MailMessage m = polishMessage();
        m.senderName = c.name;
        // Folded lines keep their leading blank, so joining them without a separator loses
        // nothing.
        EXPECT_EQ(headerLines(BuildMimeMessage(m, kDate), "From").join(), "From: " + c.from);
    }
}

// A line break typed into the subject or the sender's name becomes a blank before encoding.
TEST(MimeMessageTest, LineBreaksInHeaderTextsBecomeBlanks) {
    MailMessage m = polishMessage();
    // CR LF counts as one break and becomes one blank, not two; the single LF and the single CR
    // become one each.
    m.subject = QStringLiteral("Przegląd\r\nmaszyny\nM-1\rpilne");
    m.senderName = QStringLiteral("Dział\nUR");
    const QByteArray raw = BuildMimeMessage(m, kDate);
    const zelmtest::ReadMail read = zelmtest::ReadMimeMessage(raw);
    EXPECT_EQ(read.headers.at("subject"), QStringLiteral("Przegląd maszyny M-1 pilne"));
    EXPECT_EQ(read.headers.at("from"), QStringLiteral("Dział UR <ur@zaklad.pl>"));
    // With the breaks replaced first, these texts are plain ASCII and stay unencoded, so the raw
    // header lines can be compared.
    m.subject = QStringLiteral("Awaria\nM-1");
    m.senderName = QStringLiteral("Biuro\r\nUR");
    const QByteArray ascii = BuildMimeMessage(m, kDate);
    EXPECT_EQ(headerLines(ascii, "Subject").join(), "Subject: Awaria M-1");
    EXPECT_EQ(headerLines(ascii, "From").join(), "From: \"Biuro UR\" <ur@zaklad.pl>");
}

TEST(MimeMessageTest, QuotedPrintableLines) {
    const struct {
        QString text;
        QByteArray encoded;
    } cases[] = {
        {QStringLiteral("Łódź = 2"), "=C5=81=C3=B3d=C5=BA =3D 2"},
        {QStringLiteral("spacja \nkoniec\t"), "spacja=20\r\nkoniec=09"},
        {QStringLiteral(".\nFrom nas\r\nFromage"), "=2E\r\n=46rom nas\r\nFromage"},
        {QStringLiteral("a\r\rb"), "a\r\n\r\nb"},
        {QString(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeQuotedPrintable(c.text), c.encoded) << c.text.toStdString();

    // Long lines break softly at 76 characters, never inside an escape.
    const QString longLine = QString(100, QLatin1Char('a')) + QString(50, QChar(0x0105));
    const QByteArray encoded = EncodeQuotedPrintable(longLine);
    for (const QByteArray& line : encoded.split('\n')) {
        EXPECT_LE(line.chopped(line.endsWith('\r') ? 1 : 0).size(), 76);
    }
    // A letter here is two escapes, and lines of 25 escapes can end between them, so the bytes
    // must be joined before they are read as UTF-8.
    EXPECT_EQ(QString::fromUtf8(zelmtest::DecodeQuotedPrintable(encoded)), longLine);
}

// Letters outside ASCII are accepted. The cases with a line break or a comma hold two "@" and
// already fail at that count; the ones with a blank or with brackets around a single address reach
// the check of the characters.
TEST(MimeMessageTest, PlainAddresses) {
    const struct {
        const char* address;
        bool plain;
    } cases[] = {
        {"jan.kowalski@zaklad.pl", true},
        {"józef@zakład.pl", true},
        {"", false},
        {"jan", false},
        {"@zaklad.pl", false},
        {"jan@", false},
        {"jan@a@b", false},
        {"jan kowalski@zaklad.pl", false},
        {"jan@zaklad.pl>\r\nRCPT TO:<x@y", false},
        {"jan@zaklad.pl,ola@zaklad.pl", false},
        {"<jan@zaklad.pl>", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainAddress(QString::fromUtf8(c.address)), c.plain) << c.address;
}

}  // namespace
