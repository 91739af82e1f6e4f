#pragma once

#include "framework/ufrBazowyPrn.h"

namespace warehouse {

// One issue document ("RW", "WZ" or "MM-") on A4: its kind and number, date, warehouse (and
// the target warehouse of an MM-), one line per item with the part's unit, its price and
// value and the machine it went to, the remarks and the signature lines of the issuer and
// the receiver. Printed also without items, and with its header when the document names
// no target warehouse.
class TfrMagWzPrint : public TfrBazowyPrn {
    Q_OBJECT
public:
    TfrMagWzPrint(QWidget* owner, core::TStringMap* params);

    void LoadById(const QString& id) override;
    void LoadDocument(const QString& id) { LoadById(id); }
};

}  // namespace warehouse
