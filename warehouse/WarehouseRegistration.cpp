#include "warehouse/WarehouseRegistration.h"

#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "framework/uInterface.h"
#include "warehouse/ufmMgzLst.h"
#include "warehouse/ufmZstLst.h"

namespace warehouse {

void RegisterWarehouse() {
    auto& services = core::ModuleServices().warehouse;
    services.WarehouseList = [](core::TStringMap* params, QWidget* owner) {
        return Interface::LstSimple<TfmMgzLst>(params, owner) ? 1 : 0;
    };
    services.OrderStatusList = [](core::TStringMap* params, QWidget* owner) {
        return Interface::LstSimple<TfmZstLst>(params, owner) ? 1 : 0;
    };
    core::ShellServices().WarehousesList = [](core::TStringMap& params, QWidget* owner) {
        Interface::LstSimple<TfmMgzLst>(&params, owner);
    };
}

}  // namespace warehouse
