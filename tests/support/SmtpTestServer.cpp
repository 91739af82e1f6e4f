/*
 * Runs a scripted SMTP conversation on a background thread and keeps a record of it for the test
 * thread. run() accepts a client, appends a session and hands its index to serve(), which answers
 * command by command through LineReader and reply(). Changes to a session go through record(),
 * which takes the mutex and then wakes waitUntilIdle(). The refusal switches are atomics read at
 * each command that depends on them, while the list of mechanisms is copied once per connection.
 */
#include "tests/support/SmtpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace zelmtest {

namespace {

// Bounds each wait on a socket, so the loops look at the stop flag again within about 50 ms and
// the destructor's join does not hang on a silent client.
constexpr int kPollMs = 50;
constexpr int kIdleLimitMs = 15000;

// Reads CRLF-ended lines from one client socket.
class LineReader {
public:
    LineReader(int socket, const std::atomic<bool>& stop) : m_socket(socket), m_stop(stop) {}

    // The next line without its line end; false when the client left, the server stops
    // or the client stays silent too long.
    bool readLine(QByteArray& line) {
        // Counts empty polls only and starts at zero for each line: 300 of them make 15000, which
        // is not yet over the limit, so the 301st ends the wait.
        int waited = 0;
        for (;;) {
            // The buffer is searched before the socket is read, since one recv may bring several
            // lines. With "A\r\nB\r\n" buffered, this call returns "A" and removes 3 bytes, and
            // the next returns "B" without polling.
            const qsizetype end = m_buffer.indexOf("\r\n");
            if (end >= 0) {
                line = m_buffer.left(end);
                m_buffer.remove(0, end + 2);
                return true;
            }
            if (m_stop || waited > kIdleLimitMs)
                return false;
            pollfd fd{m_socket, POLLIN, 0};
            const int ready = ::poll(&fd, 1, kPollMs);
            if (ready < 0)
                return false;
            if (ready == 0) {
                waited += kPollMs;
                continue;
            }
            char chunk[4096];
            const ssize_t got = ::recv(m_socket, chunk, sizeof chunk, 0);
            // Zero means the client closed its side; a line still lacking its CRLF is dropped.
            if (got <= 0)
                return false;
            m_buffer.append(chunk, got);
        }
    }

private:
    int m_socket;
    const std::atomic<bool>& m_stop;
    QByteArray m_buffer;
};

void reply(int socket, const QByteArray& text) {
    // MSG_NOSIGNAL keeps a client that has already hung up from ending the test program with
    // SIGPIPE. The result is ignored because the next readLine() notices the lost connection.
    const QByteArray line = text + "\r\n";
    ::send(socket, line.constData(), static_cast<size_t>(line.size()), MSG_NOSIGNAL);
}

// The address between the angle brackets of "MAIL FROM:<a@b> ..." or "RCPT TO:<a@b>".
QString bracketed(const QByteArray& line) {
    // In "MAIL FROM:<a@b> SIZE=9" the brackets are at 10 and 14, so 3 characters from 11 on are
    // taken. The empty sender "<>" gives an empty string, as a line without brackets does.
    const qsizetype open = line.indexOf('<');
    const qsizetype close = line.indexOf('>', open);
    if (open < 0 || close < 0)
        return QString();
    return QString::fromUtf8(line.mid(open + 1, close - open - 1));
}

}  // namespace

bool SmtpSession::sawCommand(const QString& verb) const {
    for (const QString& command : commands) {
        if (command.section(QLatin1Char(' '), 0, 0).compare(verb, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

SmtpTestServer::SmtpTestServer(QString login, QString password)
    : m_login(std::move(login)), m_password(std::move(password)) {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0)
        throw std::runtime_error("SmtpTestServer: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname() below reads back which.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_listener);
        // The destructor does not run when a constructor throws, so the listener had to be closed
        // by hand first.
        throw std::runtime_error("SmtpTestServer: cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    // Started last, when the socket already listens: a client may connect as soon as the
    // constructor returns.
    m_thread = std::thread([this] { run(); });
}

SmtpTestServer::~SmtpTestServer() {
    // The order matters: the thread polls m_listener until it sees the flag, so the descriptor may
    // be closed only after the join.
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

void SmtpTestServer::setRefuseLogin(bool refuse) {
    m_refuseLogin = refuse;
}

void SmtpTestServer::setRefuseRecipient(bool refuse) {
    m_refuseRecipient = refuse;
}

void SmtpTestServer::setOpenRelay(bool open) {
    m_openRelay = open;
}

// serve() copies the list when a connection begins, so a change reaches later connections, not the
// one being served.
void SmtpTestServer::setMechanisms(const QString& mechanisms) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mechanisms = mechanisms;
}

std::vector<SmtpSession> SmtpTestServer::sessions() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sessions;
}

int SmtpTestServer::connectionCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_sessions.size());
}

bool SmtpTestServer::waitUntilIdle(int timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    // True at once when no session exists yet. A client still waiting to be accepted has no
    // session and is not waited for.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        for (const SmtpSession& session : m_sessions) {
            if (!session.closed)
                return false;
        }
        return true;
    });
}

// Takes an index, not a reference, because a growing m_sessions may move its elements. change runs
// under the mutex, so it must not call sessions() or anything else that locks it.
template <typename F>
void SmtpTestServer::record(size_t index, F change) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        change(m_sessions[index]);
    }
    m_changed.notify_all();
}

void SmtpTestServer::run() {
    while (!m_stop) {
        pollfd fd{m_listener, POLLIN, 0};
        if (::poll(&fd, 1, kPollMs) <= 0)
            continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        size_t index;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_sessions.emplace_back();
            index = m_sessions.size() - 1;
        }
        // Blocks until this client is done; others wait in the listen queue meanwhile.
        serve(client, index);
        ::close(client);
        // Set after the socket is closed, so waitUntilIdle() cannot report a connection that is
        // still open here.
        record(index, [](SmtpSession& s) { s.closed = true; });
    }
}

void SmtpTestServer::serve(int socket, size_t index) {
    LineReader reader(socket, m_stop);
    QString mechanisms;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        mechanisms = m_mechanisms;
    }
    const QStringList offered = mechanisms.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool authenticated = false;
    bool haveSender = false;
    int recipients = 0;

    // Reads one continuation line of AUTH after the prompt; false when the client left.
    auto prompt = [&](const QByteArray& text, QByteArray& answer) {
        reply(socket, "334 " + text);
        // A lone "*" is how a client cancels AUTH. The callers answer 501 in either case; if the
        // client has left, the main loop's next read ends the session.
        return reader.readLine(answer) && answer != "*";
    };

    reply(socket, "220 zelm-test ESMTP");
    QByteArray line;
    while (reader.readLine(line)) {
        const QList<QByteArray> words = line.split(' ');
        const QByteArray verb = words.value(0).toUpper();
        const QString shown = verb == "AUTH" ? QString::fromUtf8("AUTH " + words.value(1).toUpper())
                                             : QString::fromUtf8(line);
        // Done before the command is judged, so refused and unknown commands are listed too. AUTH
        // answers and message lines are read elsewhere and do not appear.
        record(index, [&](SmtpSession& s) { s.commands << shown; });

        if (verb == "EHLO") {
            reply(socket, "250-zelm-test");
            // A hyphen after the code announces a further line and a space marks the last one, so
            // the 8BITMIME line must stay at the end.
            if (!offered.isEmpty())
                reply(socket, "250-AUTH " + mechanisms.toLatin1());
            reply(socket, "250 8BITMIME");
        } else if (verb == "HELO") {
            reply(socket, "250 zelm-test");
        } else if (verb == "AUTH") {
            const QByteArray mechanism = words.value(1).toUpper();
            // The comparison is case-sensitive and the client's word is in upper case, so
            // setMechanisms() needs upper-case names.
            if (!offered.contains(QString::fromLatin1(mechanism))) {
                reply(socket, "504 5.5.4 Unrecognized authentication type");
                continue;
            }
            QString login;
            QString password;
            QByteArray answer = words.value(2);
            if (mechanism == "PLAIN") {
                // The client may send its response on the AUTH line itself or wait for an empty
                // prompt.
                if (answer.isEmpty() && !prompt(QByteArray(), answer)) {
                    reply(socket, "501 5.7.0 Authentication cancelled");
                    continue;
                }
                // The decoded response is three fields parted by NUL: "\0jan\0tajne" gives "",
                // "jan" and "tajne". The first is ignored, and value() yields an empty one where a
                // field is missing.
                const QList<QByteArray> parts = QByteArray::fromBase64(answer).split('\0');
                login = QString::fromUtf8(parts.value(1));
                password = QString::fromUtf8(parts.value(2));
            } else {
                // Any offered mechanism other than PLAIN is handled as LOGIN: the name may come on
                // the AUTH line, the password is always prompted for.
                if (answer.isEmpty() && !prompt("VXNlcm5hbWU6", answer)) {
                    reply(socket, "501 5.7.0 Authentication cancelled");
                    continue;
                }
                login = QString::fromUtf8(QByteArray::fromBase64(answer));
                if (!prompt("UGFzc3dvcmQ6", answer)) {
                    reply(socket, "501 5.7.0 Authentication cancelled");
                    continue;
                }
                password = QString::fromUtf8(QByteArray::fromBase64(answer));
            }
            // A failed attempt also takes away an earlier successful login.
            authenticated = !m_refuseLogin && login == m_login && password == m_password;
            record(index, [&](SmtpSession& s) {
                s.authMechanisms << QString::fromLatin1(mechanism);
                s.login = login;
                s.password = password;
                s.authenticated = authenticated;
                if (!authenticated)
                    ++s.refusedLogins;
            });
            reply(socket, authenticated ? "235 2.7.0 Authentication successful"
                                        : "535 5.7.8 Authentication credentials invalid");
        } else if (verb == "MAIL") {
            if (!authenticated && !m_openRelay) {
                reply(socket, "530 5.7.0 Authentication required");
                continue;
            }
            haveSender = true;
            // Each MAIL starts the recipients afresh, in the record too, so after several messages
            // a session shows the recipients of the last MAIL only, while messages keeps them all.
            recipients = 0;
            record(index, [&](SmtpSession& s) {
                s.mailFrom = bracketed(line);
                s.recipients.clear();
            });
            reply(socket, "250 2.1.0 OK");
        } else if (verb == "RCPT") {
            if (!haveSender) {
                reply(socket, "503 5.5.1 MAIL first");
            } else if (m_refuseRecipient) {
                reply(socket, "550 5.1.1 Recipient refused");
            } else {
                // Counts accepted recipients only; when all are refused, DATA answers 554.
                ++recipients;
                record(index, [&](SmtpSession& s) { s.recipients << bracketed(line); });
                reply(socket, "250 2.1.5 OK");
            }
        } else if (verb == "DATA") {
            if (recipients == 0) {
                reply(socket, "554 5.5.1 No valid recipients");
                continue;
            }
            reply(socket, "354 End data with <CR><LF>.<CR><LF>");
            QByteArray message;
            bool complete = false;
            while (reader.readLine(line)) {
                if (line == ".") {
                    complete = true;
                    break;
                }
                // Clients double a dot that begins a line, so "..x" is stored as ".x"; the lone
                // "." was caught above.
                message += (line.startsWith('.') ? line.mid(1) : line) + "\r\n";
            }
            // The client left before the final dot: the partial message is not recorded.
            if (!complete)
                break;
            record(index, [&](SmtpSession& s) { s.messages.push_back(message); });
            // The next message needs its own MAIL and RCPT, but the login stays valid.
            haveSender = false;
            recipients = 0;
            reply(socket, "250 2.0.0 OK queued");
        } else if (verb == "RSET") {
            // Drops the open transaction only; the login and what the session has recorded stay.
            haveSender = false;
            recipients = 0;
            reply(socket, "250 2.0.0 OK");
        } else if (verb == "NOOP") {
            reply(socket, "250 2.0.0 OK");
        } else if (verb == "VRFY") {
            reply(socket, "252 2.1.5 Cannot verify");
        } else if (verb == "QUIT") {
            reply(socket, "221 2.0.0 Bye");
            break;
        } else if (verb == "STARTTLS") {
            reply(socket, "454 4.7.0 TLS not available");
        } else {
            reply(socket, "500 5.5.2 Unknown command");
        }
    }
}

}  // namespace zelmtest
