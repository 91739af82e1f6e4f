#pragma once

#include "framework/uxfmLst.h"

namespace warehouse {

// The warehouses list over qMagazyny with the tab "Pracownicy" (the employees of the
// current warehouse). Adding, editing and deleting need right "G", checked by its own
// handlers; the first warehouse (the smallest id) is never deleted. Other modules pick a
// warehouse from it: the chosen row, ID_MGZ included, comes back in the parameter map.
class TfmMgzLst : public TxfmLst {
    Q_OBJECT
public:
    TfmMgzLst(core::TStringMap* params, QWidget* owner);

    // Deletes the warehouse unless it is the first one (silently) or other rows refer to
    // it (the information box). RunSql's result (1 or -1), 0 when nothing was tried.
    static int DeleteWarehouse(const QString& id);

    void CreateDetails() override;
    void TabChanged(int tabIndex) override;
    void TabChanging(int tabIndex) override;

    // Handlers in place of the framework's "Dodaj", "Edytuj", "Usuń".
    void sbDodajClick();
    void sbEdytujClick();
    void sbUsunClick();

private:
    static bool CheckRight();
};

}  // namespace warehouse
