/*
 * Builds a pick dialog over the view qListaRez and hands the chosen row back through Result. The
 * constructor lays out the list and wires searching and choosing, but applies no filter: that
 * happens on show, when showEvent leads through FormShow to Refresh. RepairId therefore has to be
 * set between construction and showing. The two buttons end the dialog with different codes, and
 * Result is filled just before the confirming one.
 */
#include "warehouse/ufrListaRez.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "framework/ModuleFrame.h"
#include "framework/PickDialog.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "warehouse/ReceiptControls.h"

namespace warehouse {

TfrListaRez::TfrListaRez(QWidget* owner) : QDialog(owner) {
    // Ends only through its two buttons.
    QVBoxLayout* layout = NewPickWindow(this, "TfrListaRez", QStringLiteral("Lista Rezerwacji"));
    lblHeader = new platform::ui::THeaderLabel(QStringLiteral("Rezerwacje"),
                                               platform::ui::winColor(12093025), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);

    QHBoxLayout* actions = nullptr;
    QFrame* bar = NewToolBar(this, QColor(), &actions);
    PickSearchRow look;
    look.buttonSize = 30;
    look.icon = "view-refresh";
    AddPickSearch(this, bar, actions, look);
    layout->addWidget(bar);

    // NewPickList receives the member pointers for the search fields, grid, dataset and refresher.
    // They start as null and are used right below, so this call has to come before any line that
    // touches them.
    PickListSpec spec("qListaRez", "id_napprz_rez", "qListaRez", "rdMain");
    spec.gridName = "dbMain";
    spec.columns = {{"typ", "Typ Rezerwacji", 140},
                    {"id_napprz_rez", "Numer Naprawy/Przeglądu", 140},
                    {"kod_mas", "Kod Maszyny", 140},
                    {"nazwa_mas", "Nazwa Maszyny", 140},
                    {"NAZWA_MGZ", "Magazyn", 140}};
    spec.sortColumn = 1;
    spec.sql = QStringLiteral("SELECT * FROM qListaRez");
    spec.search.plainLetters = false;
    NewPickList(this, spec, xcbSzukaj, xeditSzukaj, dbMain, qMain, rdMain);
    dbMain->SetUniqueName(QStringLiteral("dbRez"));
    // A row per repair or inspection and warehouse.
    rdMain->SetRowKey(
        {QStringLiteral("id_napprz_rez"), QStringLiteral("typ_rez"), QStringLiteral("ID_MGZ_REZ")});
    layout->addWidget(dbMain, 1);
    layout->addWidget(NewChoiceBar(this, &sbOK, &sbAnuluj));

    // The search callback ignores its argument and requeries without keeping the position, while
    // the callback given to ConnectPickDialog keeps it.
    PickSearch search{rdMain, [this](bool) { Refresh(false); }};
    search.keepColumn = true;
    search.anyColumn = true;
    ConnectPickDialog(
        this, dbMain, [this] { Refresh(true); }, search);

    {
        // The edit's signals are held back while it is emptied, so the clearing is not taken for a
        // typed search.
        const QSignalBlocker block(xeditSzukaj);
        xeditSzukaj->clear();
    }
    // Filling comes first, because an index can be selected only once the combo has entries.
    // Columns count from 0: typ is 0, id_napprz_rez is 1, kod_mas is 2.
    xcbSzukaj->FillFromGrid(dbMain, true);
    // "Kod Maszyny".
    xcbSzukaj->setCurrentIndex(2);
    resize(760, 480);
}

void TfrListaRez::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfrListaRez::FormShow() {
    Refresh(true);
}

// The condition list belongs to rdMain and is edited in place, so it is cleared first; otherwise a
// second call would add the same conditions again. With RepairId 57 it holds " ID_NAPPRZ_REZ = 57
// " and " TYP_REZ = 'N' ", the type being needed because inspections share the id column. With 0
// it stays empty.
void TfrListaRez::Refresh(bool keepPosition) {
    QStringList& conditions = rdMain->AddConditions();
    conditions.clear();
    if (RepairId > 0) {
        lblHeader->setText(QStringLiteral("Rezerwacje dla naprawy nr ") +
                           QString::number(RepairId));
        conditions << QStringLiteral(" ID_NAPPRZ_REZ = ") + QString::number(RepairId) +
                          QLatin1Char(' ')
                   << QStringLiteral(" TYP_REZ = 'N' ");
    }
    rdMain->Refresh(keepPosition);
}

// Without a current row the click does nothing and the dialog stays open, so a result of 1 means
// that Result was filled. Its keys are upper case, as IssueReservedParts reads them.
void TfrListaRez::sbOKClick() {
    if (!qMain->Active() || qMain->IsEmpty() || qMain->CurrentRow() < 0)
        return;
    Result[QStringLiteral("ID_NAPPRZ_REZ")] = qMain->FieldText(QStringLiteral("id_napprz_rez"));
    Result[QStringLiteral("TYP_REZ")] = qMain->FieldText(QStringLiteral("typ_rez"));
    Result[QStringLiteral("ID_MGZ_REZ")] = qMain->FieldText(QStringLiteral("ID_MGZ_REZ"));
    done(1);
}

void TfrListaRez::sbAnulujClick() {
    done(2);
}

}  // namespace warehouse
