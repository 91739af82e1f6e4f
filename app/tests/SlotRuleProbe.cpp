// Connections of every kind the slot rule tells apart, compiled as the program is: SlotRuleTest
// reads this object to prove that, in the build at hand, it finds each fault and passes the
// connections core::Connect and core::SingleShot make. Never linked into anything.
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>

#include "core/Connect.h"

namespace slotprobe {

void InSlotConnect(QPushButton* button, QObject* receiver) {
    core::Connect(button, &QAbstractButton::clicked, receiver,
                  [receiver] { receiver->dumpObjectInfo(); });
}

void InSlotSingleShot(QObject* receiver) {
    core::SingleShot(0, receiver, [receiver] { receiver->dumpObjectInfo(); });
}

void PlainConnect(QPushButton* button, QObject* receiver) {
    QObject::connect(button, &QAbstractButton::clicked, receiver,
                     [receiver] { receiver->dumpObjectInfo(); });
}

void PlainSingleShot(QObject* receiver) {
    QTimer::singleShot(0, receiver, [receiver] { receiver->dumpObjectInfo(); });
}

void ConnectByName(QPushButton* button, QObject* receiver) {
    QObject::connect(button, SIGNAL(clicked()), receiver, SLOT(deleteLater()));
}

void SingleShotByName(QObject* receiver) {
    QTimer::singleShot(0, receiver, SLOT(deleteLater()));
}

void InvokeByName(QObject* receiver) {
    QMetaObject::invokeMethod(receiver, "deleteLater", Qt::QueuedConnection);
}

void SlotsByName(QObject* receiver) {
    QMetaObject::connectSlotsByName(receiver);
}

void WidgetActionByName(QWidget* widget, QObject* receiver) {
    widget->addAction(QStringLiteral("a"), receiver, SLOT(deleteLater()));
}

void ToolBarActionByName(QToolBar* bar, QObject* receiver) {
    bar->addAction(QStringLiteral("a"), receiver, SLOT(deleteLater()));
}

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
void MenuActionByName(QMenu* menu, QObject* receiver) {
    menu->addAction(QStringLiteral("a"), receiver, SLOT(deleteLater()), QKeySequence());
}
QT_WARNING_POP

QShortcut* ShortcutByName(QWidget* parent) {
    return new QShortcut(QKeySequence(Qt::Key_F5), parent, SLOT(close()));
}

}  // namespace slotprobe
