#include "engine/physics/body_table.h"

#include <gtest/gtest.h>

namespace {

// Scene after scene: ids count up, every body of a scene goes (in any order) before
// or after the next scene's come; lookups stay right and the span only holds the
// live ones.
TEST(BodyTable, KeepsOnlyTheSpanOfLiveIds) {
    eng::BodyTable<int> table(-1);
    eng::BodyId next = 1;
    for (int scene = 0; scene < 50; ++scene) {
        const eng::BodyId first = next;
        for (int i = 0; i < 20; ++i, ++next) table.set(next, static_cast<int>(next) * 10);
        for (eng::BodyId id = first; id < next; ++id) ASSERT_EQ(table.get(id), static_cast<int>(id) * 10);
        // Dropped from the middle out, then the ends.
        for (eng::BodyId id = first + 10; id < next; ++id) table.drop(id);
        for (eng::BodyId id = first + 10; id-- > first;) table.drop(id);
        for (eng::BodyId id = first; id < next; ++id) ASSERT_EQ(table.get(id), -1) << id;
    }
    EXPECT_EQ(table.span(), 0u);
    EXPECT_EQ(table.get(0), -1);
    EXPECT_EQ(table.get(next + 100), -1);
}

// One body that outlives many others keeps its value; the others' entries go once
// the ids before them are gone, and an id below the span (a backend that hands ids
// out again) is taken too.
TEST(BodyTable, LongLivedAndReusedIds) {
    eng::BodyTable<int> table(0);
    for (eng::BodyId id = 1; id <= 100; ++id) table.set(id, static_cast<int>(id));
    for (eng::BodyId id = 1; id <= 99; ++id) table.drop(id);
    EXPECT_EQ(table.get(100), 100);
    EXPECT_LE(table.span(), 2u);
    table.set(3, 33);
    EXPECT_EQ(table.get(3), 33);
    EXPECT_EQ(table.get(100), 100);
    EXPECT_EQ(table.get(50), 0);
    table.drop(3);
    table.drop(100);
    EXPECT_EQ(table.get(100), 0);
    EXPECT_EQ(table.span(), 0u);
}

}  // namespace
