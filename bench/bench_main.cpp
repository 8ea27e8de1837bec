// The benchmark binary: registers every class once, then runs the benchmarks.
#include <benchmark/benchmark.h>

#include "bench/bench_classes.h"
#include "engine/core/registry.h"
#include "engine/scene/builtin_components.h"
#include "game/game_classes.h"

int main(int argc, char** argv) {
    // All registration comes before RunSpecifiedBenchmarks, whose benchmarks build their worlds
    // from these classes.
    eng::registerBuiltinComponents(eng::Registry::global());
    game::registerClasses(eng::Registry::global());
    registerFrameBenchClasses(eng::Registry::global());
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows from argv, so anything left besides the program
    // name ends the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
