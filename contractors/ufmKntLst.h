#pragma once

#include "framework/uxfmLst.h"

class QCheckBox;

namespace contractors {

// The contractors list: the rows of qKontrahenci, narrowed by the seven type boxes of the
// filter bar (a contractor is listed when it has any ticked type; nothing ticked lists
// all). Other modules pick a contractor from it; the parameter "FILTR" ticks boxes before
// the first refresh: "P" producers, "S" service firms, "D" sellers, "U" inspection bodies,
// "Y" distributors, "B" insurers (leasing firms have no letter). The reserved first row is
// listed, so that "no contractor" can be chosen. Adding, editing and deleting need right
// "T".
class TfmKntLst : public TxfmLst {
    Q_OBJECT
public:
    TfmKntLst(core::TStringMap* params, QWidget* owner);

    QCheckBox* ckProd = nullptr;
    QCheckBox* ckSer = nullptr;
    QCheckBox* ckSprzed = nullptr;
    QCheckBox* ckUdt = nullptr;
    QCheckBox* ckDys = nullptr;
    QCheckBox* ckUb = nullptr;
    QCheckBox* ckFrl = nullptr;

    // The condition of the ticked boxes: one "<flag> = True" term per box, joined by OR in
    // the alphabetical order of the flag columns, in parentheses; empty when none is ticked.
    QString TypeCondition() const;

    // Handlers (the three commands of the list, shared by the contractors module).
    void ckProdClick();
    void sbDodajClick();
    void sbEdytujClick();
    void sbUsunClick();

protected:
    void FillAddConditions(int idToLocate, QStringList& addConditions) override;
    int AddItem() override;
    int EditItem(int id) override;
};

}  // namespace contractors
