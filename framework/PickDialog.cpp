/*
 * Builds the parts that pick dialogs share and joins them with signals. The search row has to
 * exist before the list, because NewPickList hands its combo and edit to the refresher, and
 * ConnectPickParts comes last, as it needs the grid, the search controls and the refresher
 * together. From then on clicks, typed text and title clicks end in the functions the dialog
 * passed in, and these decide how the list is read and what is answered.
 */
#include "framework/PickDialog.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "framework/FormInput.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"

QVBoxLayout* NewPickWindow(QDialog* dialog, const char* name, const QString& title, int spacing) {
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(title);
    // CustomizeWindowHint switches off the default title bar hints; without it Qt would add the
    // close button again.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // 0 is a real spacing and is set; a negative number leaves the layout as the style made it.
    if (spacing >= 0)
        layout->setSpacing(spacing);
    return layout;
}

// The two names are kept as pointers, not copied, so they must outlive the spec; string literals
// do.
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
    // The field and the column number come from the same index, so they name the same column. at()
    // throws when columns is empty or sortColumn is past its end, so the spec must have its
    // columns filled in before the call.
    grid->SetFieldName(QLatin1String(spec.columns.at(spec.sortColumn).field));
    grid->SetColumnNr(spec.sortColumn);
    grid->SetAscendingSort(true);
    grid->SetFormatColumnTitles(true);
    grid->SetShowSortDirection(true);
    if (spec.paintCells) {
        // grid is a reference to the caller's pointer; the handler keeps a copy of the pointer
        // itself and so does not depend on that variable.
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

PickSearchParts NewPickSearch(QWidget* parent, QHBoxLayout* row, const PickSearchRow& look) {
    const ToolBarSearch search = AddToolBarSearch(parent, row, look.width, look.stretchText);
    if (look.captionName)
        search.caption->setObjectName(QLatin1String(look.captionName));
    // Applied after AddToolBarSearch, so it overrides the widths set there: with width 150 both
    // controls stay at 150 however wide the row is.
    if (look.fixedWidth) {
        search.column->setFixedWidth(look.width);
        search.text->setFixedWidth(look.width);
    }
    auto* showAll = NewToolButton(parent, "sbPokazWszystko", QStringLiteral("Pokaż Wszystko"),
                                  look.icon.icon, look.buttonSize);
    row->addWidget(showAll);
    return {search.caption, search.column, search.text, showAll};
}

// The functions are copied into the handlers, so actions and searchActions may be temporaries.
// Each one must be set, as calling an empty std::function throws. The caption is not used here and
// may be null.
void ConnectPickParts(platform::grid::TXDBGrid* grid, QAbstractButton* ok, QAbstractButton* cancel,
                      const PickSearchParts& search, const PickActions& actions,
                      const PickSearch& searchActions) {
    core::Connect(ok, &QAbstractButton::clicked, ok, [run = actions.ok] { run(); });
    core::Connect(grid, &platform::grid::TXDBGrid::OnDblClick, grid, [run = actions.ok] { run(); });
    core::Connect(cancel, &QAbstractButton::clicked, cancel, [run = actions.cancel] { run(); });
    TXComboBox* column = search.column;
    TXEdit* text = search.text;
    core::Connect(search.showAll, &QAbstractButton::clicked, search.showAll,
                  [column, text, searchActions] {
                      if (!searchActions.keepColumn)
                          SelectFirstSearchField(column);
                      {
                          // Clearing the text would otherwise emit textChanged and could read the
                          // list while the old added conditions still stand, before the read
                          // below. The block ends with the brace, so later typing searches again.
                          const QSignalBlocker block(text);
                          text->clear();
                      }
                      searchActions.rd->AddConditions().clear();
                      searchActions.read(false);
                  });
    core::Connect(text, &TXEdit::OnKeyPress, text, [](QChar& key) { key = core::FilterKey(key); });
    // The column is looked up at each change, so a later choice counts at once. A caption of
    // blanks only is taken as no column: typing then reads nothing unless anyColumn is set.
    core::Connect(text, &QLineEdit::textChanged, text, [column, searchActions] {
        if (searchActions.anyColumn || !column->currentText().trimmed().isEmpty())
            searchActions.read(searchActions.searchKeepsPosition);
    });
    // Runs the same read as typing does, but without the test for a chosen column; the grid's
    // notice is asked for when needed, not now.
    SearchAgainOnEnter(
        text, [grid] { return !grid->Notice().isEmpty(); },
        [searchActions] { searchActions.read(searchActions.searchKeepsPosition); });
    // The number the signal carries is dropped: titleClick gets no argument.
    core::Connect(grid, &platform::grid::TXDBGrid::OnTitleClick, grid,
                  [run = actions.titleClick](int) { run(); });
}
