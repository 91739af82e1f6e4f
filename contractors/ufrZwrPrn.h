#pragma once

#include "contractors/ufrWypPrn.h"

namespace contractors {

// One return, printed as an issue is, titled "Zwrot".
class TfrZwrPrn : public TfrWypPrn {
    Q_OBJECT
public:
    explicit TfrZwrPrn(QWidget* owner = nullptr);
};

}  // namespace contractors
