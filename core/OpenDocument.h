#pragma once

#include <QString>

namespace core {

// Before a file is opened with ShellOpen (core/MainFormUnit.h): a program (execute bit,
// or a ".desktop" launcher) is run only after the question "Wybrany plik jest programem.
// Czy na pewno chcesz go uruchomić?" was answered "Tak". True when the file may be opened.
bool ConfirmOpenProgram(const QString& path);

// Opens a stored document file for the user: a stored "\" reads as "/"; a missing file
// shows missingMessage (an error); a saved report (".qrp", that case only) goes to the main
// window's report preview; a program runs only after the user agrees; anything else goes to
// the shell (ShellOpen). False when nothing was opened.
bool OpenDocumentFile(const QString& storedPath, const QString& missingMessage);

}  // namespace core
