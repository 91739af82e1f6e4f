#pragma once

#include "framework/ufrBazowyPrn.h"

namespace calendar {

// One notification with its machines ("Maszyny:") and employees ("Pracownicy:").
class TfrPowPrn : public TfrBazowyPrn {
    Q_OBJECT
public:
    explicit TfrPowPrn(QWidget* owner = nullptr);

    // Reads the notification (qPow) and its linked machines and employees.
    void LoadById(const QString& id) override;
};

// Prints the notification id through TfrPowPrn in the preview.
void PrintNotification(const QString& id, QWidget* owner);

}  // namespace calendar
