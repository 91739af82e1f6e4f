#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <functional>

#include "core/DMMaszynyUnit.h"

namespace bench {

// The main of a benchmark that builds windows: offscreen unless a platform is named (xcb
// under Xvfb, to watch them), the application object, then prepare (the filled database,
// built before the first measurement) and the benchmarks asked for.
inline int RunWindowBenchmarks(int argc, char** argv, const std::function<void()>& prepare) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The prepared data module goes with the program's statics; nothing may reach it after.
    core::DMMaszyny = nullptr;
    return 0;
}

}  // namespace bench
