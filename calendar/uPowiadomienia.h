#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "core/TStringMap.h"
#include "platform/db/Connection.h"
#include "platform/db/SliceClock.h"

// Notifications (POWIADOMIENIA): the type look-up of the automatic notifications, the
// restriction to what the logged-in user may see and the rule that decides which are due.
namespace calendar {

// The key of the notification type of that name (letter case aside, Polish letters
// included; "%", "_" and "[" match themselves), created in upper case when missing. Empty
// when it cannot be created, when two types bear the name or a query fails.
QString GetNotificationTypeId(const QString& name);

// The condition that restricts notifications (column id_pow) to those the logged-in user
// may see: for a user restricted to his machines (core::ReadUserRestriction, asked for site),
// notifications linked to his employee or to the machines assigned to the employee, or none
// (core::NoRowCondition) where the rule leaves him none. Empty otherwise. A failed read of the
// user's row throws platform::db::DbError: the restriction is never dropped.
QString UserNotificationsCondition(const QString& site);

// The candidates for the day's notifications: new, not acknowledged on that day, and with
// the event on that day or later or never ending; restricted by UserNotificationsCondition
// (its failure thrown). Columns DATA_ZDARZENIA, PIERWSZE, TYP, OPIS, CZESTOTLIWOSC, OKRES, ZAWSZE,
// ID, in the order of ID.
QString DueNotificationsSql(const QDate& today);
// The same statement as a list's pieces, read in pages by ID.
platform::db::PagedSelect DueNotificationsSelect(const QDate& today);

// The due test of one candidate row (keys as the candidates statement names them): due on
// its first reminder or event day unless it never ends; otherwise by repetition every N
// days or weeks counted on the day of the month, or every N months on the same day of the
// month (years aside), from its first reminder on.
bool IsNotificationDueToday(const core::TStringMap& row, const QDate& today);

// The candidates of the day that are due, each a row map of the candidates statement, in
// the statement's order. Empty before the data module has connected; a failing query
// throws platform::db::DbError for the caller to report.
QList<core::TStringMap> DueNotifications(const QDate& today);

// The same a slice at a time: the candidates read in ranges of IDs and in pages by ID within
// each (no statement holds another workstation's write for long, also where no candidate is
// due: a range ends where its IDs end), each tested as it comes, so that a window shows the
// first due ones at once and the rest as they are found.
class DueNotificationsReader {
public:
    // Runs the statement on the data module's shared connection (none: nothing to read).
    // Throws platform::db::DbError.
    explicit DueNotificationsReader(const QDate& today);
    // The due rows found reading on for about maxMs milliseconds (to the end when maxMs < 0),
    // stopping early once one is found when firstOnly is set. Throws platform::db::DbError.
    QList<core::TStringMap> Read(int maxMs, bool firstOnly = false);

    bool AtEnd() const;

private:
    QList<core::TStringMap> readSlice(int maxMs, bool firstOnly);
    size_t rowCount() const { return m_cursor ? m_cursor->result()->rows.size() : 0; }
    // The cursor of the next range of IDs, as many as the last range read in about
    // kRangeMs took (for a restricted user, the next of his notifications' IDs).
    void openNextRange();
    // The IDs of the restricted user's notifications after m_allowedTo up to m_lastId.
    void readAllowed();

    QDate m_today;
    platform::db::Connection* m_connection = nullptr;
    // The candidates statement, and the user's restriction asked when the read began (empty:
    // none).
    platform::db::PagedSelect m_select;
    QString m_restriction;
    // With a restriction: the IDs of the notifications he may see, read up to m_allowedTo,
    // and the next one no range has read yet.
    std::vector<qint64> m_allowed;
    size_t m_allowedNext = 0;
    qint64 m_allowedTo = 0;
    std::unique_ptr<platform::db::Cursor> m_cursor;
    // The next candidate row to test, the highest ID tested (the rows come by ID), and the
    // cursor's restarts seen.
    size_t m_next = 0;
    qint64 m_testedTo = 0;
    int m_restarts = 0;
    // The IDs read up to, the highest ID of the table (taken again once it is reached), how
    // many IDs the next range takes, and how long the range being read has taken.
    qint64 m_readTo = 0;
    qint64 m_lastId = 0;
    qint64 m_span = 4096;
    qint64 m_rangeMs = 0;
    // Held until the last row is read, so that a wait for the reads under way sees this one.
    std::optional<platform::db::ReadGoingOn> m_goingOn;
};

// Deletes the notification id with its machine and employee links and writes the history
// row, in one transaction: 1, or -1 (rolled back, "Powiadomienie nie zostało poprawnie
// usunięte" shown). Its calendar events stay.
int DeleteNotification(const QString& id);

}  // namespace calendar
