/*
 * Lists the media entries with net and gross sums and narrows them by kind and by date of entry.
 * The constructor sets up the grid, its summaries and the filter panel, whose two callbacks create
 * the controls that FillAddConditions later reads. A change of kind refreshes the list at once,
 * while the dates have a button of their own. Adding and editing open TfrMedEdc; the delete goes
 * to DeleteMediaEntry, which also brings the costs of the repair and the inspection up to date.
 */
#include "contractors/ufmMedMain.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>

#include "contractors/uLogKontrahenci.h"
#include "contractors/ufrMedEdc.h"
#include "core/Connect.h"
#include "core/MainFormUnit.h"
#include "core/uLogApp.h"
#include "framework/ModuleFrame.h"
#include "framework/WorkList.h"
#include "framework/uInterface.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"

namespace contractors {

using platform::grid::GridSummary;
using platform::grid::SummaryKind;

TfmMedMain::TfmMedMain(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    // A user limited to his machines sees no global entries either.
    RestrictToUserMachines(rdMain, QStringLiteral("Media"), QStringLiteral("id_mas_med"));
    setObjectName(QStringLiteral("TfmMedMain"));
    TableName = QStringLiteral("MEDIA");
    KeyField = QStringLiteral("id_med");
    RightsLetter = QStringLiteral("C");
    // Switches the list to the grid behind tvMain, whose footer and group sums are set further
    // down. It comes before the view and the columns are set.
    UseNewGrid();
    SetView(QStringLiteral("qMedia"), QStringLiteral("id_med"));
    const std::pair<const char*, const char*> columns[] = {
        {"NAZWA_MR", "Rodzaj"},
        {"GLOBALNE_TXT", "Typ"},
        {"ILOSC_MED", "Ilość"},
        {"KOD_JM", "Jednostka miary"},
        {"DATA_OD_MED", "Od"},
        {"DATA_DO_MED", "Do"},
        {"WARTOSC_MED", "Całkowita wartość netto"},
        {"STAWKA_VAT_MED", "Stawka VAT"},
        {"WARTOSC_BRUTTO_MED", "Całkowita wartość brutto"},
        {"kod_mas", "Kod maszyny"},
        {"nazwa_mas", "Nazwa maszyny"},
        {"DATA_WPROWADZENIA_MED", "Data wprowadzenia"},
        {"PRACOWNIK", "Wprowadził"},
        {"FAKTURA_MED", "Faktrua"},
        {"UWAGI_MED", "Uwagi"}};
    for (const auto& [field, title] : columns)
        AddColumn(QLatin1String(field), QString::fromUtf8(title), 110);
    SetSortField(QStringLiteral("DATA_WPROWADZENIA_MED"));
    // Shows up to four decimals and drops closing zeros, so 2.5000 reads 2.5 and 3 stays 3. The
    // two amounts below keep two decimals throughout.
    SetDisplayFormat(QStringLiteral("ILOSC_MED"), QStringLiteral("0.####"));
    SetDisplayFormat(QStringLiteral("WARTOSC_MED"), QStringLiteral("0.00"));
    SetDisplayFormat(QStringLiteral("WARTOSC_BRUTTO_MED"), QStringLiteral("0.00"));
    tvMain->SetMultiSelect(true);
    tvMain->SetFooterVisible(true);
    // The footer sums the net and gross values but not the quantity, which is summed in the groups
    // alone. Entries can have different units (KOD_JM), and a quantity summed across units has no
    // meaning.
    tvMain->SetFooterSummary(QStringLiteral("WARTOSC_MED"), SummaryKind::Sum, 2);
    tvMain->SetFooterSummary(QStringLiteral("WARTOSC_BRUTTO_MED"), SummaryKind::Sum, 2);
    // The format carries its own label, so a group with a net sum of 1234.5 reads "Netto: "
    // followed by the sum with two decimals.
    tvMain->AddGroupRowSummary(
        {QStringLiteral("WARTOSC_MED"), SummaryKind::Sum, 2, QStringLiteral("Netto: 0.00")});
    tvMain->AddGroupRowSummary({QStringLiteral("WARTOSC_BRUTTO_MED"), SummaryKind::Sum, 2,
                                QStringLiteral("Brutto: 0.00")});
    tvMain->AddGroupRowSummary(
        {QStringLiteral("ILOSC_MED"), SummaryKind::Sum, -1, QStringLiteral("Ilość: 0")});
    tvMain->SetGroupSummary(QStringLiteral("WARTOSC_MED"), SummaryKind::Sum, 2);
    tvMain->SetGroupSummary(QStringLiteral("WARTOSC_BRUTTO_MED"), SummaryKind::Sum, 2);
    tvMain->SetGroupSummary(QStringLiteral("ILOSC_MED"), SummaryKind::Sum, 4);

    // Narrowed by the filter panel below, not by a searched text, and its summed columns fixed.
    paTitle->hide();
    cbFiltr->hide();
    edFiltr->hide();
    sbPokazWszystko->hide();
    sbKolumny->hide();
    ShowListPrint(this, QStringLiteral("Media"));
    AddListSendRemarksButton(this, "dialog-question");

    // The filter panel: the kind in its header, the entry dates in its body.
    AddListFilter(
        this, "paFiltr",
        [this](TXPanel* panel, QHBoxLayout* header) {
            header->addSpacing(20);
            // The order of the texts fixes the ids that FillAddConditions tests: 0 for
            // "Wszystkie", 1 for "Globalne", 2 for "Lokalne". A choice added or moved here has to
            // be followed there.
            rgTyp = AddKindChoice(panel, header, this, "rgTyp",
                                  {QStringLiteral("Wszystkie"), QStringLiteral("Globalne"),
                                   QStringLiteral("Lokalne")});
        },
        [this](QWidget* body, QHBoxLayout* row) {
            row->addWidget(new QLabel(QStringLiteral("Data wprowadzenia od "), body));
            // The day is read once and both limits come from it, so they lie in the same month. On
            // 15 February 2024 the period runs from the 1st to the 29th, as daysInMonth counts the
            // leap day.
            const QDate today = platform::clock::Today();
            const PeriodFilter period =
                AddPeriodFilter(body, row, "dtpOd", "dtpDo", QDate(today.year(), today.month(), 1),
                                QDate(today.year(), today.month(), today.daysInMonth()));
            dtpOd = period.from;
            dtpDo = period.to;
            SpeedButton2 = period.filter;
        });
    // Must follow AddListFilter, whose callbacks set rgTyp and SpeedButton2; before that there is
    // nothing to connect to.
    core::Connect(rgTyp, &QButtonGroup::idClicked, this, [this](int) { RefreshList(0); });
    // A changed date starts no refresh here by itself: it counts from the next one, whether this
    // button or a change of kind brings it about.
    BindClick(SpeedButton2, [this] { RefreshList(0); });
}

void TfmMedMain::FillAddConditions(int, QStringList& addConditions) {
    // Id 0 adds no term, so global and local entries are both listed.
    if (rgTyp->checkedId() == 1)
        addConditions << QStringLiteral(" globalne = true ");
    else if (rgTyp->checkedId() == 2)
        addConditions << QStringLiteral(" globalne = false ");
    // The dates count only while the panel is unfolded; folding keeps the ticks.
    if (!pnlFiltrowanie->Folded()) {
        // Each date counts by its own tick, so the period can be open at either end. With dtpOd
        // alone ticked there is one >= term and no upper limit; with both ticked the two terms are
        // added separately. Both comparisons include the limit itself.
        if (dtpOd->isChecked())
            addConditions << QStringLiteral(" CDATE ( DATA_WPROWADZENIA_MED ) >= CDATE(") +
                                 core::DateLiteral(dtpOd->pickerDate()) + QStringLiteral(") ");
        if (dtpDo->isChecked())
            addConditions << QStringLiteral(" CDATE ( DATA_WPROWADZENIA_MED ) <= CDATE(") +
                                 core::DateLiteral(dtpDo->pickerDate()) + QStringLiteral(") ");
    }
}

int TfmMedMain::AddItem() {
    core::TStringMap params;
    // The id "0" opens the editor for a new entry, with an empty map of parameters.
    return Interface::EdcSimple<TfrMedEdc>(QStringLiteral("0"), &params, this);
}

int TfmMedMain::EditItem(int id) {
    return Interface::EdcSimple<TfrMedEdc>(QString::number(id), nullptr, this);
}

// DeleteMediaEntry asks its own question; the list is read again whatever came of it.
int TfmMedMain::DeleteItem(int id) {
    // The result is dropped because the refresh below shows the outcome. If a cost recomputation
    // fails, the transaction deletes nothing and the entry is still in the list.
    DeleteMediaEntry(id);
    RefreshList(0);
    // Answers 0 after a successful delete too, so the caller cannot tell from it whether the entry
    // is gone; the refresh has already been done here.
    return 0;
}

}  // namespace contractors
