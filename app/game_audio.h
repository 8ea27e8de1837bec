// The game's sound: the clips of the content synthesised and handed to the audio
// output, and after each frame the world's playing sources passed on, with the sound
// switch (StaticVariables.soundsEnabled) and the player's volumes applied.
//
// Clips are made either at once, in the constructor, or in the background on a worker
// thread started with startSynthesis(), so the first frame need not wait for them. A
// source that plays a clip not made yet is heard as soon as it is, from where the
// source is by then; the clips playing sources ask for are made first.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"

namespace eng {
class GameLog;
class SceneLibrary;
class World;
}  // namespace eng

namespace app {

class GameAudio {
public:
    enum class Synthesis { Now, InBackground };

    // Every clip `scenes` lists is made (at once, or in the background from
    // startSynthesis()); a clip without a recipe is warned about once, here, and stays
    // silent. `output` must not be null.
    GameAudio(std::unique_ptr<eng::AudioBackend> output, const eng::SceneLibrary& scenes, eng::GameLog& log,
              Synthesis when = Synthesis::Now);
    // Stops the worker after the clip it is making.
    ~GameAudio();
    GameAudio(const GameAudio&) = delete;
    GameAudio& operator=(const GameAudio&) = delete;

    // The system's audio output (OpenAL, device `device` or the default). When none
    // can be opened: one warning, and a silent output so the game runs on.
    static std::unique_ptr<eng::AudioBackend> openOutput(eng::GameLog& log, const std::string& device = "");

    // Starts the background worker (once; nothing for Synthesis::Now).
    void startSynthesis();
    // Waits until every clip is made (starting the worker if need be) and loads them.
    void finishSynthesis();

    // Call after each frame: the clips made since are loaded, and the voices of `world`
    // go to the output, at the player's music and effects volumes
    // (game/core/player_preferences.h).
    void update(const eng::World& world);

    eng::AudioSettings& settings() { return mixer_.settings; }
    eng::AudioBackend& output() { return *output_; }
    // Clips loaded into the output so far.
    int clipCount() const { return clips_; }

private:
    struct Work {
        std::mutex mutex;
        std::condition_variable madeOne;
        std::vector<std::pair<std::string, float>> todo;  // name, seconds; not yet started
        std::vector<std::pair<std::string, eng::PcmClip>> made;
        std::set<std::string> wanted;  // asked for by a playing source
        int busy = 0;                  // clips being made now
        bool stop = false;
    };
    static void makeClips(Work& work);
    void loadMade();

    std::unique_ptr<eng::AudioBackend> output_;
    eng::AudioMixer mixer_;
    std::vector<eng::Voice> voices_;  // this frame's, kept from frame to frame
    int clips_ = 0;
    bool trimmed_ = false;  // the heap was trimmed once every clip was in
    std::set<std::string> loaded_;
    Work work_;
    std::thread worker_;
};

}  // namespace app
