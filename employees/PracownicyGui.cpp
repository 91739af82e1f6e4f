#include "employees/PracownicyGui.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "core/MainFormServices.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "framework/DrawnTabs.h"
#include "platform/grid/XDBGrid.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"

namespace employees {

QColor DialogColor() {
    return platform::ui::winColor(14005919);
}

QColor HeaderColor() {
    return platform::ui::winColor(12093025);
}

QColor BarColor() {
    return platform::ui::winColor(9988927);
}

QString NumberOr(const QString& text, const QString& fallback) {
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(number) : fallback;
}

QTabWidget* NewPageControl(QWidget* parent) {
    return NewDrawnPageControl(parent);
}

}  // namespace employees
