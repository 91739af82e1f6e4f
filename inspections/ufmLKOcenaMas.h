#pragma once

#include <QString>

#include "core/TStringMap.h"
#include "framework/uxfmLst.h"

class QLineEdit;
class QPlainTextEdit;
namespace platform::ui {
class DateEdit;
class TFlatButton;
}  // namespace platform::ui

namespace inspections {

// The periodic control card of one machine ("MAS_ID"): the users' own questions (kind 4),
// answered in the grid, with the date, mileage, employee and remarks of the check;
// previewed and saved as a PDF document of the machine.
class TfmLKOcenaMas : public TxfmLst {
    Q_OBJECT
public:
    TfmLKOcenaMas(core::TStringMap* params, QWidget* owner);

    QString MachineId;
    QString MachineCode;
    QString Mileage;
    QString EmployeeId = QStringLiteral("0");
    // An employee the user chose: refreshes keep it rather than the user's own.
    bool EmployeeChosen = false;

    QLineEdit* edMid = nullptr;
    platform::ui::TFlatButton* sbMid = nullptr;
    QLineEdit* edAktualnyPrzebieg = nullptr;
    platform::ui::DateEdit* dtpData = nullptr;
    QLineEdit* edPracownik = nullptr;
    platform::ui::TFlatButton* sbPra = nullptr;
    platform::ui::TFlatButton* LMDDockButton1 = nullptr;  // "Wyczyść"
    QPlainTextEdit* meUwagi = nullptr;
    platform::ui::TFlatButton* sbPodglad = nullptr;
    platform::ui::TFlatButton* sbZapisz = nullptr;

    void FillAddConditions(int idToLocate, QStringList& addConditions) override;
    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;

    void LoadMachine();
    void LoadEmployee();
    void FillPrintParams(core::TStringMap& map) const;

    void sbMidClick();
    void sbPraClick();
    void LMDDockButton1Click();
    void sbPodgladClick();
    void sbZapiszClick();
};

// The id and number of the next control card question: the table's largest id plus 1 and
// the largest number of kind 4 plus 1 (1 when there is none); empty after a read that failed
// (told, a caller's DatabaseFailureMark sees it).
struct NextQuestion {
    QString id;
    QString lp;
};
NextQuestion NextControlCardQuestion();

}  // namespace inspections
