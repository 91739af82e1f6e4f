#include "employees/PracownicyGui.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "core/MainFormServices.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "framework/DrawnTabs.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"

namespace employees {

QColor DialogColor() {
    return platform::ui::winColor(14005919);
}

QColor HeaderColor() {
    return platform::ui::winColor(12093025);
}

QColor BarColor() {
    return platform::ui::winColor(9988927);
}

QString NumberOr(const QString& text, const QString& fallback) {
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(number) : fallback;
}

QTabWidget* NewPageControl(QWidget* parent) {
    return NewDrawnPageControl(parent);
}

platform::grid::TXDBGrid* NewPickGrid(
    QWidget* parent, std::initializer_list<std::tuple<const char*, const char*, int>> columns) {
    auto* grid = new platform::grid::TXDBGrid(parent);
    grid->setObjectName(QStringLiteral("dbgLista"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const auto& [field, title, width] : columns)
        grid->AddColumn(QString::fromLatin1(field), QString::fromUtf8(title), width);
    grid->SetSortData(true);
    grid->SetFieldName(QString::fromLatin1(std::get<0>(*columns.begin())));
    grid->SetColumnNr(0);
    grid->SetAscendingSort(true);
    grid->SetFormatColumnTitles(true);
    grid->SetShowSortDirection(true);
    grid->SetOnDrawColumnCell([grid](QPainter& painter, const QRect& rect, int recNo, int column,
                                     const platform::grid::TGridDrawState& state) {
        core::PaintGridCell(*grid, painter, rect, recNo, column, state);
    });
    return grid;
}

platform::ui::TButtonBar* NewPickBar(QWidget* parent, platform::ui::TFlatButton** ok,
                                     platform::ui::TFlatButton** cancel) {
    auto* bar = new platform::ui::TButtonBar(BarColor(), 40, parent);
    *ok = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Wybierz"),
                         platform::ui::Icon(QStyle::SP_DialogApplyButton));
    *cancel = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                             platform::ui::Icon(QStyle::SP_DialogCancelButton));
    return bar;
}

void SetUpPickRefresh(TADORefreshData* rd, const QString& view, const QString& key,
                      TxDataSet* query, platform::grid::TXDBGrid* grid, TXComboBox* combo,
                      TXEdit* edit) {
    rd->SetViewName(view);
    rd->SetPrimaryKey(key);
    rd->SetMainQuery(query);
    rd->SetMainGrid(grid);
    rd->SetMainCombo(combo);
    rd->SetMainEdit(edit);
    rd->SetSortData(true);
    rd->SetUseFilters(true);
    rd->SetSpecialChars(QStringLiteral("[]%-_^"));
    rd->SetCharsToDouble(QStringLiteral("'"));
    rd->SetConversionSequence(QStringLiteral("[a]"));
}

}  // namespace employees
