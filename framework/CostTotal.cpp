#include "framework/CostTotal.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <memory>

void FollowSum(QWidget* form, QLineEdit* total, const QList<QLineEdit*>& parts,
               QAbstractButton* sumButton, std::function<void()> sum) {
    auto byHand = std::make_shared<bool>(false);
    QObject::connect(total, &QLineEdit::textEdited, total, [byHand] { *byHand = true; });
    if (sumButton)
        QObject::connect(sumButton, &QAbstractButton::clicked, total,
                         [byHand] { *byHand = false; });
    for (QLineEdit* part : parts) {
        QObject::connect(part, &QLineEdit::textChanged, total, [form, byHand, sum] {
            if (!*byHand && form->isVisible())
                sum();
        });
    }
}
