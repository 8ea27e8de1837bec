// Fuzz target: a scene file, loaded with the game's real prefabs, bases and sounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/scene_library.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::registerClasses();
    static const eng::SceneLibrary library(fuzz::scratchContent());
    fuzz::writeFile(library.root() / "Fuzzed.json", data, size);
    std::string error;
    library.validate("Fuzzed", error);
    return 0;
}
