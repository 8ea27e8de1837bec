// Fuzz target: the ads' build settings (settings/ads.json). A file the game takes
// starts the ad networks with it, and the main menu is played for a second with every
// kind of ad ready, so the ids, addresses, flags and delays reach the networks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/world.h"
#include "engine/scene/scene_library.h"
#include "fuzz/fuzz_support.h"
#include "game/ads/ad_services.h"

namespace {
constexpr int kFrames = 60;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::registerClasses();
    static const eng::SceneLibrary library(fuzz::scratchContent());
    fuzz::writeFile(library.root() / game::ads::kAdSettingsFile, data, size);
    std::string error, warning;
    if (!game::ads::startAdServices(library.root(), false, error, warning)) return 0;
    game::ads::LocalAdBackend& backend = game::ads::AdServices::global().backend();
    for (int kind = 0; kind < game::ads::kAdKinds; ++kind)
        backend.setReady(static_cast<game::ads::AdKind>(kind), true);
    auto world = fuzz::gameWorld(library);
    fuzz::playScene(*world, "MainMenu", kFrames);
    return 0;
}
