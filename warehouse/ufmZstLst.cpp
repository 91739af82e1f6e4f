/*
 * Maintains the statuses of a single field, whose number is read once from the parameters and kept
 * in m_level. That number narrows what the list reads and is handed to the editor for a new row.
 * Editing and deleting go by the row's id alone.
 */
#include "warehouse/ufmZstLst.h"

#include <QFrame>
#include <QLabel>

#include "core/uLogApp.h"
#include "framework/uInterface.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/ufrZstEdc.h"

namespace warehouse {

TfmZstLst::TfmZstLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmZstLst"));
    TableName = QStringLiteral("ZAMOWIENIA_STATUSY");
    KeyField = QStringLiteral("ID_ZST");
    // The value is later joined to the SQL without quotes, so it passes through SqlId first and
    // m_level is used from there on.
    m_level = core::SqlId(core::PeekMapValue(params, QStringLiteral("NUMER_ZST")));
    UseNewGrid();
    SetView(QStringLiteral("zamowienia_statusy"), QStringLiteral("id_zst"));
    // The id column stays in the grid for the key but is hidden, and the next call keeps it out of
    // the columns the user can customize.
    tvMain->SetColumnVisible(AddColumn(QStringLiteral("ID_ZST"), QStringLiteral("ID")), false);
    SetColumnCustomizable(QStringLiteral("ID_ZST"), false);
    AddColumn(QStringLiteral("KOD_ZST"), QStringLiteral("Kod"), 160);
    AddColumn(QStringLiteral("OPIS_ZST"), QStringLiteral("Opis"), 360);
    SetSortField(QStringLiteral("KOD_ZST"));
    paTitle->setText(QStringLiteral("Statusy zamówień"));
    for (QWidget* hidden :
         {static_cast<QWidget*>(edFiltr), static_cast<QWidget*>(cbFiltr),
          static_cast<QWidget*>(laFilter), static_cast<QWidget*>(sbPokazWszystko),
          static_cast<QWidget*>(sbKlonuj), static_cast<QWidget*>(lbKlonuj),
          static_cast<QWidget*>(sbDrukujMaszyny), static_cast<QWidget*>(sbDrukujMaszynaRep),
          static_cast<QWidget*>(sbExcel), static_cast<QWidget*>(sbKolumny)})
        hidden->hide();
}

// With m_level "2" the condition is " NUMER_ZST = 2 "; with an empty one it is " NUMER_ZST = 0 ".
void TfmZstLst::FillAddConditions(int, QStringList& addConditions) {
    // Without a field number the list shows nothing rather than every field's statuses.
    addConditions << QStringLiteral(" NUMER_ZST = ") +
                         (m_level.isEmpty() ? QStringLiteral("0") : m_level) + QStringLiteral(" ");
}

int TfmZstLst::AddItem() {
    // A status needs a field to belong to, so without a number the editor is not opened and 0 is
    // returned.
    if (m_level.isEmpty())
        return 0;
    core::TStringMap map{{QStringLiteral("_@VAL#NUMER_ZST"), m_level}};
    return Interface::EdcSimple<TfrZstEdc>(QStringLiteral("0"), &map, this);
}

int TfmZstLst::EditItem(int id) {
    // The map stays empty because a stored status already has its field number.
    core::TStringMap map;
    return Interface::EdcSimple<TfrZstEdc>(QString::number(id), &map, this);
}

int TfmZstLst::DeleteItem(int id) {
    return core::DeleteRecord(QStringLiteral("ZAMOWIENIA_STATUSY"), QStringLiteral("ID_ZST"),
                              QString::number(id), true);
}

}  // namespace warehouse
