#pragma once

#include "framework/uxfrDialog.h"

class TXEdit;

namespace maintenance {

// "Wiadomość testowa": asks for the address the configuration's test message goes to;
// "&Zatwierdź" answers it under "ADRES_EML". The address is not checked.
class TfrMailDialog : public TxfrDialog {
    Q_OBJECT
public:
    TfrMailDialog(QWidget* owner, const core::TObjectMap* objects, core::TStringMap* params);

    void LoadParams() override;
    void StoreParams() override;

    TXEdit* edMail;
};

}  // namespace maintenance
