#pragma once

#include <signal.h>

#include <QProcess>
#include <QString>
#include <QStringList>

// Another process holding a lock as another workstation does (tests/support/LockHolderMain.cpp):
// the mark of a running copy on a database or a backup's scratch folder (as
// platform/files/LockedFiles takes them), or the database's write lock of a workstation that
// writes. Killed as a crash kills, with SIGKILL.
namespace zelmtest {

class LockHolder {
public:
    ~LockHolder() { kill(); }

    // The mark of a copy on the database, logged in as login (empty: before the login).
    bool holdInstance(const QString& database, const QString& login) {
        return start({QStringLiteral("instance"), database, login});
    }
    // A scratch folder in parent.
    bool holdScratch(const QString& parent) { return start({QStringLiteral("scratch"), parent}); }
    // Another workstation writing the database: each commit adds a row to its own table
    // zelm_other_workstation after it held the write lock for holdMs; pauseMs later it
    // writes again. Answers once its first write lock is held (a -journal beside the file).
    bool holdWrites(const QString& database, int holdMs, int pauseMs) {
        return start({QStringLiteral("writes"), database, QString::number(holdMs),
                      QString::number(pauseMs)});
    }
    // One write whose lock is held for holdMs from the moment this answers, then committed.
    bool holdWriteLockFor(const QString& database, int holdMs) {
        return holdWrites(database, holdMs, -1);
    }

    void kill() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished(5000);
    }

    // The path of what it holds.
    QString path() const { return m_path; }
    qint64 pid() const { return m_process.processId(); }

private:
    bool start(const QStringList& arguments) {
        m_process.start(QStringLiteral(ZELM_LOCK_HOLDER), arguments);
        if (!m_process.waitForStarted(5000))
            return false;
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(5000))
                return false;
        }
        m_path = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        return !m_path.isEmpty();
    }

    QProcess m_process;
    QString m_path;
};

}  // namespace zelmtest
