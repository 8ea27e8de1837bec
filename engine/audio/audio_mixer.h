// Turns the world's audio sources into the voices a backend plays: which sources are
// playing, how loud (source volume x music or effects volume, silenced by the sound
// switch or lost focus), and where spatial ones sit relative to the listening camera.
// Reads the world and writes nothing back. Time scale never reaches the voices:
// sources advance in real time (engine/audio/audio_source.h), so a slowed game does
// not slow or pitch its sounds.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

class GameObject;
class World;

struct AudioSettings {
    bool soundOn = true;         // the game's sound switch; off silences everything
    bool focused = true;         // the window has focus; off silences everything
    float musicVolume = 1.0f;    // 0..1, clips whose names start with "music" or "ambience"
    float effectsVolume = 1.0f;  // 0..1, every other clip
};

class AudioMixer {
public:
    AudioSettings settings;

    // Every source that is playing now, louder than silence. The listener is the
    // active, enabled camera with the lowest depth (the first in creation order on a
    // tie); without one, spatial sources are placed relative to the world origin.
    std::vector<Voice> voices(const World& world) const;
    // The same into `out`, whose entries (and their clip names' storage) are reused:
    // what a frame calls, so that a steady frame allocates nothing.
    void voices(const World& world, std::vector<Voice>& out) const;
    void update(const World& world, AudioBackend& backend) const { backend.apply(voices(world)); }

    static bool isMusic(const std::string& clip);

private:
    // Appends obj's playing sources to out from entry n on, moving n past them.
    void addVoices(const GameObject& obj, const GameObject* listener, std::vector<Voice>& out,
                   size_t& n) const;
};

}  // namespace eng
