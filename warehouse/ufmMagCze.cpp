/*
 * Runs the part commands of the frame: adding, editing, deleting, copying and printing parts, and
 * linking them to machines. Two lists feed these commands, the stock list behind qMag and the
 * parts tab's list in Czesci, while Mas holds the machine links. Commands that change data ask for
 * the warehouse right before they open an editor or a question, and afterwards they read the
 * affected list again. Printing asks for no right and only needs a part to print.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <tuple>

#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/UserSession.h"
#include "core/WidokKolumnFormUnit.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "core/uLogAppText.h"
#include "framework/DBDetails.h"
#include "framework/DrawnTabs.h"
#include "framework/FormInput.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "machines/MaszynyFrameServices.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"
#include "warehouse/WarehouseModuleSql.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uMagStan.h"
#include "warehouse/ufmLklLst.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrCzeEdc.h"
#include "warehouse/ufrCzeKodKresPrn.h"
#include "warehouse/ufrCzePrint.h"
#include "warehouse/ufrMgzEdc.h"

// The commands of the warehouse frame on parts: the stock list's and the parts tab's,
// their prints and the machines a part is linked to.

namespace warehouse {

// Active is tested first, so a query that is not open counts as having no rows.
bool TfmMag::stockHasRows() const {
    return qMag->Active() && !qMag->IsEmpty();
}

// Opens the part editor on id "0", as adding does, but with the source part's fields as starting
// values. The code is not copied: GetNextPartCode supplies a new one. Returns the editor's result,
// or -1 when the id is not positive or the source row cannot be read.
int TfmMag::ClonePart(int partId) {
    core::TStringMap source;
    if (partId <= 0 || ReadPartRow(partId, &source) < 1)
        return -1;
    core::TStringMap params{{QStringLiteral("_@VAL#KOD_CZE"), GetNextPartCode()}};
    for (const char* field :
         {"NAZWA_CZE", "KOD_KRESKOWY", "ID_CZT_CZE", "STAN_MIN_CZE", "JEDNOSTKA_CZE", "NR_KAT_CZE",
          "FK_KNT", "ID_DOSKNT_CZE", "DOD_CZE1", "DOD_CZE2", "OPIS_CZE"})
        params[QStringLiteral("_@VAL#") + QLatin1String(field)] =
            core::PeekMapValue(&source, QLatin1String(field));
    return Interface::EdcSimple<TfrCzeEdc>(QStringLiteral("0"), &params, nullptr);
}

void TfmMag::sbDodajCzescClick() {
    if (!checkWarehouseRight())
        return;
    const int id = Interface::EdcSimple<TfrCzeEdc>(QStringLiteral("0"), nullptr, this);
    if (id <= 0)
        return;
    ReadListsAgain({{qMag, [this] { rdMag->Refresh(true); }},
                    {Czesci.query, [this, id] { Czesci.rd->Requery(id); }}});
}

void TfmMag::sbEdytujCzescClick() {
    if (!hasRows(Czesci) || !checkWarehouseRight())
        return;
    const QString id = Czesci.query->FieldText(QStringLiteral("id_cze"));
    if (Interface::EdcSimple<TfrCzeEdc>(id, nullptr, this) <= 0)
        return;
    ReadListsAgain({{qMag, [this] { rdMag->Refresh(true); }},
                    {Czesci.query, [this] { Czesci.rd->Refresh(true); }}});
}

void TfmMag::sbUsunCzescClick() {
    if (!hasRows(Czesci) || !checkWarehouseRight())
        return;
    // The current row is tested before the question is asked; a refusal here ends the command with
    // nothing deleted.
    if (!CheckPartHasNoReceiptItems(Czesci.query->FieldText(QStringLiteral("id_cze")),
                                    QStringLiteral("Nie można usunąć wybranej pozycji! "
                                                   "Część powiązana z dokumentami "
                                                   "przyjęcia/wydania!")))
        return;
    // The marked rows only: with none marked nothing is deleted. Each part is checked again
    // by DeletePart; a refusal does not stop the others.
    if (!DeleteMarkedRows(
            Czesci.rd, QStringLiteral("id_cze"),
            QStringLiteral(" Czy na pewno chcesz usunąć wybraną(e) część(ci)?"),
            [](const QString& id) {
                const QString key = core::SqlId(id);
                // An id for which SqlId gives an empty string is skipped, so DeletePart gets no
                // empty key.
                if (!key.isEmpty())
                    DeletePart(key);
            },
            Czesci.grid))
        return;
    ReadListsAgain({{qMag, [this] { rdMag->Refresh(true); }},
                    {Czesci.query, [this] { Czesci.rd->Refresh(true); }}});
}

void TfmMag::sbKlonujClick() {
    if (!hasRows(Czesci) || !checkWarehouseRight())
        return;
    const int id = ClonePart(Czesci.query->FieldText(QStringLiteral("id_cze")).toInt());
    Czesci.rd->Requery(id);
}

void TfmMag::sbKodKresDrukujClick() {
    if (!hasRows(Czesci))
        return;
    // The marked rows decide which labels are printed. With none marked the current row stands in:
    // if SqlId gives 17, the condition becomes " ID_CZE IN ( 17 ) ".
    QString condition = core::GridSelectionInList(Czesci.grid, QStringLiteral("ID_CZE"));
    if (condition.trimmed().isEmpty()) {
        const QString current = core::SqlId(Czesci.query->FieldText(QStringLiteral("id_cze")));
        if (current.isEmpty())
            return;
        condition = QStringLiteral(" ID_CZE IN ( ") + current + QStringLiteral(" ) ");
    }
    TfrCzeKodKresPrn labels(this);
    labels.ShowLabels(condition);
}

void TfmMag::sbDrukujClick() {
    if (!hasRows(Czesci))
        return;
    QStringList ids;
    // Without a selected id no report opens; there is no fallback to the current row like the one
    // for the labels.
    if (core::GetGridSelection(Czesci.grid, QStringLiteral("id_cze"), &ids) < 1 || ids.isEmpty())
        return;
    TfrCzePrint cards(ids, this);
    cards.ShowReport();
}

// Also serves as the stock list's edit action, set in buildUpperHalf, so "editing" a stock row
// prints the cards of the selected parts.
void TfmMag::dbgMagDblClick() {
    QStringList ids;
    if (!stockHasRows() || core::GetGridSelection(dbgMag, QStringLiteral("id_cze"), &ids) < 1 ||
        ids.isEmpty())
        return;
    TfrCzePrint cards(ids, this);
    cards.ShowReport();
}

void TfmMag::sbDodajMasClick() {
    if (!stockHasRows() || !checkWarehouseRight())
        return;
    // The part comes from the stock list, because the machines tab shows the links of the current
    // stock row.
    const QString part = core::SqlId(qMag->FieldText(QStringLiteral("id_cze")));
    core::TStringMap map;
    if (part.isEmpty() || PickMachine(&map, this) < 1)
        return;
    const int link =
        machines::LinkPartToMachine(part, core::PeekMapValue(&map, QStringLiteral("ID_MAS")));
    // A positive result is used as the new link's id and the list is placed on it. Zero or less is
    // reported as a link that already exists.
    if (link > 0) {
        RefreshAndLocate(Mas.rd, QString::number(link));
        return;
    }
    core::ShowAlert(core::AlertWarning,
                    QStringLiteral(" Powiązanie wybranej części z maszyną już istnieje !"));
}

void TfmMag::sbUsunMasClick() {
    if (!hasRows(Mas) || !checkWarehouseRight())
        return;
    // ID_M2C is taken before the question, and the unlinking uses this held value.
    TakenRows link = TakenRows::Current(Mas.rd, {QStringLiteral("ID_M2C")});
    if (!link.Ask(QStringLiteral("Czy usunąć wybraną pozycję?")))
        return;
    if (link.KeepOnFile())
        machines::UnlinkPartFromMachine(link.value(QStringLiteral("ID_M2C")));
    // Reached also when KeepOnFile refuses and nothing was unlinked, so the list is read again in
    // both cases.
    Mas.rd->Refresh(false);
}

void TfmMag::dbRezKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    // Reservations are made and changed from repairs and inspections.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Insert ||
        key == Qt::Key_Delete)
        return;
    core::GridSelectionKeyUp(key, modifiers, Rez.grid);
}

}  // namespace warehouse
