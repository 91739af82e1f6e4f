#include "employees/PracownicyGui.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "core/MainFormServices.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "platform/grid/XDBGrid.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"

namespace employees {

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

class TDrawnTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int i = 0; i < count(); ++i)
            core::DrawPageTab(painter, tabRect(i), tabText(i), i == currentIndex());
    }
    QSize tabSizeHint(int index) const override {
        const QSize size = QTabBar::tabSizeHint(index);
        return QSize(fontMetrics().horizontalAdvance(tabText(index)) + 16,
                     std::max(size.height(), fontMetrics().height() + 8));
    }
};

class TPageControl : public QTabWidget {
public:
    explicit TPageControl(QWidget* parent) : QTabWidget(parent) {
        setTabBar(new TDrawnTabBar(this));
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

QString NumberOr(const QString& text, const QString& fallback) {
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(number) : fallback;
}

QTabWidget* NewPageControl(QWidget* parent) {
    return new TPageControl(parent);
}

bool FormHasFocus(const QDialog* dialog) {
    const QWidget* focus = QApplication::focusWidget();
    return focus == nullptr || focus == dialog || !dialog->isAncestorOf(focus);
}

platform::ui::TFlatButton* ToolButton(QWidget* parent, const char* name, const QString& hint,
                                      QStyle::StandardPixmap icon) {
    auto* button =
        new platform::ui::TFlatButton(QString(), parent->style()->standardIcon(icon), parent);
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

void ShowPrintPreview(const platform::report::Document& document, QWidget* parent) {
    if (core::PrintServices().Preview)
        core::PrintServices().Preview(document, parent);
    else
        platform::report::PreviewDocument(document, parent);
}

}  // namespace employees
