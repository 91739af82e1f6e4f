#pragma once

#include <QString>
#include <functional>

// What repairs ask of the warehouse. The warehouse links this library, so it fills the slot
// when it registers; until then every member answers a neutral result. Tests set it.
namespace repairs {

struct TWarehouseServices {
    // Notice that the reservations of the part (id as text) changed. Unset: 1, nothing done.
    std::function<int(const QString& partId)> OnPartReservationsChanged;
};
TWarehouseServices& WarehouseServices();

// The slot's member, or its neutral result when unset.
int OnPartReservationsChanged(const QString& partId);

}  // namespace repairs
