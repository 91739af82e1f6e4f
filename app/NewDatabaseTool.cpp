// zelm-newdb PATH: creates a new, empty database at the current version.
#include <QCoreApplication>
#include <QTextStream>

#include "core/NewDatabase.h"
#include "platform/db/DbError.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "użycie: zelm-newdb PLIK_BAZY\n";
        return 2;
    }
    try {
        core::CreateNewDatabase(args[1]);
    } catch (const platform::db::DbError& e) {
        err << "Nie można utworzyć bazy danych: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
