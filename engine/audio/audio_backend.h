// What the platform's audio output is asked to play. The engine core works out the
// voices (engine/audio/audio_mixer.h); a backend only makes them heard. The null
// backend keeps the last request, for headless runs and tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/pcm_clip.h"

namespace eng {

// One playing source.
struct Voice {
    uint64_t key = 0;  // the same source keeps its key while it lives
    std::string clip;  // a clip given to loadClip()
    bool loop = false;
    float gain = 1.0f;  // 0..1, every volume and mute already applied
    bool spatial = false;
    glm::vec3 position{
        0.0f};            // spatial only: metres from the listener, in its own axes (x right, y up, -z ahead)
    int32_t start = 0;    // changes each time the source (re)starts its clip from the beginning
    float offset = 0.0f;  // seconds into the clip where the source is now
    bool fade = false;    // music: comes in and goes out over a few frames, never with a jump
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Takes a clip under `name` (replacing one of that name). Done at start, before play.
    virtual void loadClip(const std::string& name, const PcmClip& clip) = 0;
    // The full set of voices to be heard now: new keys start, known keys follow their
    // gain and position (and restart when `start` changed), missing keys stop.
    virtual void apply(const std::vector<Voice>& voices) = 0;
};

class NullAudio : public AudioBackend {
public:
    void loadClip(const std::string& name, const PcmClip& clip) override { clips_[name] = clip.length(); }
    void apply(const std::vector<Voice>& voices) override { voices_ = voices; }
    const std::vector<Voice>& voices() const { return voices_; }
    bool hasClip(const std::string& name) const { return clips_.count(name) != 0; }

private:
    std::map<std::string, size_t> clips_;  // name -> samples
    std::vector<Voice> voices_;
};

}  // namespace eng
