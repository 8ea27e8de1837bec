// The level table's answers, checked against what each level is meant to be: a dropped
// or misnumbered row, or a column that no longer matches its level, fails here.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/core/levels.h"
#include "game/play/no_of_killed.h"

namespace {

namespace levels = game::levels;

// What one row of the level table should answer, written out by hand so that a slip in the table
// isn't copied into the test.
struct Expected {
    const char* scene;
    // 0 for a scene that is no story level; the lookups by number and the target are then not
    // checked.
    int number;
    float target;
    float volley;  // one hunter volley
    float bite;    // one sensing rival's bite
    bool divers, hunters, firstBiteEnd;
    levels::Dolphins dolphins;
    // Empty when no scene follows; the last story level leads to the main menu instead.
    const char* next;
};

constexpr auto kNone = levels::Dolphins::DoNotCount;
constexpr auto kCount = levels::Dolphins::Count;
constexpr auto kCountAndEnd = levels::Dolphins::CountAndEndRivalCount;

const Expected kExpected[] = {
    {"Scene1", 1, 2, 0, 0, true, false, false, kNone, "Scene2"},
    {"Scene2", 2, 1, -10, -15, false, false, true, kNone, "Scene3"},
    {"Scene3", 3, 2, 0, 0, false, false, false, kCountAndEnd, "Scene4"},
    {"Scene4", 4, 2, -20, 0, true, true, false, kNone, "Scene5"},
    {"Scene5", 5, 2, -30, -20, false, false, false, kNone, "Scene6"},
    {"Scene6", 6, 2, 0, 0, false, true, true, kCount, "Scene7"},
    {"Scene7", 7, 4, -40, 0, true, true, false, kNone, "Scene8"},
    {"Scene8", 8, 3, -50, 0, false, true, false, kCount, "MainMenu"},
    {"Survival", 0, 0, 0, -20, false, false, false, kNone, ""},
};

TEST(LevelTable, EveryLevelSceneAnswersAsItsLevel) {
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.scene);
        const levels::Level* row = levels::find(e.scene);
        // Fatal, since the row is dereferenced below.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(levels::storyLevelNumber(e.scene), e.number);
        EXPECT_EQ(levels::nextLevelScene(e.scene), e.next);
        EXPECT_EQ(row->hunterVolley, e.volley);
        EXPECT_EQ(row->rivalBite, e.bite);
        EXPECT_EQ(row->diversCount, e.divers);
        EXPECT_EQ(row->huntersCount, e.hunters);
        EXPECT_EQ(row->firstBiteEndCounts, e.firstBiteEnd);
        EXPECT_EQ(row->dolphins, e.dolphins);
        // Wrapped in std::string so that the text is compared; two char pointers would compare by
        // address.
        EXPECT_EQ(row->endless, std::string(e.scene) == "Survival");
        if (e.number > 0) {
            // Compares addresses: looking up by number and by name must reach the same row, not
            // two rows that look alike. A duplicated number or scene name can therefore show up
            // here.
            EXPECT_EQ(levels::story(e.number), row);
            EXPECT_EQ(levels::storyScene(e.number), e.scene);
            EXPECT_EQ(row->killTarget, e.target);
        }
    }
    // Every row, the ones above and any added later, is found by its name and number.
    for (const levels::Level& row : levels::kLevels) {
        SCOPED_TRACE(std::string(row.scene));
        EXPECT_EQ(levels::find(row.scene), &row);
        EXPECT_FALSE(row.objective.empty());
        if (row.number > 0) {
            EXPECT_EQ(levels::story(row.number), &row);
            EXPECT_GT(row.killTarget, 0.0f);
        }
    }
    // The first number past the last story level must find nothing, so a level added without
    // raising kStoryLevels fails here.
    EXPECT_EQ(levels::story(levels::kStoryLevels + 1), nullptr);
}

// Near misses of real names: wrong case, a trailing space, a leading zero, a number out of range.
// The lookup must match the whole name exactly, and a miss gives null, 0, an empty name or false
// rather than an error.
TEST(LevelTable, OtherNamesAreNoLevel) {
    for (const char* name : {"Scene0", "Scene9", "Scene10", "Scene01", "scene1", "Scene1 ", "Scene", "",
                             "MainMenu", "LevelSelection", "survival"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(levels::find(name), nullptr);
        EXPECT_EQ(levels::storyLevelNumber(name), 0);
        EXPECT_EQ(levels::nextLevelScene(name), "");
        EXPECT_FALSE(levels::isEndless(name));
    }
    // Covers both ends of the range 1 to 8; 0 matters most, as it is the number the endless level
    // answers with and must not find that row.
    for (int n : {-1, 0, 9, 10, 11}) {
        EXPECT_EQ(levels::story(n), nullptr) << n;
        EXPECT_EQ(levels::storyScene(n), "") << n;
    }
}

TEST(LevelTable, TheCounterTreatsACountPastTheTargetAsItsLevelSays) {
    using levels::Tally;
    // In level order from 1, hence the n - 1 below; level 7 is the only one that completes at
    // once.
    const Tally expected[] = {Tally::HoldsAboveTarget, Tally::HoldsAboveTarget, Tally::HoldsAboveTarget,
                              Tally::HoldsAboveTarget, Tally::ShowsAboveTarget, Tally::ShowsAboveTarget,
                              Tally::CompletesAtOnce,  Tally::ShowsAboveTarget};
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(levels::story(n)->tally, expected[n - 1]) << "level " << n;
}

// A story level's scene may leave the tally arrays out: the tracker then holds an entry
// per level (and entry 0) and writes every level's target at start.
TEST(LevelTable, ATrackerWithoutArraysFromItsSceneHoldsEveryLevel) {
    eng::World world;
    // Swallows the world's warnings, so they don't clutter the test's output.
    world.log().setWarningSink([](const std::string&) {});
    auto* tracker = world.createObject("Target_count_script")->addComponent<game::NoOfKilled>();
    // The targets are read only after a frame has run, since the tracker fills its arrays when it
    // starts.
    world.runFrame();
    // Fatal, because the checks below index into the array. Entry 0 belongs to no story level, so
    // level n sits at index n.
    ASSERT_EQ(tracker->MaxNo_Killed.size(), levels::kTallyEntries);
    EXPECT_EQ(tracker->MaxNo_Killed[0], 0.0f);
    for (int n = 1; n <= levels::kStoryLevels; ++n)
        EXPECT_EQ(tracker->MaxNo_Killed[static_cast<size_t>(n)], levels::story(n)->killTarget) << n;
    // A literal beside the loop's table lookup: level 7's target of 4 differs from its neighbours'
    // 2 and 3, so entries shifted by one would be caught even if the table were shifted too.
    EXPECT_EQ(tracker->MaxNo_Killed[7], 4.0f);
    EXPECT_EQ(tracker->NoOf_Killed, std::vector<float>(levels::kTallyEntries, 0.0f));
}

}  // namespace
