#include "core/NewDatabase.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "core/PasswordHash.h"
#include "core/SchemaScripts.h"
#include "platform/db/Connection.h"
#include "platform/db/JetCollation.h"
#include "platform/db/ProgramVfs.h"
#include "platform/db/Transaction.h"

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
        platform::db::Transaction transaction(db);
        // Rows of one script may refer to rows of a later one: links are checked at the end.
        db.executeScript(QStringLiteral("PRAGMA defer_foreign_keys=ON"));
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
        transaction.commit();
    } catch (...) {
        db.close();
        QFile::remove(path);
        throw;
    }
}

namespace {

using platform::db::DbError;

// One object of a database schema as sqlite_master describes it.
struct SchemaObject {
    QString type;  // "table", "index", "view" or "trigger"
    QString name;
    QString sql;
    QString table;  // the table an index or trigger is on
};

// What a database made from the schema scripts holds, and what the scripts write and drop.
struct ReferenceSchema {
    QList<SchemaObject> objects;       // in the order the scripts create them
    QHash<QString, QStringList> rows;  // the INSERT statements of each table (upper-case name)
    QList<SchemaObject> dropped;       // "DROP ... IF EXISTS" of the scripts (type and name)
};

// The column definitions of a CREATE TABLE statement as written (a column's name first, its
// type, collation, default and constraints after it), without comments, table constraints
// left out.
QStringList columnDefinitions(const QString& createTable) {
    static const QRegularExpression tableConstraint(
        QStringLiteral(R"(^(CONSTRAINT|PRIMARY\s+KEY|UNIQUE|CHECK|FOREIGN\s+KEY)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList definitions;
    QString current;
    int depth = 0;
    const auto end = [&] {
        const QString definition = current.simplified();
        if (!definition.isEmpty() && !tableConstraint.match(definition).hasMatch())
            definitions << definition;
        current.clear();
    };
    const qsizetype n = createTable.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = createTable[i];
        if (c == QLatin1Char('-') && i + 1 < n && createTable[i + 1] == QLatin1Char('-')) {
            while (i < n && createTable[i] != QLatin1Char('\n'))
                ++i;
            current += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && createTable[i + 1] == QLatin1Char('*')) {
            const qsizetype close = createTable.indexOf(QStringLiteral("*/"), i + 2);
            i = close < 0 ? n : close + 1;
            current += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype close = createTable.indexOf(c, i + 1);
            const qsizetype last = close < 0 ? n - 1 : close;
            if (depth > 0)
                current += createTable.mid(i, last - i + 1);
            i = last;
            continue;
        }
        if (c == QLatin1Char('(')) {
            if (depth++ == 0)
                continue;
        } else if (c == QLatin1Char(')')) {
            if (--depth == 0) {
                end();
                break;
            }
        } else if (c == QLatin1Char(',') && depth == 1) {
            end();
            continue;
        }
        if (depth > 0)
            current += c;
    }
    return definitions;
}

// A column definition's name, upper-case, without its quotes.
QString definedColumn(const QString& definition) {
    QString name = definition.section(QRegularExpression(QStringLiteral(R"(\s)")), 0, 0);
    if (name.size() > 1 && QStringLiteral("\"[`").contains(name.front()))
        name = name.mid(1, name.size() - 2);
    return name.toUpper();
}

// The columns of a table of db, upper-case.
QStringList storedColumns(sqlite3* db, const QString& table) {
    QStringList names;
    const QString sql = QStringLiteral("SELECT name FROM pragma_table_info(%1)")
                            .arg(QLatin1Char('\'') +
                                 QString(table).replace(QLatin1Char('\''), QStringLiteral("''")) +
                                 QLatin1Char('\''));
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), sql);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)))
                     .toUpper();
    if (sqlite3_finalize(stmt) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), sql);
    return names;
}

// The statement without the comments and blanks before it.
QString statementText(const char* begin, const char* end) {
    const char* p = begin;
    while (p < end) {
        if (std::isspace(static_cast<unsigned char>(*p))) {
            ++p;
        } else if (p + 1 < end && p[0] == '-' && p[1] == '-') {
            while (p < end && *p != '\n')
                ++p;
        } else if (p + 1 < end && p[0] == '/' && p[1] == '*') {
            const char* close = std::strstr(p + 2, "*/");
            p = close && close < end ? close + 2 : end;
        } else {
            break;
        }
    }
    return QString::fromUtf8(p, static_cast<qsizetype>(end - p)).trimmed();
}

QList<SchemaObject> readObjects(sqlite3* db, const char* sql) {
    QList<SchemaObject> objects;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), QString::fromUtf8(sql));
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = [stmt](int column) {
            return QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
        };
        objects.append({text(0), text(1), text(2), text(3)});
    }
    const int rc = sqlite3_finalize(stmt);
    if (rc != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), QString::fromUtf8(sql));
    return objects;
}

// The schema objects of a database (its own ones, not SQLite's), in creation order.
QList<SchemaObject> schemaObjects(sqlite3* db) {
    return readObjects(db,
                       "SELECT type, name, sql, tbl_name FROM sqlite_master "
                       "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
}

// Runs the schema scripts statement by statement in a database in memory, noting what
// each statement writes or drops.
ReferenceSchema buildReferenceSchema() {
    platform::db::useProgramVfs();
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open(":memory:", &raw);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    if (opened != SQLITE_OK)
        throw DbError(QStringLiteral("Nie można utworzyć bazy wzorcowej."));
    // The scripts' text columns name the program's collation.
    platform::db::registerPolishText(raw);
    static const QRegularExpression insertInto(
        QStringLiteral(R"(^INSERT\s+(?:OR\s+\w+\s+)?INTO\s+["\[`]?(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dropIfExists(
        QStringLiteral(R"(^DROP\s+(TABLE|INDEX|VIEW|TRIGGER)\s+IF\s+EXISTS\s+["\[`]?(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    ReferenceSchema reference;
    for (const SchemaScript& script : SchemaScripts()) {
        const char* tail = script.sql;
        while (*tail) {
            const char* start = tail;
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db.get(), start, -1, &stmt, &tail) != SQLITE_OK) {
                throw DbError(QStringLiteral("%1/schema.sql: %2")
                                  .arg(QString::fromUtf8(script.folder),
                                       QString::fromUtf8(sqlite3_errmsg(db.get()))));
            }
            if (!stmt) {
                if (tail == start)
                    break;
                continue;
            }
            while (sqlite3_step(stmt) == SQLITE_ROW) {
            }
            if (sqlite3_finalize(stmt) != SQLITE_OK) {
                throw DbError(QStringLiteral("%1/schema.sql: %2")
                                  .arg(QString::fromUtf8(script.folder),
                                       QString::fromUtf8(sqlite3_errmsg(db.get()))));
            }
            const QString text = statementText(start, tail);
            if (const auto m = insertInto.match(text); m.hasMatch())
                reference.rows[m.captured(1).toUpper()].append(text);
            else if (const auto d = dropIfExists.match(text); d.hasMatch())
                reference.dropped.append({d.captured(1).toLower(), d.captured(2), text, {}});
        }
    }
    reference.objects = schemaObjects(db.get());
    return reference;
}

const ReferenceSchema& referenceSchema() {
    static const ReferenceSchema reference = buildReferenceSchema();
    return reference;
}

// The statements that bring a database holding the stored objects to the reference.
QStringList schemaChanges(const ReferenceSchema& reference, sqlite3* db,
                          const QList<SchemaObject>& storedObjects) {
    QHash<QString, SchemaObject> stored;
    for (const SchemaObject& object : storedObjects)
        stored.insert(object.name.toUpper(), object);
    QSet<QString> wanted;
    for (const SchemaObject& object : reference.objects)
        wanted.insert(object.name.toUpper());

    QStringList changes;
    for (const SchemaObject& retired : reference.dropped) {
        const QString key = retired.name.toUpper();
        if (!wanted.contains(key) && stored.value(key).type == retired.type)
            changes << retired.sql;
    }
    // A table the scripts fill from other tables is kept by triggers; when one of those
    // triggers is missing or differs (a build that does not keep the table wrote to the
    // database meanwhile), the table is filled again from the rows. The triggers on a table
    // filled again are away while it is filled (they would work again for every row of a fill
    // that computes the rows whole), and the tables they keep are filled again after it.
    QSet<QString> remadeTriggers;  // upper-case names
    for (const SchemaObject& object : reference.objects) {
        if (object.type != QLatin1String("trigger"))
            continue;
        const auto it = stored.constFind(object.name.toUpper());
        if (it == stored.cend() || it->type != object.type || it->sql != object.sql)
            remadeTriggers.insert(object.name.toUpper());
    }
    const auto keptByRemadeTrigger = [&](const QString& table) {
        const QRegularExpression writes(
            QStringLiteral(R"(\b(?:INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+["\[`]?%1\b)")
                .arg(QRegularExpression::escape(table)),
            QRegularExpression::CaseInsensitiveOption);
        for (const SchemaObject& object : reference.objects) {
            if (object.type == QLatin1String("trigger") &&
                remadeTriggers.contains(object.name.toUpper()) &&
                writes.match(object.sql).hasMatch())
                return true;
        }
        return false;
    };
    static const QRegularExpression computedRows(QStringLiteral(R"(\bSELECT\b[\s\S]*\bFROM\b)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const auto computed = [&reference](const QString& key) {
        const QStringList rows = reference.rows.value(key);
        return !rows.isEmpty() && std::all_of(rows.cbegin(), rows.cend(), [](const QString& row) {
            return computedRows.match(row).hasMatch();
        });
    };
    QSet<QString> refilled;   // upper-case table names
    QSet<QString> suspended;  // upper-case names of stored triggers on them
    for (bool more = true; more;) {
        more = false;
        for (const SchemaObject& object : reference.objects) {
            const QString key = object.name.toUpper();
            if (object.type != QLatin1String("table") || refilled.contains(key) ||
                !stored.contains(key) || !computed(key) || !keptByRemadeTrigger(object.name))
                continue;
            refilled.insert(key);
            for (const SchemaObject& trigger : reference.objects) {
                const QString name = trigger.name.toUpper();
                if (trigger.type != QLatin1String("trigger") || trigger.table.toUpper() != key)
                    continue;
                remadeTriggers.insert(name);
                if (stored.value(name).type == QLatin1String("trigger"))
                    suspended.insert(name);
            }
            more = true;
        }
    }
    for (const SchemaObject& object : storedObjects) {
        if (suspended.contains(object.name.toUpper()))
            changes << QStringLiteral("DROP TRIGGER ") + platform::db::quotedName(object.name);
    }
    // Tables first, each with its rows, then what stands on them.
    for (const SchemaObject& object : reference.objects) {
        if (object.type != QLatin1String("table"))
            continue;
        const QString key = object.name.toUpper();
        const QStringList rows = reference.rows.value(key);
        if (!stored.contains(key)) {
            changes << object.sql << rows;
            continue;
        }
        // A column the scripts gained is added to the table as it stands, its rows kept.
        const QStringList columns = storedColumns(db, object.name);
        for (const QString& definition : columnDefinitions(object.sql)) {
            if (!columns.contains(definedColumn(definition)))
                changes << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                               .arg(platform::db::quotedName(object.name), definition);
        }
        if (refilled.contains(key))
            changes << QStringLiteral("DELETE FROM ") + platform::db::quotedName(object.name)
                    << rows;
    }
    for (const SchemaObject& object : reference.objects) {
        if (object.type == QLatin1String("table"))
            continue;
        const auto it = stored.constFind(object.name.toUpper());
        if (it != stored.cend() && !suspended.contains(object.name.toUpper())) {
            if (it->type == object.type && it->sql == object.sql)
                continue;
            if (it->type == QLatin1String("table")) {
                throw DbError(QStringLiteral("Tabela %1 w bazie danych nosi nazwę obiektu "
                                             "schematu (%2).")
                                  .arg(it->name, object.type));
            }
            changes << QStringLiteral("DROP %1 %2")
                           .arg(it->type.toUpper(), platform::db::quotedName(it->name));
        }
        changes << object.sql;
    }
    return changes;
}

}  // namespace

bool UpdateSchema(platform::db::Connection& db) {
    if (!db.isOpen())
        throw DbError(QStringLiteral("Brak połączenia z bazą danych"));
    const ReferenceSchema& reference = referenceSchema();
    if (schemaChanges(reference, db.handle(), schemaObjects(db.handle())).isEmpty())
        return false;
    // Looked at again under the write lock: another workstation may have done it meanwhile.
    platform::db::Transaction transaction(db);
    const QStringList changes = schemaChanges(reference, db.handle(), schemaObjects(db.handle()));
    for (const QString& statement : changes)
        db.executeScript(statement);
    transaction.commit();
    return !changes.isEmpty();
}

}  // namespace core
