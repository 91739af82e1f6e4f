#pragma once

#include "framework/ufrBazowyPrn.h"

namespace inspections {

// The daily inspection card: every row of the work table with its marks, under the date
// and the company ("FR_DATA", "FR_DANE_FIRMY", hidden when empty) and over "WYKONAŁ: "
// and the employee ("FR_PRACOWNIK"). LoadById's id is not used.
class TfrKartaCodziennegoPrn : public TfrBazowyPrn {
    Q_OBJECT
public:
    TfrKartaCodziennegoPrn(QWidget* owner, core::TStringMap* params);
    void LoadById(const QString& id) override;
};

}  // namespace inspections
