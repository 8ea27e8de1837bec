// The sound board: the sixteen sources it creates at wake-up (order and settings), what
// each cue starts, restarts or leaves alone, and the process-wide sound switch.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/core/static_variables.h"
#include "game/player/audio_script.h"

namespace {

using game::AudioScript;
using Source = eng::CompRef<eng::AudioSource> AudioScript::*;
using Clip = eng::AudioClipRef AudioScript::*;

// Drives the sound board through a table that pairs each source field with its clip field and
// expected settings by pointers to members, so one loop can reach them all. The fixture hands out
// clips from that table before the board wakes, and the cue tests compare play counts taken before
// and after a call. The crash source is kept apart because the board only plays it when a test has
// assigned it. The sound switch is static and outlives each world, so a test that turns it off
// relies on the fixture to restore it.
struct Created {
    Source source;
    Clip clip;
    bool loop;
    bool playOnAwake;
    float volume;
};

// In creation order.
const std::vector<Created> kCreated = {
    {&AudioScript::bgMusicAudioSource, &AudioScript::bgMusic, true, true, 0.5f},
    {&AudioScript::tigerAttackSource, &AudioScript::tigerAttackClip, false, false, 1.0f},
    {&AudioScript::CrocodileAttackSource, &AudioScript::CrocodileAttackClip, false, false, 3.0f},
    {&AudioScript::LevelCompleteSource, &AudioScript::LevelCompleteClip, false, false, 1.0f},
    {&AudioScript::LevelFailSource, &AudioScript::LevelFailClip, false, false, 1.0f},
    {&AudioScript::eatingSource, &AudioScript::eatingClip, false, false, 0.5f},
    {&AudioScript::tigerDeathSource, &AudioScript::tigerDeathClip, false, false, 1.0f},
    {&AudioScript::smallAttackSource, &AudioScript::smallAttackClip, false, false, 1.0f},
    {&AudioScript::runSource, &AudioScript::runClip, false, false, 0.1f},
    {&AudioScript::waterSplashSource, &AudioScript::waterSplashClip, false, false, 1.0f},
    {&AudioScript::HowlingSource, &AudioScript::HowlingClip, false, false, 1.0f},
    {&AudioScript::ElephantSource, &AudioScript::ElephantClip, false, false, 1.0f},
    {&AudioScript::DeerDeathSource, &AudioScript::DeerDeathClip, false, false, 1.0f},
    {&AudioScript::HorseDeathSource, &AudioScript::HorseDeathClip, false, false, 1.0f},
    {&AudioScript::ZebraDeathSource, &AudioScript::ZebraDeathClip, false, false, 1.0f},
    {&AudioScript::buttonClickSource, &AudioScript::buttonClick, false, false, 1.0f},
};

class SoundBoard : public ::testing::Test {
protected:
    SoundBoard() {
        // The host is switched off before the board is added, so the wake-up waits until
        // setActive(true) below, when the clip fields are already filled for the new sources to
        // take.
        hud = world.createObject("HudCamera");
        hud->setActive(false);  // clips first, then wake-up, as the scene loader does
        board = hud->addComponent<AudioScript>();
        int n = 0;
        // Names run in table order, from clip0 for the music to clip15 for the button click, so a
        // source that was given another one's clip shows up by name.
        for (const Created& c : kCreated)
            board->*c.clip = eng::AudioClipRef{"clip" + std::to_string(n++), 5.0f};
        // Lives on its own object and is not assigned to the board here; each test decides whether
        // crashSource is set.
        crash = world.createObject("Crash")->addComponent<eng::AudioSource>();
        crash->playOnAwake = false;
        crash->clip = {"crash", 5.0f};
        hud->setActive(true);
    }
    // Runs even when an ASSERT ends a test early, so a switch left off cannot silence the tests
    // that follow.
    ~SoundBoard() override { game::StaticVariables::soundsEnabled = true; }

    // Usable only after the wake-up has filled the source fields, since the reference is
    // dereferenced without a check.
    eng::AudioSource& source(Source s) { return *(board->*s).get(); }
    // Play counts of every created source, in creation order, then the crash source.
    std::vector<int> playCounts() {
        // Entries 0 to 15 follow kCreated and entry 16 is the crash source; the cue tests depend
        // on this layout.
        std::vector<int> out;
        for (const Created& c : kCreated) out.push_back(source(c.source).playCount());
        out.push_back(crash->playCount());
        return out;
    }

    eng::World world;
    eng::GameObject* hud = nullptr;
    AudioScript* board = nullptr;
    eng::AudioSource* crash = nullptr;
};

TEST_F(SoundBoard, CreatesSixteenSourcesInOrderWithTheirSettings) {
    const auto& comps = hud->components();
    // Component 0 is the board itself, so source i sits at i + 1. A wrong size must end the test
    // here, because the loop would otherwise index past the end.
    ASSERT_EQ(comps.size(), 1 + kCreated.size());
    for (size_t i = 0; i < kCreated.size(); ++i) {
        SCOPED_TRACE("source " + std::to_string(i + 1));
        const Created& c = kCreated[i];
        eng::AudioSource& s = source(c.source);
        // Compares addresses: the field must refer to the very component at that place, not merely
        // to one with equal settings.
        EXPECT_EQ(comps[i + 1].get(), &s);
        EXPECT_EQ(s.clip.name, (board->*c.clip).name);
        EXPECT_EQ(s.loop, c.loop);
        EXPECT_EQ(s.playOnAwake, c.playOnAwake);
        EXPECT_EQ(s.volume, c.volume);
        // This holds for the music too, although its playOnAwake is true; no frame has run yet.
        EXPECT_FALSE(s.isPlaying());
    }
    EXPECT_FALSE(board->crashSource) << "the crash source is never created";
}

TEST_F(SoundBoard, EachCueStartsOnlyItsOwnSourceAndRestartsOnlyWhereItShould) {
    board->crashSource = crash;
    struct Cue {
        int32_t cue;
        Source source;  // nullptr: the crash source
        bool restarts;
    };
    // Cues 10 and -2 are left out because they start nothing while the switch is on;
    // CuesThatPlayNothing covers them.
    const std::vector<Cue> cues = {
        {-1, &AudioScript::bgMusicAudioSource, true},
        {0, &AudioScript::tigerAttackSource, false},
        {1, &AudioScript::CrocodileAttackSource, false},
        {2, &AudioScript::eatingSource, true},
        {3, &AudioScript::LevelCompleteSource, true},
        {4, &AudioScript::LevelFailSource, true},
        {5, &AudioScript::tigerDeathSource, false},
        {6, &AudioScript::smallAttackSource, false},
        {7, &AudioScript::runSource, false},
        {8, &AudioScript::waterSplashSource, false},
        {9, nullptr, false},
        {11, &AudioScript::HowlingSource, false},
        {12, &AudioScript::DeerDeathSource, false},
        {13, &AudioScript::ElephantSource, false},
        {14, &AudioScript::HorseDeathSource, false},
        {15, &AudioScript::ZebraDeathSource, false},
    };
    for (const Cue& c : cues) {
        SCOPED_TRACE("cue " + std::to_string(c.cue));
        eng::AudioSource& target = c.source ? source(c.source) : *crash;
        // Sources started by earlier cues keep their counts, so each cue is judged against a fresh
        // snapshot rather than against zero.
        const std::vector<int> before = playCounts();
        board->playMusic(c.cue);
        board->playMusic(c.cue);  // given twice while the first is still playing
        // Only the target's entry may grow, by 2 if the second call restarts it and by 1 if that
        // call is ignored. Cue 2 takes entry 5 (eating) from 0 to 2, while cue 0 takes entry 1
        // from 0 to 1.
        std::vector<int> want = before;
        for (size_t i = 0; i < want.size(); ++i) {
            // The index check has to come first: entry 16 has no row in kCreated and is matched
            // against the crash source instead.
            const bool isTarget =
                i < kCreated.size() ? &source(kCreated[i].source) == &target : &target == crash;
            if (isTarget) want[i] += c.restarts ? 2 : 1;
        }
        EXPECT_EQ(playCounts(), want);
        EXPECT_TRUE(target.isPlaying());
    }
    // After the cue has ended, a cue that does not restart starts it again.
    world.runFrame();
    // The loop left this source playing with a count of 1, so it must be stopped before cue 0 can
    // start it a second time.
    source(&AudioScript::tigerAttackSource).stop();
    board->playMusic(0);
    EXPECT_EQ(source(&AudioScript::tigerAttackSource).playCount(), 2);
}

TEST_F(SoundBoard, CuesThatPlayNothing) {
    // One zero per created source plus one for the crash source, the same length as playCounts().
    const std::vector<int> silent(kCreated.size() + 1, 0);
    for (int32_t cue : {10, -2, 16, -3, 9}) {  // 9 with no crash source set
        board->playMusic(cue);
        EXPECT_EQ(playCounts(), silent) << "cue " << cue;
    }
}

TEST_F(SoundBoard, SoundSwitchOffOnlyLetsCueMinusTwoStopTheMusic) {
    board->crashSource = crash;
    // The music has to be playing before the switch goes off, or the later check that cue -2 stops
    // it would prove nothing.
    board->playMusic(-1);
    ASSERT_TRUE(source(&AudioScript::bgMusicAudioSource).isPlaying());
    game::StaticVariables::soundsEnabled = false;
    const std::vector<int> before = playCounts();
    // Covers every cue from -1 to 15, the unused 10 included, but not -2, which is tried
    // separately below.
    for (int32_t cue = -1; cue <= 15; ++cue) board->playMusic(cue);
    board->playButtonClickSound();
    EXPECT_EQ(playCounts(), before);
    EXPECT_TRUE(source(&AudioScript::bgMusicAudioSource).isPlaying());
    board->playMusic(-2);
    EXPECT_FALSE(source(&AudioScript::bgMusicAudioSource).isPlaying());

    game::StaticVariables::soundsEnabled = true;
    // Starts the music again after -2 stopped it, so that the second -2 has something it could
    // wrongly stop.
    board->playMusic(-1);
    board->playMusic(-2);  // with the switch on, -2 does nothing
    EXPECT_TRUE(source(&AudioScript::bgMusicAudioSource).isPlaying());
}

TEST_F(SoundBoard, ButtonClickAndStopWalkingSound) {
    board->playButtonClickSound();
    board->playButtonClickSound();
    // Both clicks count although the first was not stopped in between, so a click restarts its
    // source.
    EXPECT_EQ(source(&AudioScript::buttonClickSource).playCount(), 2);

    // Starts the tiger attack, run and eating sources. The stop call ends the first two, and
    // eating shows that it does not silence everything.
    board->playMusic(0);
    board->playMusic(7);
    board->playMusic(2);
    board->stopWalkingSound();
    EXPECT_FALSE(source(&AudioScript::tigerAttackSource).isPlaying());
    EXPECT_FALSE(source(&AudioScript::runSource).isPlaying());
    EXPECT_TRUE(source(&AudioScript::eatingSource).isPlaying());
}

TEST_F(SoundBoard, StartSetsTheTimeScaleToOne) {
    // The wake-up already happened in the fixture, so this value stays until the frame below runs
    // the board's start.
    world.time().setTimeScale(0.0000001f);
    world.runFrame();
    EXPECT_EQ(world.time().timeScale(), 1.0f);
}

TEST(SoundBoardClips, AnEmptyClipGivesASourceThatPlaysNothing) {
    eng::World world;
    // The object is active, so the wake-up runs inside addComponent while the clip fields are
    // still empty.
    auto* board = world.createObject("HudCamera")->addComponent<AudioScript>();
    board->playMusic(2);
    ASSERT_TRUE(board->eatingSource);
    EXPECT_FALSE(board->eatingSource->isPlaying());
}

}  // namespace
