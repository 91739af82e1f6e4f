#pragma once

#include <QColor>
#include <QDate>
#include <QString>

#include "core/MainFormServices.h"
#include "core/uLogAppCtl.h"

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

// The memo key filter and length limit and the print preview are the core's.
using core::InstallKeyFilter;
using core::ShowPrintPreview;

// The day as a short date text.
QString DateText(const QDate& day);
// The text's integer when it is one, else an empty text.
QString NumberText(const QString& text);

}  // namespace calendar
