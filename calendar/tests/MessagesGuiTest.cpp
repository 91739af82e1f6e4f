/*
 * Drives the e-mail editor, the user message editor and the lists of both against a test database
 * and a local SMTP server. A test queues a script with emailEditor, messageEditor or chooseFile
 * and then triggers the action that opens the dialog; the script works the widgets and has to
 * close the dialog, or the call that opened it does not return. SetUp writes the port of the
 * server into the row of konfiguracja, so the settings a send uses lead to this machine. Outcomes
 * are checked in the tables emaile and wiadomosci, in the alerts recorded by the fixture and in
 * the mail the server received.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <functional>
#include <set>

#include "calendar/CalendarRegistration.h"
#include "calendar/ufmEmlLst.h"
#include "calendar/ufmWdmMain.h"
#include "calendar/ufmWiadomosci.h"
#include "calendar/ufrEmlEdc.h"
#include "calendar/ufrWdmEdc.h"
#include "core/DatabaseBusy.h"
#include "core/UserSession.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "platform/controls/XEdit.h"
#include "platform/db/BusyFailures.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/MimeReader.h"
#include "tests/support/ShellTestFixture.h"
#include "tests/support/SmtpTestServer.h"

namespace messagesguitest {
namespace {

using calendar::TfmEmlLst;
using calendar::TfmWdmMain;
using calendar::TfrEmlEdc;
using calendar::TfrWdmEdc;

// The blanks at both ends belong to the text shown: the string list's contains() compares whole
// entries, so a trimmed copy would not be found.
const QString kSent = QStringLiteral(" Wiadomość wysłana poprawnie. ");
// The two literals join into one string, which is why the first ends with a space; the result is
// compared whole with the alert.
const QString kSendFailed = QStringLiteral(
    " Nie udało się wysłać wiadomości. Proszę sprawdzić ustawienia serwera poczty w "
    "konfiguracji programu.");

// GoogleTest builds a fresh fixture object for each test, so the database rows, alerts and server
// counters of one test do not have to be cleaned for the next.
class MessagesGuiTest : public shelltest::ShellTest {
protected:
    // The base SetUp has to come first, because makeForm() and db() work on what it prepares. The
    // settings are changed by an update, so it relies on konfiguracja already holding a row; on an
    // empty table the statement would change nothing and the sends would find no server.
    void SetUp() override {
        ShellTest::SetUp();
        makeForm();
        form->PrepareWindow();
        form->RightsText = QStringLiteral("7");
        // The session is filled in directly, without a login. Its second field is the user's id,
        // and the tests find it again as id_uzt_eml of a stored e-mail and fk_uzt_nad of a
        // message, both 1.
        core::UserSession() = {QStringLiteral("ADMINISTRATOR"), QStringLiteral("1"), true};
        calendar::RegisterCalendar();
        // The port is known only at run time and goes in as %1. The sender name set here is what
        // the editor shows in edNadawca and saves as nazwa_nadawcy_eml, so changing it breaks
        // those expectations.
        db().execute(QStringLiteral("update konfiguracja set smtp_server = '127.0.0.1', "
                                    "smtp_login = 'jan', smtp_password = 'tajne', "
                                    "smtp_port_number = %1, smtp_secure_connection = 0, "
                                    "smtp_nadawca_nazwa = 'Dział UR', "
                                    "smtp_nadawca_mail = 'ur@zaklad.pl', smtp_stopka = ''")
                         .arg(server.port()));
    }

    // RegisterCalendar puts the modules in a registry that outlives the fixture, so they are taken
    // out again before the base takes the rest down.
    void TearDown() override {
        core::UnregisterModule(400);
        core::UnregisterModule(2300);
        ShellTest::TearDown();
    }

    // Queues the script of the next e-mail editor.
    void emailEditor(const std::function<void(TfrEmlEdc&)>& script) {
        // The script is captured by copy, since the dialog opens after this helper has returned.
        // What the script itself captures by reference must live until the dialog has closed.
        dialogs.next([script](QDialog* d) {
            auto* e = qobject_cast<TfrEmlEdc*>(d);
            // ASSERT returns from this lambda only: with a dialog of another class the script is
            // skipped and the test is marked failed, but the test body goes on.
            ASSERT_NE(e, nullptr);
            script(*e);
        });
    }
    // Works as emailEditor does, for the editor of messages between users.
    void messageEditor(const std::function<void(TfrWdmEdc&)>& script) {
        dialogs.next([script](QDialog* d) {
            auto* e = qobject_cast<TfrWdmEdc*>(d);
            ASSERT_NE(e, nullptr);
            script(*e);
        });
    }
    // Queues the file-open dialog choosing path.
    void chooseFile(const QString& path) {
        // The path is copied into the lambda because the dialog opens later. The script works on
        // Qt's own widget dialog, whose name field carries the object name fileNameEdit; a native
        // system dialog has no such child and would fail the check below.
        dialogs.next([path](QDialog* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(files, nullptr);
            // The folder is set on the dialog and only the bare name goes into the field, so the
            // name is resolved against that folder.
            files->setDirectory(QFileInfo(path).absolutePath());
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QFileInfo(path).fileName());
            // QFileDialog declares accept() protected while QDialog has it public, hence the cast.
            // The call is virtual, so the file dialog's own version with its checks still runs.
            static_cast<QDialog*>(files)->accept();
        });
    }
    // EXPECT is used because ASSERT needs a function returning void. The QFile closes on leaving
    // the function, so the content is on disk before the caller opens the path.
    QString writeFile(const QString& name, const QByteArray& content) {
        const QString path = home.file(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    // Gives the first column of the first row as raw bytes. No row, a NULL and an empty value all
    // come back as an empty array, so a test that must tell them apart asks for the length or the
    // count in SQL.
    QByteArray blob(const QString& sql) {
        const auto rows = db().select(sql);
        return rows.rows.empty() ? QByteArray() : rows.rows.front().front().toByteArray();
    }
    // The ids listed by a list frame, in ascending order.
    static std::set<int> listed(const TxfmLst* list, const QString& key) {
        // A set drops duplicates, so a row listed twice would go unnoticed here; where that
        // matters the caller also compares RecordCount(). Rows of qMain are counted from 0.
        std::set<int> ids;
        for (int row = 0; row < list->qMain->RecordCount(); ++row)
            ids.insert(list->qMain->Text(row, key).toInt());
        return ids;
    }
    // The folder is a macro given by the build. mkpath also succeeds when the folder exists, and a
    // picture that cannot be saved fails the test.
    static void screenshot(QWidget* widget, const QString& name) {
        const QString folder = QStringLiteral(ZELM_SCREENSHOT_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(widget->grab().save(folder + QLatin1Char('/') + name));
    }

    // Being a member, the server already exists when SetUp asks for its port, and its connection
    // count starts at zero in each test.
    zelmtest::SmtpTestServer server;
};

TEST_F(MessagesGuiTest, NewEmailWithAttachmentSentAtOnceIsStoredOnceAsSent) {
    const QByteArray content("%PDF-1.4\n\x00\x01\x02 oferta", 22);
    // The name has a space and Polish letters so that its encoding in the mail headers is put to
    // the test as well; it is compared after decoding further down.
    const QString file = writeFile(QStringLiteral("oferta łożysk.pdf"), content);
    auto* list = Interface::FrameSimple<TfmEmlLst>(nullptr, form.get());
    // The mail list offers no export.
    EXPECT_TRUE(list->sbExcel->isHidden());
    // This only queues the script; it runs during the click on sbDodaj below. The references it
    // captures are safe to use there because the test is still inside that click.
    emailEditor([&](TfrEmlEdc& e) {
        EXPECT_TRUE(e.sbDodajZal->isVisible());
        EXPECT_FALSE(e.sbUsun->isVisible());
        e.edTemat->setText(QStringLiteral("Oferta"));
        e.edEmail->setText(QStringLiteral("dostawca@firma.pl"));
        e.meTresc->setPlainText(QStringLiteral("Dzień dobry,\nw załączeniu oferta."));
        // The file dialog's script is queued from within the editor's script, just before the
        // click that opens the dialog, so that the scripts are taken in the order the dialogs
        // appear.
        chooseFile(file);
        e.sbDodajZal->click();
        EXPECT_EQ(e.laZalacznik->text(), QStringLiteral("oferta łożysk.pdf"));
        // With a file attached the add button gives way to the remove and save buttons, so a
        // second file cannot be added beside the first.
        EXPECT_FALSE(e.sbDodajZal->isVisible());
        EXPECT_TRUE(e.sbUsun->isVisible() && e.sbZapisz->isVisible());
        screenshot(&e, QStringLiteral("email-editor.png"));
        // One click sends, stores and closes: no sbOK follows, yet the row is found below with
        // status 1.
        e.SpeedButton1->click();
    });
    // Returns once the editor is closed, so the checks after it see the final state.
    list->sbDodaj->click();

    EXPECT_TRUE(alertTexts().contains(kSent)) << alertTexts().join(QLatin1Char('\n')).toStdString();
    // Sending and saving happen in one step, and a count of 1 shows that they did not each insert
    // a row.
    ASSERT_EQ(one(QStringLiteral("select count(*) from emaile")), QStringLiteral("1"));
    // Joining the columns with || also guards against NULL: in SQL one NULL operand makes the
    // whole result NULL, and the comparison fails.
    EXPECT_EQ(one(QStringLiteral("select status_eml || '|' || temat_eml || '|' || adres_eml || "
                                 "'|' || zalacznik_nazwa_eml || '|' || zalacznik_rozmiar_eml || "
                                 "'|' || id_uzt_eml from emaile")),
              QStringLiteral("1|Oferta|dostawca@firma.pl|oferta łożysk.pdf|22|1"));
    EXPECT_EQ(blob(QStringLiteral("select zalacznik_eml from emaile")), content);
    EXPECT_EQ(listed(list, QStringLiteral("ID_EML")).size(), 1u);
    EXPECT_EQ(list->qMain->Text(0, QStringLiteral("STATUS_TXT")), QStringLiteral("Wysłany"));

    // The server may still be finishing the conversation when the send has returned, so its
    // sessions are read only after it is idle.
    ASSERT_TRUE(server.waitUntilIdle());
    const auto sessions = server.sessions();
    ASSERT_EQ(sessions.size(), 1u);
    ASSERT_EQ(sessions.front().messages.size(), 1u);
    // The raw mail is parsed again, which checks what a recipient would decode and not merely what
    // the program meant to send.
    const zelmtest::ReadMail mail = zelmtest::ReadMimeMessage(sessions.front().messages.front());
    EXPECT_EQ(mail.attachmentName, QStringLiteral("oferta łożysk.pdf"));
    EXPECT_EQ(mail.attachmentData, content);
    delete list;
}

TEST_F(MessagesGuiTest, BlankAddressAndRefusedSendLeaveTheEditorOpenAndNothingSaved) {
    // Set before the blank address is tried, so the first alert can be told apart from a refusal
    // by the server: no connection has been made at that point.
    server.setRefuseRecipient(true);
    emailEditor([&](TfrEmlEdc& e) {
        e.edTemat->setText(QStringLiteral("Pilne"));
        // Three spaces rather than an empty text: a check for emptiness without trimming would let
        // them through to the server.
        e.edEmail->setText(QStringLiteral("   "));
        e.SpeedButton1->click();
        ASSERT_FALSE(alerts.empty());
        EXPECT_EQ(alerts.back().text, QStringLiteral("Nie wpisano adresu e-mail"));
        EXPECT_EQ(alerts.back().kind, core::AlertWarning);
        EXPECT_EQ(server.connectionCount(), 0);

        e.edEmail->setText(QStringLiteral("nikt@firma.pl"));
        e.SpeedButton1->click();
        EXPECT_EQ(alerts.back().text, kSendFailed);
        EXPECT_EQ(alerts.back().kind, core::AlertInfo);
        EXPECT_TRUE(e.isVisible());
        // A refused send leaves no row at all, not even an unsent one; the text lives on only in
        // the open editor.
        EXPECT_EQ(one(QStringLiteral("select count(*) from emaile")), QStringLiteral("0"));
        e.sbAnuluj->click();
    });
    // Id 0 opens the editor for a new e-mail and runs the script queued above. The result 0 is
    // that of a cancelled editor, while a saved one returns the id of its row.
    EXPECT_EQ(Interface::EdcSimple<TfrEmlEdc>(QStringLiteral("0"), nullptr, form.get()), 0);
    EXPECT_EQ(one(QStringLiteral("select count(*) from emaile")), QStringLiteral("0"));
}

TEST_F(MessagesGuiTest, SentMessageAsksBeforeResendAndRemovedAttachmentIsCleared) {
    // The attachment is bound as a byte array, so it is stored as a blob and needs no quoting. The
    // size 10 in the statement is the length of 'stare dane'.
    platform::db::Params p;
    p.insert(QStringLiteral(":B"), QByteArray("stare dane"));
    db().execute(QStringLiteral("insert into emaile (adres_eml, temat_eml, tresc_eml, status_eml, "
                                "zalacznik_eml, zalacznik_nazwa_eml, zalacznik_rozmiar_eml) "
                                "values ('a@b.pl', 'Raport', 'treść', 1, :B, "
                                "'../../raport.txt', 10)"),
                 p);
    const QString id = QString::number(db().lastInsertId());
    // The answer the fixture gives to question boxes; with No the second send must stop at the
    // question.
    alertAnswer = core::AlertNo;
    emailEditor([&](TfrEmlEdc& e) {
        // Only the name of the stored file is used in the temporary folder.
        EXPECT_EQ(e.laZalacznik->text(), QStringLiteral("raport.txt"));
        // Taken literally, the stored '../../raport.txt' would lead two folders above the
        // temporary one, so both the name and the folder of the resulting path are checked.
        EXPECT_EQ(QFileInfo(e.AttachmentPath()).fileName(), QStringLiteral("raport.txt"));
        EXPECT_EQ(QFileInfo(e.AttachmentPath()).absoluteDir(), QDir(core::TempPath()));
        e.SpeedButton1->click();
        ASSERT_FALSE(alerts.empty());
        EXPECT_EQ(alerts.back().kind, core::AlertQuestion);
        EXPECT_EQ(alerts.back().text,
                  QStringLiteral("Wiadomość była już wysłana. Czy mimo to wysłać ją ponownie? "));
        // The question comes before the connection is opened, so declining it costs the server
        // nothing.
        EXPECT_EQ(server.connectionCount(), 0);
        EXPECT_TRUE(e.isVisible());

        // Removal changes only the editor; the row is changed by the click on sbOK that follows.
        e.sbUsun->click();
        EXPECT_TRUE(e.laZalacznik->text().isEmpty());
        EXPECT_TRUE(e.sbDodajZal->isVisible());
        e.sbOK->click();
    });
    EXPECT_EQ(Interface::EdcSimple<TfrEmlEdc>(id, nullptr, form.get()), id.toInt());
    // coalesce tells NULL from an empty blob, as length() gives NULL for the one and 0 for the
    // other. The expected -1||0|1 reads: content NULL, name empty, size 0, and the status still 1
    // although the attachment is gone.
    EXPECT_EQ(one(QStringLiteral("select coalesce(length(zalacznik_eml), -1) || '|' || "
                                 "zalacznik_nazwa_eml || '|' || zalacznik_rozmiar_eml || '|' || "
                                 "status_eml from emaile")),
              QStringLiteral("-1||0|1"));
}

// Whether a stored message was sent and the server's settings are read before a send: under
// another program's lock and over a damaged page of the messages or of the settings that is
// neither a message never sent (sent again without the question) nor blank settings ("check
// the settings"): the one failure told once, nothing sent, nothing written.
TEST_F(MessagesGuiTest, ASendWhoseChecksAreNotReadSendsNothing) {
    db().execute(
        QStringLiteral("insert into emaile (adres_eml, temat_eml, tresc_eml, status_eml) "
                       "values ('a@b.pl', 'Raport', 'treść', 1)"));
    const QString id = QString::number(db().lastInsertId());
    // Declared outside the loops because the faults take it by reference and use it in each pass.
    platform::db::Connection other;
    for (const char* table : {"EMAILE", "KONFIGURACJA"}) {
        for (const zelmtest::DatabaseFault& c : zelmtest::LockedAndDamagedFaults(
                 db(), other, home.file(QStringLiteral("db/maszyny.mdb")), table)) {
            const std::string what = std::string(table) + " " + c.what;
            emailEditor([&](TfrEmlEdc& e) {
                // The list of shown texts grows over the passes, so its present length is kept and
                // only what comes after it is judged.
                const qsizetype shownBefore = shown().size();
                // Called before each fault so that a wait on an earlier lock does not influence
                // this pass.
                platform::db::forgetBusyWait();
                // A running count for this thread, so the difference is taken. Exactly 1 is
                // expected: a send that went on to another read after the first failure would give
                // 2.
                const int before = platform::db::failuresOnThisThread();
                c.fault();
                e.SpeedButton1->click();
                const int failures = platform::db::failuresOnThisThread() - before;
                // The cure comes before the checks, because a failing ASSERT leaves the lambda and
                // would leave the fault in place for the closing editor and the next pass.
                c.cure();
                EXPECT_EQ(failures, 1) << what;
                const QStringList told = shown().mid(shownBefore);
                ASSERT_EQ(told.size(), 1) << what << ": " << told.join(" / ").toStdString();
                EXPECT_TRUE(told[0].contains(c.phrase)) << what << ": " << told[0].toStdString();
                EXPECT_EQ(server.connectionCount(), 0) << what;
                EXPECT_TRUE(e.isVisible()) << what;
                e.sbAnuluj->click();
            });
            Interface::EdcSimple<TfrEmlEdc>(id, nullptr, form.get());
        }
    }
}

TEST_F(MessagesGuiTest, ComposeEmailPresets) {
    db().execute(
        QStringLiteral("insert into kontrahenci (id_knt, kod_knt, nazwa_knt, email_knt) "
                       "values (5, 'K-5', 'Dostawca', 'biuro@dostawca.pl')"));
    // Contractor 1 is given an address on purpose: the empty field expected below then shows that
    // this contractor is passed over, not that it has no address to offer.
    db().execute(
        QStringLiteral("update kontrahenci set email_knt = 'zastepczy@x.pl' "
                       "where id_knt = 1"));
    const QString existing = writeFile(QStringLiteral("zamowienie.pdf"), "zam");
    struct Case {
        const char* name;
        QString address;
        QString contractor;
        QString attachment;
        QString expectedAddress;
        QString expectedAttachment;
    };
    // An empty field in a case means that its key is left out of the arguments, not that it is
    // passed empty. The missing attachment is a path no test has written, and the editor must open
    // without it.
    const Case cases[] = {
        {"contractor's address", QString(), QStringLiteral("5"), QString(),
         QStringLiteral("biuro@dostawca.pl"), QString()},
        {"given address wins", QStringLiteral("inny@x.pl"), QStringLiteral("5"), QString(),
         QStringLiteral("inny@x.pl"), QString()},
        {"placeholder contractor", QString(), QStringLiteral("1"), QString(), QString(), QString()},
        {"missing attachment", QString(), QString(), home.file(QStringLiteral("brak.pdf")),
         QString(), QString()},
        {"existing attachment", QString(), QString(), existing, QString(),
         QStringLiteral("zamowienie.pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::TStringMap args{{QStringLiteral("TEMAT_EML"), QStringLiteral("Zamówienie 7")},
                              {QStringLiteral("TRESC_EML"), QStringLiteral("Proszę o towar")}};
        if (!c.address.isEmpty())
            args[QStringLiteral("ADRES_EML")] = c.address;
        if (!c.contractor.isEmpty())
            args[QStringLiteral("ID_KNT_EML")] = c.contractor;
        if (!c.attachment.isEmpty())
            args[QStringLiteral("ZALACZNIK")] = c.attachment;
        emailEditor([&](TfrEmlEdc& e) {
            EXPECT_EQ(e.edEmail->text(), c.expectedAddress);
            EXPECT_EQ(e.edTemat->text(), QStringLiteral("Zamówienie 7"));
            EXPECT_EQ(e.meTresc->toPlainText(), QStringLiteral("Proszę o towar"));
            EXPECT_EQ(e.edNadawca->text(), QStringLiteral("Dział UR"));
            EXPECT_EQ(e.laZalacznik->text(), c.expectedAttachment);
            // The add button is visible exactly when no file name is shown, whether none was asked
            // for or the file was not found.
            EXPECT_EQ(e.sbDodajZal->isVisible(), c.expectedAttachment.isEmpty());
            e.sbAnuluj->click();
        });
        EXPECT_EQ(core::ModuleServices().calendar.ComposeEmail(args), 0);
    }
    // Without the settings row nothing opens.
    db().execute(QStringLiteral("delete from konfiguracja"));
    // The result is the same 0 that a cancelled editor gives, so a caller cannot tell the two
    // apart by it.
    EXPECT_EQ(core::ModuleServices().calendar.ComposeEmail(
                  {{QStringLiteral("TEMAT_EML"), QStringLiteral("x")}}),
              0);
}

TEST_F(MessagesGuiTest, MessageToAnotherUserCountsAsUnreadUntilMarkedRead) {
    const int anna =
        addUser(QStringLiteral("ANNA"), QStringLiteral("Anna-Haslo1"), QStringLiteral("7"));
    // addUser runs first, as an argument, and its id goes into the update. The flag uses -1 for
    // true, as przeczytano does, and a user carrying it must not be offered as a recipient.
    db().execute(
        QStringLiteral("update uzytkownicy set systemowy = -1 where id_uzy = %1")
            .arg(addUser(QStringLiteral("SYSTEM2"), QStringLiteral("Sys-Haslo1"), QString())));
    auto* list = Interface::FrameSimple<TfmWdmMain>(nullptr, form.get());
    messageEditor([&](TfrWdmEdc& e) {
        QStringList offered;
        for (int i = 0; i < e.cbOdbiorca->count(); ++i)
            offered << e.cbOdbiorca->itemText(i);
        EXPECT_TRUE(offered.contains(QStringLiteral("ANNA")));
        EXPECT_TRUE(offered.contains(QStringLiteral("ADMINISTRATOR")));
        EXPECT_FALSE(offered.contains(QStringLiteral("SYSTEM2")));
        e.edTytul->setText(QStringLiteral("Przegląd"));
        e.meTresc->setPlainText(QStringLiteral("Proszę sprawdzić tokarkę."));
        // The first click comes with no recipient chosen: it must warn and keep the editor open,
        // so that the same script can choose one and click again.
        e.sbOK->click();
        ASSERT_FALSE(alerts.empty());
        EXPECT_EQ(alerts.back().text, QStringLiteral("Nie wybrano adresata wiadomosci!"));
        EXPECT_TRUE(e.isVisible());
        e.cbOdbiorca->setCurrentIndex(e.cbOdbiorca->findText(QStringLiteral("ANNA")));
        e.sbOK->click();
    });
    list->sbDodaj->click();
    // Reads as title, sender 1 from the session, recipient Anna's id, and 0 for not yet read.
    EXPECT_EQ(one(QStringLiteral("select tytul || '|' || fk_uzt_nad || '|' || fk_uzt_odb || '|' "
                                 "|| przeczytano from wiadomosci")),
              QStringLiteral("Przegląd|1|%1|0").arg(anna));
    EXPECT_EQ(listed(list, QStringLiteral("ID")).size(), 1u);
    delete list;

    // A login through the shell, unlike the session set in SetUp, because the unread count on the
    // main form's button is checked for the user who logs in.
    ASSERT_TRUE(loginAs(QStringLiteral("ANNA"), QStringLiteral("Anna-Haslo1")));
    EXPECT_EQ(form->MessagesButton->text(), QStringLiteral("Wiadomości\n (1)"));
    EXPECT_TRUE(form->MessagesButton->font().bold());

    form->WczytajModul(2300);
    auto* module = qobject_cast<calendar::TfmWiadomosci*>(form->CurrentModule);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->apcMain->currentWidget(), module->tsWdm);
    ASSERT_NE(module->fmEml, nullptr);
    TfmWdmMain* messages = module->fmWdm;
    ASSERT_EQ(messages->qMain->RecordCount(), 1);
    messageEditor([&](TfrWdmEdc& e) {
        EXPECT_EQ(e.edTytul->text(), QStringLiteral("Przegląd"));
        EXPECT_EQ(e.cbOdbiorca->currentText(), QStringLiteral("ANNA"));
        EXPECT_FALSE(e.ckStatus->isChecked());
        // Saving the tick marks the message read, and the count on the button has to follow at
        // once, without another login. At zero the bracketed number disappears altogether.
        e.ckStatus->setChecked(true);
        e.sbOK->click();
    });
    messages->sbEdytuj->click();
    EXPECT_EQ(form->MessagesButton->text(), QStringLiteral("Wiadomości"));
    // Anna saves the message here, but its sender must stay user 1; an editor writing the current
    // user on each save would put her id in.
    EXPECT_EQ(one(QStringLiteral("select fk_uzt_nad from wiadomosci")), QStringLiteral("1"));
}

// Opened while another workstation holds the database: the module does not open and the
// clerk reads the busy sentence alone, as for the other modules (the unread count on the
// button, read first, tells nothing of its own).
TEST_F(MessagesGuiTest, UnderAnotherWorkstationsLockTheModuleShowsTheBusySentenceAlone) {
    platform::db::Connection other;
    const zelmtest::DatabaseFault locked =
        zelmtest::LockedFault(db(), other, home.file(QStringLiteral("db/maszyny.mdb")));
    locked.fault();
    platform::db::forgetBusyWait();
    form->WczytajModul(2300);
    // Lets work that the opening left to the event loop run now, so that a late second message
    // would be caught by the comparisons below.
    QCoreApplication::processEvents();
    EXPECT_EQ(qobject_cast<calendar::TfmWiadomosci*>(form->CurrentModule), nullptr);
    // Compared with a list of one entry, so a repeated busy sentence fails as well as a different
    // text. The other two channels of the fixture must stay empty.
    EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join(QLatin1Char('/')).toStdString();
    locked.cure();
}

TEST_F(MessagesGuiTest, BoxesNarrowTheMessagesShown) {
    const int anna =
        addUser(QStringLiteral("ANNA"), QStringLiteral("Anna-Haslo1"), QStringLiteral("7"));
    const int bob =
        addUser(QStringLiteral("BOB"), QStringLiteral("Bob-Haslo1"), QStringLiteral("7"));
    // Inserts a message and returns its id; read is stored as -1 and unread as 0. The numbered
    // arguments are filled from the lowest up, so the order of the arg calls matters.
    auto message = [&](int from, int to, bool read) {
        db().execute(QStringLiteral("insert into wiadomosci (tytul, fk_uzt_nad, fk_uzt_odb, "
                                    "przeczytano) values ('t', %1, %2, %3)")
                         .arg(from)
                         .arg(to)
                         .arg(read ? -1 : 0));
        return static_cast<int>(db().lastInsertId());
    };
    const int receivedUnread = message(1, anna, false);
    const int receivedRead = message(1, anna, true);
    const int sentUnread = message(anna, 1, false);
    const int sentRead = message(anna, bob, true);
    const int toHerself = message(anna, anna, false);
    message(1, bob, false);  // not hers
    core::UserSession() = {QStringLiteral("ANNA"), QString::number(anna), false};
    // The boxes refresh the list while it is shown.
    auto* list = Interface::FrameSimple<TfmWdmMain>(nullptr, nullptr);
    list->show();
    struct Case {
        bool onlyNew;
        bool onlyReceived;
        std::set<int> shown;
    };
    // The message from user 1 to Bob belongs in none of the sets. Of the other five, the box for
    // received ones drops the two Anna sent to others, while the message to herself stays. The box
    // for new ones keeps sentUnread, although it is its recipient who has not read it.
    const Case cases[] = {
        {false, false, {receivedUnread, receivedRead, sentUnread, sentRead, toHerself}},
        {false, true, {receivedUnread, receivedRead, toHerself}},
        {true, false, {receivedUnread, sentUnread, toHerself}},
        {true, true, {receivedUnread, toHerself}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.onlyNew) + "/" + std::to_string(c.onlyReceived));
        // Clicked rather than set, since clicked() is emitted by a click and not by setChecked().
        // A box already in the wanted state is left alone, because a click would flip it.
        for (const auto& [box, ticked] :
             {std::pair{list->ckNowe, c.onlyNew}, std::pair{list->ckOdebrane, c.onlyReceived}}) {
            if (box->isChecked() != ticked)
                box->click();
        }
        EXPECT_EQ(listed(list, QStringLiteral("ID")), c.shown);
        // Catches what the set hides: the message to herself matches both as sent and as received
        // and must still appear once.
        EXPECT_EQ(list->qMain->RecordCount(), static_cast<int>(c.shown.size()));
    }
    // Counts receivedUnread and toHerself; sentUnread waits for another user and does not count
    // for her.
    EXPECT_EQ(calendar::CountUnreadMessages(), 2);

    // Unread messages to her are the bold rows.
    list->ckNowe->click();
    // The last case left both boxes ticked, so one click on each clears them and brings back the
    // five rows.
    list->ckOdebrane->click();
    std::set<int> bold;
    for (int row = 0; row < list->qMain->RecordCount(); ++row) {
        if (list->IsUnreadReceived(row))
            bold.insert(list->qMain->Text(row, QStringLiteral("ID")).toInt());
    }
    EXPECT_EQ(bold, (std::set<int>{receivedUnread, toHerself}));
    list->resize(900, 300);
    screenshot(list, QStringLiteral("messages-list.png"));
    delete list;
}

TEST_F(MessagesGuiTest, ContractorChoiceAndAttachmentCopy) {
    db().execute(
        QStringLiteral("insert into kontrahenci (id_knt, kod_knt, nazwa_knt, email_knt) "
                       "values (7, 'K-7', 'Hurtownia', 'hurt@firma.pl')"));
    core::TStringMap asked;
    // Stands in for the contractor list and answers as if contractor 7 had been picked. The
    // parameters are copied out, to be looked at after the call.
    core::ModuleServices().contractors.ContractorList = [&](core::TStringMap* params, QWidget*) {
        asked = *params;
        return 7;
    };
    const QString file = writeFile(QStringLiteral("cennik.csv"), "a;b\n1;2\n");
    const QString copy = home.file(QStringLiteral("kopia.csv"));
    core::TStringMap args{{QStringLiteral("TEMAT_EML"), QStringLiteral("Cennik")},
                          {QStringLiteral("TRESC_EML"), QString()},
                          {QStringLiteral("ZALACZNIK"), file}};
    emailEditor([&](TfrEmlEdc& e) {
        e.LMDDockButton1->click();
        EXPECT_EQ(core::PeekMapValue(&asked, QStringLiteral("_@TITLE#")),
                  QStringLiteral(" Wybierz kontahenta "));
        EXPECT_EQ(e.edEmail->text(), QStringLiteral("hurt@firma.pl"));
        // Written out here because chooseFile does not look at the mode, and this dialog has to be
        // one for saving.
        dialogs.next([&](QDialog* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
            files->setDirectory(QFileInfo(copy).absolutePath());
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QFileInfo(copy).fileName());
            static_cast<QDialog*>(files)->accept();
        });
        e.sbZapisz->click();
        // Saving without sending: the row gets status 0 and the server sees no connection.
        e.sbOK->click();
    });
    const int id = core::ModuleServices().calendar.ComposeEmail(args);
    EXPECT_GT(id, 0);
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("a;b\n1;2\n"));
    EXPECT_EQ(one(QStringLiteral("select id_knt_eml || '|' || adres_eml || '|' || status_eml || "
                                 "'|' || zalacznik_nazwa_eml || '|' || nazwa_nadawcy_eml "
                                 "from emaile")),
              QStringLiteral("7|hurt@firma.pl|0|cennik.csv|Dział UR"));
    EXPECT_EQ(server.connectionCount(), 0);
}

// A stored attachment that cannot be written out is not shown, and saving keeps it.
TEST_F(MessagesGuiTest, AttachmentThatCannotBeWrittenOutStaysInTheRow) {
    // The process id keeps runs that share the temporary folder from meeting on the same name.
    const QString name =
        QStringLiteral("zablokowany-%1.bin").arg(QCoreApplication::applicationPid());
    // The name is appended without a separator, so this relies on TempPath() ending with one.
    const QString blocker = core::TempPath() + name;
    ASSERT_TRUE(QDir().mkpath(blocker));  // a folder where the file would go
    platform::db::Params p;
    p.insert(QStringLiteral(":B"), QByteArray("dane"));
    p.insert(QStringLiteral(":N"), name);
    db().execute(QStringLiteral("insert into emaile (adres_eml, temat_eml, status_eml, "
                                "zalacznik_eml, zalacznik_nazwa_eml, zalacznik_rozmiar_eml) "
                                "values ('a@b.pl', 'Stary', 0, :B, :N, 4)"),
                 p);
    const QString id = QString::number(db().lastInsertId());
    // An empty label has two meanings for the editor: a file removed with sbUsun is cleared in the
    // row, whereas one that could not be shown has to survive a save of the subject.
    emailEditor([&](TfrEmlEdc& e) {
        EXPECT_TRUE(e.laZalacznik->text().isEmpty());
        e.edTemat->setText(QStringLiteral("Nowy temat"));
        e.sbOK->click();
    });
    EXPECT_EQ(Interface::EdcSimple<TfrEmlEdc>(id, nullptr, form.get()), id.toInt());
    QDir().rmdir(blocker);
    EXPECT_EQ(one(QStringLiteral("select temat_eml || '|' || zalacznik_nazwa_eml || '|' || "
                                 "zalacznik_rozmiar_eml from emaile")),
              QStringLiteral("Nowy temat|%1|4").arg(name));
    EXPECT_EQ(blob(QStringLiteral("select zalacznik_eml from emaile")), QByteArray("dane"));
}

TEST_F(MessagesGuiTest, BothListsPrintWithTheirTitles) {
    QStringList printed;
    // Stands in for the printing of a list and notes the frame's name with the title it passed, so
    // nothing reaches a printer.
    ListServices().PrintListGrid = [&](TxfmLstBaz& frame, core::TStringMap& options) {
        printed << frame.objectName() + QLatin1Char('|') +
                       core::PeekMapValue(&options, QStringLiteral("TYTUL"));
    };
    form->WczytajModul(2300);
    auto* module = qobject_cast<calendar::TfmWiadomosci*>(form->CurrentModule);
    ASSERT_NE(module, nullptr);
    module->fmWdm->sbDrukujMaszyny->click();
    module->fmEml->sbDrukujMaszyny->click();
    ListServices() = ListServiceSlots();
    EXPECT_EQ(printed, (QStringList{QStringLiteral("TfmWdmMain|Wiadomosci"),
                                    QStringLiteral("TfmEmlLst|E-maile")}));
}

}  // namespace
}  // namespace messagesguitest
