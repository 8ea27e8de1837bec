/*
 * Tracks a clip's playback position as a clock: play() restarts it, and engineTick() advances it
 * by real time until the clip ends or wraps.
 */
#include "engine/audio_source.h"

#include <cmath>

namespace eng {

void AudioSource::play() {
    if (clip.empty() || !isActiveAndEnabled()) return;
    playing_ = true;
    time_ = 0.0f;
    ++plays_;
}

void AudioSource::stop() {
    playing_ = false;
    time_ = 0.0f;
}

void AudioSource::onLiveChanged(bool live) {
    if (!live) {
        stop();
    } else if (playOnAwake) {
        play();
    }
}

void AudioSource::engineTick(float, float realDt) {
    if (!playing_) return;
    time_ += realDt;
    if (time_ >= clip.length) {
        if (loop && clip.length > 0.0f) {
            // Keeps the overshoot: 4.5 s in a 2 s clip becomes 0.5.
            time_ = std::fmod(time_, clip.length);
        } else {
            playing_ = false;
        }
    }
}

}  // namespace eng
