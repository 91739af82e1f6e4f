#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace bench {

// Drops the warehouse's stock tables (STANY_MAGAZYNOWE, STANY_CZESCI, STANY_PARTII,
// WARTOSCI_MAGAZYNOWE) and the triggers that keep them, so that a generator writes its million rows
// without them; core::UpdateSchema makes them again afterwards, filled once from the rows.
inline void DropStockTables(platform::db::Connection& db) {
    QStringList triggers;
    platform::db::Query names(&db);
    names.setSql(
        QStringLiteral("select name from sqlite_master where type = 'trigger' and (sql like "
                       "'%STANY_MAGAZYNOWE%' or sql like '%STANY_PARTII%')"));
    names.open();
    for (; !names.eof(); names.next())
        triggers << names.text(0);
    names.close();
    for (const QString& trigger : triggers)
        db.execute(QStringLiteral("DROP TRIGGER ") + trigger);
    db.execute(QStringLiteral("DROP TABLE STANY_MAGAZYNOWE"));
    db.execute(QStringLiteral("DROP TABLE STANY_CZESCI"));
    db.execute(QStringLiteral("DROP TABLE STANY_PARTII"));
    db.execute(QStringLiteral("DROP TABLE WARTOSCI_MAGAZYNOWE"));
}

}  // namespace bench
