// Draw preparation without GL: the scene view of a level (every Renderer's model
// found, culled and its parts listed) at 1280 x 720, a few seconds into play.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_level.h"
#include "engine/core/world.h"
#include "engine/render/scene_view.h"
#include "engine/scene/scene_library.h"

namespace {

void BM_SceneView(benchmark::State& state, const char* scene) {
    const BenchLevel level(scene, 300);  // past the loading screen
    eng::SceneView view;
    for (auto _ : state) {
        eng::buildSceneView(*level.world, nullptr, 1.0f, {1280, 720}, view);
        benchmark::DoNotOptimize(view.opaque.data());
    }
    state.counters["drawn"] = view.objectsDrawn;
    state.counters["parts"] = static_cast<double>(view.opaque.size() + view.translucent.size());
}

}  // namespace

BENCHMARK_CAPTURE(BM_SceneView, Survival, "Survival")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneView, Stress, "Stress")->Unit(benchmark::kMicrosecond);
