// Which earlier quad a copy drawn on the same spot may join: only one that nothing
// drawn since overlaps, the latest such, within the look-back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/stacked_quads.h"

namespace {

struct Drawn {
    eng::QuadBox box;
    char look;  // what the quad shows
};

constexpr eng::QuadBox kSpot{10, 10, 20, 20};
constexpr eng::QuadBox kElsewhere{40, 10, 50, 20};
constexpr eng::QuadBox kOverSpot{15, 15, 30, 30};
constexpr eng::QuadBox kBesideSpot{20, 10, 30, 20};  // shares the spot's right edge only

struct Case {
    const char* what;
    std::vector<Drawn> drawn;
    size_t lookBack;
    int expected;
};

TEST(StackedQuads, ACopyJoinsTheLatestSameQuadWithNothingOverItSince) {
    const std::vector<Drawn> eightElsewhere(8, Drawn{kElsewhere, 'b'});
    std::vector<Drawn> farBack{{kSpot, 'a'}};
    farBack.insert(farBack.end(), eightElsewhere.begin(), eightElsewhere.end());
    const Case cases[] = {
        {"nothing drawn yet", {}, 8, -1},
        {"the same picture just before", {{kSpot, 'a'}}, 8, 0},
        {"behind a quad elsewhere", {{kSpot, 'a'}, {kElsewhere, 'b'}}, 8, 0},
        {"a quad over the spot in between", {{kSpot, 'a'}, {kOverSpot, 'b'}}, 8, -1},
        {"a quad only touching the spot in between", {{kSpot, 'a'}, {kBesideSpot, 'b'}}, 8, 0},
        {"a quad over the spot before the copy", {{kOverSpot, 'b'}, {kSpot, 'a'}}, 8, 1},
        {"the latest of two copies", {{kSpot, 'a'}, {kSpot, 'a'}}, 8, 1},
        {"another picture on the spot", {{kSpot, 'b'}}, 8, -1},
        {"the same picture elsewhere", {{kElsewhere, 'a'}}, 8, -1},
        {"beyond the look-back", farBack, 8, -1},
        {"just within the look-back", farBack, 9, 0},
    };
    for (const Case& c : cases) {
        const auto boxOf = [&](size_t i) { return c.drawn[i].box; };
        // The new quad shows 'a' at kSpot.
        const auto same = [&](size_t i) {
            const eng::QuadBox& b = c.drawn[i].box;
            return c.drawn[i].look == 'a' && b.x0 == kSpot.x0 && b.y0 == kSpot.y0 && b.x1 == kSpot.x1 &&
                   b.y1 == kSpot.y1;
        };
        EXPECT_EQ(eng::stackTarget(c.drawn.size(), kSpot, boxOf, same, c.lookBack), c.expected) << c.what;
    }
}

TEST(StackedQuads, QuadsOverlapOnlyWhenTheyShareArea) {
    EXPECT_TRUE(kSpot.overlaps(kOverSpot));
    EXPECT_TRUE(kOverSpot.overlaps(kSpot));
    EXPECT_TRUE(kSpot.overlaps(kSpot));
    EXPECT_FALSE(kSpot.overlaps(kBesideSpot));
    EXPECT_FALSE(kBesideSpot.overlaps(kSpot));
    EXPECT_FALSE(kSpot.overlaps(kElsewhere));
    EXPECT_FALSE(kSpot.overlaps(eng::QuadBox{10, 20, 20, 30}));  // above, sharing the top edge
}

}  // namespace
