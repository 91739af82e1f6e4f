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
}

TestHome::~TestHome() {
    if (m_hadHome) {
        qputenv("ZELM_HOME", m_previousHome);
    } else {
        qunsetenv("ZELM_HOME");
    }
}

QString TestHome::path() const {
    return m_dir.path() + QLatin1Char('/');
}

QString TestHome::file(const QString& relative) const {
    return path() + relative;
}

}  // namespace zelmtest
