#include "app/game_session.h"

#include <memory>
#include <vector>

#include "app/content_paths.h"
#include "engine/backends/bullet/bullet_physics.h"
#include "engine/backends/sqlite/sqlite_store.h"
#include "engine/device/device.h"
#include "engine/device/input.h"
#include "engine/physics/physics_world.h"
#include "engine/store/store_service.h"
#include "engine/widgets/screen_pointer.h"
#include "game/ads/ad_services.h"
#include "game/core/player_preferences.h"

namespace app {

bool openSession(const Options& o, const std::filesystem::path& executable, Session& s, std::string& error,
                 std::unique_ptr<eng::SettingsStore> given) {
    std::filesystem::path content =
        o.scenesDir.empty() ? findSceneFolder(executable) : std::filesystem::path(o.scenesDir);
    if (content.empty()) {
        error =
            "cannot find the game's scene files (looked beside the binary, in the install prefix and the "
            "source "
            "tree; set TIDEBITE_SCENES or --scenes DIR)";
        return false;
    }
    s.scenes = std::make_unique<eng::SceneLibrary>(content);
    if (!s.scenes->soundsError().empty()) {
        error = s.scenes->soundsError();
        return false;
    }

    // The store warns for as long as it lives (a write the disk refuses, say): until
    // the world's log exists its warnings wait here.
    struct StoreWarnings {
        std::vector<std::string> early;
        eng::GameLog* log = nullptr;
    };
    auto warnings = std::make_shared<StoreWarnings>();
    std::unique_ptr<eng::SettingsStore> store = std::move(given);
    if (!store) {
        const std::filesystem::path dbFile =
            o.dataDir.empty() ? eng::defaultSettingsPath() : std::filesystem::path(o.dataDir) / "settings.db";
        // Never under a running game: it would write on into a deleted file and lose
        // every completion it makes.
        if (o.freshData && !eng::removeSqliteStore(dbFile, error)) {
            error = "--fresh-data: " + error + " (quit that game first, or name another --data-dir)";
            return false;
        }
        store = eng::openSqliteStore(
            dbFile,
            [warnings](const std::string& w) {
                if (warnings->log)
                    warnings->log->warn(w);
                else
                    warnings->early.push_back(w);
            },
            o.dataInUse ? eng::FolderUse::OtherGame : eng::FolderUse::Ours);
        if (!store) {
            // Without a usable settings file the game still starts, with nothing kept.
            // One line: where the problem is, and what it means.
            const std::string why = warnings->early.empty()
                                        ? "cannot open settings database " + dbFile.string()
                                        : warnings->early.back();
            if (!warnings->early.empty()) warnings->early.pop_back();
            warnings->early.push_back(
                why + "; progress will not be kept in this run (settings live in memory only)");
            store = eng::makeMemoryStore();
        }
    }

    // The services the game runs with; a world made elsewhere (tests, tools, the
    // level pictures) gets the stand-in of each one it asks for.
    eng::WorldServices services;
    services.add(std::make_unique<eng::StoreService>(std::move(store)))
        .add(std::make_unique<eng::PhysicsWorld>(eng::makeBulletPhysics()))
        .add(std::make_unique<eng::Input>())
        .add(std::make_unique<eng::Device>())
        .add(std::make_unique<eng::ScreenPointer>());
    services.scenes = s.scenes.get();
    services.seed = o.seed;
    s.world = std::make_unique<eng::World>(std::move(services));
    for (const std::string& w : warnings->early) s.world->log().warn(w);
    warnings->log = &s.world->log();

    eng::World& w = *s.world;
    game::PlayerPreferences::apply(
        eng::store(w));  // the player's sound switch and steering, as they left them
    eng::device(w).setScreenSize(o.screenWidth, o.screenHeight);
    eng::input(w).setPlatform(o.platform);
    eng::input(w).setPointer(o.pointer);  // before the first scene, whose joystick reads it
    if (!o.logFile.empty()) {
        std::string capProblem;
        const uint64_t cap = logMaxBytes(capProblem);
        if (!capProblem.empty()) w.log().warn(capProblem);
        s.log = std::make_unique<LogFile>();
        eng::GameLog* gameLog = &w.log();
        if (!s.log->open(o.logFile, cap, [gameLog](const std::string& line) { gameLog->warn(line); })) {
            error = "cannot write the log file " + o.logFile;
            return false;
        }
        LogFile* out = s.log.get();
        w.log().setSink([out](std::string_view line) { out->write(line); });
    }
    std::string adsWarning;
    if (!game::ads::startAdServices(content, o.headless, error, adsWarning)) return false;
    if (!adsWarning.empty()) w.log().warn(adsWarning);
    s.startStore = eng::store(w).entries();
    const std::string first = o.scene.empty() ? kFirstScene : o.scene;
    if (!w.loadSceneNow(first, error)) return false;
    return true;
}

}  // namespace app
