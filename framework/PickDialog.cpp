#include "framework/PickDialog.h"

#include <QAbstractButton>
#include <QDialog>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "framework/FormInput.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"

QVBoxLayout* NewPickWindow(QDialog* dialog, const char* name, const QString& title, int spacing) {
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(title);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    if (spacing >= 0)
        layout->setSpacing(spacing);
    return layout;
}

PickListSpec::PickListSpec(const char* view, const char* key, const char* queryName,
                           const char* refresherName)
    : view(QLatin1String(view)),
      key(QLatin1String(key)),
      queryName(queryName),
      refresherName(refresherName) {}

void NewPickList(QWidget* dialog, const PickListSpec& spec, TXComboBox* combo, TXEdit* edit,
                 platform::grid::TXDBGrid*& grid, TxDataSet*& query, TADORefreshData*& rd) {
    grid = new platform::grid::TXDBGrid(dialog);
    grid->setObjectName(QLatin1String(spec.gridName));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (spec.singleRow)
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const GridColumn& column : spec.columns)
        grid->AddColumn(QLatin1String(column.field), QString::fromUtf8(column.title), column.width);
    grid->SetSortData(true);
    grid->SetFieldName(QLatin1String(spec.columns.at(spec.sortColumn).field));
    grid->SetColumnNr(spec.sortColumn);
    grid->SetAscendingSort(true);
    grid->SetFormatColumnTitles(true);
    grid->SetShowSortDirection(true);
    if (spec.paintCells) {
        platform::grid::TXDBGrid* painted = grid;
        grid->SetOnDrawColumnCell([painted](QPainter& painter, const QRect& rect, int recNo,
                                            int column,
                                            const platform::grid::TGridDrawState& state) {
            core::PaintGridCell(*painted, painter, rect, recNo, column, state);
        });
    }

    query = new TxDataSet(dialog);
    if (spec.queryName)
        query->setObjectName(QLatin1String(spec.queryName));
    if (!spec.sql.isEmpty())
        query->SetSql(spec.sql);
    query->AddGrid(grid);
    rd = new TADORefreshData(dialog);
    if (spec.refresherName)
        rd->setObjectName(QLatin1String(spec.refresherName));
    rd->SetViewName(spec.view);
    rd->SetPrimaryKey(spec.key);
    rd->SetMainQuery(query);
    rd->SetMainGrid(grid);
    rd->SetMainCombo(combo);
    rd->SetMainEdit(edit);
    rd->SetSortData(true);
    rd->SetUseFilters(true);
    if (!spec.search.specialChars.isEmpty())
        rd->SetSpecialChars(spec.search.specialChars);
    if (spec.search.doubleApostrophe)
        rd->SetCharsToDouble(QStringLiteral("'"));
    if (spec.search.plainLetters)
        rd->SetConversionSequence(QStringLiteral("[a]"));
}

void ConnectPickParts(platform::grid::TXDBGrid* grid, QAbstractButton* ok, QAbstractButton* cancel,
                      QAbstractButton* showAll, TXEdit* search, const PickActions& actions) {
    QObject::connect(ok, &QAbstractButton::clicked, ok, [run = actions.ok] { run(); });
    QObject::connect(grid, &platform::grid::TXDBGrid::OnDblClick, grid,
                     [run = actions.ok] { run(); });
    QObject::connect(cancel, &QAbstractButton::clicked, cancel, [run = actions.cancel] { run(); });
    QObject::connect(showAll, &QAbstractButton::clicked, showAll,
                     [run = actions.showAll] { run(); });
    if (actions.filterKeys)
        QObject::connect(search, &TXEdit::OnKeyPress, search,
                         [](QChar& key) { key = core::FilterKey(key); });
    QObject::connect(search, &QLineEdit::textChanged, search,
                     [run = actions.searchChanged] { run(); });
    QObject::connect(grid, &platform::grid::TXDBGrid::OnTitleClick, grid,
                     [run = actions.titleClick](int) { run(); });
}

void ResetPickSearch(TADORefreshData* rd, TXComboBox* combo, TXEdit* edit) {
    if (combo)
        SelectFirstSearchField(combo);
    {
        const QSignalBlocker block(edit);
        edit->clear();
    }
    rd->AddConditions().clear();
}
