#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "framework/ModuleFrame.h"
#include "platform/db/DbError.h"

namespace core {
class DocumentSession;
}

namespace warehouse {

class TfmLklLst;

// The warehouse module (1400). The upper half is the stock view: one row per part and
// warehouse (or per part over all warehouses for "...WSZYSTKIE...") in the warehouses the
// user may see, with the warehouse selector, the search and its frozen conditions, the
// stock filters and the machine filter of the folding filter panel, the folding details
// panel, print and export. The lower half holds nine tabs (parts, orders, receipts,
// issues, and the current part's reservations, machines, stock elsewhere, movements and
// storage places), each listing its rows under the conditions RefreshTab builds; only the
// shown tab's list is open.
class TfmMag : public ModuleFrame {
    Q_OBJECT
public:
    explicit TfmMag(QWidget* owner);

    // One list of a tab: its grid, dataset and list component; the search row, where the
    // tab has one.
    struct TabList {
        platform::grid::TXDBGrid* grid = nullptr;
        TxDataSet* query = nullptr;
        TADORefreshData* rd = nullptr;
        TXComboBox* combo = nullptr;
        TXEdit* edit = nullptr;
    };

    // Rebuilds the conditions of the shown tab and refreshes its list.
    void RefreshTab(bool keepPosition);
    // Rebuilds the stock view's conditions and refreshes it.
    void RefreshStock(bool keepPosition);
    // Refills the selector: "...WSZYSTKIE...", "...WSZYSTKO Z PODZIAŁEM NA MAGAZYNY..." and
    // the active warehouses the user may see; chooses warehouseId when it is active (else
    // the first active one), "...WSZYSTKIE..." for 0, or the employee's only warehouse.
    void FillWarehouseSelector(int warehouseId);
    // The chosen warehouse's id; empty for the two "all" items or no choice.
    QString GetSelectedWarehouseId() const;
    void ClearTabSearches();
    // A new part made from the part's data with the next numeric code, in the part editor:
    // the new part's id, 0 or less when the editor was cancelled, -1 when the source part
    // does not exist.
    int ClonePart(int partId);

    // Handlers.
    void pcMagChanging(int tabIndex);
    void pcMagChange(int tabIndex);
    void cbMagSelect();
    void rgMagClick();
    void sbMasClick();
    void sbPokazWszystkoClick() override;
    void pnlFiltrowanieChangeState();
    void xpnlSzczegolyChangeState();
    // The unfolded details panel widened to the texts it shows.
    void fitDetailsWidth();
    void sbExcelClick();
    void sbDrukujMaszynyClick();
    void sbDodajClick();
    void LMDSpeedButton1Click();
    // The parts tab.
    void sbDodajCzescClick();
    void sbEdytujCzescClick();
    void sbUsunCzescClick();
    void sbKlonujClick();
    // Bar-code labels of the marked parts (the current one when none is marked), and the
    // part cards of the marked parts.
    void sbKodKresDrukujClick();
    void sbDrukujClick();
    // The part cards of the marked rows of the stock view.
    void dbgMagDblClick();
    // The rights of changing a warehouse document ("G" with the standard warning, then "Y"
    // with an information box) and of deleting one ("G", then "I"); false after the
    // message.
    static bool MayEditDocuments();
    static bool MayDeleteDocuments();
    // The receipts tab (ufmMagPz.cpp): a new receipt in the selected warehouse, a receipt
    // edited, one deleted with its items (true when saved or deleted; messages shown).
    bool AddReceipt();
    bool EditReceipt(const QString& documentId);
    // The same on a receipt its caller made in the document lent (its editor's cancel undoes
    // it too; the caller ends the document: core::EndLentSession).
    bool EditReceipt(const QString& documentId, core::DocumentSession* lent);
    bool DeleteReceipt(const QString& documentId);
    // The print preview of one receipt document.
    void PrintReceipt(const QString& documentId);
    // What a documents list's print sums: the documents' view and key, the net and gross
    // columns with their names in the sums' row, and the labels of the two sums.
    struct DocumentSums {
        const char* view;
        const char* key;
        const char* net;
        const char* netAlias;
        const char* gross;
        const char* grossAlias;
        const char* netLabel;
        const char* grossLabel;
    };
    // The receipts list printed with the sums of the documents printed.
    void PrintReceiptList(platform::grid::TXDBGrid* grid, const QString& title, int kind);
    // The list print's sums ("Suma przyjęć netto: ", "... brutto: ") of the receipts selected
    // by fromPart ("from (...)"; empty: none, 0,00).
    static QString ReceiptListTotals(const QString& fromPart);
    // The orders tab and the stock view's order for the marked parts.
    void sbDodZamClick();
    void sbEdZamClick();
    void sbUsZamClick();
    void sbZamClick();
    // Deletes the document and its items in one transaction; false after a warning.
    static bool DeleteOrder(const QString& id);
    void sbDrukujZamowienieClick();
    // A receipt (PZ) in the chosen warehouse made from the current order, then its editor;
    // cancelled, the receipt is undone.
    void sbGenPzFromZamClick();
    // The receipts tab's editor of a receipt on the document the receipt was made in (lent,
    // ended by the caller): true when it was saved. Set where the receipt editor is
    // registered; unset, a receipt from an order tells that the module is missing.
    static std::function<bool(TfmMag& frame, int receiptId, core::DocumentSession* lent)>&
    ReceiptEditor();
    void SpeedButton3Click();
    // The document's print as a PDF in the temporary folder, attached to a new e-mail to
    // its supplier; the e-mail editor's result, 0 when none was opened.
    static int EmailOrder(const QString& id);
    // A delivery date before today on a document not fulfilled (its cell is coloured).
    static bool IsDeliveryOverdue(const QString& delivery, const QString& fulfilled,
                                  const QDate& today);
    // The machines tab.
    void sbDodajMasClick();
    void sbUsunMasClick();
    void dbRezKeyUp(int key, Qt::KeyboardModifiers modifiers);
    // The issues tab (ufmMagWz.cpp): a new issue document in the selected warehouse, one
    // edited (true when saved), the newest one deleted with everything it did (1 deleted,
    // 0 not; messages shown).
    bool AddIssue();
    bool EditIssue(const QString& documentId);
    int DeleteIssue(const QString& documentId);
    // The receipt items the document's items drew on, each once.
    static QStringList GetIssueReceiptItemIds(const QString& documentId);
    // The print preview of one issue document.
    void PrintIssue(const QString& documentId);
    // The issues list printed with the sums of the documents printed.
    void PrintIssueList(platform::grid::TXDBGrid* grid, const QString& title, int kind);
    // An RW from the reservations of a record chosen in the reservation list.
    void sbRezClick();
    // The receipts/issues tab (ufmMagPpz.cpp): the document behind the current row deleted
    // by its kind.
    void sbUsunWzPzClick();

    // Upper half.
    platform::ui::TFlatButton* sbDodaj = nullptr;
    platform::ui::TFlatButton* sbDrukujMaszyny = nullptr;
    platform::ui::TFlatButton* sbExcel = nullptr;
    QWidget* paFiltr = nullptr;
    platform::ui::TFlatButton* sbMas = nullptr;
    TXEdit* edMas = nullptr;
    QButtonGroup* rgMag = nullptr;
    TXComboBox* cbMag = nullptr;
    platform::ui::TFlatButton* LMDSpeedButton1 = nullptr;
    platform::grid::TXDBGrid* dbgMag = nullptr;
    TXPanel* xpnlSzczegoly = nullptr;
    QWidget* xpnlSzczegolyIn = nullptr;
    TDBDetails* dbdMagazyn = nullptr;
    TxDataSet* qMag = nullptr;
    TADORefreshData* rdMag = nullptr;

    // Lower half: the tabs in their order and their lists.
    QTabWidget* pcMag = nullptr;
    TabList Czesci, Zam, Pz, Wz, Rez, Mas, Inne, Ppz;
    // The tabs' folding filters: the panels, the date pickers and the choices.
    TXPanel* paZam = nullptr;
    TXPanel* paPz = nullptr;
    TXPanel* paWz = nullptr;
    TXPanel* paPzWz = nullptr;
    TXDateTimePicker* dtZamOd = nullptr;
    TXDateTimePicker* dtZamDo = nullptr;
    TXDateTimePicker* dtPzOd = nullptr;
    TXDateTimePicker* dtPzDo = nullptr;
    TXDateTimePicker* dtWzOd = nullptr;
    TXDateTimePicker* dtWzDo = nullptr;
    TXDateTimePicker* dtpPzWzOd = nullptr;
    TXDateTimePicker* dtpPzWzDo = nullptr;
    QButtonGroup* grStatus = nullptr;
    QCheckBox* ckPowiazane = nullptr;
    platform::ui::TFlatButton* sbDodajCzesc = nullptr;
    platform::ui::TFlatButton* sbEdytujCzesc = nullptr;
    platform::ui::TFlatButton* sbUsunCzesc = nullptr;
    platform::ui::TFlatButton* sbKlonuj = nullptr;
    platform::ui::TFlatButton* sbKodKresDrukuj = nullptr;
    platform::ui::TFlatButton* sbDrukuj = nullptr;
    platform::ui::TFlatButton* sbDrukCze = nullptr;
    platform::ui::TFlatButton* SpeedButton4 = nullptr;
    platform::ui::TFlatButton* SpeedButton5 = nullptr;
    platform::ui::TFlatButton* sbExpCze = nullptr;
    platform::ui::TFlatButton* sbDodajPz = nullptr;
    platform::ui::TFlatButton* sbEdytujPz = nullptr;
    platform::ui::TFlatButton* sbUsunPz = nullptr;
    platform::ui::TFlatButton* sbDrukPz = nullptr;
    platform::ui::TFlatButton* sbDrukPzGrid = nullptr;
    platform::ui::TFlatButton* sbWszystkoPz = nullptr;
    platform::ui::TFlatButton* sbKolPz = nullptr;
    platform::ui::TFlatButton* sbExcelPz = nullptr;
    platform::ui::TFlatButton* sbZam = nullptr;
    platform::ui::TFlatButton* sbDrukZam = nullptr;
    platform::ui::TFlatButton* sbZamWszystko = nullptr;
    platform::ui::TFlatButton* sbZamKol = nullptr;
    platform::ui::TFlatButton* sbExcelZam = nullptr;
    platform::ui::TFlatButton* sbDrukujZamowienie = nullptr;
    platform::ui::TFlatButton* sbGenPzFromZam = nullptr;
    platform::ui::TFlatButton* SpeedButton3 = nullptr;
    platform::ui::TFlatButton* sbDodZam = nullptr;
    platform::ui::TFlatButton* sbEdZam = nullptr;
    platform::ui::TFlatButton* sbUsZam = nullptr;
    platform::ui::TFlatButton* sbDodajWz = nullptr;
    platform::ui::TFlatButton* sbEdytujWz = nullptr;
    platform::ui::TFlatButton* sbUsunWz = nullptr;
    platform::ui::TFlatButton* sbDrukujWz = nullptr;
    platform::ui::TFlatButton* sbRez = nullptr;
    platform::ui::TFlatButton* sbWzPrint = nullptr;
    platform::ui::TFlatButton* sbWzWszystko = nullptr;
    platform::ui::TFlatButton* sbWzKol = nullptr;
    platform::ui::TFlatButton* sbWzExcel = nullptr;
    platform::ui::TFlatButton* sbEdWzPz = nullptr;
    platform::ui::TFlatButton* sbUsunWzPz = nullptr;
    platform::ui::TFlatButton* sbDrukPpz = nullptr;
    platform::ui::TFlatButton* sbWszystkoPpz = nullptr;
    platform::ui::TFlatButton* sbKolPpz = nullptr;
    platform::ui::TFlatButton* sbExcelPpz = nullptr;
    platform::ui::TFlatButton* sbDodajMas = nullptr;
    platform::ui::TFlatButton* sbUsunMas = nullptr;
    // The storage places of the current part, made on the first visit of its tab.
    TfmLklLst* Lokalizacje = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildUpperHalf();
    void buildTabs();
    TabList* tabList(int tabIndex);
    // The list of the shown tab; null for a tab without one of its own.
    TxDataSet* shownTabList();
    void buildPartsButtons(QWidget* sheet);
    void buildMachineButtons(QWidget* sheet);
    void buildReceiptButtons(QWidget* sheet);
    // A tab's column of buttons, made and connected in order, for the left of its grid.
    QFrame* newButtonColumn(QWidget* sheet, const char* name,
                            const std::vector<ToolButtonSpec>& buttons);
    // The orders tab's button column beside its grid, and the stock view's order button.
    void buildOrderButtons(QWidget* sheet);
    // The issues tab's button column beside its grid and its list tools.
    void buildIssueButtons(QWidget* sheet);
    // The receipts/issues tab's buttons and list tools.
    void buildMovementButtons(QWidget* sheet);
    // Buttons kept by the frame, and their names.
    template <size_t N>
    using ButtonSlots = std::array<platform::ui::TFlatButton**, N>;
    template <size_t N>
    using ControlNames = std::array<const char*, N>;
    // The list tools of a tab's search row, "Drukuj", "Pokaż Wszystko", "Wybierz Kolumny"
    // and "Eksportuj do Excel" in that order: the print of the list titled printTitle (the
    // grid's plain print unless print is given), "Pokaż Wszystko" (the tab's search emptied,
    // showAllIn, unless showAll is given), the column chooser (after the right columnsRight
    // when given) and the export to the sheet excelName.
    struct ListTools {
        QString printTitle;
        const char* excelName;
        std::function<void(TfmMag*, platform::grid::TXDBGrid* grid, const QString& title, int kind)>
            print = {};
        std::function<void()> showAll = {};
        const char* columnsRight = nullptr;
    };
    // The tools made (in the buttons named) and connected in the search row, the button
    // column beside the list's grid.
    void placeListTools(QWidget* sheet, TabList& list, QFrame* column,
                        const ButtonSlots<4>& buttons, const ControlNames<4>& names,
                        const ListTools& tools);
    // The list keys of a tab (RunListKey; other keys mark rows) and its double click.
    void connectListKeys(TabList& list, const std::function<void()>& add,
                         const std::function<void()>& edit, const std::function<void()>& remove);
    // A tab of stock documents: its list and key; what adds a document (in the selected
    // warehouse), edits one and deletes one (each marked row after deleteQuestion, the list
    // keeping its place afterwards when keepAfterDelete), and prints one; each true when done.
    struct DocumentTab {
        TabList* list;
        QString key;
        std::function<bool(TfmMag*)> add;
        std::function<bool(TfmMag*, const QString& id)> edit;
        QString deleteQuestion;
        std::function<void(TfmMag*, const QString& id)> remove;
        bool keepAfterDelete;
        std::function<void(TfmMag*, const QString& id)> print;
    };
    // The tab's buttons "Dodaj", "Edytuj", "Usuń" and the print of a document (printHint),
    // then more; its double click and list keys.
    QFrame* newDocumentColumn(QWidget* sheet, const char* name, const DocumentTab& tab,
                              const ButtonSlots<4>& buttons, const ControlNames<4>& names,
                              const char* printHint, std::vector<ToolButtonSpec> more = {});
    // "Dodaj", "Edytuj" and "Usuń" of a tab's button column.
    static std::vector<ToolButtonSpec> editingButtons(const ButtonSlots<3>& buttons,
                                                      const ControlNames<3>& names,
                                                      std::function<void()> add,
                                                      std::function<void()> edit,
                                                      std::function<void()> remove);
    static bool hasRows(const TabList& list);
    // The right "G" of changing the warehouse's data (else the standard warning).
    static bool checkWarehouseRight();
    // The warehouse a new receipt or issue goes to; empty after telling why there is none.
    QString warehouseForNewDocument();
    void addDocument(const DocumentTab& tab);
    void editDocument(const DocumentTab& tab);
    void deleteDocuments(const DocumentTab& tab);
    // After a document changed the stock: the stock view read again, then the tab's list (a
    // list may follow the stock's current part).
    void stockChanged(TabList& list, bool keepPosition);
    // The current tab's list and the stock read again (ReadListsAgain: none after a failure),
    // keeping their current rows.
    void readTabAndStock();
    // After the order editor closed: the orders read again, on the saved one (savedId > 0).
    void orderClosed(int savedId);
    void printDocumentList(TabList& list, platform::grid::TXDBGrid* grid, const QString& title,
                           int kind, const DocumentSums& sums);
    bool stockHasRows() const;
    // "Pokaż Wszystko" of a document tab: the search back to its first column and empty,
    // the list and the stock read again (also what other workstations wrote meanwhile).
    void showAllIn(TabList& list);
    QString machineFilter() const { return m_machineFilter; }
    // The restriction of the user's warehouses on column (UserWarehousesConditions); throws why
    // when the user's row or the selector's warehouses cannot be read (told), the list is then
    // not read.
    QStringList userWarehouses(const QString& column);
    // Throws failure as a restriction's, noted in m_restrictionNotRead.
    [[noreturn]] void restrictionNotRead(const platform::db::DbError& failure);
    // The lists' restrictions: the stock's (its view and warehouses by the selector), the
    // receipts' and issues' (suffix "PZ", "WZ": the user's and the chosen warehouse, active
    // ones), the movements'.
    QStringList stockRestriction();
    QStringList documentsRestriction(const QString& suffix);
    QStringList movementsRestriction();
    // RefreshTab for a slot (a search typed, a filter, a title click): a failure is told there.
    void refreshTabInSlot(bool keepPosition);
    // Declared once the lists are made: every read of the stock and of the tabs restricted
    // by the warehouses or by the current part carries its restriction.
    void declareRestrictions();
    // The selector's warehouses not read are read again (the selector with them) before a
    // list they restrict is read: the next read after a failure shows what the user may see.
    // False while they still cannot be read (told).
    bool readWarehousesAgain();

    // Why the selector's warehouses could not be restricted to the user's (the user's row not
    // read, told): the selector offers none and the lists it restricts are not read.
    std::optional<platform::db::DbError> m_warehousesNotRead;
    // Their failure was met in the work under way (until the event loop's next turn): read
    // again only by the next action, so that one action tells it once.
    bool m_warehousesJustFailed = false;
    // The stock's last read failed at its restriction (the user's warehouses), told there.
    bool m_restrictionNotRead = false;
    // The id of the machine chosen under "Pasujące do maszyny:"; "0" for none.
    QString m_machineFilter = QStringLiteral("0");
    int m_currentTab = 0;
};

}  // namespace warehouse
