// The game's sounds, made in code: every clip name the scenes use has a recipe here.
//
// Loops (music, ambience) end where they begin, so they repeat without a click;
// one-shots start and end at silence. Peaks stay below full scale, and each recipe is
// levelled to its kind (music under effects, clicks quiet) so no sound jumps out.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/pcm_clip.h"

namespace eng {

constexpr int kSynthSampleRate = 32000;  // samples per second of every synthesised clip

// Makes the clip `name`, exactly `seconds` long (rounded to whole samples; at least
// one sample). False, leaving `out` untouched, when no recipe has that name.
bool synthesiseClip(const std::string& name, float seconds, PcmClip& out);

// Every name synthesiseClip() knows.
std::vector<std::string> synthesisedClipNames();

}  // namespace eng
