#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include "platform/db/Connection.h"

// A database file damaged as a failing disk damages one: some pages of one table's rows
// overwritten, the rest of the file sound.
namespace zelmtest {

// The leaf pages of a table's rows, in the order of its rows (SQLite's dbstat table).
inline QList<int> TableLeafPages(platform::db::Connection& db, const QString& table) {
    QList<int> pages;
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(
        db.handle(),
        "SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' ORDER BY path", -1, &stmt,
        nullptr);
    EXPECT_EQ(rc, SQLITE_OK) << "no dbstat table in this SQLite";
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        pages << sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return pages;
}

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes bytes over the file of db, closed meanwhile and opened again after.
inline void RewriteFile(platform::db::Connection& db, const QByteArray& bytes) {
    const QString path = db.path();
    db.close();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    db.open(path);
}

// Overwrites count leaf pages of the table's rows from the middle of its rows on, so that
// a read of the rows in their order meets the damage after the first half; answers the
// file's sound bytes (RewriteFile puts them back).
inline QByteArray DamageTableMiddle(platform::db::Connection& db, const QString& table,
                                    int count = 3) {
    const QList<int> leaves = TableLeafPages(db, table);
    EXPECT_GE(leaves.size(), count + 2) << table.toStdString() << " has too few pages";
    const int pageSize = db.select(QStringLiteral("PRAGMA page_size")).rows[0][0].toInt();
    const QByteArray sound = FileBytes(db.path());
    QByteArray damaged = sound;
    for (int i = 0; i < count && leaves.size() / 2 + i < leaves.size(); ++i)
        damaged.replace(static_cast<qsizetype>(leaves[leaves.size() / 2 + i] - 1) * pageSize,
                        pageSize, QByteArray(pageSize, '\xa5'));
    RewriteFile(db, damaged);
    return sound;
}

}  // namespace zelmtest
