/*
 * Keeps a total edit box in step with its parts through one flag, shared by the connected slots
 * and true while the total is the user's own.
 */
#include "framework/CostTotal.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <memory>

#include "core/Connect.h"

void FollowSum(QWidget* form, QLineEdit* total, const QList<QLineEdit*>& parts,
               QAbstractButton* sumButton, std::function<void()> sum) {
    auto byHand = std::make_shared<bool>(false);
    // textEdited is sent for typing only, so a total written by sum() leaves the flag alone.
    core::Connect(total, &QLineEdit::textEdited, total, [byHand] { *byHand = true; });
    if (sumButton)
        core::Connect(sumButton, &QAbstractButton::clicked, total, [byHand] { *byHand = false; });
    for (QLineEdit* part : parts) {
        core::Connect(part, &QLineEdit::textChanged, total, [form, byHand, sum] {
            if (!*byHand && form->isVisible())
                sum();
        });
    }
}
