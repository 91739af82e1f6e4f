#pragma once

#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Files that say a process is alive by an operating-system lock on them (fcntl, released
// by the system when the process ends, however it ends): the mark of a running copy of
// the program beside its database, and the temporary copies a backup or restore makes.
// What a process that died left behind is recognised by its name and its free lock.
namespace platform::files {

// The name prefix of the temporaries ("<folder>/.zelm-kopia-XXXXXX", a folder or a file).
extern const QString ScratchPrefix;

// A running copy of the program on a database, as its mark file tells it.
struct RunningCopy {
    QString file;
    QString host;
    qint64 pid = 0;
    QString login;  // empty before the login
    QDateTime started;
};

// The mark of this process on a database: the file ".<database file>.stanowisko-<host>-
// <pid>" beside it, locked while the object lives and removed when it ends. One object
// per process is the current one, which RunningCopies leaves out.
class InstanceFile {
public:
    InstanceFile() = default;
    ~InstanceFile();
    InstanceFile(const InstanceFile&) = delete;
    InstanceFile& operator=(const InstanceFile&) = delete;

    // Creates and locks the mark of the database; false (errorText says why) when the
    // folder cannot take it. Marks left by processes that died are removed first.
    bool acquire(const QString& databasePath, QString* errorText = nullptr);
    void release();
    bool isHeld() const { return m_fd >= 0; }
    QString path() const { return m_path; }
    // Writes the login into the mark (after a login, empty after a logout).
    void setLogin(const QString& login);
    QString login() const { return m_login; }

    // The mark of this process, or null.
    static InstanceFile* current();

private:
    void write();

    int m_fd = -1;
    QString m_path;
    QString m_login;
    QDateTime m_started;
};

// The other running copies of the program on the database: the marks still locked, the
// current process's own left out. The marks whose lock is free (their process died) are
// removed on the way.
QList<RunningCopy> RunningCopies(const QString& databasePath);

// A temporary folder "<parent>/.zelm-kopia-XXXXXX", private to the user, locked while the
// object lives and removed with its contents when it ends. What is copied into it stays on
// disk until then: its owner ends it (a connection to a file in it closed first) as soon as
// the copy has served.
class ScratchDir {
public:
    explicit ScratchDir(const QString& parent);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    bool isValid() const { return m_fd >= 0; }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const;

private:
    int m_fd = -1;
    QString m_path;
};

// Room a scratch folder leaves free on its disk beyond what it takes (64 MB).
extern const qint64 ScratchReserve;

// Where a scratch folder for bytes goes: the first of folders with room for them and the
// reserve; empty when none has.
QString ScratchParent(qint64 bytes, const QStringList& folders);

// Moves source to target, replacing target only once the whole file is there: renamed
// when both are on one file system, otherwise copied through a locked temporary beside
// target. A target replaced keeps its rights, and its owner and group where the account may
// give them. Throws ZipError.
void MoveFileIntoPlace(const QString& source, const QString& target);

// Removes from the folder the temporaries of processes that died (their lock is free),
// and, untouched for an hour, those of earlier versions, which took no lock: folders
// ".zelm-kopia-*" without a lock file and the files whose names match oldPartials.
// Answers how many were removed.
int RemoveAbandonedScratch(const QString& folder,
                           const QRegularExpression& oldPartials = QRegularExpression());

}  // namespace platform::files
