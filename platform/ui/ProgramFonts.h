#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace platform::ui {

// The faces of the program's screens and prints, the same on every machine: the families
// the forms and prints ask for by name answered by metric-compatible free faces that the
// program registers itself, whatever the machine's font configuration maps those names to.
//
//     Arial  -> Liberation Sans (Debian's fonts-liberation2)
//     Tahoma -> Wine's Tahoma   (Debian's fonts-wine; its regular face only: its bold one
//                                shows thin letters at bold widths, so bold Tahoma is the
//                                regular face made bold)
//
// RegisterProgramFonts registers them once, before the first window is built (the
// application object does it); families whose files are missing are left to the system.
void RegisterProgramFonts();

// The files of the program's faces that RegisterProgramFonts registered.
QStringList ProgramFontFiles();

// The family that answers a family asked for by name: the program's face for a name it
// replaces (case aside), else the name itself.
QString ProgramFamily(const QString& family);

// font with its family resolved by ProgramFamily.
QFont ProgramFont(QFont font);

// The program's face for a family at a size in points.
QFont ProgramFont(const QString& family, double points, bool bold = false);

}  // namespace platform::ui
