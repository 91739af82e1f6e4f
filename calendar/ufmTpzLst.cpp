/*
 * Sets up the list of event types on the generic list and holds the checks that guard their
 * deletion. Adding and editing open the editor frame, while the delete button goes through
 * sbUsunClick, which checks the right, asks the user and hands over to DeleteTaskType. That
 * function neither asks nor checks the right, so another caller has to do both first.
 */
#include "calendar/ufmTpzLst.h"

#include <QPainter>

#include "calendar/ufmKalendarzView.h"
#include "calendar/ufrTpzEdc.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "core/uLogAppGrid.h"
#include "framework/uInterface.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"

namespace calendar {

namespace {

// Reads a yes/no column that arrives as text. Anything but these three forms, empty text included,
// counts as no.
bool readsTrue(const QString& text) {
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("-1") || t == QLatin1String("1") || t == QLatin1String("true");
}

}  // namespace

TfmTpzLst::TfmTpzLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmTpzLst"));
    TableName = QStringLiteral("TYPY_ZADAN");
    // Types are the calendar's data: changing them takes its change right.
    RightsLetter = QStringLiteral("K");
    KeyField = QStringLiteral("id_tpz");
    SetView(QStringLiteral("typy_zadan"), QStringLiteral("id_tpz"));
    AddColumn(QStringLiteral("nazwa_tpz"), QStringLiteral("Nazwa typu zadania"), 282);
    AddColumn(QStringLiteral("kolor_tpz"), QStringLiteral("Kolor w kalendarzu"), 117);
    SetSortField(QStringLiteral("nazwa_tpz"));
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget* button : {static_cast<QWidget*>(sbKlonuj), static_cast<QWidget*>(sbDrukujMaszyny),
                            static_cast<QWidget*>(sbDrukujMaszynaRep),
                            static_cast<QWidget*>(sbExcel), static_cast<QWidget*>(sbKolumny)})
        button->hide();
    ReplaceCommand(ListCommand::Delete, &TfmTpzLst::sbUsunClick);
    // The colour column shows a swatch of the colour instead of its number.
    dbMain->SetOnDrawColumnCell([this](QPainter& painter, const QRect& rect, int recNo, int column,
                                       const platform::grid::TGridDrawState& state) {
        // The shared painting runs first for every column; only the colour column is then painted
        // over.
        core::PaintGridCell(*dbMain, painter, rect, recNo, column, state);
        if (dbMain->ColumnFieldName(column).compare(QLatin1String("kolor_tpz"),
                                                    Qt::CaseInsensitive) != 0)
            return;
        // Text that is empty or not a number gives 0, which shows as black.
        const int value = dbMain->FieldText(recNo, QStringLiteral("kolor_tpz")).trimmed().toInt();
        painter.fillRect(rect, ColorFromWindows(value));
        // An outline drawn on the full rectangle would run one pixel past its right and bottom
        // edges, hence the -1.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    });
}

// The id "0" stands for a type not stored yet; EditItem passes the real key to the same editor.
int TfmTpzLst::AddItem() {
    core::TStringMap map;
    return Interface::EdcSimple<TfrTpzEdc>(QStringLiteral("0"), &map, this);
}

int TfmTpzLst::EditItem(int id) {
    core::TStringMap map;
    return Interface::EdcSimple<TfrTpzEdc>(QString::number(id), &map, this);
}

void TfmTpzLst::sbUsunClick() {
    const int id = CurrentId();
    // No current row or no right to change ends the command before the question appears.
    if (id <= 0 || !CanModify())
        return;
    if (core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy usunąć wybrany typ zadania?")) !=
        core::AlertYes)
        return;
    // Checked after the answer, since the row may have gone while the question was open.
    if (RowStillOnFile(id))
        DeleteTaskType(QString::number(id));
    // Runs even when nothing was deleted, so the list shows the table as it now is.
    RefreshList(0);
}

int DeleteTaskType(const QString& id) {
    // The id is joined into the text of three statements below, so this check has to stay ahead of
    // them.
    if (core::IsPositiveId(id) != 1)
        return -1;
    core::TStringMap row;
    // A type that is not found and a read that failed both end here, with nothing deleted.
    if (core::SelectToMap(&row, QStringLiteral("select * from typy_zadan where id_tpz = ") + id +
                                    QStringLiteral(" ")) != 1)
        return -1;
    if (readsTrue(core::PeekMapValue(&row, QStringLiteral("SYS_TPZ")))) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral(" Wybrano rekord systemowy, którego nie można usunąć! "));
        return -1;
    }
    // Events of a deleted type would drop out of the calendar's counts unseen.
    // Not counted (told by SelectToMap) is no type without events.
    core::TStringMap used;
    const int counted = core::SelectToMap(&used, QStringLiteral("select count(*) as ile from "
                                                                "zadania where id_tpz_zad = ") +
                                                     id + QStringLiteral(" "));
    if (counted < 0)
        return -1;
    // A count yields one row even when no event uses the type: 0 goes on to the delete, 3 is
    // refused.
    if (counted == 1 && core::PeekMapValue(&used, QStringLiteral("ILE")).toInt() > 0) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie można usunąć rekordu, ponieważ jest "
                                                         "powiązany z rekordami w innej tabeli."));
        return -1;
    }
    // Must be created before the delete runs, because it is asked afterwards about that failure.
    const core::DatabaseFailureMark failures;
    const int deleted = core::RunSql(QStringLiteral(" delete from typy_zadan where id_tpz = ") +
                                     id + QStringLiteral(" "));
    // A delete the database refused is told by its cause.
    if (deleted < 0)
        failures.tell();
    return deleted;
}

}  // namespace calendar
