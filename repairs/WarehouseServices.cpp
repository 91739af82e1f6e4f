#include "repairs/WarehouseServices.h"

namespace repairs {

TWarehouseServices& WarehouseServices() {
    static TWarehouseServices services;
    return services;
}

int OnPartReservationsChanged(const QString& partId) {
    const auto& hook = WarehouseServices().OnPartReservationsChanged;
    return hook ? hook(partId) : 1;
}

}  // namespace repairs
