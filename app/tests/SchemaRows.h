// Rows made from the schema alone, for the tests that need a record of any table.
#pragma once

#include <QString>
#include <QStringList>
#include <map>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace {

// A row of table made from its schema: a text "A", a day, a reference to the first row of the
// table it names (one made when there is none), a number 1 where one is required. Answers its
// rowid.
inline QString SchemaRow(platform::db::Connection& db, const QString& table, int depth = 0) {
    std::map<QString, QString> referenced;
    platform::db::Query keys(&db);
    keys.setSql(QStringLiteral("pragma foreign_key_list(%1)").arg(table));
    keys.open();
    for (; !keys.eof(); keys.next())
        referenced[keys.fieldByName(QStringLiteral("from")).asString().toLower()] =
            keys.fieldByName(QStringLiteral("table")).asString();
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
        if (target != referenced.end()) {
            if (depth > 3)
                continue;
            platform::db::Query first(&db);
            first.setSql(QStringLiteral("select min(rowid) from %1").arg(target->second));
            first.open();
            value = first.isEmpty() ? QString() : first.text(0);
            if (value.isEmpty())
                value = SchemaRow(db, target->second, depth + 1);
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
