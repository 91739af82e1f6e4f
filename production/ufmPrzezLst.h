#pragma once

#include "framework/uxfmLst.h"

namespace production {

// The events of one machine or line (a detail tab "Zdarzenia" of the machines module and of
// the lines module, linked by FK_MAS_PRZEZ): added for the device, edited and deleted with
// the production lines' right "U".
class TfmPrzezLst : public TxfmLst {
    Q_OBJECT
public:
    TfmPrzezLst(core::TStringMap* params, QWidget* owner);

    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};

// The event editor on id ("0": new, with the presets of params) and the event delete with
// its question, shared by the event lists.
int EditEvent(const QString& id, core::TStringMap* params, QWidget* owner);
int DeleteEvent(int id);

}  // namespace production
