#pragma once

#include "framework/ufrBazowyPrn.h"

namespace warehouse {

// One receipt document ("PZ" or "MM+") on A4: its number, date, warehouse and source
// document, one line per item with its unit prices, and the totals with " PLN", the rate
// with "%" (unless several), the remarks and the receiver's signature line. Printed also
// without items.
class TfrMagPzPrint : public TfrBazowyPrn {
    Q_OBJECT
public:
    TfrMagPzPrint(QWidget* owner, core::TStringMap* params);

    void LoadById(const QString& id) override;
    void LoadDocument(const QString& id) { LoadById(id); }
};

}  // namespace warehouse
