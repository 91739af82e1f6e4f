/*
 * Holds the one set of callbacks the program shares and forwards calls to it, answering a fixed
 * neutral result while a callback is unset.
 */
#include "core/ContractorServices.h"

namespace core {

ContractorServiceSlots& ContractorServices() {
    static ContractorServiceSlots services;
    return services;
}

QString GetContractorIdByName(const QString& name) {
    const auto& member = ContractorServices().GetContractorIdByName;
    return member ? member(name) : QStringLiteral("1");
}

int DeleteMediaEntry(int id) {
    const auto& member = ContractorServices().DeleteMediaEntry;
    return member ? member(id) : -1;
}

}  // namespace core
