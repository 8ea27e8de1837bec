/*
 * Moves the play position on by real time while a source plays; play and stop set it back to zero.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

namespace eng {

void AudioSource::play() {
    if (clip.empty() || !isActiveAndEnabled()) return;
    playing_ = true;
    time_ = 0.0;
    ++plays_;
}

void AudioSource::stop() {
    playing_ = false;
    time_ = 0.0;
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
    time_ += static_cast<double>(realDt);
    const double length = static_cast<double>(clip.length);
    if (time_ >= length) {
        // Wrapping keeps the overshoot: 2.1 in a 2 second loop becomes 0.1. A zero length ends
        // here, as fmod by zero is NaN.
        if (loop && length > 0.0) {
            time_ = std::fmod(time_, length);
        } else {
            playing_ = false;
        }
    }
}

}  // namespace eng
