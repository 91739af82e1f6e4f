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

platform::ui::TFlatButton* ToolButton(QWidget* parent, const char* name, const QString& hint,
                                      QStyle::StandardPixmap icon) {
    auto* button = new platform::ui::TFlatButton(QString(), platform::ui::Icon(icon), parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setFixedSize(30, 30);
    return button;
}

QLabel* StripCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QMenu* AddSelectionMenu(platform::grid::TXDBGrid* grid, QWidget* owner) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("pmGridZaznacz"));
    QAction* all = menu->addAction(QStringLiteral("Zaznacz wszystko"));
    all->setObjectName(QStringLiteral("mniZaznaczWszystko"));
    all->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    QAction* invert = menu->addAction(QStringLiteral("Odwróć zaznaczenie"));
    invert->setObjectName(QStringLiteral("mniOdwrzaznaczenie"));
    invert->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    core::SetGridMenuLook(menu);
    QObject::connect(all, &QAction::triggered, owner, [grid] { core::GridSelectAll(grid); });
    QObject::connect(invert, &QAction::triggered, owner,
                     [grid] { core::GridInvertSelection(grid); });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, owner,
                     [grid, menu](const QPoint& at) { menu->popup(grid->mapToGlobal(at)); });
    return menu;
}

}  // namespace employees
