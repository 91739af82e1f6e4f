#pragma once

#include <functional>

class QKeyEvent;
class QWidget;

namespace core {

// Enter runs ok and Esc runs cancel, as platform::ui::handleOkCancelKeys answers them, each
// in RunInSlot: a read or a write they make that fails is told where it happened, never
// thrown on through Qt's handling of the key. Every dialog above the platform answers its
// keys here (SlotRuleTest holds the compiled code to it). True when the key was one of them.
bool HandleOkCancelKeys(QKeyEvent* event, const std::function<void()>& ok,
                        const std::function<void()>& cancel, const QWidget* form = nullptr);

}  // namespace core
