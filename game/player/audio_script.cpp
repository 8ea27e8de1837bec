/*
 * Builds a level's sound sources from one table and plays them by cue number from a second one.
 * Wake-up walks kSources and stores each new source in its field; playMusic later finds the row of
 * a cue in kCues and starts the source that field then holds. The button click has a source but no
 * cue, so it is reached through its own method. Starting a sound depends on the shared sound
 * switch, which is read at each call.
 */
#include "game/player/audio_script.h"

#include "engine/core/class_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/core/static_variables.h"

namespace game {

namespace {

using Source = eng::CompRef<eng::AudioSource> AudioScript::*;
using Clip = eng::AudioClipRef AudioScript::*;

// The sources made at wake-up, in this order.
const struct {
    // Pointers to members let one constant table serve any AudioScript: awake applies them to its
    // own object with this->*. The first row, for example, puts a looping source with the bgMusic
    // clip at volume 0.5 into bgMusicAudioSource.
    Source source;
    Clip clip;
    bool loop, playAwake;
    float volume;
} kSources[] = {
    {&AudioScript::bgMusicAudioSource, &AudioScript::bgMusic, true, true, 0.5f},
    {&AudioScript::tigerAttackSource, &AudioScript::tigerAttackClip, false, false, 1.0f},
    {&AudioScript::CrocodileAttackSource, &AudioScript::CrocodileAttackClip, false, false, 3.0f},
    {&AudioScript::LevelCompleteSource, &AudioScript::LevelCompleteClip, false, false, 1.0f},
    {&AudioScript::LevelFailSource, &AudioScript::LevelFailClip, false, false, 1.0f},
    {&AudioScript::eatingSource, &AudioScript::eatingClip, false, false, 0.5f},
    {&AudioScript::tigerDeathSource, &AudioScript::tigerDeathClip, false, false, 1.0f},
    {&AudioScript::smallAttackSource, &AudioScript::smallAttackClip, false, false, 1.0f},
    {&AudioScript::runSource, &AudioScript::runClip, false, false, 0.1f},
    {&AudioScript::waterSplashSource, &AudioScript::waterSplashClip, false, false, 1.0f},
    {&AudioScript::HowlingSource, &AudioScript::HowlingClip, false, false, 1.0f},
    {&AudioScript::ElephantSource, &AudioScript::ElephantClip, false, false, 1.0f},
    {&AudioScript::DeerDeathSource, &AudioScript::DeerDeathClip, false, false, 1.0f},
    {&AudioScript::HorseDeathSource, &AudioScript::HorseDeathClip, false, false, 1.0f},
    {&AudioScript::ZebraDeathSource, &AudioScript::ZebraDeathClip, false, false, 1.0f},
    {&AudioScript::buttonClickSource, &AudioScript::buttonClick, false, false, 1.0f},
};

// What each cue plays, with the sound switch on. A cue not here plays nothing
// (10, -2 and any other number).
const struct {
    // Matched by value, not by position in the table, so gaps and row order do not matter, but a
    // second row with the same number would never be reached.
    int32_t cue;
    Source source;
    bool restart;  // start it again when it is still playing
} kCues[] = {
    {-1, &AudioScript::bgMusicAudioSource, true},
    {0, &AudioScript::tigerAttackSource, false},
    {1, &AudioScript::CrocodileAttackSource, false},
    {2, &AudioScript::eatingSource, true},
    {3, &AudioScript::LevelCompleteSource, true},
    {4, &AudioScript::LevelFailSource, true},
    {5, &AudioScript::tigerDeathSource, false},
    {6, &AudioScript::smallAttackSource, false},
    {7, &AudioScript::runSource, false},
    {8, &AudioScript::waterSplashSource, false},
    {9, &AudioScript::crashSource, false},
    {11, &AudioScript::HowlingSource, false},
    {12, &AudioScript::DeerDeathSource, false},
    {13, &AudioScript::ElephantSource, false},
    {14, &AudioScript::HorseDeathSource, false},
    {15, &AudioScript::ZebraDeathSource, false},
};

void startSource(const eng::CompRef<eng::AudioSource>& source) {
    if (eng::AudioSource* s = source.get()) s->play();
}

// For cues that may be asked for again while their sound is heard: a repeated request is dropped
// and the clip runs on instead of jumping back to its beginning.
void startSourceUnlessPlaying(const eng::CompRef<eng::AudioSource>& source) {
    eng::AudioSource* s = source.get();
    if (s && !s->isPlaying()) s->play();
}

void stopSource(const eng::CompRef<eng::AudioSource>& source) {
    if (eng::AudioSource* s = source.get()) s->stop();
}

}  // namespace

eng::AudioSource* AudioScript::getAudioSource(const eng::AudioClipRef& clip, bool loop, bool playAwake,
                                              float vol) {
    // Each call adds a further source and nothing here removes one, so a caller that needs the
    // source later must keep the returned pointer.
    auto* source = gameObject().addComponent<eng::AudioSource>();
    source->clip = clip;
    source->loop = loop;
    source->playOnAwake = playAwake;
    source->volume = vol;
    return source;
}

void AudioScript::awake() {
    // Replaces whatever the scene had set in the listed source fields. Before this has run, those
    // fields may be empty and the helpers above then skip the sound.
    for (const auto& made : kSources)
        this->*made.source = getAudioSource(this->*made.clip, made.loop, made.playAwake, made.volume);
}

void AudioScript::start() { world().time().setTimeScale(1.0f); }

void AudioScript::playMusic(int32_t animation) {
    if (!StaticVariables::soundsEnabled) {
        // Turning the switch off does not itself silence a source in this class, so music that is
        // already playing needs this cue to end. With the switch on, -2 finds no row below and the
        // music plays on.
        if (animation == -2) stopSource(bgMusicAudioSource);
        return;
    }
    for (const auto& c : kCues) {
        if (c.cue != animation) continue;
        // Cue 2 sent twice in quick succession begins the eating sound anew, while cue 7 sent
        // twice leaves the first run sound playing.
        if (c.restart)
            startSource(this->*c.source);
        else
            startSourceUnlessPlaying(this->*c.source);
        return;
    }
}

void AudioScript::playButtonClickSound() {
    if (StaticVariables::soundsEnabled) startSource(buttonClickSource);
}

// Does not ask the sound switch, so sounds begun before it was turned off can still be ended.
void AudioScript::stopWalkingSound() {
    stopSource(tigerAttackSource);
    stopSource(runSource);
}

void describeClass(eng::ClassBuilder<AudioScript>& b) {
    TB_FIELDS(b, HowlingClip, DeerDeathClip, bgMusic, tigerAttackClip, CrocodileAttackClip, LevelCompleteClip,
              LevelFailClip, eatingClip, buttonClick, tigerDeathClip, smallAttackClip, runClip,
              waterSplashClip, HorseDeathClip, ZebraDeathClip, ElephantClip, HowlingSource, DeerDeathSource,
              HorseDeathSource, ZebraDeathSource, bgMusicAudioSource, tigerAttackSource,
              CrocodileAttackSource, LevelCompleteSource, LevelFailSource, eatingSource, buttonClickSource,
              tigerDeathSource, smallAttackSource, runSource, crashSource, waterSplashSource, ElephantSource);
    TB_OPS(b, playMusic, playButtonClickSound, stopWalkingSound);
}

}  // namespace game
