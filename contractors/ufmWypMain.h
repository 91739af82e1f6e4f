#pragma once

#include "framework/uxfmLst.h"

class QCheckBox;
class QLabel;
class TXDateTimePicker;
class TXPanel;
namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class TFlatButton;
}

namespace contractors {

// Opens the WYPOZYCZENIA row in the editor of its kind ("W" issue, "Z" return, "R"
// reservation), after right "X". The editor's result; 0 without the right or for another
// kind, -1 when the row cannot be read. The calendar opens its rental events through it.
int EditRentalByType(const QString& id, QWidget* owner = nullptr);

// The rentals module (1700): every machine, equipment item and tool (no production lines)
// with its rental status, narrowed by kind, by status boxes and by frozen searches; for the
// current item its issues and returns (with a period filter and their total value) and its
// reservations, and every rental document. One button lends an available item or takes a
// rented one back. Changes need right "X"; prints need none.
class TfmWypMain : public TxfmLst {
    Q_OBJECT
public:
    TfmWypMain(core::TStringMap* params, QWidget* owner);

    // The toggle's two ways and the other openers; each answers the editor's result (the
    // saved id, 0 cancelled, -1 nothing opened).
    int NewRental(int machineId);
    int NewReturn(int machineId);
    int OpenReturnEditor(const QString& rentalId);
    int NewReservation(int machineId);
    int IssueFromReservation(const QString& reservationId);
    // Deletes the document; its positions go with it (never the rentals they name). 1, or -1
    // when the delete failed (nothing shown).
    int DeleteRentalDocument(const QString& id);
    // The preview of the issue ("W") or return ("Z") print; any other row prints nothing.
    void PrintIssueOrReturn(const QString& id);
    // The preview of the document with its positions.
    void PrintRentalDocument(const QString& id);
    // The period of the rentals tab: its conditions from the period panel (while unfolded),
    // then the tab re-read. Only while the rentals tab is the current one.
    void ApplyRentalDateFilter(bool keepPosition);
    // The total value of the current item's rentals under the rentals tab.
    void ShowRentalTotal();

    // Handlers.
    void sbWypClick();
    void sbEdytujWypZwrClick();
    void sbUsunWypClick();
    void sbDodajRezClick();
    void sbEdRezClick();
    void SpeedButton4Click();
    void sbRezClick();
    void sbDrukujWypZwrClick();
    void sbDodajDokPozClick();
    void btEdWdkClick();
    void btUsunWdkClick();
    void sbDrukujWzClick();

    QCheckBox* ckDos = nullptr;
    QCheckBox* ckWyp = nullptr;
    QCheckBox* ckRez = nullptr;

    QWidget* tsRezerwacje = nullptr;
    platform::ui::TFlatButton* sbWyp = nullptr;
    platform::ui::TFlatButton* sbEdytujWypZwr = nullptr;
    platform::ui::TFlatButton* sbUsunWyp = nullptr;
    platform::ui::TFlatButton* sbDrukujWypZwr = nullptr;
    TXPanel* pnlFiltrowanie2 = nullptr;
    QWidget* pnlOkres = nullptr;
    TXDateTimePicker* dtpWypOd = nullptr;
    TXDateTimePicker* dtpWypDo = nullptr;
    platform::ui::TFlatButton* SpeedButton2 = nullptr;
    platform::grid::TXDBGrid* dbWyp = nullptr;
    TxDataSet* qWyp = nullptr;
    TADORefreshData* rdWyp = nullptr;
    QLabel* laKoszt = nullptr;

    QWidget* tsMaszyny = nullptr;
    platform::ui::TFlatButton* sbDodajRez = nullptr;
    platform::ui::TFlatButton* sbEdRez = nullptr;
    platform::ui::TFlatButton* SpeedButton4 = nullptr;
    platform::ui::TFlatButton* sbRez = nullptr;
    platform::grid::TXDBGrid* dbRez = nullptr;
    TxDataSet* qRez = nullptr;
    TADORefreshData* rdRez = nullptr;

    QWidget* tsMag = nullptr;
    platform::ui::TFlatButton* sbDodajDokPoz = nullptr;
    platform::ui::TFlatButton* btEdWdk = nullptr;
    platform::ui::TFlatButton* btUsunWdk = nullptr;
    platform::ui::TFlatButton* sbDrukujWz = nullptr;
    platform::grid::TXDBGrid* dbWdk = nullptr;
    TxDataSet* qWdk = nullptr;
    TADORefreshData* rdWdk = nullptr;

protected:
    void FillAddConditions(int idToLocate, QStringList& addConditions) override;
    int AfterInit() override;
    void RowChanged() override;

private:
    void buildFilterPanel();
    void buildRentalsTab();
    void buildReservationsTab();
    void buildDocumentsTab();
    // The machine list and the two tabs of the current item read again.
    void refreshAll();
    // The key of the tab's current row; 0 when the tab is empty.
    static int tabRowId(TxDataSet* query, const QString& key = QStringLiteral("id_wyp"));
    // The tab's row in the editor of its kind / deleted after the question; the tab (and
    // for a delete the item list) read again.
    void editTabRow(TxDataSet* query, TADORefreshData* list);
    void deleteTabRow(TxDataSet* query);
};

}  // namespace contractors
