#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

#include "framework/ModuleFrame.h"

class QGroupBox;

namespace analyses {

class TfmPraKosztyLst;
class TfmKntKosztyLst;

// What the costs list is narrowed by: the search column (its item index, -1 none) and
// text, the frozen condition pairs, the period, the kind (0 all, 1 repairs only, 2
// inspections only), the machine kind item and the sort field ("" none).
struct CostsFilter {
    int searchColumn = -1;
    QString searchText;
    QStringList frozenRepairs;
    QStringList frozenInspections;
    bool period = false;
    QDate from;
    QDate to;
    int kind = 0;
    int machineKind = 0;
    QString sortField;
    bool ascending = true;
};

// The search items of the list and the column each searches in either part.
struct CostsSearchColumn {
    const char* item;
    const char* repairs;
    const char* inspections;
};
const std::array<CostsSearchColumn, 15>& CostsSearchColumns();

// A frozen (or live) search condition: " column LIKE 'TEXT%' ", the text in upper case with
// its apostrophes doubled and its wildcards matched literally.
QString CostsLikeCondition(const QString& column, const QString& text);

// The list's statement (one line, repairs UNION ALL inspections), without and with its
// ORDER BY.
QString CostsStatement(const CostsFilter& filter, bool withOrder = true);

// Counts, costs and minutes per kind (0 repairs, 1 inspections) of a list's rows.
struct CostsTotals {
    qint64 count[2] = {0, 0};
    double cost[2] = {0, 0};
    double parts[2] = {0, 0};
    double labour[2] = {0, 0};
    qint64 time[2] = {0, 0};
    qint64 downtime[2] = {0, 0};
};
// The aggregate statement, by typ, over the rows the list's statement gives for the filter
// (a derived table of the same FROM and WHERE that selects only the summed columns).
QString CostsTotalsStatement(const CostsFilter& filter);
// Runs it; database errors reach the caller.
CostsTotals ReadCostsTotals(const CostsFilter& filter);

// The eighteen texts of the totals panel in the order of the print's lines: per block
// (repairs, inspections, both) count, cost, parts, labour, time, downtime.
QStringList CostsTotalsTexts(const CostsTotals& totals);
// The print's summary: the eighteen texts after their captions, each line ended "\n\r" and
// each block by a further "\n\r".
QString CostsPrintTextOf(const QStringList& texts);

// The costs module (1200, right "S"): every repair and inspection with its costs, times and
// machine in one read-only list, narrowed by kind, period, machine kind, a live search and
// frozen conditions, summed per kind and in total under the list, printed with that
// summary, exported, and opened from a row in the repair card or the inspection editor.
// The tabs "Pracownicy" and "Kontrahenci" host the cost lists per employee and per
// contractor, made on their first visit. The list is paged: its first rows show at once;
// the totals follow from the event loop, and a reload meanwhile replaces them.
class TfmKoszty : public ModuleFrame {
    Q_OBJECT
public:
    explicit TfmKoszty(QWidget* owner);
    ~TfmKoszty() override;

    // The filter the controls give now.
    CostsFilter CurrentFilter() const;
    // Rebuilds and runs the statement; one that fails before the list closes leaves the
    // previous list and totals, and tells the database's reason. The totals follow from the
    // event loop. Whenever the list is not read or its read is cut short, the totals are
    // blank (an empty list's are zeros), and so are they after their own read failed.
    void RefreshCosts();
    // Computes the totals of the current statement now (false when it failed, or when the
    // list is not whole: the totals blank then).
    bool ComputeTotals();
    bool TotalsPending() const { return m_totalsPending; }
    // Whether the labels show the totals of the list on screen.
    bool TotalsShown() const { return m_totalsShown; }
    const QString& Statement() const { return m_statement; }

    // Handlers.
    void sbFiltrujClick();
    // Any change of the searched text refreshes the list.
    void xeditSzukajChange() override;
    void xdgrKoszTitleClick(int column);
    void cbOkresClick();
    void tbMF_DodajClick();
    void tbMF_UsunClick();
    void tbMF_CzyscClick();
    void sbPokazWszystkoClick() override;
    void xdgrKoszDblClick();
    void xdgrKoszKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void sbDrukujPrzegladyClick();
    void sbExcelClick();
    void apcMainChange(int index);

    QTabWidget* apcMain = nullptr;
    QWidget* AdvTabSheet1 = nullptr;
    QWidget* apaPra = nullptr;
    QWidget* apaKnt = nullptr;
    platform::ui::TFlatButton* sbDrukujPrzeglady = nullptr;
    platform::ui::TFlatButton* sbExcel = nullptr;
    TXPanel* xpaKoszty = nullptr;
    QWidget* paMas = nullptr;
    QButtonGroup* rgTyp = nullptr;
    QCheckBox* cbOkres = nullptr;
    TXDateTimePicker* dtpOd = nullptr;
    TXDateTimePicker* dtpDo = nullptr;
    platform::ui::TFlatButton* sbFiltruj = nullptr;
    platform::grid::TXDBGrid* xdgrKosz = nullptr;
    TxDataSet* qKosKoszty = nullptr;
    QWidget* paKoszNapSuma = nullptr;
    QGroupBox* grpNap = nullptr;
    QGroupBox* grpPrz = nullptr;
    QGroupBox* grpLacznie = nullptr;
    // The eighteen figures in the order of CostsTotalsTexts.
    std::array<QLabel*, 18> laSuma{};
    TfmPraKosztyLst* fmPra = nullptr;
    TfmKntKosztyLst* fmKnt = nullptr;

private:
    void buildForm();
    // The kinds, the period and its button in the filter panel's row.
    void buildFilterBody(QHBoxLayout* body);
    void showTotals(const CostsTotals& totals);
    // Blanks the totals and drops any waiting to be computed.
    void blankTotals();
    // Whether the list on screen is every row of its statement.
    bool listWhole() const;
    // Shows or hides every grid column of the field.
    void SetColumnVisible(const QString& field, bool visible);
    void applyKindVisibility(int kind);
    void openRow();

    QStringList m_frozenRepairs;
    QStringList m_frozenInspections;
    QString m_statement;
    // The filter of the list shown, which its totals follow.
    CostsFilter m_filter;
    bool m_totalsPending = false;
    bool m_totalsShown = false;
    int m_totalsRun = 0;
};

}  // namespace analyses
