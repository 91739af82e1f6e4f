#pragma once

#include "framework/ufrBazowyPrn.h"

namespace employees {

// The employee card: one employee's data with the machines he operates (the machines'
// heading prints also when he has none). Without right "E" the hourly rate prints as
// "(brak uprawnień)".
class TPracownikPrintForm : public TfrBazowyPrn {
    Q_OBJECT
public:
    explicit TPracownikPrintForm(QWidget* owner = nullptr);

    // Reads the employee (qPrintPracownik) and his machines (qPrintPracownikMaszyny).
    void LoadById(const QString& id) override;

    // The printed rate of the row: "0.00", or "(brak uprawnień)" without right "E".
    static QString RateText(const platform::report::ReportData& data, int row);
};

}  // namespace employees
