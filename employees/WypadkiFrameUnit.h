#pragma once

#include <QString>

#include "framework/ModuleFrame.h"

namespace employees {

// The accidents module (120): every accident with its machine, searchable, filterable by
// the accident date, the machine kind and frozen search conditions; a user limited to his
// machines sees only their accidents. Add, edit and delete need right "W"; the editor is
// TPokazWypadekForm.
class TWypadkiFrame : public ModuleFrame {
    Q_OBJECT
public:
    explicit TWypadkiFrame(QWidget* owner);

    // Rebuilds the restriction, date and kind conditions and requeries the list, keeping
    // the current row or going to the first. A reversed date range warns and leaves the
    // list as it was.
    void RefreshList(bool keepPosition);
    // The module editor on the accident ("0": a new one); the list follows a save.
    void OpenAccident(const QString& accidentId);
    // 1 deleted (the list is requeried), -1 not (after the message).
    int DeleteAccident(const QString& accidentId);

    // Handlers.
    void sbDodajClick();
    void sbEdytujClick();
    void sbUsunClick();
    void sbDrukujMaszynyClick();
    void sbExcelClick();
    void sbPokazWszystkoClick() override;
    void sbFiltrujClick();
    void grRodzajChange();
    void dbgWypadkiKeyUp(int key, Qt::KeyboardModifiers modifiers);

    platform::ui::TFlatButton* sbDodaj = nullptr;
    platform::ui::TFlatButton* sbEdytuj = nullptr;
    platform::ui::TFlatButton* sbUsun = nullptr;
    platform::ui::TFlatButton* sbDrukujMaszyny = nullptr;
    platform::ui::TFlatButton* sbExcel = nullptr;
    TXPanel* pnlFiltrowanie = nullptr;
    QWidget* pnlFiltr = nullptr;
    // The machine kind: 0 "Wszystko", 1 "Maszyny", 2 "Osprzęt", 3 "Narzędzia".
    QButtonGroup* grRodzaj = nullptr;
    QCheckBox* cbWypadki = nullptr;
    TXDateTimePicker* xdtPocz = nullptr;
    TXDateTimePicker* xdtKon = nullptr;
    platform::ui::TFlatButton* sbFiltruj = nullptr;
    TFrozenConditionsPanel* paMrozenieFiltracji = nullptr;
    platform::grid::TXDBGrid* dbgWypadki = nullptr;
    QMenu* pmGridZaznacz = nullptr;
    TXPanel* pnlSzczegoly = nullptr;
    QWidget* pnlSzczegolyInner = nullptr;
    QScrollArea* PageScroller1 = nullptr;
    TDBDetails* dbdWypadki = nullptr;
    TxDataSet* qWypWypadki = nullptr;
    TADORefreshData* rdWypadki = nullptr;

private:
    void buildForm();
    bool canModify();
    bool hasRows() const;
};

}  // namespace employees
