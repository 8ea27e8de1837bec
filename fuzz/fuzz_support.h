// Shared set-up of the fuzz targets: a scratch content folder holding a copy of the
// game's real content, and the game's classes registered once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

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

}  // namespace fuzz
