// The player's own settings: sound on or off (the game's sound switch,
// StaticVariables.soundsEnabled), music and effects volume, steering sensitivity.
// Stored with the other settings under keys of our own; every one starts with
// "tidebite.", which no key of the game's table uses, so they can never collide.
#pragma once

#include <cstdint>

namespace eng {
class SettingsStore;
}

namespace game {

// A stored float setting with a range: its key, its ends and the value it has until the
// player changes it. A stored value outside the range reads as the nearer end, and
// one that is no number as the initial value.
struct RangedSetting {
    const char* key;
    float min;
    float max;
    float initial;

    float read(const eng::SettingsStore& store) const;
};

namespace prefs {
inline constexpr const char* kSound = "tidebite.sound";  // int 1 on, 0 off; default 1
inline constexpr RangedSetting kMusic{"tidebite.music", 0.0f, 1.0f, 1.0f};
inline constexpr RangedSetting kEffects{"tidebite.effects", 0.0f, 1.0f, 1.0f};
// 1 turns as designed, and sits in the middle of the bar.
inline constexpr RangedSetting kSteering{"tidebite.steering", 0.5f, 1.5f, 1.0f};
}  // namespace prefs

struct PlayerPreferences {
    // Turning of the touch joystick is multiplied by this; 1 turns as designed.
    static inline float steering = 1.0f;

    // Values as stored, clamped to their ranges (a damaged value never reaches play).
    static bool soundOn(const eng::SettingsStore& store);
    static float music(const eng::SettingsStore& store);
    static float effects(const eng::SettingsStore& store);
    static float steeringOf(const eng::SettingsStore& store);
    // Sets the sound switch and the steering factor from the store.
    static void apply(const eng::SettingsStore& store);
};

}  // namespace game
