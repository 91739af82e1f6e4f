/*
 * Lets the user pick one machine from a list that can be searched and narrowed by kind, and
 * returns it as four texts. The constructor builds the window, ties the search row, grid, data set
 * and refresher together through the shared pick-dialog helpers and loads the list once. After
 * that, searches and clicks on a kind go through ApplyFilter, which rebuilds the conditions and
 * reruns the query. The two closing handlers write the answer into m_result, which Execute resets
 * before showing the window and returns afterwards.
 */
#include "machines/ListaMaszynFormUnit.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

#include "core/Connect.h"
#include "core/DialogKeys.h"
#include "core/DomainRules.h"
#include "core/MainFormUnit.h"
#include "framework/FormInput.h"
#include "framework/PickDialog.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/WorkList.h"
#include "machines/MachineForms.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/ModalSeam.h"

TListaMaszynForm::TListaMaszynForm(QWidget* owner) : QDialog(owner) {
    QVBoxLayout* layout =
        NewPickWindow(this, "TListaMaszynForm", QStringLiteral("ZELM"), /*spacing=*/0);
    lblHeader = machines::headerLabel(QStringLiteral("Wybierz Urządzenie"), this);
    layout->addWidget(lblHeader);

    auto* pnlAction = new QFrame(this);
    pnlAction->setObjectName(QStringLiteral("pnlAction"));
    machines::paintPanel(pnlAction, 14005919);
    auto* tools = new QHBoxLayout(pnlAction);
    tools->setContentsMargins(4, 2, 4, 2);
    PickSearchRow look;
    look.stretchText = false;
    look.fixedWidth = true;
    AddPickSearch(this, pnlAction, tools, look);
    tools->addStretch(1);
    layout->addWidget(pnlAction);

    auto* paFilters = new QFrame(this);
    paFilters->setObjectName(QStringLiteral("paFilters"));
    auto* kinds = new QHBoxLayout(paFilters);
    kinds->setContentsMargins(4, 2, 4, 2);
    grRodzaj = new QButtonGroup(this);
    grRodzaj->setObjectName(QStringLiteral("grRodzaj"));
    // The order matters: each position, 0 to 3, becomes the button's id, and ApplyFilter passes
    // that id to core::MachineKindCondition.
    const QStringList captions = {QStringLiteral("Wszystko"), QStringLiteral("Maszyny"),
                                  QStringLiteral("Osprzęt"), QStringLiteral("Narzędzia")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* radio = new QRadioButton(captions[i], paFilters);
        radio->setObjectName(QStringLiteral("grRodzaj%1").arg(i));
        grRodzaj->addButton(radio, i);
        kinds->addWidget(radio, 1);
    }
    // One button has to be checked before the first ApplyFilter, because checkedId() is -1 while
    // none is.
    grRodzaj->button(0)->setChecked(true);
    layout->addWidget(paFilters);

    PickListSpec spec("qListaMaszyn", "id_mas", "qListaMaszyn", "rdListaMaszyn");
    spec.columns = {{"kod_mas", "Kod", 90},
                    {"nazwa_mas", "Nazwa", 90},
                    {"nazwa_gru", "Grupa", 100},
                    {"nr_inwentarzowy_mas", "Nr inwentarzowy", 110},
                    {"rodzaj_mas_text", "Rodzaj", 80},
                    {"nazwa_tma", "Typ", 90},
                    {"nazwa_cma", "Czynności", 90},
                    {"opis_mas", "Opis", 100}};
    spec.singleRow = false;
    spec.paintCells = true;
    // Only the bare select; what narrows the list is added as conditions by ApplyFilter.
    spec.sql = QStringLiteral("select * from qListaMaszyn");
    spec.search.specialChars = QStringLiteral("[]-_^");
    NewPickList(this, spec, xcbSzukaj, xeditSzukaj, dbgLista, qListaMaszyn, rdListaMaszyn);
    // An administrator is never restricted.
    RestrictToUserMachines(rdListaMaszyn, QStringLiteral("Wybór maszyny"), QStringLiteral("id_mas"),
                           [] { return core::MainForm && !core::MainForm->IsAdmin(false); });
    QFont bold = dbgLista->font();
    // Active and inactive columns get the same bold font, so the text does not change its look as
    // the user moves between columns.
    bold.setBold(true);
    dbgLista->SetActiveColumnFont(bold);
    dbgLista->SetInactiveColumnFont(bold);
    layout->addWidget(dbgLista, 1);
    auto* bottom = machines::okCancelBar(this, sbOK, sbAnuluj, QStringLiteral("&Wybierz"));
    bottom->setFixedHeight(41);
    layout->addWidget(bottom);

    // The search goes through ApplyFilter and not straight to the refresher, so the conditions on
    // kind and withdrawal stay in force beside the searched text.
    PickSearch search{rdListaMaszyn, [this](bool keep) { ApplyFilter(keep); }};
    search.searchKeepsPosition = true;
    ConnectPickDialog(
        this, dbgLista, [this] { ApplyFilter(false); }, search);
    core::Connect(grRodzaj, &QButtonGroup::idClicked, this, [this](int) { ApplyFilter(true); });

    // The search is emptied before the first load, so the window opens with the whole list. The
    // field box can be filled only once the grid has its columns, and a first field selected only
    // once the box is filled.
    xcbSzukaj->clear();
    xeditSzukaj->clear();
    ApplyFilter(false);
    xcbSzukaj->FillFromGrid(dbgLista, true);
    SelectFirstSearchField(xcbSzukaj);
    resize(1002, 520);
}

QStringList TListaMaszynForm::Execute() {
    // "CANCEL" is the answer from the start, so a window closed in any way other than through
    // sbOKClick counts as cancelled.
    m_result = {QString(), QString(), QString(), QStringLiteral("CANCEL")};
    platform::ui::centerWindow(this, core::MainForm);
    // The modal result is not looked at: sbOKClick ends with Accepted even if there was no row to
    // take. Callers go by the fourth text.
    platform::ui::ShowModal(this);
    return m_result;
}

void TListaMaszynForm::ApplyFilter(bool keepPosition) {
    // This is the refresher's own list, taken by reference; without the clear() the conditions of
    // earlier calls would pile up.
    QStringList& conditions = rdListaMaszyn->AddConditions();
    conditions.clear();
    conditions << core::MachineKindCondition(grRodzaj->checkedId());
    // Applies on top of the chosen kind, so "Wszystko" leaves these rows out too.
    conditions << QStringLiteral(" rodzaj_mas <> 2 ");
    // The list's own column, so that the code index gives the first rows without a sort.
    conditions << QStringLiteral(" data_wyc_mas is NULL ");
    rdListaMaszyn->RequeryOrTell(keepPosition ? 0 : -1);
}

void TListaMaszynForm::sbOKClick() {
    // Execute gives the list its four entries. If the handler runs without it, the list is still
    // empty, and writing to index 3 would be out of range.
    if (m_result.size() < 4)
        m_result = {QString(), QString(), QString(), QStringLiteral("CANCEL")};
    // A closed or empty data set has no current row, so the answer is "CANCEL" although the user
    // confirmed.
    if (!qListaMaszyn->Active() || qListaMaszyn->IsEmpty()) {
        m_result[3] = QStringLiteral("CANCEL");
    } else {
        m_result[0] = qListaMaszyn->FieldText(QStringLiteral("id_mas"));
        m_result[1] = qListaMaszyn->FieldText(QStringLiteral("nazwa_mas"));
        m_result[2] = qListaMaszyn->FieldText(QStringLiteral("opis_mas"));
        m_result[3] = QStringLiteral("OK");
    }
    done(QDialog::Accepted);
}

void TListaMaszynForm::sbAnulujClick() {
    if (m_result.size() < 4)
        m_result = {QString(), QString(), QString(), QStringLiteral("CANCEL")};
    m_result[3] = QStringLiteral("CANCEL");
    done(-1);
}

void TListaMaszynForm::keyPressEvent(QKeyEvent* event) {
    // Enter in the search box searches; elsewhere it takes the current row.
    if (xeditSzukaj->hasFocus() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // A search from the box starts without keeping the old position. The return stops the key
        // here; further on it would take the current row and close the window.
        ApplyFilter(false);
        return;
    }
    // Keys that confirm or cancel run the same handlers as the buttons, so m_result is filled the
    // same way. What is not handled goes to QDialog.
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }))
        QDialog::keyPressEvent(event);
}
