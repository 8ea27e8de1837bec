// Draw preparation without GL: the scene view of a level (every Renderer's model
// found, culled and its parts listed) at 1280 x 720, a few seconds into play.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/content_paths.h"
#include "engine/backends/bullet/bullet_physics.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/scene_view.h"
#include "engine/scene/scene_library.h"

namespace {

void BM_SceneView(benchmark::State& state, const char* scene) {
    eng::SceneLibrary library(app::findSceneFolder("/proc/self/exe"));
    eng::WorldServices services;
    services.add(std::make_unique<eng::PhysicsWorld>(eng::makeBulletPhysics()));
    services.scenes = &library;
    eng::World world(std::move(services));
    world.log().setWarningSink([](const std::string&) {});
    std::string error;
    if (!world.loadSceneNow(scene, error)) throw std::runtime_error(error);
    for (int i = 0; i < 300; ++i) world.runFrame();  // past the loading screen
    eng::SceneView view;
    for (auto _ : state) {
        eng::buildSceneView(world, nullptr, 1.0f, {1280, 720}, view);
        benchmark::DoNotOptimize(view.opaque.data());
    }
    state.counters["drawn"] = view.objectsDrawn;
    state.counters["parts"] = static_cast<double>(view.opaque.size() + view.translucent.size());
}

}  // namespace

BENCHMARK_CAPTURE(BM_SceneView, Survival, "Survival")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneView, Stress, "Stress")->Unit(benchmark::kMicrosecond);
