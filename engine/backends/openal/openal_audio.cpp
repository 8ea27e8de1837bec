#include "engine/backends/openal/openal_audio.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
// The browser's OpenAL (Emscripten's) has no extension header and no loopback device;
// the names are declared here so that the same code builds and reports that at run time.
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_FLOAT_SOFT 0x1406
#define ALC_STEREO_SOFT 0x1501
using LPALCLOOPBACKOPENDEVICESOFT = ALCdevice* (*)(const ALCchar*);
using LPALCRENDERSAMPLESSOFT = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
#endif

namespace eng {

namespace {

// Distances in world units: full level within kReference, fading beyond it.
constexpr float kReference = 6.0f;
// The clamped model stops fading here: level is 6 / distance, so 12 units gives 0.5, and 120 or
// more stays at 0.05 rather than reaching silence.
constexpr float kMaxDistance = 120.0f;

// OpenAL Soft plays through ALSA's libasound, which prints a page of configuration
// errors to stderr on a machine without a sound card. While a device is being opened
// those go nowhere (the caller reports a missing device in one line); afterwards
// ALSA's own handler is back.
class QuietAlsa {
public:
#ifdef __EMSCRIPTEN__
    QuietAlsa() {}  // a page plays through Web Audio, and loads no libraries
#else
    QuietAlsa() {
        alsa_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
        if (alsa_) setHandler_ = reinterpret_cast<SetHandler>(dlsym(alsa_, "snd_lib_error_set_handler"));
        if (setHandler_) setHandler_(&ignore);
    }
#endif
    ~QuietAlsa() {
        if (setHandler_) setHandler_(nullptr);
        if (alsa_) dlclose(alsa_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void ignore(const char*, int, const char*, int, const char*, ...) {}
    void* alsa_ = nullptr;
    SetHandler setHandler_ = nullptr;
};

}  // namespace

// The last argument, 0, leaves a level already set in the environment as it is.
void OpenAlAudio::quietLibraryLogs() { setenv("ALSOFT_LOGLEVEL", "0", 0); }

OpenAlAudio::OpenAlAudio(ALCdevice* device, ALCcontext* context, bool loopback)
    : device_(device), context_(context), loopback_(loopback) {
    makeCurrent();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alListener3f(AL_POSITION, 0, 0, 0);
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::openDevice(const std::string& name, std::string& error) {
    ALCdevice* device = nullptr;
    {
        // The inner scope ends the silence as soon as the open attempt returns, whether or not it
        // succeeded.
        const QuietAlsa quiet;
        device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    }
    if (!device) {
        error = name.empty() ? "no audio output device could be opened"
                             : "the audio output device \"" + name + "\" could not be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        error = "the audio output device refused a playback context";
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(device, context, false));
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::openLoopback(int sampleRate, std::string& error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "this OpenAL has no loopback output (ALC_SOFT_loopback)";
        return nullptr;
    }
    // Extension functions are not linked directly; they are looked up at run time and may come
    // back null.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device) {
        error = "the loopback audio device could not be opened";
        return nullptr;
    }
    // Key and value pairs ended by a 0. render() relies on this format: two float channels,
    // interleaved.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            sampleRate,
                            0};
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context) {
        alcCloseDevice(device);
        error = "the loopback audio device refused stereo floats at " + std::to_string(sampleRate) + " Hz";
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(device, context, true));
}

OpenAlAudio::~OpenAlAudio() {
    makeCurrent();
    dropLeaving();
    for (Keyed& k : playing_) {
        alSourceStop(k.p.source);
        alDeleteSources(1, &k.p.source);
    }
    for (auto& [name, held] : clips_) alDeleteBuffers(1, &held.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// AL calls act on whichever context is current for the process, so each method that makes them
// switches to its own first.
void OpenAlAudio::makeCurrent() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void OpenAlAudio::loadClip(const std::string& name, const PcmClip& clip) {
    makeCurrent();
    dropLeaving();  // they may hold the buffer this replaces
    auto it = clips_.find(name);
    if (it != clips_.end()) {
        // Sources using the old buffer must let go of it first.
        for (auto p = playing_.begin(); p != playing_.end();) {
            ALint buffer = 0;
            alGetSourcei(p->p.source, AL_BUFFER, &buffer);
            if (static_cast<unsigned>(buffer) == it->second.buffer) {
                alDeleteSources(1, &p->p.source);
                p = playing_.erase(p);
            } else {
                ++p;
            }
        }
        alDeleteBuffers(1, &it->second.buffer);
        clips_.erase(it);
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // A clip of repeated sections is given as one section: the music's 60 and 90 s
    // would otherwise be held whole, some 10 MB.
    alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(),
                 static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
    clips_[name] = Held{buffer, static_cast<float>(clip.samples.size()) / static_cast<float>(clip.sampleRate),
                        clip.repeats > 1};
}

// Runs for kept voices as well as new ones, so gain, looping and position follow the voice on each
// apply().
void OpenAlAudio::place(unsigned source, const Voice& v, const Held& clip) const {
    alSourcef(source, AL_GAIN, v.gain);
    alSourcei(source, AL_LOOPING, v.loop || clip.section ? AL_TRUE : AL_FALSE);
    // Positions are offsets from the listener, so the listener itself never has to move.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    // Our axes have +z ahead; OpenAL's listener looks down -z.
    const glm::vec3 p = v.spatial ? glm::vec3{v.position.x, v.position.y, -v.position.z} : glm::vec3{0.0f};
    alSource3f(source, AL_POSITION, p.x, p.y, p.z);
    // Zero rolloff turns distance fading off for a voice that has no place in the world.
    alSourcef(source, AL_ROLLOFF_FACTOR, v.spatial ? 1.0f : 0.0f);
}

void OpenAlAudio::apply(const std::vector<Voice>& voices) {
    makeCurrent();
    ++applies_;
    fadeOut();
    next_.clear();
    for (const Voice& v : voices) {
        auto held = clips_.find(v.clip);
        if (held == clips_.end()) continue;  // never loaded: nothing to hear
        const Held& clip = held->second;
        auto old = std::lower_bound(playing_.begin(), playing_.end(), v.key,
                                    [](const Keyed& k, uint64_t key) { return k.key < key; });
        Playing p{};
        bool startNow = true;
        const bool isNew = old == playing_.end() || old->key != v.key || old->taken;
        if (!isNew) {
            p = old->p;
            old->taken = true;
            startNow = p.start != v.start;
            // A source started again on the very next frames while its clip still
            // plays (a swim sound asked for on every tick) plays on: restarting it each
            // frame would only ever be heard as its first few milliseconds.
            ALint state = AL_STOPPED;
            alGetSourcei(p.source, AL_SOURCE_STATE, &state);
            if (startNow && state == AL_PLAYING && applies_ - p.startedAt <= 2) {
                startNow = false;
                p.start = v.start;
                p.startedAt = applies_;
            }
        } else {
            alGenSources(1, &p.source);
            alSourcef(p.source, AL_REFERENCE_DISTANCE, kReference);
            alSourcef(p.source, AL_MAX_DISTANCE, kMaxDistance);
            alSourcei(p.source, AL_BUFFER, static_cast<ALint>(clip.buffer));
        }
        place(p.source, v, clip);
        if (startNow) {
            alSourceStop(p.source);
            // A source heard again mid-clip (sound switched back on) picks up where it is.
            const float length = clip.seconds;
            float offset = v.offset;
            if ((v.loop || clip.section) && length > 0.0f) offset = std::fmod(offset, length);
            // Music comes in from silence over a few frames (see place()).
            p.fadeStep = 0;
            if (v.fade) alSourcef(p.source, AL_GAIN, 0.0f);
            alSourceRewind(p.source);
            alSourcePlay(p.source);
            if (isNew && offset > 0.0f && offset < length) alSourcef(p.source, AL_SEC_OFFSET, offset);
            p.start = v.start;
            p.startedAt = applies_;
        } else if (v.fade && p.fadeStep < kFadeSteps) {
            ++p.fadeStep;
            alSourcef(p.source, AL_GAIN, v.gain * static_cast<float>(p.fadeStep) / kFadeSteps);
        }
        p.fades = v.fade;
        next_.push_back({v.key, p});
    }
    for (Keyed& k : playing_) {
        if (k.taken) continue;
        Playing& p = k.p;
        ALint state = AL_STOPPED;
        alGetSourcei(p.source, AL_SOURCE_STATE, &state);
        float gain = 0.0f;
        alGetSourcef(p.source, AL_GAIN, &gain);
        // Music that stops (a pause, a scene left) goes out over a few frames.
        if (p.fades && state == AL_PLAYING && gain > 0.0f && p.fadeStep > 0) {
            leaving_.push_back({p.source, gain, p.fadeStep, p.fadeStep});
            continue;
        }
        alSourceStop(p.source);
        alDeleteSources(1, &p.source);
    }
    std::sort(next_.begin(), next_.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    std::swap(playing_, next_);
}

void OpenAlAudio::fadeOut() {
    size_t kept = 0;  // the ones still fading, moved up in place
    for (size_t i = 0; i < leaving_.size(); ++i) {
        Leaving& l = leaving_[i];
        if (l.stepsLeft == 0) {  // silent since the last frame
            alSourceStop(l.source);
            alDeleteSources(1, &l.source);
            continue;
        }
        --l.stepsLeft;
        alSourcef(l.source, AL_GAIN, l.gain * static_cast<float>(l.stepsLeft) / static_cast<float>(l.steps));
        leaving_[kept++] = l;
    }
    leaving_.resize(kept);
}

void OpenAlAudio::dropLeaving() {
    for (const Leaving& l : leaving_) {
        alSourceStop(l.source);
        alDeleteSources(1, &l.source);
    }
    leaving_.clear();
}

// Returns frames * 2 floats, left and right in turn. The buffer starts as zeros, so the result is
// silence when this is not a loopback device.
std::vector<float> OpenAlAudio::render(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    if (!loopback_ || frames <= 0) return out;
    makeCurrent();
    auto renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
    if (renderSamples) renderSamples(device_, out.data(), frames);
    return out;
}

}  // namespace eng
