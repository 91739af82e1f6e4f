/*
 * Runs SendMail and TestSmtpServer over a real socket against an in-process SMTP server that
 * records every session, and checks the mapping from security codes to transports. The tests that
 * connect share one pattern: start a server, take settings pointing at it, call the client, wait
 * until the server is idle, then compare the recorded sessions with what was sent. Waiting comes
 * before reading, because the client can return while the server is still finishing its record.
 * The last test turns this round and expects the server to have seen no connection.
 */
#include <gtest/gtest.h>

#include "platform/mail/MailError.h"
#include "platform/mail/SmtpClient.h"
#include "tests/support/MimeReader.h"
#include "tests/support/SmtpTestServer.h"

namespace {

using namespace platform::mail;

// The security field keeps its default here. The tests that expect success against this server
// without TLS depend on that, and the STARTTLS test overrides it.
SmtpSettings settingsFor(const zelmtest::SmtpTestServer& server) {
    SmtpSettings s;
    s.server = QStringLiteral("127.0.0.1");
    s.port = server.port();
    s.login = QStringLiteral("jan");
    s.password = QStringLiteral("tajne");
    return s;
}

// The body holds the lines "." and ".." on purpose. In SMTP a line with a single dot ends the
// message, so a sender that does not double leading dots would cut the text after "Treść". The
// Polish letters also make the body pass through a character encoding on its way.
MailMessage shortMessage() {
    MailMessage m;
    m.senderName = QStringLiteral("Utrzymanie ruchu");
    m.senderAddress = QStringLiteral("ur@zaklad.pl");
    m.recipient = QStringLiteral("jan@zaklad.pl");
    m.subject = QStringLiteral("Próba");
    m.body = QStringLiteral("Treść\n.\n..\nkoniec");
    return m;
}

TEST(SmtpClientTest, SecurityCodesMapToSchemeAndTlsRequirement) {
    // Codes 3 and 4 have modes of their own; 0 and the other codes tried, -1 included, fall back
    // to Opportunistic. StartTlsRequired keeps the "smtp" scheme because its TLS starts inside a
    // plain session, so only tlsRequired tells it from Opportunistic.
    const struct {
        int code;
        Security security;
        const char* scheme;
        bool tlsRequired;
    } cases[] = {
        {0, Security::Opportunistic, "smtp", false},   {3, Security::ImplicitTls, "smtps", true},
        {4, Security::StartTlsRequired, "smtp", true}, {1, Security::Opportunistic, "smtp", false},
        {2, Security::Opportunistic, "smtp", false},   {-1, Security::Opportunistic, "smtp", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecurityFromCode(c.code), c.security) << c.code;
        const Transport t = TransportFor(SecurityFromCode(c.code));
        EXPECT_EQ(t.scheme, QLatin1String(c.scheme)) << c.code;
        EXPECT_EQ(t.tlsRequired, c.tlsRequired) << c.code;
    }
}

// Without STARTTLS on the server, the required mode stops before the password is sent.
TEST(SmtpClientTest, RequiredStartTlsFailsAgainstAPlainServer) {
    zelmtest::SmtpTestServer server;
    SmtpSettings s = settingsFor(server);
    s.security = Security::StartTlsRequired;
    EXPECT_THROW(TestSmtpServer(s), MailError);
    EXPECT_THROW(SendMail(s, shortMessage()), MailError);
    ASSERT_TRUE(server.waitUntilIdle());
    const auto sessions = server.sessions();
    // One session for each of the two calls above.
    ASSERT_EQ(sessions.size(), 2u);
    for (const auto& session : sessions) {
        // EHLO shows that the client did get as far as talking to the server, so the missing login
        // is a decision and not a failed connection.
        EXPECT_TRUE(session.sawCommand(QStringLiteral("EHLO")));
        EXPECT_TRUE(session.authMechanisms.isEmpty());
        EXPECT_FALSE(session.sawCommand(QStringLiteral("MAIL")));
    }
}

// The plain mode goes on without TLS when the server offers none, and the message arrives
// whole: dots at line starts survive the transfer.
TEST(SmtpClientTest, SendsOverPlainSmtpWithEitherMechanism) {
    for (const QString& mechanisms : {QStringLiteral("PLAIN LOGIN"), QStringLiteral("LOGIN")}) {
        zelmtest::SmtpTestServer server;
        server.setMechanisms(mechanisms);
        const MailMessage m = shortMessage();
        ASSERT_NO_THROW(SendMail(settingsFor(server), m)) << mechanisms.toStdString();
        ASSERT_TRUE(server.waitUntilIdle());
        const auto sessions = server.sessions();
        ASSERT_EQ(sessions.size(), 1u);
        const zelmtest::SmtpSession& session = sessions.front();
        // The first word of the offer is the mechanism expected: "PLAIN LOGIN" gives PLAIN, and
        // "LOGIN" alone gives LOGIN.
        EXPECT_EQ(session.authMechanisms, QStringList{mechanisms.section(QLatin1Char(' '), 0, 0)});
        EXPECT_EQ(session.login, QStringLiteral("jan"));
        EXPECT_EQ(session.password, QStringLiteral("tajne"));
        EXPECT_EQ(session.mailFrom, QStringLiteral("ur@zaklad.pl"));
        EXPECT_EQ(session.recipients, QStringList{QStringLiteral("jan@zaklad.pl")});
        ASSERT_EQ(session.messages.size(), 1u);
        // The message is decoded first, so the comparison is between texts and does not depend on
        // the transfer encoding chosen.
        EXPECT_EQ(zelmtest::ReadMimeMessage(session.messages.front()).body, m.body);
        EXPECT_TRUE(session.sawCommand(QStringLiteral("QUIT")));
    }
}

// libcurl's connect-only mode logs in during the connection and says QUIT on closing.
TEST(SmtpClientTest, ServerTestLogsInAndQuitsWithoutMail) {
    zelmtest::SmtpTestServer server;
    ASSERT_NO_THROW(TestSmtpServer(settingsFor(server)));
    ASSERT_TRUE(server.waitUntilIdle());
    const auto sessions = server.sessions();
    ASSERT_EQ(sessions.size(), 1u);
    QStringList verbs;
    // Only the verb is kept, since the arguments of EHLO and AUTH are of no interest here.
    // Comparing the whole list also proves that no MAIL command came between.
    for (const QString& command : sessions.front().commands)
        verbs << command.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(verbs, (QStringList{QStringLiteral("EHLO"), QStringLiteral("AUTH"),
                                  QStringLiteral("QUIT")}));
    EXPECT_EQ(sessions.front().authMechanisms, QStringList{QStringLiteral("PLAIN")});
    EXPECT_TRUE(sessions.front().authenticated);
}

TEST(SmtpClientTest, UnusableSettingsAndAddressesFailWithoutConnecting) {
    zelmtest::SmtpTestServer server;
    // An empty host, then a path, a user part and a space, each of which would change the meaning
    // of a URL built from the host.
    for (const QString& host : {QString(), QStringLiteral("127.0.0.1/x"),
                                QStringLiteral("jan@127.0.0.1"), QStringLiteral("127.0.0.1 x")}) {
        SmtpSettings s = settingsFor(server);
        s.server = host;
        EXPECT_THROW(TestSmtpServer(s), MailError) << host.toStdString();
    }
    // Just below and just above the valid range 1 to 65535, and a negative number.
    for (const int port : {0, 65536, -25}) {
        SmtpSettings s = settingsFor(server);
        s.port = port;
        EXPECT_THROW(SendMail(s, shortMessage()), MailError) << port;
    }
    MailMessage m = shortMessage();
    // Sent as it stands, the line break would end the RCPT command and begin a second one with
    // another recipient.
    m.recipient = QStringLiteral("jan@zaklad.pl>\r\nRCPT TO:<obcy@example.com");
    EXPECT_THROW(SendMail(settingsFor(server), m), MailError);
    // One server serves all the cases above, so a single zero covers them together: each refusal
    // came before a connection was opened.
    EXPECT_EQ(server.connectionCount(), 0);
}

}  // namespace
