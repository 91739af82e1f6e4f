#pragma once

#include <QString>

#include "core/TStringMap.h"

// E-mail from the program: the mail server settings of KONFIGURACJA, sending one message
// with an optional attachment, and testing settings not stored yet. The work is done by
// platform/mail over SMTP; these functions read the parameter maps and answer 1 or -1
// only, whatever went wrong with the mail (the callers tell the user). A read of the
// settings that failed throws platform::db::DbError, nothing shown and nothing sent.
namespace calendar {

// Fills map with SMTP_SERVER, SMTP_LOGIN, SMTP_PASSWORD, SMTP_PORT_NUMBER,
// SMTP_SECURE_CONNECTION, SMTP_NADAWCA_NAZWA and SMTP_NADAWCA_MAIL of KONFIGURACJA's row
// (a missing row reports each key as missing and leaves it empty). A failed read throws
// platform::db::DbError and leaves map as it was.
void LoadSmtpSettings(core::TStringMap* map);

// Sends one message: the SMTP_* settings above, TEMAT_EML (subject), TRESC_EML (body, to
// which "\n" and the footer SMTP_STOPKA read from the table now are appended; a footer not
// read throws platform::db::DbError before anything is sent), ADRES_EML
// (one recipient) and ZALACZNIK (an attachment's full path, or empty). The attachment is
// read before anything is sent, so the caller may delete it as soon as this returns.
// The addresses are sent without the blanks around them; with both login and password
// empty the message goes without authentication. 1 when the server took the message; -1
// without connecting when the server, port or recipient is empty, only one of login and
// password is, the port is not a number or the attachment cannot be read; -2 without connecting
// when the sender's address is empty (MissingSenderText says so); -1 on any failure of the
// server.
int SendEmail(core::TStringMap map);
extern const QString MissingSenderText;

// Logs in with _SMTP_SERVER, _SMTP_LOGIN, _SMTP_PASSWORD, _SMTP_PORT_NUMBER and
// _SMTP_SECURE_CONNECTION and quits, sending nothing. Whatever is there is tried, empty
// values too (an empty login logs in with none; a port that is no number is 0). 1 when
// the server accepted them, else -1.
int TestSmtpConnection(core::TStringMap* map);

// The security code of the settings' choice "Brak", "SSLv3", "TLSv1": "1" gives 3, "2"
// gives 4, anything else 0.
int SmtpSecurityCode(const QString& choice);

}  // namespace calendar
