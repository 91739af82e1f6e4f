#pragma once

#include <QObject>
#include <QString>
#include <QValidator>

class QLineEdit;

namespace platform::ui {

// The text as a one-line box keeps it: every line break (CR LF, CR, LF, and the Unicode
// line and paragraph separators) and every tab becomes one blank. A code or a name pasted
// from another program so stays on one line.
QString OneLineText(const QString& text);

// The validator of a one-line box: it never refuses a text, it turns line breaks and tabs
// into blanks (OneLineText), keeping the cursor after what it stood after.
class OneLineValidator : public QValidator {
    Q_OBJECT
public:
    explicit OneLineValidator(QObject* parent = nullptr) : QValidator(parent) {}
    State validate(QString& input, int& pos) const override;
};

// Gives edit the one-line validator unless it has a validator of its own (a number box's,
// a spin box's), which refuses a line break itself. Whatever reaches the box from then on,
// typed, pasted, dropped or set, is kept on one line.
void KeepOnOneLine(QLineEdit* edit);

// Keeps every line edit of the application on one line (KeepOnOneLine) as it is first
// shown (polished): the program's edit boxes, the text boxes of combo boxes, the grids'
// cell editors and the boxes of dialogs alike. An event filter of the application object,
// which TApplication installs.
class OneLineGuard : public QObject {
    Q_OBJECT
public:
    explicit OneLineGuard(QObject* parent = nullptr) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace platform::ui
