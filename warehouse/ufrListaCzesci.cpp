/*
 * Shows the parts catalogue in a modal dialog and hands back the chosen row as a list of texts.
 * The constructor builds the search row, the grid with its query and the buttons; Execute loads
 * the list, runs the dialog and returns m_answer, which sbOKClick fills from the current row.
 * Adding and editing open the part editor on top of the dialog and reload the list when it reports
 * success.
 */
#include "warehouse/ufrListaCzesci.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/MainFormUnit.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "framework/ModuleFrame.h"
#include "framework/PickDialog.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/ModalSeam.h"
#include "warehouse/ReceiptControls.h"
#include "warehouse/ufrCzeEdc.h"

namespace warehouse {

namespace {

// The fields of the answer, in its order.
const char* const kAnswerFields[] = {"id_cze",   "nazwa_cze", "kod_cze",   "nr_kat_cze",
                                     "stan_cze", "nazwa_knt", "adres_knt", "kod_knt"};

}  // namespace

TfrListaCzesci::TfrListaCzesci(QWidget* owner) : QDialog(owner) {
    QVBoxLayout* layout = NewPickWindow(this, "TfrListaCzesci", QStringLiteral("Lista części"));
    // Eight empty texts and "CANCEL" stand ready from the start, so a dialog closed without a
    // choice still answers nine texts.
    for (int i = 0; i < 8; ++i)
        m_answer << QString();
    m_answer << QStringLiteral("CANCEL");

    lblHeader = new platform::ui::THeaderLabel(QStringLiteral("Wybierz część"),
                                               platform::ui::winColor(12093025), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);

    QHBoxLayout* actions = nullptr;
    QFrame* pnlAction = NewToolBar(this, QColor(), &actions);
    PickSearchRow look;
    look.buttonSize = 30;
    look.icon = "view-refresh";
    AddPickSearch(this, pnlAction, actions, look);
    AddToolButtons(pnlAction, actions, this,
                   {AddCommand(&sbDodaj, [this] { sbDodajClick(); }),
                    EditCommand(&sbEdytuj, [this] { sbEdytujClick(); }),
                    DeleteCommand(&sbUsun, [this] { sbUsunClick(); })});
    layout->addWidget(pnlAction);

    PickListSpec spec("qListaCzesci", "id_cze", "qListaCzesci", "adrdCze");
    spec.gridName = "dbListaCzesci";
    spec.columns = {{"kod_cze", "Kod Części", 120},      {"nazwa_cze", "Nazwa", 120},
                    {"jednostka_cze", "Jednostka", 120}, {"nr_kat_cze", "Numer Kat.", 120},
                    {"nazwa_knt", "Producent", 120},     {"kod_knt", "Kod Producenta", 120}};
    spec.sortColumn = 1;
    spec.sql = QStringLiteral("SELECT * FROM qListaCzesci");
    spec.search.specialChars = QStringLiteral("[]-_^");
    spec.search.doubleApostrophe = true;
    // dbListaCzesci is null until this call, so adding it to the layout, connecting it and filling
    // the column box from it have to come later.
    NewPickList(this, spec, xcbSzukaj, xeditSzukaj, dbListaCzesci, qListaCzesci, adrdCze);
    layout->addWidget(dbListaCzesci, 1);
    layout->addWidget(NewChoiceBar(this, &sbOK, &sbAnuluj));

    PickSearch search{adrdCze, [this](bool) { Refresh(false); }};
    search.keepColumn = true;
    search.anyColumn = true;
    ConnectPickDialog(
        this, dbListaCzesci, [this] { Refresh(false); }, search);

    {
        // Signals are blocked so that clearing the box doesn't start a search while the dialog is
        // still being built.
        const QSignalBlocker block(xeditSzukaj);
        xeditSzukaj->clear();
    }
    xcbSzukaj->FillFromGrid(dbListaCzesci, true);
    xcbSzukaj->setCurrentIndex(0);
    resize(760, 480);
}

// The result of the modal run is not used: callers tell a choice from a cancel by the ninth text.
QStringList TfrListaCzesci::Execute() {
    Refresh(false);
    platform::ui::centerWindow(this, parentWidget());
    platform::ui::ShowModal(this);
    return m_answer;
}

void TfrListaCzesci::Refresh(bool keepPosition) {
    // Called with false for opening and searching, and with true after an add or edit, where the
    // user expects to stay at the same row.
    adrdCze->AddConditions().clear();
    adrdCze->Refresh(keepPosition);
}

void TfrListaCzesci::sbOKClick() {
    if (qListaCzesci->Active() && !qListaCzesci->IsEmpty() && qListaCzesci->CurrentRow() >= 0) {
        // The eight fields land at 0 to 7 and the state at 8. A field added to kAnswerFields would
        // run into the state's place, so the constructor's loop and the index 8 have to change
        // with it.
        int i = 0;
        for (const char* field : kAnswerFields)
            m_answer[i++] = qListaCzesci->FieldText(QLatin1String(field));
        m_answer[8] = QStringLiteral("OK");
    } else {
        m_answer[8] = QStringLiteral("CANCEL");
    }
    // The dialog ends as accepted even when no row was current; the "CANCEL" set above is what
    // marks that case.
    done(QDialog::Accepted);
}

void TfrListaCzesci::sbAnulujClick() {
    done(QDialog::Rejected);
}

bool TfrListaCzesci::checkRight() const {
    // Without a main form the right counts as missing, so adding and editing do nothing.
    return core::MainForm && core::MainForm->CheckModuleRight(QStringLiteral("G"));
}

void TfrListaCzesci::sbDodajClick() {
    if (!checkRight())
        return;
    // The id "0" opens the editor for a new part; sbEdytujClick passes the id_cze of the current
    // row instead.
    if (Interface::EdcSimple<TfrCzeEdc>(QStringLiteral("0"), nullptr, this) > 0)
        Refresh(true);
}

void TfrListaCzesci::sbEdytujClick() {
    if (!qListaCzesci->Active() || qListaCzesci->IsEmpty() || !checkRight())
        return;
    const QString id = qListaCzesci->FieldText(QStringLiteral("id_cze"));
    if (Interface::EdcSimple<TfrCzeEdc>(id, nullptr, this) > 0)
        Refresh(true);
}

void TfrListaCzesci::sbUsunClick() {}

}  // namespace warehouse
