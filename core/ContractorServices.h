#pragma once

#include <QString>
#include <functional>

// What the repairs and inspections ask of the contractors register, which sits above them:
// the contractors fill the slot when they register; until then every member answers a
// neutral result. Tests set it.
namespace core {

struct ContractorServiceSlots {
    // ID_KNT of the contractor of that name. Unset: "1", the reserved "no contractor" row.
    std::function<QString(const QString& name)> GetContractorIdByName;
    // Asks, then deletes a media entry and recomputes the costs of its repair and
    // inspection: 1 deleted, 0 or -1 not. Unset: -1.
    std::function<int(int id)> DeleteMediaEntry;
};
ContractorServiceSlots& ContractorServices();

// The slot's members, or their neutral results when unset.
QString GetContractorIdByName(const QString& name);
int DeleteMediaEntry(int id);

}  // namespace core
