#include "app/game_session.h"

#include "app/content_paths.h"
#include "engine/backends/bullet/bullet_physics.h"
#include "engine/backends/sqlite/sqlite_store.h"
#include "game/ads/ad_services.h"

namespace app {

bool openSession(const Options& o, const std::filesystem::path& executable, Session& s, std::string& error) {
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

    const std::filesystem::path dbFile =
        o.dataDir.empty() ? eng::defaultSettingsPath() : std::filesystem::path(o.dataDir) / "settings.db";
    if (o.freshData) {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(dbFile.string() + suffix, ec);
    }
    std::string storeWarning;
    auto store = eng::openSqliteStore(dbFile, [&](const std::string& w) { storeWarning = w; });
    if (!store) {
        error = storeWarning.empty() ? "cannot open the settings database " + dbFile.string() : storeWarning;
        return false;
    }

    eng::WorldServices services;
    services.store = std::move(store);
    services.physics = eng::makeBulletPhysics();
    services.scenes = s.scenes.get();
    services.seed = o.seed;
    s.world = std::make_unique<eng::World>(std::move(services));
    if (!storeWarning.empty()) s.world->log().warn(storeWarning);

    eng::World& w = *s.world;
    w.device().setScreenSize(o.screenWidth, o.screenHeight);
    w.input().setPlatform(o.platform);
    if (!o.logFile.empty()) {
        s.log = std::make_unique<std::ofstream>(o.logFile, std::ios::binary | std::ios::trunc);
        if (!*s.log) {
            error = "cannot write the log file " + o.logFile;
            return false;
        }
        std::ofstream* out = s.log.get();
        w.log().setSink([out](const std::string& line) {
            *out << line << '\n';
            out->flush();
        });
    }
    std::string adsWarning;
    if (!game::ads::startAdServices(content, o.headless, error, adsWarning)) return false;
    if (!adsWarning.empty()) w.log().warn(adsWarning);
    const std::string first = o.scene.empty() ? kFirstScene : o.scene;
    if (!w.loadSceneNow(first, error)) return false;
    return true;
}

}  // namespace app
