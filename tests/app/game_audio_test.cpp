// Sound through OpenAL Soft's loopback output: a cue is heard, the sound switch
// silences it, slowed game time does not pitch it, music held as one section lasts
// its whole clip, a cue repeated every frame never stacks copies, spatial sources are
// heard from their side, a missing device leaves the game silent with one warning, and
// steady frames of sound allocate nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/game_audio.h"
#include "engine/audio/audio_source.h"
#include "engine/backends/openal/openal_audio.h"
#include "engine/core/game_object.h"
#include "engine/render/scene_components.h"
#include "game/core/static_variables.h"
#include "tests/app/allocation_counter.h"
#include "tests/engine/engine_test_support.h"

namespace {

constexpr int kRate = 48000;

struct Loudness {
    float left = 0, right = 0, peak = 0;  // RMS per channel, peak of both
};

Loudness loudness(const std::vector<float>& stereo) {
    Loudness l;
    double sl = 0, sr = 0;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        sl += static_cast<double>(stereo[i] * stereo[i]);
        sr += static_cast<double>(stereo[i + 1] * stereo[i + 1]);
        l.peak = std::max({l.peak, std::fabs(stereo[i]), std::fabs(stereo[i + 1])});
    }
    const double frames = static_cast<double>(stereo.size() / 2);
    l.left = static_cast<float>(std::sqrt(sl / frames));
    l.right = static_cast<float>(std::sqrt(sr / frames));
    return l;
}

class GameAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.write("sounds.json", R"({"splash": 1.0, "music_menu": 7.5, "mystery": 1.0})");
        library = std::make_unique<eng::SceneLibrary>(content.root());
        world = std::make_unique<eng::World>(tbtest::services());
        tbtest::quiet(*world);
        std::string error;
        auto out = eng::OpenAlAudio::openLoopback(kRate, error);
        if (!out) GTEST_SKIP() << error;
        loop = out.get();
        audio = std::make_unique<app::GameAudio>(std::move(out), *library, world->log());
        world->createObject("Camera")->addComponent<eng::Camera>();
    }
    void TearDown() override { game::StaticVariables::soundsEnabled = true; }

    eng::AudioSource* source(const std::string& clip, float length, bool loops = false) {
        auto* s = world->createObject("Source " + clip)->addComponent<eng::AudioSource>();
        s->playOnAwake = false;
        s->clip = {clip, length};
        s->loop = loops;
        return s;
    }
    // One frame of the game, then `seconds` of sound.
    std::vector<float> frame(float seconds = 1.0f / 60.0f) {
        world->runFrame();
        audio->update(*world);
        return loop->render(static_cast<int>(seconds * kRate));
    }

    tbtest::ScratchContent content;
    std::unique_ptr<eng::SceneLibrary> library;
    std::unique_ptr<eng::World> world;
    std::unique_ptr<app::GameAudio> audio;
    eng::OpenAlAudio* loop = nullptr;
};

TEST_F(GameAudioTest, ACueIsHeardAndTheSoundSwitchSilencesIt) {
    EXPECT_EQ(audio->clipCount(), 2);
    ASSERT_EQ(world->log().warnings().size(), 1u) << "the clip without a recipe";
    EXPECT_NE(world->log().warnings()[0].find("\"mystery\""), std::string::npos);

    EXPECT_EQ(loudness(frame(0.1f)).peak, 0.0f) << "silence before the cue";
    source("splash", 1.0f)->play();
    EXPECT_GT(loudness(frame(0.1f)).left, 0.02f);
    game::StaticVariables::soundsEnabled = false;
    EXPECT_EQ(loudness(frame(0.1f)).peak, 0.0f);
    EXPECT_EQ(loop->sourceCount(), 0);
    game::StaticVariables::soundsEnabled = true;
    EXPECT_GT(loudness(frame(0.1f)).left, 0.02f) << "back where it was";
}

// Made in the background: nothing is made before the worker starts (the first frame
// never waits for sound), a source playing meanwhile is heard once its clip is there,
// and an owner that goes while the worker runs stops it.
TEST_F(GameAudioTest, ClipsMadeInTheBackgroundAreHeardOnceMade) {
    std::string error;
    auto out = eng::OpenAlAudio::openLoopback(kRate, error);
    ASSERT_TRUE(out) << error;
    eng::OpenAlAudio* later = out.get();
    const size_t warned = world->log().warnings().size();
    app::GameAudio background(std::move(out), *library, world->log(),
                              app::GameAudio::Synthesis::InBackground);
    EXPECT_EQ(world->log().warnings().size(), warned + 1) << "the clip without a recipe, at once";
    EXPECT_EQ(background.clipCount(), 0);
    source("splash", 1.0f)->play();
    auto step = [&] {
        world->runFrame();
        background.update(*world);
        return loudness(later->render(static_cast<int>(0.1f * kRate)));
    };
    EXPECT_EQ(step().peak, 0.0f) << "not made yet";
    background.finishSynthesis();
    EXPECT_EQ(background.clipCount(), 2);
    EXPECT_GT(step().left, 0.02f) << "heard once made";

    auto again = eng::OpenAlAudio::openLoopback(kRate, error);
    ASSERT_TRUE(again) << error;
    auto leaving = std::make_unique<app::GameAudio>(std::move(again), *library, world->log(),
                                                    app::GameAudio::Synthesis::InBackground);
    leaving->startSynthesis();
    leaving.reset();  // joins the worker after its current clip
}

TEST_F(GameAudioTest, SlowedGameTimeDoesNotPitchTheSound) {
    source("music_menu", 7.5f, true)->play();
    const std::vector<float> normal = frame(0.25f);
    // The same start in a second output while the game runs at a ten-millionth of speed.
    std::string error;
    auto out = eng::OpenAlAudio::openLoopback(kRate, error);
    ASSERT_TRUE(out) << error;
    eng::OpenAlAudio* second = out.get();
    app::GameAudio slowed(std::move(out), *library, world->log());
    world->time().setTimeScale(0.0000001f);
    auto* s = source("music_menu", 7.5f, true);
    for (eng::GameObject* obj : world->objects())
        if (auto* other = obj->getComponent<eng::AudioSource>(); other && other != s) other->stop();
    s->play();
    world->runFrame();
    slowed.update(*world);
    EXPECT_EQ(second->render(static_cast<int>(0.25f * kRate)), normal);
}

// The music is held as one repeated section; the clip still lasts its whole length:
// heard past the section's end, and silent once the whole clip is over unless it loops.
TEST_F(GameAudioTest, MusicHeldAsOneSectionLastsItsWholeLength) {
    content.write("sounds.json", R"({"music_gameplay": 15.0})");
    const eng::SceneLibrary music(content.root());
    for (const bool loops : {false, true}) {
        SCOPED_TRACE(loops ? "looping" : "played once");
        std::string error;
        auto out = eng::OpenAlAudio::openLoopback(kRate, error);
        ASSERT_TRUE(out) << error;
        eng::OpenAlAudio* heard = out.get();
        app::GameAudio whole(std::move(out), music, world->log());
        eng::AudioSource* s = source("music_gameplay", 15.0f, loops);
        s->play();
        double played = 0.0;  // seconds of sound rendered, in step with the game's frames
        // RMS of the sound from `from` to `to` seconds after the start.
        auto between = [&](double from, double to) {
            std::vector<float> kept;
            for (; played < to; played += 1.0 / 60.0) {
                world->runFrame();
                whole.update(*world);
                const std::vector<float> part = heard->render(kRate / 60);
                if (played >= from) kept.insert(kept.end(), part.begin(), part.end());
            }
            return loudness(kept).left;
        };
        EXPECT_GT(between(0.5, 1.0), 0.005f) << "the music plays";
        EXPECT_GT(between(7.8, 8.3), 0.005f) << "past the 7.5 s section's end";
        const float after = between(15.2, 15.6);
        if (loops) {
            EXPECT_GT(after, 0.005f) << "round again";
        } else {
            EXPECT_EQ(after, 0.0f) << "over after 15 s";
        }
        s->stop();
    }
}

TEST_F(GameAudioTest, ACueRepeatedEveryFrameRestartsInsteadOfStacking) {
    auto* s = source("splash", 1.0f);
    float single = 0;
    s->play();
    for (int i = 0; i < 5; ++i) single = std::max(single, loudness(frame()).peak);
    for (int i = 0; i < 30; ++i) {
        s->play();
        const Loudness l = loudness(frame());
        EXPECT_LE(l.peak, single * 1.05f + 0.01f) << "frame " << i;
        EXPECT_EQ(loop->sourceCount(), 1);
    }
}

// Sample to sample, the largest change: a click is a jump far above the sound's own.
float largestStep(const std::vector<float>& stereo) {
    float step = 0;
    for (size_t i = 2; i < stereo.size(); ++i) step = std::max(step, std::fabs(stereo[i] - stereo[i - 2]));
    return step;
}

TEST_F(GameAudioTest, ASoundStartedOnEveryFramePlaysOnThrough) {
    // Heard once from its start, then asked for again on every frame, as the swim
    // sound is while the joystick is held: both sound alike frame by frame.
    auto* s = source("splash", 1.0f);
    std::vector<float> once, everyFrame;
    s->play();
    for (int i = 0; i < 20; ++i) once.push_back(loudness(frame()).left);
    s->stop();
    for (int i = 0; i < 70; ++i) frame();
    for (int i = 0; i < 20; ++i) {
        s->play();
        everyFrame.push_back(loudness(frame()).left);
    }
    ASSERT_GT(once[0], 0.0f);
    ASSERT_GT(std::fabs(once[19] - once[0]), 0.2f * once[0]) << "the clip changes as it plays";
    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR(everyFrame[i], once[i], 0.05f * once[0] + 1e-4f) << "frame " << i;
}

TEST_F(GameAudioTest, MusicComesInAndGoesOutWithoutAJump) {
    auto* m = source("music_menu", 7.5f, true);
    m->play();
    std::vector<float> coming;
    std::vector<float> levels;
    for (int i = 0; i < eng::OpenAlAudio::kFadeSteps + 4; ++i) {
        const std::vector<float> f = frame();
        coming.insert(coming.end(), f.begin(), f.end());
        levels.push_back(loudness(f).left);
    }
    std::vector<float> steady;
    for (int i = 0; i < 10; ++i) {
        const std::vector<float> f = frame();
        steady.insert(steady.end(), f.begin(), f.end());
    }
    const float full = loudness(steady).left;
    ASSERT_GT(full, 0.0f);
    EXPECT_LT(levels[0], 0.05f * full) << "it comes in from silence";
    for (int i = 1; i <= eng::OpenAlAudio::kFadeSteps; ++i)
        EXPECT_GE(levels[i], levels[i - 1]) << "frame " << i;
    EXPECT_LE(largestStep(coming), 1.25f * largestStep(steady));

    m->stop();
    std::vector<float> going;
    levels.clear();
    for (int i = 0; i < eng::OpenAlAudio::kFadeSteps + 2; ++i) {
        const std::vector<float> f = frame();
        going.insert(going.end(), f.begin(), f.end());
        levels.push_back(loudness(f).left);
    }
    EXPECT_GT(levels[0], 0.5f * full) << "the pause does not cut it";
    EXPECT_EQ(levels.back(), 0.0f) << "it is gone a few frames later";
    EXPECT_EQ(loop->sourceCount(), 0);
    EXPECT_LE(largestStep(going), 1.25f * largestStep(steady));
}

TEST_F(GameAudioTest, SpatialSourcesAreHeardFromTheirSide) {
    auto* s = source("splash", 1.0f);
    s->spatial = true;
    s->gameObject().setPosition({8, 0, 2});  // to the right of a camera looking down +z
    s->play();
    const Loudness l = loudness(frame(0.1f));
    EXPECT_GT(l.right, l.left * 2.0f) << l.left << " / " << l.right;
}

// Every frame of play hands the sound its voices: once its lists have grown, a frame
// allocates nothing, with music fading out and in and a spatial cue coming and going.
TEST_F(GameAudioTest, SteadyFramesOfSoundAllocateNothing) {
    auto* music = source("music_menu", 7.5f, true);
    auto* splash = source("splash", 1.0f, true);
    splash->spatial = true;
    splash->gameObject().setPosition({3, 0, 4});
    music->play();
    splash->play();
    uint64_t made = 0;
    auto frames = [&](int n, bool counted) {
        for (int i = 0; i < n; ++i) {
            world->runFrame();
            {
                tbtest::AllocationCounter count;
                audio->update(*world);
                if (counted) {
                    if (count.count() != 0 && made == 0) count.printFirstAllocation();
                    made += count.count();
                }
            }
            loop->render(kRate / 60);
        }
    };
    auto cycle = [&](bool counted) {
        frames(10, counted);
        music->stop();
        splash->stop();
        frames(10, counted);  // the music fades out, the cue's source goes
        music->play();
        splash->play();
        frames(10, counted);
    };
    cycle(false);  // the lists grow to their size
    cycle(true);
    EXPECT_EQ(made, 0u);
    EXPECT_EQ(loop->sourceCount(), 2);
}

TEST(GameAudioOutput, AMissingDeviceLeavesTheGameSilentWithOneWarning) {
    eng::World world(tbtest::services());
    tbtest::quiet(world);
    auto out = app::GameAudio::openOutput(world.log(), "no such audio device");
    ASSERT_TRUE(out);
    EXPECT_NE(dynamic_cast<eng::NullAudio*>(out.get()), nullptr);
    ASSERT_EQ(world.log().warnings().size(), 1u);
    EXPECT_NE(world.log().warnings()[0].find("without sound"), std::string::npos)
        << world.log().warnings()[0];
}

TEST(AudioMixer, VolumesFocusAndTheSwitch) {
    eng::World world(tbtest::services());
    auto add = [&](const char* clip, float volume) {
        auto* s = world.createObject(clip)->addComponent<eng::AudioSource>();
        s->playOnAwake = false;
        s->clip = {clip, 2.0f};
        s->volume = volume;
        s->play();
        return s;
    };
    add("music_gameplay", 0.5f);
    add("bite", 3.0f);  // set above the platform's 0..1 scale: heard at full level
    eng::AudioMixer mixer;
    mixer.settings.musicVolume = 0.5f;
    mixer.settings.effectsVolume = 0.8f;
    auto v = mixer.voices(world);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_FLOAT_EQ(v[0].gain, 0.25f);
    EXPECT_FLOAT_EQ(v[1].gain, 0.8f);
    mixer.settings.musicVolume = 0.0f;
    EXPECT_EQ(mixer.voices(world).size(), 1u);
    mixer.settings.focused = false;
    EXPECT_TRUE(mixer.voices(world).empty());
    mixer.settings.focused = true;
    mixer.settings.soundOn = false;
    EXPECT_TRUE(mixer.voices(world).empty());
}

}  // namespace
