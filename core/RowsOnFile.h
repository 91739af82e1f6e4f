#pragma once

#include <QString>
#include <QStringList>

// An action asks its question about rows the clerk chose when he acted; by the answer another
// workstation may have deleted them. The action acts on those rows only when they are still on
// file, and tells the clerk of those that are not, touching nothing for them.
namespace core {

// What the clerk is told of a row another workstation deleted while he was asked about it.
extern const QString RowGoneText;

// Whether the row of table (a table or a view) whose keyColumns hold keys (one text for each) is
// on file: 1, 0 when it is not, -1 when it could not be read (the cause told). A key that is a
// whole number is compared as one, any other as a text.
int RowOnFile(const QString& table, const QStringList& keyColumns, const QStringList& keys);

// Tells RowGoneText (once for all the rows of one action).
void TellRowGone();

// Asks question about the row of table whose keyColumn holds key (taken when the clerk acted):
// true when he answered "Tak" and the row is still on file; a row gone meanwhile is told.
bool ConfirmRowOnFile(const QString& question, const QString& table, const QString& keyColumn,
                      const QString& key);

}  // namespace core
