#pragma once

#include "framework/uxfrEdc.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class TXComboBox;
class TXEdit;

namespace platform::ui {
class TFlatButton;
}

namespace warehouse {

// One item of an issue document (POZYCJE_WZ of an RW, WZ or MM-): the part with its stock
// in the document's warehouse, the quantity checked against that stock, a series from the
// part's receipts, the machine and the repair or inspection it concerns, and whether it
// counts into the issued-parts cost. A new item is issued from the lots first in, first
// out (AddIssueItem); an existing one keeps its part, quantity and link and is rewritten in
// place. The item and the part's stock refresh are one save: when the refresh fails nothing
// is written, so a second "&Zatwierdź" cannot write the item twice.
class TfrMagWzPoz : public TxfrEdc {
    Q_OBJECT
public:
    TfrMagWzPoz(const QString& id, core::TStringMap* params, QWidget* owner);

    // A new item of document documentId with partId shown unless it is "" or "0";
    // documentKind 0 RW, 1 WZ, 2 MM-. 1 saved, 2 cancelled.
    static int AddItem(const QString& documentId, const QString& partId, int documentKind,
                       QWidget* owner);
    // Changes the item itemId of a document of documentKind. 1 saved, 2 cancelled.
    static int EditItem(const QString& itemId, int documentKind, QWidget* owner);

    int Prepare() override;
    int SetControls() override;
    int AfterLoad(core::TStringMap& values) override;
    bool Validate() override;
    int BeforeSave(core::TStringMap& values) override;
    int SaveNew() override;
    int AfterSave() override;
    void OkClicked() override;

    // The part's name, code, unit, series and stock in the document's warehouse; false,
    // nothing changed, when a read failed (the cause told once).
    bool ShowPart();
    // The stock of the part in the warehouse read again; not read: the figures blank and false.
    bool ShowStock();
    // The repair ("N") or inspection ("P") link; the record's machine unless one is chosen.
    void ShowLink(const QString& kind, const QString& recordId);

    // Handlers.
    void sbSzukajCzeClick();
    void sbMasClick();
    // tag 0 a repair, 1 an inspection.
    void N11Click(int tag);

    // The document's kind: 0 RW, 1 WZ, 2 MM- (an MM- asks no minimum-stock question).
    int DocumentKind = 0;

    TXEdit* xedCzeSztuk = nullptr;
    QLabel* laJednostka = nullptr;
    TXEdit* edCzeKod = nullptr;
    TXEdit* edCzeNazwa = nullptr;
    QLabel* laStan = nullptr;
    QLabel* laZarezerwowanych = nullptr;
    QLabel* laDostepnych = nullptr;
    platform::ui::TFlatButton* sbSzukajCze = nullptr;
    TXEdit* edMas = nullptr;
    platform::ui::TFlatButton* sbMas = nullptr;
    TXComboBox* cbSeria = nullptr;
    TXEdit* edNapPrz = nullptr;
    platform::ui::TFlatButton* sbNapPrz = nullptr;
    QMenu* pmWMO = nullptr;
    QCheckBox* ckDolicz = nullptr;

private:
    void updateDolicz();
    // The part's stock row in the warehouse (SelectToMap's count) and its figures shown.
    int readStock(core::TStringMap& row);
    void showStock(const core::TStringMap& row, int found);

    QString m_partId = QStringLiteral("0");
    QString m_machineId = QStringLiteral("0");
    QString m_warehouseId;
    QString m_documentId;
    QString m_linkKind;
    QString m_recordId = QStringLiteral("0");
};

// Fills combo with the distinct series of the part's receipt items in the order read and,
// when series is not empty, shows it. 0, or -1 when the query failed (reported; the combo
// as it was).
int FillSeriesCombo(const QString& partId, QComboBox* combo, const QString& series);

}  // namespace warehouse
