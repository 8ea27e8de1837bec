// Cost of the state hash a recording writes every 60 frames (app/state_hash.h): the
// total alone, and the total with each object's digest as a hash line holds it, in a
// story level, Survival and the stress scene, and the digest written into the one kept
// from the last hash, as the recorder writes it. A frame pays a sixtieth of it: the
// "per_frame" counter.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/session_recorder.h"
#include "app/state_hash.h"
#include "bench/bench_level.h"
#include "engine/core/world.h"
#include "engine/scene/scene_library.h"

namespace {

// Past the level's start.
struct Level : BenchLevel {
    explicit Level(const std::string& scene) : BenchLevel(scene, 120) {}
};

const char* const kScenes[] = {"Scene4", "Survival", "Stress"};

template <bool Digest>
void BM_StateHash(benchmark::State& state) {
    Level level(kScenes[state.range(0)]);
    state.SetLabel(kScenes[state.range(0)]);
    size_t objects = 0;
    for (auto _ : state) {
        if constexpr (Digest) {
            const app::StateDigest d = app::stateDigest(*level.world);
            objects = d.objects.size();
            benchmark::DoNotOptimize(d.total);
        } else {
            benchmark::DoNotOptimize(app::stateHash(*level.world));
        }
    }
    state.counters["objects"] = static_cast<double>(objects);
    // Seconds per frame when hashed once every kHashEvery frames.
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * app::SessionRecorder::kHashEvery,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The digest as the recorder makes it: into the one it kept from the last hash, whose
// tokens and field values are written over in place.
void BM_StateDigestKept(benchmark::State& state) {
    Level level(kScenes[state.range(0)]);
    state.SetLabel(kScenes[state.range(0)]);
    app::StateDigest d;
    app::stateDigest(*level.world, d);
    for (auto _ : state) {
        app::stateDigest(*level.world, d);
        benchmark::DoNotOptimize(d.total);
    }
    state.counters["objects"] = static_cast<double>(d.objects.size());
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * app::SessionRecorder::kHashEvery,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_TEMPLATE(BM_StateHash, false)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_StateHash, true)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StateDigestKept)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
