/*
 * Shows a machine checklist, K1, K2 or K3, in a grid with answers and prints it for a machine the
 * user picks, or stores the print among that machine's documents. The key read from the map's
 * "RODZAJ" entry decides what differs between the lists: ChecklistCondition the rows, makePrint
 * the report, documentTitle the title. The machine is picked separately in sbMidClick, and both
 * the preview and the save refuse to go on until MachineId holds a positive id. SetUpChecklistGrid
 * works on the list it is given, so it is not tied to this window.
 */
#include "inspections/ufmLKMas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "framework/uSlowniki.h"
#include "inspections/uLKWspolne.h"
#include "inspections/ufrLKPrn.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/FlatButton.h"

namespace inspections {

namespace {

// The print of a checklist key, made with the list as owner; null for an unknown key.
std::unique_ptr<TfrBazowyPrn> makePrint(const QString& kind, QWidget* owner,
                                        core::TStringMap* map) {
    if (kind == QLatin1String("K1"))
        return std::make_unique<TfrLKPrn>(owner, map);
    if (kind == QLatin1String("K2"))
        return std::make_unique<TfrLK2Prn>(owner, map);
    if (kind == QLatin1String("K3"))
        return std::make_unique<TfrLK3Prn>(owner, map);
    // Both callers test for null and leave without a message, so an unknown key prints nothing.
    return nullptr;
}

// K3 has no test of its own: whatever is neither K1 nor K2 gets the last title. SpeedButton2Click
// asks for the title only after makePrint has accepted the key, so an unknown one does not get
// this far.
QString documentTitle(const QString& kind) {
    if (kind == QLatin1String("K1"))
        return QStringLiteral("Lista kontrolna dla oceny nowych maszyn");
    if (kind == QLatin1String("K2"))
        return QStringLiteral("Lista kontrolna dla maszyn stacjonarnych");
    return QStringLiteral("Lista kontrolna dla maszyn przejezdnych");
}

}  // namespace

// The numbers do not follow the keys: K1 takes the kinds 2 and 3, K2 takes 1 and K3 takes 0. An
// unknown key gives an empty string, for which FillAddConditions adds no filter of its own.
QString ChecklistCondition(const QString& kind) {
    if (kind == QLatin1String("K1"))
        return QStringLiteral(" RODZAJ IN ( 2, 3 ) ");
    if (kind == QLatin1String("K2"))
        return QStringLiteral(" RODZAJ IN ( 1 ) ");
    if (kind == QLatin1String("K3"))
        return QStringLiteral(" RODZAJ IN ( 0 ) ");
    return QString();
}

// Rows are grouped by the kind's caption because one list may hold several kinds: K1 covers 2 and
// 3, each under its own caption. Within a group the questions follow LP.
void SetUpChecklistGrid(TxfmLst& list, bool legalBasisShown) {
    list.UseNewGrid();
    list.SetView(QStringLiteral("v_listy_kontrolne_druk"), QStringLiteral("ID"));
    list.KeyField = QStringLiteral("ID");
    auto* view = list.tvMain;
    const auto hide = [view](int place) { view->SetColumnVisible(place, false); };
    hide(list.AddColumn(QStringLiteral("ID"), QStringLiteral("ID"), 40));
    list.AddColumn(QStringLiteral("LP"), QStringLiteral("Lp"), 40);
    hide(list.AddColumn(QStringLiteral("RODZAJ"), QStringLiteral("Rodzaj"), 40));
    list.AddColumn(QStringLiteral("PYTANIE"), QStringLiteral("Pytanie"), 420);
    const int legalBasis =
        list.AddColumn(QStringLiteral("PODST_PRAW1"), QStringLiteral("Podstawa prawna"), 220);
    // Hidden and also barred from customizing, so that the user cannot bring the column back.
    if (!legalBasisShown) {
        hide(legalBasis);
        list.SetColumnCustomizable(QStringLiteral("PODST_PRAW1"), false);
    }
    list.AddColumn(QStringLiteral("ODPOWIEDZ"), QStringLiteral("Odpowiedź"), 320);
    // Grouped by the kind's caption, kept hidden and untitled: the group rows show the
    // caption alone, centred, and every group opens again with each refresh.
    hide(list.AddColumn(QStringLiteral("RODZAJ_TXT"), QString(), 200));
    list.SetColumnCustomizable(QStringLiteral("RODZAJ_TXT"), false);
    list.SetSortField(QStringLiteral("LP"));
    SetAnswerColumnEditor(list);
    view->GroupBy(QStringLiteral("RODZAJ_TXT"));
    view->SetGroupRowsCentred(true);
    view->SetExpandGroupsOnRefresh(true);
    view->SetGroupFooters(platform::grid::GroupFooterMode::Hidden);
    view->SetGroupByBoxVisible(false);
    view->SetFooterVisible(false);
    view->SetFilterRowVisible(false);
    list.paSearch->hide();
}

TfmLKMas::TfmLKMas(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmLKMas"));
    TableName = QStringLiteral("LISTY_KONTROLNE");
    // Has to be set before the rows are read, since FillAddConditions filters by it.
    ChecklistKind = core::GetMapValue(params, QStringLiteral("RODZAJ"));
    SetUpChecklistGrid(*this, true);
    paTitle->hide();
    for (QWidget* button : {static_cast<QWidget*>(sbDodaj), static_cast<QWidget*>(sbEdytuj),
                            static_cast<QWidget*>(sbUsun)})
        button->hide();

    // The filter bar serves to pick the machine: the edit and its button go right after the
    // renamed label, at places 1 and 2. The pick does not narrow the questions in
    // FillAddConditions; it says whose list is printed.
    laFilter->setText(QStringLiteral("Maszyna: "));
    edMid = ReadOnlyEdit(paFilters, "edMid");
    sbMid = DockButton(paFilters, "sbMid", QStringLiteral("edit-find"),
                       QStringLiteral("Wybierz urządzenie"));
    paFiltersLayout->insertWidget(1, edMid);
    paFiltersLayout->insertWidget(2, sbMid);
    paFilters->show();
    BindClick(sbMid, [this] { sbMidClick(); });

    AddPreviewSaveBar(*this, SpeedButton1, SpeedButton2);
    BindClick(SpeedButton1, [this] { SpeedButton1Click(); });
    BindClick(SpeedButton2, [this] { SpeedButton2Click(); });
}

// Adds the checklist's condition to those of the base class, which have to be kept.
void TfmLKMas::FillAddConditions(int idToLocate, QStringList& addConditions) {
    TxfmLst::FillAddConditions(idToLocate, addConditions);
    const QString condition = ChecklistCondition(ChecklistKind);
    if (!condition.isEmpty())
        addConditions << condition;
}

void TfmLKMas::sbMidClick() {
    // The map works both ways: the current machine goes in under "_@LOCATE#", and the picked one
    // is read back from ID_MAS and NAZWA_MAS.
    core::TStringMap map{{QStringLiteral("_@LOCATE#"), MachineId}};
    if (PickMachineWithLines(&map, this) <= 0)
        return;
    const QString id = core::PeekMapValue(&map, QStringLiteral("ID_MAS"));
    if (core::IsPositiveId(id) != 1)
        return;
    // The id and the shown name change together, and only after a successful pick; a cancelled one
    // keeps the previous machine.
    MachineId = id;
    edMid->setText(core::PeekMapValue(&map, QStringLiteral("NAZWA_MAS")));
}

void TfmLKMas::SpeedButton1Click() {
    if (core::IsPositiveId(MachineId) != 1) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Proszę wybrać maszynę!"));
        return;
    }
    // Ends the edit in progress before the print loads, so that the last answer is on it.
    tvMain->PostEdit();
    core::TStringMap map{{QStringLiteral("ID"), MachineId},
                         {QStringLiteral("RODZAJ"), ChecklistKind}};
    // The print gets the map's address; the map is declared first and so outlives it.
    auto print = makePrint(ChecklistKind, this, &map);
    if (!print)
        return;
    print->LoadById(core::PeekMapValue(&map, QStringLiteral("ID")));
    print->ShowReport();
}

void TfmLKMas::SpeedButton2Click() {
    if (core::IsPositiveId(MachineId) != 1) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Proszę wybrać maszynę!"));
        return;
    }
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral("Czy zapisać listę kontrolną na liście dokumentów w module "
                                       "maszyny? ")) != core::AlertYes)
        return;
    core::TStringMap map{{QStringLiteral("ID"), MachineId}};
    auto print = makePrint(ChecklistKind, this, &map);
    // Storing the document is the main form's work, so without one this stops before any rows are
    // read.
    if (!print || !core::MainForm)
        return;
    print->LoadById(MachineId);
    // A list whose rows could not be read (told) is not saved.
    if (print->ReadFailed())
        return;
    // The document goes to the picked machine under the title of its checklist: K2 gives "Lista
    // kontrolna dla maszyn stacjonarnych".
    core::MainForm->SaveReportAsMachineDocument(
        MachineId.toInt(), QStringLiteral("lista_kontrolna"), documentTitle(ChecklistKind),
        print->Prepare(), QString());
}

}  // namespace inspections
