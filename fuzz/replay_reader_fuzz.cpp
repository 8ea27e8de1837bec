// Fuzz target: a replay file read and, when it reads, played for up to 120 frames of
// its scene against the real content (in-memory settings, no collisions), its events
// going in as a replay puts them in.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/replay_file.h"
#include "app/replay_player.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/device/input.h"
#include "engine/scene/scene_library.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr uint64_t kFrameBudget = 120;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::registerClasses();
    static const eng::SceneLibrary library(TIDEBITE_SOURCE_SCENES);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    app::Replay replay;
    std::string error;
    if (!app::readReplay(in, "fuzzed.replay", replay, error)) return 0;

    eng::WorldServices services;
    services.scenes = &library;
    services.seed = replay.header.seed;
    eng::World world(std::move(services));
    world.log().setWarningSink([](const std::string&) {});
    eng::device(world).setScreenSize(replay.header.width, replay.header.height);
    eng::input(world).setPlatform(replay.header.platform);
    eng::input(world).setPointer(replay.header.pointer);
    if (!world.loadSceneNow(replay.header.scene, error)) return 0;
    app::ReplayPlayer player(replay);
    const uint64_t frames = std::min(replay.endTick, kFrameBudget);
    for (uint64_t i = 0; i < frames; ++i) {
        player.beforeTick(world);
        world.runFrame();
        std::string difference;
        player.afterTick(world, difference);
    }
    return 0;
}
