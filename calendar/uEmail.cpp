#include "calendar/uEmail.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include "core/uLogApp.h"
#include "platform/mail/MailError.h"
#include "platform/mail/SmtpClient.h"

namespace calendar {

namespace {

using core::GetMapValue;
namespace mail = platform::mail;

const QStringList& settingsKeys() {
    static const QStringList keys = {QStringLiteral("SMTP_SERVER"),
                                     QStringLiteral("SMTP_LOGIN"),
                                     QStringLiteral("SMTP_PASSWORD"),
                                     QStringLiteral("SMTP_PORT_NUMBER"),
                                     QStringLiteral("SMTP_SECURE_CONNECTION"),
                                     QStringLiteral("SMTP_NADAWCA_NAZWA"),
                                     QStringLiteral("SMTP_NADAWCA_MAIL")};
    return keys;
}

// The five server settings under prefix + "SMTP_...", the port still as text.
struct ServerSettings {
    mail::SmtpSettings settings;
    QString port;

    // Sets settings.port; false when the text is not a number.
    bool takePort() {
        bool ok = false;
        settings.port = port.trimmed().toInt(&ok);
        return ok;
    }
};

ServerSettings readServerSettings(const core::TStringMap* map, const QString& prefix) {
    ServerSettings read;
    read.settings.server = GetMapValue(map, prefix + QStringLiteral("SMTP_SERVER"));
    read.settings.login = GetMapValue(map, prefix + QStringLiteral("SMTP_LOGIN"));
    read.settings.password = GetMapValue(map, prefix + QStringLiteral("SMTP_PASSWORD"));
    read.port = GetMapValue(map, prefix + QStringLiteral("SMTP_PORT_NUMBER"));
    read.settings.security = mail::SecurityFromCode(
        SmtpSecurityCode(GetMapValue(map, prefix + QStringLiteral("SMTP_SECURE_CONNECTION"))));
    return read;
}

// What sending requires of the server settings: a server and a port, and a login with its
// password, or neither for a relay that takes mail without one.
bool usable(ServerSettings& server) {
    const mail::SmtpSettings& settings = server.settings;
    if (settings.server.isEmpty() || server.port.isEmpty() ||
        settings.login.isEmpty() != settings.password.isEmpty())
        return false;
    return server.takePort();
}

}  // namespace

const QString MissingSenderText = QStringLiteral("Brak adresu nadawcy w ustawieniach poczty.");

int SmtpSecurityCode(const QString& choice) {
    if (choice == QLatin1String("1"))
        return 3;
    if (choice == QLatin1String("2"))
        return 4;
    return 0;
}

void LoadSmtpSettings(core::TStringMap* map) {
    core::TStringMap row;
    // Not read is no blank server: the failure goes to the caller, the map untouched.
    core::ReadConfigValues(&row);
    for (const QString& key : settingsKeys())
        (*map)[key] = GetMapValue(&row, key);
}

int SendEmail(core::TStringMap map) {
    ServerSettings server = readServerSettings(&map, QString());
    const mail::SmtpSettings& settings = server.settings;
    mail::MailMessage message;
    message.senderName = GetMapValue(&map, QStringLiteral("SMTP_NADAWCA_NAZWA"));
    // Addresses go without the blanks around them: the envelope cannot carry them.
    message.senderAddress = GetMapValue(&map, QStringLiteral("SMTP_NADAWCA_MAIL")).trimmed();
    message.subject = GetMapValue(&map, QStringLiteral("TEMAT_EML"));
    // A footer not read is no message without it: the failure goes to the caller before any
    // connection.
    message.body = GetMapValue(&map, QStringLiteral("TRESC_EML")) + QLatin1Char('\n') +
                   core::ReadConfigValue(QStringLiteral("SMTP_STOPKA"));
    message.recipient = GetMapValue(&map, QStringLiteral("ADRES_EML")).trimmed();
    const QString attachment = GetMapValue(&map, QStringLiteral("ZALACZNIK"));

    if (!usable(server) || message.recipient.isEmpty())
        return -1;
    if (message.senderAddress.isEmpty())
        return -2;

    if (!attachment.isEmpty()) {
        QFile file(attachment);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        message.hasAttachment = true;
        message.attachment.data = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return -1;
        message.attachment.fileName = QFileInfo(attachment).fileName();
        message.attachment.mimeType =
            QMimeDatabase().mimeTypeForFile(attachment, QMimeDatabase::MatchExtension).name();
    }

    try {
        mail::SendMail(settings, message);
        return 1;
    } catch (const mail::MailError&) {
        return -1;
    }
}

int TestSmtpConnection(core::TStringMap* map) {
    // Tried with what is there: an empty value is the server's to refuse.
    ServerSettings server = readServerSettings(map, QStringLiteral("_"));
    server.takePort();
    try {
        mail::TestSmtpServer(server.settings);
        return 1;
    } catch (const mail::MailError&) {
        return -1;
    }
}

}  // namespace calendar
