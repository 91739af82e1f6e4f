#pragma once

#include <QFont>

#include "framework/ufrBazowyPrn.h"

namespace contractors {

// The face of the rental prints: Arial at a size.
QFont RentalPrintFont(double points, bool bold = false);
// Frames every heading of a table laid out on the band.
void FrameHeadings(platform::report::Band& header);

// One issue ("Wypożyczenie") or one return ("Zwrot") of qWypozyczenia with the date of
// printing.
class TfrWypPrn : public TfrBazowyPrn {
    Q_OBJECT
public:
    explicit TfrWypPrn(QWidget* owner = nullptr);

    void LoadById(const QString& id) override;

protected:
    TfrWypPrn(QWidget* owner, const QString& title);
};

}  // namespace contractors
