#include "game/menus/settings_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/class_builder.h"
#include "engine/store/store_service.h"
#include "game/core/player_preferences.h"
#include "game/core/static_variables.h"

namespace game {

void SettingsPanel::awake() {
    PlayerPreferences::apply(eng::store(world()));
    show();
}

void SettingsPanel::show() {
    const eng::SettingsStore& store = eng::store(world());
    if (eng::Text* t = soundLabel.get())
        t->text = PlayerPreferences::soundOn(store) ? "Sound: on" : "Sound: off";
    if (eng::Slider* s = musicBar.get()) s->setValue(PlayerPreferences::music(store));
    if (eng::Slider* s = effectsBar.get()) s->setValue(PlayerPreferences::effects(store));
    if (eng::Slider* s = steeringBar.get()) s->setValue(PlayerPreferences::steeringOf(store));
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
