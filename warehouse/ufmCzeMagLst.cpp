/*
 * Shows stock per part and warehouse and lets the user change the parts behind it. The constructor
 * sets up view, columns, machine box and commands; AfterInit then fits the columns and hands a
 * wanted window width back through Params. What the list shows is decided in FillAddConditions,
 * which reads ckMas and m_machine, so a click on the box only has to read the list again. The add,
 * edit and delete handlers check the right themselves and end by refreshing the list.
 */
#include "warehouse/ufmCzeMagLst.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>

#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "core/uLogAppGrid.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "platform/controls/XComboBox.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/uMagStan.h"
#include "warehouse/ufrCzeEdc.h"

namespace warehouse {

TfmCzeMagLst::TfmCzeMagLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmCzeMagLst"));
    TableName = QStringLiteral("MAGAZYNY");
    KeyField = QStringLiteral("ID_CZE");
    RightsLetter = QStringLiteral("G");
    SetView(QStringLiteral("qCzeMgzRezStany "), QStringLiteral("id_cze"));
    // The rows of one part tie on id_cze, one for each warehouse, so the warehouse decides their
    // order.
    rdMain->SetSecondOrderField(QStringLiteral("id_mgz"));
    // A part shows once per warehouse.
    rdMain->SetRowKey({QStringLiteral("id_cze"), QStringLiteral("ID_MGZ")});
    dbMain->SetUniqueName(QStringLiteral("MgzCzesciStany"));
    // The figures narrow, so that what can be issued shows beside the names.
    const struct {
        const char* field;
        const char* title;
        int width;
    } columns[] = {{"NAZWA_MGZ", "Magazyn", 110},          {"kod_cze", "Kod części", 110},
                   {"nazwa_cze", "Nazwa części", 110},     {"stan", "Stan", 60},
                   {"zarezerwowano", "Zarezerwowano", 60}, {"dostepnych", "Dostępnych", 60},
                   {"jednostka_cze", "Jednostka", 60},     {"nr_kat_cze", "Nr Kat. Części", 110},
                   {"dod_cze1", "dod_cze1", 110},          {"dod_cze2", "dod_cze2", 110}};
    // The titles hold Polish letters and are decoded as UTF-8; the field names are plain ASCII,
    // for which Latin-1 is enough.
    for (const auto& column : columns)
        AddColumn(QLatin1String(column.field), QString::fromUtf8(column.title), column.width);
    // Comes after the columns are added, since it retitles dod_cze1 and dod_cze2, which have only
    // their field names as titles until then.
    core::SetExtraFieldTitles(dbMain);
    SetSortField(QStringLiteral("id_mgz"));
    for (QWidget* hidden : {static_cast<QWidget*>(sbKlonuj), static_cast<QWidget*>(sbDrukujMaszyny),
                            static_cast<QWidget*>(sbExcel)})
        hidden->hide();

    // The machine box, only for a machine given as a number above 0.
    const QString machine = core::PeekMapValue(params, QStringLiteral("ID_MAS")).trimmed();
    // Created even when no machine is given, because FillAddConditions asks it without a null
    // check. Hidden and unticked, it adds no condition.
    ckMas = new QCheckBox(paFilters);
    ckMas->setObjectName(QStringLiteral("ckMas"));
    ckMas->hide();
    // Goes in before the layout's last item, which keeps its place at the end: with three items
    // the box gets index 2.
    paFiltersLayout->insertWidget(paFiltersLayout->count() - 1, ckMas);
    // Anything but a positive number leaves m_machine at "0" and the box hidden, so only a checked
    // number reaches the SQL text.
    if (core::IsPositiveId(machine) == 1) {
        m_machine = core::SqlId(machine);
        ckMas->setText(QStringLiteral(" Tylko częsci pasujące do urządzenia: ") +
                       core::SelectField(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"),
                                         m_machine, QStringLiteral(" KOD_MAS ")));
        ckMas->show();
        laFilter->hide();
        paFilters->show();
    }
    core::Connect(ckMas, &QAbstractButton::clicked, this, [this] { ckMasClick(); });
    ReplaceCommand(ListCommand::Add, &TfmCzeMagLst::sbDodajClick);
    ReplaceCommand(ListCommand::Edit, &TfmCzeMagLst::sbEdytujClick);
    ReplaceCommand(ListCommand::Delete, &TfmCzeMagLst::sbUsunClick);
}

// Runs on the finished grid: the columns must be fitted first, because the width worked out below
// is the sum of their fitted widths.
int TfmCzeMagLst::AfterInit() {
    // The search starts on the part's code.
    if (cbFiltr->count() > 1)
        cbFiltr->setCurrentIndex(1);
    // Warehouse and part names shown whole, and the pick window wide enough for the columns
    // (the screen bounds it).
    core::FitColumnsToTexts(dbMain);
    // The row header counts only while it is visible, and hidden columns not at all. Visible
    // columns of 110, 110 and 60 with no row header give 280; a frame of 1 on both sides, a scroll
    // bar of 17 and the spare 8 make it 307.
    int wanted = dbMain->verticalHeader()->isVisible() ? dbMain->verticalHeader()->width() : 0;
    for (int column = 0; column < dbMain->ColumnCount(); ++column)
        if (dbMain->ColumnVisible(column))
            wanted += dbMain->ColumnWidth(column);
    const int frame = 2 * dbMain->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // An opener that passed no map gets no width.
    if (Params)
        (*Params)[QStringLiteral("_@SZEROKOSC#")] = QString::number(wanted + frame + 8);
    return 1;
}

// Rows of inactive warehouses are left out whatever the box says. With the box ticked for machine
// 15, the part must also be among the ID_CZE_M2C values that MAS2CZE holds for ID_MAS_M2C = 15.
void TfmCzeMagLst::FillAddConditions(int, QStringList& addConditions) {
    addConditions << QStringLiteral(" aktywny_mgz = true ");
    if (ckMas->isChecked())
        addConditions << QStringLiteral(
                             " ID_CZE IN ( SELECT ID_CZE_M2C FROM MAS2CZE WHERE ID_MAS_M2C = ") +
                             m_machine + QStringLiteral(" ) ");
}

void TfmCzeMagLst::ckMasClick() {
    RefreshList(0);
}

// The key "0" stands for a part not on file yet. A result of 0 or less leaves the list as it is,
// without another read.
void TfmCzeMagLst::sbDodajClick() {
    if (!CanModify())
        return;
    const int id = Interface::EdcSimple<TfrCzeEdc>(QStringLiteral("0"), nullptr, this);
    if (id > 0)
        RefreshList(id);
}

void TfmCzeMagLst::sbEdytujClick() {
    const int current = CurrentId();
    if (current <= 0 || !CanModify())
        return;
    const int id = Interface::EdcSimple<TfrCzeEdc>(QString::number(current), nullptr, this);
    if (id > 0)
        RefreshList(id);
}

// Deleting needs the change right like adding and editing: the list is open to anyone from
// the main menu.
void TfmCzeMagLst::sbUsunClick() {
    // Taken once, so that the checks, the question and the deletion concern the same part even if
    // the current row changes meanwhile.
    const int current = CurrentId();
    if (current <= 0 || !CanModify())
        return;
    const QString id = QString::number(current);
    // Stands before the question, so that the user is not asked to confirm a deletion that would
    // then be refused.
    if (!CheckPartHasNoReceiptItems(id, QStringLiteral("Nie można usunąć wybranej pozycji! "
                                                       "Część powiązana z dokumentami "
                                                       "przyjęcia/wydania!")))
        return;
    if (core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy usunąć wybraną część?")) ==
        core::AlertNo)
        return;
    // The part may have been deleted elsewhere while the question was open. The list is read again
    // either way, with 0 because the row is not there to return to.
    if (RowStillOnFile(current))
        DeletePart(id);
    RefreshList(0);
}

}  // namespace warehouse
