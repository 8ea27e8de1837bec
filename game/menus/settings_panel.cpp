/*
 * Turns button presses into stored settings and shows them on the panel's widgets. A change takes
 * one path: read the current value from the store, write the new one, let PlayerPreferences::apply
 * act on it, then call show. The panel remembers no value itself; show reads the store afresh,
 * which is why open calls it too.
 */
#include "game/menus/settings_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/class_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/store/store_service.h"
#include "game/core/player_preferences.h"
#include "game/core/static_variables.h"

namespace game {

void SettingsPanel::awake() {
    PlayerPreferences::apply(eng::store(world()));
    show();
}

namespace {

// The slider at its value, and the value written beside its name on the slider's own
// Text ("Music 80%", "Steering ×1.25"), so the player reads what the bar means.
void showOn(eng::Slider* slider, float value, const std::string& label) {
    // Without a slider the label is skipped as well, since its Text sits on the slider's object.
    if (!slider) return;
    slider->setValue(value);
    if (eng::Text* t = slider->gameObject().getComponent<eng::Text>()) t->text = label;
}

// Rounded because tenths are not exact in float, and a plain cast would lose a percent whenever
// the product falls just short.
std::string percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%"; }

// ×1, ×1.25, ×0.5: two decimals at most, no trailing zeros.
std::string factor(float v) {
    // 1.25 becomes "1.250000" and is trimmed to "1.25"; 1 becomes "1.000000", then "1.", and the
    // next line drops the dot.
    std::string text = std::to_string(std::lround(v * 100.0f) / 100.0);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return "\u00d7" + text;
}

}  // namespace

void SettingsPanel::show() {
    const eng::SettingsStore& store = eng::store(world());
    if (eng::Text* t = soundLabel.get())
        t->text = PlayerPreferences::soundOn(store) ? "Sound: on" : "Sound: off";
    const float music = PlayerPreferences::music(store), effects = PlayerPreferences::effects(store);
    const float steering = PlayerPreferences::steeringOf(store);
    showOn(musicBar.get(), music, "Music " + percent(music));
    showOn(effectsBar.get(), effects, "Effects " + percent(effects));
    showOn(steeringBar.get(), steering, "Steering " + factor(steering));
}

void SettingsPanel::toggleSound() {
    eng::SettingsStore& store = eng::store(world());
    store.setInt(prefs::kSound, PlayerPreferences::soundOn(store) ? 0 : 1);
    PlayerPreferences::apply(store);
    show();
}

void SettingsPanel::step(const RangedSetting& setting, float by) {
    eng::SettingsStore& store = eng::store(world());
    const float now = setting.read(store);
    // Rounded to the step, so ten presses up and ten down come back exactly.
    const float next =
        std::clamp(std::round((now + by) / std::fabs(by)) * std::fabs(by), setting.min, setting.max);
    store.setFloat(setting.key, next);
    PlayerPreferences::apply(store);
    show();
}

void SettingsPanel::musicDown() { step(prefs::kMusic, -kVolumeStep); }
void SettingsPanel::musicUp() { step(prefs::kMusic, kVolumeStep); }
void SettingsPanel::effectsDown() { step(prefs::kEffects, -kVolumeStep); }
void SettingsPanel::effectsUp() { step(prefs::kEffects, kVolumeStep); }
void SettingsPanel::steeringDown() { step(prefs::kSteering, -kSteeringStep); }
void SettingsPanel::steeringUp() { step(prefs::kSteering, kSteeringStep); }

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
