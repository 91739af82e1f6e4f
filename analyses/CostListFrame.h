#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/TStringMap.h"
#include "framework/uxfmLst.h"

class QLabel;
class TXDateTimePicker;
class TXEdit;
class TXPanel;
namespace platform::ui {
class TFlatButton;
}

namespace platform::grid {
class TGridBase;
}

namespace analyses {

// The cost prints: the summary into the main window's cost text, the report options of kind
// 7 and, unless cancelled, the grid with the summary under the title.
void PrintCostGrid(platform::grid::TGridBase* grid, const QString& reportTitle,
                   const QString& summary);

// One summed column of a cost list: its field, its keys in the totals map for repairs and
// for inspections, and the captions of its lines on screen and in the print. Minutes also
// store their text under the key without "_MIN".
struct CostListSum {
    const char* field;
    const char* repairsKey;
    const char* inspectionsKey;
    const char* repairsCaption;
    const char* inspectionsCaption;
    const char* inspectionsPrintCaption;
    bool minutes;
};

// What tells the employee list from the contractor list.
struct CostListKind {
    const char* view;
    // The columns, in order, and the money columns shown "0.00".
    std::vector<std::pair<const char*, const char*>> columns;
    QStringList amountFields;
    const char* personCaption;  // "Pracownik "
    const char* editName;       // "edPra"
    const char* pickerHint;     // "Wybierz pracownika"
    const char* printPrefix;    // "Pracownik: "
    const char* personField;    // the view's column of the person ("id_wyk")
    // Rows always left out ("FK_WYKONAWCA > 1"); empty: none.
    const char* fixedCondition;
    // Whether an id stands for a person the list narrows to; a read it needs that fails
    // throws platform::db::DbError (the list is then not read).
    std::function<bool(const QString& id)> counts;
    // The picker: its answer as the Pick functions give it.
    std::function<int(core::TStringMap* map, QWidget* owner)> pick;
    // The chosen id and the edit's text from the picker's row.
    const char* idKey;
    std::function<QString(const core::TStringMap& row)> personText;
    std::vector<CostListSum> sums;
};

// The list of the repairs and inspections a person worked on, narrowed by the folding
// filter panel to a period and one person, with that person's summary under the grid and
// in the print. Read only.
class CostListFrame : public TxfmLst {
    Q_OBJECT
public:
    CostListFrame(core::TStringMap* params, QWidget* owner, CostListKind kind);

    // The chosen person's id ("0": none).
    const QString& personId() const { return m_personId; }
    void setPerson(const QString& id, const QString& text);
    const core::TStringMap& totals() const { return m_totals; }
    // The summary of the last reload, its lines ended "\n\r" (laSum shows it line by line).
    const QString& summaryText() const { return m_summary; }
    // The print's summary for the chosen person, empty when none counts as chosen.
    QString printText() const;

    void pnlFiltrowanie2ChangeState();
    void sbWydClick();
    void SpeedButton2Click();
    void sbDrukujMaszynaRepClick();
    void sbExcelClick();

    TXPanel* pnlFiltrowanie2 = nullptr;
    QWidget* paFiltr2 = nullptr;
    TXEdit* edPerson = nullptr;
    platform::ui::TFlatButton* sbWyd = nullptr;
    TXDateTimePicker* dtpWypOd = nullptr;
    TXDateTimePicker* dtpWypDo = nullptr;
    platform::ui::TFlatButton* SpeedButton2 = nullptr;
    QWidget* paSum = nullptr;
    QLabel* laSum = nullptr;

protected:
    void FillAddConditions(int idToLocate, QStringList& addConditions) override;
    void AfterRefresh() override;
    void ResetFilters() override;
    // The list exports through the main window, whatever the list services say.
    int AfterInit() override;

private:
    // Whether the chosen person counts (CostListKind::counts), as the last read of the list
    // settled it.
    bool personChosen() const;
    // Blanks the person's summary (laSum and the print's figures).
    void blankSummary();
    // The list's restriction, read before each read of it: the condition of the chosen person,
    // when he counts (CostListKind::counts). A failed read of whether he does throws DbError.
    QStringList personCondition();

    CostListKind m_kind;
    QString m_personId = QStringLiteral("0");
    bool m_personCounts = false;
    // The person the list is narrowed to when he counts (empty: none).
    QString m_listedPerson;
    core::TStringMap m_totals;
    QString m_summary;
};

}  // namespace analyses
