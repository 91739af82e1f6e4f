#pragma once

#include "framework/ufrBazowyPrn.h"

namespace contractors {

// A rental document as a handover print (A4 portrait, Arial): its title and date, its
// positions under "Pozycje:" in a framed table of twelve columns whose rows grow with
// their texts, and its remarks under "Uwagi:".
class TfrWdmPrn : public TfrBazowyPrn {
    Q_OBJECT
public:
    explicit TfrWdmPrn(QWidget* owner = nullptr);

    // Reads the WYP_DOK row and its positions (qry2).
    void LoadById(const QString& id) override;
};

}  // namespace contractors
