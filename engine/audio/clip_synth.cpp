#include "engine/audio/clip_synth.h"

#include <functional>
#include <map>

#include "engine/audio/synth_recipes.h"

namespace eng {
namespace {

using synth::Buffer;

struct Recipe {
    std::function<Buffer(size_t)> make;
    float peak;  // 0..1 of full scale: sets the clip's level against the others
    bool loops;
};

// Clip names as the scenes use them. The sound board's cue names come from its own
// scene fields; here each is given the sound it stands for in this game.
const std::map<std::string, Recipe>& recipes() {
    using namespace synth;
    static const std::map<std::string, Recipe> table = {
        {"music_menu", {menuMusic, 0.4f, true}},
        {"music_gameplay", {gameplayMusic, 0.4f, true}},
        {"ambience", {[](size_t n) { return ambience(n, 5); }, 0.35f, true}},
        {"click", {click, 0.35f, false}},
        {"swim", {[](size_t n) { return swish(n, 11); }, 0.5f, false}},
        {"run", {[](size_t n) { return swish(n, 12); }, 0.5f, false}},
        {"water_splash", {[](size_t n) { return splash(n, 21); }, 0.7f, false}},
        {"splash", {[](size_t n) { return splash(n, 22); }, 0.7f, false}},
        {"eating", {[](size_t n) { return chomps(n, 3, 0.8f, 31); }, 0.7f, false}},
        {"bite", {[](size_t n) { return chomps(n, 1, 1.0f, 32); }, 0.7f, false}},
        {"small_attack", {[](size_t n) { return chomps(n, 1, 0.6f, 33); }, 0.6f, false}},
        {"crocodile_attack", {[](size_t n) { return chomps(n, 2, 1.0f, 34); }, 0.7f, false}},
        {"tiger_attack", {[](size_t n) { return roar(n, 41); }, 0.7f, false}},
        {"scream", {[](size_t n) { return scream(n, 520.0f, false, 51); }, 0.45f, false}},
        {"deer_death", {[](size_t n) { return scream(n, 600.0f, true, 52); }, 0.45f, false}},
        {"horse_death", {[](size_t n) { return scream(n, 300.0f, true, 53); }, 0.45f, false}},
        {"zebra_death", {[](size_t n) { return scream(n, 440.0f, true, 54); }, 0.45f, false}},
        {"tiger_death", {[](size_t n) { return scream(n, 180.0f, true, 55); }, 0.6f, false}},
        {"howling", {whaleCall, 0.35f, false}},
        {"boat_crack", {[](size_t n) { return boatCrack(n, 61); }, 0.7f, false}},
        {"elephant", {[](size_t n) { return boatCrack(n, 62); }, 0.7f, false}},
        {"gunshot", {[](size_t n) { return gunshot(n, 71); }, 0.75f, false}},
        {"bubbles", {[](size_t n) { return bubbles(n, 9, 81); }, 0.5f, false}},
        {"jingle_complete", {jingleComplete, 0.6f, false}},
        {"jingle_fail", {jingleFail, 0.5f, false}},
    };
    return table;
}

}  // namespace

bool synthesiseClip(const std::string& name, float seconds, PcmClip& out) {
    const auto it = recipes().find(name);
    if (it == recipes().end()) return false;
    const size_t n = std::max<size_t>(1, synth::samplesOf(seconds));
    Buffer b = it->second.make(n);
    // A loop made of repeating sections is finished as one section (a loop is only
    // scaled, so that gives the same samples) and kept as that section.
    const size_t section = b.size();
    const bool repeats = it->second.loops && section > 0 && section < n && n % section == 0;
    if (!repeats) b.resize(n, 0.0f);
    out = synth::finish(std::move(b), it->second.peak, it->second.loops);
    out.repeats = repeats ? n / section : 1;
    return true;
}

std::vector<std::string> synthesisedClipNames() {
    std::vector<std::string> names;
    for (const auto& [name, recipe] : recipes()) names.push_back(name);
    return names;
}

}  // namespace eng
