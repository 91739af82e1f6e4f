#pragma once

#include <QString>
#include <functional>

// What repairs ask of the warehouse. The warehouse links this library, so it fills the slot
// when it registers; until then every member answers a neutral result. Tests set it.
namespace repairs {

struct WarehouseServiceSlots {
    // Notice that the reservations of the part (id as text) changed. Unset: 1, nothing done.
    std::function<int(const QString& partId)> OnPartReservationsChanged;
    // Deletes a reservation: 0, or -1 after a message. Unset: -1, nothing done.
    std::function<int(const QString& reservationId)> DeleteReservation;
    // The net value of the parts issued to the record of that kind ("N" repair), "0.00"
    // form. Unset: "0".
    std::function<QString(const QString& recordId, const QString& kind)> GetIssuedPartsCost;
    // The net unit price of the part's newest receipt. Unset: "0".
    std::function<QString(const QString& partId)> GetLastPurchasePrice;
};
WarehouseServiceSlots& WarehouseServices();

// The slot's members, or their neutral results when unset.
int OnPartReservationsChanged(const QString& partId);
int DeleteReservation(const QString& reservationId);
QString GetIssuedPartsCost(const QString& recordId, const QString& kind);
QString GetLastPurchasePrice(const QString& partId);

}  // namespace repairs
