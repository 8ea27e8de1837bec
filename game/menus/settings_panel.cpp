/*
 * Shows and changes the sound, volume and steering settings, with the settings store as the single
 * source of truth. A change is written to the store first, then PlayerPreferences::apply puts it
 * into effect, and show rereads the store to refresh the widgets. The panel keeps no values of its
 * own.
 */
#include "game/menus/settings_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/class_builder.h"
#include "game/core/player_preferences.h"
#include "game/core/static_variables.h"

namespace game {

void SettingsPanel::awake() {
    PlayerPreferences::apply(world().store());
    show();
}

void SettingsPanel::show() {
    const eng::SettingsStore& store = world().store();
    if (eng::Text* t = soundLabel.get())
        t->text = PlayerPreferences::soundOn(store) ? "Sound: on" : "Sound: off";
    if (eng::Slider* s = musicBar.get()) s->setValue(PlayerPreferences::music(store));
    if (eng::Slider* s = effectsBar.get()) s->setValue(PlayerPreferences::effects(store));
    if (eng::Slider* s = steeringBar.get()) s->setValue(PlayerPreferences::steeringOf(store));
}

void SettingsPanel::toggleSound() {
    eng::SettingsStore& store = world().store();
    store.setInt(prefkeys::kSound, PlayerPreferences::soundOn(store) ? 0 : 1);
    PlayerPreferences::apply(store);
    show();
}

// Moves one stored setting to the next multiple of the step size; by carries the direction in its
// sign and must not be zero, since it is a divisor. Steering at 0.9 stepped up by 0.25 gives 1.15,
// which is 4.6 steps, rounds to 5 and is stored as 1.25.
void SettingsPanel::step(const char* key, float by, float lo, float hi, float def) {
    eng::SettingsStore& store = world().store();
    // An out-of-range stored value counts as the nearest limit before the step, so a volume of 1.7
    // turned down becomes 0.9.
    const float now = std::clamp(store.getFloat(key, def), lo, hi);
    // Rounded to the step, so ten presses up and ten down come back exactly.
    const float next = std::clamp(std::round((now + by) / std::fabs(by)) * std::fabs(by), lo, hi);
    store.setFloat(key, next);
    PlayerPreferences::apply(store);
    show();
}

void SettingsPanel::musicDown() { step(prefkeys::kMusic, -kVolumeStep, 0.0f, 1.0f, 1.0f); }
void SettingsPanel::musicUp() { step(prefkeys::kMusic, kVolumeStep, 0.0f, 1.0f, 1.0f); }
void SettingsPanel::effectsDown() { step(prefkeys::kEffects, -kVolumeStep, 0.0f, 1.0f, 1.0f); }
void SettingsPanel::effectsUp() { step(prefkeys::kEffects, kVolumeStep, 0.0f, 1.0f, 1.0f); }
void SettingsPanel::steeringDown() {
    step(prefkeys::kSteering, -kSteeringStep, PlayerPreferences::kMinSteering,
         PlayerPreferences::kMaxSteering, 1.0f);
}
void SettingsPanel::steeringUp() {
    step(prefkeys::kSteering, kSteeringStep, PlayerPreferences::kMinSteering, PlayerPreferences::kMaxSteering,
         1.0f);
}

// The refresh picks up settings that were changed elsewhere since this panel last drew them.
void SettingsPanel::open() {
    if (eng::GameObject* d = dialog.get()) d->setActive(true);
    show();
}

void SettingsPanel::close() {
    if (eng::GameObject* d = dialog.get()) d->setActive(false);
}

void describeClass(eng::ClassBuilder<SettingsPanel>& b) {
    TB_FIELDS(b, soundLabel, musicBar, effectsBar, steeringBar, dialog);
    TB_OPS(b, toggleSound, musicDown, musicUp, effectsDown, effectsUp, steeringDown, steeringUp, open, close);
}

}  // namespace game
