// Shared set-up of the fuzz targets: a scratch content folder holding a copy of the
// game's real content, and the game's classes registered once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace eng {
class SceneLibrary;
class World;
}  // namespace eng

namespace fuzz {

// A folder of its own under the system's temporary folder, with a copy of the real
// content (scenes, prefabs, bases, sounds.json); made on the first call, removed at exit.
const std::filesystem::path& scratchContent();

// A new empty folder under the system's temporary folder, removed at exit.
const std::filesystem::path& scratchFolder(const char* name);

// Writes `size` bytes to `file`, replacing it.
void writeFile(const std::filesystem::path& file, const uint8_t* data, size_t size);

// Registers the engine's and the game's classes (once).
void registerClasses();

// A world as a headless game builds it (settings in memory, Bullet collisions, the
// player's stored preferences applied, an 800 x 480 touch screen) on `scenes`, with
// its log and warnings going nowhere.
std::unique_ptr<eng::World> gameWorld(const eng::SceneLibrary& scenes);

// Loads `scene` into `world` and ticks it `frames` frames, as the game runs it; stops
// early when the scene does not load.
void playScene(eng::World& world, const std::string& scene, int frames);

}  // namespace fuzz
