/*
 * Turns line breaks and tabs into blanks in line edits. The event filter waits for a line edit's
 * polish event and gives the box a validator, and the validator rewrites the text through
 * OneLineText at each check.
 */
#include "platform/ui/OneLineEdit.h"

#include <QEvent>
#include <QLineEdit>

namespace platform::ui {

QString OneLineText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            // CR LF is one line break.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            out += QLatin1Char(' ');
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QChar::LineSeparator ||
                   c == QChar::ParagraphSeparator) {
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

QValidator::State OneLineValidator::validate(QString& input, int& pos) const {
    const QString line = OneLineText(input);
    if (line != input) {
        // The part before the cursor is converted by itself, because CR LF shrinks to one blank:
        // with pos 3 in "a", CR, LF, "b", the left part becomes "a" and a blank, so pos becomes 2.
        // This must read input before the next line replaces it.
        pos = static_cast<int>(OneLineText(input.left(pos)).size());
        input = line;
    }
    return Acceptable;
}

void KeepOnOneLine(QLineEdit* edit) {
    if (edit && !edit->validator())
        edit->setValidator(new OneLineValidator(edit));
}

bool OneLineGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Polish && watched->isWidgetType()) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            KeepOnOneLine(edit);
    }
    return false;
}

}  // namespace platform::ui
