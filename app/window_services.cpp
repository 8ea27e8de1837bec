/*
 * Ties the world's device hooks to SDL and drives the game's audio. The constructor opens sound
 * and a rumble device and installs the hooks; after that, each tick passes focus and world state
 * to the audio and updates the screen saver. A vibration request goes to the haptic device if one
 * was kept, else to the open controllers.
 */
#include "app/window_services.h"

#include <algorithm>

#include <SDL.h>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/scene/scene_library.h"

namespace app {

namespace {

constexpr Uint32 kBuzzMilliseconds = 250;
constexpr float kBuzzStrength = 0.6f;

}  // namespace

WindowServices::WindowServices(eng::World& world, const eng::SceneLibrary& scenes) {
    audio_ = std::make_unique<GameAudio>(GameAudio::openOutput(world.log()), scenes, world.log(),
                                         GameAudio::Synthesis::InBackground);
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
        SDL_Haptic* h = SDL_HapticOpen(0);
        if (h && SDL_HapticRumbleInit(h) == 0) {
            // Kept only once rumble is initialised, so a non-null haptic_ is ready to play; a
            // device that opened without rumble is closed instead.
            haptic_ = h;
        } else if (h) {
            SDL_HapticClose(h);
        }
    }
    eng::device(world).setVibrator([this] { rumble(); });
    // Hits rumble a controller only: a phone's vibrator is for a level's end.
    eng::device(world).setRumbler([](float strength, int32_t milliseconds) {
        // Clamping first keeps the product within 16 bits: a strength of 0.5 gives 32767, and
        // anything above 1 gives 65535.
        const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xffff);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            // The lookup finds only controllers that are already open; others give null and are
            // skipped.
            if (SDL_GameController* pad =
                    SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
                SDL_GameControllerRumble(pad, level, level, static_cast<Uint32>(std::max(0, milliseconds)));
        }
    });
    eng::device(world).setUrlOpener([](const std::string& address) { SDL_OpenURL(address.c_str()); });
}

WindowServices::~WindowServices() {
    if (haptic_) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
    SDL_EnableScreenSaver();
}

void WindowServices::rumble() {
    if (haptic_) {
        SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), kBuzzStrength, kBuzzMilliseconds);
        return;
    }
    // A controller's rumble, when one is plugged in.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
            SDL_GameControllerRumble(pad, 0x9000, 0x9000, kBuzzMilliseconds);
    }
}

void WindowServices::afterTick(const eng::World& world, bool focused) {
    // Set before update(), so a focus change reaches the sound in the same tick.
    audio_->settings().focused = focused;
    audio_->update(world);
    // Awake while a level is played, and whenever the game asked for it for good.
    const int awake = eng::device(world).sleepTimeout() == -1 || world.find("Gameplay Script") ? 1 : 0;
    // SDL is called only on a change; the initial -1 matches neither state, so the first tick sets
    // one.
    if (awake != keptAwake_) {
        awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        keptAwake_ = awake;
    }
}

}  // namespace app
