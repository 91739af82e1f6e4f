/*
 * Keeps the single set of warehouse functions that repairs call and wraps each in a plain function
 * with a fixed answer for an empty slot. Slots are looked up at every call, so one filled later
 * takes effect at once.
 */
#include "repairs/WarehouseServices.h"

namespace repairs {

namespace {

// Calls the slot's member, or answers the neutral result when it is unset.
template <class R, class F, class... Args>
R callOr(const F& member, R neutral, const Args&... args) {
    // Calling an empty std::function would throw std::bad_function_call, hence the test first.
    return member ? member(args...) : neutral;
}

}  // namespace

WarehouseServiceSlots& WarehouseServices() {
    static WarehouseServiceSlots services;
    return services;
}

int OnPartReservationsChanged(const QString& partId) {
    return callOr(WarehouseServices().OnPartReservationsChanged, 1, partId);
}

int DeleteReservation(const QString& reservationId) {
    return callOr(WarehouseServices().DeleteReservation, -1, reservationId);
}

QString GetIssuedPartsCost(const QString& recordId, const QString& kind) {
    return callOr(WarehouseServices().GetIssuedPartsCost, QStringLiteral("0"), recordId, kind);
}

QString GetLastPurchasePrice(const QString& partId) {
    return callOr(WarehouseServices().GetLastPurchasePrice, QStringLiteral("0"), partId);
}

}  // namespace repairs
