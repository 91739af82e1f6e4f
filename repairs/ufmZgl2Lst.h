#pragma once

#include "framework/uxfmLst.h"

class QTimer;

namespace repairs {

// All requests, newest first, refreshed every minute while btTimeRefresh is pressed; the
// main window's "Zgłoszenia" items open it ("Na dziś" with today's condition).
class TfmZgl2Lst : public TxfmLst {
    Q_OBJECT
public:
    TfmZgl2Lst(core::TStringMap* params, QWidget* owner);

    int AfterInit() override { return 0; }
    void CreateDetails() override {}
    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
    void PrintDetails(const QString& currentId, const QString& selectedIds) override;

    void btTimeRefreshClick();
    // Refreshes keeping the row, unless neither the database nor the day has changed since
    // the list was read.
    void Timer1Timer();

    platform::ui::TFlatButton* btTimeRefresh = nullptr;
    QTimer* Timer1 = nullptr;
};

// Opens the list in the pick-list window with the main window's parameters.
void ShowRequestsList(core::TStringMap& params, QWidget* owner);

}  // namespace repairs
