#include "app/game_audio.h"

#include "engine/audio/clip_synth.h"
#include "engine/backends/openal/openal_audio.h"
#include "engine/core/game_log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_library.h"
#include "game/core/player_preferences.h"
#include "game/core/static_variables.h"

namespace app {

GameAudio::GameAudio(std::unique_ptr<eng::AudioBackend> output, const eng::SceneLibrary& scenes,
                     eng::GameLog& log)
    : output_(std::move(output)) {
    for (const auto& [name, seconds] : scenes.clips()) {
        eng::PcmClip clip;
        if (!eng::synthesiseClip(name, seconds, clip)) {
            log.warn("sound clip \"" + name + "\" of sounds.json has no recipe; it stays silent");
            continue;
        }
        output_->loadClip(name, clip);
        ++clips_;
    }
}

std::unique_ptr<eng::AudioBackend> GameAudio::openOutput(eng::GameLog& log, const std::string& device) {
    std::string error;
    if (auto al = eng::OpenAlAudio::openDevice(device, error)) return al;
    log.warn(error + "; the game runs without sound");
    return std::make_unique<eng::NullAudio>();
}

void GameAudio::update(const eng::World& world) {
    mixer_.settings.soundOn = game::StaticVariables::soundsEnabled;
    mixer_.settings.musicVolume = game::PlayerPreferences::music(world.store());
    mixer_.settings.effectsVolume = game::PlayerPreferences::effects(world.store());
    mixer_.update(world, *output_);
}

}  // namespace app
