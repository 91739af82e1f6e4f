#pragma once

#include <QString>

#include "framework/uxfmLst.h"

class QLineEdit;
namespace platform::ui {
class TFlatButton;
}

namespace inspections {

// A machine-safety checklist ("RODZAJ" "K1": kinds 2 and 3, "K2": kind 1, "K3": kind 0)
// answered in the grid (each answer is written at once), for a chosen machine whose
// filled-in list is previewed and saved as its PDF document.
class TfmLKMas : public TxfmLst {
    Q_OBJECT
public:
    TfmLKMas(core::TStringMap* params, QWidget* owner);

    QString MachineId = QStringLiteral("0");
    QString ChecklistKind;

    QLineEdit* edMid = nullptr;
    platform::ui::TFlatButton* sbMid = nullptr;
    platform::ui::TFlatButton* SpeedButton1 = nullptr;  // "Podgląd"
    platform::ui::TFlatButton* SpeedButton2 = nullptr;  // "Zapisz"

    void FillAddConditions(int idToLocate, QStringList& addConditions) override;

    void sbMidClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
};

// The condition of a checklist key's kinds; empty for any other key.
QString ChecklistCondition(const QString& kind);

// Sets up the newer grid of a checklist: questions grouped by their kind's caption, the
// answer a radio group.
void SetUpChecklistGrid(TxfmLst& list, bool legalBasisShown);

}  // namespace inspections
