/*
 * Finds icons in the built-in resources and recolours them for dark backgrounds. A standard
 * picture is first translated to a name and then goes through the lookup by name, so both ways
 * share one check for a missing file. Only the translation table is kept between calls; the icons
 * are made anew each time.
 */
#include "platform/ui/Icons.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>

namespace platform::ui {

QIcon Icon(const QString& name) {
    const QString path = QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
    // The file is checked here because a QIcon built from a path does not report a file it cannot
    // find. The empty icon returned can be told by isNull().
    if (!QFile::exists(path)) {
        qWarning().noquote() << "No icon" << name;
        return QIcon();
    }
    return QIcon(path);
}

QIcon Icon(QStyle::StandardPixmap standard) {
    // Several pictures may share one icon. A name entered here needs its SVG file: without it the
    // caller gets the empty icon, as the style's own picture is used only for values absent from
    // this table.
    static const QHash<int, QString> names = {
        {QStyle::SP_FileDialogNewFolder, QStringLiteral("list-add")},
        {QStyle::SP_FileDialogDetailedView, QStringLiteral("document-edit")},
        {QStyle::SP_FileDialogContentsView, QStringLiteral("view-list-details")},
        {QStyle::SP_FileDialogListView, QStringLiteral("view-list-details")},
        {QStyle::SP_DialogApplyButton, QStringLiteral("dialog-ok")},
        {QStyle::SP_DialogOkButton, QStringLiteral("dialog-ok")},
        {QStyle::SP_DialogYesButton, QStringLiteral("dialog-ok")},
        {QStyle::SP_DialogCancelButton, QStringLiteral("dialog-cancel")},
        {QStyle::SP_DialogCloseButton, QStringLiteral("window-close")},
        {QStyle::SP_DialogSaveButton, QStringLiteral("document-save")},
        {QStyle::SP_TrashIcon, QStringLiteral("edit-delete")},
        {QStyle::SP_BrowserReload, QStringLiteral("view-refresh")},
        {QStyle::SP_MessageBoxInformation, QStringLiteral("dialog-information")},
        {QStyle::SP_MessageBoxQuestion, QStringLiteral("dialog-question")},
        {QStyle::SP_MessageBoxWarning, QStringLiteral("dialog-warning")},
        {QStyle::SP_FileIcon, QStringLiteral("document-multiple")},
        {QStyle::SP_FileLinkIcon, QStringLiteral("document-open")},
        {QStyle::SP_DirOpenIcon, QStringLiteral("folder-open")},
        {QStyle::SP_ComputerIcon, QStringLiteral("tools")},
        {QStyle::SP_ArrowForward, QStringLiteral("go-next")},
        {QStyle::SP_ArrowRight, QStringLiteral("go-next")},
        {QStyle::SP_MediaPlay, QStringLiteral("media-playback-start")},
    };
    const auto found = names.constFind(standard);
    if (found != names.constEnd())
        return Icon(*found);
    return QApplication::style()->standardIcon(standard);
}

QIcon OnDark(const QIcon& icon) {
    if (icon.isNull())
        return icon;
    QIcon light;
    // The result holds pixmaps of these sizes instead of the scalable source, so it has no detail
    // beyond the largest.
    for (const int side : {16, 22, 32, 44}) {
        // In this format the colours are not multiplied by alpha; otherwise a half-transparent
        // coloured edge would read as darker than it is and could pass the test below.
        QImage image = icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = line[x];
                // Dark and grey (the theme's text colour), not a colour of its own.
                const int spread = qMax(qMax(qRed(pixel), qGreen(pixel)), qBlue(pixel)) -
                                   qMin(qMin(qRed(pixel), qGreen(pixel)), qBlue(pixel));
                // A pixel of 35, 38, 41 has a spread of 6 and a grey value of 37, so it turns
                // white; a dark red of 128, 0, 0 is dark too, but its spread of 128 keeps it. The
                // alpha is carried over so that smoothed edges stay smooth.
                if (qAlpha(pixel) > 0 && qGray(pixel) < 110 && spread < 40)
                    line[x] = qRgba(255, 255, 255, qAlpha(pixel));
            }
        }
        light.addPixmap(QPixmap::fromImage(image));
    }
    return light;
}

QStringList IconNames() {
    QStringList names;
    const QStringList files =
        QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")}, QDir::Files);
    for (const QString& file : files)
        names << file.chopped(4);
    names.sort();
    return names;
}

}  // namespace platform::ui
