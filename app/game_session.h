// A running game without a window: the world with its real backends (SQLite store,
// Bullet collisions), the content folder and the log file (capped: app/log_file.h).
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/headless_options.h"
#include "app/log_file.h"
#include "engine/core/world.h"
#include "engine/scene/scene_library.h"

namespace app {

// The scene a run opens with when none is named.
inline constexpr const char* kFirstScene = "MainMenu";

struct Session {
    std::unique_ptr<eng::SceneLibrary> scenes;
    std::unique_ptr<eng::World> world;
    std::unique_ptr<LogFile> log;  // the --log file
};

// Builds the world and loads the first scene. False with `error` set (a missing
// content folder, an unusable data folder, a bad scene).
bool openSession(const Options& options, const std::filesystem::path& executable, Session& session,
                 std::string& error);

}  // namespace app
