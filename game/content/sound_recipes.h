// The recipes behind the game's sounds (the table of clip names is sounds.cpp): each
// fills `n` samples at eng::synth::kRate, except that the music gives one section of
// its loop, a length that divides `n` (the clip repeats it).
#pragma once

#include "engine/audio/synth_dsp.h"

namespace eng {
class SoundLibrary;
}

namespace game::content {

// Adds every sound of the game to `library`.
void registerSounds(eng::SoundLibrary& library);

namespace recipes {

using eng::synth::Buffer;

// One-shots (effect_recipes.cpp)
Buffer click(size_t n);
Buffer swish(size_t n, uint32_t seed);
Buffer splash(size_t n, uint32_t seed);
Buffer chomps(size_t n, int count, float weight, uint32_t seed);
Buffer roar(size_t n, uint32_t seed);
Buffer scream(size_t n, float pitchHz, bool muffled, uint32_t seed);
Buffer whaleCall(size_t n);
Buffer boatCrack(size_t n, uint32_t seed);
Buffer gunshot(size_t n, uint32_t seed);
Buffer bubbles(size_t n, int count, uint32_t seed);
Buffer hit(size_t n, uint32_t seed);
Buffer heartbeat(size_t n);

// Music and loops (music_recipes.cpp); the music gives one section
Buffer menuMusic(size_t n);
Buffer gameplayMusic(size_t n);
Buffer ambience(size_t n, uint32_t seed);
Buffer jingleComplete(size_t n);
Buffer jingleFail(size_t n);

}  // namespace recipes
}  // namespace game::content
