#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// One e-mail as text: a UTF-8 plain-text body and at most one attachment, built into the
// MIME form that goes over SMTP (lines end in CRLF). Header texts outside printable ASCII
// are RFC 2047 encoded words, so no text can break a header line or add one (addresses
// must pass IsPlainAddress, which SendMail checks); the body is quoted-printable, the
// attachment base64 with its name encoded by RFC 2231.
namespace platform::mail {

struct MailAttachment {
    QString fileName;  // the name the recipient sees, without a folder
    QString mimeType;  // empty: "application/octet-stream"
    QByteArray data;
};

struct MailMessage {
    QString senderName;
    QString senderAddress;
    QString recipient;
    QString subject;
    QString body;  // line ends "\n", "\r\n" or "\r"
    bool hasAttachment = false;
    MailAttachment attachment;
};

// true for an address that can stand between angle brackets in a header and in the SMTP
// envelope: one "@", no blanks, control characters, brackets, quotes or commas.
bool IsPlainAddress(const QString& address);

// The whole message: headers, then the body, then the attachment when there is one.
// date fills the Date header; boundary and Message-ID are made unique per call.
QByteArray BuildMimeMessage(const MailMessage& message, const QDateTime& date);

// A header text: unchanged when it is printable ASCII, else UTF-8 "B" encoded words of at
// most 75 characters, folded onto continuation lines, never splitting a character.
QByteArray EncodeHeaderText(const QString& text);

// Quoted-printable of UTF-8 text: lines of at most 76 characters with soft breaks, hard
// line ends as CRLF, blanks before a line end and a leading "." or "From " encoded.
QByteArray EncodeQuotedPrintable(const QString& text);

}  // namespace platform::mail
