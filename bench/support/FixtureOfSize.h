#pragma once

#include <map>
#include <memory>

#include "core/DMMaszynyUnit.h"

namespace bench {

// The filled database of a benchmark's size, built at its first use and kept for the other
// runs of that size; its data module becomes the program's. Fixture is built from the size
// and owns the data module as dm.
template <typename Fixture>
Fixture& FixtureOfSize(int size) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    std::unique_ptr<Fixture>& fixture = fixtures[size];
    if (!fixture)
        fixture = std::make_unique<Fixture>(size);
    core::DMMaszyny = fixture->dm.get();
    return *fixture;
}

}  // namespace bench
