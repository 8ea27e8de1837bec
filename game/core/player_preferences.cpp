/*
 * Turns stored settings into usable values, with a default for a missing key, and copies two of
 * them into static state for play.
 */
#include "game/core/player_preferences.h"

#include <algorithm>

#include "engine/store/settings_store.h"
#include "game/core/static_variables.h"

namespace game {

bool PlayerPreferences::soundOn(const eng::SettingsStore& store) {
    // Any non-zero number counts as on.
    return store.getInt(prefkeys::kSound, 1) != 0;
}

float PlayerPreferences::music(const eng::SettingsStore& store) {
    return std::clamp(store.getFloat(prefkeys::kMusic, 1.0f), 0.0f, 1.0f);
}

float PlayerPreferences::effects(const eng::SettingsStore& store) {
    return std::clamp(store.getFloat(prefkeys::kEffects, 1.0f), 0.0f, 1.0f);
}

float PlayerPreferences::steeringOf(const eng::SettingsStore& store) {
    // A stored 3.0 gives 2.0, and 0.1 gives 0.5.
    return std::clamp(store.getFloat(prefkeys::kSteering, 1.0f), kMinSteering, kMaxSteering);
}

// Call again after a stored change; music and effects are not copied here.
void PlayerPreferences::apply(const eng::SettingsStore& store) {
    StaticVariables::soundsEnabled = soundOn(store);
    steering = steeringOf(store);
}

}  // namespace game
