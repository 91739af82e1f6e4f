/*
 * Builds and runs the backup dialog: it lists databases and their archives, and makes, restores,
 * deletes and describes the copies. A backup goes from the live file through a consistent image in
 * a scratch folder to a zip that is moved to its final name last. A restore runs the other way:
 * the archive is unpacked to scratch, checked, and only then written over the database. The
 * operations answer 0 or -1 and leave the reason in shared failure fields, which TellLastFailure
 * reads. The data list decides which archives are shown, so it is refreshed and chosen first.
 */
#include "maintenance/ufrBackuper.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DatabaseStatistics.h"
#include "core/DocumentSession.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ProgramDatabase.h"
#include "core/UserSession.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "maintenance/OtherCopies.h"
#include "maintenance/ufrCopying.h"
#include "platform/Error.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XEdit.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/files/IniFile.h"
#include "platform/files/LockedFiles.h"
#include "platform/files/Zip.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace maintenance {

using platform::ui::winColor;

// The constructor does not set this pointer; the destructor clears it when it points to the dialog
// being destroyed, so that it does not dangle.
TfrBackuper* frBackuper = nullptr;

namespace {

const QString kSettingsSection = QStringLiteral("zelm");
// In this section the key is an archive's file name without a folder and the value is its
// description.
const QString kDescriptionsSection = QStringLiteral("Kopie");
// Lies in the backup folder itself, so each folder carries the descriptions of its own archives.
const QString kDescriptionsFile = QStringLiteral("Backup.inf");

// Compares the 16-byte header that begins a SQLite 3 file: 15 characters and the closing zero
// byte, hence the explicit length 16. A file that is shorter, empty or cannot be opened answers
// false, and ZipFiles then packs it as it is.
bool isSqliteDatabase(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16) == QByteArray("SQLite format 3", 16);
}

// Copies the database at source to target through SQLite's online backup, in one
// transaction of the target: the image of its last committed state, read under a shared
// lock, whatever other connections (this program's own included) have under way. A
// failure is a DbError with SQLite's result code.
void snapshotDatabase(const QString& source, const QString& target, int lockTimeoutMs) {
    // Only builds the exception; the caller throws it. The code is kept in it because
    // unusableTarget, scratchFault and TellLastFailure decide by it.
    const auto fail = [&source, &target](int code, const QString& why) {
        return platform::db::DbError(
            QStringLiteral("Nie można skopiować bazy danych '%1' do '%2': %3")
                .arg(source, target, why),
            QString(), code);
    };
    // Opens one side of the copy or throws. SQLite usually hands back a handle even when opening
    // fails, so the message is read from it before it is closed. The handle is null only when
    // there was no memory for it; closing null does nothing.
    const auto open = [&](const QString& path, int flags) {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString why = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
            sqlite3_close(db);
            throw fail(rc, why);
        }
        // Without extended codes every I/O failure would arrive as plain SQLITE_IOERR, and a
        // failed write could not be told from a short read.
        sqlite3_extended_result_codes(db, 1);
        platform::db::waitForLocksInShortSteps(db, lockTimeoutMs);
        return db;
    };
    // Opened read-only, so a missing source is an error instead of a new, empty database.
    sqlite3* from = open(source, SQLITE_OPEN_READONLY);
    sqlite3* to = nullptr;
    // The raw handles have no owner that frees them, so the source must be closed here when the
    // target cannot be opened.
    try {
        to = open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    } catch (...) {
        sqlite3_close(from);
        throw;
    }
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    int rc = SQLITE_ERROR;
    QString why;
    // When the backup cannot start, SQLite leaves the error on the target's handle, so code and
    // text come from there.
    if (backup == nullptr) {
        rc = sqlite3_extended_errcode(to);
        why = QString::fromUtf8(sqlite3_errmsg(to));
    } else {
        // -1 copies all pages in a single step. The source's read lock is then held to the end,
        // and no writer can get in between steps and make the copy start again. Success is
        // SQLITE_DONE, not SQLITE_OK.
        rc = sqlite3_backup_step(backup, -1);
        // Must be called after a failed step as well: it releases the backup object and rolls back
        // the target's unfinished transaction. The target's handle cannot be closed properly
        // before it.
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE)
            why = QString::fromUtf8(sqlite3_errstr(rc));
    }
    // Both handles are closed before the throw, so a failed copy leaves neither file open.
    sqlite3_close(to);
    sqlite3_close(from);
    if (rc != SQLITE_DONE)
        throw fail(rc, why);
}

// Whether the online backup failed on a target that is no database or is damaged at its
// start: one that only replacing the file can mend.
bool unusableTarget(int code) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff gives 11, SQLITE_CORRUPT. The short read is compared whole, because its low byte is the
    // general SQLITE_IOERR, which also covers failures that say nothing about the file's content.
    return (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT ||
           code == SQLITE_IOERR_SHORT_READ;
}

// Whether a failure of packing lies with the scratch copy being written, not with the
// database read.
bool scratchFault(int code) {
    // SQLITE_FULL and SQLITE_READONLY can be put down to the copy because the source is only read.
    // Of the I/O errors just writing, syncing and truncating count; SQLITE_IOERR_READ, for
    // example, answers false and is told as a fault of the database.
    switch (code & 0xff) {
        case SQLITE_FULL:
        case SQLITE_READONLY:
            return true;
        case SQLITE_IOERR:
            return code == SQLITE_IOERR_WRITE || code == SQLITE_IOERR_FSYNC ||
                   code == SQLITE_IOERR_TRUNCATE;
        default:
            return false;
    }
}

// The copy window of one packing or extraction, when asked for.
std::unique_ptr<TfrCopying> showCopying(bool show, QWidget* owner) {
    // The returned pointer owns the window, so the caller must keep it for as long as the work
    // runs. The global frCopying is how ZipProgressDetails finds the window. When none is asked
    // for, the result is null and frCopying is left as it was.
    std::unique_ptr<TfrCopying> copying;
    if (show) {
        copying = std::make_unique<TfrCopying>(owner);
        frCopying = copying.get();
        copying->ShowWindow();
    }
    return copying;
}

}  // namespace

// Builds the widgets, connects them, then sets both folders and calls FormCreate. FormCreate comes
// last because it fills the lists from m_dataDir and m_backupDir and writes into edOpis.
TfrBackuper::TfrBackuper(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frBackuper"));
    setWindowTitle(QStringLiteral("Kopia zapasowa"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(484, 397);
    platform::ui::setBackground(this, winColor(15391696));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    lblHeader =
        new platform::ui::THeaderLabel(QStringLiteral("Kopie zapasowe"), winColor(12093025), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);

    QFont bold = font();
    bold.setBold(true);
    const auto caption = [this, &bold](const QString& text, const QString& name) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setFont(bold);
        platform::ui::setBackground(label, winColor(14731962));
        return label;
    };

    auto* body = new QGridLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->setHorizontalSpacing(8);
    body->setVerticalSpacing(4);

    auto* folderRow = new QHBoxLayout;
    xedBackupDir = new TXEdit(this);
    xedBackupDir->setObjectName(QStringLiteral("xedBackupDir"));
    // The path is for display only. It changes through ChangeBackupDir, which moves m_backupDir,
    // the descriptions and the archive list along with it.
    xedBackupDir->setEnabled(false);
    folderRow->addWidget(xedBackupDir, 1);
    sbWskazKatalog = new platform::ui::TFlatButton(
        QString(), platform::ui::Icon(QStringLiteral("document-open")), this);
    sbWskazKatalog->setObjectName(QStringLiteral("sbWskazKatalog"));
    sbWskazKatalog->setToolTip(QStringLiteral("Wskaż katalog docelowy"));
    sbWskazKatalog->setFixedSize(26, 24);
    folderRow->addWidget(sbWskazKatalog);
    body->addLayout(folderRow, 0, 0, 1, 2);

    body->addWidget(caption(QStringLiteral(" Dostępne bazy danych:"), QStringLiteral("laDane")), 1,
                    0);
    body->addWidget(caption(QStringLiteral(" Kopie zapasowe:"), QStringLiteral("laKopie")), 1, 1);
    flPlikiDanych = new QListWidget(this);
    flPlikiDanych->setObjectName(QStringLiteral("flPlikiDanych"));
    body->addWidget(flPlikiDanych, 2, 0);
    flPlikiArchiwum = new QListWidget(this);
    flPlikiArchiwum->setObjectName(QStringLiteral("flPlikiArchiwum"));
    body->addWidget(flPlikiArchiwum, 2, 1);
    // The columns share the width 2 to 3: an archive's name holds the whole database name plus a
    // time stamp, so it needs more room.
    body->setColumnStretch(0, 2);
    body->setColumnStretch(1, 3);
    body->setRowStretch(2, 1);

    laDescription = new QLabel(this);
    laDescription->setObjectName(QStringLiteral("laDescription"));
    laDescription->setWordWrap(true);
    // Descriptions are typed by the user; as plain text, characters such as < and > show as they
    // were entered instead of being read as markup.
    laDescription->setTextFormat(Qt::PlainText);
    laDescription->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    laDescription->setMinimumHeight(40);
    laDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body->addWidget(laDescription, 3, 0, 1, 2);

    body->addWidget(caption(QStringLiteral(" Opis:"), QStringLiteral("laOpis")), 4, 0, 1, 2);
    edOpis = new QLineEdit(this);
    edOpis->setObjectName(QStringLiteral("edOpis"));
    body->addWidget(edOpis, 5, 0, 1, 2);
    layout->addLayout(body, 1);

    auto* bar = new platform::ui::TButtonBar(winColor(9988927), 41, this);
    bar->setObjectName(QStringLiteral("pnlPrzyciski"));
    const QSize size(92, 30);
    sbWykonajKopie =
        bar->addButton(QStringLiteral("sbWykonajKopie"), QStringLiteral("&Wykonaj Kopię"),
                       platform::ui::Icon(QStringLiteral("document-save")), QSize(108, 30));
    sbUsun = bar->addButton(QStringLiteral("sbUsun"), QStringLiteral("&Usuń"),
                            platform::ui::Icon(QStringLiteral("edit-delete")), QSize(70, 30));
    sbZmienOpis = bar->addButton(QStringLiteral("sbZmienOpis"), QStringLiteral("&Zmień Opis"),
                                 platform::ui::Icon(QStringLiteral("document-edit")), size);
    sbPrzywroc = bar->addButton(QStringLiteral("sbPrzywroc"), QStringLiteral("&Przywróć"),
                                platform::ui::Icon(QStringLiteral("edit-undo")), size);
    sbOK = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zamknij"),
                          platform::ui::Icon(QStringLiteral("window-close")), QSize(80, 30));
    layout->addWidget(bar);

    // Both list signals run the same slots that the code also calls directly. The refresh methods
    // block these signals while they rebuild a list, so a half-filled list does not reach the
    // slots.
    core::Connect(flPlikiDanych, &QListWidget::currentRowChanged, this,
                  &TfrBackuper::flPlikiDanychChange);
    core::Connect(flPlikiArchiwum, &QListWidget::currentRowChanged, this,
                  &TfrBackuper::flPlikiArchiwumChange);
    core::Connect(sbWykonajKopie, &QAbstractButton::clicked, this,
                  &TfrBackuper::sbWykonajKopieClick);
    core::Connect(sbPrzywroc, &QAbstractButton::clicked, this, &TfrBackuper::sbPrzywrocClick);
    core::Connect(sbUsun, &QAbstractButton::clicked, this, &TfrBackuper::sbUsunClick);
    core::Connect(sbZmienOpis, &QAbstractButton::clicked, this, &TfrBackuper::sbZmienOpisClick);
    core::Connect(sbWskazKatalog, &QAbstractButton::clicked, this,
                  &TfrBackuper::sbWskazKatalogClick);
    core::Connect(sbOK, &QAbstractButton::clicked, this, &TfrBackuper::sbOKClick);

    m_dataDir = core::ProgramPath(QStringLiteral("db"));
    m_backupDir = ReadDirSetting(QStringLiteral("backupdir"));
    xedBackupDir->setText(QDir::toNativeSeparators(m_backupDir));
    FormCreate();
}

TfrBackuper::~TfrBackuper() {
    if (frBackuper == this)
        frBackuper = nullptr;
}

// A stored folder that does not exist now, such as one on a disconnected drive, gives way to
// "backup" in the program's folder. The setting itself stays as it is. The fallback need not exist
// either: ZipFiles creates it when the first backup is made.
QString TfrBackuper::ReadDirSetting(const QString& key) {
    const QString fallback = core::ProgramPath(QStringLiteral("backup"));
    const platform::files::TIniFile ini(core::ProgramPath(core::SettingsFile));
    const QString folder = ini.ReadString(kSettingsSection, key, fallback);
    return QFileInfo(folder).isDir() ? folder : fallback;
}

// Answers the result of the write alone; the outcome of deleting the old key is not looked at.
bool TfrBackuper::WriteDirSetting(const QString& key, const QString& value) {
    platform::files::TIniFile ini(core::ProgramPath(core::SettingsFile));
    ini.DeleteKey(kSettingsSection, key);
    return ini.WriteString(kSettingsSection, key, value);
}

// For 5 March 2024 this gives "Kopia z dnia 2024-03-05". FormCreate puts it into the edit once,
// when the dialog is built.
QString TfrBackuper::DefaultDescription() {
    return QStringLiteral("Kopia z dnia ") +
           platform::clock::Today().toString(QStringLiteral("yyyy-MM-dd"));
}

// The data list comes first because refreshArchives reads its current row. No database is chosen
// yet at this point, so the archive list starts out empty; FormShow chooses the first database and
// thereby fills it.
void TfrBackuper::FormCreate() {
    refreshDataFiles();
    refreshArchives();
    openDescriptions();
    edOpis->setText(DefaultDescription());
}

// Goes through FormShow on each show event, so a dialog shown again returns to the first database
// and reads its archives from the disk anew.
void TfrBackuper::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfrBackuper::FormShow() {
    if (flPlikiDanych->count() > 0) {
        // Choosing the row runs flPlikiDanychChange; when it is chosen already, run it here.
        if (flPlikiDanych->currentRow() == 0)
            flPlikiDanychChange();
        else
            flPlikiDanych->setCurrentRow(0);
    }
}

// Binds the descriptions to the present m_backupDir and drops the former file object. It must run
// again whenever m_backupDir changes, or descriptions would be read from and written to the old
// folder.
void TfrBackuper::openDescriptions() {
    m_descriptions = std::make_unique<platform::files::TIniFile>(m_backupDir + QLatin1Char('/') +
                                                                 kDescriptionsFile);
}

// Rebuilds the list and keeps the chosen file by its name, since its row may have moved. Signals
// are blocked, so neither the archives nor the description follow by themselves. If the file is
// gone, no row is chosen.
void TfrBackuper::refreshDataFiles() {
    const QString current =
        flPlikiDanych->currentItem() ? flPlikiDanych->currentItem()->text() : QString();
    const QSignalBlocker block(flPlikiDanych);
    flPlikiDanych->clear();
    flPlikiDanych->addItems(
        QDir(m_dataDir).entryList({m_mask}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    const QList<QListWidgetItem*> found = flPlikiDanych->findItems(current, Qt::MatchExactly);
    if (!found.isEmpty())
        flPlikiDanych->setCurrentItem(found.first());
}

// Leaves the list without a chosen row and, with signals blocked, the old description on screen.
// Callers therefore choose a row and run flPlikiArchiwumChange afterwards. With no database chosen
// the list is just emptied.
void TfrBackuper::refreshArchives() {
    const QSignalBlocker block(flPlikiArchiwum);
    flPlikiArchiwum->clear();
    const QListWidgetItem* data = flPlikiDanych->currentItem();
    if (data == nullptr)
        return;
    // The archives whose names begin with the data file's name.
    flPlikiArchiwum->addItems(QDir(m_backupDir)
                                  .entryList({data->text() + QStringLiteral("*.bak")}, QDir::Files,
                                             QDir::Name | QDir::IgnoreCase));
}

// Full path of the chosen database, or an empty string when no row is chosen; callers check the
// selection beforehand.
QString TfrBackuper::SelectedDataFile() const {
    const QListWidgetItem* item = flPlikiDanych->currentItem();
    return item ? m_dataDir + QLatin1Char('/') + item->text() : QString();
}

// Built from m_backupDir as it is now, so the archive list must have been refreshed since the
// folder last changed.
QString TfrBackuper::SelectedArchive() const {
    const QListWidgetItem* item = flPlikiArchiwum->currentItem();
    return item ? m_backupDir + QLatin1Char('/') + item->text() : QString();
}

void TfrBackuper::flPlikiDanychChange() {
    if (flPlikiDanych->currentItem() == nullptr)
        return;
    refreshArchives();
    if (flPlikiArchiwum->count() > 0)
        flPlikiArchiwum->setCurrentRow(0);
    // Choosing row 0 already runs this through the signal. The direct call is for a database
    // without archives, where no signal comes and the previous archive's description would stay on
    // screen.
    flPlikiArchiwumChange();
}

// Shows an empty text when no archive is chosen, when the archive has no description, or before
// openDescriptions has run.
void TfrBackuper::flPlikiArchiwumChange() {
    const QListWidgetItem* item = flPlikiArchiwum->currentItem();
    laDescription->setText(
        item && m_descriptions
            ? m_descriptions->ReadString(kDescriptionsSection, item->text(), QString())
            : QString());
}

// Each operation that can fail calls this first, so TellLastFailure cannot report the reason of an
// earlier one.
void TfrBackuper::clearFailure() {
    m_lastError.clear();
    m_lastMessage.clear();
    m_lastCode = 0;
}

// Keeps the sentence for the user apart from the technical details, and answers -1 so that callers
// can write "return fail(...)". An empty message means that the caller's lead sentence is enough.
int TfrBackuper::fail(const QString& message, const QString& details, int code) {
    m_lastMessage = message;
    m_lastError = details;
    m_lastCode = code;
    return -1;
}

void TfrBackuper::TellLastFailure(const QString& lead, const QString& detailsLead) const {
    // A database in use is a passing state, so it is shown as a warning and not as an error. The
    // mask takes in the extended forms too: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5,
    // SQLITE_BUSY.
    const bool busy = (m_lastCode & 0xff) == SQLITE_BUSY || (m_lastCode & 0xff) == SQLITE_LOCKED;
    core::ShowAlert(busy ? core::AlertWarning : core::AlertError,
                    m_lastMessage.isEmpty() ? lead : lead + QLatin1Char('\n') + m_lastMessage,
                    detailsLead + m_lastError);
}

// Runs on the database just restored, over a connection of its own, because the data module is
// down at that moment. The names are collected before the marks are released. A failure here is
// shown but does not undo the restore or change its result.
void TfrBackuper::TellOpenDocuments(const QString& databasePath) {
    QStringList open;
    try {
        platform::db::Connection restored;
        restored.open(databasePath);
        open = core::OpenDocumentNames(restored);
        // No editor of them runs: their marks refuse nobody, their clerks are told later.
        core::ReleaseRestoredMarks(restored);
    } catch (const platform::db::DbError& e) {
        core::ShowFailure(e, QStringLiteral("Nie można odczytać, które dokumenty były otwarte do "
                                            "edycji w chwili wykonania kopii zapasowej."));
        return;
    }
    if (open.isEmpty())
        return;
    core::ShowAlert(
        core::AlertWarning,
        (open.size() == 1
             ? QStringLiteral("W chwili wykonania kopii zapasowej był otwarty do edycji dokument "
                              "%1. Jego zmiany mogły nie zostać zatwierdzone ani wycofane: "
                              "sprawdź ten dokument.")
             : QStringLiteral("W chwili wykonania kopii zapasowej były otwarte do edycji "
                              "dokumenty: %1. Ich zmiany mogły nie zostać zatwierdzone ani "
                              "wycofane: sprawdź te dokumenty."))
            .arg(open.join(QStringLiteral(", "))));
}

// Packs one file into archivePath and answers 0, or -1 with the reason stored. The work is done in
// scratch, so a failure on the way leaves no half-written archive under a name that the archive
// list would show.
int TfrBackuper::ZipFiles(const QString& fileSpec, const QString& archivePath, bool showProgress) {
    clearFailure();
    const std::unique_ptr<TfrCopying> copying = showCopying(showProgress, this);
    int result = 0;
    try {
        const QString folder = QFileInfo(archivePath).absolutePath();
        // A fresh installation has no backup folder yet.
        if (!QDir().mkpath(folder))
            throw platform::files::ZipError(
                QStringLiteral("Nie można utworzyć katalogu '%1'.").arg(folder));
        // Done before the free space is measured, so that the room taken by abandoned files counts
        // as free again.
        RemoveLeftovers(folder);
        // The image of the database and the archive being packed stay in a locked scratch
        // folder, removed at the end; one a crash left is removed by the next backup.
        // The image and an archive as large. Where no folder has room, the archive's
        // folder takes them: writing fails there on a full disk, and the backup says so.
        QString parent = ScratchParent(2 * QFileInfo(fileSpec).size(), folder);
        if (parent.isEmpty())
            parent = folder;
        // Declared after the progress window and before the files it will hold; its destructor
        // removes the image on success and on a throw alike.
        const platform::files::ScratchDir scratch(parent);
        if (!scratch.isValid()) {
            throw platform::files::ZipError(
                QStringLiteral("Nie można utworzyć pliku tymczasowego w katalogu '%1'.")
                    .arg(parent));
        }
        QString packed = fileSpec;
        if (isSqliteDatabase(fileSpec)) {
            // The image keeps the database's own file name, because a restore looks for the entry
            // in the archive by that name.
            packed = scratch.filePath(QFileInfo(fileSpec).fileName());
            // Zipping the live file directly could catch it in the middle of another connection's
            // write; the image holds committed data only.
            snapshotDatabase(fileSpec, packed, m_lockTimeoutMs);
        }
        const QString archive = scratch.filePath(QFileInfo(archivePath).fileName());
        platform::files::CreateZip(archive, {packed},
                                   [this](int percent) { ZipProgressDetails(percent); });
        // The last step: the archive gets its final name only after it has been packed completely.
        platform::files::MoveFileIntoPlace(archive, archivePath);
    } catch (const platform::db::DbError& e) {
        // The database read is told by its sentence; the scratch copy's fault by the box.
        result = scratchFault(e.code())
                     ? fail(QString(), e.message())
                     : fail(core::DatabaseErrorMessage(e, fileSpec), e.message(), e.code());
    } catch (const std::exception& e) {
        // The message stays empty, so the user sees the caller's lead sentence and finds the cause
        // in the details.
        result = fail(QString(), platform::ErrorText(e));
    }
    return result;
}

// An empty answer means that neither folder has room. ZipFiles then carries on in the archive's
// folder, while PutBackDatabase refuses before it unpacks anything.
QString TfrBackuper::ScratchParent(qint64 bytes, const QString& archiveFolder) {
    // The local temporary folder, private to the user, when it has room; otherwise the
    // archive's folder, when that has.
    return platform::files::ScratchParent(bytes, {QDir::tempPath(), archiveFolder});
}

void TfrBackuper::RemoveLeftovers(const QString& backupFolder) {
    // Matches a ".bak" name followed by a dot and exactly six letters or digits, for example
    // "zelm.mdb_2024-03-05_14-30-00.bak.aB3xY9". A finished archive ends in ".bak" and does not
    // match. The pattern is static, so it is compiled once.
    static const QRegularExpression oldPartials(
        QStringLiteral("^(.+\\.bak|maszyny_kopia\\.mdb)\\.[A-Za-z0-9]{6}$"));
    // The pattern is not passed for the temporary folder, which other programs use too; it applies
    // to the backup folder alone.
    platform::files::RemoveAbandonedScratch(QDir::tempPath());
    platform::files::RemoveAbandonedScratch(
        backupFolder.isEmpty() ? ReadDirSetting(QStringLiteral("backupdir")) : backupFolder,
        oldPartials);
}

// Restores in three stages: unpack to scratch, check the copy, write it over databasePath. Every
// refusal in the first two stages comes before the database is touched, and its message says so.
// Answers 0, or -1 with the reason stored. With anyVersion a database of a version the program
// does not support is let through; the other faults still refuse.
int TfrBackuper::PutBackDatabase(const QString& archivePath, const QString& databasePath,
                                 bool showProgress, bool anyVersion) {
    clearFailure();
    // A window of its own would open behind this one, the restore's modal window.
    const std::unique_ptr<TfrCopying> copying = showCopying(showProgress, this);
    // The entry is looked up by the target's file name, so an archive made from one database
    // cannot be restored over a database of another name.
    const QString name = QFileInfo(databasePath).fileName();
    const QString copy = QFileInfo(archivePath).fileName();
    const QString unchanged = QStringLiteral(" Baza danych nie została zmieniona.");
    const auto refuse = [this, &unchanged](const QString& sentence, const QString& details) {
        return fail(sentence + unchanged, details);
    };
    const QString unreadable =
        QStringLiteral(
            "Nie można odczytać kopii zapasowej '%1': archiwum jest uszkodzone, niepełne albo "
            "niedostępne.")
            .arg(copy);
    const QString foreign =
        QStringLiteral("Kopia zapasowa '%1' nie zawiera bazy danych programu.").arg(copy);
    qint64 size = -1;
    try {
        size = platform::files::ZipEntrySize(archivePath, name);
    } catch (const platform::files::ZipError& e) {
        return refuse(unreadable, e.message());
    }
    // A negative size means that the archive has no such entry. An entry of zero bytes goes on and
    // is left to CheckDatabaseFile to judge.
    if (size < 0) {
        return refuse(
            foreign,
            QStringLiteral("Archiwum '%1' nie zawiera pliku '%2'.").arg(archivePath, name));
    }

    // The copy is checked where a backup's image lies, and removed on every path. Only a
    // folder with room for the size the archive declares takes it (the extraction stops
    // at that size).
    const QString archiveFolder = QFileInfo(archivePath).absolutePath();
    // Only one file is unpacked, so the plain size is asked for, not twice the size as in
    // ZipFiles.
    const QString parent = ScratchParent(size, archiveFolder);
    const QString noScratch =
        QStringLiteral(
            "Nie można rozpakować kopii zapasowej do katalogu '%1' (brak "
            "miejsca na dysku albo prawa zapisu).")
            .arg(QDir::toNativeSeparators(parent.isEmpty() ? archiveFolder : parent));
    if (parent.isEmpty()) {
        return refuse(noScratch,
                      QStringLiteral("Brak %1 B wolnego miejsca (rozmiar pliku '%2' w archiwum "
                                     "i zapas) w katalogach '%3' i '%4'.")
                          .arg(size + platform::files::ScratchReserve)
                          .arg(name, QDir::tempPath(), archiveFolder));
    }
    const platform::files::ScratchDir scratch(parent);
    if (!scratch.isValid()) {
        return refuse(
            noScratch,
            QStringLiteral("Nie można utworzyć pliku tymczasowego w katalogu '%1'.").arg(parent));
    }
    const QString image = scratch.filePath(name);
    try {
        platform::files::ExtractZipEntry(archivePath, name, image,
                                         [this](int percent) { ZipProgressDetails(percent); });
    } catch (const platform::files::ZipWriteError& e) {
        // A failed write concerns the scratch folder and a failed read concerns the archive. This
        // handler stands first so that a full disk is not reported as a damaged backup.
        return refuse(noScratch, e.message());
    } catch (const platform::files::ZipError& e) {
        return refuse(unreadable, e.message());
    }
    // The check runs on the unpacked copy, while the present database is still whole.
    const core::DatabaseFileCheck check = core::CheckDatabaseFile(image);
    switch (check.fault) {
        case core::DatabaseFileCheck::Sound:
            break;
        // A database without a version is treated like a foreign one: the user gets the same
        // sentence, and the details tell the two apart.
        case core::DatabaseFileCheck::NotProgramDatabase:
        case core::DatabaseFileCheck::NoVersion:
            return refuse(foreign, check.details);
        case core::DatabaseFileCheck::Damaged:
            return refuse(
                QStringLiteral("Baza danych w kopii zapasowej '%1' jest uszkodzona.").arg(copy),
                check.details);
        case core::DatabaseFileCheck::UnknownVersion:
            // This break leaves the switch, so the restore goes on as for a sound database.
            if (anyVersion)
                break;
            return refuse(
                QStringLiteral("Kopia zapasowa '%1' zawiera bazę danych w wersji %2, "
                               "której program nie obsługuje (obsługuje wersje od 1 do %3).")
                    .arg(copy, check.version.trimmed(), core::DatabaseVersion),
                check.details);
        case core::DatabaseFileCheck::Unreadable:
            return refuse(
                QStringLiteral("Nie można odczytać bazy danych z kopii zapasowej '%1'.").arg(copy),
                check.details);
    }

    // Written into the database file itself, in one transaction of the database.
    try {
        // With the online backup an interrupted write is rolled back by SQLite's journal, and the
        // file stays the same file for whoever has it open.
        snapshotDatabase(image, databasePath, m_lockTimeoutMs);
        return 0;
    } catch (const platform::db::DbError& e) {
        // Only a target that SQLite cannot use as a database goes on to the replacement below. A
        // lock that outlasts the timeout, a full disk or missing rights end here; otherwise a
        // healthy file would be swapped while others are using it.
        if (!unusableTarget(e.code())) {
            const QString cause = core::DatabaseErrorMessage(e, databasePath);
            // The "unchanged" sentence begins with a space because it normally follows another
            // one; standing alone it is trimmed.
            return fail(cause.isEmpty() ? unchanged.trimmed() : cause + unchanged, e.message(),
                        e.code());
        }
    }
    // The file is no database the online backup can write into: the checked copy takes its
    // place. Its journal goes first, lest SQLite take it for the new file's and roll it
    // back into it.
    try {
        for (const QLatin1String suffix :
             {QLatin1String("-journal"), QLatin1String("-wal"), QLatin1String("-shm")}) {
            const QString side = databasePath + suffix;
            // A side file that cannot be removed stops the work before the move, so the new
            // database never lies beside an old journal.
            if (QFileInfo::exists(side) && !QFile::remove(side)) {
                throw platform::files::ZipError(
                    QStringLiteral("Nie można usunąć pliku '%1'.").arg(side));
            }
        }
        platform::files::MoveFileIntoPlace(image, databasePath);
        return 0;
    } catch (const platform::files::ZipError& e) {
        // This error carries no SQLite code, so one is chosen to get a matching sentence: a folder
        // without write access gives SQLITE_READONLY_DIRECTORY, anything else SQLITE_IOERR_WRITE.
        const bool folder = !QFileInfo(QFileInfo(databasePath).absolutePath()).isWritable();
        return fail(core::DatabaseErrorMessage(
                        folder ? SQLITE_READONLY_DIRECTORY : SQLITE_IOERR_WRITE, databasePath) +
                        unchanged,
                    e.message());
    }
}

// Extracts the one entry expectedFile straight into targetFolder, with no scratch copy and no
// check of its content. A restore of the database goes through PutBackDatabase, which does both.
// Answers 0, or -1 with the reason stored.
int TfrBackuper::UnzipFiles(const QString& archivePath, const QString& targetFolder,
                            bool showProgress, const QString& expectedFile) {
    clearFailure();
    const std::unique_ptr<TfrCopying> copying = showCopying(showProgress, this);
    try {
        platform::files::ExtractZipEntry(archivePath, expectedFile,
                                         targetFolder + QLatin1Char('/') + expectedFile,
                                         [this](int percent) { ZipProgressDetails(percent); });
        return 0;
    } catch (const std::exception& e) {
        return fail(QString(), platform::ErrorText(e));
    }
}

void TfrBackuper::ZipProgressDetails(int percent) {
    // Packing without a window is normal, for instance when showProgress is false; the percentage
    // is then dropped.
    if (frCopying != nullptr)
        frCopying->SetProgress(percent);
}

void TfrBackuper::MakeBackup() {
    if (flPlikiDanych->count() == 0 || flPlikiDanych->currentItem() == nullptr)
        return;
    // For example "zelm.mdb_2024-03-05_14-30-00.bak". The leading database name is what
    // refreshArchives filters by. The date runs from year to second with leading zeros, so sorting
    // by name sorts by time. The time has dashes because Windows allows no colon in a file name.
    const QString name = flPlikiDanych->currentItem()->text() + QLatin1Char('_') +
                         platform::clock::Now().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) +
                         QStringLiteral(".bak");
    if (ZipFiles(SelectedDataFile(), m_backupDir + QLatin1Char('/') + name, true) != 0) {
        TellLastFailure(QStringLiteral("Nie można wykonać kopii zapasowej!"));
        return;
    }
    // Written only after the archive exists, so a failed backup leaves no description behind.
    m_descriptions->WriteString(kDescriptionsSection, name, edOpis->text());
    // A quiet moment: the planner's statistics of the tables whose size changed much.
    if (core::DMMaszyny != nullptr && core::DMMaszyny->ADOConnection.isOpen()) {
        try {
            core::RefreshStatistics(core::DMMaszyny->ADOConnection);
        } catch (const platform::db::DbError&) {
            // Statistics only make statements faster; the backup is made.
        }
    }
    refreshArchives();
    // The list is sorted by name and the stamp rises with time, so among the copies named above
    // the newest one is the last row.
    flPlikiArchiwum->setCurrentRow(flPlikiArchiwum->count() - 1);
    flPlikiArchiwumChange();
}

// Asks, closes the data module, restores and ends the program. Up to the confirmation the user can
// still back out without effect. After it the program ends whether the restore succeeded or not.
void TfrBackuper::RestoreBackup() {
    if (flPlikiArchiwum->count() == 0 || flPlikiArchiwum->currentItem() == nullptr ||
        flPlikiDanych->currentItem() == nullptr) {
        return;
    }
    // The copies of the program open on the database would go on with the file that the
    // restore replaces: they must be closed first. A file whose users cannot be read (damaged
    // while the program ran) is what a restore mends: the guard asks then instead of refusing.
    bool asked = false;
    if (!MayChangeWholeDatabase(
            core::ProgramPath(core::DatabaseFile),
            {QStringLiteral("Nie można przywrócić bazy danych"),
             QStringLiteral("Poproś o zamknięcie programu."),
             QStringLiteral("przywrócenie zastąpi bazę danych pod nim"),
             QStringLiteral("Czy mimo to przywrócić wybraną bazę danych?"), true},
            &asked)) {
        return;
    }
    // The guard may already have put its own question about going ahead; a second one would ask
    // the same thing again.
    if (!asked) {
        QMessageBox question(QMessageBox::Question, QStringLiteral("Przywracanie bazy danych"),
                             QStringLiteral("Czy na pewno chcesz przywrócić wybraną bazę danych?"),
                             QMessageBox::Yes | QMessageBox::No, this);
        if (platform::ui::ShowModal(&question) != QMessageBox::Yes)
            return;
    }

    // Only a sound database of the program is written, into the data file itself; a copy
    // refused leaves the file as it was.
    const QString archive = SelectedArchive();
    // Both paths are taken while the selection still stands; refreshDataFiles rebuilds the list,
    // and the path is needed after that.
    const QString dataFile = SelectedDataFile();
    // The data module is taken down for the time of the write, so that the program's own use of
    // the database does not stand in the way of the restore.
    if (core::DMMaszyny != nullptr)
        core::DMMaszyny->DataModuleDestroy();
    if (PutBackDatabase(archive, dataFile, true) == 0) {
        refreshDataFiles();
        TellOpenDocuments(dataFile);
    } else {
        TellLastFailure(QStringLiteral("Nie można przywrócić bazy danych!"));
    }
    // Built again after either outcome, because the message and the closing of the main window
    // still run in this process.
    if (core::DMMaszyny != nullptr)
        core::DMMaszyny->DataModuleCreate();
    core::ShowAlert(
        core::AlertWarning,
        QStringLiteral("Aby połączyć się z bazą danych należy ponownie uruchomić program."));

    // The program ends; the user starts it again on the restored database.
    done(QDialog::Accepted);
    if (core::MainForm != nullptr) {
        // Set before close(), so that the main window does not ask whether to quit; a refusal
        // there would leave the program running on the old state.
        core::MainForm->SkipExitQuestion = true;
        core::MainForm->close();
    } else {
        core::RequestTerminate();
    }
}

void TfrBackuper::DeleteBackup() {
    if (flPlikiArchiwum->count() == 0 || flPlikiArchiwum->currentItem() == nullptr)
        return;
    QMessageBox question(QMessageBox::NoIcon, QStringLiteral("Kopie zapasowe"),
                         QStringLiteral("Czy na pewno chcesz usunąć wybrana kopię zapasową?"),
                         QMessageBox::Ok | QMessageBox::Cancel, this);
    if (platform::ui::ShowModal(&question) != QMessageBox::Ok)
        return;
    // The name is copied out now, because refreshArchives deletes the list items.
    const QString name = flPlikiArchiwum->currentItem()->text();
    // The description is deleted only once the file is gone, so an archive that could not be
    // removed keeps its text and its place in the list.
    if (!QFile::remove(SelectedArchive()))
        return;
    m_descriptions->DeleteKey(kDescriptionsSection, name);
    refreshArchives();
    if (flPlikiArchiwum->count() > 0)
        flPlikiArchiwum->setCurrentRow(0);
    flPlikiArchiwumChange();
}

// Stores the text of the edit for the chosen archive and then shows it by reading it back from the
// file. An empty edit is stored as an empty description.
void TfrBackuper::ChangeDescription() {
    const QListWidgetItem* item = flPlikiArchiwum->currentItem();
    if (item == nullptr)
        return;
    m_descriptions->WriteString(kDescriptionsSection, item->text(), edOpis->text());
    flPlikiArchiwumChange();
}

void TfrBackuper::ChangeBackupDir() {
    QFileDialog dialog(this, QStringLiteral("Wskaż katalog docelowy"), QDir::rootPath());
    dialog.setObjectName(QStringLiteral("dlgKatalog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (platform::ui::ShowModal(&dialog) != QDialog::Accepted)
        return;
    // value(0) gives an empty string for an empty list, where indexing would be an error.
    const QString folder = dialog.selectedFiles().value(0);
    if (folder.isEmpty())
        return;
    // Kept with forward slashes, since paths are built by adding '/' and a name; the native form
    // is for display. It is set before the descriptions and the archives are reloaded, because
    // both read it.
    m_backupDir = QDir::cleanPath(folder);
    xedBackupDir->setText(QDir::toNativeSeparators(m_backupDir));
    WriteDirSetting(QStringLiteral("backupdir"), m_backupDir);
    // The descriptions are those of the chosen folder's archives.
    openDescriptions();
    refreshArchives();
    if (flPlikiArchiwum->count() > 0)
        flPlikiArchiwum->setCurrentRow(0);
    flPlikiArchiwumChange();
}

void TfrBackuper::sbWykonajKopieClick() {
    // Keeps a second click from starting another backup while this one is still running.
    sbWykonajKopie->setEnabled(false);
    MakeBackup();
    sbWykonajKopie->setEnabled(true);
}

void TfrBackuper::sbPrzywrocClick() {
    RestoreBackup();
}

void TfrBackuper::sbUsunClick() {
    DeleteBackup();
}

void TfrBackuper::sbZmienOpisClick() {
    ChangeDescription();
}

void TfrBackuper::sbWskazKatalogClick() {
    ChangeBackupDir();
}

// Closes the dialog as rejected, whereas RestoreBackup closes it as accepted.
void TfrBackuper::sbOKClick() {
    reject();
}

}  // namespace maintenance
