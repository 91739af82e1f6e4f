#pragma once

#include "framework/ufrBazowyPrn.h"

// The full register print of machines: one page per machine with its register data and
// photo, then its features, certificates, trainings, locations, measurements, employees,
// accidents, inspections, repairs, issued parts and assigned parts, each section listing
// that machine's rows only.
class TfrMasPrn : public TfrBazowyPrn {
    Q_OBJECT
public:
    TfrMasPrn(QWidget* owner, core::TStringMap* params);

    // Reads the machines of condition (a WHERE part such as " ID_MAS in ( 1,2 ) ") and
    // every linked list of each of them.
    void LoadById(const QString& condition) override;
    // The preview of the prepared pages (the program's preview service).
    void ShowReport() override;
};
