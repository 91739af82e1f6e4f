/*
 * Shows a list of machines beside a tree of report elements and sends the chosen machines, period
 * and elements to one of two printouts. The constructor builds the list, the period row and the
 * tree, and hides the tree's panel when the parameters ask for a balance. Each tree node carries
 * the index of its element in m_elements, so a tick in the tree changes the matching element and
 * nothing is read back from the tree when printing. The print button collects the dates and
 * selected machines, then lets the panel's hidden state decide between the period summary, which
 * also takes the elements, and the period balance, which does not.
 */
#include "analyses/ufmMasZestLst.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "framework/ModuleFrame.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/FlatButton.h"

namespace analyses {

namespace {

// The summary's elements: caption, parent caption ("" a root), kind, object, append, text.
struct ElementRow {
    // The caption and the text hold Polish letters and are read as UTF-8, while kind and object
    // are read as Latin-1 and so must stay plain ASCII.
    const char* caption;
    // True hangs the row under the nearest root row above it, so moving a row in the table can
    // change its parent.
    bool child;
    const char* kind;
    const char* object;
    bool append;
    // Bracketed parts are expressions for the report, not for this code, which passes the text on
    // as it stands. The time sums are divided by 60 to be given in hours: a sum of 150 prints as
    // 2.5 godz.
    const char* text;
};

// The row order is both the order of the tree and the order of m_elements. Several rows may name
// the same object, as the six for meSumNap do, and differ only in caption and text, so the object
// name is no unique key; the position is.
const ElementRow kElements[] = {
    {"Dane firmy", false, "m", "meFirma", false, ""},
    {"Lista maszyn", false, "p", "pageMas", false, ""},
    {"Naprawy", false, "p", "pageNap", false, ""},
    {"Lista Napraw", true, "b", "bNap", false, ""},
    {"Łączny koszt części", true, "m", "meSumNap", true,
     "Łączny koszt części: [SUM(<fdsNapNaprawy.\"koszt_czesci_nap\">,bNap,2)] zł"},
    {"Łączny koszt robocizny", true, "m", "meSumNap", true,
     "Łączny koszt robocizny: [SUM(<fdsNapNaprawy.\"koszt_rob_nap\">,bNap,2)] zł"},
    {"Łączny koszt", true, "m", "meSumNap", true,
     "Łączny Koszt: [SUM(<fdsNapNaprawy.\"koszt_nap\">,bNap,2)] zł"},
    {"Łączny czas napraw", true, "m", "meSumNap", true,
     "Łączny czas naprawy: [SUM(<fdsNapNaprawy.\"czas_nap\">,bNap,2)/60] godz."},
    {"Łączny czas przestoju", true, "m", "meSumNap", true,
     "Łączny czas przestoju: [SUM(<fdsNapNaprawy.\"czas_pos_nap\">,bNap,2)/60] godz."},
    {"Liczba napraw", true, "m", "meSumNap", true, "Liczba napraw:[COUNT(bNap,1)]"},
    {"Przeglądy", false, "p", "pagePrz", false, ""},
    {"Lista przegladów", true, "b", "bPrz", false, ""},
    {"Łączny koszt części", true, "m", "meSumPrz", true,
     "Łączny koszt części: [SUM(<fdsPrz.\"koszt_czesci_prz\">,bPrz,2)] zł"},
    {"Łączny koszt robocizny", true, "m", "meSumPrz", true,
     "Łączny koszt robocizny: [SUM(<fdsPrz.\"koszt_rob_prz\">,bPrz,2)] zł"},
    {"Łączny koszt", true, "m", "meSumPrz", true,
     "Łączny Koszt: [SUM(<fdsPrz.\"koszt_prz\">,bPrz,2)] zł"},
    {"Łączny czas przeglądów", true, "m", "meSumPrz", true,
     "Łączny czas przeglądów: [SUM(<fdsPrz.\"czas_prz\">,bPrz,2)/60] godz."},
    {"Łączny czas przestoju", true, "m", "meSumPrz", true,
     "Łączny czas przestoju: [SUM(<fdsPrz.\"czas_pos_prz\">,bPrz,2)/60] godz."},
    {"Liczba przeglądów", true, "m", "meSumPrz", true, "Liczba przeglądów:[COUNT(bPrz,1)]"},
    {"Wypadki", false, "p", "pageWyp", false, ""},
    {"Lista wypadków", true, "b", "bWyp", false, ""},
    {"Liczba wypadków", true, "m", "meWypLiczbaWyp", false, ""},
    {"Liczba pracowników", true, "m", "meWypLiczbaPra", false, ""},
    {"Media", false, "p", "pageMed", false, ""},
    {"Lista mediów", true, "b", "bMed", false, ""},
    {"Wartość netto", true, "m", "meSumMed", true,
     "Wartość netto: [SUM(<fdsMed.\"SUM_WARTOSC_MED\">,bMed,3)]"},
    {"Wartość brutto", true, "m", "meSumMed", true,
     "Wartość brutto: [SUM(<fdsMed.\"SUM_WARTOSC_BRUTTO_MED\">,bMed,3)]"},
    {"Rejestr", false, "p", "pageRej", false, ""},
    {"Lista pracowników", true, "b", "bRejPrac", true, ""},
    {"Wypożyczenia", false, "p", "pageWpr", false, ""},
    {"Lista wypozyczeń", true, "b", "bWpr", true, ""},
    {"Ilość wypożyczeń", true, "m", "bSumWpr", true,
     "Łączna ilość wypozyczeń:[SUM(<fdsWpr.\"ile\">,bWpr,3)]"},
    {"Wartość wypożyczeń", true, "m", "bSumWpr", true,
     "Łączna wartość wypożyczeń: [SUM(<fdsWpr.\"wartosc\">,bWpr,3)] zł"},
    {"Części wydane", false, "p", "pageCze", false, ""},
    {"Części zamówione", false, "p", "pageCzeZam", false, ""},
    {"Przestoje", false, "p", "pagePrzes", false, ""},
    {"Lista przestojów", true, "b", "bPrzes", false, ""},
    {"Łączna liczba przestojów", true, "m", "meSumPrzes", true,
     "Łączna liczba przestojów:[COUNT(bPrzes,1)]"},
    {"Liczba napraw", true, "m", "meSumPrzes", true,
     "Liczba napraw: [SUM(<fdsPrzestoje.\"REK_NAPRAWA\">,bPrzes,2)] "},
    {"Liczba przeglądów", true, "m", "meSumPrzes", true,
     "Liczba przegladów: [SUM(<fdsPrzestoje.\"REK_PRZEGLAD\">,bPrzes,2)] "},
    {"Liczba zdarzeń", true, "m", "meSumPrzes", true,
     "Liczba zdarzeń: [SUM(<fdsPrzestoje.\"REK_ZDARZENIE\">,bPrzes,2)] "},
    {"Łączny czas przestojów", true, "m", "meSumPrzes", true,
     "Łączny czas przestojów: [SUM(<fdsPrzestoje.\"czas_postoju\">,bPrzes ,2)/60] godz."},
    {"Łączny czas przestojów spowodowanych naprawami", true, "m", "meSumPrzes", true,
     "Łączny czas przestojów spowodowanych naprawami: "
     "[SUM(<fdsPrzestoje.\"rek_czas_pos_nap\">,bPrzes ,2)/60] godz."},
    {"Łączny czas przestojów spowodowanych przeglądami", true, "m", "meSumPrzes", true,
     "Łączny czas przestojów spowodowanych przeglądami: "
     "[SUM(<fdsPrzestoje.\"rek_czas_pos_prz\">,bPrzes,2)/60] godz."},
    {"Łączny czas przestojów spowodowanych zdarzeniami", true, "m", "meSumPrzes", true,
     "Łączny czas przestojów spowodowanych zdarzeniami: "
     "[SUM(<fdsPrzestoje.\"rek_czas_pos_zda\">,bPrzes,2)/60] godz."},
};

}  // namespace

// Sets up the inherited list for machines, then adds the period row and the options panel around
// it. The parameters are read at the end, when Panel1 exists and can be hidden.
TfmMasZestLst::TfmMasZestLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmMasZestLst"));
    TableName = QStringLiteral("MASZYNY");
    KeyField = QStringLiteral("id_mas");
    UseNewGrid();
    SetView(QStringLiteral("qMasMaszyny"), QStringLiteral("id_mas"));
    const std::pair<const char*, const char*> columns[] = {
        {"kod_mas", "Kod maszyny"},
        {"nazwa_mas", "Nazwa maszyny"},
        {"nazwa_gru", "Grupa"},
        {"nr_inwentarzowy_mas", "Numer inwenarzowy"},
        {"data_odbioru_mas", "Data odbioru"},
        {"nr_fabryczny_mas", "Numer fabryczny"},
        {"nazwa_tma", "Typ"},
        {"rok_produkcji_mas", "Rok produkcji"},
        {"data_zakupu_mas", "Data zakupu"},
        {"wycofana", "Wycofana"},
        {"rodzaj_mas_text", "Rodzaj"},
        {"pra_odp_text", "Pracownik odpowiedzialny"},
        {"kod_knt", "Wytwórca"},
        {"id_mas", "id_mas"},
        {"opis_mas", "Opis"}};
    for (const auto& [field, title] : columns)
        AddColumn(QLatin1String(field), QString::fromUtf8(title), 110);
    SetSortField(QStringLiteral("kod_mas"));
    // One printout can cover several machines; sbRapZestClick takes all selected rows.
    tvMain->SetMultiSelect(true);
    // The key column is added like the others and then hidden, so the key stays a column of the
    // list without being shown to the user.
    if (const int hidden = tvMain->ColumnIndex(QStringLiteral("id_mas")); hidden >= 0)
        tvMain->SetColumnVisible(hidden, false);
    paTitle->hide();
    paSearch->hide();

    paFilters->show();
    paFiltersLayout->addWidget(new QLabel(QStringLiteral("Zestawienie za okres od "), paFilters));
    dtZakresOd = new TXDateTimePicker(paFilters);
    dtZakresOd->setObjectName(QStringLiteral("dtZakresOd"));
    dtZakresDo = new TXDateTimePicker(paFilters);
    dtZakresDo->setObjectName(QStringLiteral("dtZakresDo"));
    for (TXDateTimePicker* picker : {dtZakresOd, dtZakresDo}) {
        // The period can't be switched off: both dates go into every printout.
        picker->setShowCheckBox(false);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    const QDate today = platform::clock::Today();
    // The period starts as the current month so far: on the 17th it runs from the 1st to the 17th.
    dtZakresOd->setPickerDate(QDate(today.year(), today.month(), 1));
    dtZakresDo->setPickerDate(today);
    paFiltersLayout->addWidget(dtZakresOd);
    paFiltersLayout->addWidget(new QLabel(QStringLiteral("do"), paFilters));
    paFiltersLayout->addWidget(dtZakresDo);
    sbRapZest = NewToolButton(paFilters, "sbRapZest", QStringLiteral("Drukuj"), "document-print");
    paFiltersLayout->addWidget(sbRapZest);
    paFiltersLayout->addStretch(1);
    BindClick(sbRapZest, [this] { sbRapZestClick(); });

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* options = new QVBoxLayout(Panel1);
    options->setContentsMargins(2, 2, 2, 2);
    options->addWidget(NewBoldCaption(QStringLiteral("Opcje zestawienia"), Panel1));
    tv = new QTreeWidget(Panel1);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    // One column as wide as the longest caption, so that no caption is cut.
    tv->header()->setStretchLastSection(false);
    tv->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    options->addWidget(tv, 1);
    // Position 0 puts the options ahead of paBaz in the layout they share. Where that layout is
    // not a box layout the cast gives null and the panel is not inserted.
    if (auto* body = qobject_cast<QBoxLayout*>(paBaz->parentWidget()->layout()))
        body->insertWidget(0, Panel1);
    // The tree must be filled before its column is measured, since the width below comes from the
    // captions.
    BuildElementTree();
    tv->resizeColumnToContents(0);
    // Room for the widest caption, both frame edges and a vertical scroll bar, but at least 300.
    // With a column of 350, a frame of 1 and a bar of 16 the minimum is 368; with a column of 200
    // the sum is 218 and 300 holds.
    tv->setMinimumWidth(std::max(300, tv->columnWidth(0) + 2 * tv->frameWidth() +
                                          tv->verticalScrollBar()->sizeHint().width()));
    core::Connect(tv, &QTreeWidget::itemChanged, this, &TfmMasZestLst::tvCheckBoxClick);
    // Hiding the panel is also what selects the balance: sbRapZestClick has no other flag for it,
    // so showing or hiding Panel1 elsewhere would change which printout runs.
    if (core::PeekMapValue(params, QStringLiteral("BILANS")) == QLatin1String("1"))
        Panel1->hide();
}

// Packs one table row into the element type that the summary printout receives.
TFrView TfmMasZestLst::NewElement(const QString& objectName, const QString& kind, bool checked,
                                  bool append, const QString& text) {
    TFrView element;
    element.ObjectName = objectName;
    element.Kind = kind;
    element.Checked = checked;
    element.Append = append;
    element.Text = text;
    return element;
}

// Fills the tree and m_elements together from kElements, with every element ticked. Calling it
// again discards the user's ticks.
void TfmMasZestLst::BuildElementTree() {
    // Setting text, flags, check state or data on a node in the tree emits itemChanged, which
    // would run tvCheckBoxClick on half-built nodes once it is connected.
    const QSignalBlocker block(tv);
    tv->clear();
    m_elements.clear();
    QTreeWidgetItem* root = nullptr;
    for (const ElementRow& row : kElements) {
        // The conditional covers the whole test, so a child row with no root before it becomes a
        // top-level node instead of using a null parent.
        auto* node = row.child && root ? new QTreeWidgetItem(root) : new QTreeWidgetItem(tv);
        if (!row.child)
            root = node;
        node->setText(0, QString::fromUtf8(row.caption));
        // Parents and children are ticked each on its own.
        node->setFlags((node->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsAutoTristate);
        node->setCheckState(0, Qt::Checked);
        // The size before the append is the index the new element is about to get: 0 for "Dane
        // firmy", 3 for "Lista Napraw". The append must therefore follow this line.
        node->setData(0, Qt::UserRole, static_cast<int>(m_elements.size()));
        m_elements << NewElement(QLatin1String(row.object), QLatin1String(row.kind), true,
                                 row.append, QString::fromUtf8(row.text));
    }
    tv->expandAll();
}

// Runs on any change of a node, not only of its tick, and copies the current state, so repeated
// calls do no harm. A parent's tick leaves the elements of its children as they are.
void TfmMasZestLst::tvCheckBoxClick(QTreeWidgetItem* node, int) {
    const int index = node->data(0, Qt::UserRole).toInt();
    if (index >= 0 && index < m_elements.size())
        m_elements[index].Checked = node->checkState(0) == Qt::Checked;
}

// Checks the selection first, then the document hook it needs, and opens nothing when either is
// missing.
void TfmMasZestLst::sbRapZestClick() {
    const QString format = platform::db::shortDateFormat();
    // Both printouts take the same three values; the dates are passed as text in the database
    // layer's short date format.
    const core::TStringMap params{
        {QStringLiteral("DATA_OD"), dtZakresOd->pickerDate().toString(format)},
        {QStringLiteral("DATA_DO"), dtZakresDo->pickerDate().toString(format)},
        {QStringLiteral("IN_MAS"), SelectedValues(QStringLiteral("ID_MAS"))}};
    // An empty text means that no machine is selected, and the user is told how to select some.
    if (core::PeekMapValue(&params, QStringLiteral("IN_MAS")).isEmpty()) {
        core::ShowErrorBox(core::ProductName,
                           QStringLiteral("Proszę zaznaczyć maszyny do zestawienia ( CTRL/SHIFT + "
                                          "lewy przycisk myszy )!"));
        return;
    }
    auto& documents = core::ModuleServices().documents;
    // isHidden reports an explicit hide of the panel itself, so the choice does not depend on
    // whether the surrounding window is on screen.
    if (!Panel1->isHidden()) {
        // The hook is a callable that may be unset, and calling it then would fail, so it is
        // tested before use.
        if (!documents.ShowPeriodSummary) {
            core::ReportMissingModule();
            return;
        }
        // The whole element list goes along, unticked ones included; their Checked flag tells them
        // apart.
        documents.ShowPeriodSummary(params, m_elements, this);
    } else {
        if (!documents.ShowPeriodBalance) {
            core::ReportMissingModule();
            return;
        }
        documents.ShowPeriodBalance(params, this);
    }
}

}  // namespace analyses
