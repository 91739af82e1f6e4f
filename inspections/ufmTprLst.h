#pragma once

#include <QString>

#include "framework/uxfmLst.h"

namespace inspections {

// The inspection types, shown only in the pick-list dialog, where a type is chosen for an
// inspection and types are added, edited and deleted. No rights are asked.
class TfmTprLst : public TxfmLst {
    Q_OBJECT
public:
    TfmTprLst(core::TStringMap* params, QWidget* owner);

    int AddItem() override;
    int EditItem(int id) override;
    void sbUsunClick();
};

// Deletes the type unless it has the lowest id; a delete the database refuses (the type is
// in use) is reported. The statement's result, 0 when nothing was run.
int DeleteInspectionType(const QString& typeId);

}  // namespace inspections
