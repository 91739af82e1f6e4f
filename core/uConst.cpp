/*
 * Resolves file names against the program folder, which is worked out anew on each call and not
 * cached.
 */
#include "core/uConst.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace core {

QString ProgramFolder() {
    QString folder = qEnvironmentVariable("ZELM_HOME");
    if (folder.isEmpty()) {
        // applicationDirPath needs an application object; before one exists the working directory
        // stands in.
        folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                              : QDir::currentPath();
    }
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString ProgramPath(const QString& relative) {
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // GridLayoutsFile, for one, holds "data//gridy.ini", which becomes "data/gridy.ini" here.
    static const QRegularExpression doubled(QStringLiteral("/{2,}"));
    path.replace(doubled, QStringLiteral("/"));
    if (QDir::isAbsolutePath(path))
        return path;
    return ProgramFolder() + path;
}

}  // namespace core
