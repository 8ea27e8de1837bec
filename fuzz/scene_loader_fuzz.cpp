// Fuzz target: a scene file, loaded with the game's real prefabs, bases and sounds,
// then built and played for a few frames as the headless game plays it (the game's
// classes, Bullet collisions, settings in memory).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/world.h"
#include "engine/scene/scene_library.h"
#include "fuzz/fuzz_support.h"

namespace {
constexpr int kFrames = 8;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::registerClasses();
    static const eng::SceneLibrary library(fuzz::scratchContent());
    fuzz::writeFile(library.root() / "Fuzzed.json", data, size);
    std::string error;
    if (!library.validate("Fuzzed", error)) return 0;
    auto world = fuzz::gameWorld(library);
    fuzz::playScene(*world, "Fuzzed", kFrames);
    return 0;
}
