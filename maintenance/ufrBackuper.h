#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class TXEdit;

namespace platform::files {
class TIniFile;
}
namespace platform::ui {
class TFlatButton;
}

namespace maintenance {

// The backup window "Kopia zapasowa": packs a database file of the data folder "db" into
// a zip archive "<file>_yyyy-mm-dd_hh-mm-ss.bak" in the backup folder, keeps a description
// of each archive in "Backup.inf" there, lists, deletes and restores the archives and
// lets the user choose the backup folder. Its packing and unpacking also serve the safety
// copy of the start-up upgrade, which uses the window without showing it.
class TfrBackuper : public QDialog {
    Q_OBJECT
public:
    explicit TfrBackuper(QWidget* owner = nullptr);
    ~TfrBackuper() override;

    // The folder named by key of section [zelm] of "data/zelm.ini"; the program folder's
    // "backup" (without a closing "/") when the key is missing or names no folder.
    static QString ReadDirSetting(const QString& key);
    static bool WriteDirSetting(const QString& key, const QString& value);

    // Packs the file into a new archive at archivePath (level 9), with the copy window
    // when showProgress. A database is packed as a consistent image of its last committed
    // state, taken through SQLite's online backup, never as the file under a running
    // transaction. The image and the archive being packed lie in a locked scratch folder
    // ".zelm-kopia-XXXXXX" (ScratchParent) until the archive is moved into place, and the
    // leftovers of interrupted backups are removed first (RemoveLeftovers). 0 when packed;
    // otherwise -1 and LastError() tells why (LastMessage() too when the database failed).
    int ZipFiles(const QString& fileSpec, const QString& archivePath, bool showProgress);
    // Writes the entry expectedFile of the archive into targetFolder, replacing the file
    // there only once it was read in full; nothing else of the archive is written, and an
    // archive with an entry name leaving the folder is refused. 0, or -1 and LastError().
    int UnzipFiles(const QString& archivePath, const QString& targetFolder, bool showProgress,
                   const QString& expectedFile);
    // Puts the database of the archive (its entry named as the database file) back into
    // the database file. The entry is first written into a scratch folder, where a backup's
    // goes, and checked (core::CheckDatabaseFile): nothing but a sound database of the
    // program goes on, into the database file itself through SQLite's online backup in one
    // transaction, so that the file keeps its place, owner and rights, and a crash
    // meanwhile leaves it as it was. A database file that is damaged or no database, so
    // that the online backup cannot write into it, is replaced by the checked copy,
    // keeping its rights (and owner where the account may). anyVersion takes a copy whose
    // version the program neither opens nor upgrades (the copy the program itself took of
    // the file before an upgrade). 0, or -1 with LastMessage() and LastError().
    int PutBackDatabase(const QString& archivePath, const QString& databasePath,
                        bool showProgress = false, bool anyVersion = false);
    // The library's text of the last failure (for the details).
    QString LastError() const { return m_lastError; }
    // The Polish sentence of the last failure's cause, when one is known: the chosen copy,
    // the database file or the scratch folder.
    QString LastMessage() const { return m_lastMessage; }
    // Shows the last failure: lead, then LastMessage() on a line of its own (a busy
    // database as a warning, the rest as an error), detailsLead and LastError() in the
    // details.
    void TellLastFailure(const QString& lead, const QString& detailsLead = QString()) const;
    // After a restore: names the documents the restored database holds as open for editing
    // when its copy was made (their changes may be unfinished: the undo of each is in its
    // workstation's files, made for the database as it was then), so that someone checks
    // them. Their marks then refuse nobody (core::ReleaseRestoredMarks).
    static void TellOpenDocuments(const QString& databasePath);

    // Where the scratch folder for bytes of files goes: the first of the local temporary
    // folder and archiveFolder with room for them and a reserve; empty when neither has.
    static QString ScratchParent(qint64 bytes, const QString& archiveFolder);
    // Removes what interrupted backups left in the local temporary folder and in the
    // backup folder (empty: the one of the settings): the scratch folders and files whose
    // process died, and partial archives of earlier versions untouched for an hour.
    static void RemoveLeftovers(const QString& backupFolder = QString());
    // How long packing a database waits while another connection writes it (10 s).
    void setLockTimeout(int milliseconds) { m_lockTimeoutMs = milliseconds; }

    // The window's actions. A restore is refused while other copies of the program run on
    // the database, since they hold the file that it replaces; users marked as logged in
    // without a running copy seen make it ask, and so do users that cannot be read (a file
    // damaged while the program runs, which the restore then replaces by the checked copy;
    // MayChangeWholeDatabase).
    void MakeBackup();
    void RestoreBackup();
    void DeleteBackup();
    void ChangeDescription();
    void ChangeBackupDir();

    QString BackupDir() const { return m_backupDir; }
    QString DataDir() const { return m_dataDir; }
    // Full paths of the chosen data file and archive; empty when none is chosen.
    QString SelectedDataFile() const;
    QString SelectedArchive() const;
    // The default description of a new archive: "Kopia z dnia " + today.
    static QString DefaultDescription();

    // Handlers.
    void FormCreate();
    void FormShow();
    void flPlikiDanychChange();
    void flPlikiArchiwumChange();
    void sbWykonajKopieClick();
    void sbPrzywrocClick();
    void sbUsunClick();
    void sbZmienOpisClick();
    void sbWskazKatalogClick();
    void sbOKClick();
    void ZipProgressDetails(int percent);

    QLabel* lblHeader;
    TXEdit* xedBackupDir;
    platform::ui::TFlatButton* sbWskazKatalog;
    QListWidget* flPlikiDanych;
    QListWidget* flPlikiArchiwum;
    QLabel* laDescription;
    QLineEdit* edOpis;
    platform::ui::TFlatButton* sbWykonajKopie;
    platform::ui::TFlatButton* sbUsun;
    platform::ui::TFlatButton* sbZmienOpis;
    platform::ui::TFlatButton* sbPrzywroc;
    platform::ui::TFlatButton* sbOK;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Refills the archive list with the archives of the chosen data file.
    void refreshArchives();
    void refreshDataFiles();
    void openDescriptions();

    QString m_mask = QStringLiteral("*.mdb");
    QString m_backupDir;
    QString m_dataDir;
    // Clears the last failure; fail() records one.
    void clearFailure();
    int fail(const QString& message, const QString& details, int code = 0);

    QString m_lastError;
    QString m_lastMessage;
    int m_lastCode = 0;  // SQLite's result code of a database failure
    int m_lockTimeoutMs = 10000;
    std::unique_ptr<platform::files::TIniFile> m_descriptions;
};

// The global of the window opened from the main menu.
extern TfrBackuper* frBackuper;

}  // namespace maintenance
