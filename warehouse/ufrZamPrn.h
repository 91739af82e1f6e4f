#pragma once

#include "framework/ufrBazowyPrn.h"

namespace warehouse {

// The purchase order (a ZAMOWIENIA document of type 2) on A4: as the request for quotation,
// with unit prices, the totals with the discount and, when the document asks for them,
// three acceptance boxes that make it a requisition ("Zapotrzebowanie nr").
class TfrZamPrn : public TfrBazowyPrn {
    Q_OBJECT
public:
    TfrZamPrn(QWidget* owner, core::TStringMap* params);

    void LoadById(const QString& id) override;

    // The acceptance texts 1 to 3.
    QString Acceptance[3];

private:
    bool m_acceptances = false;
    bool m_remarks = false;
};

}  // namespace warehouse
