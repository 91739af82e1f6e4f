#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace zelmtest {

// What the test server saw of one connection.
struct SmtpSession {
    QStringList commands;        // every command line, AUTH without its credentials
    QStringList authMechanisms;  // the mechanism of every AUTH tried
    QString login;               // of the last AUTH tried
    QString password;
    bool authenticated = false;
    int refusedLogins = 0;
    QString mailFrom;                  // without the angle brackets
    QStringList recipients;            // accepted ones, without the angle brackets
    std::vector<QByteArray> messages;  // raw DATA, dot-stuffing undone, CRLF kept
    bool closed = false;

    bool sawCommand(const QString& verb) const;
};

// A small SMTP server for tests on 127.0.0.1 and a free port, in a thread of its own. It
// speaks EHLO/HELO, AUTH PLAIN and LOGIN, MAIL, RCPT, DATA, RSET, NOOP, VRFY and QUIT, one
// connection at a time, offers no STARTTLS, and records every session. Everything a reply
// answers is recorded before the reply is sent, so a client that got its answer finds it
// in sessions().
class SmtpTestServer {
public:
    // Accepts login/password; MAIL before a login is refused with 530.
    SmtpTestServer(QString login = QStringLiteral("jan"),
                   QString password = QStringLiteral("tajne"));
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    quint16 port() const { return m_port; }

    // Refuse every login (535), or every recipient (550).
    void setRefuseLogin(bool refuse);
    void setRefuseRecipient(bool refuse);
    // An internal relay: MAIL is taken without a login.
    void setOpenRelay(bool open);
    // The mechanisms the EHLO reply offers, e.g. "LOGIN"; both by default.
    void setMechanisms(const QString& mechanisms);

    // Copies of the sessions so far, in the order of connection.
    std::vector<SmtpSession> sessions() const;
    int connectionCount() const;
    // Waits until every connection so far has been closed; false after timeoutMs.
    bool waitUntilIdle(int timeoutMs = 5000) const;

private:
    void run();
    void serve(int socket, size_t index);
    template <typename F>
    void record(size_t index, F change);

    QString m_login;
    QString m_password;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_refuseLogin{false};
    std::atomic<bool> m_refuseRecipient{false};
    std::atomic<bool> m_openRelay{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QString m_mechanisms = QStringLiteral("PLAIN LOGIN");
    std::vector<SmtpSession> m_sessions;
    std::thread m_thread;
};

}  // namespace zelmtest
