/*
 * Sets up the pick list of inspection types and routes its adding, editing and deleting. Adding
 * and editing open the same editor, with id 0 standing for a new type. A delete goes from the
 * handler, which asks the user and looks the row up again, to a free function that guards the
 * lowest id and runs the statement.
 */
#include "inspections/ufmTprLst.h"

#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "framework/SlownikiEdc.h"
#include "framework/uInterface.h"
#include "platform/ui/FlatButton.h"

namespace inspections {

TfmTprLst::TfmTprLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmTprLst"));
    TableName = QStringLiteral("QTYPPRZEGLADU");
    KeyField = QStringLiteral("id_tprz");
    SetView(QStringLiteral("qTypPrzegladu"), QStringLiteral("id_tprz"));
    AddColumn(QStringLiteral("nazwa_tprz"), QStringLiteral("Nazwa"), 200);
    AddColumn(QStringLiteral("ile_okresow_tpr"), QStringLiteral("Domyślny okres"), 100);
    AddColumn(QStringLiteral("okres_text"), QStringLiteral("Jednostka"), 90);
    AddColumn(QStringLiteral("powtorzen_tpr"), QStringLiteral("Ilość powtórzeń"), 100);
    AddColumn(QStringLiteral("opis_tprz"), QStringLiteral("Opis"), 250);
    SetSortField(QStringLiteral("nazwa_tprz"));
    // These buttons are not offered here; the casts give the braced list one element type.
    for (QWidget* button : {static_cast<QWidget*>(sbKlonuj), static_cast<QWidget*>(sbDrukujMaszyny),
                            static_cast<QWidget*>(sbDrukujMaszynaRep),
                            static_cast<QWidget*>(sbExcel), static_cast<QWidget*>(sbKolumny)})
        button->hide();
    // Points the list's Delete command at this class's handler, so that a delete passes its
    // question and the checks of DeleteInspectionType.
    ReplaceCommand(ListCommand::Delete, &TfmTprLst::sbUsunClick);
}

int TfmTprLst::AddItem() {
    core::TStringMap map;
    return Interface::EdcSimple<TfrTprEdc>(QStringLiteral("0"), &map, this);
}

int TfmTprLst::EditItem(int id) {
    core::TStringMap map;
    return Interface::EdcSimple<TfrTprEdc>(QString::number(id), &map, this);
}

void TfmTprLst::sbUsunClick() {
    const int id = CurrentId();
    if (id <= 0)
        return;
    if (core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy usunąć wybrany typ przeglądu?")) !=
        core::AlertYes)
        return;
    // The row may have gone while the question was open. The list is refreshed in either case,
    // also after a refused delete.
    if (RowStillOnFile(id))
        DeleteInspectionType(QString::number(id));
    RefreshList(-1);
}

int DeleteInspectionType(const QString& typeId) {
    // The id is joined into the SQL text below, so only a positive one may go further.
    if (core::IsPositiveId(typeId) != 1)
        return 0;
    if (core::IsMinId(QStringLiteral("TYPPRZEGLADU"), QStringLiteral("ID_TPRZ"), typeId) != 0)
        return 0;
    // A database that refused the delete is told by its cause, not as a link.
    const core::DatabaseFailureMark failures;
    const int result = core::RunSql(QStringLiteral(" delete from typprzegladu where id_tprz = ") +
                                    typeId + QStringLiteral(" "));
    // A negative result is a refusal; the message about linked records appears only when tell()
    // has not reported a cause.
    if (result < 0 && !failures.tell())
        core::ShowAlert(core::AlertInfo,
                        QStringLiteral("Nie można usunąć rekordu, ponieważ jest powiązany z "
                                       "rekordami w innej tabeli."));
    return result;
}

}  // namespace inspections
