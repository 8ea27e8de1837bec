// The sound board on "HudCamera": one audio source per sound, created on its own
// object at wake-up, played by cue number. Music and effects play only while
// StaticVariables::soundsEnabled is on. Its start sets the global time scale to 1,
// so a scene that holds it begins unpaused.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/value_types.h"

namespace game {

class AudioScript : public eng::Behaviour {
public:
    // Clips, set in the scene; an empty clip gives a source that plays nothing.
    eng::AudioClipRef HowlingClip;
    eng::AudioClipRef DeerDeathClip;
    eng::AudioClipRef bgMusic;
    eng::AudioClipRef tigerAttackClip;
    eng::AudioClipRef CrocodileAttackClip;
    eng::AudioClipRef LevelCompleteClip;
    eng::AudioClipRef LevelFailClip;
    eng::AudioClipRef eatingClip;
    eng::AudioClipRef buttonClick;
    eng::AudioClipRef tigerDeathClip;
    eng::AudioClipRef smallAttackClip;
    eng::AudioClipRef runClip;
    eng::AudioClipRef waterSplashClip;
    eng::AudioClipRef HorseDeathClip;
    eng::AudioClipRef ZebraDeathClip;
    eng::AudioClipRef ElephantClip;

    // Sources, created at wake-up on this object (see awake()), except crashSource:
    // that one is whatever the scene sets on it, or empty (then cue 9 plays nothing).
    eng::CompRef<eng::AudioSource> HowlingSource;
    eng::CompRef<eng::AudioSource> DeerDeathSource;
    eng::CompRef<eng::AudioSource> HorseDeathSource;
    eng::CompRef<eng::AudioSource> ZebraDeathSource;
    eng::CompRef<eng::AudioSource> bgMusicAudioSource;
    eng::CompRef<eng::AudioSource> tigerAttackSource;
    eng::CompRef<eng::AudioSource> CrocodileAttackSource;
    eng::CompRef<eng::AudioSource> LevelCompleteSource;
    eng::CompRef<eng::AudioSource> LevelFailSource;
    eng::CompRef<eng::AudioSource> eatingSource;
    eng::CompRef<eng::AudioSource> buttonClickSource;
    eng::CompRef<eng::AudioSource> tigerDeathSource;
    eng::CompRef<eng::AudioSource> smallAttackSource;
    eng::CompRef<eng::AudioSource> runSource;
    eng::CompRef<eng::AudioSource> crashSource;
    eng::CompRef<eng::AudioSource> waterSplashSource;
    eng::CompRef<eng::AudioSource> ElephantSource;

    // Adds a new source to this object with the given clip, loop flag, play-on-wake
    // flag and volume (passed as given, even above 1) and returns it (never null).
    // The source is already live when its settings are written, so a play-on-wake
    // source does not start by itself; the music starts with cue -1.
    eng::AudioSource* getAudioSource(const eng::AudioClipRef& clip, bool loop, bool playAwake, float vol);

    // Plays the sound of cue `animation`:
    //   -1 music; 0 tiger attack; 1 crocodile attack; 2 eating (restarts); 3 level
    //   complete; 4 level fail; 5 tiger death; 6 small attack; 7 run; 8 water splash;
    //   9 crash; 11 howling; 12 deer death; 13 elephant; 14 horse death; 15 zebra death.
    // Cues 0, 1 and 5 to 15 do not restart a sound that is still playing; 10 and any
    // other number do nothing. With the sound switch off only -2 acts: it stops the music.
    void playMusic(int32_t animation);
    // Starts the button click when the sound switch is on.
    void playButtonClickSound();
    // Stops the tiger attack and the run sources.
    void stopWalkingSound();

    void awake() override;
    void start() override;
};

// Registers AudioScript's fields and operations by their own names.
void describeClass(eng::ClassBuilder<AudioScript>& b);

}  // namespace game
