/*
 * Takes a raw mail apart so that tests can compare its pieces. ReadMimeMessage separates headers
 * from content, cuts multipart/mixed content at its boundary and fills a ReadMail from the first
 * part as text and the second as attachment. Contents are decoded by their transfer encoding,
 * header values by DecodeHeaderWords. Malformed input is reported through EXPECT checks, which do
 * not leave the function, so reading goes on after a failure and each step must cope with bad
 * input.
 */
#include "tests/support/MimeReader.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <vector>

namespace zelmtest {

namespace {

struct Part {
    std::map<QString, QString> headers;
    // Still in its transfer encoding, with CRLF line ends, until decodeContent.
    QByteArray content;
};

// Splits headers from content; header names lower-cased, folded lines joined.
Part readPart(const QByteArray& raw) {
    Part part;
    // Without a blank line the whole input counts as headers and the content stays empty.
    const qsizetype end = raw.indexOf("\r\n\r\n");
    const QByteArray head = end < 0 ? raw : raw.left(end);
    part.content = end < 0 ? QByteArray() : raw.mid(end + 4);
    // Outlives one pass of the loop, so that a folded line is added to the header read last.
    QString name;
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
        if (text.startsWith(' ') || text.startsWith('\t')) {
            // The leading blank is kept as the separator: "text/plain;" folded before "
            // charset=UTF-8" gives "text/plain; charset=UTF-8".
            part.headers[name] += QString::fromUtf8(text);
            continue;
        }
        const qsizetype colon = text.indexOf(':');
        EXPECT_GT(colon, 0) << "not a header line: " << text.constData();
        if (colon <= 0)
            continue;
        name = QString::fromLatin1(text.left(colon)).toLower();
        // Must come before the assignment, which creates the entry; a repeated header fails the
        // test and replaces the earlier value.
        EXPECT_EQ(part.headers.count(name), 0u) << "header twice: " << name.toStdString();
        part.headers[name] = QString::fromUtf8(text.mid(colon + 1)).trimmed();
    }
    return part;
}

// The name must be given in lower case, as readPart stores it; a missing header gives a null
// string.
QString header(const Part& part, const char* name) {
    const auto it = part.headers.find(QString::fromLatin1(name));
    return it == part.headers.end() ? QString() : it->second;
}

// A parameter of a structured header: name="value", name=value or name*=charset''%xx.
QString parameter(const QString& value, const QString& name) {
    // Tried first, so it wins over a plain parameter of the same name: filename*=UTF-8''%C5%82.txt
    // gives "ł.txt". The name goes into the pattern unescaped.
    const QRegularExpression extended(
        QStringLiteral("(?:^|;)\\s*") + name + QStringLiteral("\\*=([^';]*)'[^']*'([^;\\s]*)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch e = extended.match(value);
    if (e.hasMatch()) {
        EXPECT_EQ(e.captured(1).toUpper(), QStringLiteral("UTF-8"));
        return QString::fromUtf8(QByteArray::fromPercentEncoding(e.captured(2).toLatin1()));
    }
    const QRegularExpression plain(
        QStringLiteral("(?:^|;)\\s*") + name + QStringLiteral("=(?:\"([^\"]*)\"|([^;\\s]*))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch p = plain.match(value);
    // At most one of the two groups holds text, so joining them gives the quoted or the bare
    // value.
    return p.hasMatch() ? p.captured(1) + p.captured(2) : QString();
}

QByteArray decodeContent(const Part& part) {
    const QString encoding = header(part, "content-transfer-encoding").toLower();
    if (encoding == QLatin1String("base64")) {
        QByteArray compact = part.content;
        // The strict decoding below would take the line breaks for errors.
        compact.replace("\r\n", "");
        const auto result = QByteArray::fromBase64Encoding(
            compact, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
        EXPECT_TRUE(result.decodingStatus == QByteArray::Base64DecodingStatus::Ok);
        return result.decoded;
    }
    if (encoding == QLatin1String("quoted-printable"))
        return DecodeQuotedPrintable(part.content);
    // Any other encoding, or none, leaves the bytes as they are except for line ends.
    QByteArray text = part.content;
    return text.replace("\r\n", "\n");
}

}  // namespace

QByteArray DecodeQuotedPrintable(const QByteArray& encoded) {
    QByteArray out;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded.at(i);
        if (c == '=' && encoded.mid(i + 1, 2) == "\r\n") {
            // With the loop's own step this passes all three characters of the soft break.
            i += 2;
        } else if (c == '=') {
            bool ok = false;
            // One escape gives one byte, so "ł" arrives as =C5=82 and becomes text only in the
            // caller's UTF-8 conversion.
            const int byte = encoded.mid(i + 1, 2).toInt(&ok, 16);
            EXPECT_TRUE(ok) << "bad quoted-printable escape at " << i;
            out += static_cast<char>(byte);
            i += 2;
        } else if (c == '\r' && encoded.mid(i + 1, 1) == "\n") {
            out += '\n';
            ++i;
        } else {
            EXPECT_TRUE(c != '\n' && c != '\r') << "bare line end in quoted-printable";
            out += c;
        }
    }
    return out;
}

QString DecodeHeaderWords(const QString& value) {
    // Blanks after a word are taken only when "=?" follows: "=?UTF-8?Q?a?= b" stays "a b".
    static const QRegularExpression word(
        QStringLiteral("=\\?([^?]+)\\?([bBqQ])\\?([^?]*)\\?=(?:\\s+(?==\\?))?"));
    QString out;
    qsizetype last = 0;
    auto it = word.globalMatch(value);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += value.mid(last, m.capturedStart() - last);
        EXPECT_EQ(m.captured(1).toUpper(), QStringLiteral("UTF-8"));
        const QByteArray text = m.captured(3).toLatin1();
        if (m.captured(2).toUpper() == QLatin1String("B")) {
            out += QString::fromUtf8(QByteArray::fromBase64(text));
        } else {
            QByteArray q = text;
            // Done before the escapes are decoded, so that an underscore written as =5F survives.
            q.replace('_', ' ');
            out += QString::fromUtf8(DecodeQuotedPrintable(q));
        }
        last = m.capturedEnd();
    }
    return out + value.mid(last);
}

ReadMail ReadMimeMessage(const QByteArray& raw) {
    ReadMail mail;
    // Splitting at "\n" leaves the "\r" on the line, hence 998 bytes plus one.
    for (const QByteArray& line : raw.split('\n'))
        mail.linesWithinLimit = mail.linesWithinLimit && line.size() <= 999;
    const Part top = readPart(raw);
    for (const auto& [name, value] : top.headers)
        mail.headers[name] = DecodeHeaderWords(value);

    const QString type = header(top, "content-type");
    std::vector<Part> parts;
    if (type.startsWith(QLatin1String("multipart/mixed"), Qt::CaseInsensitive)) {
        const QByteArray boundary = "--" + parameter(type, QStringLiteral("boundary")).toLatin1();
        EXPECT_GT(boundary.size(), 2);
        const QByteArray closing = "\r\n" + boundary + "--";
        const qsizetype end = top.content.indexOf(closing);
        EXPECT_GE(end, 0) << "no closing boundary";
        // The added line break lets a delimiter at the very start of the content match like the
        // later ones.
        const QByteArray inner = "\r\n" + top.content.left(end);
        // Split at "\r\n--boundary\r\n"; the text before the first delimiter is a preamble.
        qsizetype from = inner.indexOf("\r\n" + boundary + "\r\n");
        while (from >= 0) {
            // The 4 covers the line breaks before and after the boundary.
            const qsizetype start = from + boundary.size() + 4;
            const qsizetype next = inner.indexOf("\r\n" + boundary + "\r\n", start);
            // The last part has no delimiter after it, so it takes the rest, and the -1 then ends
            // the loop.
            parts.push_back(readPart(inner.mid(start, next < 0 ? -1 : next - start)));
            from = next;
        }
    } else {
        // A message that is not multipart is its own text part, described by its top headers.
        parts.push_back(top);
    }

    EXPECT_GE(parts.size(), 1u);
    EXPECT_LE(parts.size(), 2u);
    if (parts.empty())
        return mail;
    const Part& text = parts.front();
    mail.contentType = header(text, "content-type");
    EXPECT_TRUE(mail.contentType.startsWith(QLatin1String("text/plain"), Qt::CaseInsensitive));
    mail.body = QString::fromUtf8(decodeContent(text));
    if (parts.size() == 2) {
        const Part& file = parts.back();
        mail.hasAttachment = true;
        const QString disposition = header(file, "content-disposition");
        EXPECT_TRUE(disposition.startsWith(QLatin1String("attachment"), Qt::CaseInsensitive));
        mail.attachmentName = parameter(disposition, QStringLiteral("filename"));
        mail.attachmentType = header(file, "content-type").section(QLatin1Char(';'), 0, 0);
        mail.attachmentData = decodeContent(file);
    }
    return mail;
}

}  // namespace zelmtest
