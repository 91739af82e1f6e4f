#pragma once

#include "framework/uxfmLst.h"

class QCheckBox;

namespace warehouse {

// Every part with its stock, reserved and available quantities in every active warehouse,
// one row per part and warehouse: the pick list of a part in stock and the browse window
// "Stany magazynowe". With a machine ("ID_MAS") the list can be narrowed to the parts
// linked to it. Adding, editing and deleting parts need right "G".
class TfmCzeMagLst : public TxfmLst {
    Q_OBJECT
public:
    TfmCzeMagLst(core::TStringMap* params, QWidget* owner);

    QCheckBox* ckMas = nullptr;

    // Handlers in place of the framework's.
    void ckMasClick();
    void sbDodajClick();
    void sbEdytujClick();
    void sbUsunClick();

protected:
    int AfterInit() override;
    void FillAddConditions(int idToLocate, QStringList& addConditions) override;

private:
    // The machine given by the opener, as a number; "0" for none or not a number.
    QString m_machine = QStringLiteral("0");
};

}  // namespace warehouse
