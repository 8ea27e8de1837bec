// Loading scene after scene holds no more memory: the heap in use (live bytes of
// operator new and Bullet's allocator) after N further loads and after 2N is the same
// (within the jitter of texts of varying length),
// for loads with frames between them (as a player moves through the menus) and with
// none (a script's loads), in sessions opened as the driver opens them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/game_session.h"
#include "game/ads/ad_services.h"
#include "tests/app/allocation_counter.h"
#include "tests/engine/engine_test_support.h"

namespace {

constexpr int kLoads = 64;
// Texts of varying length (numbers in names and labels, warnings taking the place of
// older ones in the log's window) move the heap in use by up to a kilobyte or two
// either way over a run; a record kept per load (68 bytes and more) is more than this
// over kLoads loads.
constexpr int64_t kJitterBytes = 2048;

struct LoadCase {
    const char* scene;
    int framesBetween;
};

void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.scene << " with " << c.framesBetween << " frames";
}

class SceneLoadMemory : public ::testing::TestWithParam<LoadCase> {
protected:
    void SetUp() override {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("tidebite-loadmem-" + std::to_string(::getpid()) + "-" +
                    std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(dataDir_);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir_); }

    std::filesystem::path dataDir_;
};

// Loads `scene` `count` times, each followed by `frames` frames.
void load(eng::World& world, const LoadCase& c, int count) {
    for (int i = 0; i < count; ++i) {
        std::string error;
        ASSERT_TRUE(world.loadSceneNow(c.scene, error)) << error;
        for (int f = 0; f < c.framesBetween; ++f) world.runFrame();
    }
}

TEST_P(SceneLoadMemory, HeapInUseStaysFlat) {
    const LoadCase c = GetParam();
    app::Options o;
    o.headless = true;
    o.scene = c.scene;
    o.dataDir = dataDir_.string();
    o.freshData = true;
    o.scenesDir = TIDEBITE_SOURCE_SCENES;
    app::Session session;
    std::string error;
    ASSERT_TRUE(app::openSession(o, {}, session, error)) << error;
    eng::World& world = *session.world;
    world.log().setSink([](std::string_view) {});
    tbtest::quiet(*session.world);
    // As after a long run: the log's windows (lines and warnings) are full and recycle
    // their storage, and so is the record of the ad networks' calls (filled with the
    // calls a later load makes, so that it holds texts of their lengths).
    const std::string filler(256, '.');
    for (size_t i = 0; i <= 2 * eng::GameLog::kKeptLines; ++i) {
        world.log().write(filler);
        world.log().warn(filler);
    }
    game::ads::LocalAdBackend& ads = game::ads::AdServices::global().backend();
    load(world, c, 1);  // the networks start (once a run)
    const std::vector<std::string> before = ads.calls();
    load(world, c, 1);
    const std::vector<std::string> made(ads.calls().begin() + static_cast<std::ptrdiff_t>(before.size()),
                                        ads.calls().end());
    for (size_t i = 0; !made.empty() && i < game::ads::LocalAdBackend::kKeptCalls; ++i)
        ads.record(made[i % made.size()]);
    load(world, c, 2 * kLoads);  // every list at the size a load needs
    const int64_t afterN = tbtest::AllocationCounter::liveBytes();
    load(world, c, kLoads);
    const int64_t after2N = tbtest::AllocationCounter::liveBytes();
    EXPECT_LT(std::abs(after2N - afterN), kJitterBytes)
        << "bytes held per load: " << static_cast<double>(after2N - afterN) / kLoads;
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneLoadMemory,
                         ::testing::Values(LoadCase{"Scene1", 0}, LoadCase{"Scene1", 2},
                                           LoadCase{"MainMenu", 0}, LoadCase{"MainMenu", 2},
                                           LoadCase{"Demo", 0}, LoadCase{"Survival", 2}),
                         [](const auto& p) {
                             return std::string(p.param.scene) + "_" + std::to_string(p.param.framesBetween) +
                                    "FramesBetween";
                         });

}  // namespace
