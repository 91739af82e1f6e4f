#include "core/NewDatabase.h"

#include <QFileInfo>

#include "core/PasswordHash.h"
#include "core/SchemaScripts.h"
#include "platform/db/Connection.h"

namespace core {

void CreateNewDatabase(const QString& path, const QString& administratorPassword) {
    using platform::db::DbError;
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("Plik bazy danych już istnieje: %1").arg(path));
    if (administratorPassword.isEmpty())
        throw DbError(QStringLiteral("Hasło administratora nie może być puste."));
    const QString hash = HashPassword(administratorPassword);
    platform::db::Connection db;
    db.open(path, true);
    try {
        // Rows of one script may refer to rows of a later one: links are checked at the end.
        db.executeScript(QStringLiteral("BEGIN; PRAGMA defer_foreign_keys=ON;"));
        for (const SchemaScript& script : SchemaScripts())
            db.executeScript(QString::fromUtf8(script.sql));
        platform::db::Params params;
        params.insert(QStringLiteral(":HASLO"), hash);
        params.insert(QStringLiteral(":LOGIN"), AdministratorLogin);
        if (db.execute(QStringLiteral("UPDATE UZYTKOWNICY SET HASLO_UZY = :HASLO "
                                      "WHERE LOGIN_UZY = :LOGIN"),
                       params) != 1) {
            throw DbError(
                QStringLiteral("Brak użytkownika %1 w nowej bazie.").arg(AdministratorLogin));
        }
        db.executeScript(QStringLiteral("COMMIT"));
    } catch (...) {
        db.close();
        QFile::remove(path);
        throw;
    }
}

}  // namespace core
