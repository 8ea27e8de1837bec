// A running game without a window: the world with its real backends (SQLite store,
// Bullet collisions), the content folder and the log file (capped: app/log_file.h).
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_options.h"
#include "app/log_file.h"
#include "engine/core/world.h"
#include "engine/scene/scene_library.h"
#include "engine/store/settings_store.h"

namespace app {

// The scene a run opens with when none is named.
inline constexpr const char* kFirstScene = "MainMenu";

struct Session {
    std::unique_ptr<eng::SceneLibrary> scenes;
    std::unique_ptr<eng::World> world;
    std::unique_ptr<LogFile> log;  // the --log file
    // The stored settings as they were before the first scene loaded: where a
    // recording of the session starts from.
    std::vector<eng::SettingsStore::Entry> startStore;
};

// Builds the world and loads the first scene. False with `error` set (a missing
// content folder, an unusable data folder, a bad scene). With `store` the session
// keeps its settings there (a replay's, in memory) and leaves the data folder alone.
bool openSession(const Options& options, const std::filesystem::path& executable, Session& session,
                 std::string& error, std::unique_ptr<eng::SettingsStore> store = nullptr);

}  // namespace app
