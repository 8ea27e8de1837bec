/*
 * Turns cue numbers into sounds. awake gives the object one source per clip, and playMusic picks
 * the source for a cue and starts it through one of two helpers: one restarts a sound, the other
 * lets it finish. The helpers skip an empty source, so a cue that comes before awake, or has no
 * source, is silent. The shared sound switch is tested when a sound is asked for, not while it
 * plays.
 */
#include "game/player/audio_script.h"

#include "engine/scene/class_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/core/static_variables.h"

namespace game {

namespace {

// Calling play on a source that is already sounding starts it again from the beginning, which
// suits music, eating, the two results and clicks.
void startSource(const eng::CompRef<eng::AudioSource>& source) {
    if (eng::AudioSource* s = source.get()) s->play();
}

// For cues that may be asked for again while they still sound: a repeated request is dropped, so
// the sound is not cut back to its start.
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
    auto* source = gameObject().addComponent<eng::AudioSource>();
    source->clip = clip;
    source->loop = loop;
    source->playOnAwake = playAwake;
    source->volume = vol;
    return source;
}

// Only the music loops. Volumes differ by sound: the run is kept low at 0.1, music and eating play
// at half, and the crocodile attack is raised to 3. Each call adds new components, so this must
// run once per object.
void AudioScript::awake() {
    bgMusicAudioSource = getAudioSource(bgMusic, true, true, 0.5f);
    tigerAttackSource = getAudioSource(tigerAttackClip, false, false, 1.0f);
    CrocodileAttackSource = getAudioSource(CrocodileAttackClip, false, false, 3.0f);
    LevelCompleteSource = getAudioSource(LevelCompleteClip, false, false, 1.0f);
    LevelFailSource = getAudioSource(LevelFailClip, false, false, 1.0f);
    eatingSource = getAudioSource(eatingClip, false, false, 0.5f);
    tigerDeathSource = getAudioSource(tigerDeathClip, false, false, 1.0f);
    smallAttackSource = getAudioSource(smallAttackClip, false, false, 1.0f);
    runSource = getAudioSource(runClip, false, false, 0.1f);
    waterSplashSource = getAudioSource(waterSplashClip, false, false, 1.0f);
    HowlingSource = getAudioSource(HowlingClip, false, false, 1.0f);
    ElephantSource = getAudioSource(ElephantClip, false, false, 1.0f);
    DeerDeathSource = getAudioSource(DeerDeathClip, false, false, 1.0f);
    HorseDeathSource = getAudioSource(HorseDeathClip, false, false, 1.0f);
    ZebraDeathSource = getAudioSource(ZebraDeathClip, false, false, 1.0f);
    buttonClickSource = getAudioSource(buttonClick, false, false, 1.0f);
}

// The time scale is global, so this affects all behaviours that count game time, not just the
// sounds.
void AudioScript::start() { world().time().setTimeScale(1.0f); }

void AudioScript::playMusic(int32_t animation) {
    // Switching sounds off does not silence what is already playing. To stop the music, the caller
    // must turn the switch off first and then send -2; with the switch still on, -2 falls through
    // to the default case and the music goes on.
    if (!StaticVariables::soundsEnabled) {
        if (animation == -2) stopSource(bgMusicAudioSource);
        return;
    }
    switch (animation) {
        case -1:
            startSource(bgMusicAudioSource);
            break;
        case 0:
            startSourceUnlessPlaying(tigerAttackSource);
            break;
        case 1:
            startSourceUnlessPlaying(CrocodileAttackSource);
            break;
        case 2:
            startSource(eatingSource);
            break;
        case 3:
            startSource(LevelCompleteSource);
            break;
        case 4:
            startSource(LevelFailSource);
            break;
        case 5:
            startSourceUnlessPlaying(tigerDeathSource);
            break;
        case 6:
            startSourceUnlessPlaying(smallAttackSource);
            break;
        case 7:
            startSourceUnlessPlaying(runSource);
            break;
        case 8:
            startSourceUnlessPlaying(waterSplashSource);
            break;
        case 9:
            // awake creates no source for this cue, so it sounds only if the scene has set
            // crashSource.
            startSourceUnlessPlaying(crashSource);
            break;
        case 11:
            startSourceUnlessPlaying(HowlingSource);
            break;
        case 12:
            startSourceUnlessPlaying(DeerDeathSource);
            break;
        case 13:
            startSourceUnlessPlaying(ElephantSource);
            break;
        case 14:
            startSourceUnlessPlaying(HorseDeathSource);
            break;
        case 15:
            startSourceUnlessPlaying(ZebraDeathSource);
            break;
        default:
            break;  // 10, -2 and unknown cues play nothing
    }
}

void AudioScript::playButtonClickSound() {
    if (StaticVariables::soundsEnabled) startSource(buttonClickSource);
}

// Does not look at the sound switch, so these two sounds can still be stopped after sounds have
// been turned off.
void AudioScript::stopWalkingSound() {
    stopSource(tigerAttackSource);
    stopSource(runSource);
}

// The clips and crashSource get their values from the scene, so they must stay in this list to be
// reachable by name.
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
