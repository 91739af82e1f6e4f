// The main of a benchmark that only runs its registered cases: Google Benchmark under a Qt
// core application. A fixture's data module is forgotten before the statics that own it go.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "core/DMMaszynyUnit.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::DMMaszyny = nullptr;
    return 0;
}
