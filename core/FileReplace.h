#pragma once

#include <QByteArray>
#include <QString>

// Files the program replaces (a copy over a file of the same name, a file written again): the
// new bytes go to a new file beside the one they replace, which takes its place by a rename
// once they are all written. The file replaced is never removed first: a copy or a write that
// fails leaves it as it was, and no new file beside it.
namespace core {

// Copies source over target (or to target where there is none). A path relative to the program
// folder is read against it (ProgramPath), for either, wherever the program was started from.
// A target replaced keeps its rights (see platform::files::MoveFileIntoPlace). True when target
// holds source's bytes; also when both name one file, which then stays as it is. error (when
// given) gets why it failed.
bool CopyFileOver(const QString& source, const QString& target, QString* error = nullptr);

// Writes bytes over target (or to a new target) the same way.
bool WriteFileOver(const QString& target, const QByteArray& bytes, QString* error = nullptr);

}  // namespace core
