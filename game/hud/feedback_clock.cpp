/*
 * Turns successive readings of the game into effect ages and one-step cues. step ages the running
 * effects first and only then compares the reading with the stored one, so an effect started now
 * begins at age 0.
 */
#include "game/hud/feedback_clock.h"

#include <cmath>

#include "engine/core/steady_math.h"

namespace game::hud {

FeedbackClock::Cues FeedbackClock::step(const FeedbackInput& in, bool& hintGiven) {
    Cues cues;
    age(plusOneAge_, in.seconds);
    age(bubbleAge_, in.seconds);
    age(grabAge_, in.seconds);
    age(flashAge_, in.seconds);
    age(hintAge_, in.seconds);
    age(missAge_, in.seconds);
    if (seen_ && in.playing) {
        if (in.kills > kills_) plusOneAge_ = 0.0f;
        if (in.capturing && !capturing_) bubbleAge_ = grabAge_ = 0.0f;
        if (in.health <= health_ - kHitDrop) {
            flashAge_ = 0.0f;
            cues.hit = true;
        }
        if (in.biting && !biting_ && !in.preyClose && !in.capturing) {
            missAge_ = 0.0f;
            cues.miss = true;
        }
    }
    seen_ = true;
    biting_ = in.biting;
    kills_ = in.kills;
    capturing_ = in.capturing;
    health_ = in.health;

    const bool low = in.playing && in.health <= kLowHealth && in.health > kEmpty;
    if (low) {
        // Entering low health starts at a full period, so the first heartbeat comes at once. fmod
        // then keeps the overshoot: 0.92 s becomes 0.02 s.
        beatAge_ = low_ ? beatAge_ + in.seconds : kHeartbeatSeconds;
        if (beatAge_ >= kHeartbeatSeconds) {
            beatAge_ = std::fmod(beatAge_, kHeartbeatSeconds);
            cues.heartbeat = true;
        }
    }
    low_ = low;

    lockedFor_ = in.playing && in.attackLocked ? lockedFor_ + in.seconds : 0.0f;
    if (!hintGiven && lockedFor_ >= kHintAfterLockSeconds) {
        hintGiven = true;
        hintAge_ = 0.0f;
    }
    // A jump unlocks the button: the hint has done its work.
    if (!in.attackLocked && hintAge_ >= 0.0f) hintAge_ = -1.0f;
    return cues;
}

float FeedbackClock::pulse() const {
    if (!low_) return 0.0f;
    const float t = beatAge_ / kHeartbeatSeconds;
    // Falls from 1 on the beat to about 0.05 half a period later (e to the -3).
    return eng::steadyExp(-6.0f * t);
}

}  // namespace game::hud
