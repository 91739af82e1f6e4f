/*
 * Builds the editor of one rental document and keeps the list of its positions in step with the
 * database. The title, date and remarks go through the fields registered in SetControls, while
 * positions are written to WYP_DOK_POZ as soon as the add or remove button is used. A position row
 * needs a document id to point at, so a new document first gets its own row from CreateNewId.
 * AfterLoad then ties the list to that id, and both click handlers refresh it through the same
 * rdWyp after a successful change.
 */
#include "contractors/ufrWdkEdc.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "contractors/RentalEditing.h"
#include "core/Connect.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "framework/ModuleFrame.h"
#include "framework/TakenRows.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uSlowniki.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"

namespace contractors {

TfrWdkEdc::TfrWdkEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrWdkEdc"));
    auto* layout = new QVBoxLayout(paClient);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    edTytul = new TXEdit(paClient);
    edTytul->setObjectName(QStringLiteral("edTytul"));
    edTytul->SetLengthLimit(50);
    edTytul->setMinimumWidth(360);
    AddFormRow(grid, 0, QStringLiteral("Tytuł:"), edTytul);
    meUwagi = new LimitedMemo(255, paClient);
    meUwagi->setObjectName(QStringLiteral("meUwagi"));
    meUwagi->setFixedHeight(60);
    core::InstallKeyFilter(meUwagi);
    AddFormRow(grid, 1, QStringLiteral("Uwagi:"), meUwagi);
    dtpData = NewRentalDate(paClient, "dtpData");
    AddFormRow(grid, 2, QStringLiteral("Data wydania:"), dtpData);

    auto* positions = new QGroupBox(QStringLiteral("Pozycje "), paClient);
    positions->setObjectName(QStringLiteral("paPozycje"));
    auto* box = new QVBoxLayout(positions);
    auto* buttons = new QHBoxLayout;
    sbWyp = NewToolButton(positions, "sbWyp", QStringLiteral("Dodaj"), "list-add");
    sbUsunRez = NewToolButton(positions, "sbUsunRez", QStringLiteral("Usuń"), "edit-delete");
    buttons->addWidget(sbWyp);
    buttons->addWidget(sbUsunRez);
    buttons->addStretch(1);
    box->addLayout(buttons);
    // The key column id_wdp is the one sbUsunRezClick reads to know which position to delete.
    // Multi-selection is switched off because removal works on the current row alone.
    const DetailList list =
        NewDetailList(positions, this, QStringLiteral("dbWyp"), QStringLiteral("qWypDokPoz"),
                      QStringLiteral("id_wdp"), QString(),
                      {{"typ_wyp_txt", "Rodzaj"},
                       {"DATA_WYD_WYP", "Data Wydania"},
                       {"DATA_ZWR_WYP", "Data Zwrotu"},
                       {"wypozyczajacy_txt", "Wypożyczający/Zwracający"},
                       {"wydajacy_txt", "Wydał/Odebrał"},
                       {"typ_wypozycznia_txt", "Rodzaj"},
                       {"kod_mas", "Kod Maszyny Wypożyczanej/Zwracanej"},
                       {"nazwa_mas", "Nazwa Maszyny"},
                       {"kod_mas_dot", "Wydanie do maszyny"},
                       {"nazwa_mas_dot", "Wydanie do maszyny"},
                       {"NAZWA_MIE", "Lokalizacja"},
                       {"NAZWA_SMS", "Stan"},
                       {"OPIS_WYP", "Uwagi"}},
                      nullptr, [](platform::grid::TXDBGrid* grid) { grid->SetMultiSelect(false); });
    dbWyp = list.grid;
    qWyp = list.query;
    rdWyp = list.rd;
    // The condition that ties the list to its document is added in AfterLoad, since a new
    // document's id comes from CreateNewId.
    rdWyp->AddConditions().clear();
    box->addWidget(dbWyp, 1);
    layout->addWidget(positions, 1);
    resize(900, 520);

    core::Connect(sbWyp, &QAbstractButton::clicked, this, &TfrWdkEdc::sbWypClick);
    core::Connect(sbUsunRez, &QAbstractButton::clicked, this, &TfrWdkEdc::sbUsunRezClick);
}

int TfrWdkEdc::Prepare() {
    // CreateNewId names the same table and key in its insert, so a change here has to be made
    // there as well.
    TableName = QStringLiteral("WYP_DOK");
    KeyField = QStringLiteral("ID_WDK");
    TitleNew = QStringLiteral("NOWY DOKUMENT");
    TitleEdit = QStringLiteral("EDYCJA DOKUMENTU");
    return 1;
}

int TfrWdkEdc::CreateNewId() {
    // The quotes belong to the value: the map carries SQL text, which is also why AddPosition
    // fills its map with SqlId results.
    const core::TStringMap row{{QStringLiteral("TYTUL_WDK"), QStringLiteral("'Dokument'")}};
    const int id = core::InsertMapGetId(row, QStringLiteral("WYP_DOK"), QStringLiteral("ID_WDK"));
    // An id of 0 or below counts as a failed insert; the caller then gets -1 after the message.
    if (id <= 0) {
        core::ShowSimpleMessage(QStringLiteral("Błąd przy tworzeniu nowego dokumentu!"));
        return -1;
    }
    return id;
}

int TfrWdkEdc::SetControls() {
    // The position list is not registered, as its rows are saved by AddPosition and DeletePosition
    // and not with these fields.
    RegisterControl(QStringLiteral("DATA_WDK"), QString(), core::TD_DATA, dtpData);
    RegisterControl(QStringLiteral("TYTUL_WDK"), QString(), core::TD_TEKST, edTytul);
    RegisterControl(QStringLiteral("UWAGI_WDK"), QString(), core::TD_TEKST, meUwagi);
    return 1;
}

int TfrWdkEdc::AfterLoad(core::TStringMap&) {
    // Clearing first keeps a repeated load from stacking conditions: with Id 7 the list is left
    // with the single condition id_wdk_wdp = 7.
    rdWyp->AddConditions().clear();
    rdWyp->AddConditions() << QStringLiteral("id_wdk_wdp = ") + core::SqlId(Id);
    rdWyp->Refresh(false);
    return 1;
}

bool TfrWdkEdc::Validate() {
    return true;
}

int TfrWdkEdc::BeforeSave(core::TStringMap&) {
    return 1;
}

// Looks for the pair first and inserts it when absent, so picking rental 12 again for document 5
// ends in the warning with 0. An unusable id or a failed look-up gives -1, and otherwise the
// result of the insert is passed on as it is.
int TfrWdkEdc::AddPosition(const QString& rentalId, const QString& documentId) {
    const QString rental = core::SqlId(rentalId);
    const QString document = core::SqlId(documentId);
    // An empty id would leave the SQL below with nothing after its equals sign.
    if (rental.isEmpty() || document.isEmpty())
        return -1;
    core::TStringMap found;
    const int present =
        core::SelectToMap(&found, QStringLiteral("select * from WYP_DOK_POZ where ID_WYP_WDP = ") +
                                      rental + QStringLiteral(" and ID_WDK_WDP = ") + document);
    // Not read (told by SelectToMap) is not "exists".
    if (present < 0)
        return -1;
    if (present != 0) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Wybrana pozycja już istnieje!"));
        return 0;
    }
    const core::TStringMap position{{QStringLiteral("ID_WYP_WDP"), rental},
                                    {QStringLiteral("ID_WDK_WDP"), document}};
    return core::InsertMapGetId(position, QStringLiteral("WYP_DOK_POZ"), QStringLiteral("ID_WDP"));
}

int TfrWdkEdc::DeletePosition(const QString& positionId) {
    // A refused delete is told: by the database's cause, or as a link.
    return core::DeleteRecord(QStringLiteral("WYP_DOK_POZ"), QStringLiteral("ID_WDP"), positionId,
                              false) == 1
               ? 1
               : -1;
}

void TfrWdkEdc::sbWypClick() {
    core::TStringMap chosen;
    if (PickRental(&chosen, this) != 1)
        return;
    // The static method knows nothing of the open editor, so the document is handed over as Id.
    const int position = AddPosition(core::PeekMapValue(&chosen, QStringLiteral("ID_WYP")), Id);
    // Both 0 (duplicate) and -1 (failure) leave the list as it was; a new position is looked up by
    // its id after the refresh.
    if (position > 0)
        RefreshAndLocate(rdWyp, QString::number(position));
}

void TfrWdkEdc::sbUsunRezClick() {
    // A closed or empty query has no current row to take.
    if (!qWyp->Active() || qWyp->IsEmpty())
        return;
    // The id is held in the taken row before the question is asked, and the delete below uses that
    // held value, not a second look at the grid.
    TakenRows row = TakenRows::Current(rdWyp, {QStringLiteral("id_wdp")});
    if (!row.Confirm(QStringLiteral("Czy usunąć wybrany rekord?")))
        return;
    if (DeletePosition(row.value(QStringLiteral("id_wdp"))) > 0)
        rdWyp->Refresh(false);
}

}  // namespace contractors
