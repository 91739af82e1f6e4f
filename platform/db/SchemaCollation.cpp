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

// Every row of a plain SQLite statement, its columns as texts (NULL as a null QString).
std::vector<QStringList> rowsOf(sqlite3* db, const QString& sql) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr);
    std::vector<QStringList> rows;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW)
            break;
        QStringList row;
        for (int column = 0; column < sqlite3_column_count(stmt); ++column) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            row << (value ? QString::fromUtf8(value, sqlite3_column_bytes(stmt, column))
                          : QString());
        }
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), sql, rc);
    return rows;
}

// The schema's objects whose statements name NOCASE, each with its renamed statement.
std::vector<SchemaEntry> renamedEntries(sqlite3* db) {
    std::vector<SchemaEntry> entries;
    for (const QStringList& row :
         rowsOf(db, QStringLiteral("SELECT type, name, sql FROM main.sqlite_master WHERE "
                                   "instr(upper(sql), 'NOCASE') > 0"))) {
        const QString renamed = withPolishCollationName(row.at(2));
        if (renamed != row.at(2))
            entries.push_back(SchemaEntry{row.at(0), row.at(1), renamed});
    }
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

std::optional<CaseDuplicate> findCaseDuplicate(Connection& db) {
    if (!db.isOpen())
        throw DbError(QStringLiteral("Brak połączenia z bazą danych"));
    sqlite3* handle = db.handle();
    const QString polish = QLatin1String(PolishCollationName);
    for (const QStringList& table :
         rowsOf(handle, QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' "
                                       "ORDER BY name"))) {
        // seq, name, unique, origin, partial
        for (const QStringList& index : rowsOf(
                 handle, QStringLiteral("PRAGMA main.index_list(%1)").arg(quotedName(table[0])))) {
            // A partial index holds only some rows: its condition is not read here.
            if (index.at(2) != QLatin1String("1") || index.at(4) == QLatin1String("1"))
                continue;
            // seqno, cid, name, desc, coll, key: the key columns, by the index's collation.
            QStringList groups;
            QStringList names;
            QStringList spread;
            bool text = false;
            bool plain = true;
            for (const QStringList& column :
                 rowsOf(handle,
                        QStringLiteral("PRAGMA main.index_xinfo(%1)").arg(quotedName(index[1])))) {
                if (column.at(5) != QLatin1String("1"))
                    continue;
                if (column.at(1).toInt() < 0) {
                    plain = false;  // an expression
                    break;
                }
                const bool folded =
                    column.at(4).compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0 ||
                    column.at(4).compare(polish, Qt::CaseInsensitive) == 0;
                text = text || folded;
                const QString name = quotedName(column.at(2));
                names << column.at(2);
                groups << name + QStringLiteral(" COLLATE ") +
                              (folded ? polish : QStringLiteral("BINARY"));
                spread
                    << QStringLiteral("min(%1 COLLATE BINARY), max(%1 COLLATE BINARY)").arg(name);
            }
            if (!plain || !text)
                continue;
            // Read past the indexes, whose order another tool may have left wrong.
            QStringList conditions;
            for (const QString& name : names)
                conditions << quotedName(name) + QStringLiteral(" IS NOT NULL");
            const std::vector<QStringList> found = rowsOf(
                handle, QStringLiteral("SELECT %1 FROM main.%2 NOT INDEXED WHERE %3 GROUP BY %4 "
                                       "HAVING count(*) > 1 LIMIT 1")
                            .arg(spread.join(QStringLiteral(", ")), quotedName(table[0]),
                                 conditions.join(QStringLiteral(" AND ")),
                                 groups.join(QStringLiteral(", "))));
            if (found.empty())
                continue;
            // The column whose two values differ (the first one when none does).
            int column = 0;
            for (int i = 0; i < names.size(); ++i) {
                if (found[0].at(2 * i) != found[0].at(2 * i + 1)) {
                    column = i;
                    break;
                }
            }
            return CaseDuplicate{table[0], names.at(column), found[0].at(2 * column),
                                 found[0].at(2 * column + 1)};
        }
    }
    return std::nullopt;
}

bool moveToPolishCollationName(Connection& db) {
    if (!usesOldCollationName(db))
        return false;
    // Looked at again under the write lock: another workstation may have moved it meanwhile.
    Transaction transaction(db);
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
