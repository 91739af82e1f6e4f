#pragma once

#include <signal.h>

#include <QProcess>
#include <QString>
#include <QStringList>

// Another process holding a lock of platform/files/LockedFiles as a running copy of the
// program does (tests/support/LockHolderMain.cpp): the mark of a copy on a database or a
// backup's scratch folder. Killed as a crash kills, with SIGKILL.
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
