// The program configuration, company data and extra-field names dialogs, driven as a user
// would drive them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "core/uLogAppGrid.h"
#include "framework/uInterface.h"
#include "maintenance/MaintenanceServices.h"
#include "maintenance/uLogUstawienia.h"
#include "maintenance/ufmDwlLst.h"
#include "maintenance/ufrDefinicje.h"
#include "maintenance/ufrDwlEdc.h"
#include "maintenance/ufrFirma.h"
#include "maintenance/ufrKnfEdc.h"
#include "maintenance/ufrMailDialog.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/files/IniFile.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/GradientPanel.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/ModalSeam.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/FindChild.h"
#include "tests/support/MimeReader.h"
#include "tests/support/ShellTestFixture.h"
#include "tests/support/SmtpTestServer.h"

namespace {

using maintenance::TfrDefinicje;
using maintenance::TfrDwlEdc;
using maintenance::TfrFirma;
using maintenance::TfrKnfEdc;
using maintenance::TfrMailDialog;

// Dialogs here run modally, so each test first queues a handler with script(), then makes the call
// that opens the dialog. The handler types, clicks and checks while that call is still running,
// and the test afterwards compares the return value, the recorded alerts and the stored data.
// Handlers nest: one working in the configuration editor queues another for the dialog its own
// click will open.
class SettingsDialogsTest : public shelltest::ShellTest {
protected:
    // Queues the next dialog as a T for handler; a dialog still open afterwards is
    // cancelled, so a failing check never hangs the test.
    template <class T>
    void script(std::function<void(T&)> handler) {
        // The handler is copied into the lambda because script() returns before the dialog exists.
        // The lambda runs later, from inside the call that opens the dialog.
        dialogs.next([handler](QDialog* d) {
            auto* dialog = qobject_cast<T*>(d);
            ASSERT_NE(dialog, nullptr) << d->metaObject()->className();
            handler(*dialog);
            // A handler that clicked OK or Cancel successfully has already hidden the dialog, so
            // its result stands. Only a dialog left open, for example after a refused OK, is
            // rejected here.
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    // The configuration editor, as the menu opens it, handed to handler.
    int openConfiguration(std::function<void(TfrKnfEdc&)> handler) {
        // The handler has to be queued before EdcSimple, which returns only when the editor is
        // closed. "1" is the ID_KNF of the settings row. The tests expect 1 back after a
        // successful OK and 0 after Cancel.
        script<TfrKnfEdc>(std::move(handler));
        return Interface::EdcSimple<TfrKnfEdc>(QStringLiteral("1"), nullptr, nullptr);
    }

    // The mail tab's server, login, password, port and sender's address typed in, the
    // server being the test's own on port.
    static void typeServer(TfrKnfEdc& e, int port) {
        // Only the edits are filled and nothing is saved. Both tests using this leave the editor
        // with Cancel, so the stored settings keep their own values.
        e.pcDetails->setCurrentIndex(1);
        e.edServer->setText(QStringLiteral("127.0.0.1"));
        e.edLogin->setText(QStringLiteral("jan"));
        e.edPassword->setText(QStringLiteral("tajne"));
        e.edPort->setText(QString::number(port));
        e.edEmailNadawcy->setText(QStringLiteral("ur@zaklad.pl"));
    }

    static maintenance::TfmDwlLst* daysOffList(TfrKnfEdc& editor) {
        // Selects the tab before reading its entry in Details. The result is null if that entry is
        // not a TfmDwlLst.
        editor.pcDetails->setCurrentIndex(TfrKnfEdc::DaysOffTab);
        return qobject_cast<maintenance::TfmDwlLst*>(editor.Details[TfrKnfEdc::DaysOffTab].data());
    }

    // Adds a day off through the list's editor.
    void addDayOff(maintenance::TfmDwlLst* list, const QString& name, const QDate& date) {
        // Queued while the configuration's own handler is still running, directly before the click
        // that opens the nested editor. The name and date are captured by value.
        script<TfrDwlEdc>([=](TfrDwlEdc& e) {
            EXPECT_EQ(e.paTitle->caption(), QStringLiteral("NOWY DZIEŃ WOLNY"));
            e.edNazwa->setText(name);
            e.dtpData->setDate(date);
            e.sbOK->click();
        });
        list->lbDodaj->click();
    }

    // Only the first column of each row is kept, so a query needing several columns has to join
    // them into one text, as daysOff() does. It reads through the fixture's db(), which also shows
    // changes made while the configuration is still open.
    QStringList rows(const QString& sql) {
        QStringList out;
        platform::db::Query q(&db());
        q.setSql(sql);
        q.open();
        for (; !q.eof(); q.next())
            out << q.text(0);
        return out;
    }

    QStringList daysOff() {
        // The id is part of the text, so a deleted day that came back under another id would not
        // compare equal. Ordering by id lets the test expect the newly added day in last().
        return rows(
            QStringLiteral("select ID_DWL || '|' || NAZWA || '|' || DATA from DNI_WOLNE "
                           "order by ID_DWL"));
    }

    // The file behind the company data dialog. One test deletes it, compares its bytes and finally
    // puts a directory in its place.
    QString iniPath() const { return home.file(QStringLiteral("data/zelm.ini")); }
};

// Days off are edited in a list inside the configuration editor, and their changes last only if
// the outer dialog is confirmed. The three rounds build on each other: the day kept by the second
// is part of the state the third must restore.
TEST_F(SettingsDialogsTest, DaysOffFollowTheConfigurationsOkAndCancel) {
    db().execute(
        QStringLiteral("insert into DNI_WOLNE (NAZWA, DATA) values ('Trzech Króli', "
                       "'2024-01-06')"));
    const QStringList before = daysOff();

    // Added and cancelled with the configuration: gone.
    EXPECT_EQ(openConfiguration([this](TfrKnfEdc& e) {
                  auto* list = daysOffList(e);
                  ASSERT_NE(list, nullptr);
                  addDayOff(list, QStringLiteral("Wigilia"), QDate(2024, 12, 24));
                  // The seeded day and the new one: the list shows the addition at once, before
                  // the outer dialog decides whether it stays.
                  EXPECT_EQ(list->qMain->RecordCount(), 2);
                  e.sbAnuluj->click();
              }),
              0);
    EXPECT_EQ(daysOff(), before);

    // Added and confirmed: kept, without a time of day, and the working days see it.
    EXPECT_EQ(openConfiguration([this](TfrKnfEdc& e) {
                  addDayOff(daysOffList(e), QStringLiteral("Wigilia"), QDate(2024, 12, 24));
                  e.sbOK->click();
              }),
              1);
    ASSERT_EQ(daysOff().size(), 2);
    // The text must end right after the date, so a stored value such as "2024-12-24 00:00:00"
    // would fail here.
    EXPECT_TRUE(daysOff().last().endsWith(QStringLiteral("|Wigilia|2024-12-24")));
    // The 24th is now a day off. The 25th was never put into DNI_WOLNE, so it counts as a working
    // day although it is Christmas.
    EXPECT_EQ(maintenance::GetNextWorkingDay(QDate(2024, 12, 24)), QDate(2024, 12, 25));

    // Deleted (after the question) and cancelled: back with its id.
    const QStringList kept = daysOff();
    // Emptied so that the count of one below covers only the question asked by the deletion.
    alerts.clear();
    openConfiguration([this](TfrKnfEdc& e) {
        auto* list = daysOffList(e);
        // The delete button works on the list's current row, so the cursor must be on the seeded
        // day first.
        list->qMain->Locate(QStringLiteral("NAZWA"), QStringLiteral("Trzech Króli"));
        list->lbUsun->click();
        // The row is already gone from the table while the configuration is open, so the Cancel
        // that follows has something real to undo.
        EXPECT_EQ(daysOff().size(), 1);
        e.sbAnuluj->click();
    });
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertQuestion);
    EXPECT_EQ(daysOff(), kept);
}

TEST_F(SettingsDialogsTest, ConfigurationFieldsEncryptionAndStatusLists) {
    // The doubled quote is SQL escaping: the stored password is x'y. The handler never touches
    // that edit, so finding x'y again after OK shows that a quote survives both loading and
    // saving.
    db().execute(
        QStringLiteral("update KONFIGURACJA set SMTP_SECURE_CONNECTION = 2, ZAM1_KNF = "
                       "'Kierownik', SMTP_PASSWORD = 'x''y' where ID_KNF = 1"));
    QList<core::TStringMap> statusCalls;
    openConfiguration([&](TfrKnfEdc& e) {
        EXPECT_EQ(e.paTitle->caption(), QStringLiteral("KONFIGURACJA PROGRAMU"));
        EXPECT_EQ(e.cbSzyfrowanie->currentText(), QStringLiteral("TLSv1"));
        EXPECT_EQ(e.edZam1->text(), QStringLiteral("Kierownik"));
        EXPECT_EQ(e.edPassword->echoMode(), QLineEdit::Password);
        EXPECT_EQ(e.edPort->LengthLimit(), 5);

        // Without the warehouse the status list cannot be opened.
        zelmtest::child<QPushButton>(&e, QStringLiteral("btStatusy2"))->click();
        // value(0) gives an empty string when no alert was recorded, so a missing message shows up
        // as a failed comparison and not as an out-of-range access.
        EXPECT_EQ(alertTexts().value(0), QStringLiteral("Nie można wczytać modułu!"));
        // Stands in for the warehouse module and records what the button passes. The map is copied
        // because p points to the caller's own map, while statusCalls is read after the dialog has
        // closed.
        core::ModuleServices().warehouse.OrderStatusList = [&](core::TStringMap* p, QWidget*) {
            statusCalls << *p;
            return 0;
        };
        zelmtest::child<QPushButton>(&e, QStringLiteral("btStatusy3"))->click();

        e.cbSzyfrowanie->setCurrentIndex(1);
        e.edPort->setText(QStringLiteral("587"));
        e.cbWolnaSobota->setChecked(true);
        e.meStopka->setPlainText(QStringLiteral("Pozdrawiam\nDział UR"));
        e.sbOK->click();
    });
    ASSERT_EQ(statusCalls.size(), 1);
    // The button's number appears twice: btStatusy3 yields "pola 3" in the title and "3" in
    // NUMER_ZST.
    EXPECT_EQ(statusCalls[0],
              (core::TStringMap{
                  {QStringLiteral("_@TITLE#"), QStringLiteral("Definicje statusów dla pola 3")},
                  {QStringLiteral("_@ZAMKNIJ#"), QStringLiteral("1")},
                  {QStringLiteral("ZALEZNA"), QStringLiteral("1")},
                  {QStringLiteral("NUMER_ZST"), QStringLiteral("3")}}));
    // Joined into one text so that a single comparison covers all the fields. The ticked Saturday
    // box is stored as -1 and the unticked Sunday box as 0, and the encryption choice at index 1
    // is stored as 1. No id is given, so this relies on the table holding one row.
    EXPECT_EQ(one(QStringLiteral("select SMTP_SECURE_CONNECTION || '|' || SMTP_PORT_NUMBER || "
                                 "'|' || WOLNA_SOBOTA || '|' || WOLNA_NIEDZIELA || '|' || "
                                 "SMTP_PASSWORD || '|' || SMTP_STOPKA from KONFIGURACJA")),
              QStringLiteral("1|587|-1|0|x'y|Pozdrawiam\nDział UR"));

    // A stored choice that is none of the three shows "Brak"; a save without the row is
    // reported.
    db().execute(QStringLiteral("update KONFIGURACJA set SMTP_SECURE_CONNECTION = 7"));
    openConfiguration([](TfrKnfEdc& e) {
        EXPECT_EQ(e.cbSzyfrowanie->currentText(), QStringLiteral("Brak"));
        e.sbAnuluj->click();
    });
    db().execute(QStringLiteral("delete from KONFIGURACJA"));
    alerts.clear();
    // Any result of zero or less is accepted: what matters is that a failed save is not reported
    // as 1. OK leaves the dialog open, and script() then rejects it.
    EXPECT_LE(openConfiguration([](TfrKnfEdc& e) {
                  e.edZam1->setText(QStringLiteral("Nowy"));
                  e.sbOK->click();
                  EXPECT_TRUE(e.isVisible());
              }),
              0);
    EXPECT_FALSE(alerts.empty());
    // Saving changes an existing row only; it must not create the missing one.
    EXPECT_EQ(one(QStringLiteral("select count(*) from KONFIGURACJA")), QStringLiteral("0"));
}

// Any TCP port is taken (1 to 65535), or none; another number is refused with the editor's
// message and nothing is saved.
TEST_F(SettingsDialogsTest, SmtpPortTakesOneTo65535) {
    // Covers both ends of the range, 1 and 65535, and their neighbours outside it, 0 and 65536.
    // 99999 is the largest number that fits the edit's five characters. For the empty port the
    // comparison cannot tell a null from an empty text, since Qt treats the two as equal.
    const struct {
        QString port;
        QString stored;  // afterwards; "25" was stored before
    } cases[] = {
        {QStringLiteral("2525"), QStringLiteral("2525")},
        {QStringLiteral("65535"), QStringLiteral("65535")},
        {QStringLiteral("1"), QStringLiteral("1")},
        {QString(), QString()},
        {QStringLiteral("0"), QStringLiteral("25")},
        {QStringLiteral("65536"), QStringLiteral("25")},
        {QStringLiteral("99999"), QStringLiteral("25")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        // Restored for each case, because an accepted port such as 2525 would otherwise still be
        // stored when the next case checks for 25.
        db().execute(QStringLiteral("update KONFIGURACJA set SMTP_PORT_NUMBER = 25"));
        alerts.clear();
        // 25 doubles as the mark of a refusal, so an accepted case must not use port 25 itself.
        const bool refused = c.stored == QLatin1String("25");
        openConfiguration([&](TfrKnfEdc& e) {
            e.edPort->setText(c.port);
            e.sbOK->click();
            EXPECT_EQ(e.isVisible(), refused);
            if (e.isVisible())
                e.sbAnuluj->click();
        });
        EXPECT_EQ(alertTexts(),
                  refused
                      ? QStringList{QStringLiteral("Numer portu musi być liczbą od 1 do 65535!")}
                      : QStringList());
        EXPECT_EQ(one(QStringLiteral("select SMTP_PORT_NUMBER from KONFIGURACJA")), c.stored);
    }
}

// The stored server name ends in .invalid, a domain reserved never to resolve, so a connection can
// succeed only with the values typed in the edits. The footer is the exception: the message
// carries the stored one, not the text typed in the dialog.
TEST_F(SettingsDialogsTest, ConnectionTestAndTestMessageUseTheEditsNotTheStoredSettings) {
    zelmtest::SmtpTestServer server;
    db().execute(
        QStringLiteral("update KONFIGURACJA set SMTP_SERVER = 'nieznany.invalid', "
                       "SMTP_STOPKA = 'Stopka zapisana' where ID_KNF = 1"));
    openConfiguration([&](TfrKnfEdc& e) {
        typeServer(e, server.port());
        e.edNadawca->setText(QStringLiteral("Dział UR"));
        e.meStopka->setPlainText(QStringLiteral("Stopka niezapisana"));

        // Two connection tests, first with the password from typeServer and then with a wrong one.
        // They become the first two server sessions, one authenticated and one not.
        qobject_cast<QPushButton*>(e.btTest)->click();
        e.edPassword->setText(QStringLiteral("zle"));
        qobject_cast<QPushButton*>(e.btTest)->click();
        e.edPassword->setText(QStringLiteral("tajne"));

        // A cancelled address sends nothing; an accepted one sends the test message.
        script<TfrMailDialog>([](TfrMailDialog& d) { d.sbAnuluj->click(); });
        qobject_cast<QPushButton*>(e.btWiadomosc)->click();
        script<TfrMailDialog>([](TfrMailDialog& d) {
            EXPECT_EQ(d.lblHeader->text(), QStringLiteral("Wiadomość testowa"));
            d.edMail->setText(QStringLiteral("kierownik@zaklad.pl"));
            d.sbZatwierdz->click();
        });
        qobject_cast<QPushButton*>(e.btWiadomosc)->click();
        e.sbAnuluj->click();
    });
    // The sessions are read only after the server has finished with them, so the last message is
    // complete when it is checked.
    ASSERT_TRUE(server.waitUntilIdle());
    EXPECT_EQ(alertTexts(),
              (QStringList{QStringLiteral(" Połączenie z serwerem jest poprawnie. "),
                           QStringLiteral(" Nie udało się nawązać połączenia z serwerem. Sprawdź "
                                          "poprawność ustawień serwera SMTP. "),
                           QStringLiteral(" Wiadomość wysłana poprawnie. ")}));
    // The failed connection is also reported as information, not as an error.
    for (const auto& alert : alerts)
        EXPECT_EQ(alert.kind, core::AlertInfo);
    const auto sessions = server.sessions();
    // Two connection tests and one message. The cancelled address dialog opened no session,
    // otherwise there would be four.
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_TRUE(sessions[0].authenticated);
    EXPECT_FALSE(sessions[1].authenticated);
    ASSERT_EQ(sessions[2].messages.size(), 1u);
    EXPECT_EQ(sessions[2].recipients, QStringList{QStringLiteral("kierownik@zaklad.pl")});
    const zelmtest::ReadMail mail = zelmtest::ReadMimeMessage(sessions[2].messages[0]);
    EXPECT_EQ(mail.headers.at("subject"), QStringLiteral("Wiaodmosc testowa z programu ZELM"));
    EXPECT_EQ(mail.headers.at("from"), QStringLiteral("Dział UR <ur@zaklad.pl>"));
    // The fixed text, a line break, then SMTP_STOPKA from the database. "Stopka niezapisana" from
    // the edit must not appear.
    EXPECT_EQ(mail.body, QStringLiteral("Wiaodmosc testowa z programu ZELM\nStopka zapisana"));
    // Nothing was saved by the tests.
    EXPECT_EQ(one(QStringLiteral("select SMTP_SERVER from KONFIGURACJA")),
              QStringLiteral("nieznany.invalid"));
}

// The test message's footer not read (another program's lock, a damaged page of the settings)
// is no message without it: nothing is sent and the cause is told once.
TEST_F(SettingsDialogsTest, ATestMessageWhoseFooterIsNotReadIsNotSent) {
    zelmtest::SmtpTestServer server;
    platform::db::Connection other;
    // The whole scenario runs once per fault. Each entry supplies the actions that cause and cure
    // it, and the phrase the user's message must contain.
    for (const zelmtest::DatabaseFault& fault : zelmtest::LockedAndDamagedFaults(
             db(), other, home.file(QStringLiteral("db/maszyny.mdb")), "KONFIGURACJA")) {
        SCOPED_TRACE(fault.what);
        openConfiguration([&](TfrKnfEdc& e) {
            typeServer(e, server.port());
            script<TfrMailDialog>([](TfrMailDialog& d) {
                d.edMail->setText(QStringLiteral("kierownik@zaklad.pl"));
                d.sbZatwierdz->click();
            });
            platform::db::forgetBusyWait();
            // Remembers how many messages exist so that mid(before) below leaves only those caused
            // by this click.
            const qsizetype before = shown().size();
            // Caused only now, after the editor has loaded its row, so that the read of the footer
            // is what fails and not the opening of the dialog.
            fault.fault();
            qobject_cast<QPushButton*>(e.btWiadomosc)->click();
            // Cured before any check, because a failing ASSERT leaves the handler at once and
            // would leave the database locked or damaged.
            fault.cure();
            const QStringList told = shown().mid(before);
            ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
            EXPECT_TRUE(told[0].contains(fault.phrase)) << told[0].toStdString();
            e.sbAnuluj->click();
        });
    }
    // Counts connections, not just messages: the footer has to be read before the server is
    // contacted at all.
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(SettingsDialogsTest, CompanyDataAreWrittenInTheDialogsOrderOnlyWhenConfirmed) {
    const QStringList keys = maintenance::CompanyDataKeys();
    // No [Firma] section yet: eleven empty edits; OK writes all eleven in order.
    script<TfrFirma>([](TfrFirma& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Dane firmy"));
        EXPECT_EQ(d.edKod->LengthLimit(), 6);
        for (TXEdit* edit : d.findChildren<TXEdit*>())
            EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
        d.edMiasto->setText(QStringLiteral("Łódź"));
        d.sbOK->click();
    });
    maintenance::ShowCompanyData(nullptr);
    platform::files::TIniFile ini(iniPath());
    // ReadSection returns the keys as they stand in the file, so comparing with the list checks
    // their order as well as their presence.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Firma")), keys);
    EXPECT_EQ(maintenance::ReadCompanyValue(QStringLiteral("miasto")), QStringLiteral("Łódź"));

    // Keys stored in another order are read and rewritten in the dialog's order.
    QFile::remove(iniPath());
    // The ini object outlives the removed file and is read again after the dialog has written, so
    // the test depends on it going to the disk for each call. Only two of the eleven keys are
    // written here; after OK all of them must be present with these two values kept.
    ini.WriteString(QStringLiteral("Firma"), QStringLiteral("email"), QStringLiteral("a@b.pl"));
    ini.WriteString(QStringLiteral("Firma"), QStringLiteral("nazwa"), QStringLiteral("O'Hara"));
    script<TfrFirma>([](TfrFirma& d) {
        EXPECT_EQ(d.edNazwa->text(), QStringLiteral("O'Hara"));
        EXPECT_EQ(d.edEmail->text(), QStringLiteral("a@b.pl"));
        d.sbOK->click();
    });
    maintenance::ShowCompanyData(nullptr);
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Firma")), keys);
    EXPECT_EQ(maintenance::ReadCompanyValue(QStringLiteral("nazwa")), QStringLiteral("O'Hara"));

    // Cancel leaves the file as it was, byte for byte.
    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Closed before the dialog runs, so that opening it again afterwards reads from the start.
    file.close();
    script<TfrFirma>([](TfrFirma& d) {
        d.edNazwa->setText(QStringLiteral("Inna"));
        d.sbAnuluj->click();
    });
    maintenance::ShowCompanyData(nullptr);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    file.close();

    // A file that cannot be written: the message, and the dialog stays open.
    QFile::remove(iniPath());
    // A directory at the ini file's path makes every attempt to write the file fail. The file has
    // to be removed first, since mkpath cannot create a directory over it.
    ASSERT_TRUE(QDir().mkpath(iniPath()));
    script<TfrFirma>([this](TfrFirma& d) {
        d.edNazwa->setText(QStringLiteral("Nowa"));
        d.sbOK->click();
        // The whole list is compared and was never emptied in this test, so this also shows that
        // the earlier openings raised no alert.
        EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie można zapisać danych firmy!")});
        EXPECT_TRUE(d.isVisible());
        d.sbAnuluj->click();
    });
    maintenance::ShowCompanyData(nullptr);
}

TEST_F(SettingsDialogsTest, FieldNamesAreValidatedTrimmedAndSaved) {
    // The inner query sorts the rows before they are joined, giving one text such as
    // "dod_cze1=Kolor;dod_cze2=kolor;..." that can be compared whole.
    const QString sql = QStringLiteral(
        "select group_concat(KOD_SPL || '=' || NAZWA_SPL, ';') from (select * from SLOWNIK_POL "
        "where KOD_SPL like 'dod_%' order by KOD_SPL)");
    const QString stored = one(sql);

    // Cancel: 0 and nothing changed.
    script<TfrDefinicje>([](TfrDefinicje& d) {
        d.dod_cze1->setText(QStringLiteral("Zmienione"));
        d.sbAnuluj->click();
    });
    EXPECT_EQ(maintenance::EditFieldDefinitions(nullptr), 0);
    EXPECT_EQ(one(sql), stored);

    // Broken rules keep the dialog open with an error box; then a valid set is saved trimmed.
    script<TfrDefinicje>([this](TfrDefinicje& d) {
        // Two empty names count as the same name, so clearing both is enough to break the rule.
        d.dod_cze1->clear();
        d.dod_cze2->clear();
        d.bbOkClick();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].kind, core::AlertError);
        EXPECT_EQ(alerts[0].text,
                  QStringLiteral("Nazwy pól dodatkowych dla części nie mogą być takie same."));
        EXPECT_TRUE(d.isVisible());
        // These values mark the limits of the rule. " Kolor " is trimmed to "Kolor" and still
        // differs from "kolor", so case matters. "Kolor" in dod_mas1 repeats dod_cze1 without
        // complaint, because names are compared only within their own pair.
        d.dod_cze1->setText(QStringLiteral(" Kolor "));
        d.dod_cze2->setText(QStringLiteral("kolor"));
        d.dod_mas1->setText(QStringLiteral("Kolor"));
        d.dod_mas2->setText(QStringLiteral("Numer inwentarzowy  "));
        d.sbOK->click();
    });
    // The refused attempt leaves no trace in the result: 1 comes from the OK that finally
    // succeeded.
    EXPECT_EQ(maintenance::EditFieldDefinitions(nullptr), 1);
    EXPECT_EQ(one(sql), QStringLiteral("dod_cze1=Kolor;dod_cze2=kolor;dod_mas1=Kolor;"
                                       "dod_mas2=Numer inwentarzowy"));

    // A missing row is named when the dialog opens, and its edit stays empty.
    db().execute(QStringLiteral("delete from SLOWNIK_POL where KOD_SPL = 'dod_mas2'"));
    script<TfrDefinicje>([](TfrDefinicje& d) {
        EXPECT_TRUE(d.dod_mas2->text().isEmpty());
        EXPECT_EQ(d.dod_mas1->text(), QStringLiteral("Kolor"));
        d.sbAnuluj->click();
    });
    maintenance::EditFieldDefinitions(nullptr);
    // Compared as a whole list, so the two earlier openings, with every row present, must have
    // reported no unknown field.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Nieznane pole(dod_mas2)")});
}

// Names that cannot be read (another workstation's lock, a damaged page): the dialog does not
// open on blanks a save would write, no field is called unknown, and the cause is told.
TEST_F(SettingsDialogsTest, FieldNamesNotReadOpenNoDialog) {
    platform::db::Connection other;
    for (const zelmtest::DatabaseFault& fault : zelmtest::LockedAndDamagedFaults(
             db(), other, home.file(QStringLiteral("db/maszyny.mdb")), "SLOWNIK_POL")) {
        SCOPED_TRACE(fault.what);
        bool shown = false;
        // Queued although no dialog is expected. If one does open, it is recorded and cancelled,
        // and the test fails on the flag.
        script<TfrDefinicje>([&shown](TfrDefinicje& d) {
            shown = true;
            d.sbAnuluj->click();
        });
        platform::db::forgetBusyWait();
        fault.fault();
        alerts.clear();
        messages.clear();
        // -1 sets a failed read apart from Cancel, which returns 0, and from a save, which returns
        // 1.
        EXPECT_EQ(maintenance::EditFieldDefinitions(nullptr), -1);
        fault.cure();
        EXPECT_FALSE(shown);
        // The handler queued above was not used. Left in place, it would take the first dialog of
        // the next round or be left over at the end.
        platform::ui::clearModalHandlers();
        for (const QString& message : messages)
            EXPECT_FALSE(message.startsWith(QStringLiteral("Nieznane pole")))
                << message.toStdString();
        ASSERT_EQ(alertTexts().size(), 1) << alertTexts().join('|').toStdString();
        EXPECT_TRUE(alertTexts()[0].contains(fault.phrase)) << alertTexts()[0].toStdString();
    }
}

// A list showing the extra fields (as the machines and warehouse modules do) takes the new
// titles when the names are confirmed, not when the dialog is cancelled.
TEST_F(SettingsDialogsTest, OpenListsTakeRenamedFieldTitlesWhenConfirmed) {
    db().execute(
        QStringLiteral("update SLOWNIK_POL set NAZWA_SPL = 'Kolor' where KOD_SPL = "
                       "'dod_mas1'"));
    platform::grid::TXDBGrid grid;
    grid.AddColumn(QStringLiteral("kod_mas"), QStringLiteral("Kod"));
    // The placeholder title makes sure that "Kolor" can only have come from SLOWNIK_POL, matched
    // through the column's field name.
    grid.AddColumn(QStringLiteral("dod_mas1"), QStringLiteral("?"));
    core::SetExtraFieldTitles(&grid);
    core::SetExtraFieldTitles(&grid);  // taken again, as a module refresh does
    EXPECT_EQ(grid.ColumnTitle(1), QStringLiteral("Kolor"));
    // Cancel has to come first: once "Lakier" is saved, an unchanged title would prove nothing.
    // SetExtraFieldTitles is not called again in the loop, so the open grid must receive the new
    // title from the dialog's confirmation itself.
    for (const bool confirm : {false, true}) {
        script<TfrDefinicje>([confirm](TfrDefinicje& d) {
            d.dod_mas1->setText(QStringLiteral("Lakier"));
            (confirm ? d.sbOK : d.sbAnuluj)->click();
        });
        maintenance::EditFieldDefinitions(nullptr);
        EXPECT_EQ(grid.ColumnTitle(1),
                  confirm ? QStringLiteral("Lakier") : QStringLiteral("Kolor"));
        // kod_mas is not an extra field, so its title must stay as it was given.
        EXPECT_EQ(grid.ColumnTitle(0), QStringLiteral("Kod"));
    }
}

TEST_F(SettingsDialogsTest, MenuItemsOpenTheDialogsOnceRegistered) {
    // Registration comes before the form is made and the user logs in; only then are the menu
    // items looked up and expected to be enabled.
    maintenance::RegisterMaintenance();
    makeForm();
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    // Finds the action by its object name in the form. A failing ASSERT ends only this lambda, so
    // the test goes on with a handler still queued, which the last check would also show.
    const auto trigger = [this](const char* name) {
        auto* item = zelmtest::child<QAction>(form.get(), QLatin1String(name));
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
    };
    QStringList opened;
    script<TfrKnfEdc>([&](TfrKnfEdc& e) {
        // The name is noted while the dialog is open, so the list shows which dialogs appeared and
        // in what order.
        opened << e.objectName();
        EXPECT_EQ(e.Id, QStringLiteral("1"));
        e.sbAnuluj->click();
    });
    trigger("Konfiguracjaprogramu1");
    script<TfrFirma>([&](TfrFirma& d) {
        opened << d.objectName();
        EXPECT_EQ(d.parentWidget(), form.get());
        d.sbAnuluj->click();
    });
    trigger("Danefirmy1");
    script<TfrDefinicje>([&](TfrDefinicje& d) {
        opened << d.objectName();
        d.sbAnuluj->click();
    });
    trigger("Definicjepldodatkowych1");
    EXPECT_EQ(opened, (QStringList{QStringLiteral("TfrKnfEdc"), QStringLiteral("TfrFirma"),
                                   QStringLiteral("TfrDefinicje")}));
    // Every queued handler must have been used, so each menu item really opened its dialog.
    EXPECT_EQ(platform::ui::pendingModalHandlers(), 0);
}

}  // namespace
