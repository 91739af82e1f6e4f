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
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseStatistics.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/UserSession.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "maintenance/OtherCopies.h"
#include "maintenance/ufrCopying.h"
#include "platform/Error.h"
#include "platform/controls/XEdit.h"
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

TfrBackuper* frBackuper = nullptr;

namespace {

const QString kSettingsSection = QStringLiteral("zelm");
const QString kDescriptionsSection = QStringLiteral("Kopie");
const QString kDescriptionsFile = QStringLiteral("Backup.inf");
// Room kept free in the local temporary folder beyond the image and the archive.
constexpr qint64 kScratchReserve = 64 * 1024 * 1024;

bool isSqliteDatabase(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16) == QByteArray("SQLite format 3", 16);
}

// Copies the database at source to target through SQLite's online backup: the image of
// its last committed state, read under a shared lock, whatever other connections (this
// program's own included) have under way.
void snapshotDatabase(const QString& source, const QString& target, int lockTimeoutMs) {
    const auto fail = [&source](const QString& why) {
        return platform::db::DbError(
            QStringLiteral("Nie można skopiować bazy danych '%1': %2").arg(source, why));
    };
    sqlite3* from = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(from));
        sqlite3_close(from);
        throw fail(why);
    }
    sqlite3_busy_timeout(from, lockTimeoutMs);
    sqlite3* to = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(target).constData(), &to,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(to));
        sqlite3_close(to);
        sqlite3_close(from);
        throw fail(why);
    }
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    int rc = SQLITE_ERROR;
    QString why;
    if (backup == nullptr) {
        why = QString::fromUtf8(sqlite3_errmsg(to));
    } else {
        rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE)
            why = QString::fromUtf8(sqlite3_errstr(rc));
    }
    sqlite3_close(to);
    sqlite3_close(from);
    if (rc != SQLITE_DONE)
        throw fail(why);
}

}  // namespace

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
    body->setColumnStretch(0, 2);
    body->setColumnStretch(1, 3);
    body->setRowStretch(2, 1);

    laDescription = new QLabel(this);
    laDescription->setObjectName(QStringLiteral("laDescription"));
    laDescription->setWordWrap(true);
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

    connect(flPlikiDanych, &QListWidget::currentRowChanged, this,
            &TfrBackuper::flPlikiDanychChange);
    connect(flPlikiArchiwum, &QListWidget::currentRowChanged, this,
            &TfrBackuper::flPlikiArchiwumChange);
    connect(sbWykonajKopie, &QAbstractButton::clicked, this, &TfrBackuper::sbWykonajKopieClick);
    connect(sbPrzywroc, &QAbstractButton::clicked, this, &TfrBackuper::sbPrzywrocClick);
    connect(sbUsun, &QAbstractButton::clicked, this, &TfrBackuper::sbUsunClick);
    connect(sbZmienOpis, &QAbstractButton::clicked, this, &TfrBackuper::sbZmienOpisClick);
    connect(sbWskazKatalog, &QAbstractButton::clicked, this, &TfrBackuper::sbWskazKatalogClick);
    connect(sbOK, &QAbstractButton::clicked, this, &TfrBackuper::sbOKClick);

    m_dataDir = core::ProgramPath(QStringLiteral("db"));
    m_backupDir = ReadDirSetting(QStringLiteral("backupdir"));
    xedBackupDir->setText(QDir::toNativeSeparators(m_backupDir));
    FormCreate();
}

TfrBackuper::~TfrBackuper() {
    if (frBackuper == this)
        frBackuper = nullptr;
}

QString TfrBackuper::ReadDirSetting(const QString& key) {
    const QString fallback = core::ProgramPath(QStringLiteral("backup"));
    const platform::files::TIniFile ini(core::ProgramPath(core::SettingsFile));
    const QString folder = ini.ReadString(kSettingsSection, key, fallback);
    return QFileInfo(folder).isDir() ? folder : fallback;
}

bool TfrBackuper::WriteDirSetting(const QString& key, const QString& value) {
    platform::files::TIniFile ini(core::ProgramPath(core::SettingsFile));
    ini.DeleteKey(kSettingsSection, key);
    return ini.WriteString(kSettingsSection, key, value);
}

QString TfrBackuper::DefaultDescription() {
    return QStringLiteral("Kopia z dnia ") +
           QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

void TfrBackuper::FormCreate() {
    refreshDataFiles();
    refreshArchives();
    openDescriptions();
    edOpis->setText(DefaultDescription());
}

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

void TfrBackuper::openDescriptions() {
    m_descriptions = std::make_unique<platform::files::TIniFile>(m_backupDir + QLatin1Char('/') +
                                                                 kDescriptionsFile);
}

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

QString TfrBackuper::SelectedDataFile() const {
    const QListWidgetItem* item = flPlikiDanych->currentItem();
    return item ? m_dataDir + QLatin1Char('/') + item->text() : QString();
}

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
    flPlikiArchiwumChange();
}

void TfrBackuper::flPlikiArchiwumChange() {
    const QListWidgetItem* item = flPlikiArchiwum->currentItem();
    laDescription->setText(
        item && m_descriptions
            ? m_descriptions->ReadString(kDescriptionsSection, item->text(), QString())
            : QString());
}

int TfrBackuper::ZipFiles(const QString& fileSpec, const QString& archivePath, bool showProgress) {
    m_lastError.clear();
    std::unique_ptr<TfrCopying> copying;
    if (showProgress) {
        copying = std::make_unique<TfrCopying>(this);
        frCopying = copying.get();
        copying->ShowWindow();
    }
    int result = 0;
    try {
        const QString folder = QFileInfo(archivePath).absolutePath();
        // A fresh installation has no backup folder yet.
        if (!QDir().mkpath(folder))
            throw platform::files::ZipError(
                QStringLiteral("Nie można utworzyć katalogu '%1'.").arg(folder));
        RemoveLeftovers(folder);
        // The image of the database and the archive being packed stay in a locked scratch
        // folder, removed at the end; one a crash left is removed by the next backup.
        const platform::files::ScratchDir scratch(ScratchParent(fileSpec, folder));
        if (!scratch.isValid()) {
            throw platform::files::ZipError(
                QStringLiteral("Nie można utworzyć pliku tymczasowego w katalogu '%1'.")
                    .arg(ScratchParent(fileSpec, folder)));
        }
        QString packed = fileSpec;
        if (isSqliteDatabase(fileSpec)) {
            packed = scratch.filePath(QFileInfo(fileSpec).fileName());
            snapshotDatabase(fileSpec, packed, m_lockTimeoutMs);
        }
        const QString archive = scratch.filePath(QFileInfo(archivePath).fileName());
        platform::files::CreateZip(archive, {packed},
                                   [this](int percent) { ZipProgressDetails(percent); });
        platform::files::MoveFileIntoPlace(archive, archivePath);
    } catch (const std::exception& e) {
        m_lastError = platform::ErrorText(e);
        result = -1;
    }
    return result;
}

QString TfrBackuper::ScratchParent(const QString& fileSpec, const QString& archiveFolder) {
    // The local temporary folder, private to the user, when it has room for the image and
    // an archive as large; otherwise the archive's folder.
    const QString local = QDir::tempPath();
    const qint64 size = QFileInfo(fileSpec).size();
    const QStorageInfo storage(local);
    if (storage.isValid() && storage.bytesAvailable() >= 2 * size + kScratchReserve)
        return local;
    return archiveFolder;
}

void TfrBackuper::RemoveLeftovers(const QString& backupFolder) {
    static const QRegularExpression oldPartials(
        QStringLiteral("^(.+\\.bak|maszyny_kopia\\.mdb)\\.[A-Za-z0-9]{6}$"));
    platform::files::RemoveAbandonedScratch(QDir::tempPath());
    platform::files::RemoveAbandonedScratch(
        backupFolder.isEmpty() ? ReadDirSetting(QStringLiteral("backupdir")) : backupFolder,
        oldPartials);
}

int TfrBackuper::PutBackDatabase(const QString& archivePath, const QString& databasePath) {
    m_lastError.clear();
    try {
        const QString name = QFileInfo(databasePath).fileName();
        const platform::files::ScratchDir scratch(
            ScratchParent(archivePath, QFileInfo(archivePath).absolutePath()));
        if (!scratch.isValid()) {
            throw platform::files::ZipError(
                QStringLiteral("Nie można utworzyć pliku tymczasowego dla '%1'.").arg(archivePath));
        }
        const QString image = scratch.filePath(name);
        platform::files::ExtractZipEntry(archivePath, name, image);
        if (!isSqliteDatabase(image)) {
            throw platform::files::ZipError(
                QStringLiteral("Archiwum '%1' nie zawiera bazy danych.").arg(archivePath));
        }
        // Written into the database file itself, in one transaction of the database.
        snapshotDatabase(image, databasePath, m_lockTimeoutMs);
        return 0;
    } catch (const std::exception& e) {
        m_lastError = platform::ErrorText(e);
        return -1;
    }
}

int TfrBackuper::UnzipFiles(const QString& archivePath, const QString& targetFolder,
                            bool showProgress, const QString& expectedFile) {
    m_lastError.clear();
    std::unique_ptr<TfrCopying> copying;
    if (showProgress) {
        copying = std::make_unique<TfrCopying>();
        frCopying = copying.get();
        copying->ShowWindow();
    }
    try {
        platform::files::ExtractZipEntry(archivePath, expectedFile,
                                         targetFolder + QLatin1Char('/') + expectedFile,
                                         [this](int percent) { ZipProgressDetails(percent); });
        return 0;
    } catch (const std::exception& e) {
        m_lastError = platform::ErrorText(e);
        return -1;
    }
}

void TfrBackuper::ZipProgressDetails(int percent) {
    if (frCopying != nullptr)
        frCopying->SetProgress(percent);
}

void TfrBackuper::MakeBackup() {
    if (flPlikiDanych->count() == 0 || flPlikiDanych->currentItem() == nullptr)
        return;
    const QString name =
        flPlikiDanych->currentItem()->text() + QLatin1Char('_') +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) +
        QStringLiteral(".bak");
    if (ZipFiles(SelectedDataFile(), m_backupDir + QLatin1Char('/') + name, true) != 0) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie można wykonać kopii zapasowej!"),
                        m_lastError);
        return;
    }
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
    flPlikiArchiwum->setCurrentRow(flPlikiArchiwum->count() - 1);
    flPlikiArchiwumChange();
}

void TfrBackuper::RestoreBackup() {
    if (flPlikiArchiwum->count() == 0 || flPlikiArchiwum->currentItem() == nullptr ||
        flPlikiDanych->currentItem() == nullptr) {
        return;
    }
    // The copies of the program open on the database would go on with the file that the
    // restore replaces: they must be closed first.
    bool asked = false;
    if (!MayChangeWholeDatabase(core::ProgramPath(core::DatabaseFile),
                                {QStringLiteral("Nie można przywrócić bazy danych"),
                                 QStringLiteral("Poproś o zamknięcie programu."),
                                 QStringLiteral("przywrócenie zastąpi bazę danych pod nim"),
                                 QStringLiteral("Czy mimo to przywrócić wybraną bazę danych?")},
                                &asked)) {
        return;
    }
    if (!asked) {
        QMessageBox question(QMessageBox::Question, QStringLiteral("Przywracanie bazy danych"),
                             QStringLiteral("Czy na pewno chcesz przywrócić wybraną bazę danych?"),
                             QMessageBox::Yes | QMessageBox::No, this);
        if (platform::ui::ShowModal(&question) != QMessageBox::Yes)
            return;
    }

    const QString archive = SelectedArchive();
    const QString dataFile = flPlikiDanych->currentItem()->text();
    if (core::DMMaszyny != nullptr)
        core::DMMaszyny->DataModuleDestroy();
    if (UnzipFiles(archive, m_dataDir, true, dataFile) == 0) {
        refreshDataFiles();
    } else {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie można przywrócić bazy danych!"),
                        m_lastError);
    }
    if (core::DMMaszyny != nullptr)
        core::DMMaszyny->DataModuleCreate();
    core::ShowAlert(
        1, QStringLiteral("Aby połączyć się z bazą danych należy ponownie uruchomić program."));

    // The program ends; the user starts it again on the restored database.
    done(QDialog::Accepted);
    if (core::MainForm != nullptr) {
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
    const QString name = flPlikiArchiwum->currentItem()->text();
    if (!QFile::remove(SelectedArchive()))
        return;
    m_descriptions->DeleteKey(kDescriptionsSection, name);
    refreshArchives();
    if (flPlikiArchiwum->count() > 0)
        flPlikiArchiwum->setCurrentRow(0);
    flPlikiArchiwumChange();
}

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
    const QString folder = dialog.selectedFiles().value(0);
    if (folder.isEmpty())
        return;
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

void TfrBackuper::sbOKClick() {
    reject();
}

}  // namespace maintenance
