#include "engine/audio/clip_synth.h"

#include <algorithm>

#include "engine/audio/synth_dsp.h"

namespace eng {

SoundLibrary& SoundLibrary::global() {
    static SoundLibrary library;
    return library;
}

bool SoundLibrary::synthesise(const std::string& name, float seconds, PcmClip& out) const {
    const auto it = recipes_.find(name);
    if (it == recipes_.end()) return false;
    const SoundRecipe& recipe = it->second;
    const size_t n = std::max<size_t>(1, synth::samplesOf(seconds));
    synth::Buffer b = recipe.make(n);
    // A loop made of repeating sections is finished as one section (a loop is only
    // scaled, so that gives the same samples) and kept as that section.
    const size_t section = b.size();
    const bool repeats = recipe.loops && section > 0 && section < n && n % section == 0;
    if (!repeats) b.resize(n, 0.0f);
    out = synth::finish(std::move(b), recipe.peak, recipe.loops);
    out.repeats = repeats ? n / section : 1;
    return true;
}

std::vector<std::string> SoundLibrary::names() const {
    std::vector<std::string> names;
    for (const auto& [name, recipe] : recipes_) names.push_back(name);
    return names;
}

bool synthesiseClip(const std::string& name, float seconds, PcmClip& out) {
    return SoundLibrary::global().synthesise(name, seconds, out);
}

std::vector<std::string> synthesisedClipNames() { return SoundLibrary::global().names(); }

}  // namespace eng
