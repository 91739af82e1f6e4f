#pragma once

#include "framework/ufrBazowyPrn.h"

namespace production {

// The print of production orders: one A4 page per order with its code, product, quantity,
// machine, start date and remarks (a box that grows with the text).
class TfrZlcPrn : public TfrBazowyPrn {
    Q_OBJECT
public:
    TfrZlcPrn(QWidget* owner, core::TStringMap* params);

    // The orders of the comma list of ids; anything but an integer id is dropped.
    void LoadById(const QString& ids) override;
};

// Previews the orders of params' "ID" (a comma list of ids), one page each. 0.
int PrintProductionOrders(QWidget* owner, core::TStringMap* params);

}  // namespace production
