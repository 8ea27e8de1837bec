// Audio sources: play on going live, restart, stop, loop, and playback tracked in
// real time so a paused game's sounds still end.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::AudioSource;
using eng::World;

// Checks when an AudioSource starts and stops by running a World frame by frame and asking the
// source for its state. The helper make sets up a source on an inactive object and then activates
// it, so playOnAwake acts on the finished settings. Lengths are tested by frame count at 60 to the
// second, and the last test takes the clip from scene files instead.
struct AudioTest : ::testing::Test {
    World world{tbtest::services()};
    AudioSource* make(const std::string& name, float clipSeconds, bool playOnAwake, bool loop = false) {
        eng::GameObject* o = world.createObject(name);
        // Going live is what triggers playOnAwake, so the clip and flags must be in place first.
        o->setActive(false);
        auto* src = o->addComponent<AudioSource>();
        src->clip = {"clip", clipSeconds};
        src->playOnAwake = playOnAwake;
        src->loop = loop;
        o->setActive(true);
        return src;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame();
    }
};

TEST_F(AudioTest, PlaysOnGoingLiveAndEndsAfterTheClipInRealTime) {
    AudioSource* src = make("Splash", 0.5f, true);
    AudioSource* quiet = make("Quiet", 0.5f, false);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    world.time().setTimeScale(0.0f);  // paused: the sound still ends
    // 0.5 s is 30 frames: the clip still plays after 29 and is over after one more.
    frames(29);
    EXPECT_TRUE(src->isPlaying());
    frames(1);
    EXPECT_FALSE(src->isPlaying());
    src->gameObject().setActive(false);
    src->gameObject().setActive(true);
    EXPECT_TRUE(src->isPlaying()) << "plays again whenever it goes live";
    EXPECT_EQ(src->playCount(), 2);
}

TEST_F(AudioTest, PlayRestartsStopEndsAndLoopGoesOn) {
    AudioSource* music = make("Music", 1.0f, false, true);
    music->play();
    frames(30);
    music->play();
    EXPECT_EQ(music->playbackTime(), 0.0f) << "play restarts";
    EXPECT_EQ(music->playCount(), 2);
    frames(150);
    EXPECT_TRUE(music->isPlaying());
    // 150 frames are 2.5 s, two passes of the 1 s clip and half of a third. playbackTime counts
    // within the current pass.
    EXPECT_NEAR(music->playbackTime(), 0.5f, 1e-3f);
    music->stop();
    EXPECT_FALSE(music->isPlaying());
    music->setEnabled(false);
    music->play();
    EXPECT_FALSE(music->isPlaying()) << "a switched-off source plays nothing";
    music->setEnabled(true);
    // The source must be playing again here, or the check after deactivation would pass on a
    // source that was silent already.
    music->play();
    music->gameObject().setActive(false);
    EXPECT_FALSE(music->isPlaying()) << "deactivation stops it";
}

TEST_F(AudioTest, SourceWithoutAClipPlaysNothing) {
    // This object is never made inactive, so the source gets its chance to play on awake without a
    // clip, and then an explicit play.
    eng::GameObject* o = world.createObject("Mute");
    auto* src = o->addComponent<AudioSource>();
    src->play();
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioClips, SceneClipsComeFromTheSoundList) {
    tbtest::ScratchContent content;
    // The scene names the clip only; its length comes from this list.
    content.write("sounds.json", R"({"click": 0.2})");
    content.write(
        "S.json",
        R"({"objects": [{"name": "Btn", "components": [{"type": "AudioSource", "clip": "click"}]}]})");
    eng::SceneLibrary lib(content.root());
    auto s = tbtest::services();
    s.scenes = &lib;
    World world(std::move(s));
    std::string error;
    ASSERT_TRUE(world.loadSceneNow("S", error)) << error;
    auto* src = world.find("Btn")->getComponent<AudioSource>();
    EXPECT_EQ(src->clip.name, "click");
    EXPECT_FLOAT_EQ(src->clip.length, 0.2f);
    EXPECT_TRUE(src->isPlaying()) << "playOnAwake is on by default";
    // 12 frames are the full 0.2 s.
    for (int i = 0; i < 12; ++i) world.runFrame();
    EXPECT_FALSE(src->isPlaying());
}

}  // namespace
