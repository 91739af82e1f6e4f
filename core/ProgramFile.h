#pragma once

#include <QString>

namespace core {

// Before a file is opened with ShellOpen (core/MainFormUnit.h): a program (execute bit,
// or a ".desktop" launcher) is run only after the question "Wybrany plik jest programem.
// Czy na pewno chcesz go uruchomić?" was answered "Tak". True when the file may be opened.
bool ConfirmOpenProgram(const QString& path);

}  // namespace core
