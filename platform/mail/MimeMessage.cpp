#include "platform/mail/MimeMessage.h"

#include <QRegularExpression>
#include <QUuid>

namespace platform::mail {

namespace {

const QByteArray kCrlf = QByteArrayLiteral("\r\n");

bool isPrintableAscii(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

QByteArray encodedWord(const QByteArray& utf8) {
    return QByteArrayLiteral("=?UTF-8?B?") + utf8.toBase64() + QByteArrayLiteral("?=");
}

// Encoded words of at most 75 characters: 45 bytes of UTF-8 make 60 of base64. A
// character is never split between two words.
QByteArray encodedWords(const QString& text) {
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(i, length).toUtf8();
        i += length - 1;
        if (chunk.size() + character.size() > 45) {
            words << encodedWord(chunk);
            chunk.clear();
        }
        chunk += character;
    }
    if (!chunk.isEmpty() || words.isEmpty())
        words << encodedWord(chunk);
    return words.join("\r\n ");
}

// A header text on one line: each line break (CR LF, CR or LF) becomes a blank, since a
// strict reader refuses one inside an encoded header.
QString oneLine(const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|\\r|\\n"));
    return QString(text).replace(breaks, QStringLiteral(" "));
}

// "name" <address>, the name as encoded words when it cannot stand in quotes.
QByteArray mailbox(const QString& name, const QString& address) {
    const QByteArray angle = '<' + address.toUtf8() + '>';
    if (name.trimmed().isEmpty())
        return angle;
    if (isPrintableAscii(name) && !name.contains(QLatin1Char('"')) &&
        !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("=?")))
        return '"' + name.toLatin1() + "\" " + angle;
    return encodedWords(name) + ' ' + angle;
}

// Base64 in lines of 76 characters, each ended by CRLF.
QByteArray base64Lines(const QByteArray& data) {
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / 38 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76) {
        out += encoded.mid(i, 76);
        out += kCrlf;
    }
    return out;
}

// A MIME parameter: name="value" for plain ASCII, name*=UTF-8''percent-encoding otherwise.
QByteArray parameter(const char* name, const QString& value) {
    bool plain = isPrintableAscii(value);
    for (const QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            plain = false;
    }
    if (plain)
        return QByteArray(name) + "=\"" + value.toLatin1() + '"';
    return QByteArray(name) + "*=UTF-8''" +
           value.toUtf8().toPercentEncoding(QByteArray(), QByteArrayLiteral("'()*"));
}

QString domainOf(const QString& address) {
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at < 0 || !IsPlainAddress(address))
        return QStringLiteral("zelm.invalid");
    return address.mid(at + 1);
}

}  // namespace

bool IsPlainAddress(const QString& address) {
    if (address.count(QLatin1Char('@')) != 1 || address.startsWith(QLatin1Char('@')) ||
        address.endsWith(QLatin1Char('@')))
        return false;
    for (const QChar c : address) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c.isSpace() ||
            QStringLiteral("<>\"(),;:\\[]").contains(c))
            return false;
    }
    return true;
}

QByteArray EncodeHeaderText(const QString& text) {
    if (isPrintableAscii(text) && !text.contains(QLatin1String("=?")) && text.size() <= 900)
        return text.toLatin1();
    return encodedWords(text);
}

QByteArray EncodeQuotedPrintable(const QString& text) {
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalized.split(QLatin1Char('\n'));

    QByteArray out;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray bytes = lines.at(n).toUtf8();
        QByteArray line;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes.at(i));
            const bool last = i == bytes.size() - 1;
            const bool literal = (byte >= 33 && byte <= 126 && byte != '=') ||
                                 ((byte == ' ' || byte == '\t') && !last);
            // A line that starts with "." or "From " is read specially by some mail servers.
            const bool startsSpecial =
                i == 0 && (byte == '.' || bytes.startsWith(QByteArrayLiteral("From ")));
            QByteArray token;
            if (literal && !startsSpecial)
                token = QByteArray(1, static_cast<char>(byte));
            else
                token = '=' + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
            // Keep room for the soft break "=" unless this is the line's last token.
            const int room = last ? 76 : 75;
            if (line.size() + token.size() > room) {
                out += line + "=\r\n";
                line.clear();
            }
            line += token;
        }
        out += line;
        if (n + 1 < lines.size())
            out += kCrlf;
    }
    return out;
}

QByteArray BuildMimeMessage(const MailMessage& message, const QDateTime& date) {
    const QByteArray id = QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray out;
    out += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + kCrlf;
    out += "From: " + mailbox(oneLine(message.senderName), message.senderAddress) + kCrlf;
    out += "To: <" + message.recipient.toUtf8() + '>' + kCrlf;
    out += "Subject: " + EncodeHeaderText(oneLine(message.subject)) + kCrlf;
    out += "Message-ID: <" + id + '@' + domainOf(message.senderAddress).toUtf8() + '>' + kCrlf;
    out += "MIME-Version: 1.0" + kCrlf;

    const QByteArray textHeaders = "Content-Type: text/plain; charset=UTF-8" + kCrlf +
                                   "Content-Transfer-Encoding: quoted-printable" + kCrlf;
    const QByteArray body = EncodeQuotedPrintable(message.body);
    if (!message.hasAttachment) {
        // The message must end with a line end; a soft break keeps it out of the text.
        out += textHeaders + kCrlf + body;
        if (!body.endsWith(kCrlf))
            out += "=" + kCrlf;
        return out;
    }

    const QByteArray boundary = "=_zelm_" + id.left(20);
    const MailAttachment& attachment = message.attachment;
    const QByteArray type = attachment.mimeType.isEmpty()
                                ? QByteArrayLiteral("application/octet-stream")
                                : attachment.mimeType.toLatin1();
    out +=
        "Content-Type: multipart/mixed;" + kCrlf + " boundary=\"" + boundary + '"' + kCrlf + kCrlf;
    // The line end before a delimiter belongs to the delimiter.
    out += "--" + boundary + kCrlf + textHeaders + kCrlf + body + kCrlf;
    out += "--" + boundary + kCrlf;
    // The parameters stand on folded lines of their own: a long name cannot be split.
    out += "Content-Type: " + type + ';' + kCrlf + ' ' + parameter("name", attachment.fileName) +
           kCrlf;
    out += "Content-Transfer-Encoding: base64" + kCrlf;
    out += "Content-Disposition: attachment;" + kCrlf + ' ' +
           parameter("filename", attachment.fileName) + kCrlf + kCrlf;
    out += base64Lines(attachment.data);
    out += "--" + boundary + "--" + kCrlf;
    return out;
}

}  // namespace platform::mail
