// Every level scene of the game in one table, and every per-level answer derived from
// it: a story level's number (the index of the kill tally under "object_no"), its kill
// target and objective, what counts toward the tally there, and what one hunter volley
// and one rival shark bite take from the health bar.
//
// A new level is its scene file plus one row here. Story rows are numbered 1, 2, ... in
// the order they stand; the next-level button follows that order and leaves the last
// one for the main menu. The level grid has more buttons than there are story levels;
// the buttons past the last one load nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace game::levels {

// How the objective tracker treats the count against the target at a frame tick.
enum class Tally : unsigned char {
    HoldsAboveTarget,  // a count past the target leaves the counter at its last text
    ShowsAboveTarget,  // the counter shows a count past the target too (3/2)
    CompletesAtOnce,   // shows it, and the tick that sees the target completes the level
};

// What a dolphin capture adds to the tally.
enum class Dolphins : unsigned char {
    DoNotCount,
    Count,
    CountAndEndRivalCount,  // counts, and no rival kill or bite end counts after it
};

struct Level {
    std::string_view scene;
    int number = 0;           // story level 1, 2, ...; 0 for a level outside the story
    float killTarget = 0.0f;  // what the tracker writes into MaxNo_Killed[number] at start
    Tally tally = Tally::ShowsAboveTarget;
    std::string_view objective;       // the objective dialog's text; empty keeps the dialog's own
    bool diversCount = false;         // a scuba diver capture adds a kill
    bool huntersCount = false;        // a hunter capture adds a kill
    bool firstBiteEndCounts = false;  // the end of the first bite on a rival adds a kill
    Dolphins dolphins = Dolphins::DoNotCount;
    float hunterVolley = 0.0f;  // health change of one hunter volley (0: it only frightens)
    float rivalBite = 0.0f;     // health change of one bite of a sensing rival shark
    bool endless = false;       // the bar drains, prey restore it, the survival clock runs
};

inline constexpr std::string_view kSurvival = "Survival";

// Captures of tube riders and jet skis, and a rival shark's kill, count in every scene;
// boats and fish never count. The rows say only what differs from level to level.
inline constexpr Level kLevels[] = {
    {.scene = "Scene1",
     .number = 1,
     .killTarget = 2,
     .tally = Tally::HoldsAboveTarget,
     .objective = "Hunt two scuba divers.",
     .diversCount = true},
    {.scene = "Scene2",
     .number = 2,
     .killTarget = 1,
     .tally = Tally::HoldsAboveTarget,
     .objective = "Fight with shark and hunt it.",
     .firstBiteEndCounts = true,
     .hunterVolley = -10,
     .rivalBite = -15},
    {.scene = "Scene3",
     .number = 3,
     .killTarget = 2,
     .tally = Tally::HoldsAboveTarget,
     .objective = "Hunt two dolphins.",
     .dolphins = Dolphins::CountAndEndRivalCount},
    {.scene = "Scene4",
     .number = 4,
     .killTarget = 2,
     .tally = Tally::HoldsAboveTarget,
     .objective = "Avoid being detected by hunters and kill them before they kill you.",
     .diversCount = true,
     .huntersCount = true,
     .hunterVolley = -20},
    {.scene = "Scene5",
     .number = 5,
     .killTarget = 2,
     .objective = "Now fight with two sharks.",
     .hunterVolley = -30,
     .rivalBite = -20},
    {.scene = "Scene6",
     .number = 6,
     .killTarget = 2,
     .objective = "Avoid being detected by hunter and kill two sharks afterwards.",
     .huntersCount = true,
     .firstBiteEndCounts = true,
     .dolphins = Dolphins::Count},
    {.scene = "Scene7",
     .number = 7,
     .killTarget = 4,
     .tally = Tally::CompletesAtOnce,
     .objective = "Kill the hunter and scuba diver after surviving from the shark attack.",
     .diversCount = true,
     .huntersCount = true,
     .hunterVolley = -40},
    {.scene = "Scene8",
     .number = 8,
     .killTarget = 3,
     .objective = "Avoid being detected by the hunter. Fight with shark and hunt the dolphin afterwards.",
     .huntersCount = true,
     .dolphins = Dolphins::Count,
     .hunterVolley = -50},
    {.scene = kSurvival,
     .objective = "Eat sea creatures to survive. The more you hunt, the more you survive.",
     .rivalBite = -20,
     .endless = true},
};

inline constexpr int kGridButtons = 10;  // level buttons of the level selection

constexpr int countStoryLevels() {
    int n = 0;
    for (const Level& l : kLevels)
        if (l.number > 0) ++n;
    return n;
}
inline constexpr int kStoryLevels = countStoryLevels();
// Entries of a kill tally: one per story level, plus entry 0, which is no level.
inline constexpr size_t kTallyEntries = static_cast<size_t>(kStoryLevels) + 1;

// The row of a level scene (exact, case-sensitive name), or nullptr for the menus and
// any unknown name.
constexpr const Level* find(std::string_view scene) {
    for (const Level& l : kLevels)
        if (l.scene == scene) return &l;
    return nullptr;
}

// The row of story level `number`, or nullptr.
constexpr const Level* story(int number) {
    if (number < 1) return nullptr;
    for (const Level& l : kLevels)
        if (l.number == number) return &l;
    return nullptr;
}

// The story level number of a scene; 0 for every scene outside the story ("scene1",
// "Scene01" and "Survival" included).
constexpr int storyLevelNumber(std::string_view scene) {
    const Level* l = find(scene);
    return l ? l->number : 0;
}

// The scene of story level `number`, or empty.
std::string storyScene(int number);

// The scene the next-level button leads to: the following story level, the main menu
// after the last one, and empty (nothing to load) outside the story.
std::string nextLevelScene(std::string_view scene);

// True in a scene whose row is endless.
constexpr bool isEndless(std::string_view scene) {
    const Level* l = find(scene);
    return l && l->endless;
}

constexpr bool storyRowsAreInOrder() {
    int expected = 1;
    for (const Level& l : kLevels) {
        if (l.number == 0) continue;
        if (l.number != expected) return false;
        ++expected;
    }
    return true;
}

constexpr bool scenesAreUnique() {
    for (const Level& a : kLevels)
        if (find(a.scene) != &a) return false;
    return true;
}

static_assert(storyRowsAreInOrder(), "story levels are numbered 1, 2, ... in the order of their rows");
static_assert(scenesAreUnique(), "a scene has one row");
static_assert(kStoryLevels <= kGridButtons, "every story level has a button on the level grid");

}  // namespace game::levels
