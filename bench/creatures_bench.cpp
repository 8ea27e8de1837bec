// Frame cost of the populated levels: every story level and Survival, the stress scene
// (1,000 fish, 100 rivals, 20 hunters), and how a frame grows with the number of
// creatures (100, 1,000, 10,000 of a fixed mix) around an idle player shark, in the play
// area (denser as they grow) and at one density.
//
// Each world runs with the real physics backend and the game's scene files; the
// health bar is refilled every frame so that no level fails and stops game time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_level.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_library.h"
#include "engine/widgets/widgets.h"

namespace {

struct Level : BenchLevel {
    eng::Slider* bar = nullptr;

    explicit Level(const std::string& scene) : BenchLevel(scene) {
        if (eng::GameObject* holder = world->find("Health Bar")) bar = holder->getComponent<eng::Slider>();
    }
    // Adds `count` creatures of the mix over a square of `side` units around the player:
    // the swimmers on a 3D grid through the water (60 units deep), the hunters on a grid at
    // the surface. In the play area's 280 units a bigger crowd is a denser one; a side
    // grown with the square root of the count keeps the density of the same mix at 1,000.
    void add(int count, float side = 280.0f) {
        // Per 20 creatures: 14 fish, 3 divers, 2 rivals, 1 hunter.
        static const char* const kMix[20] = {"fish_school", "fish_school", "fish_school", "fish_school",
                                             "fish_school", "fish_school", "fish_school", "fish_school",
                                             "fish_school", "fish_school", "fish_school", "fish_school",
                                             "fish_school", "fish_school", "scuba_diver", "scuba_diver",
                                             "scuba_diver", "rival_shark", "rival_shark", "hunter_boat"};
        constexpr float kDepth = 60.0f;  // x and z from -side / 2, y from -30 down
        const float corner = -0.5f * side;
        const int hunters = count / 20;
        const int swimmers = count - hunters;
        const float step = std::cbrt(side * side * kDepth / static_cast<float>(std::max(swimmers, 1)));
        const int across = std::max(1, static_cast<int>(side / step));
        const int layers = std::max(1, static_cast<int>(kDepth / step) + 1);
        const int huntersAcross = 1 + static_cast<int>(std::sqrt(static_cast<double>(hunters)));
        int swimmer = 0, hunter = 0;
        std::string error;
        for (int i = 0; i < count; ++i) {
            const char* prefab = kMix[i % 20];
            glm::vec3 at;
            if (prefab[0] == 'h') {
                const float h = side / static_cast<float>(huntersAcross);
                at = {corner + h * static_cast<float>(hunter % huntersAcross), -23.0f,
                      corner + h * static_cast<float>(hunter / huntersAcross)};
                ++hunter;
            } else {
                const int x = swimmer % across, y = (swimmer / across) % layers,
                          z = swimmer / (across * layers);
                const float sx = side / static_cast<float>(across);
                const float sz =
                    side / static_cast<float>((swimmers + across * layers - 1) / (across * layers));
                at = {corner + sx * static_cast<float>(x), -30.0f - kDepth * static_cast<float>(y) / layers,
                      corner + sz * static_cast<float>(z)};
                ++swimmer;
            }
            if (!library->spawnPrefab(*world, prefab, "Creature " + std::to_string(i), at, error))
                throw std::runtime_error(error);
        }
    }
    void settle(int frames) {
        for (int i = 0; i < frames; ++i) frame();
    }
    void frame() {
        if (bar) bar->value = 100.0f;
        world->runFrame();
    }
};

void runLevel(benchmark::State& state, const std::string& scene) {
    Level level(scene);
    level.settle(300);  // past the loading screen
    for (auto _ : state) level.frame();
    state.counters["objects"] = static_cast<double>(level.world->objects().size());
}

void BM_LevelFrame(benchmark::State& state, const char* scene) { runLevel(state, scene); }
BENCHMARK_CAPTURE(BM_LevelFrame, Scene1, "Scene1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Scene2, "Scene2")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Scene3, "Scene3")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Scene4, "Scene4")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Scene5, "Scene5")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Scene6, "Scene6")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Scene7, "Scene7")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Scene8, "Scene8")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Survival, "Survival")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Stress, "Stress")->Unit(benchmark::kMillisecond);

void BM_CreaturesFrame(benchmark::State& state) {
    Level level("Scene1");
    level.add(static_cast<int>(state.range(0)));
    level.settle(60);
    for (auto _ : state) level.frame();
    state.SetComplexityN(state.range(0));
    state.counters["objects"] = static_cast<double>(level.world->objects().size());
}
// The same 300 frames (5 s of game time) for every row, so that each crowd has chased,
// bitten and swept for as long as the others.
BENCHMARK(BM_CreaturesFrame)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The same crowds at the density of 1,000 in the play area: the square they stand on
// grows with the count (past the play area's walls), so each creature has as many
// neighbours whatever the count.
void BM_CreaturesFrameAtOneDensity(benchmark::State& state) {
    Level level("Scene1");
    const float side = 280.0f * std::sqrt(static_cast<float>(state.range(0)) / 1000.0f);
    level.add(static_cast<int>(state.range(0)), side);
    level.settle(60);
    for (auto _ : state) level.frame();
    state.SetComplexityN(state.range(0));
    state.counters["objects"] = static_cast<double>(level.world->objects().size());
}
BENCHMARK(BM_CreaturesFrameAtOneDensity)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
