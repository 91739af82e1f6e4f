/*
 * Sets up the framework list to show the history view and puts its own delete in place of the
 * standard one. Rows are read from qHistoria but removed from the table HISTORIA, with id as the
 * key in both. One confirmed delete walks through the marked rows, then the list is read again.
 */
#include "admin/TfmHstLst.h"

#include <QLabel>

#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "core/uLogAppGrid.h"
#include "framework/FramePieces.h"
#include "platform/controls/XComboBox.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"

TfmHstLst::TfmHstLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TFMHSTLST"));
    TableName = QStringLiteral("HISTORIA");
    KeyField = QStringLiteral("ID");
    SetView(QStringLiteral("qHistoria"), QStringLiteral("id"));
    AddColumn(QStringLiteral("login_uzy"), QStringLiteral("Użytkownik"), 100);
    AddColumn(QStringLiteral("data"), QStringLiteral("Data"), 150);
    AddColumn(QStringLiteral("akcja_txt"), QStringLiteral("Akcja"), 100);
    AddColumn(QStringLiteral("kod"), QStringLiteral("Kod"), 120);
    AddColumn(QStringLiteral("modul_txt"), QStringLiteral("Moduł"), 146);
    SetSortField(QStringLiteral("data"), false);
    // sbUsunClick deletes whatever is marked, so several rows can go with one question.
    SetMultiSelect(true);
    for (QWidget* w : {static_cast<QWidget*>(sbDodaj), static_cast<QWidget*>(sbEdytuj),
                       static_cast<QWidget*>(sbKlonuj), static_cast<QWidget*>(sbDrukujMaszyny),
                       static_cast<QWidget*>(sbDrukujMaszynaRep), static_cast<QWidget*>(sbExcel),
                       static_cast<QWidget*>(sbKolumny), static_cast<QWidget*>(paTitle),
                       static_cast<QWidget*>(laFilter), static_cast<QWidget*>(lbKlonuj)})
        w->hide();
    // The delete buttons and key run this list's delete of the selected rows.
    ReplaceCommand(ListCommand::Delete, &TfmHstLst::sbUsunClick);
}

void TfmHstLst::sbUsunClick() {
    // With the list closed or empty there is nothing to ask about, so no question appears.
    if (!qMain || !qMain->Active() || qMain->IsEmpty())
        return;
    // A delete the database refused is told by its cause, and stops the others.
    if (DeleteMarkedRows(
            rdMain, QStringLiteral("ID"), QStringLiteral("Czy usunąć zaznaczone rekordy?"),
            [](const QString& id) {
                // The id goes into the SQL text only as a parsed number: " 17 " becomes 17, while
                // text that does not parse runs no statement.
                bool ok = false;
                const qlonglong key = id.trimmed().toLongLong(&ok);
                // Created before the statement runs, so that a result other than 1 can be told by
                // the failure that came after this point.
                const core::DatabaseFailureMark failures;
                if (ok && core::RunSql(QStringLiteral(" DELETE FROM HISTORIA WHERE id = ") +
                                       QString::number(key) + QStringLiteral(" ")) != 1)
                    failures.tell();
            },
            dbMain))
        RefreshList(0);
}
