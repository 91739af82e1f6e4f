#pragma once

#include <QDate>
#include <QString>

#include "platform/clock/ProgramClock.h"

namespace platform::db {
class Connection;
}

namespace core {

// What a list's read depended on besides its own tables' rows, noted before the read, so
// that a timed refresh can tell whether reading again would show anything else: the
// statement, the database as the connection saw it (another connection's commits, SQLite's
// data_version, and the connection's own changes, total_changes()) and the day (a list may
// count from today's date).
class ReadMark {
public:
    // Notes the state before a read of statement on db.
    void note(platform::db::Connection& db, const QString& statement,
              const QDate& today = platform::clock::Today());
    // Whether a read of statement now would read what the last noted read did: the same
    // statement and day, and nobody has written to the database since. False before any note,
    // after forget, and when the database's state cannot be read.
    bool unchanged(platform::db::Connection& db, const QString& statement,
                   const QDate& today = platform::clock::Today()) const;
    void forget();

    // The database's state as db sees it ("data_version:total_changes"); empty when it cannot
    // be read (a closed connection, a failure).
    static QString DatabaseState(platform::db::Connection& db);

private:
    QString m_statement;
    QString m_state;
    QDate m_day;
};

}  // namespace core
