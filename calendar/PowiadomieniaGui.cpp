#include "calendar/PowiadomieniaGui.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "core/MainFormServices.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "platform/db/SystemFormats.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/FormStyle.h"

namespace calendar {

namespace {

class TKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        return text.size() == 1 && core::FilterKey(text.at(0)).isNull();
    }
};

}  // namespace

QColor DialogColor() {
    return platform::ui::winColor(14005919);
}

QColor HeaderColor() {
    return platform::ui::winColor(12093025);
}

QColor BarColor() {
    return platform::ui::winColor(9988927);
}

void InstallKeyFilter(QWidget* control) {
    control->installEventFilter(new TKeyFilter(control));
}

void LimitLength(QPlainTextEdit* memo, int maxLength) {
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLength] {
        const QString text = memo->toPlainText();
        if (text.size() <= maxLength)
            return;
        memo->setPlainText(text.left(maxLength));
        memo->moveCursor(QTextCursor::End);
    });
}

bool FormHasFocus(const QWidget* dialog) {
    const QWidget* focus = QApplication::focusWidget();
    return focus == nullptr || focus == dialog || !dialog->isAncestorOf(focus);
}

QString DateText(const QDate& day) {
    return day.toString(platform::db::shortDateFormat());
}

QString DateLiteral(const QDate& day) {
    return QLatin1Char('\'') + DateText(day) + QLatin1Char('\'');
}

QString TextLiteral(const QString& text) {
    return QLatin1Char('\'') + core::EscapeQuotes(text) + QLatin1Char('\'');
}

QString NumberText(const QString& text) {
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(number) : QString();
}

void ShowPrintPreview(const platform::report::Document& document, QWidget* parent) {
    if (core::PrintServices().Preview)
        core::PrintServices().Preview(document, parent);
    else
        platform::report::PreviewDocument(document, parent);
}

}  // namespace calendar
