#pragma once

#include <QString>

#include "platform/mail/MimeMessage.h"

// Sending one message and testing a mail server over SMTP with libcurl. Every call makes
// its own easy handle and connection and closes them before it returns, so nothing is
// kept between calls. A dead server costs at most the connect timeout (10 s), a slow one
// the overall limit (60 s). TLS is 1.2 or newer with the certificate and host name
// verified; libcurl's verbose output stays off, so the password is never printed.
namespace platform::mail {

// The security modes of the settings, numbered as the program stores the chosen code.
enum class Security {
    // plain SMTP, upgraded with STARTTLS when the server offers it
    Opportunistic = 0,
    // TLS from the first byte ("smtps://")
    ImplicitTls = 3,
    // STARTTLS required: the session ends before the login when the server lacks it
    StartTlsRequired = 4,
};

// Codes 3 and 4 are their modes; any other code is the plain mode.
Security SecurityFromCode(int code);

// How a mode connects: the URL scheme and whether TLS is required or only taken.
struct Transport {
    QString scheme;
    bool tlsRequired = false;
};
Transport TransportFor(Security security);

struct SmtpSettings {
    QString server;  // host name or address
    int port = 25;
    QString login;
    QString password;
    Security security = Security::Opportunistic;
};

// Sends message to its one recipient, the sender's address as the envelope sender.
// Throws MailError when the settings or addresses are unusable, the server cannot be
// reached, the login or a command is refused, or the time runs out.
void SendMail(const SmtpSettings& settings, const MailMessage& message);

// Connects, greets, takes TLS as the mode says, logs in when a login is set and quits,
// without sending anything. Throws MailError as SendMail does.
void TestSmtpServer(const SmtpSettings& settings);

}  // namespace platform::mail
