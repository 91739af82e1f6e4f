#include "core/NewDatabase.h"

#include <QFileInfo>

#include "core/SchemaScripts.h"
#include "platform/db/Connection.h"

namespace core {

void CreateNewDatabase(const QString& path) {
    if (QFileInfo::exists(path)) {
        throw platform::db::DbError(QStringLiteral("Plik bazy danych już istnieje: %1").arg(path));
    }
    platform::db::Connection db;
    db.open(path, true);
    try {
        // Rows of one script may refer to rows of a later one: links are checked at the end.
        db.executeScript(QStringLiteral("BEGIN; PRAGMA defer_foreign_keys=ON;"));
        for (const SchemaScript& script : SchemaScripts()) {
            db.executeScript(QString::fromUtf8(script.sql));
        }
        db.executeScript(QStringLiteral("COMMIT"));
    } catch (...) {
        db.close();
        QFile::remove(path);
        throw;
    }
}

}  // namespace core
