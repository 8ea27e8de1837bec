// When the play screen's feedback shows, from what the level does from tick to tick:
// "+1" by the kill counter when the tally grows, bubbles at the jaws when a capture
// begins, with "Got it!" over the jaws at once (the counter counts only when the capture
// ends, and the capture look alone reads much like a hurt shark), a red flash at the screen's edge (with a
// hit sound and a rumble) when the health bar drops, a pulsing bar and a heartbeat while health is low, and,
// the first time in a run that the attack button stays locked after a bite, a hint to jump, and a short
// "missed" when a bite begins with nothing close to the jaws.
//
// Effects run in real seconds (they fade while the game is paused), but only a playing
// level starts them; nothing here changes the game.
#pragma once

namespace game::hud {

struct FeedbackInput {
    float seconds = 0.0f;  // real time since the last step
    bool playing = false;  // the level is being played (not loading, paused or over)
    float kills = 0.0f;    // the level's tally entry
    bool capturing = false;
    float health = 100.0f;
    bool attackLocked = false;  // the attack button is not interactable
    bool biting = false;        // the attack look shows
    bool preyClose = false;     // something that counts is close to the jaws
};

class FeedbackClock {
public:
    static constexpr float kPlusOneSeconds = 1.2f;
    static constexpr float kBubbleSeconds = 1.0f;
    static constexpr float kGrabSeconds = 1.4f;
    static constexpr float kFlashSeconds = 0.6f;
    static constexpr float kHitDrop = 1.0f;     // a drop of at least this in one step is a hit
    static constexpr float kLowHealth = 25.0f;  // at or below: pulse and heartbeat
    static constexpr float kEmpty = 5.0f;       // the bar counts as empty here: the level is lost
    static constexpr float kHeartbeatSeconds = 0.9f;
    static constexpr float kHintAfterLockSeconds = 1.6f;  // the lock outlasts the attack look's 1.5 s
    static constexpr float kHintSeconds = 4.0f;
    static constexpr float kMissSeconds = 1.2f;

    // What a step asks for besides the pictures.
    struct Cues {
        bool hit = false;        // play the hit sound and rumble
        bool heartbeat = false;  // play one heartbeat
        bool miss = false;       // play the sound of jaws closing on nothing
    };
    // `hintGiven` is the run's memory of the hint: it is shown only while false, and
    // set when shown.
    Cues step(const FeedbackInput& in, bool& hintGiven);

    // Each effect's progress, 0 as it begins to 1 as it ends; negative when not showing.
    float plusOne() const { return progress(plusOneAge_, kPlusOneSeconds); }
    float bubbles() const { return progress(bubbleAge_, kBubbleSeconds); }
    float grab() const { return progress(grabAge_, kGrabSeconds); }
    float flash() const { return progress(flashAge_, kFlashSeconds); }
    float hint() const { return progress(hintAge_, kHintSeconds); }
    float miss() const { return progress(missAge_, kMissSeconds); }
    bool lowHealth() const { return low_; }
    // The low-health pulse, 0 to 1, peaking on each heartbeat.
    float pulse() const;

private:
    static float progress(float age, float length) {
        return age >= 0.0f && age < length ? age / length : -1.0f;
    }
    static void age(float& a, float seconds) {
        if (a >= 0.0f) a += seconds;
    }
    bool seen_ = false;  // the first step only records where things stand
    float kills_ = 0.0f, health_ = 0.0f;
    bool capturing_ = false, biting_ = false;
    float plusOneAge_ = -1.0f, bubbleAge_ = -1.0f, grabAge_ = -1.0f, flashAge_ = -1.0f, hintAge_ = -1.0f,
          missAge_ = -1.0f;
    bool low_ = false;
    float beatAge_ = 0.0f;
    float lockedFor_ = 0.0f;
};

}  // namespace game::hud
