#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <map>

#include "core/TStringMap.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/grid/GridModel.h"

class QAbstractButton;
class QAction;
class QButtonGroup;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QVBoxLayout;
class TFrozenConditionsPanel;
class TXComboBox;
class TXEdit;
class TXPanel;

namespace platform::grid {
class TXDBGrid;
class TxGridView;
}  // namespace platform::grid
namespace platform::ui {
class TFlatButton;
}

class TxfmLstBaz;

// The commands of a list, run by the buttons of both bars and by keys in the grids.
enum class ListCommand { Add, Edit, Delete };

// What the main window lends the list frames for printing and exporting a list. Until they
// are set, "Eksportuj do Excel" stays disabled and PrintList does nothing.
struct ListServiceSlots {
    // Asks the print options and previews the frame's newer grid (options may be empty).
    std::function<void(TxfmLstBaz& frame, core::TStringMap& options)> PrintListGrid;
    // Exports the rows of a grid (either kind), as it shows them, into a workbook file.
    std::function<void(platform::grid::TGridBase& grid, const QString& fileName)> ExportGrid;
    // The workbook file to export to; empty when the user cancels.
    std::function<QString()> AskExcelFile;
};
ListServiceSlots& ListServices();

// The base of every list frame: a title bar, a tool bar (add, edit, delete, print, export,
// show all, choose columns, and a search field chooser with a search text), a grid over
// the list's dataset qMain, whose statement the list query rdMain writes, the change-right
// check before adding, editing and deleting, stored column layouts and the hooks through
// which each list supplies its editor, its delete, its fixed conditions and its details.
//
// A frame shows the older grid dbMain (the default) or the newer grid tvMain (UseNewGrid).
// A list frame (always through TxfmLst) sets in its constructor its view, key, columns,
// rights letter and order (TxfmLst starts ordering by "numer"; over a view without that
// column a list that sets no order of its own lists its rows by key, no column marked), and
// overrides the hooks it needs:
//
//     TfmKntLst::TfmKntLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
//         TableName = "KONTRAHENCI";
//         KeyField = "id_knt";
//         RightsLetter = "T";
//         SetView("qKontrahenci", "id_knt");
//         AddColumn("kod_knt", "Kod", 80);
//         AddColumn("nazwa_knt", "Nazwa", 240);
//         SetSortField("nazwa_knt");
//     }
//     int TfmKntLst::AddItem() { return Interface::EdcSimple<TfrKntEdc>("0", nullptr, this); }
//
// Its opener then parents it, calls Init() and shows it.
//
// A title click in either grid sorts the rows the list holds (Polish order, letter case
// ignored) without running the statement again; the statement runs on Init and on each
// change of the conditions. Its first rows show at once and the rest is read from the event
// loop (qMain->Fetching()); whatever needs every row (RecordCount, a client-side sort, the
// filter row, footers, marking all, export) reads the rest first, and a refresh finds the
// current record again as its row arrives. The newer grid offers more, set up in the
// constructor after its columns:
//
//     SetColumnEditor("ODPOWIEDZ", {ColumnEditorKind::RadioGroup,
//                                   {{"TAK", "TAK"}, {"NIE", "NIE"}}});  // posted at once
//     SetColumnCustomizable("PODST_PRAW1", false);   // never in the column choice
//     tvMain->GroupBy("RODZAJ_TXT");
//     tvMain->AddGroupRowSummary({"WARTOSC_MED", SummaryKind::Sum, -1, "Netto: 0.00"});
//     tvMain->SetGroupSummary({"ILOSC_MED", SummaryKind::Sum, -1, "Ilość: 0"});
//     tvMain->SetGroupRowsCentred(true);           // group rows' text in the middle
//     tvMain->SetExpandGroupsOnRefresh(true);      // every group open after each refresh
//     tvMain->SetColumnFocusable("KOD_MAS", false);  // Tab and the arrows pass over it
//
// Either grid shows a field through a display format, set in the constructor as well:
//
//     SetDisplayFormat("koszt_nap", "0.00");
//     SetDisplayFormat("data_naprawy_nap", "YYYY-MM-dd  HH:mm");
//
// An edit in place is written by qMain to the list's view (its INSTEAD OF triggers write the
// tables) in a short transaction; a refused one shows the database's reason and the cell
// keeps its value. The newer grid's title menu and filter box open "Własny filtr", whose
// filters are saved and loaded as .flt files; the view menu's "Wyszukiwarka",
// "Podsumowania" and "Panel grupowania" (F3, F12, Ctrl+G in the grid) switch its filter
// row, footers and grouping panel. "Eksportuj do Excel" exports the grid shown, old or new.
//
// In the grids Insert adds, Enter edits and Delete deletes, as the buttons of those commands
// do, while the list offers them (their button shown in a shown bar). A list that runs its
// own handler for a command binds it with ReplaceCommand, which rebinds both bars' buttons
// and the key and keeps the framework's error guard:
//
//     ReplaceCommand(ListCommand::Delete, &TfmHstLst::sbUsunClick);
//
// Parameter-map keys read during construction and Init only (the map may die afterwards):
// "_@WARUNEK#" + any suffix: conditions added to every refresh, in key order;
// "_@HIDEFIELD#" + FIELD and "_@CHANGETITLE#" + FIELD (upper case): hidden columns and
// titles of the old grid; "_@TITLE#": the title bar's caption; "ZALEZNA": a dependent
// view (the newer grid without filter row, footers and group-by box); "_@LOCATE#": the key
// of the row to make current after the first refresh; "_@HIDE_DETAILS" (TxfmLst): "1"
// hides the detail area.
class TxfmLstBaz : public QWidget {
    Q_OBJECT
public:
    // The owner becomes the parent; the opener may place the frame elsewhere afterwards.
    TxfmLstBaz(core::TStringMap* params, QWidget* owner);
    ~TxfmLstBaz() override;

    // Fields.
    static constexpr int DetailCount = 20;
    // The opener's map; read only during construction and Init.
    core::TStringMap* Params = nullptr;
    QString TableName;
    // The rows' key column, used for the selection and for "Drukuj szczegóły".
    QString KeyField;
    // Module letter whose change right adding, editing and deleting need; empty: none.
    QString RightsLetter;
    // The list frame or record editor in whose detail tab this frame lies.
    QPointer<TxfmLstBaz> MasterFrame;
    QPointer<QWidget> MasterEditor;
    // Detail frames by tab index, deleted with this frame.
    std::array<QPointer<TxfmLstBaz>, DetailCount> Details;
    // This list's column that links it to its master (empty: no link), and a positive
    // record id or the name of the master's field that gives the id.
    QString LinkField;
    QString LinkValue;
    // RefreshList does nothing while false (during BeforeInit).
    bool RefreshEnabled = true;

    // Components.
    QLabel* paTitle = nullptr;
    QFrame* paSearch = nullptr;
    platform::ui::TFlatButton* sbDodaj = nullptr;
    platform::ui::TFlatButton* sbEdytuj = nullptr;
    platform::ui::TFlatButton* sbUsun = nullptr;
    platform::ui::TFlatButton* sbKlonuj = nullptr;         // hidden; list frames bind and show it
    platform::ui::TFlatButton* sbDrukujMaszyny = nullptr;  // hidden; ditto
    platform::ui::TFlatButton* sbDrukujMaszynaRep = nullptr;  // hidden; shown with PrintDetails
    platform::ui::TFlatButton* sbExcel = nullptr;
    platform::ui::TFlatButton* sbPokazWszystko = nullptr;
    platform::ui::TFlatButton* sbKolumny = nullptr;
    TXComboBox* cbFiltr = nullptr;
    TXEdit* edFiltr = nullptr;
    QFrame* paFilters = nullptr;  // hidden bar for the list frame's own filters
    QLabel* laFilter = nullptr;
    QHBoxLayout* paFiltersLayout = nullptr;
    QWidget* paBaz = nullptr;
    platform::grid::TXDBGrid* dbMain = nullptr;
    QWidget* cxgrMain = nullptr;  // holds tvMain; hidden unless UseNewGrid
    platform::grid::TxGridView* tvMain = nullptr;
    QFrame* paInfo = nullptr;  // hidden bar under the grids
    QFrame* paLeft = nullptr;  // hidden bar of buttons at the left
    platform::ui::TFlatButton* lbDodaj = nullptr;
    platform::ui::TFlatButton* lbEdytuj = nullptr;
    platform::ui::TFlatButton* lbKlonuj = nullptr;  // hidden
    platform::ui::TFlatButton* lbUsun = nullptr;
    platform::ui::TFlatButton* sbDrukuj = nullptr;  // hidden
    TADORefreshData* rdMain = nullptr;
    TxDataSet* qMain = nullptr;
    // The list's data source: the dataset itself (detail lists take it as their master).
    TxDataSet* dsMain = nullptr;
    QMenu* puMain = nullptr;
    QAction* eddf1 = nullptr;
    QAction* dfd1 = nullptr;
    QMenu* pmWidok = nullptr;
    QAction* miZaznaczWszystkie = nullptr;
    QAction* miUsunZaznaczenie = nullptr;
    QAction* miWyszukiwarka = nullptr;
    QAction* miPodsumowania = nullptr;
    QAction* miGrupowanie = nullptr;
    QAction* miDostosujSzerokosc = nullptr;
    QAction* miZapiszUklad = nullptr;
    QAction* miFiltry = nullptr;
    // What a list frame adds as a module, made by the framework's pieces (null where a list
    // has none): "Wyślij uwagi" at the end of the tool bar (AddListSendRemarksButton), the
    // folding filter panel under the filter bar (AddListFilter), its frozen search conditions
    // (AddListFrozenConditionsFilter) and the machine kind choice on its caption row (what
    // AddMachineKindChoice returns). The panel's body is the frame's, named as the frame names
    // it.
    platform::ui::TFlatButton* sbWyslijUwagi = nullptr;
    TXPanel* pnlFiltrowanie = nullptr;
    TFrozenConditionsPanel* paMrozenieFiltracji = nullptr;
    QButtonGroup* grRodzaj = nullptr;

    // Configuration helpers for the list frames' constructors.

    // The view listed and the key that finds records again.
    void SetView(const QString& viewName, const QString& primaryKey);
    // Adds a column to the visible grid (width -1: default). Answers its place.
    int AddColumn(const QString& fieldName, const QString& title, int width = -1);
    // The old grid's sort column (its first column of that field) and direction, which
    // rdMain orders by; with the new grid the field need not be shown.
    void SetSortField(const QString& fieldName, bool ascending = true);
    // Shows the newer grid instead of the older one.
    void UseNewGrid();
    // Editing in place in the newer grid: the column's editor (ColumnEditor: a radio
    // group, a check box or text). An edit is written at once to its row through qMain
    // (the list's view, whose INSTEAD OF triggers write the tables, by the list's key); a
    // refused write shows the database's reason and the cell keeps its old value.
    void SetColumnEditor(const QString& fieldName, const platform::grid::ColumnEditor& editor);
    // A column that the column chooser and the quick customisation do not offer, in both
    // grids (it keeps the visibility the list gives it).
    void SetColumnCustomizable(const QString& fieldName, bool on);
    // How a field's values show in both grids: a number pattern ("0.00") or a date pattern
    // ("YYYY-MM-dd  HH:mm"), see platform::grid::FormatDisplay.
    void SetDisplayFormat(const QString& fieldName, const QString& format);
    // Lets the old grid select several rows (with its selection menu).
    void SetMultiSelect(bool on);
    // A double click in the old grid edits the current row (sbEdytujClick).
    void EditOnDoubleClick();
    bool OldGridVisible() const;
    bool NewGridVisible() const;

    // Runs a handler with the framework's error guard: an error that escapes it shows as
    // the error box and leaves the list usable.
    void RunGuarded(const std::function<void()>& handler);
    // Binds a button's click to a handler, guarded, in place of what it ran before.
    void BindClick(QAbstractButton* button, std::function<void()> handler);
    // Runs handler for a command: from its buttons in both bars and its key in the grids.
    void ReplaceCommand(ListCommand command, std::function<void()> handler);
    template <class T>
    void ReplaceCommand(ListCommand command, void (T::*handler)()) {
        T* list = static_cast<T*>(this);
        ReplaceCommand(command, [list, handler] { (list->*handler)(); });
    }
    // Runs handler for a key pressed in the grids, in place of its command (a pick list
    // chooses the row with Enter).
    void BindKey(int key, std::function<void()> handler);
    // "Eksportuj do Excel" enabled on Init while available answers true, in place of the list
    // services' check (a list that exports through the main window).
    void setExportAvailable(std::function<bool()> available);

    // Operations.

    // Builds the list and reads it. A first read that fails leaves the frame whole (its grid
    // saying that the list was not read, its own refresh reading it again) and then throws
    // the failure to the opener: a module is not opened on it, a tab keeps the frame.
    void Init();
    // The key of the current row; 0 when qMain is closed or empty.
    int CurrentId() const;
    // Sum of a field over all rows, or over the grid's selected rows only.
    long double ColumnSum(platform::grid::TGridBase* grid, const QString& field,
                          bool selectedOnly) const;
    // The sum as "0.00" with the system's decimal separator.
    QString ColumnSumText(platform::grid::TGridBase* grid, const QString& field,
                          bool selectedOnly) const;

    // Hooks.
    virtual void RefreshList(int idToLocate);
    virtual void RestoreLayout();
    virtual void SaveLayout();
    // Adds the list's fixed conditions (the list is rdMain's AddConditions, just emptied).
    virtual void FillAddConditions(int idToLocate, QStringList& addConditions);
    virtual int AfterInit() = 0;
    virtual void AfterRefresh();
    // The editor for a new record; the new id, or 0 or less when nothing was added.
    virtual int AddItem();
    // The editor on the record; the id to show, or 0 or less when nothing changed.
    virtual int EditItem(int id);
    // Confirms and deletes; a positive result refreshes the list and locates it.
    virtual int DeleteItem(int id);
    // True without a rights letter; else the main window's check with its warning.
    virtual bool CanModify();
    // Asks question about the row whose key is id, taken by the command when the clerk acted
    // (DeleteItem's id): true on "Tak" while the row is still on file, a row another workstation
    // deleted meanwhile told (see TakenRows).
    bool ConfirmRow(const QString& question, int id);
    // Whether the row whose key is id (taken when the clerk acted) is still on file, after a
    // question the command asked itself; told when another workstation deleted it.
    bool RowStillOnFile(int id);
    virtual void LocateFromParams();
    // Clears the list frame's own filters ("Pokaż Wszystko").
    virtual void ResetFilters();
    virtual void FocusGrid();
    virtual void PrintList(core::TStringMap* options);
    // The field's values in the selected rows as comma text (the current row's when none
    // is selected).
    virtual QString SelectedValues(const QString& field);
    virtual void ExportToExcel(const QString& fileName);
    virtual void ExportWithDialog();
    // After each refresh and when the user moves in the old grid.
    virtual void RowChanged();
    virtual void CreateDetails() = 0;
    // Before the first refresh; refreshes asked for here are dropped.
    virtual void BeforeInit();
    // The newer grid's double click: edit when the edit button is shown.
    virtual void GridDoubleClick();
    // Prints the current record or the selected ones.
    virtual void PrintDetails(const QString& currentId, const QString& selectedIds);

    // Handlers.
    void sbDodajClick();
    void sbEdytujClick();
    void sbUsunClick();
    void sbDrukujMaszynaRepClick();
    void sbExcelClick();
    void sbPokazWszystkoClick();
    void sbWidokClick();
    void cbFiltrChange();
    void edFiltrKeyPress(QChar& key);
    void dbMainCellClick(int column);
    void dbMainKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void dbMainMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void dbMainTitleClick(int column);
    void tvMainDblClick();
    void eddf1Click();
    void dfd1Click();
    void miWyszukiwarkaClick();
    void miPodsumowaniaClick();
    void miGrupowanieClick();
    void miDostosujSzerokoscClick();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Insert, Enter and Delete in the grids.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The frame's vertical layout: title, tool bar, filter bar, then the body.
    QVBoxLayout* FrameLayout() const { return m_layout; }
    // Section of the old grid's layout and prefix of the new grid's: the class name
    // (such as "TfmRztLst") unless the list frame set one.
    QString LayoutName() const;

private:
    void buildForm();
    void takeViewTicks();
    void updateServiceButtons();
    QString layoutFilePath() const;
    // Without a sort field of its own a list orders by its key.
    void defaultOrder();
    // Whether the list shows the button of a command in a shown bar.
    bool commandOffered(ListCommand command) const;
    // Runs the key's handler or command; false when the key is none of the list's.
    bool runKey(int key);

    QVBoxLayout* m_layout = nullptr;
    std::array<std::function<void()>, 3> m_commands;
    std::map<int, std::function<void()>> m_keys;
    QMetaObject::Connection m_editOnDoubleClick;
    std::function<bool()> m_exportAvailable;
};
