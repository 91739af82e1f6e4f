#pragma once

#include <QByteArray>
#include <QString>
#include <map>

namespace zelmtest {

// A message as a reader of mail sees it, decoded independently of the code that built it.
struct ReadMail {
    std::map<QString, QString> headers;  // lower-case name -> unfolded, encoded words decoded
    QString contentType;                 // of the text part, e.g. "text/plain; charset=UTF-8"
    QString body;                        // the text part decoded, line ends "\n"
    bool hasAttachment = false;
    QString attachmentName;  // RFC 2231 or plain filename of Content-Disposition
    QString attachmentType;  // its Content-Type without parameters
    QByteArray attachmentData;
    bool linesWithinLimit = true;  // every line of the raw message is at most 998 bytes
};

// Reads a raw message (CRLF lines) with one text part and at most one attachment,
// quoted-printable or base64 encoded. Fails the running test on what it cannot read.
ReadMail ReadMimeMessage(const QByteArray& raw);

// Decodes RFC 2047 encoded words ("=?UTF-8?B?...?=" and "Q") in a header value; blanks
// between two encoded words are dropped.
QString DecodeHeaderWords(const QString& value);

// Decodes quoted-printable text (soft breaks removed, hard CRLF breaks made "\n").
QByteArray DecodeQuotedPrintable(const QByteArray& encoded);

}  // namespace zelmtest
