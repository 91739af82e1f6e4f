/*
 * Shows the machine groups as a searchable list and hands the picked one back as a list of texts.
 * The constructor builds the window, fills the search fields from the grid and makes the first
 * query. Adding and editing go through TfrGrupaMaszyny, deleting runs its own statement, and the
 * list is read again afterwards. sbOKClick and sbAnulujClick write m_result before they close the
 * dialog, and Execute returns it without looking at the modal result.
 */
#include "machines/ufrListaGrupaMaszyny.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "framework/FormInput.h"
#include "framework/PickDialog.h"
#include "framework/TakenRows.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "machines/MachineForms.h"
#include "machines/MaszynyFrameServices.h"
#include "machines/ufrGrupaMaszyny.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/ModalSeam.h"

namespace {

const QString kNoGroup = QStringLiteral("(brak)");
const QString kCannotDelete = QStringLiteral(
    "Nie mogę usunąć wskazanej pozycji!\nPozycja jest powiązana z innymi wpisami w bazie "
    "danych.");

}  // namespace

TfrListaGrupaMaszyny::TfrListaGrupaMaszyny(QWidget* owner) : QDialog(owner) {
    QVBoxLayout* layout =
        NewPickWindow(this, "TfrListaGrupaMaszyny", QStringLiteral("Lista Grup"), /*spacing=*/0);
    // Slots 0 to 12 start blank and 13 starts as "CANCEL", so later code can write by index and a
    // window closed before a choice still answers as cancelled.
    for (int i = 0; i < 13; ++i)
        m_result << QString();
    m_result << QStringLiteral("CANCEL");

    lblHeader = machines::headerLabel(QStringLiteral("Wybierz Grupę"), this);
    layout->addWidget(lblHeader);
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("pnlAction"));
    machines::paintPanel(bar, 14005919);
    auto* tools = new QHBoxLayout(bar);
    tools->setContentsMargins(4, 2, 4, 2);
    PickSearchRow look;
    look.stretchText = false;
    AddPickSearch(this, bar, tools, look);
    sbDodaj = machines::toolButton(bar, QStringLiteral("sbDodaj"), QStringLiteral("Dodaj"),
                                   QStyle::SP_FileDialogNewFolder);
    sbEdytuj = machines::toolButton(bar, QStringLiteral("sbEdytuj"), QStringLiteral("Edytuj"),
                                    QStyle::SP_FileDialogDetailedView);
    sbUsun = machines::toolButton(bar, QStringLiteral("sbUsun"), QStringLiteral("Usuń"),
                                  QStyle::SP_TrashIcon);
    for (QWidget* w : {static_cast<QWidget*>(sbDodaj), static_cast<QWidget*>(sbEdytuj),
                       static_cast<QWidget*>(sbUsun)})
        tools->addWidget(w);
    tools->addStretch(1);
    layout->addWidget(bar);

    PickListSpec spec("qListaGrupaMaszyny", "id_gru", nullptr, "rd");
    spec.gridName = "grid";
    // These two columns are what the clerk sees; sbOKClick also reads id_gru and cecha1_gru to
    // cecha10_gru, so the query behind the list must bring them too.
    spec.columns = {{"nazwa_gru", "Nazwa", 200}, {"opis_gru", "Opis", 300}};
    spec.singleRow = false;
    spec.paintCells = true;
    spec.search.specialChars = QStringLiteral("[]%-_^");
    NewPickList(this, spec, xcbSzukaj, xeditSzukaj, grid, qListaGrupaMaszyny, rd);
    rd->SetSecondOrderField(QStringLiteral("nazwa_gru"));
    layout->addWidget(grid, 1);
    layout->addWidget(machines::okCancelBar(this, sbOK, sbAnuluj, QStringLiteral("&Wybierz")));

    ConnectPickDialog(this, grid, [this] { requery(); }, {rd, [this](bool) { requery(); }});
    core::Connect(sbDodaj, &QAbstractButton::clicked, this, &TfrListaGrupaMaszyny::sbDodajClick);
    core::Connect(sbEdytuj, &QAbstractButton::clicked, this, &TfrListaGrupaMaszyny::sbEdytujClick);
    core::Connect(sbUsun, &QAbstractButton::clicked, this, &TfrListaGrupaMaszyny::sbUsunClick);

    // The search boxes are settled before the first requery: the field list is filled from the
    // grid, then a field is selected in it.
    xeditSzukaj->clear();
    xcbSzukaj->FillFromGrid(grid, true);
    SelectFirstSearchField(xcbSzukaj);
    requery();
    resize(600, 420);
}

QStringList TfrListaGrupaMaszyny::Execute() {
    platform::ui::centerWindow(this);
    platform::ui::ShowModal(this);
    return m_result;
}

void TfrListaGrupaMaszyny::requery() {
    rd->RequeryOrTell(-1);
}

// Without an active, filled list there is no row to answer with, so OK ends as a cancel.
void TfrListaGrupaMaszyny::sbOKClick() {
    if (!qListaGrupaMaszyny->Active() || qListaGrupaMaszyny->IsEmpty()) {
        m_result[13] = QStringLiteral("CANCEL");
        reject();
        return;
    }
    m_result[0] = qListaGrupaMaszyny->FieldText(QStringLiteral("id_gru"));
    m_result[1] = qListaGrupaMaszyny->FieldText(QStringLiteral("nazwa_gru"));
    m_result[2] = qListaGrupaMaszyny->FieldText(QStringLiteral("opis_gru"));
    // Feature i goes to slot 2 + i: cecha1_gru to 3 and cecha10_gru to 12, just below the status
    // in 13.
    for (int i = 1; i <= 10; ++i) {
        const QVariant name = qListaGrupaMaszyny->FieldValue(QStringLiteral("cecha%1_gru").arg(i));
        m_result[2 + i] = name.isNull() ? machines::DefaultFeatureName(i) : name.toString();
    }
    m_result[13] = QStringLiteral("OK");
    accept();
}

void TfrListaGrupaMaszyny::sbAnulujClick() {
    m_result[13] = QStringLiteral("CANCEL");
    reject();
}

// The inner block destroys the editor before the list is read again. Its result is not used, so
// the requery runs after a cancel as well.
void TfrListaGrupaMaszyny::sbDodajClick() {
    {
        TfrGrupaMaszyny editor;
        editor.Execute(QString());
    }
    requery();
}

void TfrListaGrupaMaszyny::sbEdytujClick() {
    if (!qListaGrupaMaszyny->Active() || qListaGrupaMaszyny->IsEmpty())
        return;
    const QString name = qListaGrupaMaszyny->FieldText(QStringLiteral("nazwa_gru"));
    if (name.compare(kNoGroup, Qt::CaseInsensitive) == 0)
        return;
    {
        TfrGrupaMaszyny editor;
        // SaveFailed also covers a name that exists already, for which the editor has shown its
        // own warning first; a cancel or an unread group passes without an alert here.
        if (editor.Execute(qListaGrupaMaszyny->FieldText(QStringLiteral("id_gru"))) ==
            TfrGrupaMaszyny::SaveFailed)
            core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę zapisać danych!"));
    }
    requery();
}

void TfrListaGrupaMaszyny::sbUsunClick() {
    if (!qListaGrupaMaszyny->Active() || qListaGrupaMaszyny->IsEmpty())
        return;
    // The row is taken before the question, and both the name shown and the id deleted come from
    // it rather than from a second look at the grid.
    TakenRows row = TakenRows::Current(rd, {QStringLiteral("nazwa_gru"), QStringLiteral("id_gru")});
    const QString name = row.value(QStringLiteral("nazwa_gru"));
    if (!row.Confirm(QStringLiteral("Czy na pewno chcesz usunąć:\n") + name + QStringLiteral("?")))
        return;
    if (name == kNoGroup || name == QStringLiteral("(BRAK)")) {
        core::ShowAlert(core::AlertError, kCannotDelete);
        return;
    }
    const QString id = core::SqlId(row.value(QStringLiteral("id_gru")));
    // Set before the delete, so that tell below can separate a database failure from a group that
    // is still in use.
    const core::DatabaseFailureMark failures;
    // An empty id skips the DELETE and ends in the messages below; the list is read again only
    // after a delete that worked.
    if (!id.isEmpty() &&
        core::DMMaszyny->DoDelete(QStringLiteral(" DELETE FROM grupa WHERE id_gru = ") + id +
                                  QStringLiteral(" "))) {
        requery();
        return;
    }
    // A database that refused the delete is told by its cause, not as a link.
    if (!failures.tell())
        core::ShowAlert(core::AlertError, kCannotDelete);
}
