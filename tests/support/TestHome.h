#pragma once

#include <QString>
#include <QTemporaryDir>

#include "tests/support/QtPrinters.h"

namespace zelmtest {

// A temporary program folder for one test: ZELM_HOME points at it while the object
// lives, with the folders "db" and "data" created, and the workstation's local data
// folder (XDG_DATA_HOME) inside it. Removed with everything in it.
class TestHome {
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    // The folder, with a closing "/".
    QString path() const;
    // A path inside the folder ("db/maszyny.mdb").
    QString file(const QString& relative) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previousHome;
    QByteArray m_previousDataHome;
    bool m_hadHome;
};

}  // namespace zelmtest
