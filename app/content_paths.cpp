/*
 * Lists the folders where scene files may lie, from the most specific choice to the source tree,
 * and picks the first that exists and holds a .json file.
 */
#include "app/content_paths.h"

#include <cstdlib>

#ifndef TIDEBITE_SOURCE_SCENES
#define TIDEBITE_SOURCE_SCENES ""
#endif
#ifndef TIDEBITE_INSTALL_SCENES
#define TIDEBITE_INSTALL_SCENES ""
#endif

namespace app {

std::vector<std::filesystem::path> sceneFolderCandidates(const std::filesystem::path& executable) {
    std::vector<std::filesystem::path> out;
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("TIDEBITE_SCENES"); env && *env) out.emplace_back(env);
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::weakly_canonical(executable, ec);
    if (!ec && !exe.empty()) {
        const auto dir = exe.parent_path();
        // For /usr/bin/game this gives /usr/share/tidebite/scenes.
        out.push_back(dir.parent_path() / "share" / "tidebite" / "scenes");
        out.push_back(dir / "scenes");
    }
    if (*TIDEBITE_INSTALL_SCENES) out.emplace_back(TIDEBITE_INSTALL_SCENES);
    if (*TIDEBITE_SOURCE_SCENES) out.emplace_back(TIDEBITE_SOURCE_SCENES);
    return out;
}

std::filesystem::path findSceneFolder(const std::filesystem::path& executable) {
    for (const auto& dir : sceneFolderCandidates(executable)) {
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) continue;
        // With an error code given, a folder that cannot be opened yields an empty range instead
        // of an exception, and the search goes on.
        for (const auto& e : std::filesystem::directory_iterator(dir, ec))
            if (e.path().extension() == ".json") return dir;
    }
    return {};
}

}  // namespace app
