// Fuzz target: a prefab file, used by a scene twice (once with overrides, nested) and
// spawned on its own into a running world.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene_library.h"
#include "fuzz/fuzz_support.h"

namespace {
constexpr const char* kUser = R"({"objects": [
    {"prefab": "fuzzed"},
    {"name": "Holder", "children": [{"prefab": "fuzzed", "active": false, "overrides": {"": {"tag": "T"}}}]}
]})";
}

// Each input replaces only fuzzed.json; the library and the scene that uses the prefab are made on
// the first call and kept.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::registerClasses();
    // Static, so it outlives each input's world, which holds a pointer to it.
    static const eng::SceneLibrary library = [] {
        const auto& root = fuzz::scratchContent();
        fuzz::writeFile(root / "UsesFuzzed.json", reinterpret_cast<const uint8_t*>(kUser),
                        std::char_traits<char>::length(kUser));
        return eng::SceneLibrary(root);
    }();
    fuzz::writeFile(library.root() / "prefabs" / "fuzzed.json", data, size);
    std::string error;
    // The result is ignored: a refused scene is an ordinary outcome, and the prefab is still built
    // on its own below.
    library.validate("UsesFuzzed", error);

    eng::WorldServices services;
    services.scenes = &library;
    eng::World world(std::move(services));
    world.log().setWarningSink([](const std::string&) {});
    std::vector<eng::GameObject*> created;
    library.buildPrefab(world, "fuzzed", created, error);
    return 0;
}
