/*
 * Connects the warehouse to the program: RegisterWarehouse fills the core's service tables with
 * lambdas that open warehouse windows or run its operations, and registers the module's main
 * frame. Other modules can then call these through core without including the warehouse's headers.
 * It has to run before any of the services is used.
 */
#include "warehouse/WarehouseRegistration.h"

#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "framework/uInterface.h"
#include "warehouse/ufmCzeMagLst.h"
#include "warehouse/ufmInwLst.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufmMgzLst.h"
#include "warehouse/ufmWarLst.h"
#include "warehouse/ufmZstLst.h"
#include "warehouse/ufrListaCzesci.h"
#include "warehouse/ufrMagGenRW.h"
#include "warehouse/ufrRezCzeEdc.h"
#include "warehouse/ufrZamEdc.h"

namespace warehouse {

void RegisterWarehouse() {
    // A reference, so that the assignments below fill the shared table and not a copy.
    auto& services = core::ModuleServices().warehouse;
    services.WarehouseList = [](core::TStringMap* params, QWidget* owner) {
        return Interface::LstSimple<TfmMgzLst>(params, owner) ? 1 : 0;
    };
    services.OrderStatusList = [](core::TStringMap* params, QWidget* owner) {
        return Interface::LstSimple<TfmZstLst>(params, owner) ? 1 : 0;
    };
    services.StockValueList = [](core::TStringMap* params, QWidget* owner) {
        return Interface::LstSimple<TfmWarLst>(params, owner) ? 1 : 0;
    };
    core::ShellServices().WarehousesList = [](core::TStringMap& params, QWidget* owner) {
        // The list runs first, so that the selector is refilled after any change made in it. That
        // happens only while module 1400 is current and its widget is a TfmMag.
        Interface::LstSimple<TfmMgzLst>(&params, owner);
        // The open warehouse module offers the warehouses as they are now.
        if (core::MainForm && core::MainForm->CurrentModuleNo == 1400)
            if (auto* module = qobject_cast<TfmMag*>(core::MainForm->CurrentModule))
                module->FillWarehouseSelector(0);
    };
    services.StockPartList = [](core::TStringMap* params, QWidget* owner) {
        return Interface::LstSimple<TfmCzeMagLst>(params, owner) ? 1 : 0;
    };
    services.PartPicker = [](QWidget* owner) {
        // The picker lives on the stack and is destroyed on return, so the caller gets nothing but
        // the result of Execute.
        TfrListaCzesci picker(owner);
        return picker.Execute();
    };
    core::ShellServices().StockList = [](core::TStringMap& params, QWidget* owner) {
        Interface::LstSimple<TfmCzeMagLst>(&params, owner);
    };
    // The name inside the body means the namespace's function, not the member being assigned, so
    // the service does not call itself. The same holds for IssueReservedParts and
    // GenerateRwFromReservations below.
    services.GenerateOrderForParts = [](const QString& partIds, QWidget* owner) {
        return GenerateOrderForParts(partIds, owner);
    };
    core::ShellServices().StockTakingsList = [](core::TStringMap& params, QWidget* owner) {
        Interface::LstSimple<TfmInwLst>(&params, owner);
    };
    // A receipt made from an order opens in the receipt editor of the receipts tab.
    TfmMag::ReceiptEditor() = [](TfmMag& frame, int receiptId, core::DocumentSession* lent) {
        return frame.EditReceipt(QString::number(receiptId), lent);
    };
    services.EditReservation = [](const QString& id, core::TStringMap* params, QWidget* owner) {
        return Interface::EdcSimple<TfrRezCzeEdc>(id, params, owner);
    };
    services.IssueReservedParts = [](int repairId) { return IssueReservedParts(repairId); };
    services.GenerateRwFromReservations = [](const QString& recordId, const QString& kind,
                                             const QString& warehouseId, QWidget* owner) {
        return GenerateRwFromReservations(recordId, kind, warehouseId, owner);
    };
    // The frame is created only when this function is called, with the panel as its argument. The
    // number has to match the one tested in WarehousesList above, or the selector would no longer
    // be refilled.
    core::RegisterModule(1400, QStringLiteral("Magazyn"),
                         [](QWidget* panel) -> QWidget* { return new TfmMag(panel); });
}

}  // namespace warehouse
