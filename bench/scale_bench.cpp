// Engine cost at scale: moving triggers (objects with a path follower and a trigger
// sphere) at 1,000, 10,000 and 100,000, and the load of a 100,000-object scene.
//
// The movers sit on a square grid in groups of 100 under a root "Group" object, each
// looping around a small square inside its cell; neighbours come close enough that
// some of their triggers touch, so contacts begin, stay and end every second. The
// density is the same at every count, so the cost per mover should not depend on how
// many there are. Scenes are written to a scratch folder and built by the scene loader,
// as the game builds its levels.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "engine/backends/bullet/bullet_physics.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/json_text.h"
#include "engine/scene/scene_library.h"

namespace {

constexpr int kGroupSize = 100;
constexpr float kCell = 2.5f;    // grid spacing, world units
constexpr float kLoop = 0.6f;    // half size of each mover's square loop
constexpr float kRadius = 0.8f;  // trigger sphere radius
constexpr float kSpeed = 1.5f;   // world units per second
// Above the game's own limit: these scenes are bigger than any level.
constexpr size_t kSceneLimit = 200000;

// A scene of `movers` path followers with trigger spheres, in groups of kGroupSize.
eng::Value moversScene(int movers) {
    using eng::Value;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(movers))));
    Value objects = Value::array();
    Value group;
    for (int i = 0; i < movers; ++i) {
        if (i % kGroupSize == 0) {
            if (!group.isNull()) objects.push_back(group);
            group = Value::object();
            group["name"] = "Group " + std::to_string(i / kGroupSize);
            group["children"] = Value::array();
        }
        const float cx = static_cast<float>(i % side) * kCell;
        const float cz = static_cast<float>(i / side) * kCell;
        Value points = Value::array();
        const float corners[4][2] = {{-kLoop, -kLoop}, {kLoop, -kLoop}, {kLoop, kLoop}, {-kLoop, kLoop}};
        for (int k = 0; k < 4; ++k) {
            const auto& c = corners[(i + k) % 4];  // neighbours start at different corners
            points.push_back(Value::list({cx + c[0], 0.0f, cz + c[1]}));
        }
        Value follower = Value::object();
        follower["type"] = "PathFollower";
        follower["points"] = points;
        follower["speed"] = kSpeed;
        follower["loop"] = true;
        Value collider = Value::object();
        collider["type"] = "Collider";
        collider["shape"] = "sphere";
        collider["radius"] = kRadius;
        collider["isTrigger"] = true;
        Value mover = Value::object();
        mover["name"] = "Mover";
        mover["position"] = points[3];
        mover["components"] = Value::list({follower, collider});
        group["children"].push_back(std::move(mover));
    }
    if (!group.isNull()) objects.push_back(group);
    Value scene = Value::object();
    scene["objects"] = std::move(objects);
    return scene;
}

// A content folder holding "Movers.json" with `movers` movers; removed afterwards.
class MoversContent {
public:
    explicit MoversContent(int movers)
        : root_(std::filesystem::temp_directory_path() /
                ("tidebite-scale-bench-" + std::to_string(movers) + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_);
        std::ofstream(root_ / "Movers.json") << eng::jsonText(moversScene(movers));
    }
    ~MoversContent() { std::filesystem::remove_all(root_); }
    MoversContent(const MoversContent&) = delete;
    MoversContent& operator=(const MoversContent&) = delete;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

eng::WorldServices bulletServices(const eng::SceneLibrary& scenes) {
    eng::WorldServices services;
    services.add(std::make_unique<eng::PhysicsWorld>(eng::makeBulletPhysics()));
    services.scenes = &scenes;
    return services;
}

void loadOrThrow(eng::World& world) {
    std::string error;
    if (!world.loadSceneNow("Movers", error)) throw std::runtime_error("Movers scene: " + error);
}

// Cost per mover per frame: the frames of the timed loop only, after a warm-up that
// starts the followers and lets the broadphase settle.
void BM_MovingTriggers(benchmark::State& state) {
    const int movers = static_cast<int>(state.range(0));
    MoversContent content(movers);
    eng::SceneLibrary scenes(content.root(), kSceneLimit);
    eng::World world(bulletServices(scenes));
    loadOrThrow(world);
    for (int i = 0; i < 60; ++i) world.runFrame();
    for (auto _ : state) world.runFrame();
    state.counters["per_mover"] =
        benchmark::Counter(static_cast<double>(movers),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Fixed frame counts: building 100,000 movers is not repeated to find an iteration count.
BENCHMARK(BM_MovingTriggers)->Arg(1000)->Iterations(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovingTriggers)->Arg(10000)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovingTriggers)->Arg(100000)->Iterations(30)->Unit(benchmark::kMillisecond);

// Building a 10,000- or 100,000-mover scene (101,000 objects with the groups) from its file into a
// world with Bullet physics, up to the objects being awake and their bodies live.
void BM_LoadScene(benchmark::State& state) {
    const int movers = static_cast<int>(state.range(0));
    MoversContent content(movers);
    eng::SceneLibrary scenes(content.root(), kSceneLimit);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<eng::World>(bulletServices(scenes));
        state.ResumeTiming();
        loadOrThrow(*world);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene)->Arg(10000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScene)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

// Tearing the same scene down (freeing every object and its body).
void BM_UnloadScene(benchmark::State& state) {
    const int movers = static_cast<int>(state.range(0));
    MoversContent content(movers);
    eng::SceneLibrary scenes(content.root(), kSceneLimit);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<eng::World>(bulletServices(scenes));
        loadOrThrow(*world);
        state.ResumeTiming();
        world.reset();
    }
}
BENCHMARK(BM_UnloadScene)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
