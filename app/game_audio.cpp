/*
 * Synthesises the game's sound clips and plays the world's voices through an audio backend. The
 * constructor lists the clips that have a recipe; makeClips renders them, on a worker thread where
 * there is one, and loadMade passes finished ones to the output. The lists in work_ are shared
 * with the worker and guarded by its mutex, while the output and loaded_ are touched only by the
 * calling side. update ties it together: load, mix, ask for missing clips, play.
 */
#include "app/game_audio.h"

#include "app/heap_trim.h"

#include <algorithm>

#include "engine/audio/clip_synth.h"
#include "engine/backends/openal/openal_audio.h"
#include "engine/core/game_log.h"
#include "engine/core/input_excerpt.h"
#include "engine/core/world.h"
#include "engine/scene/scene_library.h"
#include "engine/store/store_service.h"
#include "game/core/player_preferences.h"
#include "game/core/static_variables.h"

namespace app {

GameAudio::GameAudio(std::unique_ptr<eng::AudioBackend> output, const eng::SceneLibrary& scenes,
                     eng::GameLog& log, Synthesis when)
    : output_(std::move(output)) {
    const std::vector<std::string> recipes = eng::synthesisedClipNames();
    for (const auto& [name, seconds] : scenes.clips()) {
        if (std::find(recipes.begin(), recipes.end(), name) == recipes.end()) {
            log.warn("sound clip \"" + eng::excerpt(name) +
                     "\" of sounds.json has no recipe; it stays silent");
            continue;
        }
        work_.todo.emplace_back(name, seconds);
    }
    if (when == Synthesis::Now) {
        makeClips(work_);
        loadMade();
    }
}

GameAudio::~GameAudio() {
    {
        const std::lock_guard<std::mutex> lock(work_.mutex);
        // makeClips tests this between clips, so the join waits for at most the clip in hand.
        // Joining is required because the worker uses work_.
        work_.stop = true;
    }
    if (worker_.joinable()) worker_.join();
}

void GameAudio::makeClips(Work& work) {
    std::unique_lock<std::mutex> lock(work.mutex);
    while (!work.stop && !work.todo.empty()) {
        // A clip a playing source waits for first, else the next in the list.
        auto next = std::find_if(work.todo.begin(), work.todo.end(),
                                 [&](const auto& clip) { return work.wanted.count(clip.first) != 0; });
        if (next == work.todo.end()) next = work.todo.begin();
        const std::pair<std::string, float> clip = *next;
        work.todo.erase(next);
        ++work.busy;
        // Rendering is the slow part and runs unlocked, so update can still collect clips and add
        // wanted names.
        lock.unlock();
        eng::PcmClip pcm;
        eng::synthesiseClip(clip.first, clip.second, pcm);  // has a recipe: checked when listed
        lock.lock();
        --work.busy;
        work.made.emplace_back(clip.first, std::move(pcm));
        work.madeOne.notify_all();
    }
}

void GameAudio::startSynthesis() {
#ifdef __EMSCRIPTEN__
    makeClips(work_);  // no threads in a page: the clips are made here, at once
#else
    const std::lock_guard<std::mutex> lock(work_.mutex);
    // A worker that has finished stays joinable until joined, so a second call starts no other
    // thread.
    if (worker_.joinable() || work_.todo.empty()) return;
    worker_ = std::thread([this] { makeClips(work_); });
#endif
}

void GameAudio::finishSynthesis() {
    startSynthesis();
    {
        std::unique_lock<std::mutex> lock(work_.mutex);
        work_.madeOne.wait(lock, [this] { return work_.stop || (work_.todo.empty() && work_.busy == 0); });
    }
    loadMade();
}

void GameAudio::loadMade() {
    std::vector<std::pair<std::string, eng::PcmClip>> made;
    {
        const std::lock_guard<std::mutex> lock(work_.mutex);
        // Swapping keeps the lock short: the output loads the clips without holding up the worker.
        made.swap(work_.made);
    }
    // The output keeps its own copy; ours goes when `made` does.
    for (const auto& [name, clip] : made) {
        output_->loadClip(name, clip);
        loaded_.insert(name);
        ++clips_;
    }
    if (made.empty() || trimmed_) return;
    // Our copies must go before the heap is trimmed, or their memory would still be in use.
    made.clear();
    {
        const std::lock_guard<std::mutex> lock(work_.mutex);
        // Checked again under the lock, since the worker may have finished another clip after the
        // swap.
        if (!work_.todo.empty() || work_.busy != 0 || !work_.made.empty()) return;
    }
    // The last clip is in: what synthesis used is freed.
    trimmed_ = true;
    returnFreedHeap();
}

void GameAudio::update(const eng::World& world) {
    // Comes first so that clips finished since the last update count as loaded for the voices
    // below.
    loadMade();
    mixer_.settings.soundOn = game::StaticVariables::soundsEnabled;
    mixer_.settings.musicVolume = game::PlayerPreferences::music(eng::store(world));
    mixer_.settings.effectsVolume = game::PlayerPreferences::effects(eng::store(world));
    mixer_.voices(world, voices_);
    bool waiting = false;
    for (const eng::Voice& v : voices_) waiting = waiting || !loaded_.count(v.clip);
    if (waiting) {
        const std::lock_guard<std::mutex> lock(work_.mutex);
        // makeClips takes wanted names ahead of list order, so a sound already due is rendered
        // next.
        for (const eng::Voice& v : voices_)
            if (!loaded_.count(v.clip)) work_.wanted.insert(v.clip);
    }
    output_->apply(voices_);
}

// The caller gets a backend either way: if no device opens, the reason is logged and NullAudio
// stands in.
std::unique_ptr<eng::AudioBackend> GameAudio::openOutput(eng::GameLog& log, const std::string& device) {
    std::string error;
    if (auto al = eng::OpenAlAudio::openDevice(device, error)) return al;
    log.warn(error + "; the game runs without sound");
    return std::make_unique<eng::NullAudio>();
}

}  // namespace app
