/*
 * Wraps a dialog's two actions in RunInSlot for the platform's key handling; the wrappers hold
 * references, valid only during the call.
 */
#include "core/DialogKeys.h"

#include "core/DatabaseErrors.h"
#include "platform/ui/FormStyle.h"

namespace core {

bool HandleOkCancelKeys(QKeyEvent* event, const std::function<void()>& ok,
                        const std::function<void()>& cancel, const QWidget* form) {
    return platform::ui::handleOkCancelKeys(
        event, [&ok] { RunInSlot(ok); }, [&cancel] { RunInSlot(cancel); }, form);
}

}  // namespace core
