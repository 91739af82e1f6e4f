#pragma once

#include <QColor>
#include <QDate>
#include <QString>

class QDialog;
class QPlainTextEdit;
class QWidget;

namespace platform::report {
class Document;
}

// What the notification screens share: their colours, the key filter and length limit of
// their memos, the form-only key test of the dialogs, date texts for SQL and the preview of
// their prints.
namespace calendar {

// Results of the older notification dialogs.
inline constexpr int kSaved = 1;
inline constexpr int kCancelled = 2;
inline constexpr int kSaveFailed = -1099;

QColor DialogColor();
QColor HeaderColor();
QColor BarColor();

// Drops the characters of the shared key filter (FilterKey) typed into a memo.
void InstallKeyFilter(QWidget* control);
// Keeps a memo's text at most maxLength characters long.
void LimitLength(QPlainTextEdit* memo, int maxLength);

// True when the dialog itself has the keyboard focus (none of its controls): only then do
// Enter and Esc act as the dialog's buttons.
bool FormHasFocus(const QWidget* dialog);

// The day as a short date text and as a quoted SQL literal.
QString DateText(const QDate& day);
QString DateLiteral(const QDate& day);
// A text as a quoted SQL literal (apostrophes doubled).
QString TextLiteral(const QString& text);
// The text's integer when it is one, else an empty text.
QString NumberText(const QString& text);

// Shows a laid-out print in the preview (the one tests replace, core::PrintServices()).
void ShowPrintPreview(const platform::report::Document& document, QWidget* parent);

}  // namespace calendar
