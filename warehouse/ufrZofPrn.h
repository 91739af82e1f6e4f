#pragma once

#include "framework/ufrBazowyPrn.h"

namespace warehouse {

// The request for quotation (a ZAMOWIENIA document of type 1) on A4: the company and the
// supplier, the delivery address and the terms, the requested parts with quantities and no
// prices, the issuer, and the remarks when the document asks for them.
class TfrZofPrn : public TfrBazowyPrn {
    Q_OBJECT
public:
    TfrZofPrn(QWidget* owner, core::TStringMap* params);

    void LoadById(const QString& id) override;

private:
    bool m_remarks = false;
};

// What the order print and the request for quotation share.

// The five term variables and the eleven label variables of the document's row.
void SetOrderVariables(TfrBazowyPrn& print, const core::TStringMap& order);
// The company's and the supplier's blocks side by side from top, then the delivery address
// and the terms under them; long texts wrap and push the lines under them down.
void LayOutOrderParties(TfrBazowyPrn& print, platform::report::Band& band, double top);
// The remarks band "MasterUwg" (shown while visible() answers true) and the page footer
// "<number>  str.<page> z <pages>" (its item "stopka").
void LayOutOrderRemarksAndFooter(TfrBazowyPrn& print, const std::function<bool()>& visible);
// A yes/no column of the document's row: "True" or a number other than 0.
bool OrderFlag(const core::TStringMap& order, const char* column);
// Reads the document and its items into the print (the id checked as a number); the
// document's row, empty when there is none.
core::TStringMap LoadOrder(TfrBazowyPrn& print, const QString& id);

}  // namespace warehouse
