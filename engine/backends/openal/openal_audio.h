// Audio output through OpenAL Soft: one OpenAL source per voice, one buffer per clip.
// Voices come from AudioMixer already mixed down to a gain and a listener-relative
// position; this backend plays them and follows their changes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace eng {

class OpenAlAudio : public AudioBackend {
public:
    // Opens the output device named `device` (empty: the system's default). Null with
    // the reason in `error` when it cannot be opened.
    // ALSA's messages while it tries are dropped: a missing device is the caller's one line.
    static std::unique_ptr<OpenAlAudio> openDevice(const std::string& device, std::string& error);
    // Keeps OpenAL Soft's own log quiet (its level 0) unless ALSOFT_LOGLEVEL is set.
    // Changes the environment: call it before other threads start and before any
    // other OpenAL call.
    static void quietLibraryLogs();
    // Renders into memory instead of a device (OpenAL Soft's loopback): stereo floats
    // at `sampleRate`, pulled with render(). Null with `error` when unsupported.
    static std::unique_ptr<OpenAlAudio> openLoopback(int sampleRate, std::string& error);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    void loadClip(const std::string& name, const PcmClip& clip) override;
    void apply(const std::vector<Voice>& voices) override;

    // Loopback only: the next `frames` stereo frames, interleaved left, right.
    std::vector<float> render(int frames);
    // Sources now playing (ended one-shots are counted until the next apply()).
    int sourceCount() const { return static_cast<int>(playing_.size()); }

    // Music comes in and goes out over this many apply() calls (frames), a step each.
    static constexpr int kFadeSteps = 4;

private:
    OpenAlAudio(ALCdevice_struct* device, ALCcontext_struct* context, bool loopback);
    void makeCurrent() const;
    struct Playing {
        unsigned source;
        int32_t start;
        uint64_t startedAt = 0;  // the apply() of its last start (merged ones too)
        int fadeStep = 0;        // fading voices: kFadeSteps is full gain
        bool fades = false;      // music, which fades in and out
    };
    // A voice gone whose sound fades out before its source goes.
    struct Leaving {
        unsigned source;
        float gain;     // when it left
        int steps;      // frames its fade takes
        int stepsLeft;  // 0: silent now, deleted at the next apply()
    };
    void fadeOut();
    void dropLeaving();
    // A clip as OpenAL holds it: the whole clip, or its one section looped for as long
    // as the engine keeps its voice (the engine ends a voice at the clip's full length).
    struct Held {
        unsigned buffer;
        float seconds;  // of the buffer
        bool section;
    };
    void place(unsigned source, const Voice& v, const Held& clip) const;

    ALCdevice_struct* device_;
    ALCcontext_struct* context_;
    bool loopback_;
    std::map<std::string, Held> clips_;
    // The sources playing, sorted by voice key; `next_` is where apply() builds the
    // next set, so that a frame reuses both lists' storage.
    struct Keyed {
        uint64_t key;
        Playing p;
        bool taken = false;  // claimed by a voice in this apply()
    };
    std::vector<Keyed> playing_, next_;
    std::vector<Leaving> leaving_;
    uint64_t applies_ = 0;
};

}  // namespace eng
