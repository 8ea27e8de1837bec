// Sounds made in code: a clip name stands for a recipe, which the game adds
// (game/content) before the first scene loads; the building blocks are in
// engine/audio/synth_dsp.h.
//
// Loops (music, ambience) end where they begin, so they repeat without a click;
// one-shots start and end at silence. Peaks stay below full scale, and each recipe is
// levelled to its kind (music under effects, clicks quiet) so no sound jumps out.
//
// Clips are made on a worker thread, so the library is read-only once a scene loads.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/pcm_clip.h"

namespace eng {

constexpr int kSynthSampleRate = 32000;  // samples per second of every synthesised clip

struct SoundRecipe {
    // Fills `n` samples at kSynthSampleRate; a loop may give one section of itself
    // instead, of a length that divides `n` (the clip then repeats it).
    std::function<std::vector<float>(size_t n)> make;
    float peak = 0.5f;   // 0..1 of full scale: sets the clip's level against the others
    bool loops = false;  // made to repeat without a seam
};

class SoundLibrary {
public:
    // The process-wide library, which synthesiseClip() reads.
    static SoundLibrary& global();

    // Adds the recipe of clip `name`, or replaces the one of that name.
    void add(const std::string& name, SoundRecipe recipe) { recipes_[name] = std::move(recipe); }
    // Makes the clip `name`, exactly `seconds` long (rounded to whole samples; at least
    // one sample). False, leaving `out` untouched, when no recipe has that name.
    bool synthesise(const std::string& name, float seconds, PcmClip& out) const;
    // Every name with a recipe, in alphabetical order.
    std::vector<std::string> names() const;

private:
    std::map<std::string, SoundRecipe> recipes_;
};

// SoundLibrary::global().synthesise(name, seconds, out).
bool synthesiseClip(const std::string& name, float seconds, PcmClip& out);
// SoundLibrary::global().names().
std::vector<std::string> synthesisedClipNames();

}  // namespace eng
