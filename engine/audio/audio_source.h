// Audio sources. Playback is tracked here in real (unscaled) time from the clip's
// length, so headless runs know what is playing; a platform audio backend, when
// there is one, only mirrors play and stop.
#pragma once

#include "engine/core/component.h"
#include "engine/core/value_types.h"

namespace eng {

class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool loop = false;
    bool playOnAwake = true;  // play whenever the source goes live (scene load, activation)
    float volume = 1.0f;      // passed as set; the platform's scale is 0..1
    // Heard from its object's place relative to the listening camera; otherwise
    // (menus, music, the sound board) straight in both ears.
    bool spatial = false;

    // Starts the clip from its beginning, restarting it when playing. A source
    // without a clip plays nothing.
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    float playbackTime() const { return static_cast<float>(time_); }  // seconds into the clip
    int playCount() const { return plays_; }

protected:
    void onLiveChanged(bool live) override;
    bool wantsEngineTick() const override { return true; }
    void engineTick(float gameDt, float realDt) override;

private:
    bool playing_ = false;
    double time_ = 0.0;  // summed in double so long clips end on the frame they should
    int plays_ = 0;
};

}  // namespace eng
