// Fuzz target: the sound table (sounds.json) of a content folder.
#include <cstddef>
#include <cstdint>

#include "engine/scene/scene_library.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& dir = fuzz::scratchFolder("sounds");
    fuzz::writeFile(dir / "sounds.json", data, size);
    const eng::SceneLibrary library(dir);
    float seconds = 0.0f;
    library.clipLength("Button", seconds);
    return 0;
}
