// The game's sound: every clip of the content synthesised at start and handed to the
// audio output, and after each frame the world's playing sources passed on, with the
// sound switch (StaticVariables.soundsEnabled) and the player's volumes applied.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"

namespace eng {
class GameLog;
class SceneLibrary;
class World;
}  // namespace eng

namespace app {

class GameAudio {
public:
    // Synthesises and loads every clip `scenes` lists; a clip without a recipe is
    // warned about once and stays silent. `output` must not be null.
    GameAudio(std::unique_ptr<eng::AudioBackend> output, const eng::SceneLibrary& scenes, eng::GameLog& log);

    // The system's audio output (OpenAL, device `device` or the default). When none
    // can be opened: one warning, and a silent output so the game runs on.
    static std::unique_ptr<eng::AudioBackend> openOutput(eng::GameLog& log, const std::string& device = "");

    // Call after each frame: the voices of `world` go to the output, at the player's
    // music and effects volumes (game/core/player_preferences.h).
    void update(const eng::World& world);

    eng::AudioSettings& settings() { return mixer_.settings; }
    eng::AudioBackend& output() { return *output_; }
    int clipCount() const { return clips_; }

private:
    std::unique_ptr<eng::AudioBackend> output_;
    eng::AudioMixer mixer_;
    int clips_ = 0;
};

}  // namespace app
