/*
 * Gives fuzz targets temporary folders, input files and ready worlds, doing the costly set-up once
 * per process. Folders are made on demand, remembered by name in one shared map and deleted at
 * exit; the scratch content is one of them, filled with a copy of the real scenes. A target writes
 * its input into such a folder, then builds a fresh world over a scene library and plays a scene
 * in it.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string_view>

#include "engine/backends/bullet/bullet_physics.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/device/input.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/builtin_components.h"
#include "engine/scene/scene_library.h"
#include "engine/store/settings_store.h"
#include "engine/store/store_service.h"
#include "engine/widgets/screen_pointer.h"
#include "game/core/player_preferences.h"
#include "game/game_classes.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

std::map<std::string, fs::path>& folders() {
    static std::map<std::string, fs::path> made;
    // The static registers the exit handler once. The map above is constructed first, so at exit
    // the handler runs before the map is destroyed and can still walk it.
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            for (const auto& [name, path] : folders()) fs::remove_all(path, ec);
        });
        return true;
    }();
    (void)cleanup;
    return made;
}

}  // namespace

const fs::path& scratchFolder(const char* name) {
    auto& made = folders();
    auto it = made.find(name);
    if (it != made.end()) return it->second;
    std::string pattern =
        (fs::temp_directory_path() / (std::string("tidebite-fuzz-") + name + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so afterwards pattern holds the real folder's name.
    if (!mkdtemp(pattern.data())) std::abort();
    // References into a std::map stay valid as entries are added, so callers may keep this one in
    // a static.
    return made.emplace(name, fs::path(pattern)).first->second;
}

const fs::path& scratchContent() {
    static const fs::path& root = []() -> const fs::path& {
        const fs::path& dir = scratchFolder("content");
        fs::copy(TIDEBITE_SOURCE_SCENES, dir,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return dir;
    }();
    return root;
}

void writeFile(const fs::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The stream's destructor flushes and closes the file, so the caller can open it straight
    // after.
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void registerClasses() {
    static const bool done = [] {
        eng::registerBuiltinComponents(eng::Registry::global());
        game::registerClasses(eng::Registry::global());
        return true;
    }();
    (void)done;
}

std::unique_ptr<eng::World> gameWorld(const eng::SceneLibrary& scenes) {
    registerClasses();
    eng::WorldServices services;
    services.add(std::make_unique<eng::StoreService>(eng::makeMemoryStore()))
        .add(std::make_unique<eng::PhysicsWorld>(eng::makeBulletPhysics()))
        .add(std::make_unique<eng::Input>())
        .add(std::make_unique<eng::Device>())
        .add(std::make_unique<eng::ScreenPointer>());
    // Only the address is handed over, so the library has to outlive the world.
    services.scenes = &scenes;
    auto world = std::make_unique<eng::World>(std::move(services));
    world->log().setSink([](std::string_view) {});
    world->log().setWarningSink([](const std::string&) {});
    game::PlayerPreferences::apply(eng::store(*world));
    eng::device(*world).setScreenSize(800, 480);
    eng::input(*world).setPlatform(eng::Platform::Android);
    eng::input(*world).setPointer(eng::Pointer::Touch);
    return world;
}

void playScene(eng::World& world, const std::string& scene, int frames) {
    std::string error;
    if (!world.loadSceneNow(scene, error)) return;
    for (int i = 0; i < frames; ++i) world.runFrame();
}

}  // namespace fuzz
