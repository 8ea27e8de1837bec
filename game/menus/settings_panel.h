// The settings rows of the pause dialog and the main menu: a sound switch, music
// and effects volume, and steering sensitivity, each shown on its widgets and kept
// in the stored settings (game/core/player_preferences.h) as soon as it changes.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object_ref.h"
#include "engine/widgets/widgets.h"

namespace game {

struct RangedSetting;

class SettingsPanel : public eng::Behaviour {
public:
    static constexpr float kVolumeStep = 0.1f;
    static constexpr float kSteeringStep = 0.25f;

    // Widgets that show the values; each may be empty. A Text on a slider's object
    // shows its name and value.
    eng::CompRef<eng::Text> soundLabel;  // "Sound: on" / "Sound: off"
    eng::CompRef<eng::Slider> musicBar;  // 0..1
    eng::CompRef<eng::Slider> effectsBar;
    eng::CompRef<eng::Slider> steeringBar;  // 0.5..1.5, 1 in the middle
    eng::ObjectRef dialog;                  // what open() and close() show and hide; may be empty

    void awake() override;

    // --- public operations (the panel's buttons) ---
    void toggleSound();
    void musicDown();
    void musicUp();
    void effectsDown();
    void effectsUp();
    void steeringDown();
    void steeringUp();
    void open();
    void close();

private:
    void step(const RangedSetting& setting, float by);
    void show();
};

void describeClass(eng::ClassBuilder<SettingsPanel>& b);

}  // namespace game
