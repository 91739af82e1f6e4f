#include "machines/MachineForms.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <algorithm>

#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "framework/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"

namespace machines {

namespace {

// Drops the keys of the shared key filter typed into a widget that is no TXEdit.
class TKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text.size() == 1 && core::FilterKey(text.at(0)).isNull())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

class TOwnDrawnTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int i = 0; i < count(); ++i) {
            if (isTabVisible(i))
                core::DrawPageTab(painter, tabRect(i), tabText(i), i == currentIndex());
        }
    }
    QSize tabSizeHint(int index) const override {
        const QSize size = QTabBar::tabSizeHint(index);
        return QSize(fontMetrics().horizontalAdvance(tabText(index)) + 16,
                     std::max(size.height(), fontMetrics().height() + 8));
    }
};

}  // namespace

void paintPanel(QWidget* widget, quint32 colour) {
    platform::ui::setBackground(widget, platform::ui::winColor(colour));
}

QLabel* headerLabel(const QString& text, QWidget* parent, const QString& name) {
    auto* label = new platform::ui::THeaderLabel(text, platform::ui::winColor(12093025), parent);
    label->setObjectName(name);
    return label;
}

QFrame* okCancelBar(QWidget* parent, QPushButton*& ok, QPushButton*& cancel,
                    const QString& okText) {
    auto* bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("pnlOkAnuluj"));
    paintPanel(bar, 9988927);
    auto* layout = new QHBoxLayout(bar);
    ok = new QPushButton(okText, bar);
    ok->setObjectName(QStringLiteral("sbOK"));
    ok->setAutoDefault(false);
    cancel = new QPushButton(QStringLiteral("&Anuluj"), bar);
    cancel->setObjectName(QStringLiteral("sbAnuluj"));
    cancel->setAutoDefault(false);
    layout->addWidget(ok);
    layout->addStretch(1);
    layout->addWidget(cancel);
    return bar;
}

platform::ui::TFlatButton* toolButton(QWidget* parent, const QString& name, const QString& hint,
                                      QStyle::StandardPixmap icon) {
    auto* button =
        new platform::ui::TFlatButton(QString(), parent->style()->standardIcon(icon), parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setFixedSize(28, 28);
    return button;
}

void installKeyFilter(QWidget* widget) {
    if (auto* edit = qobject_cast<TXEdit*>(widget)) {
        QObject::connect(edit, &TXEdit::OnKeyPress, edit,
                         [](QChar& key) { key = core::FilterKey(key); });
        return;
    }
    widget->installEventFilter(new TKeyFilter(widget));
}

bool readsTrue(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double value = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && value != 0;
}

void paintPlainCells(platform::grid::TXDBGrid* grid) {
    grid->SetOnDrawColumnCell([grid](QPainter& painter, const QRect& rect, int recNo, int column,
                                     const platform::grid::TGridDrawState& state) {
        core::PaintGridCell(*grid, painter, rect, recNo, column, state);
    });
}

TOwnDrawnTabs::TOwnDrawnTabs(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new TOwnDrawnTabBar(this));
}

}  // namespace machines
