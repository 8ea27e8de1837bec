// What the window adds to a running game besides pictures and input: sound through
// OpenAL (silent, with one warning, when no output opens), vibration through SDL's
// haptics or a game controller's rumble (nothing when neither is there), web
// addresses through SDL's URL opener (http and https only, as Device checks), the
// screen kept awake while a level asks for it (Device::sleepTimeout() of -1), and
// the sound muted while the window has no focus.
#pragma once

#include <memory>

#include "app/game_audio.h"

namespace eng {
class SceneLibrary;
class World;
}  // namespace eng

namespace app {

class WindowServices {
public:
    // Hooks the device of `world` up to the platform; the clips of `scenes` are made
    // in the background from the first afterFrame() on.
    WindowServices(eng::World& world, const eng::SceneLibrary& scenes);
    ~WindowServices();
    WindowServices(const WindowServices&) = delete;
    WindowServices& operator=(const WindowServices&) = delete;

    // After every frame tick: the sound follows the world; screen sleep follows the device.
    void afterTick(const eng::World& world, bool focused);
    // After every drawn frame: past the first one, the clips are being made.
    void afterFrame() { audio_->startSynthesis(); }

    GameAudio& audio() { return *audio_; }

private:
    void rumble();
    std::unique_ptr<GameAudio> audio_;
    void* haptic_ = nullptr;  // SDL_Haptic
    int keptAwake_ = -1;      // last screen-saver state set: -1 unknown, 0 may sleep, 1 awake
};

}  // namespace app
