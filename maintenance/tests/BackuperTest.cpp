#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>

#include "core/MainFormUnit.h"
#include "maintenance/MaintenanceServices.h"
#include "maintenance/tests/MaintenanceTestFixture.h"
#include "maintenance/ufrBackuper.h"
#include "platform/controls/XEdit.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"
#include "platform/files/IniFile.h"
#include "platform/files/Zip.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/LockHolder.h"
#include "tests/support/ScriptedDialogs.h"

namespace maintenancetest {
namespace {

using maintenance::TfrBackuper;
using platform::files::TIniFile;

QStringList items(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Presses a standard button of the next message box.
platform::ui::ModalHandler press(QMessageBox::StandardButton button) {
    return [button](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        box->button(button)->click();
    };
}

class BackuperTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        QDir(home.path()).mkdir(QStringLiteral("backup"));
    }

    QString backupDir() const { return home.file(QStringLiteral("backup")); }
    QString descriptionOf(const QString& archive, const QString& folder = QString()) const {
        return TIniFile((folder.isEmpty() ? backupDir() : folder) + QStringLiteral("/Backup.inf"))
            .ReadString(QStringLiteral("Kopie"), archive, QStringLiteral("<none>"));
    }
    QByteArray bytes(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeFile(const QString& path, const QByteArray& data) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    // Opens the window as the main menu does; the handler works it and closes it.
    void openWindow(zelmtest::ScriptedDialogs& dialogs, std::function<void(TfrBackuper*)> work) {
        dialogs.next([work](QDialog* dialog) {
            auto* window = qobject_cast<TfrBackuper*>(dialog);
            ASSERT_NE(window, nullptr);
            work(window);
            if (window->isVisible())
                window->sbOK->click();
        });
        maintenance::ShowBackupWindow(nullptr);
    }
    QString runCounter() {
        return one(QStringLiteral(
            "select wartosc_opcji from opcje where nazwa_opcji = 'ilosc_uruchomien'"));
    }
};

TEST_F(BackuperTest, BackupFolderSetting) {
    const QString other = home.file(QStringLiteral("kopie"));
    QDir(home.path()).mkdir(QStringLiteral("kopie"));
    const struct {
        const char* label;
        QString section;
        QString value;
        QString expected;
    } cases[] = {
        {"no setting", QString(), QString(), backupDir()},
        {"existing folder", QStringLiteral("zelm"), other, other},
        {"missing folder", QStringLiteral("zelm"), home.file(QStringLiteral("nie_ma")),
         backupDir()},
        {"another section", QStringLiteral("Firma"), other, backupDir()},
    };
    for (const auto& c : cases) {
        QFile::remove(home.file(QStringLiteral("data/zelm.ini")));
        if (!c.section.isEmpty()) {
            TIniFile(home.file(QStringLiteral("data/zelm.ini")))
                .WriteString(c.section, QStringLiteral("backupdir"), c.value);
        }
        EXPECT_EQ(TfrBackuper::ReadDirSetting(QStringLiteral("backupdir")), c.expected) << c.label;
    }
    EXPECT_TRUE(TfrBackuper::WriteDirSetting(QStringLiteral("backupdir"), other));
    EXPECT_EQ(TfrBackuper::ReadDirSetting(QStringLiteral("backupdir")), other);
}

TEST_F(BackuperTest, MakesDescribesListsAndDeletesBackups) {
    zelmtest::ScriptedDialogs dialogs;
    openWindow(dialogs, [&](TfrBackuper* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Kopia zapasowa"));
        EXPECT_EQ(w->xedBackupDir->text(), QDir::toNativeSeparators(backupDir()));
        EXPECT_EQ(items(w->flPlikiDanych), QStringList{"maszyny.mdb"});
        EXPECT_EQ(w->flPlikiDanych->currentRow(), 0);
        EXPECT_EQ(w->flPlikiArchiwum->count(), 0);
        EXPECT_EQ(w->edOpis->text(),
                  QStringLiteral("Kopia z dnia ") +
                      QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

        w->edOpis->setText(QStringLiteral("Przed inwentaryzacją"));
        w->sbWykonajKopie->click();

        ASSERT_EQ(w->flPlikiArchiwum->count(), 1);
        const QString archive = w->flPlikiArchiwum->item(0)->text();
        EXPECT_TRUE(
            QRegularExpression(
                QStringLiteral("^maszyny\\.mdb_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.bak$"))
                .match(archive)
                .hasMatch())
            << archive.toStdString();
        EXPECT_EQ(w->flPlikiArchiwum->currentRow(), 0);
        EXPECT_EQ(platform::files::ZipEntryNames(backupDir() + QLatin1Char('/') + archive),
                  QStringList{"maszyny.mdb"});
        EXPECT_EQ(w->laDescription->text(), QStringLiteral("Przed inwentaryzacją"));
        EXPECT_EQ(descriptionOf(archive), QStringLiteral("Przed inwentaryzacją"));
        EXPECT_TRUE(w->sbWykonajKopie->isEnabled());

        w->edOpis->setText(QStringLiteral("Po inwentaryzacji"));
        w->sbZmienOpis->click();
        EXPECT_EQ(w->laDescription->text(), QStringLiteral("Po inwentaryzacji"));
        EXPECT_EQ(descriptionOf(archive), QStringLiteral("Po inwentaryzacji"));

        // Cancel keeps the archive and its description.
        dialogs.next([&dialogs](QDialog* box) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Kopie zapasowe"));
            EXPECT_TRUE(zelmtest::dialogTexts(box).contains(
                QStringLiteral("Czy na pewno chcesz usunąć wybrana kopię zapasową?")));
            press(QMessageBox::Cancel)(box);
        });
        w->sbUsun->click();
        EXPECT_TRUE(QFile::exists(backupDir() + QLatin1Char('/') + archive));
        EXPECT_EQ(descriptionOf(archive), QStringLiteral("Po inwentaryzacji"));

        dialogs.next(press(QMessageBox::Ok));
        w->sbUsun->click();
        EXPECT_FALSE(QFile::exists(backupDir() + QLatin1Char('/') + archive));
        EXPECT_EQ(descriptionOf(archive), QStringLiteral("<none>"));
        EXPECT_EQ(w->flPlikiArchiwum->count(), 0);
        EXPECT_TRUE(w->laDescription->text().isEmpty());
    });
    EXPECT_TRUE(alerts.empty());
}

TEST_F(BackuperTest, ListsTheArchivesOfTheChosenDataFile) {
    writeFile(home.file(QStringLiteral("db/inna.mdb")), "inna");
    writeFile(home.file(QStringLiteral("db/notatki.txt")), "not a data file");
    for (const char* name :
         {"maszyny.mdb_2024-01-01_10-00-00.bak", "inna.mdb_2024-01-03_10-00-00.bak",
          "inna.mdb_2024-01-02_10-00-00.bak", "inna.mdb.txt"}) {
        writeFile(backupDir() + QLatin1Char('/') + QString::fromUtf8(name), "zip");
    }
    TIniFile(backupDir() + QStringLiteral("/Backup.inf"))
        .WriteString(QStringLiteral("Kopie"), QStringLiteral("inna.mdb_2024-01-02_10-00-00.bak"),
                     QStringLiteral("Druga baza"));

    zelmtest::ScriptedDialogs dialogs;
    openWindow(dialogs, [](TfrBackuper* w) {
        EXPECT_EQ(items(w->flPlikiDanych), (QStringList{"inna.mdb", "maszyny.mdb"}));
        EXPECT_EQ(items(w->flPlikiArchiwum), (QStringList{"inna.mdb_2024-01-02_10-00-00.bak",
                                                          "inna.mdb_2024-01-03_10-00-00.bak"}));
        EXPECT_EQ(w->laDescription->text(), QStringLiteral("Druga baza"));

        w->flPlikiArchiwum->setCurrentRow(1);
        EXPECT_TRUE(w->laDescription->text().isEmpty());

        w->flPlikiDanych->setCurrentRow(1);
        EXPECT_EQ(items(w->flPlikiArchiwum), QStringList{"maszyny.mdb_2024-01-01_10-00-00.bak"});
        EXPECT_EQ(w->flPlikiArchiwum->currentRow(), 0);
    });
}

TEST_F(BackuperTest, RestoreBringsTheBackupBackAndEndsTheProgram) {
    const QString before = runCounter();
    zelmtest::ScriptedDialogs dialogs;
    openWindow(dialogs, [&](TfrBackuper* w) {
        w->sbWykonajKopie->click();
        ASSERT_EQ(w->flPlikiArchiwum->count(), 1);
        exec(
            QStringLiteral("update opcje set wartosc_opcji = '999' where nazwa_opcji = "
                           "'ilosc_uruchomien'"));

        // "Nie" changes nothing.
        dialogs.next(press(QMessageBox::No));
        w->sbPrzywroc->click();
        EXPECT_EQ(terminations, 0);
        EXPECT_EQ(runCounter(), QStringLiteral("999"));

        dialogs.next([](QDialog* box) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Przywracanie bazy danych"));
            press(QMessageBox::Yes)(box);
        });
        w->sbPrzywroc->click();
        EXPECT_FALSE(w->isVisible());
    });

    EXPECT_EQ(terminations, 1);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, 1);
    EXPECT_EQ(alerts[0].text,
              QStringLiteral("Aby połączyć się z bazą danych należy ponownie uruchomić program."));
    // The connection was opened again, on the restored file.
    ASSERT_NE(dm->SharedConnection(), nullptr);
    EXPECT_EQ(runCounter(), before);
}

TEST_F(BackuperTest, UsersMarkedAsLoggedInWithoutARunningCopyMakeTheRestoreAsk) {
    const QString lastLogin = QDate(2026, 12, 10).toString(platform::db::shortDateFormat());
    exec(QStringLiteral("insert into UZYTKOWNICY (LOGIN_UZY, ZALOGOWANY, "
                        "ostatnie_logowanie_uzy) values ('jan', -1, '%1')")
             .arg(lastLogin));
    exec(QStringLiteral("insert into UZYTKOWNICY (LOGIN_UZY, ZALOGOWANY) values ('ewa', -1)"));
    exec(QStringLiteral("insert into UZYTKOWNICY (LOGIN_UZY, ZALOGOWANY) values ('ola', 0)"));
    // This program's own user is logged in too, and does not count.
    exec(
        QStringLiteral("update UZYTKOWNICY set ZALOGOWANY = -1 where LOGIN_UZY = "
                       "'ADMINISTRATOR'"));
    core::TMainForm mainForm;
    mainForm.UserId =
        one(QStringLiteral("select ID_UZY from UZYTKOWNICY where LOGIN_UZY = 'ADMINISTRATOR'"));
    const QString before = runCounter();

    zelmtest::ScriptedDialogs dialogs;
    openWindow(dialogs, [&](TfrBackuper* w) {
        w->sbWykonajKopie->click();
        ASSERT_EQ(w->flPlikiArchiwum->count(), 1);
        exec(
            QStringLiteral("update opcje set wartosc_opcji = '999' where nazwa_opcji = "
                           "'ilosc_uruchomien'"));
        // Their program may have crashed: a question naming them, "Nie" changes nothing.
        alertAnswer = core::AlertNo;
        w->sbPrzywroc->click();
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].kind, core::AlertQuestion);
        EXPECT_TRUE(alerts[0].text.contains(
            QStringLiteral("ewa, jan (ostatnie logowanie %1).").arg(lastLogin)))
            << alerts[0].text.toStdString();
        EXPECT_FALSE(alerts[0].text.contains(QStringLiteral("ADMINISTRATOR")));
        EXPECT_FALSE(alerts[0].text.contains(QStringLiteral("ola")));
        EXPECT_EQ(runCounter(), QStringLiteral("999"));

        // "Tak" restores without asking again.
        alertAnswer = core::AlertYes;
        w->sbPrzywroc->click();
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(runCounter(), before);
}

TEST_F(BackuperTest, RestoreIsRefusedWhileAnotherCopyRunsEvenUnderTheSameLogin) {
    exec(
        QStringLiteral("update UZYTKOWNICY set ZALOGOWANY = -1 where LOGIN_UZY = "
                       "'ADMINISTRATOR'"));
    core::TMainForm mainForm;
    mainForm.UserId =
        one(QStringLiteral("select ID_UZY from UZYTKOWNICY where LOGIN_UZY = 'ADMINISTRATOR'"));
    // A second copy of the program, in its own process, logged in as this one.
    zelmtest::LockHolder other;
    ASSERT_TRUE(other.holdInstance(databasePath(), QStringLiteral("ADMINISTRATOR")));
    const QString before = runCounter();

    zelmtest::ScriptedDialogs dialogs;
    openWindow(dialogs, [&](TfrBackuper* w) {
        w->sbWykonajKopie->click();
        ASSERT_EQ(w->flPlikiArchiwum->count(), 1);
        exec(
            QStringLiteral("update opcje set wartosc_opcji = '999' where nazwa_opcji = "
                           "'ilosc_uruchomien'"));
        // No question: the restore stops at once and the window stays.
        w->sbPrzywroc->click();
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].kind, core::AlertWarning);
        EXPECT_EQ(alerts[0].text,
                  QStringLiteral("Nie można przywrócić bazy danych, dopóki pracują na niej inne "
                                 "kopie programu: ADMINISTRATOR (komputer %1).\nPoproś o "
                                 "zamknięcie programu.")
                      .arg(QSysInfo::machineHostName()));
        EXPECT_EQ(runCounter(), QStringLiteral("999"));

        // Killed, it no longer counts: the restore asks its usual question.
        other.kill();
        dialogs.next([](QDialog* box) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Przywracanie bazy danych"));
            press(QMessageBox::Yes)(box);
        });
        w->sbPrzywroc->click();
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(runCounter(), before);
}

TEST_F(BackuperTest, WhatKilledBackupsLeftGoesAtStartAndBeforeTheNextBackup) {
    // The local temporary folder of the workstation, inside the program folder.
    const QString temp = home.file(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp));
    const auto restoreTemp = qScopeGuard([&previousTemp] {
        if (previousTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previousTemp);
    });

    zelmtest::LockHolder killedLocal, killedShared, working;
    ASSERT_TRUE(killedLocal.holdScratch(temp));
    ASSERT_TRUE(killedShared.holdScratch(backupDir()));
    ASSERT_TRUE(working.holdScratch(temp));  // another copy's backup under way
    killedLocal.kill();
    killedShared.kill();
    // A partial archive of an earlier version, an hour old.
    const QString partial =
        backupDir() + QStringLiteral("/maszyny.mdb_2024-01-01_10-00-00.bak.Ab12Cd");
    {
        QFile file(partial);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PK");
        file.flush();
        file.setFileTime(QDateTime::currentDateTime().addSecs(-7200),
                         QFileDevice::FileModificationTime);
    }
    const auto all = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    // At the program's start.
    TfrBackuper::RemoveLeftovers();
    EXPECT_TRUE(all(backupDir()).isEmpty()) << all(backupDir()).join(' ').toStdString();
    EXPECT_EQ(all(temp), QStringList{QFileInfo(working.path()).fileName()});

    // Before a backup; the backup itself leaves nothing beside its archive.
    zelmtest::LockHolder killedAgain;
    ASSERT_TRUE(killedAgain.holdScratch(backupDir()));
    killedAgain.kill();
    TfrBackuper backuper;
    const QString archive = backupDir() + QStringLiteral("/maszyny.mdb_2026-12-13_10-00-00.bak");
    ASSERT_EQ(backuper.ZipFiles(databasePath(), archive, false), 0)
        << backuper.LastError().toStdString();
    EXPECT_EQ(all(backupDir()), QStringList{QFileInfo(archive).fileName()});
    EXPECT_EQ(all(temp), QStringList{QFileInfo(working.path()).fileName()});
    EXPECT_EQ(platform::files::ZipEntryNames(archive), QStringList{"maszyny.mdb"});
}

TEST_F(BackuperTest, AnotherCopyStopsWritingOnceItsDatabaseIsRestoredUnderIt) {
    // A second copy of the program on the same database file.
    core::TDMMaszyny other;
    other.DataModuleCreate();
    ASSERT_TRUE(other.DoUpdate(QStringLiteral(
        "update opcje set wartosc_opcji = '5' where nazwa_opcji = 'ilosc_uruchomien'")));

    zelmtest::ScriptedDialogs dialogs;
    openWindow(dialogs, [&](TfrBackuper* w) {
        w->sbWykonajKopie->click();
        dialogs.next(press(QMessageBox::Yes));
        w->sbPrzywroc->click();
    });
    ASSERT_EQ(terminations, 1);  // the restoring program ends
    alerts.clear();

    // The other copy refuses to write into the file it still holds, says so once and ends.
    EXPECT_FALSE(other.DoUpdate(QStringLiteral(
        "update opcje set wartosc_opcji = '77' where nazwa_opcji = 'ilosc_uruchomien'")));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, 2);
    EXPECT_EQ(alerts[0].text, core::DatabaseReplacedMessage);
    EXPECT_EQ(terminations, 2);
    EXPECT_THROW(other.DoStartTransaction(), platform::db::DbError);
    EXPECT_FALSE(other.DoInsert(QStringLiteral(
        "insert into opcje (nazwa_opcji, wartosc_opcji) values ('po_przywroceniu', '1')")));
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(terminations, 2);

    // The restored file holds the backup's state and nothing of the refused writes.
    EXPECT_EQ(runCounter(), QStringLiteral("5"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from opcje where nazwa_opcji = "
                                 "'po_przywroceniu'")),
              QStringLiteral("0"));
}

TEST_F(BackuperTest, AFailedRestoreIsReportedAndLeavesTheDatabase) {
    writeFile(backupDir() + QStringLiteral("/maszyny.mdb_2024-01-01_10-00-00.bak"),
              "not an archive");
    const QByteArray database = bytes(databasePath());

    zelmtest::ScriptedDialogs dialogs;
    openWindow(dialogs, [&](TfrBackuper* w) {
        dialogs.next(press(QMessageBox::Yes));
        w->sbPrzywroc->click();
    });

    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].kind, 2);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Nie można przywrócić bazy danych!"));
    EXPECT_TRUE(alerts[0].details.contains(QStringLiteral("maszyny.mdb_2024-01-01_10-00-00.bak")))
        << alerts[0].details.toStdString();
    EXPECT_EQ(alerts[1].kind, 1);
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(bytes(databasePath()), database);
    EXPECT_NE(dm->SharedConnection(), nullptr);
}

TEST_F(BackuperTest, AFailedBackupIsReported) {
    // The backup folder's name is taken by a file, so no archive can be written there.
    QDir(home.path()).rmdir(QStringLiteral("backup"));
    writeFile(backupDir(), "a file");

    zelmtest::ScriptedDialogs dialogs;
    openWindow(dialogs, [](TfrBackuper* w) {
        w->sbWykonajKopie->click();
        EXPECT_EQ(w->flPlikiArchiwum->count(), 0);
        EXPECT_TRUE(w->sbWykonajKopie->isEnabled());
    });

    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, 2);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Nie można wykonać kopii zapasowej!"));
    EXPECT_FALSE(alerts[0].details.isEmpty());
}

TEST_F(BackuperTest, PacksTheCommittedStateOfTheOpenDatabase) {
    const QString before = runCounter();
    db().beginTransaction();
    exec(
        QStringLiteral("update opcje set wartosc_opcji = '777' where nazwa_opcji = "
                       "'ilosc_uruchomien'"));

    TfrBackuper backuper;
    const QString archive = backupDir() + QStringLiteral("/kopia.bak");
    ASSERT_EQ(backuper.ZipFiles(databasePath(), archive, false), 0)
        << backuper.LastError().toStdString();
    db().rollback();

    QTemporaryDir out;
    ASSERT_EQ(backuper.UnzipFiles(archive, out.path(), false, QStringLiteral("maszyny.mdb")), 0);
    platform::db::Connection copy;
    copy.open(out.path() + QStringLiteral("/maszyny.mdb"), false, true);
    EXPECT_EQ(copy.select(QStringLiteral("select wartosc_opcji from opcje where nazwa_opcji = "
                                         "'ilosc_uruchomien'"))
                  .rows[0][0]
                  .toString(),
              before);
    EXPECT_EQ(copy.select(QStringLiteral("PRAGMA integrity_check")).rows[0][0].toString(),
              QStringLiteral("ok"));
}

TEST_F(BackuperTest, DoesNotPackADatabaseInTheMiddleOfWritingIt) {
    exec(QStringLiteral("CREATE TABLE T_DUZA (ID COUNTER, TRESC MEMO)"));
    // A small page cache makes the open transaction write its pages into the file itself,
    // as a long transaction does: the file alone is then no consistent database.
    db().executeScript(QStringLiteral("PRAGMA cache_size = 2"));
    db().beginTransaction();
    for (int i = 0; i < 300; ++i)
        exec(QStringLiteral("insert into T_DUZA (TRESC) values ('%1')").arg(QString(500, 'x')));

    TfrBackuper backuper;
    backuper.setLockTimeout(100);
    const QString archive = backupDir() + QStringLiteral("/kopia.bak");
    EXPECT_EQ(backuper.ZipFiles(databasePath(), archive, false), -1);
    EXPECT_TRUE(backuper.LastError().contains(QStringLiteral("maszyny.mdb")))
        << backuper.LastError().toStdString();
    EXPECT_FALSE(QFile::exists(archive));
    db().rollback();
}

TEST_F(BackuperTest, EachPackingHoldsOnlyItsOwnFile) {
    const QString notes = home.file(QStringLiteral("db/notatki.txt"));
    writeFile(notes, "notatki");
    TfrBackuper backuper;
    const QString first = backupDir() + QStringLiteral("/1.bak");
    const QString second = backupDir() + QStringLiteral("/2.bak");
    ASSERT_EQ(backuper.ZipFiles(databasePath(), first, false), 0);
    ASSERT_EQ(backuper.ZipFiles(notes, second, false), 0);
    EXPECT_EQ(platform::files::ZipEntryNames(first), QStringList{"maszyny.mdb"});
    EXPECT_EQ(platform::files::ZipEntryNames(second), QStringList{"notatki.txt"});
}

TEST_F(BackuperTest, ChoosingAnotherFolderMovesListAndDescriptions) {
    const QString other = home.file(QStringLiteral("kopie"));
    QDir(home.path()).mkdir(QStringLiteral("kopie"));
    writeFile(other + QStringLiteral("/maszyny.mdb_2024-02-02_10-00-00.bak"), "zip");
    TIniFile(other + QStringLiteral("/Backup.inf"))
        .WriteString(QStringLiteral("Kopie"), QStringLiteral("maszyny.mdb_2024-02-02_10-00-00.bak"),
                     QStringLiteral("Z innego katalogu"));

    zelmtest::ScriptedDialogs dialogs;
    openWindow(dialogs, [&](TfrBackuper* w) {
        EXPECT_EQ(w->flPlikiArchiwum->count(), 0);
        dialogs.next([&other](QDialog* dialog) {
            auto* chooser = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(chooser, nullptr);
            chooser->setDirectory(other);
            static_cast<QDialog*>(chooser)->accept();
        });
        w->sbWskazKatalog->click();

        EXPECT_EQ(w->xedBackupDir->text(), QDir::toNativeSeparators(other));
        EXPECT_EQ(items(w->flPlikiArchiwum), QStringList{"maszyny.mdb_2024-02-02_10-00-00.bak"});
        EXPECT_EQ(w->laDescription->text(), QStringLiteral("Z innego katalogu"));

        w->edOpis->setText(QStringLiteral("Nowy"));
        w->sbZmienOpis->click();
        EXPECT_EQ(descriptionOf(QStringLiteral("maszyny.mdb_2024-02-02_10-00-00.bak"), other),
                  QStringLiteral("Nowy"));
    });
    EXPECT_EQ(TfrBackuper::ReadDirSetting(QStringLiteral("backupdir")), other);
    EXPECT_FALSE(QFile::exists(backupDir() + QStringLiteral("/Backup.inf")));
}

}  // namespace
}  // namespace maintenancetest
