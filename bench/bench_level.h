// A level as the benchmarks load it: the game's scene files, the real physics
// backend, warnings dropped, and `frames` frames run past its start.
#pragma once

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/scene/scene_library.h"

struct BenchLevel {
    std::unique_ptr<eng::SceneLibrary> library;
    std::unique_ptr<eng::World> world;

    // Throws std::runtime_error with the loader's message when the scene does not load.
    explicit BenchLevel(const std::string& scene, int frames = 0);
};
