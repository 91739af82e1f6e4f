#pragma once

#include "framework/uxfmLst.h"

namespace production {

// The event kinds (PRZEZBROJENIA_RODZAJE), the pick list of the event editor's "Wybierz
// rodzaj zdarzenia": kinds are added, edited and deleted there with the repairs' right "N".
class TfmPrdLst : public TxfmLst {
    Q_OBJECT
public:
    TfmPrdLst(core::TStringMap* params, QWidget* owner);

    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};

}  // namespace production
