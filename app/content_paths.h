// Finding the game's content (scene files) without flags.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Candidate folders in the order they are tried: $TIDEBITE_SCENES, beside the
// executable (../share/tidebite/scenes for an installed binary, ./scenes), the install
// prefix chosen at build time, and the source tree the binary was built from.
std::vector<std::filesystem::path> sceneFolderCandidates(const std::filesystem::path& executable);

// The first candidate that holds scene files, or empty.
std::filesystem::path findSceneFolder(const std::filesystem::path& executable);

}  // namespace app
