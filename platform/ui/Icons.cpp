#include "platform/ui/Icons.h"

#include <QDebug>
#include <QDir>
#include <QFile>

namespace platform::ui {

QIcon Icon(const QString& name) {
    const QString path = QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
    if (!QFile::exists(path)) {
        qWarning().noquote() << "No icon" << name;
        return QIcon();
    }
    return QIcon(path);
}

QStringList IconNames() {
    QStringList names;
    const QStringList files =
        QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")}, QDir::Files);
    for (const QString& file : files)
        names << file.chopped(4);
    names.sort();
    return names;
}

}  // namespace platform::ui
