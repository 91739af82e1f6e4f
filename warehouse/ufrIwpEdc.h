#pragma once

#include "framework/uxfrEdc.h"

class QLineEdit;
class TXEdit;
namespace platform::ui {
class TFlatButton;
}

namespace warehouse {

// The editor of one stock-taking item (INWENTARYZACJE_POZYCJE): the part, its book quantity
// (the part's stock in the stock-taking's warehouse when the item is made or its part
// chosen, never recomputed afterwards) and the counted quantity, which starts equal to it.
// A part counted already in the same stock-taking is refused; a saved item keeps its part.
class TfrIwpEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrIwpEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    int Prepare() override;
    int SetControls() override;
    bool Validate() override;
    int AfterLoad(core::TStringMap& values) override;
    int BeforeSave(core::TStringMap& values) override;
    int AfterSave() override;

    // "Wybierz część": the parts in stock of the stock-taking's warehouse.
    void sbCzeClick();
    // The part's stock into edStan and edIlosc, its code into edNazwa; false, nothing
    // changed, when a read failed (the cause told once).
    bool ShowPartStock(const QString& part);

    QLineEdit* edNazwa = nullptr;
    platform::ui::TFlatButton* sbCze = nullptr;
    TXEdit* edStan = nullptr;
    TXEdit* edIlosc = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The stock-taking's warehouse, as a number; empty when it cannot be read.
    QString warehouseId();
};

// The stock of the part in the warehouse as qMagazyn gives it (system decimal form); "0"
// when there is no row, empty when the query failed (reported) or an id is not a number.
QString BookQuantity(const QString& partId, const QString& warehouseId);

}  // namespace warehouse
