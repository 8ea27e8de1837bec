/*
 * Reads the player's settings from the store, forcing floats into their ranges, and copies the
 * sound switch and steering factor into static members. The two volumes are only returned to the
 * caller.
 */
#include "game/core/player_preferences.h"

#include <algorithm>
#include <cmath>

#include "engine/store/settings_store.h"
#include "game/core/static_variables.h"

namespace game {

float RangedSetting::read(const eng::SettingsStore& store) const {
    // std::clamp lets NaN through; a value that is no number reads as the initial one.
    const float v = store.getFloat(key, initial);
    // For steering, a stored 2 reads as 1.5 and a stored 0.1 as 0.5.
    return std::isnan(v) ? initial : std::clamp(v, min, max);
}

bool PlayerPreferences::soundOn(const eng::SettingsStore& store) {
    return store.getInt(prefs::kSound, 1) != 0;
}

float PlayerPreferences::music(const eng::SettingsStore& store) { return prefs::kMusic.read(store); }

float PlayerPreferences::effects(const eng::SettingsStore& store) { return prefs::kEffects.read(store); }

float PlayerPreferences::steeringOf(const eng::SettingsStore& store) { return prefs::kSteering.read(store); }

// Both statics keep their old values until this runs, so a change written to the store needs
// another call.
void PlayerPreferences::apply(const eng::SettingsStore& store) {
    StaticVariables::soundsEnabled = soundOn(store);
    steering = steeringOf(store);
}

}  // namespace game
