// The game's sounds by clip name, as the scenes and sounds.json name them. The sound
// board's clips are named in its scene fields; each name is given here the sound it
// stands for in this game.
#include "engine/audio/clip_synth.h"
#include "game/content/sound_recipes.h"

namespace game::content {

// Hands over recipes as functions and calls none of them itself. The using directive stays inside
// this function because names such as splash and bubbles are also model builders in game::content.
void registerSounds(eng::SoundLibrary& library) {
    using namespace recipes;
    // A recipe is called with the sample count alone. Functions that take just that are named
    // directly; the others are wrapped in a lambda that fixes their count, pitch or seed. So
    // "swim" and "run" are the same swish with seeds 11 and 12, and differ only in their noise.
    const struct {
        const char* clip;
        // Only the two music clips and the ambience loop, as their recipes wrap the tail round to
        // the start. The jingles are mixed without wrapping, so looping them would cut from the
        // last sample to the first.
        eng::SoundRecipe recipe;  // make, peak, loops
    } rows[] = {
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
        {"hit", {[](size_t n) { return hit(n, 91); }, 0.8f, false}},
        {"heartbeat", {heartbeat, 0.7f, false}},
        {"miss", {[](size_t n) { return swish(n, 14); }, 0.35f, false}},
        {"jingle_complete", {jingleComplete, 0.6f, false}},
        {"jingle_fail", {jingleFail, 0.5f, false}},
    };
    // The table is local and ends with this call, but the clip names are string literals and
    // outlive it.
    for (const auto& row : rows) library.add(row.clip, row.recipe);
}

}  // namespace game::content
