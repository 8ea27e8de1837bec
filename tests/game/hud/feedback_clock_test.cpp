#include "game/hud/feedback_clock.h"

#include <gtest/gtest.h>

namespace {

using game::hud::FeedbackClock;
using game::hud::FeedbackInput;

constexpr float kTick = 1.0f / 60.0f;

FeedbackInput playing() {
    FeedbackInput in;
    in.seconds = kTick;
    in.playing = true;
    return in;
}

// Steps `clock` for `seconds` with the same input, and says whether any step cued.
struct Clocked {
    FeedbackClock clock;
    bool hintGiven = false;
    int hits = 0, beats = 0, misses = 0;
    void step(const FeedbackInput& in, float seconds = kTick) {
        for (float t = 0; t < seconds - 1e-6f; t += in.seconds) {
            const FeedbackClock::Cues c = clock.step(in, hintGiven);
            hits += c.hit ? 1 : 0;
            beats += c.heartbeat ? 1 : 0;
            misses += c.miss ? 1 : 0;
        }
    }
};

TEST(FeedbackClock, AKillShowsPlusOneForItsTimeAndOnlyInPlay) {
    Clocked r;
    FeedbackInput in = playing();
    in.kills = 1;  // a scene that starts with a count shows nothing for it
    r.step(in);
    EXPECT_LT(r.clock.plusOne(), 0.0f);
    in.kills = 2;
    r.step(in);
    EXPECT_GE(r.clock.plusOne(), 0.0f);
    r.step(in, FeedbackClock::kPlusOneSeconds - 0.1f);
    EXPECT_GE(r.clock.plusOne(), 0.0f);
    r.step(in, 0.15f);
    EXPECT_LT(r.clock.plusOne(), 0.0f);

    in.playing = false;  // a kill counted under a dialog
    in.kills = 3;
    r.step(in);
    EXPECT_LT(r.clock.plusOne(), 0.0f);
}

TEST(FeedbackClock, BubblesAndGotItWhenACaptureBegins) {
    Clocked r;
    FeedbackInput in = playing();
    r.step(in);
    EXPECT_LT(r.clock.grab(), 0.0f);
    in.capturing = true;
    r.step(in);
    EXPECT_GE(r.clock.bubbles(), 0.0f);
    EXPECT_GE(r.clock.grab(), 0.0f);  // at the grab, not when the tally counts it
    EXPECT_LT(r.clock.plusOne(), 0.0f);
    r.step(in, FeedbackClock::kBubbleSeconds + 0.1f);  // the same capture does not start them again
    EXPECT_LT(r.clock.bubbles(), 0.0f);
    EXPECT_GE(r.clock.grab(), 0.0f);
    r.step(in, FeedbackClock::kGrabSeconds - FeedbackClock::kBubbleSeconds);
    EXPECT_LT(r.clock.grab(), 0.0f);

    in.capturing = false;  // a capture that begins under a dialog
    r.step(in);
    in.playing = false;
    in.capturing = true;
    r.step(in);
    EXPECT_LT(r.clock.grab(), 0.0f);
}

TEST(FeedbackClock, ADropOfOneOrMoreIsAHit) {
    const struct {
        const char* what;
        float from, to;
        bool play;
        bool hit;
    } cases[] = {
        {"a rival's bite", 100, 75, true, true},
        {"exactly one", 50, 49, true, true},
        {"the survival drain of a tick", 50, 49.99f, true, false},
        {"a dolphin's gain", 50, 60, true, false},
        {"a hit while paused", 100, 75, false, false},
    };
    for (const auto& c : cases) {
        Clocked r;
        FeedbackInput in = playing();
        in.playing = c.play;
        in.health = c.from;
        r.step(in);
        in.health = c.to;
        r.step(in);
        EXPECT_EQ(r.hits, c.hit ? 1 : 0) << c.what;
        EXPECT_EQ(r.clock.flash() >= 0.0f, c.hit) << c.what;
    }
}

// A bite that begins with nothing close is a miss: shown once for its time, with one
// sound; the same bite held on does not miss again.
TEST(FeedbackClock, ABiteWithNothingCloseIsAMiss) {
    const struct {
        const char* what;
        bool close, capturing, play;
        bool miss;
    } cases[] = {
        {"nothing near the jaws", false, false, true, true},
        {"a diver close by", true, false, true, false},
        {"bitten while a capture shows", false, true, true, false},
        {"pressed under a dialog", false, false, false, false},
    };
    for (const auto& c : cases) {
        Clocked r;
        FeedbackInput in = playing();
        in.playing = c.play;
        in.preyClose = c.close;
        in.capturing = c.capturing;
        r.step(in);
        in.biting = true;
        r.step(in, 1.0f);
        EXPECT_EQ(r.misses, c.miss ? 1 : 0) << c.what;
        EXPECT_EQ(r.clock.miss() >= 0.0f, c.miss) << c.what;
        r.step(in, FeedbackClock::kMissSeconds);
        EXPECT_LT(r.clock.miss(), 0.0f) << c.what;
        EXPECT_EQ(r.misses, c.miss ? 1 : 0) << c.what;
    }
    // A second bite after the first ended misses again.
    Clocked r;
    FeedbackInput in = playing();
    for (int bite = 0; bite < 2; ++bite) {
        in.biting = false;
        r.step(in);
        in.biting = true;
        r.step(in, 1.5f);
    }
    EXPECT_EQ(r.misses, 2);
}

TEST(FeedbackClock, LowHealthBeatsAtOnceAndThenEachPeriodUntilEmptyOrPaused) {
    Clocked r;
    FeedbackInput in = playing();
    in.health = 26;
    r.step(in, 1.0f);
    EXPECT_EQ(r.beats, 0);
    EXPECT_FALSE(r.clock.lowHealth());

    in.health = FeedbackClock::kLowHealth;
    r.step(in);
    EXPECT_EQ(r.beats, 1);
    EXPECT_TRUE(r.clock.lowHealth());
    EXPECT_GT(r.clock.pulse(), 0.9f);
    r.step(in, FeedbackClock::kHeartbeatSeconds * 3 - 0.05f);
    EXPECT_EQ(r.beats, 3);

    in.playing = false;
    r.step(in, 2.0f);
    EXPECT_EQ(r.beats, 3);
    EXPECT_FALSE(r.clock.lowHealth());

    in.playing = true;
    in.health = FeedbackClock::kEmpty;  // the level is lost: no more beats
    r.step(in, 2.0f);
    EXPECT_EQ(r.beats, 3);
}

TEST(FeedbackClock, TheLockHintShowsOnceARunWhenTheLockOutlastsTheAttack) {
    Clocked r;
    FeedbackInput in = playing();
    in.attackLocked = true;
    r.step(in, 1.5f);  // still the attack look's time
    EXPECT_LT(r.clock.hint(), 0.0f);
    r.step(in, 0.2f);
    EXPECT_GE(r.clock.hint(), 0.0f);
    EXPECT_TRUE(r.hintGiven);
    r.step(in, FeedbackClock::kHintSeconds);
    EXPECT_LT(r.clock.hint(), 0.0f);

    // A jump unlocks the button and takes the hint away at once.
    Clocked early;
    early.step(in, 2.0f);
    ASSERT_GE(early.clock.hint(), 0.0f);
    in.attackLocked = false;
    early.step(in);
    EXPECT_LT(early.clock.hint(), 0.0f);

    // Given once in the run, never again; a lock under a dialog does not count.
    Clocked later;
    later.hintGiven = true;
    in.attackLocked = true;
    later.step(in, 5.0f);
    EXPECT_LT(later.clock.hint(), 0.0f);
    Clocked paused;
    in.playing = false;
    paused.step(in, 5.0f);
    EXPECT_FALSE(paused.hintGiven);
}

}  // namespace
