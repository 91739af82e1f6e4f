#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStyle>

// The program's one icon set (SVG files of platform/ui/icons, built in as resources), in
// place of the style's standard pictures, so that every screen shows the same crisp icons
// at any size.
namespace platform::ui {

// The icon of that file name without ".svg" ("document-save"); a missing name is logged
// and answers an empty icon.
QIcon Icon(const QString& name);
// The icon of the set that stands for one of the style's standard pictures (add, edit,
// delete, OK, cancel, refresh, ...); the style's own picture for one the set lacks.
QIcon Icon(QStyle::StandardPixmap standard);
// The icon for a dark background (the button bars' white captions): its dark glyph
// pixels made white, its coloured ones kept.
QIcon OnDark(const QIcon& icon);
// The names of every icon of the set, sorted.
QStringList IconNames();

}  // namespace platform::ui
