#include "platform/db/SchemaCollation.h"

#include <sqlite3.h>

#include <QDebug>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/JetCollation.h"
#include "platform/db/Transaction.h"

namespace platform::db {

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The position after the quoted token that starts at i (', ", [ or `); a doubled closing
// quote stays inside. An unclosed token runs to the end.
qsizetype quotedEnd(const QString& sql, qsizetype i) {
    const QChar open = sql[i];
    const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
    for (qsizetype k = i + 1; k < sql.size(); ++k) {
        if (sql[k] != close)
            continue;
        if (close != QLatin1Char(']') && k + 1 < sql.size() && sql[k + 1] == close) {
            ++k;
            continue;
        }
        return k + 1;
    }
    return sql.size();
}

struct SchemaEntry {
    QString type;
    QString name;
    QString sql;
};

// The schema's objects whose statements name NOCASE, each with its renamed statement.
std::vector<SchemaEntry> renamedEntries(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    const char* query =
        "SELECT type, name, sql FROM main.sqlite_master WHERE instr(upper(sql), 'NOCASE') > 0";
    int rc = sqlite3_prepare_v2(db, query, -1, &stmt, nullptr);
    std::vector<SchemaEntry> entries;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW)
            break;
        const auto text = [stmt](int column) {
            return QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                sqlite3_column_bytes(stmt, column));
        };
        const QString sql = text(2);
        const QString renamed = withPolishCollationName(sql);
        if (renamed != sql)
            entries.push_back(SchemaEntry{text(0), text(1), renamed});
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), QString::fromUtf8(query), rc);
    return entries;
}

QString literal(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace

QString withPolishCollationName(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 16);
    bool afterCollate = false;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        qsizetype end = i + 1;
        if (c.isSpace()) {
            while (end < sql.size() && sql[end].isSpace())
                ++end;
            out += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        if (c == QLatin1Char('-') && end < sql.size() && sql[end] == QLatin1Char('-')) {
            end = sql.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? sql.size() : end;
            out += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        if (c == QLatin1Char('/') && end < sql.size() && sql[end] == QLatin1Char('*')) {
            end = sql.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? sql.size() : end + 2;
            out += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        bool collate = false;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') ||
            c == QLatin1Char('`')) {
            end = quotedEnd(sql, i);
            // A quoted name after COLLATE; a string literal is never one.
            const QStringView inside = QStringView(sql).mid(i + 1, end - i - 2);
            if (afterCollate && c != QLatin1Char('\'') && end - i >= 2 &&
                inside.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0) {
                out += c + QLatin1String(PolishCollationName) + sql[end - 1];
                i = end;
                afterCollate = false;
                continue;
            }
        } else if (isWordChar(c)) {
            while (end < sql.size() && isWordChar(sql[end]))
                ++end;
            const QStringView word = QStringView(sql).mid(i, end - i);
            if (afterCollate && word.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0) {
                out += QLatin1String(PolishCollationName);
                i = end;
                afterCollate = false;
                continue;
            }
            collate = word.compare(QLatin1String("COLLATE"), Qt::CaseInsensitive) == 0;
        }
        out += QStringView(sql).mid(i, end - i);
        afterCollate = collate;
        i = end;
    }
    return out;
}

bool usesOldCollationName(Connection& db) {
    if (!db.isOpen())
        throw DbError(QStringLiteral("Brak połączenia z bazą danych"));
    return !renamedEntries(db.handle()).empty();
}

bool moveToPolishCollationName(Connection& db) {
    if (!usesOldCollationName(db))
        return false;
    // Looked at again under the write lock: another workstation may have moved it meanwhile.
    Transaction transaction(db, true);
    const std::vector<SchemaEntry> entries = renamedEntries(db.handle());
    if (entries.empty())
        return false;
    const ResultSet version = db.select(QStringLiteral("PRAGMA schema_version"));
    const qint64 schemaVersion = version.rows.front().at(0).toLongLong();
    try {
        // The statements are the schema's own text: SQLite reads each object from it, and a
        // new schema version makes every other connection read them again.
        db.executeScript(QStringLiteral("PRAGMA writable_schema = ON"));
        for (const SchemaEntry& entry : entries) {
            db.executeScript(
                QStringLiteral("UPDATE sqlite_master SET sql = %1 WHERE type = %2 "
                               "AND name = %3")
                    .arg(literal(entry.sql), literal(entry.type), literal(entry.name)));
        }
        db.executeScript(QStringLiteral("PRAGMA schema_version = %1").arg(schemaVersion + 1));
        // Off again, and the schema read anew from the renamed statements.
        db.executeScript(QStringLiteral("PRAGMA writable_schema = RESET"));
        // Every index in the order of the collation, whatever order another tool left.
        db.executeScript(QStringLiteral("REINDEX"));
        transaction.commit();
    } catch (const DbError&) {
        try {
            transaction.rollback();
            // The schema as the file holds it again (it was read from the renamed statements).
            db.executeScript(QStringLiteral("PRAGMA writable_schema = RESET"));
        } catch (const DbError& e) {
            qWarning().noquote() << "Schema not read again:" << e.message();
        }
        throw;
    }
    return true;
}

}  // namespace platform::db
