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

// The daily inspection card of the machines chosen in the machines module (the condition
// "ID"): refills the shared work table at construction, lets the user mark each machine's
// state and approval and write remarks in the grid, previews the card and saves it as a
// PDF in "reports/" with a line in the documents tree "db/docs.txt".
class TfmKartaCodziennegoPrzegladuMas : public TxfmLst {
    Q_OBJECT
public:
    TfmKartaCodziennegoPrzegladuMas(core::TStringMap* params, QWidget* owner);

    QString EmployeeId = QStringLiteral("0");

    QPlainTextEdit* meFirma = nullptr;
    platform::ui::DateEdit* dtpData = nullptr;
    QLineEdit* edPracownik = nullptr;
    platform::ui::TFlatButton* sbPra = nullptr;
    platform::ui::TFlatButton* LMDDockButton1 = nullptr;  // "Wyczyść"
    platform::ui::TFlatButton* sbPodglad = nullptr;
    platform::ui::TFlatButton* sbZapisz = nullptr;

    void LoadEmployee();
    void FillPrintParams(core::TStringMap& map) const;

    void sbPraClick();
    void LMDDockButton1Click();
    void sbPodgladClick();
    void sbZapiszClick();
};

// The machine condition of the card's map when it is "ID_MAS = n" or "ID_MAS in ( n, ... )"
// with numbers only; empty for anything else (the card then stays empty).
QString DailyCardMachineCondition(const QString& condition);

// Empties the work table and fills it with the machines of the condition (none when the
// condition is not one DailyCardMachineCondition accepts).
void RefillDailyCard(const QString& condition);

// Appends the documents tree line of a saved card to docs.txt (never created: a missing
// file throws std::runtime_error naming it).
void AddDailyCardToDocuments(const QString& docsFile, const QString& stamp, const QString& pdfPath);

}  // namespace inspections
