// A second program for the tests of platform/files/LockedFiles: takes the mark of a running
// copy on a database ("instance DATABASE LOGIN") or a scratch folder with a file in it
// ("scratch PARENT"), prints its path and waits to be killed.
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <memory>

#include "platform/files/LockedFiles.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return 2;
    platform::files::InstanceFile instance;
    std::unique_ptr<platform::files::ScratchDir> scratch;
    QString path;
    if (args[1] == QLatin1String("instance")) {
        if (!instance.acquire(args[2]))
            return 1;
        instance.setLogin(args.value(3));
        path = instance.path();
    } else if (args[1] == QLatin1String("scratch")) {
        scratch = std::make_unique<platform::files::ScratchDir>(args[2]);
        if (!scratch->isValid())
            return 1;
        QFile copy(scratch->filePath(QStringLiteral("maszyny.mdb")));
        if (!copy.open(QIODevice::WriteOnly) || copy.write("SQLite format 3") < 0)
            return 1;
        copy.close();
        path = scratch->path();
    } else {
        return 2;
    }
    std::printf("%s\n", QFile::encodeName(path).constData());
    std::fflush(stdout);
    for (;;)
        ::pause();
}
