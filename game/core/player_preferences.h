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

namespace prefkeys {
inline constexpr const char* kSound = "tidebite.sound";        // int 1 on, 0 off; default 1
inline constexpr const char* kMusic = "tidebite.music";        // float 0..1; default 1
inline constexpr const char* kEffects = "tidebite.effects";    // float 0..1; default 1
inline constexpr const char* kSteering = "tidebite.steering";  // float 0.5..2; default 1
}  // namespace prefkeys

struct PlayerPreferences {
    static constexpr float kMinSteering = 0.5f, kMaxSteering = 2.0f;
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
