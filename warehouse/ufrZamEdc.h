#pragma once

#include "framework/uxfrEdc.h"

class QLabel;
class QPlainTextEdit;
class QCheckBox;
class QTabWidget;
class TADORefreshData;
class TXComboBox;
class TXDateTimePicker;
class TXEdit;
class TxDataSet;
namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class TFlatButton;
}

namespace warehouse {

// The editor of one purchase document (ZAMOWIENIA): a purchase order or a request for
// quotation with its number and date, the company's and the supplier's data, the delivery
// address, the terms, the discount and totals, three acceptance statuses with the employee
// who set each, an optional machine and group, and its items (POZYCJE_ZAM) edited in the
// item dialog. A new document is inserted and numbered as the editor opens; the editor's
// document session undoes it, and every item change made meanwhile, on cancel.
class TfrZamEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrZamEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    int Prepare() override;
    int SetControls() override;
    int CreateNewId() override;
    bool Validate() override;
    int AfterLoad(core::TStringMap& values) override;
    int BeforeSave(core::TStringMap& values) override;
    // Stores the totals of the items as they stand, inside the save; shows them when they
    // differ from those shown.
    int AfterSave() override;

    // The item dialog for a new item of the document: the new item's id, 0 when none.
    int AddItem(const QString& orderId);
    bool EditItem(const QString& itemId);
    bool DeleteItem(const QString& itemId);
    // The totals of the items less the discount into the total boxes; false when the rate
    // or the sums could not be read (said, nothing changed).
    bool RecalcTotals();
    // A status chosen in the list of the level (1 to 3): the person who set it.
    void StatusSelected(int level);

    void sbDodajClick();
    void sbEdytujClick();
    void sbUsunClick();
    void dtpDataChange();
    void edRabatChange();
    void LMDDockButton1Click();
    void LMDDockButton2Click();
    void btMaszynaClick();
    void btGrupaClick();
    void btUsunUrzadzenieClick();

    // The top, the three tabs and the items.
    TXEdit* xedNumer = nullptr;
    TXDateTimePicker* dtpData = nullptr;
    QTabWidget* pcZam = nullptr;
    TXComboBox* cbTyp = nullptr;
    TXEdit* edWystawil = nullptr;
    platform::ui::TFlatButton* LMDDockButton1 = nullptr;
    TXEdit* edDoOferty = nullptr;
    TXDateTimePicker* dtpTerminDostawy = nullptr;
    TXComboBox* cbNaKoszt = nullptr;
    TXComboBox* cbFormaPlatnosci = nullptr;
    TXEdit* edTermDni = nullptr;
    TXEdit* edRabat = nullptr;
    TXComboBox* cbWaluta = nullptr;
    TXEdit* xedNetto = nullptr;
    TXEdit* xedKwotaVat = nullptr;
    TXComboBox* xcbStawkaVat = nullptr;
    TXEdit* xedBrutto = nullptr;
    TXDateTimePicker* dtRealizacja = nullptr;
    QCheckBox* ckAkceptacja = nullptr;
    QLabel* laFkZst[3] = {};
    TXComboBox* cbZst[3] = {};
    QLabel* laPra[3] = {};
    QLineEdit* edMaszyna = nullptr;
    platform::ui::TFlatButton* btMaszyna = nullptr;
    platform::ui::TFlatButton* btUsunUrzadzenie = nullptr;
    QLineEdit* edGrupa = nullptr;
    platform::ui::TFlatButton* btGrupa = nullptr;
    QPlainTextEdit* meUwagi = nullptr;
    QCheckBox* cbUwagi = nullptr;
    TXEdit* xedNazwaFirmy = nullptr;
    TXEdit* xedAdresFirmy = nullptr;
    TXEdit* xedMiastoFirmy = nullptr;
    TXEdit* xedNipFirmy = nullptr;
    TXEdit* xedKrsFirmy = nullptr;
    TXEdit* xedSadFirmy = nullptr;
    TXEdit* xedKapital = nullptr;
    TXEdit* xedDosFirma = nullptr;
    TXEdit* xedDosAdres = nullptr;
    TXEdit* xedDosMiasto = nullptr;
    TXEdit* xedDostawcaFirma = nullptr;
    platform::ui::TFlatButton* LMDDockButton2 = nullptr;
    TXEdit* xedDostawcaAdres = nullptr;
    TXEdit* xedDostawcaNip = nullptr;
    TXEdit* xedDostawcaKrs = nullptr;
    TXEdit* xedDostawcaSad = nullptr;
    TXEdit* xedDostawcaKapital = nullptr;
    TXEdit* edTel = nullptr;
    TXEdit* edFax = nullptr;
    TXEdit* edOsoba = nullptr;
    platform::grid::TXDBGrid* dbgZamPoz = nullptr;
    TxDataSet* qZamPoz = nullptr;
    TADORefreshData* adrdZam = nullptr;
    platform::ui::TFlatButton* sbDodaj = nullptr;
    platform::ui::TFlatButton* sbEdytuj = nullptr;
    platform::ui::TFlatButton* sbUsun = nullptr;

private:
    // The current item's id, "" when the items have no rows.
    QString currentItem() const;
    // After an item changed: the items again at locate, and the totals.
    void itemsChanged(const QString& locate);
    // The name of the employee, "" when none.
    static QString employeeName(int employeeId);

    // The acceptance persons as loaded (0: none).
    int m_storedPerson[3] = {0, 0, 0};
};

// A new purchase order for the parts (ids as comma text): the header, the supplier when
// all parts share one, one item per part with its last prices and order quantity, then the
// order editor, all in one document session. The order's id when it was saved, else 0 or
// less with nothing left behind.
int GenerateOrderForParts(const QString& partIds, QWidget* owner);

}  // namespace warehouse
