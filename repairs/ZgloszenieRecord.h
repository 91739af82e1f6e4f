#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace core {
class ColumnChanges;
}

// The request record: rows of ZGLOSZENIE (repair and inspection requests) with their
// numbering, save and delete, and the parts recommended for a request (CZE2ZGL). Requests
// are numbered in one sequence over the whole table (the highest number + 1); the number is
// read and the blank row inserted in one immediate transaction, so two workstations never
// take the same number. Texts are written as quoted literals with apostrophes doubled.
namespace repairs {

// Position 0 the request id; positions 1 to 53 the values of the columns of
// RequestColumns(), unquoted: dates as short dates or "NULL", ids as numbers ("0" none),
// TYP_ZGL "0" or "1", WYKONANO_ZGL "-1" or "0", every other value as text.
using TRequestValues = std::array<QString, 54>;

// The 53 columns in the order of the value record (lower case), and the positions of the
// five dates.
const QStringList& RequestColumns();
bool IsRequestDatePosition(int position);

// The next request number: the highest NR_ZGLOSZENIA_ZGL + 1, "1" for an empty table;
// empty when the query failed.
QString NextRequestNumber();

// Inserts a new request of the machine with today's date, its place (CurrentLocationId) and
// the next number, in one immediate transaction (a savepoint inside the caller's). The new
// ID_ZGL, or -1 (after DatabaseBusyMessage when another workstation held the write lock
// for the whole wait).
int InsertBlankRequest(const QString& machineId);

// Rewrites the 53 columns of request values[0]: the request id; -201 when the machine id
// (1) or code (3) is empty; -1 when the statement failed or the id is no number. Nothing
// is written in the failure cases; no message. With changes (the columns the form's clerk
// changed in the stored request), every other column keeps what is stored; the location's
// name (4) is written always. Without, every column is written (a new request).
int SaveRequestRecord(TRequestValues values, const core::ColumnChanges* changes = nullptr);
// The UPDATE of the quoted record; true when it ran.
bool UpdateRequestRecord(const TRequestValues& quoted);

// Recommends part P for request R: the new ID_C2Z; 0 when linked already or the test query
// failed; -1 when the insert failed.
int LinkPartToRequest(const QString& partId, const QString& requestId);
// Deletes one CZE2ZGL row after the shared question: 1 deleted, 0 not.
int UnlinkPartFromRequest(const QString& linkId);

// Deletes the request, then its calendar event: the id, or -1 when the row could not be
// deleted (the event then stays). The request's CZE2ZGL rows stay. No question, no rights.
int DeleteRequest(const QString& requestId);

// The text of an e-mail or a message about the request, each line begun with CR LF; empty
// when the request cannot be read.
QString RequestMessageText(const QString& requestId);

}  // namespace repairs
