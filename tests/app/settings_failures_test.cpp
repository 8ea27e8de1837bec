// The settings file failing under a running game: a refused write keeps the value in
// memory, warns once (file and reason) and is retried; a game with no usable settings
// file still starts, saying once that progress will not be kept; a second game on the
// same data folder reads it but does not write it; a damaged stored value reads as
// the default.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_session.h"
#include "engine/backends/sqlite/sqlite_store.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/store/store_service.h"
#include "game/core/player_preferences.h"
#include "game/menus/settings_panel.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path = fs::temp_directory_path() /
                    ("tidebite-settings-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    static inline int counter = 0;
};

void sql(const fs::path& file, const char* statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

struct Game {
    app::Session session;
    std::vector<std::string> warnings;
    std::string error;
    bool opened = false;
    explicit Game(const fs::path& dataDir) {
        app::Options o;
        o.headless = true;
        o.dataDir = dataDir.string();
        o.scenesDir = TIDEBITE_SOURCE_SCENES;
        opened = app::openSession(o, "", session, error);
        if (opened)
            session.world->log().setWarningSink([this](const std::string& w) { warnings.push_back(w); });
        // what openSession reported before the sink was set
        if (opened)
            for (const auto& w : session.world->log().warnings()) warnings.push_back(w);
    }
    eng::SettingsStore& store() { return eng::store(*session.world); }
};

int stored(const fs::path& file, const char* key) {
    auto store = eng::openSqliteStore(file, {});
    return store ? store->getInt(key, -1) : -2;
}

TEST(SettingsFailures, ARefusedWriteKeepsTheValueWarnsOnceAndIsRetried) {
    Folder dir;
    const fs::path file = dir.path / "settings.db";
    Game game(dir.path);
    ASSERT_TRUE(game.opened) << game.error;
    // The database refuses every change from now on (triggers in the file at start
    // would have it moved aside; these come while the game runs).
    sql(file,
        "CREATE TRIGGER no_insert BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'refused'); END;"
        "CREATE TRIGGER no_update BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    game.warnings.clear();
    game.store().setInt("unlockLevel", 4);
    game.store().setInt("LevelsCount", 3);
    EXPECT_EQ(game.store().getInt("unlockLevel"), 4) << "the running game keeps the value";
    ASSERT_EQ(game.warnings.size(), 1u) << "one warning for the failing stretch";
    EXPECT_NE(game.warnings[0].find(file.string()), std::string::npos) << game.warnings[0];
    EXPECT_NE(game.warnings[0].find("refused"), std::string::npos) << game.warnings[0];
    // Play goes on (a level load writes a setting) without a crash.
    std::string error;
    EXPECT_TRUE(game.session.world->loadSceneNow("Scene1", error)) << error;
    for (int i = 0; i < 5; ++i) game.session.world->runFrame();

    // The file takes writes again: the next change saves the earlier ones too.
    sql(file, "DROP TRIGGER no_insert; DROP TRIGGER no_update;");
    game.store().setInt("FailCount", 1);
    ASSERT_EQ(game.warnings.size(), 2u);
    EXPECT_NE(game.warnings[1].find("saved to " + file.string() + " again"), std::string::npos);
    game.session = {};
    EXPECT_EQ(stored(file, "unlockLevel"), 4);
    EXPECT_EQ(stored(file, "LevelsCount"), 3);
    EXPECT_EQ(stored(file, "FailCount"), 1);
}

constexpr const char* kEndlessTrigger =
    "CREATE TRIGGER spin AFTER INSERT ON settings BEGIN SELECT count(*) FROM (WITH RECURSIVE c(x) AS "
    "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c); END;";

// A trigger that never ends: in the file at start, the file is moved aside like any
// damaged one and the game's writes are kept; put there while the game runs, the
// write is stopped, kept in memory and warned about once, and play goes on.
TEST(SettingsFailures, ATriggerThatNeverEndsNeitherHangsTheGameNorLosesItsWrites) {
    Folder dir;
    const fs::path file = dir.path / "settings.db";
    {
        Game first(dir.path);
        ASSERT_TRUE(first.opened) << first.error;
    }
    sql(file, kEndlessTrigger);
    {
        Game game(dir.path);
        ASSERT_TRUE(game.opened) << game.error;
        ASSERT_EQ(game.warnings.size(), 1u);
        EXPECT_NE(game.warnings[0].find("trigger 'spin' the game did not make"), std::string::npos)
            << game.warnings[0];
        EXPECT_NE(game.warnings[0].find("moved it to"), std::string::npos) << game.warnings[0];
        game.store().setInt("unlockLevel", 2);
    }
    EXPECT_EQ(stored(file, "unlockLevel"), 2);

    Game game(dir.path);
    ASSERT_TRUE(game.opened) << game.error;
    ASSERT_TRUE(game.warnings.empty()) << game.warnings[0];
    sql(file, kEndlessTrigger);
    game.store().setInt("unlockLevel", 3);
    game.store().setInt("LevelsCount", 3);
    EXPECT_EQ(game.store().getInt("unlockLevel"), 3) << "the running game keeps the value";
    ASSERT_EQ(game.warnings.size(), 1u) << "one warning for the failing stretch";
    EXPECT_NE(game.warnings[0].find("cannot save settings to " + file.string()), std::string::npos)
        << game.warnings[0];
}

TEST(SettingsFailures, WithoutAUsableFileTheGameStartsInMemory) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& dataDir);
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& d) { fs::create_directories(d / "settings.db"); },
         "not a regular file"},
        {"a FIFO", [](const fs::path& d) { mkfifo((d / "settings.db").c_str(), 0644); },
         "not a regular file"},
        {"a dangling link", [](const fs::path& d) { fs::create_symlink(d / "nowhere", d / "settings.db"); },
         "a link to nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder dir;
        c.make(dir.path);
        Game game(dir.path);
        ASSERT_TRUE(game.opened) << game.error;
        ASSERT_EQ(game.warnings.size(), 1u);
        const std::string& w = game.warnings[0];
        EXPECT_NE(w.find((dir.path / "settings.db").string()), std::string::npos) << w;
        EXPECT_NE(w.find(c.reason), std::string::npos) << w;
        EXPECT_NE(w.find("progress will not be kept"), std::string::npos) << w;
        game.store().setInt("unlockLevel", 2);
        EXPECT_EQ(game.store().getInt("unlockLevel"), 2);
    }
    // A data folder that cannot be made (a file is in the way).
    Folder dir;
    std::ofstream(dir.path / "blocker") << "x";
    Game game(dir.path / "blocker" / "data");
    ASSERT_TRUE(game.opened) << game.error;
    ASSERT_EQ(game.warnings.size(), 1u);
    EXPECT_NE(game.warnings[0].find("progress will not be kept"), std::string::npos) << game.warnings[0];
}

TEST(SettingsFailures, AnUnsupportedFormatIsMovedAsideLikeAnyDamage) {
    Folder dir;
    const fs::path file = dir.path / "settings.db";
    sql(file, "CREATE TABLE t(x); INSERT INTO t VALUES(1);");
    {
        // Header bytes 44 to 47: the schema format number; 9 is from no SQLite we know.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(44);
        f.put(0).put(0).put(0).put(9);
    }
    Game game(dir.path);
    ASSERT_TRUE(game.opened) << game.error;
    ASSERT_EQ(game.warnings.size(), 1u);
    EXPECT_NE(game.warnings[0].find("unsupported file format"), std::string::npos) << game.warnings[0];
    EXPECT_NE(game.warnings[0].find("moved it to"), std::string::npos) << game.warnings[0];
    game.store().setInt("unlockLevel", 3);
    game.session = {};
    EXPECT_EQ(stored(file, "unlockLevel"), 3);
}

// A damaged stored float (no value, a text, an infinity) reads as the reader's default
// and never reaches play; an out-of-range steering factor is clamped; and a press of
// the settings panel stores a good value in its place.
TEST(SettingsFailures, ADamagedStoredFloatReadsAsTheDefaultAndAPressRepairsIt) {
    struct Case {
        const char* stored;  // the float_value column, as SQL
        float read;          // getFloat with a default of 0.75
        float steering;      // what play steers with
    };
    const Case cases[] = {
        {"NULL", 0.75f, 1.0f},   {"'fast'", 0.75f, 1.0f}, {"X'00ff'", 0.75f, 1.0f}, {"9e999", 0.75f, 1.0f},
        {"-9e999", 0.75f, 1.0f}, {"9.0", 9.0f, 1.5f},     {"0.1", 0.1f, 0.5f},      {"1.25", 1.25f, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Folder dir;
        const fs::path file = dir.path / "settings.db";
        {
            Game first(dir.path);
            ASSERT_TRUE(first.opened) << first.error;
        }
        const std::string row = std::string("INSERT INTO settings VALUES('tidebite.steering', 1, NULL, ") +
                                c.stored + "), ('finalScore', 1, NULL, " + c.stored + ")";
        sql(file, row.c_str());
        Game game(dir.path);
        ASSERT_TRUE(game.opened) << game.error;
        EXPECT_TRUE(game.warnings.empty()) << "a damaged value is not a damaged file";
        EXPECT_EQ(game.store().getFloat("tidebite.steering", 0.75f), c.read);
        EXPECT_EQ(game.store().getFloat("finalScore", 0.75f), c.read);
        EXPECT_EQ(game::PlayerPreferences::steeringOf(game.store()), c.steering);

        std::string error;
        ASSERT_TRUE(game.session.world->loadSceneNow("MainMenu", error)) << error;
        game::SettingsPanel* panel = nullptr;
        for (eng::GameObject* o : game.session.world->objects())
            if (auto* p = o->getComponent<game::SettingsPanel>()) panel = p;
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(game::PlayerPreferences::steering, c.steering);
        panel->steeringUp();
        const float up =
            std::min(c.steering + game::SettingsPanel::kSteeringStep, game::prefs::kSteering.max);
        EXPECT_EQ(game::PlayerPreferences::steering, up);
        game.session = {};
        auto reread = eng::openSqliteStore(file, {});
        ASSERT_NE(reread, nullptr);
        EXPECT_EQ(reread->getFloat("tidebite.steering", 0.75f), up) << "the press stored a good value";
    }
}

TEST(SettingsFailures, ASecondGameOnTheFolderReadsButDoesNotWrite) {
    Folder dir;
    const fs::path file = dir.path / "settings.db";
    Game first(dir.path);
    ASSERT_TRUE(first.opened) << first.error;
    first.store().setInt("unlockLevel", 2);
    Game second(dir.path);
    ASSERT_TRUE(second.opened) << second.error;
    ASSERT_EQ(second.warnings.size(), 1u);
    EXPECT_NE(second.warnings[0].find("in use by another running game"), std::string::npos)
        << second.warnings[0];
    EXPECT_EQ(second.store().getInt("unlockLevel"), 2) << "it reads what the first game stored";
    EXPECT_TRUE(first.store().keepsChanges());
    EXPECT_FALSE(second.store().keepsChanges());
    // The writer completes two levels, the reader one from its own copy: the file has
    // the writer's count, never a mix.
    for (int i = 0; i < 2; ++i) first.store().setInt("unlockLevel", first.store().getInt("unlockLevel") + 1);
    second.store().setInt("unlockLevel", second.store().getInt("unlockLevel") + 1);
    EXPECT_EQ(second.store().getInt("unlockLevel"), 3);
    EXPECT_EQ(stored(file, "unlockLevel"), 4);
    first.session = {};
    second.session = {};
    EXPECT_EQ(stored(file, "unlockLevel"), 4);
    // Once the first game is gone, the next one writes again.
    Game third(dir.path);
    ASSERT_TRUE(third.opened);
    EXPECT_TRUE(third.warnings.empty());
}

// Where file locks do nothing (a page's tabs), the platform says that another game
// writes the folder: the game reads the file and keeps its changes in memory, with
// the same one warning, though no lock is held.
TEST(SettingsFailures, AGameToldTheFolderIsInUseReadsButDoesNotWrite) {
    Folder dir;
    const fs::path file = dir.path / "settings.db";
    {
        auto writer = eng::openSqliteStore(file, {});
        ASSERT_NE(writer, nullptr);
        writer->setInt("unlockLevel", 3);
    }
    std::vector<std::string> warnings;
    auto reader = eng::openSqliteStore(
        file, [&](const std::string& w) { warnings.push_back(w); }, eng::FolderUse::OtherGame);
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("in use by another running game"), std::string::npos) << warnings[0];
    EXPECT_EQ(reader->getInt("unlockLevel"), 3);
    reader->setInt("unlockLevel", 4);
    EXPECT_EQ(reader->getInt("unlockLevel"), 4);
    EXPECT_FALSE(reader->keepsChanges());
    EXPECT_EQ(reader->savedChanges(), 0u);
    reader.reset();
    EXPECT_EQ(stored(file, "unlockLevel"), 3);
}

}  // namespace
