/*
 * Checks sending mail and the SMTP connection test against servers held by the tests, comparing
 * the return code with what the server saw. The fixture stores the settings, with its server's
 * port, in konfiguracja; message() loads them into a map and adds the message keys, so a test
 * changes one or two entries and calls SendEmail. The results met here are 1 for sent, -1 for
 * refused or failed and -2 for an empty sender. Sessions are read after waitUntilIdle(), because
 * the server may still be finishing when the client call returns.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <memory>
#include <optional>

#include "calendar/uEmail.h"
#include "core/DMMaszynyUnit.h"
#include "core/MessageHooks.h"
#include "core/NewDatabase.h"
#include "core/uLogApp.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/DbError.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/MimeReader.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/TestHome.h"

namespace {

using core::TStringMap;
using zelmtest::SmtpSession;
using zelmtest::SmtpTestServer;

// Line breaks and Polish letters make a wrong encoding or a lost line show up when the received
// body is compared.
const QString kFooter = QStringLiteral("Pozdrawiam\nDział Utrzymania Ruchu\nŻółć sp. z o.o.");

// A new database whose settings point at the test server, and the messages shown recorded.
class EmailTest : public ::testing::Test, public zelmtest::MessageRecorder {
protected:
    void SetUp() override {
        recordMessages();
        core::CreateNewDatabase(home.file(QStringLiteral("db/maszyny.mdb")),
                                QStringLiteral("Haslo.123"));
        dm = std::make_unique<core::TDMMaszyny>();
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
        // The server is a member, so it exists before SetUp runs and its port can be stored here.
        // The footer is escaped because it is pasted into a quoted SQL literal.
        core::RunSql(
            QStringLiteral("update konfiguracja set smtp_server = '127.0.0.1', smtp_login = 'jan', "
                           "smtp_password = 'tajne', smtp_port_number = %1, "
                           "smtp_secure_connection = 0, smtp_nadawca_nazwa = 'Dział UR – Łódź', "
                           "smtp_nadawca_mail = 'ur@zaklad.pl', smtp_stopka = '%2'")
                .arg(server.port())
                .arg(core::EscapeQuotes(kFooter)));
    }

    void TearDown() override {
        dm.reset();
        core::DMMaszyny = nullptr;
        stopRecording();
    }

    // The stored settings and a message with a Polish subject and body.
    TStringMap message() {
        // The settings are copied at the time of the call: a later update of konfiguracja does not
        // reach a map already built. The footer is not among them; SendEmail reads it from the
        // table itself.
        TStringMap map;
        calendar::LoadSmtpSettings(&map);
        map[QStringLiteral("TEMAT_EML")] = QStringLiteral("Zamówienie nr 7/2024: łożyska");
        map[QStringLiteral("TRESC_EML")] = QStringLiteral("Dzień dobry,\nproszę o ofertę.");
        map[QStringLiteral("ADRES_EML")] = QStringLiteral("dostawca@firma.pl");
        // An empty path means a message without an attachment.
        map[QStringLiteral("ZALACZNIK")] = QString();
        return map;
    }

    // The settings of the connection test, under the "_" keys.
    TStringMap testSettings() {
        TStringMap map;
        // The map returned by message() is a temporary, which the range-for keeps alive for the
        // whole loop. SMTP_LOGIN becomes _SMTP_LOGIN, while message keys such as TEMAT_EML are
        // left out.
        for (const auto& [key, value] : message()) {
            if (key.startsWith(QLatin1String("SMTP_")))
                map[QLatin1Char('_') + key] = value;
        }
        return map;
    }

    // The one session of the server, after it has closed.
    SmtpSession onlySession() {
        EXPECT_TRUE(server.waitUntilIdle());
        const auto sessions = server.sessions();
        EXPECT_EQ(sessions.size(), 1u);
        // EXPECT does not stop the test, so an empty session is returned when there is none;
        // front() of an empty list would be undefined.
        return sessions.empty() ? SmtpSession() : sessions.front();
    }

    // The QFile closes when it goes out of scope, which flushes the content before the caller uses
    // the returned path.
    QString writeFile(const QString& name, const QByteArray& content) {
        QFile file(home.file(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    // GoogleTest builds a new fixture for each test, so connections and sessions are counted from
    // zero every time.
    SmtpTestServer server;
    zelmtest::TestHome home;
    std::unique_ptr<core::TDMMaszyny> dm;
};

TEST_F(EmailTest, LoadSmtpSettingsReadsTheSevenColumns) {
    // A value other than the 0 stored by SetUp shows that the column is really read. The TEMAT_EML
    // entry below has to survive, since loading adds to the map instead of replacing it.
    core::RunSql(QStringLiteral("update konfiguracja set smtp_secure_connection = 2"));
    TStringMap map{{QStringLiteral("TEMAT_EML"), QStringLiteral("zostaje")}};
    calendar::LoadSmtpSettings(&map);
    const TStringMap expected = {
        {QStringLiteral("SMTP_SERVER"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("SMTP_LOGIN"), QStringLiteral("jan")},
        {QStringLiteral("SMTP_PASSWORD"), QStringLiteral("tajne")},
        {QStringLiteral("SMTP_PORT_NUMBER"), QString::number(server.port())},
        {QStringLiteral("SMTP_SECURE_CONNECTION"), QStringLiteral("2")},
        {QStringLiteral("SMTP_NADAWCA_NAZWA"), QStringLiteral("Dział UR – Łódź")},
        {QStringLiteral("SMTP_NADAWCA_MAIL"), QStringLiteral("ur@zaklad.pl")},
        {QStringLiteral("TEMAT_EML"), QStringLiteral("zostaje")},
    };
    EXPECT_EQ(map, expected);
    EXPECT_TRUE(shown().isEmpty());

    // Without the row every key is reported as missing and left empty.
    core::RunSql(QStringLiteral("delete from konfiguracja"));
    TStringMap empty;
    calendar::LoadSmtpSettings(&empty);
    // The size is checked before the lookup below, because operator[] would itself insert a
    // missing key.
    EXPECT_EQ(empty.size(), 7u);
    EXPECT_EQ(shown().size(), 7);
    // value(0) gives an empty string when nothing was shown, so the check fails plainly instead of
    // reading past the end.
    EXPECT_EQ(shown().value(0), QStringLiteral("nie znaleziono klucza w mapieSMTP_SERVER"));
    EXPECT_EQ(empty[QStringLiteral("SMTP_SERVER")], QString());
}

TEST(EmailSecurityTest, ChoiceGivesTheSecurityCode) {
    // Exactly "1" and "2" select a code other than 0. The text is not trimmed or parsed loosely: "
    // 1" gives 0, not 3, and unknown choices fall back to 0 as well.
    const struct {
        const char* choice;
        int code;
    } cases[] = {{"0", 0}, {"1", 3}, {"2", 4}, {"3", 0}, {"", 0}, {"x", 0}, {" 1", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(calendar::SmtpSecurityCode(QString::fromLatin1(c.choice)), c.code) << c.choice;
}

// Refused before any connection: an empty setting or address (a login without its password
// or the other way round), a port that is not a number, an attachment that cannot be read,
// an address that is not one.
TEST_F(EmailTest, RefusedWithoutConnecting) {
    // Login and password are blanked in turn while the other one stays filled. The last address
    // carries a line break and a second RCPT TO, which the server would read as a command of its
    // own if the text were pasted into the first.
    const struct {
        const char* key;
        QString value;
    } cases[] = {
        {"SMTP_SERVER", QString()},
        {"SMTP_LOGIN", QString()},
        {"SMTP_PASSWORD", QString()},
        {"SMTP_PORT_NUMBER", QString()},
        {"ADRES_EML", QString()},
        {"SMTP_PORT_NUMBER", QStringLiteral("abc")},
        {"ZALACZNIK", QStringLiteral("/nie/ma/takiego/pliku.pdf")},
        {"ADRES_EML", QStringLiteral("dostawca@firma.pl>\r\nRCPT TO:<obcy@example.com")},
    };
    for (const auto& c : cases) {
        // Every case starts from a complete map and spoils one key, so the -1 can be traced to
        // that key.
        TStringMap map = message();
        map[QString::fromLatin1(c.key)] = c.value;
        EXPECT_EQ(calendar::SendEmail(map), -1) << c.key << " " << c.value.toStdString();
    }
    // Checked after the loop, so a connection made by any of the cases would be counted.
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('|')).toStdString();
}

// With neither login nor password the message goes to a relay that asks for none, without
// AUTH; a server that wants a login refuses it.
TEST_F(EmailTest, SendsWithoutAuthenticationWhenLoginAndPasswordAreEmpty) {
    for (const bool relay : {true, false}) {
        SCOPED_TRACE(relay);
        // A server for each pass keeps the two runs apart, so exactly one session is expected in
        // both.
        SmtpTestServer probe;
        probe.setOpenRelay(relay);
        TStringMap map = message();
        map[QStringLiteral("SMTP_PORT_NUMBER")] = QString::number(probe.port());
        // Both must be blank together; blanking one alone is refused before connecting, as the
        // test above shows.
        map[QStringLiteral("SMTP_LOGIN")] = QString();
        map[QStringLiteral("SMTP_PASSWORD")] = QString();
        EXPECT_EQ(calendar::SendEmail(map), relay ? 1 : -1);
        ASSERT_TRUE(probe.waitUntilIdle());
        const auto sessions = probe.sessions();
        ASSERT_EQ(sessions.size(), 1u);
        EXPECT_TRUE(sessions.front().authMechanisms.isEmpty());
        // A server that wants a login turns the client away before DATA, so the text of the
        // message never leaves.
        EXPECT_EQ(sessions.front().sawCommand(QStringLiteral("DATA")), relay);
    }
}

TEST_F(EmailTest, SendsTheMessageWithFooterAndAttachment) {
    // Since 31 is odd, the formula runs through all 256 byte values before repeating, starting 7,
    // 38, 69. The data therefore holds zero bytes, CR and LF, which any treatment as text would
    // damage.
    QByteArray content;
    for (int i = 0; i < 5000; ++i)
        content += static_cast<char>((i * 31 + 7) % 256);
    TStringMap map = message();
    map[QStringLiteral("ZALACZNIK")] = writeFile(QStringLiteral("zamówienie łożysk.pdf"), content);

    // ASSERT, because the checks below need a delivered message.
    ASSERT_EQ(calendar::SendEmail(map), 1);
    // The file was read while the message was built; the caller may delete it now.
    EXPECT_TRUE(QFile::remove(map[QStringLiteral("ZALACZNIK")]));

    const SmtpSession session = onlySession();
    EXPECT_EQ(session.authMechanisms.size(), 1);
    EXPECT_EQ(session.password, QStringLiteral("tajne"));
    EXPECT_EQ(session.mailFrom, QStringLiteral("ur@zaklad.pl"));
    // The envelope holds the bare address, while the "to" header checked below has it in angle
    // brackets.
    EXPECT_EQ(session.recipients, QStringList{QStringLiteral("dostawca@firma.pl")});
    ASSERT_EQ(session.messages.size(), 1u);
    const zelmtest::ReadMail mail = zelmtest::ReadMimeMessage(session.messages.front());
    EXPECT_EQ(mail.headers.at("subject"), map[QStringLiteral("TEMAT_EML")]);
    EXPECT_EQ(mail.headers.at("from"), QStringLiteral("Dział UR – Łódź <ur@zaklad.pl>"));
    EXPECT_EQ(mail.headers.at("to"), QStringLiteral("<dostawca@firma.pl>"));
    // One line feed joins text and footer. The footer comes from the table, as the map has no key
    // for it.
    EXPECT_EQ(mail.body, map[QStringLiteral("TRESC_EML")] + QLatin1Char('\n') + kFooter);
    ASSERT_TRUE(mail.hasAttachment);
    EXPECT_EQ(mail.attachmentName, QStringLiteral("zamówienie łożysk.pdf"));
    EXPECT_EQ(mail.attachmentType, QStringLiteral("application/pdf"));
    EXPECT_EQ(mail.attachmentData, content);
    EXPECT_TRUE(shown().isEmpty());
}

// Blanks around an address (typed, or stored on a contractor) are dropped, not refused; an
// empty sender is told apart from the other refusals.
TEST_F(EmailTest, AddressesGoTrimmedAndAnEmptySenderIsNamed) {
    TStringMap map = message();
    map[QStringLiteral("ADRES_EML")] = QStringLiteral("  dostawca@firma.pl ");
    // The tab at the end shows that trimming covers more than spaces.
    map[QStringLiteral("SMTP_NADAWCA_MAIL")] = QStringLiteral(" ur@zaklad.pl\t");
    ASSERT_EQ(calendar::SendEmail(map), 1);
    const SmtpSession session = onlySession();
    EXPECT_EQ(session.mailFrom, QStringLiteral("ur@zaklad.pl"));
    EXPECT_EQ(session.recipients, QStringList{QStringLiteral("dostawca@firma.pl")});

    // A sender of two spaces is answered like an empty one, so trimming comes before the check for
    // emptiness.
    for (const QString& sender : {QString(), QStringLiteral("  ")}) {
        map[QStringLiteral("SMTP_NADAWCA_MAIL")] = sender;
        EXPECT_EQ(calendar::SendEmail(map), -2);
    }
    // Still the one connection of the first send: neither refusal opened another.
    EXPECT_EQ(server.connectionCount(), 1);
}

// The footer is read from the table when the message is sent; an empty one leaves "\n".
TEST_F(EmailTest, EmptyFooterLeavesTheLineFeed) {
    const TStringMap map = message();
    core::RunSql(QStringLiteral("update konfiguracja set smtp_stopka = ''"));
    ASSERT_EQ(calendar::SendEmail(map), 1);
    const SmtpSession session = onlySession();
    ASSERT_EQ(session.messages.size(), 1u);
    const zelmtest::ReadMail mail = zelmtest::ReadMimeMessage(session.messages.front());
    EXPECT_EQ(mail.body, QStringLiteral("Dzień dobry,\nproszę o ofertę.\n"));
    EXPECT_FALSE(mail.hasAttachment);
}

// The settings and the footer not read (another program's lock, a damaged page of the
// settings) are no blank ones: the read throws, the map is left as it was, no message goes
// and nothing is shown here (the caller tells the cause).
TEST_F(EmailTest, SettingsOrFooterNotReadSendNothing) {
    // Built while the table can still be read; message() calls LoadSmtpSettings and would itself
    // throw once a fault is on.
    const TStringMap map = message();
    platform::db::Connection other;
    for (const zelmtest::DatabaseFault& c : zelmtest::LockedAndDamagedFaults(
             dm->ADOConnection, other, home.file(QStringLiteral("db/maszyny.mdb")),
             "KONFIGURACJA")) {
        platform::db::forgetBusyWait();
        // An entry of its own tells a map left alone from one that was cleared or partly filled.
        TStringMap loaded{{QStringLiteral("TEMAT_EML"), QStringLiteral("zostaje")}};
        const TStringMap untouched = loaded;
        c.fault();
        EXPECT_THROW(calendar::LoadSmtpSettings(&loaded), platform::db::DbError) << c.what;
        // This map already holds the settings, so the read that fails here is the one for the
        // footer.
        EXPECT_THROW(calendar::SendEmail(map), platform::db::DbError) << c.what;
        // The fault is lifted before the next one is set up, so the causes do not overlap.
        c.cure();
        EXPECT_EQ(loaded, untouched) << c.what;
    }
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('|')).toStdString();
}

TEST_F(EmailTest, RefusedLoginOrRecipientSendsNoData) {
    // Exactly one refusal is switched on in each pass. With the login refused the client stops
    // before RCPT; with the recipient refused RCPT is seen, but DATA still is not.
    for (const bool refuseLogin : {true, false}) {
        SmtpTestServer refusing;
        refusing.setRefuseLogin(refuseLogin);
        refusing.setRefuseRecipient(!refuseLogin);
        TStringMap map = message();
        map[QStringLiteral("SMTP_PORT_NUMBER")] = QString::number(refusing.port());
        EXPECT_EQ(calendar::SendEmail(map), -1);
        ASSERT_TRUE(refusing.waitUntilIdle());
        const auto sessions = refusing.sessions();
        ASSERT_EQ(sessions.size(), 1u);
        EXPECT_EQ(sessions.front().refusedLogins, refuseLogin ? 1 : 0);
        EXPECT_EQ(sessions.front().sawCommand(QStringLiteral("RCPT")), !refuseLogin);
        EXPECT_FALSE(sessions.front().sawCommand(QStringLiteral("DATA")));
        EXPECT_TRUE(sessions.front().messages.empty());
    }
}

TEST_F(EmailTest, ClosedPortFailsWithinTheConnectTimeout) {
    quint16 closedPort = 0;
    {
        // The server takes a port and gives it up at the end of the block, which leaves a number
        // that nothing is expected to listen on.
        SmtpTestServer gone;
        closedPort = gone.port();
    }
    TStringMap map = message();
    map[QStringLiteral("SMTP_PORT_NUMBER")] = QString::number(closedPort);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(calendar::SendEmail(map), -1);
    // elapsed() counts milliseconds, so the send has to give up in under 10 seconds.
    EXPECT_LT(timer.elapsed(), 10000);
}

TEST_F(EmailTest, ConnectionTestLogsInWithoutSending) {
    struct Case {
        const char* name;
        const char* key;
        QString value;
        int result;
        int connections;
        // Empty also when a session took place but no AUTH was tried; false means it was tried and
        // failed.
        std::optional<bool> authenticated;  // of the one session, when there is one
    };
    // Unlike SendEmail, the test does not refuse half a login up front: an empty password still
    // connects and fails at AUTH. With TLS demanded the session ends before AUTH, so the password
    // is not sent.
    const Case cases[] = {
        {"good login", nullptr, QString(), 1, 1, true},
        {"bad password", "_SMTP_PASSWORD", QStringLiteral("zle"), -1, 1, false},
        {"port not a number", "_SMTP_PORT_NUMBER", QStringLiteral("abc"), -1, 0, std::nullopt},
        {"empty port", "_SMTP_PORT_NUMBER", QString(), -1, 0, std::nullopt},
        {"empty server", "_SMTP_SERVER", QString(), -1, 0, std::nullopt},
        // Tried with what is there: no login logs in with none, an empty password is the
        // server's to refuse.
        {"empty login", "_SMTP_LOGIN", QString(), 1, 1, std::nullopt},
        {"empty password", "_SMTP_PASSWORD", QString(), -1, 1, false},
        {"TLS required", "_SMTP_SECURE_CONNECTION", QStringLiteral("2"), -1, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpTestServer probe;
        TStringMap map = testSettings();
        // Set before the case's own key, so that the cases which spoil the port overwrite it.
        map[QStringLiteral("_SMTP_PORT_NUMBER")] = QString::number(probe.port());
        if (c.key)
            map[QString::fromLatin1(c.key)] = c.value;
        EXPECT_EQ(calendar::TestSmtpConnection(&map), c.result);
        ASSERT_TRUE(probe.waitUntilIdle());
        const auto sessions = probe.sessions();
        ASSERT_EQ(static_cast<int>(sessions.size()), c.connections);
        if (sessions.empty())
            continue;
        const SmtpSession& session = sessions.front();
        // MAIL would begin a message; the connection test must stop short of it.
        EXPECT_FALSE(session.sawCommand(QStringLiteral("MAIL")));
        EXPECT_EQ(session.authMechanisms.size(), c.authenticated ? 1 : 0);
        if (c.authenticated) {
            EXPECT_EQ(session.authenticated, *c.authenticated);
        }
        // QUIT is seen after a successful test only; the failing cases that got a session end
        // without it.
        EXPECT_EQ(session.sawCommand(QStringLiteral("QUIT")), c.result == 1);
    }
    EXPECT_TRUE(shown().isEmpty());
}

}  // namespace
