/*
 * Points two process-wide environment variables into a fresh temporary folder on construction and
 * puts their earlier values back on destruction, so homes that overlap must be nested, the last
 * one made going first.
 */
#include "tests/support/TestHome.h"

#include <QDir>
#include <cstdlib>

namespace zelmtest {

TestHome::TestHome() : m_hadHome(qEnvironmentVariableIsSet("ZELM_HOME")) {
    if (m_hadHome) {
        m_previousHome = qgetenv("ZELM_HOME");
    }
    QDir dir(m_dir.path());
    dir.mkpath(QStringLiteral("db"));
    dir.mkpath(QStringLiteral("data"));
    qputenv("ZELM_HOME", QFile::encodeName(m_dir.path()));
    // The workstation's local data (the undo files of open documents) stays in the folder.
    m_previousDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/local")));
}

TestHome::~TestHome() {
    // This body runs before m_dir's own destructor, so the variables no longer name the folder
    // when it is deleted.
    if (m_hadHome) {
        qputenv("ZELM_HOME", m_previousHome);
    } else {
        qunsetenv("ZELM_HOME");
    }
    if (m_previousDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_previousDataHome);
}

QString TestHome::path() const {
    return m_dir.path() + QLatin1Char('/');
}

QString TestHome::file(const QString& relative) const {
    return path() + relative;
}

}  // namespace zelmtest
