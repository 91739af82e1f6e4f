#pragma once

#include "framework/uxfmLst.h"

class QCheckBox;

// The framework list of machines that the dictionary pickers show: machines, equipment,
// production lines and tools that are not withdrawn, with four kind boxes. "FILTR" in the
// parameter map chooses the kinds: missing or empty ticks all four and shows the boxes;
// otherwise the boxes are hidden and ticked by the letters "M", "O", "L" and "N". It only
// lists: add, edit and delete do nothing.
class TfmMasLst : public TxfmLst {
    Q_OBJECT
public:
    TfmMasLst(core::TStringMap* params, QWidget* owner);

    void FillAddConditions(int idToLocate, QStringList& addConditions) override;
    void ckMasClick();

    QCheckBox* ckMas;
    QCheckBox* ckOsp;
    QCheckBox* ckLpr;
    QCheckBox* ckNarz;

private:
    bool m_refreshOnTick = false;
};
