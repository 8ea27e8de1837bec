/*
 * Loads the game's models, pictures, sounds, motion rules and radar kinds into the engine's global
 * tables through one entry point.
 */
#include "game/content/content.h"

#include <mutex>

#include "engine/audio/clip_synth.h"
#include "engine/render/model_library.h"
#include "engine/render/motion_rules.h"
#include "engine/widgets/picture_library.h"
#include "engine/widgets/radar_view.h"
#include "game/content/models.h"
#include "game/content/pictures.h"
#include "game/content/sound_recipes.h"

namespace game::content {

void registerContent() {
    static std::once_flag once;
    // Concurrent callers wait until the first has finished; if a registration throws, the next
    // call starts again from the models.
    std::call_once(once, [] {
        registerModels(eng::ModelLibrary::global());
        registerPictures(eng::PictureLibrary::global());
        registerSounds(eng::SoundLibrary::global());
        registerMotionRules(eng::MotionRules::global());
        registerRadarKinds(eng::RadarKinds::global());
    });
}

}  // namespace game::content
