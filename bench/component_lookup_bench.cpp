// Finding components by class over every object of a level, as the draw preparation and
// the creatures' ticks ask: a class most objects have (Renderer), a base whose derived
// classes are found (Collider), a class few objects have (Animation) and one none has
// (Camera, the whole list walked). The "walk" rows ask dynamic_cast of each component
// in turn, the way getComponent used to, for the ratio in one run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_level.h"
#include "engine/animation/animation.h"
#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/scene_components.h"
#include "engine/scene/scene_library.h"

namespace {

template <class T>
T* firstByWalk(const eng::GameObject& object) {
    for (const auto& c : object.components())
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

struct ByTable {
    template <class T>
    static T* find(const eng::GameObject& o) {
        return o.getComponent<T>();
    }
};
struct ByWalk {
    template <class T>
    static T* find(const eng::GameObject& o) {
        return firstByWalk<T>(o);
    }
};

template <class Lookup>
void lookUpAll(benchmark::State& state, const char* scene) {
    const BenchLevel level(scene, 60);
    const std::vector<eng::GameObject*> objects = level.world->objects();
    size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const eng::GameObject* o : objects) {
            found += Lookup::template find<eng::Renderer>(*o) != nullptr;
            found += Lookup::template find<eng::Collider>(*o) != nullptr;
            found += Lookup::template find<eng::Animation>(*o) != nullptr;
            found += Lookup::template find<eng::Camera>(*o) != nullptr;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["objects"] = static_cast<double>(objects.size());
    state.counters["found"] = static_cast<double>(found);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * objects.size() * 4));
}

void BM_ComponentLookup(benchmark::State& state, const char* scene) { lookUpAll<ByTable>(state, scene); }
void BM_ComponentLookupWalk(benchmark::State& state, const char* scene) { lookUpAll<ByWalk>(state, scene); }

}  // namespace

BENCHMARK_CAPTURE(BM_ComponentLookup, Stress, "Stress")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComponentLookupWalk, Stress, "Stress")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComponentLookup, Survival, "Survival")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComponentLookupWalk, Survival, "Survival")->Unit(benchmark::kMicrosecond);
