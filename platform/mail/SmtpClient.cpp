/*
 * Delivers one message to a mail server through libcurl, or logs in to the server without mailing
 * anything. Both entry points build a Session, which checks the server settings and sets the
 * common options, then add their own options and call perform. The message is built in memory up
 * front and handed over piece by piece by the read callback. The test keeps its connection open
 * and ends it with its own QUIT. Refused input and libcurl errors leave as MailError, except
 * during that QUIT, where errors are ignored.
 */
#include "platform/mail/SmtpClient.h"

#include <curl/curl.h>
#include <poll.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/clock/ProgramClock.h"
#include "platform/mail/MailError.h"

namespace platform::mail {

namespace {

constexpr long kConnectTimeoutSeconds = 10;
constexpr long kOverallTimeoutSeconds = 60;
constexpr int kQuitWaitMs = 2000;

// libcurl's global setup must come before the first easy handle; call_once makes threads that
// arrive together wait until one of them has finished it.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using StringList = std::unique_ptr<curl_slist, ListDeleter>;

// The server's part of the URL. Characters that would change what the URL says (a path,
// a query, a user) are refused; an IPv6 address gets its brackets.
QByteArray serverUrl(const SmtpSettings& settings) {
    const QString host = settings.server.trimmed();
    if (host.isEmpty())
        throw MailError(QStringLiteral("Nie podano serwera poczty."));
    for (const QChar c : host) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\?#@%").contains(c))
            throw MailError(QStringLiteral("Nieprawidłowa nazwa serwera poczty."));
    }
    if (settings.port < 1 || settings.port > 65535)
        throw MailError(QStringLiteral("Nieprawidłowy numer portu serwera poczty."));
    QString authority = host;
    // The port has its own setting, so a colon in the host is taken as IPv6; the brackets keep
    // those colons apart from the one before the port. A host already in brackets is not wrapped
    // twice.
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        authority = QLatin1Char('[') + host + QLatin1Char(']');
    const Transport transport = TransportFor(settings.security);
    return (transport.scheme + QStringLiteral("://") + authority + QLatin1Char(':') +
            QString::number(settings.port))
        .toUtf8();
}

// For curl_easy_setopt results: an option that libcurl rejects stops the call here instead of
// leaving a default in force.
void check(CURLcode code) {
    if (code != CURLE_OK)
        throw MailError(QString::fromUtf8(curl_easy_strerror(code)));
}

// A fresh handle with the options the send and the test share.
struct Session {
    // The handle keeps the address of errors, so a Session must stay where it was constructed;
    // after a move libcurl would still write to the old place.
    EasyHandle handle;
    char errors[CURL_ERROR_SIZE] = {};

    explicit Session(const SmtpSettings& settings) {
        initCurlOnce();
        // Bad settings throw here, before a handle exists. libcurl copies the URL, login and
        // password strings, so these locals may end with the constructor.
        const QByteArray url = serverUrl(settings);
        const QByteArray login = settings.login.toUtf8();
        const QByteArray password = settings.password.toUtf8();
        handle.reset(curl_easy_init());
        if (!handle)
            throw MailError(QStringLiteral("Nie można przygotować połączenia z serwerem poczty."));
        CURL* h = handle.get();
        const Transport transport = TransportFor(settings.security);
        check(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errors));
        check(curl_easy_setopt(h, CURLOPT_VERBOSE, 0L));
        // Keeps libcurl from using signals for its timeouts, which would disturb a program with
        // several threads.
        check(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
        check(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps"));
        check(curl_easy_setopt(h, CURLOPT_URL, url.constData()));
        check(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds));
        check(curl_easy_setopt(h, CURLOPT_TIMEOUT, kOverallTimeoutSeconds));
        // CURLUSESSL_ALL makes the transfer fail when TLS cannot be had; CURLUSESSL_TRY goes on
        // without it.
        check(curl_easy_setopt(h, CURLOPT_USE_SSL,
                               transport.tlsRequired ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        check(curl_easy_setopt(h, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2));
        check(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
        check(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
        // An empty login means a session without authentication; a password set alone is not
        // passed on.
        if (!login.isEmpty()) {
            check(curl_easy_setopt(h, CURLOPT_USERNAME, login.constData()));
            check(curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData()));
        }
    }

    // Prefers the detailed text libcurl wrote into errors; when that is empty, the general text
    // for the code is thrown.
    void perform() {
        const CURLcode code = curl_easy_perform(handle.get());
        if (code != CURLE_OK) {
            const QString detail = QString::fromUtf8(errors);
            throw MailError(detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code))
                                             : detail);
        }
    }
};

struct Upload {
    QByteArray data;
    // Bytes already handed to libcurl, from 0 up to data.size().
    qsizetype position = 0;
};

// libcurl calls this repeatedly, and 0 means the end of the data. A 40000-byte message read into a
// 16384-byte buffer goes out as 16384, 16384 and 7232 bytes.
size_t readUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const size_t left = static_cast<size_t>(upload->data.size() - upload->position);
    const size_t length = std::min(size * count, left);
    std::memcpy(buffer, upload->data.constData() + upload->position, length);
    upload->position += static_cast<qsizetype>(length);
    return length;
}

// Says QUIT on a connect-only connection and waits briefly for the answer; the login has
// already succeeded, so what the server answers does not matter.
void quit(CURL* h) {
    // sizeof counts the closing NUL as well, so the loop below sends sizeof command - 1 = 6 bytes.
    static const char command[] = "QUIT\r\n";
    size_t sent = 0;
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(h, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK ||
        socket == CURL_SOCKET_BAD)
        return;
    QElapsedTimer timer;
    timer.start();
    while (sent < sizeof command - 1 && timer.elapsed() < kQuitWaitMs) {
        size_t n = 0;
        const CURLcode code = curl_easy_send(h, command + sent, sizeof command - 1 - sent, &n);
        if (code == CURLE_AGAIN) {
            pollfd fd{socket, POLLOUT, 0};
            ::poll(&fd, 1, kQuitWaitMs);
        } else if (code != CURLE_OK) {
            return;
        }
        // A partial send resumes at command + sent; after CURLE_AGAIN n is 0 and the same bytes
        // are tried again.
        sent += n;
    }
    char reply[256];
    // The timer still runs from the sending, so both loops share one limit. The wait also ends at
    // a line end, an error or a closed connection (n is 0).
    while (timer.elapsed() < kQuitWaitMs) {
        size_t n = 0;
        const CURLcode code = curl_easy_recv(h, reply, sizeof reply, &n);
        if (code == CURLE_AGAIN) {
            pollfd fd{socket, POLLIN, 0};
            ::poll(&fd, 1, kQuitWaitMs);
        } else if (code != CURLE_OK || n == 0 || std::memchr(reply, '\n', n)) {
            return;
        }
    }
}

}  // namespace

// A plain cast could yield a value that matches no enumerator; here a stored 7 becomes
// Opportunistic.
Security SecurityFromCode(int code) {
    switch (code) {
        case 3:
            return Security::ImplicitTls;
        case 4:
            return Security::StartTlsRequired;
        default:
            return Security::Opportunistic;
    }
}

Transport TransportFor(Security security) {
    switch (security) {
        case Security::ImplicitTls:
            return {QStringLiteral("smtps"), true};
        case Security::StartTlsRequired:
            return {QStringLiteral("smtp"), true};
        case Security::Opportunistic:
            break;
    }
    return {QStringLiteral("smtp"), false};
}

void SendMail(const SmtpSettings& settings, const MailMessage& message) {
    // Both addresses go unescaped into the headers and the envelope, so they are checked before
    // anything is built.
    if (!IsPlainAddress(message.senderAddress))
        throw MailError(QStringLiteral("Nieprawidłowy adres nadawcy."));
    if (!IsPlainAddress(message.recipient))
        throw MailError(QStringLiteral("Nieprawidłowy adres odbiorcy."));
    Session session(settings);
    Upload upload{BuildMimeMessage(message, platform::clock::Now())};
    const QByteArray from = '<' + message.senderAddress.toUtf8() + '>';
    // curl_slist_append copies the text, so the temporary may go; the list itself is not copied by
    // CURLOPT_MAIL_RCPT and must live until perform returns, as must upload.
    StringList recipients(
        curl_slist_append(nullptr, ('<' + message.recipient.toUtf8() + '>').constData()));
    if (!recipients)
        throw MailError(QStringLiteral("Brak pamięci."));

    CURL* h = session.handle.get();
    check(curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData()));
    check(curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get()));
    check(curl_easy_setopt(h, CURLOPT_UPLOAD, 1L));
    check(curl_easy_setopt(h, CURLOPT_READFUNCTION, readUpload));
    check(curl_easy_setopt(h, CURLOPT_READDATA, &upload));
    // curl_easy_setopt takes variable arguments and cannot convert them, so the size must be cast
    // to curl_off_t.
    check(
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload.data.size())));
    session.perform();
}

void TestSmtpServer(const SmtpSettings& settings) {
    Session session(settings);
    // In connect-only mode libcurl runs the greeting, EHLO, STARTTLS and the login, and
    // leaves the connection to us: closing the handle would not say QUIT.
    CURL* h = session.handle.get();
    check(curl_easy_setopt(h, CURLOPT_CONNECT_ONLY, 1L));
    session.perform();
    // Needs the connection that perform left open, so it must run before session is destroyed.
    quit(h);
}

}  // namespace platform::mail
