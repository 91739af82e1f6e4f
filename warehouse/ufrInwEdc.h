#pragma once

#include "framework/uxfrEdc.h"

class QCheckBox;
class QLineEdit;
class TXDateTimePicker;
class TXEdit;
namespace platform::ui {
class TFlatButton;
}

namespace warehouse {

// The editor of one stock-taking (INWENTARYZACJE): name, date, warehouse and the finished
// flag, with its items in the tab "Pozycje inwentaryzacji". A new stock-taking is inserted
// as the editor opens, holding only its warehouse, so that items can be counted before the
// first save; the editor's document session undoes the header, the warehouse changes and
// the items on cancel. The warehouse can be changed only while there are no items.
class TfrInwEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrInwEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    int Prepare() override;
    int SetControls() override;
    int CreateNewId() override;
    bool Validate() override;
    int AfterLoad(core::TStringMap& values) override;
    int BeforeSave(core::TStringMap& values) override;
    int AfterSave() override;
    void TabChanging(int tabIndex) override;
    void TabChanged(int tabIndex) override;

    // "Wybierz magazyn": the warehouses list, refused while the stock-taking has items; the
    // chosen warehouse is written to the header at once.
    void sbDostClick();

    QLineEdit* edMgz = nullptr;
    platform::ui::TFlatButton* sbDost = nullptr;
    TXEdit* edNazwa = nullptr;
    TXDateTimePicker* dtpData = nullptr;
    QCheckBox* ckZak = nullptr;
    QWidget* tsPozycje = nullptr;
};

}  // namespace warehouse
