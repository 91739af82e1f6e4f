// Rows made from the schema alone, for the tests that need a record of any table.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <map>
#include <set>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace {

// The tables of the schema by the column each one's key is (lower case); empty for a name
// more tables key by.
inline std::map<QString, QString> TablesByKey(platform::db::Connection& db) {
    std::map<QString, QString> tables;
    platform::db::Query names(&db);
    names.setSql(
        QStringLiteral("select name from sqlite_master where type = 'table' and name "
                       "not like 'sqlite%'"));
    names.open();
    for (; !names.eof(); names.next()) {
        platform::db::Query info(&db);
        info.setSql(QStringLiteral("pragma table_info(%1)").arg(names.text(0)));
        info.open();
        for (; !info.eof(); info.next()) {
            if (info.fieldByName(QStringLiteral("pk")).asInteger() == 0)
                continue;
            // A key name more tables use (ID) names none of them.
            const QString key = info.fieldByName(QStringLiteral("name")).asString().toLower();
            tables[key] = tables.count(key) ? QString() : names.text(0);
        }
    }
    return tables;
}

// The columns of a table (lower case).
inline std::set<QString> TableColumns(platform::db::Connection& db, const QString& table) {
    std::set<QString> columns;
    platform::db::Query info(&db);
    info.setSql(QStringLiteral("pragma table_info(%1)").arg(table));
    info.open();
    for (; !info.eof(); info.next())
        columns.insert(info.fieldByName(QStringLiteral("name")).asString().toLower());
    return columns;
}

// The tables a table's columns refer to, by column (lower case): the references the schema
// declares and, with guessed, the columns named as one (id_pra_p2m, fk_mgz) that refer to the
// table keyed by that name (id_pra, id_mgz) where there is one.
inline std::map<QString, QString> TableReferences(platform::db::Connection& db,
                                                  const QString& table, bool guessed) {
    std::map<QString, QString> referenced;
    platform::db::Query keys(&db);
    keys.setSql(QStringLiteral("pragma foreign_key_list(%1)").arg(table));
    keys.open();
    for (; !keys.eof(); keys.next())
        referenced[keys.fieldByName(QStringLiteral("from")).asString().toLower()] =
            keys.fieldByName(QStringLiteral("table")).asString();
    if (!guessed)
        return referenced;
    static const QRegularExpression named(QStringLiteral(R"(^(?:id|fk)_([a-z0-9]+)(?:_|$))"));
    const std::map<QString, QString> byKey = TablesByKey(db);
    platform::db::Query columns(&db);
    columns.setSql(QStringLiteral("pragma table_info(%1)").arg(table));
    columns.open();
    for (; !columns.eof(); columns.next()) {
        const QString name = columns.fieldByName(QStringLiteral("name")).asString().toLower();
        const QRegularExpressionMatch match = named.match(name);
        if (!match.hasMatch() || referenced.count(name) ||
            columns.fieldByName(QStringLiteral("pk")).asInteger() > 0)
            continue;
        const auto target = byKey.find(QStringLiteral("id_") + match.captured(1));
        if (target != byKey.end() && !target->second.isEmpty() &&
            target->second.compare(table, Qt::CaseInsensitive) != 0)
            referenced[name] = target->second;
    }
    return referenced;
}

// A row of table made from its schema: a text "A", a day, a reference to the first row of the
// table it names (one made when there is none), a number 1 where one is required; the columns
// given (lower case) hold the SQL literals given, in this row or, for a column of a table it
// refers to, in a row made there that it refers to. With guessed, the references include the
// guessed ones (TableReferences). Answers its rowid.
inline QString SchemaRow(platform::db::Connection& db, const QString& table, int depth = 0,
                         const std::map<QString, QString>& given = {}, bool guessed = false) {
    const std::map<QString, QString> referenced = TableReferences(db, table, guessed);
    platform::db::Query info(&db);
    info.setSql(QStringLiteral("pragma table_info(%1)").arg(table));
    info.open();
    QStringList names, values;
    for (; !info.eof(); info.next()) {
        const QString name = info.fieldByName(QStringLiteral("name")).asString().toLower();
        const QString type = info.fieldByName(QStringLiteral("type")).asString().toUpper();
        if (info.fieldByName(QStringLiteral("pk")).asInteger() > 0)
            continue;
        QString value;
        const auto target = referenced.find(name);
        if (given.count(name)) {
            value = given.at(name);
        } else if (target != referenced.end()) {
            if (depth > 3)
                continue;
            const std::set<QString> columns = TableColumns(db, target->second);
            if (std::any_of(given.begin(), given.end(),
                            [&](const auto& g) { return columns.count(g.first); })) {
                value = SchemaRow(db, target->second, depth + 1, given, guessed);
                names << name;
                values << value;
                continue;
            }
            platform::db::Query first(&db);
            first.setSql(QStringLiteral("select min(rowid) from %1").arg(target->second));
            first.open();
            value = first.isEmpty() ? QString() : first.text(0);
            if (value.isEmpty())
                value = SchemaRow(db, target->second, depth + 1, {}, guessed);
        } else if (type.startsWith(QLatin1String("TEXT")) || type.contains(QLatin1String("CHAR"))) {
            value = QStringLiteral("'A'");
        } else if (type.startsWith(QLatin1String("DATE"))) {
            value = QStringLiteral("'2024-05-01'");
        } else if (info.fieldByName(QStringLiteral("notnull")).asInteger() > 0 &&
                   info.fieldByName(QStringLiteral("dflt_value")).asString().isEmpty()) {
            value = QStringLiteral("1");
        } else {
            continue;
        }
        names << name;
        values << value;
    }
    db.execute(names.isEmpty() ? QStringLiteral("insert into %1 default values").arg(table)
                               : QStringLiteral("insert into %1 (%2) values (%3)")
                                     .arg(table, names.join(QStringLiteral(", ")),
                                          values.join(QStringLiteral(", "))));
    return QString::number(db.lastInsertId());
}

}  // namespace
