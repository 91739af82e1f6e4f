/*
 * Loads a fixed table of font files into Qt's application fonts and then answers requests for a
 * family from what was loaded. RegisterProgramFonts fills the state behind registered(), and
 * ProgramFontFiles and ProgramFamily read it. Until it has run, ProgramFamily gives every name
 * back unchanged, and so the ProgramFont overloads resolve nothing.
 */
#include "platform/ui/ProgramFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QtGlobal>

namespace platform::ui {

namespace {

struct ProgramFace {
    const char* asked;   // the name the forms and prints use
    const char* family;  // the family of the files
    QStringList files;
};

const QList<ProgramFace>& programFaces() {
    static const QList<ProgramFace> faces = {
        {"Arial",
         "Liberation Sans",
         {QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"),
          QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"),
          QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf"),
          QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf")}},
        {"Tahoma", "Tahoma", {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")}},
    };
    return faces;
}

struct RegisteredFaces {
    QStringList files;
    QStringList asked;  // the names whose face was registered
};

RegisteredFaces& registered() {
    static RegisteredFaces state;
    return state;
}

}  // namespace

void RegisterProgramFonts() {
    static bool done = false;
    if (done) {
        return;
    }
    // Set before the work starts, so a face that could not be loaded is neither tried nor warned
    // about again by a later call.
    done = true;
    for (const ProgramFace& face : programFaces()) {
        bool any = false;
        for (const QString& file : face.files) {
            if (!QFile::exists(file)) {
                continue;
            }
            const int id = QFontDatabase::addApplicationFont(file);
            // A file counts only when Qt accepted it (a negative id is a failure) and it holds the
            // expected family; otherwise the name would be redirected to a family that is not
            // there.
            if (id >= 0 &&
                QFontDatabase::applicationFontFamilies(id).contains(QLatin1String(face.family))) {
                registered().files.append(file);
                any = true;
            }
        }
        // One usable file is enough: with just the regular Liberation Sans present, Arial is still
        // replaced. With none, the name stays out of asked and ProgramFamily leaves it alone.
        if (!any) {
            qWarning("The face %s (%s) is not installed; the system's font answers for it.",
                     face.family, face.asked);
            continue;
        }
        const QString asked = QLatin1String(face.asked);
        registered().asked.append(asked);
        // Widgets and painters that ask for the name get the program's face, before any
        // face the font configuration would put in its place.
        if (asked != QLatin1String(face.family)) {
            QFont::insertSubstitution(asked, QLatin1String(face.family));
        }
    }
}

QStringList ProgramFontFiles() {
    return registered().files;
}

QString ProgramFamily(const QString& family) {
    for (const ProgramFace& face : programFaces()) {
        // Both tests must hold: "arial" gives "Liberation Sans" whatever its case, but only after
        // a file of that face was registered.
        if (family.compare(QLatin1String(face.asked), Qt::CaseInsensitive) == 0 &&
            registered().asked.contains(QLatin1String(face.asked))) {
            return QLatin1String(face.family);
        }
    }
    return family;
}

QFont ProgramFont(QFont font) {
    const QStringList families = font.families();
    if (!families.isEmpty()) {
        // Only the first family is resolved; the fallbacks behind it keep their places, so {Arial,
        // Courier} becomes {Liberation Sans, Courier}.
        const QString family = ProgramFamily(families.first());
        if (family != families.first()) {
            QStringList resolved = families;
            resolved.first() = family;
            font.setFamilies(resolved);
        }
    }
    return font;
}

QFont ProgramFont(const QString& family, double points, bool bold) {
    QFont font(ProgramFamily(family));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace platform::ui
