/*
 * Drives the backup window and its packing functions against a throwaway program folder holding a
 * real database, and checks the files, descriptions, messages and connection they leave. A window
 * test queues a handler that works the open window from inside; any box a click will raise needs
 * its answer queued, or alertAnswer set, before that click. The fixture collects alerts and
 * terminations, which tests clear when they need to count afresh. The usual proof of a restore is
 * the run counter: it is noted or set, a backup is made, the counter is changed, and the value
 * read afterwards tells which state the data file holds. Other checks compare raw bytes, inodes
 * and leftover scratch files.
 */
#include <sqlite3.h>
#include <sys/stat.h>

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/DocumentSession.h"
#include "core/MainFormUnit.h"
#include "core/ProgramDatabase.h"
#include "maintenance/MaintenanceServices.h"
#include "maintenance/tests/MaintenanceTestFixture.h"
#include "maintenance/ufrBackuper.h"
#include "maintenance/ufrCopying.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XEdit.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"
#include "platform/files/IniFile.h"
#include "platform/files/Zip.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/DamagedPages.h"
#include "tests/support/LockHolder.h"
#include "tests/support/LyingArchive.h"
#include "tests/support/ScriptedDialogs.h"

namespace maintenancetest {
namespace {

using maintenance::TfrBackuper;
using platform::files::TIniFile;

// Keeps the order shown on screen, so comparing the result with an expected list checks the
// sorting as well as the content. An empty list widget gives an empty string list.
QStringList items(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Presses a standard button of the next message box.
platform::ui::ModalHandler press(QMessageBox::StandardButton button) {
    // The button is captured by value because the handler runs later, when the box is open and the
    // parameter of press is gone.
    return [button](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        // A failed assertion leaves this handler and not the test that queued it, so the test goes
        // on to its own checks.
        ASSERT_NE(box, nullptr);
        // The box must offer this button: QMessageBox::button gives null for one it does not have.
        box->button(button)->click();
    };
}

// What a restore may or may not change about a data file besides its content. The inode tells how
// it was written: a file written in place keeps its inode, while a file put in its place by
// another one brings a different inode, and then owner, group and mode have to be carried over.
struct FileState {
    ino_t inode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
};

FileState stateOf(const QString& path) {
    // Starts zeroed because the result of stat is not checked: a path that does not exist is
    // reported as zeros and not as whatever lay on the stack.
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    // The mask drops the file type bits and keeps the permission, setuid, setgid and sticky bits.
    // A regular file with st_mode 0100660 gives 0660.
    return {info.st_ino, info.st_uid, info.st_gid, info.st_mode & 07777};
}

// Adds to the common maintenance fixture a backup folder, a temporary folder that can be moved
// into the program folder, and helpers that make archives, work the window and read results back.
// Helpers using ASSERT macros return early on failure without stopping the calling test.
class BackuperTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        // The tests rely on this folder as the default: ReadDirSetting is expected to fall back to
        // it when no usable setting exists.
        QDir(home.path()).mkdir(QStringLiteral("backup"));
    }
    // Puts TMPDIR back before the base fixture is torn down, so that a later test in the same
    // process does not inherit a temporary folder belonging to this one. Nothing is touched unless
    // useLocalTemp was called.
    void TearDown() override {
        if (m_tempSet) {
            if (m_previousTemp.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", m_previousTemp);
        }
        MaintenanceTest::TearDown();
    }

    // Makes the local temporary folder of the workstation one inside the program folder.
    QString useLocalTemp() {
        // Gives the test a temporary folder with nothing else in it, so leftovers can be checked
        // by listing the folder. It has to run before the code that asks for the temporary folder,
        // since Qt reads TMPDIR at the time of the question.
        const QString temp = home.file(QStringLiteral("tmp"));
        QDir().mkpath(temp);
        // The old value is saved on the first call only. A second call would otherwise save the
        // folder set by the first, and TearDown would restore that one.
        if (!m_tempSet) {
            m_previousTemp = qgetenv("TMPDIR");
            m_tempSet = true;
        }
        qputenv("TMPDIR", QFile::encodeName(temp));
        return temp;
    }

    QString backupDir() const { return home.file(QStringLiteral("backup")); }
    QString descriptionOf(const QString& archive, const QString& folder = QString()) const {
        return TIniFile((folder.isEmpty() ? backupDir() : folder) + QStringLiteral("/Backup.inf"))
            .ReadString(QStringLiteral("Kopie"), archive, QStringLiteral("<none>"));
    }
    // A file that cannot be opened gives an empty array, the same as an empty file.
    QByteArray bytes(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeFile(const QString& path, const QByteArray& data) {
        QFile file(path);
        // WriteOnly alone truncates, so a shorter content leaves no tail of the longer one before
        // it. The data is on disk when the helper returns, because the QFile is closed as it goes
        // out of scope.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    // Opens the window as the main menu does; the handler works it and closes it.
    void openWindow(zelmtest::ScriptedDialogs& dialogs, std::function<void(TfrBackuper*)> work) {
        // Queued before the window is opened, since the work has to run while ShowBackupWindow is
        // still showing it. The tests hand in lambdas that capture their locals by reference,
        // which holds because the work is done before openWindow returns.
        dialogs.next([work](QDialog* dialog) {
            auto* window = qobject_cast<TfrBackuper*>(dialog);
            ASSERT_NE(window, nullptr);
            work(window);
            // A confirmed restore closes the window by itself; only a window still open is closed
            // here with its own button.
            if (window->isVisible())
                window->sbOK->click();
        });
        maintenance::ShowBackupWindow(nullptr);
    }
    // Read through the program's connection, so after a restore it also shows that this connection
    // was opened again and sees the restored file.
    QString runCounter() {
        return one(QStringLiteral(
            "select wartosc_opcji from opcje where nazwa_opcji = 'ilosc_uruchomien'"));
    }
    // Changes the state after a backup. With the counter at 999 a refused restore leaves 999 and a
    // completed one brings back the value in the archive.
    void setRunCounter(const QString& value) {
        exec(QStringLiteral("update opcje set wartosc_opcji = '%1' where nazwa_opcji = "
                            "'ilosc_uruchomien'")
                 .arg(value));
    }
    // An archive in the backup folder holding one entry, name, with content.
    QString archiveOf(const QString& archive, const QString& name, const QByteArray& content) {
        // The content is staged under the entry's name because the zip entry is named after the
        // packed file, and the restore looks for an entry with the name of the data file.
        const QString staged = home.file(QStringLiteral("staged/") + name);
        QDir().mkpath(QFileInfo(staged).absolutePath());
        writeFile(staged, content);
        const QString path = backupDir() + QLatin1Char('/') + archive;
        platform::files::CreateZip(path, {staged});
        // Clears the staging path, so that the next archive with the same entry name starts
        // without this content.
        QFile::remove(staged);
        return path;
    }
    // Restores the archive named archive over the data file named dataFile through the
    // window, answering "Tak".
    void restoreInWindow(const QString& archive,
                         const QString& dataFile = QStringLiteral("maszyny.mdb")) {
        // Expects the restore to get as far as its usual question, so no other user may be marked
        // as logged in and no other copy may run. The window must close after "Tak" for a refused
        // archive too; what happened to the data file is left to the caller to check.
        zelmtest::ScriptedDialogs dialogs;
        openWindow(dialogs, [&](TfrBackuper* w) {
            // The data file is chosen before the archive because a change of data file fills the
            // archive list anew, which would lose a selection made earlier.
            const auto data = w->flPlikiDanych->findItems(dataFile, Qt::MatchExactly);
            ASSERT_EQ(data.size(), 1) << dataFile.toStdString();
            w->flPlikiDanych->setCurrentItem(data.first());
            const auto found = w->flPlikiArchiwum->findItems(archive, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << archive.toStdString();
            w->flPlikiArchiwum->setCurrentItem(found.first());
            // The answer must be waiting before the click, which does not return until the
            // question has been answered.
            dialogs.next(press(QMessageBox::Yes));
            w->sbPrzywroc->click();
            EXPECT_FALSE(w->isVisible());
        });
    }
    // The names of the scratch folders and files in folder.
    static QStringList scratchIn(const QString& folder) {
        // The names begin with a dot, so without QDir::Hidden the listing would come back empty
        // whatever was left behind.
        return QDir(folder).entryList({QStringLiteral(".zelm-kopia-*")},
                                      QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    // Null means that TMPDIR was not set at all, which TearDown tells from a variable set to an
    // empty text.
    QByteArray m_previousTemp;
    bool m_tempSet = false;
};

// Overwrites the first bytes of every page of the table's tree but its root, so that
// reading its rows meets pages that are no pages of a tree.
void damageTable(const QString& path, const QString& table) {
    // Picks the pages by their type, leaf, so interior pages stay intact. The table must hold
    // enough rows to spread over several pages: in a table that fits into one page the root is
    // itself the leaf and would be hit. The callers store 40 rows of 400 characters or 60 rows of
    // 500 for this reason.
    QList<qint64> pages;
    qint64 pageSize = 0;
    {
        // The block closes the connection before the file is written to directly, so that SQLite
        // neither holds a lock on it nor has pages of it cached here.
        platform::db::Connection db;
        db.open(path, false, true);
        pageSize = db.select(QStringLiteral("PRAGMA page_size")).rows[0][0].toLongLong();
        // dbstat is SQLite's virtual table with a row for each page of each tree; it gives the
        // page numbers without any parsing of the file format.
        const platform::db::ResultSet found = db.select(
            QStringLiteral("SELECT pageno FROM dbstat WHERE name = '%1' AND pagetype = 'leaf'")
                .arg(table));
        for (const auto& row : found.rows)
            pages << row[0].toLongLong();
    }
    // With no page found the file would stay sound and the tests relying on the damage would check
    // nothing.
    ASSERT_FALSE(pages.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    for (const qint64 page : pages) {
        // SQLite numbers its pages from 1, so with a page size of 4096 page 3 begins at byte 8192.
        file.seek((page - 1) * pageSize);
        // The first byte of a tree page states its kind, and 0xA5 is none of the valid ones.
        // SQLite therefore reports the page as malformed as soon as it is read, while a file whose
        // other pages are intact can still be opened.
        file.write(QByteArray(16, '\xA5'));
    }
}

// The setting counts only when it stands in the section zelm and names an existing folder;
// otherwise the default backup folder is used. The last two checks cover writing: what
// WriteDirSetting stores must be found by ReadDirSetting.
TEST_F(BackuperTest, BackupFolderSetting) {
    const QString other = home.file(QStringLiteral("kopie"));
    QDir(home.path()).mkdir(QStringLiteral("kopie"));
    // An empty section means that no ini file is written for the case.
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
        // Each case starts without the ini file, or the folder written by the case before would
        // still be found.
        QFile::remove(home.file(QStringLiteral("data/zelm.ini")));
        if (!c.section.isEmpty()) {
            TIniFile(home.file(QStringLiteral("data/zelm.ini")))
                .WriteString(c.section, QStringLiteral("backupdir"), c.value);
        }
        EXPECT_EQ(TfrBackuper::ReadDirSetting(QStringLiteral("backupdir")), c.expected) << c.label;
    }
    // The ini file still holds the entry under Firma from the last case, so the setting is added
    // to an existing file.
    EXPECT_TRUE(TfrBackuper::WriteDirSetting(QStringLiteral("backupdir"), other));
    EXPECT_EQ(TfrBackuper::ReadDirSetting(QStringLiteral("backupdir")), other);
}

// Follows one backup through its life in a single window: made, described, described anew, kept on
// Cancel, deleted on Ok. The order matters, as each step works on the archive the step before left
// selected.
TEST_F(BackuperTest, MakesDescribesListsAndDeletesBackups) {
    zelmtest::ScriptedDialogs dialogs;
    openWindow(dialogs, [&](TfrBackuper* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Kopia zapasowa"));
        EXPECT_EQ(w->xedBackupDir->text(), QDir::toNativeSeparators(backupDir()));
        EXPECT_EQ(items(w->flPlikiDanych), QStringList{"maszyny.mdb"});
        // The first data file is selected as the window opens, which lets the backup button work
        // without a choice by the user.
        EXPECT_EQ(w->flPlikiDanych->currentRow(), 0);
        EXPECT_EQ(w->flPlikiArchiwum->count(), 0);
        EXPECT_EQ(w->edOpis->text(),
                  QStringLiteral("Kopia z dnia ") +
                      platform::clock::Today().toString(QStringLiteral("yyyy-MM-dd")));

        // The text standing in the field at the moment of the click becomes the description, so it
        // is set before the button is pressed.
        w->edOpis->setText(QStringLiteral("Przed inwentaryzacją"));
        w->sbWykonajKopie->click();

        ASSERT_EQ(w->flPlikiArchiwum->count(), 1);
        const QString archive = w->flPlikiArchiwum->item(0)->text();
        // The archive's name is the data file's name followed by date and time, as in
        // maszyny.mdb_2024-01-01_10-00-00.bak. The name in front is what ties an archive to its
        // data file in the list.
        EXPECT_TRUE(
            QRegularExpression(
                QStringLiteral("^maszyny\\.mdb_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.bak$"))
                .match(archive)
                .hasMatch())
            << archive.toStdString();
        EXPECT_EQ(w->flPlikiArchiwum->currentRow(), 0);
        // The entry carries the bare file name without its folder, and nothing else is packed with
        // it.
        EXPECT_EQ(platform::files::ZipEntryNames(backupDir() + QLatin1Char('/') + archive),
                  QStringList{"maszyny.mdb"});
        // The label shows what the window knows and Backup.inf what was stored; both are checked
        // because either could be updated without the other.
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
            // press only builds a handler, so it is called at once with the box already open.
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

// The archives here are no real zip files, which is enough since listing goes by file name and
// description. Checked are the filter by data file, the order of names, and that a change of
// selection renews the list and the label.
TEST_F(BackuperTest, ListsTheArchivesOfTheChosenDataFile) {
    writeFile(home.file(QStringLiteral("db/inna.mdb")), "inna");
    writeFile(home.file(QStringLiteral("db/notatki.txt")), "not a data file");
    // The two archives of inna.mdb are written in reverse order of date to show that the list
    // sorts them. The last name begins like an archive of inna.mdb but lacks the date and the .bak
    // ending, and must not be listed.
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

        // This archive has no entry in Backup.inf, so the label has to be emptied instead of
        // keeping the description of the one selected before.
        w->flPlikiArchiwum->setCurrentRow(1);
        EXPECT_TRUE(w->laDescription->text().isEmpty());

        // Choosing another data file replaces the archive list and selects its first row.
        w->flPlikiDanych->setCurrentRow(1);
        EXPECT_EQ(items(w->flPlikiArchiwum), QStringList{"maszyny.mdb_2024-01-01_10-00-00.bak"});
        EXPECT_EQ(w->flPlikiArchiwum->currentRow(), 0);
    });
}

TEST_F(BackuperTest, RestoreBringsTheBackupBackAndEndsTheProgram) {
    // The value the backup will hold. It is read before the backup is made and compared after the
    // counter was changed and the file restored.
    const QString before = runCounter();
    zelmtest::ScriptedDialogs dialogs;
    openWindow(dialogs, [&](TfrBackuper* w) {
        w->sbWykonajKopie->click();
        ASSERT_EQ(w->flPlikiArchiwum->count(), 1);
        // Changed after the backup, so that the restored state differs from the current one and a
        // restore that did nothing would be noticed.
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
        // The copy window while the copy is unpacked (as the unpacking last let events
        // through): over the backup window (a window of its own would open behind it), and
        // shown.
        QStringList copyWindow;
        // The click on the restore button returns only when the restore is over, so the copy
        // window has to be observed from inside. A timer of 0 ms fires whenever events are
        // processed, and each firing overwrites the last sample.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&copyWindow, w] {
            // The global pointer is null while no copy window exists; such moments are skipped and
            // the last sample taken of a window stays.
            if (maintenance::frCopying != nullptr) {
                const QWindow* handle = maintenance::frCopying->windowHandle();
                // "over" means that the backup window is the parent. An exposed handle is asked
                // for because a widget can count as visible before its window has reached the
                // screen.
                copyWindow =
                    QStringList{maintenance::frCopying->parentWidget() == w ? "over" : "apart",
                                handle != nullptr && handle->isExposed() ? "shown" : "hidden"};
            }
        });
        watch.start(0);
        w->sbPrzywroc->click();
        watch.stop();
        // An empty list here would mean that no events were processed while the copy window
        // existed.
        EXPECT_EQ(copyWindow, (QStringList{"over", "shown"}));
        EXPECT_FALSE(w->isVisible());
    });

    // The program ends once, and the warning tells the user to start it again even though the
    // restore succeeded.
    EXPECT_EQ(terminations, 1);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertWarning);
    EXPECT_EQ(alerts[0].text,
              QStringLiteral("Aby połączyć się z bazą danych należy ponownie uruchomić program."));
    // The connection was opened again, on the restored file.
    ASSERT_NE(dm->SharedConnection(), nullptr);
    EXPECT_EQ(runCounter(), before);
}

// A copy made while another copy of the program had a receipt open holds it as open for
// editing: its undo is in that copy's files, made for the database as it was, so nothing can
// withdraw it from the restored one. The restore names it, so that someone checks it, and its
// mark refuses nobody.
TEST_F(BackuperTest, RestoreNamesTheDocumentsOpenForEditingWhenTheCopyWasMade) {
    core::RegisterDocumentTitle(QStringLiteral("PZ"), QStringLiteral("ID_PZ"),
                                QStringLiteral("NUMER_PZ"));
    // The receipt is stored before the backup, so that its number can be looked up in the restored
    // database and put into the message.
    exec(
        QStringLiteral("insert into PZ (id_pz, numer_pz, data_pz, typ_pz, id_mgz_pz) values "
                       "(3, 'PZ 3/12/2026', '2026-12-03', 'PZ', 1)"));
    // The mark goes into the table before the backup and so into the archive. The part of the
    // workstation value in front of the first # is what the message shows: KOMPUTER-A#ab0d7851#2
    // is told as KOMPUTER-A.
    exec(
        QStringLiteral("insert into DOKUMENTY_OTWARTE (TABELA_DOT, ID_DOT, STANOWISKO_DOT, "
                       "LOGIN_DOT, DATA_DOT) values ('PZ', 3, 'KOMPUTER-A#ab0d7851#2', "
                       "'MAGAZYNIER', '2026-12-03 10:00:00')"));
    zelmtest::ScriptedDialogs dialogs;
    openWindow(dialogs, [&](TfrBackuper* w) {
        w->sbWykonajKopie->click();
        ASSERT_EQ(w->flPlikiArchiwum->count(), 1);
        // With the mark removed from the live database, the one the restore reports can only come
        // from the archive.
        exec(QStringLiteral("delete from DOKUMENTY_OTWARTE"));
        dialogs.next(press(QMessageBox::Yes));
        w->sbPrzywroc->click();
    });
    // The document comes first and the restart message last.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].text,
              QStringLiteral("W chwili wykonania kopii zapasowej był otwarty do edycji dokument "
                             "PZ 3/12/2026 (KOMPUTER-A, MAGAZYNIER). Jego zmiany mogły nie "
                             "zostać zatwierdzone ani wycofane: sprawdź ten dokument."));
    EXPECT_EQ(alerts[1].text,
              QStringLiteral("Aby połączyć się z bazą danych należy ponownie uruchomić program."));
    // No editor of it runs: its mark refuses nobody now.
    EXPECT_EQ(core::DocumentOpenElsewhere(QStringLiteral("PZ"), QStringLiteral("3")),
              core::DocumentOpen::Free);
}

TEST_F(BackuperTest, UsersMarkedAsLoggedInWithoutARunningCopyMakeTheRestoreAsk) {
    // Formatted as the database stores its short dates, because the same text is written to the
    // table and then expected in the question.
    const QString lastLogin = QDate(2026, 12, 10).toString(platform::db::shortDateFormat());
    exec(QStringLiteral("insert into UZYTKOWNICY (LOGIN_UZY, ZALOGOWANY, "
                        "ostatnie_logowanie_uzy) values ('jan', -1, '%1')")
             .arg(lastLogin));
    // No date of last login is given for this user, so the question has to name her without the
    // bracketed part.
    exec(QStringLiteral("insert into UZYTKOWNICY (LOGIN_UZY, ZALOGOWANY) values ('ewa', -1)"));
    exec(QStringLiteral("insert into UZYTKOWNICY (LOGIN_UZY, ZALOGOWANY) values ('ola', 0)"));
    // This program's own user is logged in too, and does not count.
    exec(
        QStringLiteral("update UZYTKOWNICY set ZALOGOWANY = -1 where LOGIN_UZY = "
                       "'ADMINISTRATOR'"));
    // The form carries the id of the user logged in here. The guard leaves that user out, and
    // without it ADMINISTRATOR would be listed among the others.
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
        // No dialog is queued for this click: the question about logged-in users comes through the
        // alerts, answered by alertAnswer, and takes the place of the usual confirmation.
        w->sbPrzywroc->click();
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].kind, core::AlertQuestion);
        // The names come in alphabetical order although jan was inserted first, and only jan
        // carries a date of last login.
        EXPECT_TRUE(alerts[0].text.contains(
            QStringLiteral("ewa, jan (ostatnie logowanie %1).").arg(lastLogin)))
            << alerts[0].text.toStdString();
        EXPECT_FALSE(alerts[0].text.contains(QStringLiteral("ADMINISTRATOR")));
        EXPECT_FALSE(alerts[0].text.contains(QStringLiteral("ola")));
        EXPECT_EQ(runCounter(), QStringLiteral("999"));

        // "Tak" restores without asking again.
        alertAnswer = core::AlertYes;
        // Again nothing is queued, so a second confirmation box after the "Tak" would find no
        // answer waiting.
        w->sbPrzywroc->click();
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(runCounter(), before);
}

// Two signs are kept apart here. The login mark in the table may be left over from a crash and
// leads to a question; a running copy is recognised by what its process holds and leads to a
// refusal, even when it uses the same login and the table shows nobody else.
TEST_F(BackuperTest, RestoreIsRefusedWhileAnotherCopyRunsEvenUnderTheSameLogin) {
    exec(
        QStringLiteral("update UZYTKOWNICY set ZALOGOWANY = -1 where LOGIN_UZY = "
                       "'ADMINISTRATOR'"));
    core::TMainForm mainForm;
    mainForm.UserId =
        one(QStringLiteral("select ID_UZY from UZYTKOWNICY where LOGIN_UZY = 'ADMINISTRATOR'"));
    // A second copy of the program, in its own process, logged in as this one.
    zelmtest::LockHolder other;
    // It has to be a separate process, so that killing it ends its hold on the database the way a
    // crash would.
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
        // One warning and no question: the user gets no way to go on while the other copy runs.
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
        // With the process gone only the mark of this program's own user remains in the table, and
        // that one does not count. The restore therefore reaches its ordinary confirmation box,
        // answered here.
        dialogs.next([](QDialog* box) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Przywracanie bazy danych"));
            press(QMessageBox::Yes)(box);
        });
        w->sbPrzywroc->click();
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(runCounter(), before);
}

// Cleaning has to tell abandoned scratch folders from ones in use. Those of killed processes are
// removed from both the temporary and the backup folder, while the one of a living process must
// survive both the cleaning at start and the one before a backup.
TEST_F(BackuperTest, WhatKilledBackupsLeftGoesAtStartAndBeforeTheNextBackup) {
    const QString temp = useLocalTemp();

    zelmtest::LockHolder killedLocal, killedShared, working;
    ASSERT_TRUE(killedLocal.holdScratch(temp));
    ASSERT_TRUE(killedShared.holdScratch(backupDir()));
    ASSERT_TRUE(working.holdScratch(temp));  // another copy's backup under way
    // Killed processes get no chance to clean up, so their scratch folders stay on disk with
    // nobody holding them.
    killedLocal.kill();
    killedShared.kill();
    // A partial archive of an earlier version, an hour old.
    const QString partial =
        backupDir() + QStringLiteral("/maszyny.mdb_2024-01-01_10-00-00.bak.Ab12Cd");
    {
        QFile file(partial);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PK");
        // Written out before the time is set; data still buffered would reach the file on closing
        // and set its modification time to now.
        file.flush();
        // 7200 seconds put the modification time two hours back.
        file.setFileTime(platform::clock::MachineNow().addSecs(-7200),
                         QFileDevice::FileModificationTime);
    }
    // Lists hidden entries as well, since scratch names begin with a dot.
    const auto all = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    // At the program's start.
    TfrBackuper::RemoveLeftovers();
    // Both the killed process's scratch folder and the old partial archive are gone from the
    // backup folder.
    EXPECT_TRUE(all(backupDir()).isEmpty()) << all(backupDir()).join(' ').toStdString();
    // The remaining entry belongs to the process that still runs.
    EXPECT_EQ(all(temp), QStringList{QFileInfo(working.path()).fileName()});

    // Before a backup; the backup itself leaves nothing beside its archive.
    zelmtest::LockHolder killedAgain;
    ASSERT_TRUE(killedAgain.holdScratch(backupDir()));
    killedAgain.kill();
    TfrBackuper backuper;
    const QString archive = backupDir() + QStringLiteral("/maszyny.mdb_2026-12-13_10-00-00.bak");
    // ZipFiles returns 0 on success; on failure LastError holds the reason, printed here.
    ASSERT_EQ(backuper.ZipFiles(databasePath(), archive, false), 0)
        << backuper.LastError().toStdString();
    EXPECT_EQ(all(backupDir()), QStringList{QFileInfo(archive).fileName()});
    EXPECT_EQ(all(temp), QStringList{QFileInfo(working.path()).fileName()});
    EXPECT_EQ(platform::files::ZipEntryNames(archive), QStringList{"maszyny.mdb"});
}

TEST_F(BackuperTest, AnotherCopyWritesIntoTheRestoredDatabase) {
    // A second copy of the program on the same database file, its lock not seen.
    core::TDMMaszyny other;
    // Opens its own connection to the same file and keeps it through the whole restore.
    other.DataModuleCreate();
    // The value 5 is committed before the backup and 6 after it, so reading 5 later means the
    // archive's state and 6 the state before the restore.
    ASSERT_TRUE(other.DoUpdate(QStringLiteral(
        "update opcje set wartosc_opcji = '5' where nazwa_opcji = 'ilosc_uruchomien'")));

    zelmtest::ScriptedDialogs dialogs;
    openWindow(dialogs, [&](TfrBackuper* w) {
        w->sbWykonajKopie->click();
        ASSERT_TRUE(other.DoUpdate(QStringLiteral(
            "update opcje set wartosc_opcji = '6' where nazwa_opcji = 'ilosc_uruchomien'")));
        dialogs.next(press(QMessageBox::Yes));
        w->sbPrzywroc->click();
    });
    ASSERT_EQ(terminations, 1);  // the restoring program ends
    EXPECT_EQ(runCounter(), QStringLiteral("5"));

    // The file was written in place: the other copy reads the restored state and what it
    // writes then is kept, not lost in a file replaced under it.
    EXPECT_EQ(other
                  .DoSelect(QStringLiteral("select wartosc_opcji from opcje where "
                                           "nazwa_opcji = 'ilosc_uruchomien'"))
                  .value(0),
              QStringLiteral("5"));
    // The write goes through the connection opened before the restore, and the next check reads it
    // through the restoring program's own. Had the file been replaced, the two would be looking at
    // different files.
    EXPECT_TRUE(other.DoUpdate(QStringLiteral(
        "update opcje set wartosc_opcji = '77' where nazwa_opcji = 'ilosc_uruchomien'")));
    EXPECT_EQ(runCounter(), QStringLiteral("77"));
    ASSERT_EQ(alerts.size(), 1u);  // the restart message only
    EXPECT_EQ(terminations, 1);
}

// Nothing but a sound database of the program is written over the data file: every other
// archive is refused with what is wrong with it, the file kept byte for byte; the program
// ends after the restart message either way. The scratch copy goes on every path.
TEST_F(BackuperTest, RestoreWritesOnlyASoundDatabaseOfTheProgramIntoTheSameFile) {
    // With a temporary folder of its own the test can demand that no scratch entry is left there
    // after each case.
    const QString temp = useLocalTemp();
    const QString name = QStringLiteral("maszyny.mdb");
    // A sound backup of the database as it is now.
    const QString kept = runCounter();
    TfrBackuper backuper;
    const QString sound = backupDir() + QStringLiteral("/maszyny.mdb_2024-01-07_10-00-00.bak");
    ASSERT_EQ(backuper.ZipFiles(databasePath(), sound, false), 0)
        << backuper.LastError().toStdString();
    const QByteArray soundBytes = bytes(sound);

    // A database of the program with damaged pages, and one of a newer version.
    const QString staged = home.file(QStringLiteral("staged/maszyny.mdb"));
    QDir().mkpath(QFileInfo(staged).absolutePath());
    // Builds a fresh database of the program, lets the caller change it and returns its bytes. The
    // connection is closed before the damage and before the reading, so the bytes are the complete
    // file. The damage option needs a table T_WIERSZE, which the change has to create.
    const auto stagedDatabase = [&](const std::function<void(platform::db::Connection&)>& change,
                                    bool damage) {
        QFile::remove(staged);
        core::CreateNewDatabase(staged, QStringLiteral("Haslo.123"));
        {
            platform::db::Connection c;
            c.open(staged);
            change(c);
        }
        if (damage)
            damageTable(staged, QStringLiteral("T_WIERSZE"));
        QFile f(staged);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    const QByteArray damaged = stagedDatabase(
        [](platform::db::Connection& c) {
            c.execute(QStringLiteral("CREATE TABLE T_WIERSZE (ID COUNTER, TRESC MEMO)"));
            // 40 rows of 400 characters make 16,000 characters, enough to give the table leaf
            // pages apart from its root.
            for (int i = 0; i < 40; ++i) {
                c.execute(QStringLiteral("insert into T_WIERSZE (TRESC) values ('%1')")
                              .arg(QString(400, QLatin1Char('w'))));
            }
        },
        true);
    // Version 29 is one above the highest version the expected message names as supported, 28.
    const QByteArray newer = stagedDatabase(
        [](platform::db::Connection& c) {
            c.execute(QStringLiteral(
                "update opcje set wartosc_opcji = '29' where nazwa_opcji = 'db_wersja'"));
        },
        false);
    const QByteArray foreign = [&] {
        QFile::remove(staged);
        platform::db::Connection c;
        c.open(staged, true);
        c.executeScript(
            QStringLiteral("CREATE TABLE notatki (tresc TEXT); "
                           "INSERT INTO notatki VALUES ('zakupy');"));
        // Closed before the file is read, so that the bytes returned are the finished file.
        c.close();
        QFile f(staged);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Starts from a working archive and changes nothing but the checksum, so the entry can be
    // found and unpacked, and the failure appears when the unpacked data is compared with it.
    QByteArray badChecksum = soundBytes;
    // The entry's checksum in its local header and in the central directory.
    const int central = badChecksum.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(central, 0);
    // The checksum lies at offset 14 of the local header, which begins the file, and at offset 16
    // of the central record. Both low bytes are changed by the same XOR, say 0x3C to 0x69, so the
    // two headers still agree with each other and only the data contradicts them.
    badChecksum[14] = static_cast<char>(badChecksum[14] ^ 0x55);
    badChecksum[central + 16] = static_cast<char>(badChecksum[central + 16] ^ 0x55);
    // Writes the given bytes as the archive itself, where archiveOf would pack them into a valid
    // one.
    const auto rawArchive = [this](const QString& archive, const QByteArray& content) {
        const QString path = backupDir() + QLatin1Char('/') + archive;
        writeFile(path, content);
        return path;
    };

    // The message shown is this opening, the sentence of the case and the closing remark, joined
    // in that order. The technical reason stands apart in the alert's details.
    const QString refused = QStringLiteral("Nie można przywrócić bazy danych!\n");
    const QString unchanged = QStringLiteral(" Baza danych nie została zmieniona.");
    const struct {
        const char* what;
        QString archive;
        QString sentence;  // empty: restored
        QString details;
    } cases[] = {
        {"text under the database's name",
         archiveOf(QStringLiteral("maszyny.mdb_2024-01-01_10-00-00.bak"), name,
                   "To nie jest baza danych.\n"),
         QStringLiteral("Kopia zapasowa 'maszyny.mdb_2024-01-01_10-00-00.bak' nie zawiera bazy "
                        "danych programu."),
         QStringLiteral("file is not a database")},
        {"another program's SQLite file",
         archiveOf(QStringLiteral("maszyny.mdb_2024-01-02_10-00-00.bak"), name, foreign),
         QStringLiteral("Kopia zapasowa 'maszyny.mdb_2024-01-02_10-00-00.bak' nie zawiera bazy "
                        "danych programu."),
         QStringLiteral("OPCJE")},
        {"archive of another file",
         archiveOf(QStringLiteral("maszyny.mdb_2024-01-03_10-00-00.bak"),
                   QStringLiteral("notatki.txt"), "zakupy"),
         QStringLiteral("Kopia zapasowa 'maszyny.mdb_2024-01-03_10-00-00.bak' nie zawiera bazy "
                        "danych programu."),
         QStringLiteral("nie zawiera pliku 'maszyny.mdb'")},
        {"truncated archive",
         rawArchive(QStringLiteral("maszyny.mdb_2024-01-04_10-00-00.bak"),
                    soundBytes.left(soundBytes.size() / 2)),
         QStringLiteral("Nie można odczytać kopii zapasowej 'maszyny.mdb_2024-01-04_10-00-00.bak': "
                        "archiwum jest uszkodzone, niepełne albo niedostępne."),
         QStringLiteral("Not a zip archive")},
        {"bad checksum",
         rawArchive(QStringLiteral("maszyny.mdb_2024-01-05_10-00-00.bak"), badChecksum),
         QStringLiteral("Nie można odczytać kopii zapasowej 'maszyny.mdb_2024-01-05_10-00-00.bak': "
                        "archiwum jest uszkodzone, niepełne albo niedostępne."),
         QStringLiteral("CRC error")},
        {"damaged database",
         archiveOf(QStringLiteral("maszyny.mdb_2024-01-06_10-00-00.bak"), name, damaged),
         QStringLiteral("Baza danych w kopii zapasowej 'maszyny.mdb_2024-01-06_10-00-00.bak' jest "
                        "uszkodzona."),
         QStringLiteral("malformed")},
        {"newer version",
         archiveOf(QStringLiteral("maszyny.mdb_2024-01-08_10-00-00.bak"), name, newer),
         QStringLiteral("Kopia zapasowa 'maszyny.mdb_2024-01-08_10-00-00.bak' zawiera bazę "
                        "danych w wersji 29, której program nie obsługuje (obsługuje wersje od 1 "
                        "do 28)."),
         QStringLiteral("'29'")},
        {"sound", sound, QString(), QString()},
    };
    // The cases share one data file, so the refused ones also show that a failed restore leaves
    // the program able to try again. The sound archive comes last and is the only one to change
    // the file.
    for (const auto& c : cases) {
        // Set before the bytes are taken, so the comparison afterwards includes this value.
        setRunCounter(QStringLiteral("999"));
        const QByteArray before = bytes(databasePath());
        const FileState state = stateOf(databasePath());
        alerts.clear();
        terminations = 0;

        restoreInWindow(QFileInfo(c.archive).fileName());

        const FileState after = stateOf(databasePath());
        // Holds for the sound archive as well: its content is written into the existing file.
        EXPECT_EQ(after.inode, state.inode) << c.what;
        EXPECT_EQ(after.mode, state.mode) << c.what;
        EXPECT_EQ(terminations, 1) << c.what;
        ASSERT_FALSE(alerts.empty()) << c.what;
        // The restart message is the last alert whether the restore succeeded or not; an error, if
        // there is one, stands before it.
        EXPECT_EQ(
            alerts.back().text,
            QStringLiteral("Aby połączyć się z bazą danych należy ponownie uruchomić program."))
            << c.what;
        ASSERT_NE(dm->SharedConnection(), nullptr) << c.what;
        if (c.sentence.isEmpty()) {
            EXPECT_EQ(alerts.size(), 1u) << c.what << ": " << alerts[0].text.toStdString();
            EXPECT_EQ(runCounter(), kept) << c.what;
        } else {
            ASSERT_EQ(alerts.size(), 2u) << c.what;
            EXPECT_EQ(alerts[0].kind, core::AlertError) << c.what;
            EXPECT_EQ(alerts[0].text, refused + c.sentence + unchanged) << c.what;
            EXPECT_TRUE(alerts[0].details.contains(c.details))
                << c.what << ": " << alerts[0].details.toStdString();
            // Equal bytes are a stronger demand than an equal counter: even a restore begun and
            // rolled back must leave no trace.
            EXPECT_EQ(bytes(databasePath()), before) << c.what;
            EXPECT_EQ(runCounter(), QStringLiteral("999")) << c.what;
        }
        // Checked in both places where scratch files may be made, the temporary folder and the
        // backup folder.
        EXPECT_TRUE(scratchIn(temp).isEmpty()) << c.what;
        EXPECT_TRUE(scratchIn(backupDir()).isEmpty()) << c.what;
    }
    // Runs after the last case, so it examines the file the sound archive was written into.
    EXPECT_EQ(one(QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok"));
}

// A data file that is itself damaged takes a sound copy: written in place where SQLite can
// still write into it, else replaced by the checked copy with its rights and owner.
TEST_F(BackuperTest, ASoundCopyIsRestoredOverADamagedDataFile) {
    exec(QStringLiteral("CREATE TABLE T_DUZA (ID COUNTER, TRESC MEMO)"));
    // 60 rows of 500 characters spread the table over several pages, which damageTable needs; the
    // row count is also checked at the end.
    for (int i = 0; i < 60; ++i)
        exec(QStringLiteral("insert into T_DUZA (TRESC) values ('%1')").arg(QString(500, 'x')));
    TfrBackuper backuper;
    ASSERT_EQ(backuper.ZipFiles(
                  databasePath(),
                  backupDir() + QStringLiteral("/maszyny.mdb_2024-01-01_10-00-00.bak"), false),
              0);
    const QString kept = runCounter();
    // Another data file of the folder, which is no database at all, and its backup.
    const QString old = home.file(QStringLiteral("db/stara.mdb"));
    writeFile(old, "To nie jest baza danych.\n");
    // Packs the live database under an archive name belonging to stara.mdb, so that the window
    // lists it for that file. The entry inside is still called maszyny.mdb and is renamed next.
    ASSERT_EQ(backuper.ZipFiles(databasePath(),
                                backupDir() + QStringLiteral("/stara.mdb_2024-01-01_10-00-00.bak"),
                                false),
              0);
    {
        // The entry is named as the data file it restores.
        const QString archive = backupDir() + QStringLiteral("/stara.mdb_2024-01-01_10-00-00.bak");
        QTemporaryDir out;
        // Unpacked under the new name and packed again, because the entry takes the name of the
        // file it is made from.
        platform::files::ExtractZipEntry(archive, QStringLiteral("maszyny.mdb"),
                                         out.filePath(QStringLiteral("stara.mdb")));
        platform::files::CreateZip(archive, {out.filePath(QStringLiteral("stara.mdb"))});
    }
    setRunCounter(QStringLiteral("999"));
    // Giving a file to another owner takes root's rights, so the ownership of a replaced file can
    // be tested only then.
    const bool root = ::geteuid() == 0;
    // Gives the mode 0660, which the replacing file has to take over.
    ASSERT_TRUE(QFile::setPermissions(
        old, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup));
    if (root) {
        // Owner and group get different numbers, so that a mix-up of the two would show.
        ASSERT_EQ(::chown(QFile::encodeName(old).constData(), 4321, 4322), 0);
    }

    // The program's connection is closed while the pages are overwritten, and opened anew
    // afterwards. Opening succeeds because the damage lies in the rows of one table, which are not
    // read at that point.
    dm->DataModuleDestroy();
    damageTable(databasePath(), QStringLiteral("T_DUZA"));
    dm->DataModuleCreate();
    ASSERT_NE(dm->SharedConnection(), nullptr);
    // Makes sure that the damage is really there before the restore is judged by it.
    EXPECT_EQ(core::CheckDatabaseFile(databasePath()).fault, core::DatabaseFileCheck::Damaged);

    const struct {
        const char* what;
        QString file;
        bool inPlace;
    } cases[] = {
        {"damaged pages", databasePath(), true},
        {"no database", old, false},
    };
    for (const auto& c : cases) {
        const FileState before = stateOf(c.file);
        alerts.clear();

        restoreInWindow(QFileInfo(c.file).fileName() + QStringLiteral("_2024-01-01_10-00-00.bak"),
                        QFileInfo(c.file).fileName());

        ASSERT_EQ(alerts.size(), 1u) << c.what << ": " << alerts[0].text.toStdString();
        const FileState after = stateOf(c.file);
        // The inode must stay for the file SQLite can still write into and must change for the one
        // that is no database at all.
        EXPECT_EQ(after.inode == before.inode, c.inPlace) << c.what;
        EXPECT_EQ(after.mode, before.mode) << c.what;
        // A replaced file belongs to whoever runs the test unless root can hand it back, so
        // without root the owner is compared only for the file written in place.
        if (root || c.inPlace) {
            EXPECT_EQ(after.owner, before.owner) << c.what;
            EXPECT_EQ(after.group, before.group) << c.what;
        }
        // A connection of its own is needed because the second file is not the one the program is
        // connected to.
        platform::db::Connection restored;
        restored.open(c.file, false, true);
        EXPECT_EQ(restored.select(QStringLiteral("PRAGMA quick_check")).rows[0][0].toString(),
                  QStringLiteral("ok"))
            << c.what;
        EXPECT_EQ(restored.select(QStringLiteral("select count(*) from T_DUZA")).rows[0][0].toInt(),
                  60)
            << c.what;
        EXPECT_EQ(restored
                      .select(QStringLiteral("select wartosc_opcji from opcje where nazwa_opcji "
                                             "= 'ilosc_uruchomien'"))
                      .rows[0][0]
                      .toString(),
                  kept)
            << c.what;
    }
}

// The live file's first page overwritten while the program runs: the guard cannot read the
// logged-in users and asks (quietly read, no statement shown, no transaction open), a
// running copy still refuses, and "Tak" replaces the file by the checked copy.
TEST_F(BackuperTest, ARestoreMendsTheLiveFileWhoseFirstPageWasDamagedWhileTheProgramRuns) {
    TfrBackuper backuper;
    const QString archive = QStringLiteral("maszyny.mdb_2024-01-01_10-00-00.bak");
    ASSERT_EQ(backuper.ZipFiles(databasePath(), backupDir() + QLatin1Char('/') + archive, false),
              0);
    const QString kept = runCounter();
    setRunCounter(QStringLiteral("999"));
    // Read while the database is still whole; after the damage the question could not be answered.
    const int pageSize = one(QStringLiteral("PRAGMA page_size")).toInt();
    ASSERT_GT(pageSize, 0);
    const FileState before = stateOf(databasePath());
    QByteArray damaged;
    // Declared outside the window's handler, so the process it stands for lives until it is killed
    // explicitly.
    zelmtest::LockHolder other;

    zelmtest::ScriptedDialogs dialogs;
    openWindow(dialogs, [&](TfrBackuper* w) {
        const auto found = w->flPlikiArchiwum->findItems(archive, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        w->flPlikiArchiwum->setCurrentItem(found.first());

        // Users unread under another workstation's lock: the busy sentence alone, no question.
        {
            // The block ends the exclusive lock: closing the connection rolls the open transaction
            // back and lets the following steps reach the file.
            platform::db::Connection holder;
            holder.open(databasePath());
            holder.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
            // A short wait keeps the test from sitting through the program's normal one.
            dm->ADOConnection.setBusyTimeout(100);
            platform::db::forgetBusyWait();
            w->sbPrzywroc->click();
            EXPECT_TRUE(w->isVisible());
            // Being locked is a passing state, so the user is told to expect that and is not asked
            // whether to restore without knowing who is logged in.
            EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
        }
        alerts.clear();
        // Set up while the database can still be read; the point of the next step is that the
        // running copy is recognised even though the tables no longer can be.
        ASSERT_TRUE(other.holdInstance(databasePath(), QStringLiteral("jan")));

        // The first page overwritten under the program's open connection.
        {
            QFile file(databasePath());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // Covers the whole first page, including the header by which SQLite recognises its
            // files. That is why the later message is the one for SQLITE_NOTADB and not the one
            // for damaged pages.
            file.write(QByteArray(pageSize, '\xA5'));
        }
        // The program's connection does not notice the change by itself and counts as open, so the
        // failure appears only when the users are read.
        ASSERT_TRUE(dm->ADOConnection.isOpen());
        damaged = bytes(databasePath());

        // Another copy's mark still refuses, without a question.
        w->sbPrzywroc->click();
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].kind, core::AlertWarning);
        EXPECT_TRUE(alerts[0].text.startsWith(QStringLiteral(
            "Nie można przywrócić bazy danych, dopóki pracują na niej inne kopie programu: jan")))
            << alerts[0].text.toStdString();
        other.kill();

        // The users cannot be read: a question saying so and why; "Nie" leaves the file.
        alerts.clear();
        alertAnswer = core::AlertNo;
        w->sbPrzywroc->click();
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].kind, core::AlertQuestion);
        // The question waits for the user, and a transaction left open meanwhile would hold the
        // database for that long.
        EXPECT_EQ(alerts[0].transactionLevel, 0);
        // The reason is given in the program's own sentence for this error code, placed between
        // the opening line and the question.
        EXPECT_TRUE(alerts[0].text.startsWith(
            QStringLiteral("Nie można odczytać listy zalogowanych użytkowników.\n") +
            core::DatabaseErrorMessage(SQLITE_NOTADB, databasePath()) + QLatin1Char('\n')))
            << alerts[0].text.toStdString();
        EXPECT_TRUE(alerts[0].text.endsWith(
            QStringLiteral("\n\nCzy mimo to przywrócić wybraną bazę danych?")));
        // After "Nie" even the damaged bytes must be the same: no attempt at repair may come
        // before the answer.
        EXPECT_EQ(bytes(databasePath()), damaged);

        // "Tak": restored without a second question, and the program ends.
        alerts.clear();
        alertAnswer = core::AlertYes;
        w->sbPrzywroc->click();
        EXPECT_FALSE(w->isVisible());
    });
    // The failed reading of the users must be told through the question alone, with no separate
    // message or error box for the statement.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join(QLatin1Char('/')).toStdString();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].kind, core::AlertQuestion);
    EXPECT_EQ(alerts[1].text,
              QStringLiteral("Aby połączyć się z bazą danych należy ponownie uruchomić program."));
    EXPECT_EQ(terminations, 1);
    const FileState after = stateOf(databasePath());
    EXPECT_EQ(after.mode, before.mode);
    // The whole file is checked, since a readable counter alone would not show that the other
    // pages are in order.
    EXPECT_EQ(core::CheckDatabaseFile(databasePath()).fault, core::DatabaseFileCheck::Sound);
    // The connection was opened again, on the restored file.
    ASSERT_NE(dm->SharedConnection(), nullptr);
    EXPECT_EQ(runCounter(), kept);
}

// Another workstation holding the database: the backup tells the busy sentence, not
// SQLite's English, and works once the lock is gone.
TEST_F(BackuperTest, ABackupUnderAnotherWorkstationsLockTellsTheBusyDatabase) {
    platform::db::Connection other;
    other.open(databasePath());
    // An exclusive transaction keeps other connections from reading too, so the backup cannot get
    // its copy of the data.
    other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));

    zelmtest::ScriptedDialogs dialogs;
    openWindow(dialogs, [&](TfrBackuper* w) {
        // Shortens the backup's wait for the lock, which would otherwise be sat out in full before
        // the message appears.
        w->setLockTimeout(100);
        w->sbWykonajKopie->click();
        EXPECT_EQ(w->flPlikiArchiwum->count(), 0);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].kind, core::AlertWarning);
        // A busy database is a warning with the busy sentence added; the next test's failure,
        // which waiting does not cure, is an error without it.
        EXPECT_EQ(alerts[0].text, QStringLiteral("Nie można wykonać kopii zapasowej!\n") +
                                      core::DatabaseBusyMessage);
        // SQLite's own wording is kept in the details.
        EXPECT_TRUE(alerts[0].details.contains(QStringLiteral("locked")))
            << alerts[0].details.toStdString();

        // Closing ends the exclusive transaction. The same window then makes the backup at the
        // second click, and the alert count stays at one.
        other.close();
        w->sbWykonajKopie->click();
        EXPECT_EQ(w->flPlikiArchiwum->count(), 1);
        EXPECT_EQ(alerts.size(), 1u);
    });
}

TEST_F(BackuperTest, AFailedBackupIsReported) {
    // The backup folder's name is taken by a file, so no archive can be written there.
    QDir(home.path()).rmdir(QStringLiteral("backup"));
    // A file under the folder's name makes writing fail for any user, root included, which taking
    // away permissions would not.
    writeFile(backupDir(), "a file");

    zelmtest::ScriptedDialogs dialogs;
    openWindow(dialogs, [](TfrBackuper* w) {
        w->sbWykonajKopie->click();
        EXPECT_EQ(w->flPlikiArchiwum->count(), 0);
        // The button has to be usable again after a failure, so that the user can try once more.
        EXPECT_TRUE(w->sbWykonajKopie->isEnabled());
    });

    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertError);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Nie można wykonać kopii zapasowej!"));
    EXPECT_FALSE(alerts[0].details.isEmpty());
}

// The backup is made while the program's own connection has an uncommitted change. It must succeed
// and hold the last committed state, without the pending 777.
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
    // Rolled back only after the packing, so the change was pending the whole time.
    db().rollback();

    QTemporaryDir out;
    // Only the named entry is unpacked, into a folder that is removed with the QTemporaryDir.
    ASSERT_EQ(backuper.UnzipFiles(archive, out.path(), false, QStringLiteral("maszyny.mdb")), 0);
    platform::db::Connection copy;
    copy.open(out.path() + QStringLiteral("/maszyny.mdb"), false, true);
    EXPECT_EQ(copy.select(QStringLiteral("select wartosc_opcji from opcje where nazwa_opcji = "
                                         "'ilosc_uruchomien'"))
                  .rows[0][0]
                  .toString(),
              before);
    // Shows that the copy is consistent as a whole; integrity_check also compares the indexes with
    // their tables.
    EXPECT_EQ(copy.select(QStringLiteral("PRAGMA integrity_check")).rows[0][0].toString(),
              QStringLiteral("ok"));
}

TEST_F(BackuperTest, DoesNotPackADatabaseInTheMiddleOfWritingIt) {
    exec(QStringLiteral("CREATE TABLE T_DUZA (ID COUNTER, TRESC MEMO)"));
    // A small page cache makes the open transaction write its pages into the file itself,
    // as a long transaction does: the file alone is then no consistent database.
    db().executeScript(QStringLiteral("PRAGMA cache_size = 2"));
    db().beginTransaction();
    // 300 rows of 500 characters are 150,000 characters, far more than two cached pages can hold,
    // so SQLite has to write pages out before the commit and locks the file against readers for
    // it.
    for (int i = 0; i < 300; ++i)
        exec(QStringLiteral("insert into T_DUZA (TRESC) values ('%1')").arg(QString(500, 'x')));

    TfrBackuper backuper;
    backuper.setLockTimeout(100);
    const QString archive = backupDir() + QStringLiteral("/kopia.bak");
    // Unlike the small pending change in the test before, this one must stop the backup: -1 is
    // returned once the short lock wait is over, and LastError names the file.
    EXPECT_EQ(backuper.ZipFiles(databasePath(), archive, false), -1);
    EXPECT_TRUE(backuper.LastError().contains(QStringLiteral("maszyny.mdb")))
        << backuper.LastError().toStdString();
    // A failed backup may not leave an archive that could later be taken for a good one.
    EXPECT_FALSE(QFile::exists(archive));
    db().rollback();
}

// The same object packs twice. The second archive would show the first file too if the list of
// files to pack were carried over from one call to the next. A file that is no database can be
// packed as well.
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
    // Named after maszyny.mdb, the selected data file, so that the list picks it up once the
    // folder is changed.
    writeFile(other + QStringLiteral("/maszyny.mdb_2024-02-02_10-00-00.bak"), "zip");
    TIniFile(other + QStringLiteral("/Backup.inf"))
        .WriteString(QStringLiteral("Kopie"), QStringLiteral("maszyny.mdb_2024-02-02_10-00-00.bak"),
                     QStringLiteral("Z innego katalogu"));

    zelmtest::ScriptedDialogs dialogs;
    openWindow(dialogs, [&](TfrBackuper* w) {
        EXPECT_EQ(w->flPlikiArchiwum->count(), 0);
        // The folder dialog is queued before the button that opens it and is worked like a user
        // would: go to the folder, accept.
        dialogs.next([&other](QDialog* dialog) {
            auto* chooser = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(chooser, nullptr);
            chooser->setDirectory(other);
            // Called through the base class because accept is protected in QFileDialog and public
            // in QDialog; being virtual, it still runs the file dialog's version.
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
    // The choice is stored as the setting, so the next window opens on the same folder.
    EXPECT_EQ(TfrBackuper::ReadDirSetting(QStringLiteral("backupdir")), other);
    // The changed description went into the Backup.inf of the new folder and none was made in the
    // old one.
    EXPECT_FALSE(QFile::exists(backupDir() + QStringLiteral("/Backup.inf")));
}

// Files that may lie in db/ or in an archive, through the start of the program and through
// a restore over the live database: only the program's own database is opened for
// writing, upgraded or restored; any other file is refused with its sentence and left as it
// was, byte for byte.
TEST_F(BackuperTest, EachFileThroughTheStartAndTheRestore) {
    useLocalTemp();
    const QString live = databasePath();
    // The starting state, put back before each case, so that no case depends on what the one
    // before did to the file.
    const QByteArray liveBytes = bytes(live);
    const QString staged = home.file(QStringLiteral("staged/maszyny.mdb"));
    QDir().mkpath(QFileInfo(staged).absolutePath());
    // A database of the program, marked by its run counter and changed by the script.
    const auto programFile = [&](const QString& mark, const QString& script) {
        QFile::remove(staged);
        core::CreateNewDatabase(staged, QStringLiteral("Haslo.123"));
        platform::db::Connection c;
        c.open(staged);
        c.executeScript(QStringLiteral("UPDATE opcje SET wartosc_opcji = '%1' WHERE nazwa_opcji "
                                       "= 'ilosc_uruchomien';")
                            .arg(mark) +
                        script);
        c.close();
        // Returned as bytes because the staged file is built anew for each content, while the
        // contents are needed together in the table below.
        return bytes(staged);
    };
    // Another program's SQLite file made by the script.
    const auto sqliteFile = [&](const QString& script) {
        QFile::remove(staged);
        platform::db::Connection c;
        c.open(staged, true);
        c.executeScript(script);
        c.close();
        return bytes(staged);
    };
    // A database of the program with a single unreadable page in the middle of MASZYNY. It can be
    // opened and started on, since the start does not come across that page, but the full check
    // before a restore does.
    const QByteArray damaged = [&] {
        QString machines;
        // 200 rows of 300 characters, about 60,000 in all, give the table several leaf pages.
        for (int i = 0; i < 200; ++i) {
            machines += QStringLiteral(
                            "INSERT INTO MASZYNY (kod_mas, nazwa_mas) VALUES "
                            "('M%1', '%2');")
                            .arg(i)
                            .arg(QString(300, QLatin1Char('m')));
        }
        QByteArray sound = programFile(QStringLiteral("51"), machines);
        platform::db::Connection c;
        c.open(staged, false, true);
        const QList<int> leaves = zelmtest::TableLeafPages(c, QStringLiteral("MASZYNY"));
        const int pageSize = c.select(QStringLiteral("PRAGMA page_size")).rows[0][0].toInt();
        // With at least three leaves the one in the middle is neither the first nor the last: for
        // three, 3 / 2 gives index 1.
        EXPECT_GE(leaves.size(), 3);
        // Page numbers begin at 1, so page 7 of a file with pages of 4096 bytes starts at byte
        // 24576. The width of qsizetype is taken before the multiplication.
        const qsizetype at = static_cast<qsizetype>(leaves.value(leaves.size() / 2) - 1) * pageSize;
        // Only the bytes in memory are changed; the staged file is still open for reading here and
        // stays whole.
        sound.replace(at, 16, QByteArray(16, '\xA5'));
        return sound;
    }();
    const QByteArray sound = programFile(QStringLiteral("61"), QString());

    // The start's and the restore's sentences (%1: the archive).
    const QString notProgram =
        QStringLiteral(
            "Bład przy lączeniu z bazą danych: Plik '%1' nie jest bazą danych "
            "programu albo jest pusty.")
            .arg(live);
    const QString noVersion = QStringLiteral("Nie można dokonać konwersji bazy!");
    // Stand for success in the columns that otherwise hold a sentence, and are in angle brackets
    // so that they cannot be mistaken for one.
    const QString started = QStringLiteral("<started>");
    const QString restored = QStringLiteral("<restored>");
    const QString foreign = QStringLiteral("Kopia zapasowa '%1' nie zawiera bazy danych programu.");
    // Each row is used twice, first packed and restored over the live database, then put in its
    // place for a start. The two outcomes may differ: the file with one damaged page is started on
    // but not restored.
    const struct {
        const char* what;
        QByteArray file;
        quint32 declared;  // the size its archive declares, 0: its own
        QString start;     // the only box at start, or started; empty: not started on
        QString mark;      // the run counter of a file that started or was restored
        QString restore;   // the restore's sentence, or restored
        QString details;   // in the restore's details
    } cases[] = {
        {"OPCJE only, with a version row",
         sqliteFile(QStringLiteral("CREATE TABLE OPCJE (nazwa_opcji TEXT, wartosc_opcji TEXT); "
                                   "INSERT INTO OPCJE VALUES ('db_wersja', '28');")),
         0, notProgram, QString(), foreign, QStringLiteral("tabeli UZYTKOWNICY")},
        {"opcje without the program's columns",
         sqliteFile(QStringLiteral("CREATE TABLE opcje (klucz TEXT, wartosc TEXT); "
                                   "INSERT INTO opcje VALUES ('db_wersja', '28'); "
                                   "CREATE TABLE UZYTKOWNICY (LOGIN_UZY TEXT, HASLO_UZY TEXT); "
                                   "CREATE TABLE MASZYNY (ID_MAS INTEGER PRIMARY KEY);")),
         0, notProgram, QString(), foreign, QStringLiteral("kolumny OPCJE.nazwa_opcji")},
        {"another program's file in WAL mode",
         sqliteFile(QStringLiteral("PRAGMA journal_mode = WAL; CREATE TABLE notatki (tresc "
                                   "TEXT); INSERT INTO notatki VALUES ('zakupy');")),
         0, notProgram, QString(), foreign, QStringLiteral("tabeli OPCJE")},
        {"without a table a later build added",
         programFile(QStringLiteral("41"), QStringLiteral("DROP TABLE DOKUMENTY_OTWARTE;")), 0,
         started, QStringLiteral("41"), restored, QString()},
        {"one damaged leaf page", damaged, 0, started, QStringLiteral("51"),
         QStringLiteral("Baza danych w kopii zapasowej '%1' jest uszkodzona."),
         QStringLiteral("malformed")},
        {"the tables without a version row",
         programFile(QStringLiteral("71"),
                     QStringLiteral("DELETE FROM opcje WHERE nazwa_opcji = 'db_wersja';")),
         0, noVersion, QString(), foreign, QStringLiteral("Brak informacji o wersji bazy danych.")},
        {"an entry larger than its headers declare", sound, 4096, QString(), QString(),
         QStringLiteral("Nie można odczytać kopii zapasowej '%1': archiwum jest uszkodzone, "
                        "niepełne albo niedostępne."),
         QStringLiteral("większy")},
        {"a sound database", sound, 0, started, QStringLiteral("61"), restored, QString()},
    };
    // Exchanges the data file while the program is disconnected. The side files are removed as
    // well, because SQLite would apply a journal or WAL left by the former content to the new one.
    const auto putLive = [&](const QByteArray& content) {
        dm->DataModuleDestroy();
        for (const char* side : {"-journal", "-wal", "-shm"})
            QFile::remove(live + QLatin1String(side));
        writeFile(live, content);
    };
    // Reads the file through a connection of its own, so the value comes from the file at that
    // path whatever state the program's connection is in.
    const auto counterOf = [](const QString& path) {
        platform::db::Connection c;
        c.open(path, false, true);
        return c
            .select(QStringLiteral("select wartosc_opcji from opcje where nazwa_opcji = "
                                   "'ilosc_uruchomien'"))
            .rows.at(0)
            .at(0)
            .toString();
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The restore over the live database.
        putLive(liveBytes);
        dm->DataModuleCreate();
        // Numbered by case, with two digits: the first becomes
        // maszyny.mdb_2024-03-01_10-00-00.bak. Each case therefore finds exactly one archive of
        // its name.
        const QString archive =
            QStringLiteral("maszyny.mdb_2024-03-%1_10-00-00.bak").arg(++n, 2, 10, QLatin1Char('0'));
        const QString packed = archiveOf(archive, QStringLiteral("maszyny.mdb"), c.file);
        // The headers are altered after packing, so the entry unpacks to more than the 4096 bytes
        // declared.
        if (c.declared > 0)
            zelmtest::DeclareEntrySize(packed, c.declared);
        alerts.clear();
        restoreInWindow(archive);
        ASSERT_FALSE(alerts.empty());
        if (c.restore == restored) {
            EXPECT_EQ(alertTexts(),
                      QStringList{QStringLiteral("Aby połączyć się z bazą danych należy ponownie "
                                                 "uruchomić program.")});
            // The restored file holds the mark unchanged, as no start has counted itself into it
            // yet.
            EXPECT_EQ(counterOf(live), c.mark);
        } else {
            ASSERT_EQ(alerts.size(), 2u);
            EXPECT_EQ(alerts[0].text, QStringLiteral("Nie można przywrócić bazy danych!\n") +
                                          c.restore.arg(archive) +
                                          QStringLiteral(" Baza danych nie została zmieniona."));
            EXPECT_TRUE(alerts[0].details.contains(c.details)) << alerts[0].details.toStdString();
            EXPECT_EQ(bytes(live), liveBytes);
        }
        // The case with the wrong declared size differs only in its archive; its content is the
        // sound database, whose start is covered by the last case.
        if (c.start.isEmpty())
            continue;

        // The start on the file put in db/.
        putLive(c.file);
        alerts.clear();
        terminations = 0;
        // The messages shown so far are kept and only those added from here on are compared, which
        // leaves out what the restore told.
        const qsizetype before = shown().size();
        dm->DataModuleCreate();
        // A refused file leaves no connection, and these steps of the start need one. The form is
        // shown all the same, as its behaviour without a database is part of what is checked.
        if (dm->SharedConnection() != nullptr) {
            maintenance::MovePolishCollation();
            core::RecoverDocumentSessions(dm->SharedConnection());
        }
        {
            core::TMainForm form;
            // Logs in without any dialog, with the password programFile gave the new database.
            form.setCommandLine({QStringLiteral("Zelm"), QStringLiteral("-nlp"),
                                 QStringLiteral("-u"), QStringLiteral("ADMINISTRATOR"),
                                 QStringLiteral("-p"), QStringLiteral("Haslo.123"),
                                 QStringLiteral("-nopopups")});
            form.FormShow();
            // An empty login after FormShow means that nobody was logged in, which is right
            // exactly when the file was refused.
            EXPECT_EQ(form.UserLogin.isEmpty(), c.start != started);
        }
        const QStringList told = shown().mid(before);
        EXPECT_EQ(told, c.start == started ? QStringList() : QStringList{c.start})
            << told.join(QLatin1Char('\n')).toStdString();
        if (c.start == started) {
            // The start counted itself into the file.
            EXPECT_EQ(counterOf(live), QString::number(c.mark.toInt() + 1));
            // Matters most for the case whose DOKUMENTY_OTWARTE was dropped: the start has to
            // create the table again. In the others it must still be there once.
            EXPECT_EQ(one(QStringLiteral("select count(*) from sqlite_master where name = "
                                         "'DOKUMENTY_OTWARTE'")),
                      QStringLiteral("1"));
        } else {
            EXPECT_EQ(terminations, 1);
            // Disconnected before the comparison, so that anything the connection would still
            // write on closing is included in it.
            dm->DataModuleDestroy();
            EXPECT_EQ(bytes(live), c.file);
            // The file in WAL mode is the telling case: merely opening it in the ordinary way
            // would create -wal and -shm files beside it.
            for (const char* side : {"-journal", "-wal", "-shm"})
                EXPECT_FALSE(QFile::exists(live + QLatin1String(side))) << side;
        }
        if (c.start == noVersion) {
            // The box shows a general sentence about the conversion, and the missing version row
            // is named only in the details.
            EXPECT_EQ(alerts.at(0).details,
                      QStringLiteral("[ZELM0006] Brak informacji o wersji bazy danych."));
        }
    }
}

}  // namespace
}  // namespace maintenancetest
