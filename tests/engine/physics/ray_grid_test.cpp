// The ray grid against a check of every box, on layouts that stress its cells (sizes far
// apart, large boxes kept aside, far-away coordinates, rays along the axes) and while its
// boxes move, leave and come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <set>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/physics/ray_grid.h"

namespace eng {
namespace {

struct Box {
    glm::vec3 lo{0.0f};
    glm::vec3 hi{0.0f};
    bool present = true;
};

// Where the segment enters the box, or a negative value if it does not (slabs in double).
double entry(const Box& b, glm::vec3 origin, glm::vec3 unit, double length) {
    double near = 0.0, far = length;
    for (int a = 0; a < 3; ++a) {
        if (unit[a] == 0.0f) {
            if (origin[a] < b.lo[a] || origin[a] > b.hi[a]) return -1.0;
            continue;
        }
        double t0 = (double{b.lo[a]} - origin[a]) / unit[a];
        double t1 = (double{b.hi[a]} - origin[a]) / unit[a];
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return -1.0;
    }
    return near;
}

Box grown(const Box& b, float by) { return {b.lo - by, b.hi + by, b.present}; }

// Room for the grid's single-precision rounding at the coordinates of `at`.
float toleranceAt(glm::vec3 at) {
    return 1e-3f + 1e-6f * std::max({std::abs(at.x), std::abs(at.y), std::abs(at.z)});
}

// Records what it is told; cuts the reach to just past the first box it hears of
// whose entry is beyond `cutAfter` (as a nearest-hit caller cuts it at a hit).
struct Recorder final : RayGrid::Visitor {
    Recorder(const std::vector<Box>& all, glm::vec3 from, glm::vec3 along, float length, float cut)
        : boxes(all), origin(from), unit(along), reach(length), cutAfter(cut), tolerance(toleranceAt(from)) {}
    float visit(uint32_t key) override {
        EXPECT_TRUE(seen.insert(key).second) << "box " << key << " visited twice";
        const double at = entry(grown(boxes[key], tolerance), origin, unit, reach + tolerance);
        EXPECT_GE(at, 0.0) << "box " << key << " is not on the ray";
        if (at >= cutAfter) reach = std::min(reach, static_cast<float>(at) + 0.5f);
        return reach;
    }
    const std::vector<Box>& boxes;
    glm::vec3 origin, unit;
    float reach;
    float cutAfter;
    float tolerance;
    std::set<uint32_t> seen;
};

struct Layout {
    const char* name;
    std::vector<Box> boxes;
    float spread;  // rays start within this of the boxes' middle
    glm::vec3 at{0.0f};
};

void PrintTo(const Layout& c, std::ostream* os) { *os << c.name; }

std::vector<Box> cloud(unsigned seed, int count, float minHalf, float maxHalf, float spread,
                       glm::vec3 at = glm::vec3(0.0f)) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(-spread, spread);
    std::uniform_real_distribution<float> size(std::log(minHalf), std::log(maxHalf));
    std::vector<Box> boxes;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 c = at + glm::vec3(place(random), place(random), place(random));
        const glm::vec3 h(std::exp(size(random)), std::exp(size(random)), std::exp(size(random)));
        boxes.push_back({c - h, c + h});
    }
    return boxes;
}

std::vector<Box> withWalls(std::vector<Box> boxes) {
    boxes.push_back({{-200, -22, -200}, {200, -20, 200}});  // a floor, far wider than the cells
    boxes.push_back({{30, -50, -200}, {32, 50, 200}});      // a wall
    return boxes;
}

class RayGridLayouts : public ::testing::TestWithParam<Layout> {};

// Casts seeded rays (some along an axis, some long) and checks every box the ray enters
// before the reach is visited, once, and nothing off the ray is.
int expectEveryBoxOnTheRay(RayGrid& grid, const std::vector<Box>& boxes, const Layout& layout, unsigned seed,
                           float cutAfter) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(-layout.spread, layout.spread);
    std::uniform_real_distribution<float> length(0.5f, 4.0f * layout.spread);
    int visited = 0;
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 origin = layout.at + glm::vec3(place(random), place(random), place(random));
        glm::vec3 direction(place(random), place(random), place(random));
        if (i % 5 == 0) direction = glm::vec3(0.0f, i % 10 == 0 ? -1.0f : 1.0f, 0.0f);
        if (i % 7 == 0) direction.x = 0.0f;
        if (glm::length(direction) < 1e-3f) continue;
        const glm::vec3 unit = glm::normalize(direction);
        const float reach = length(random);
        Recorder recorder(boxes, origin, unit, reach, cutAfter);
        if (!grid.cast(origin, unit, reach, recorder)) continue;  // gave up: the caller asks another way
        for (uint32_t key = 0; key < boxes.size(); ++key) {
            if (!boxes[key].present) {
                EXPECT_EQ(recorder.seen.count(key), 0u) << "removed box " << key << " visited, ray " << i;
                continue;
            }
            const Box inner = grown(boxes[key], -recorder.tolerance);
            if (glm::any(glm::greaterThan(inner.lo, inner.hi))) continue;
            if (entry(inner, origin, unit, recorder.reach - recorder.tolerance) >= 0.0) {
                EXPECT_EQ(recorder.seen.count(key), 1u) << "box " << key << " missed by ray " << i;
            }
        }
        visited += static_cast<int>(recorder.seen.size());
    }
    return visited;
}

TEST_P(RayGridLayouts, VisitsEveryBoxOnTheRayOnce) {
    const Layout& layout = GetParam();
    std::vector<Box> boxes = layout.boxes;
    RayGrid grid;
    for (uint32_t key = 0; key < boxes.size(); ++key) grid.set(key, boxes[key].lo, boxes[key].hi);
    EXPECT_EQ(grid.size(), boxes.size());
    // Rays that run their whole length, then rays cut short by what they meet.
    EXPECT_GT(expectEveryBoxOnTheRay(grid, boxes, layout, 1, 1e30f), 0);
    expectEveryBoxOnTheRay(grid, boxes, layout, 2, 0.0f);

    // Half of them move (some a little, inside their cells, some far), a quarter leave.
    std::mt19937 random(9);
    std::uniform_real_distribution<float> nudge(-0.3f, 0.3f);
    std::uniform_real_distribution<float> jump(-layout.spread, layout.spread);
    for (uint32_t key = 0; key < boxes.size(); ++key) {
        Box& b = boxes[key];
        if (key % 4 == 1) {
            grid.remove(key);
            b.present = false;
            continue;
        }
        if (key % 2 == 0) continue;
        const glm::vec3 by = key % 3 == 0 ? glm::vec3(jump(random), jump(random), jump(random))
                                          : glm::vec3(nudge(random), nudge(random), nudge(random));
        b.lo += by;
        b.hi += by;
        grid.set(key, b.lo, b.hi);
    }
    expectEveryBoxOnTheRay(grid, boxes, layout, 3, 1e30f);
    // The ones that left come back somewhere else.
    for (uint32_t key = 1; key < boxes.size(); key += 4) {
        Box& b = boxes[key];
        const glm::vec3 by(jump(random), jump(random), jump(random));
        b = {b.lo + by, b.hi + by, true};
        grid.set(key, b.lo, b.hi);
    }
    EXPECT_EQ(grid.size(), boxes.size());
    expectEveryBoxOnTheRay(grid, boxes, layout, 4, 1e30f);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RayGridLayouts,
    ::testing::Values(Layout{"Crowd", cloud(1, 600, 0.5f, 2.0f, 40.0f), 45.0f},
                      Layout{"MixedSizes", cloud(2, 300, 0.05f, 3.0f, 20.0f), 25.0f},
                      Layout{"TinyAndHuge", cloud(3, 200, 1e-3f, 60.0f, 50.0f), 60.0f},
                      Layout{"FloorAndWall", withWalls(cloud(4, 300, 0.5f, 2.0f, 30.0f)), 40.0f},
                      Layout{"FarFromTheOrigin",
                             cloud(5, 300, 0.5f, 2.0f, 30.0f, glm::vec3(1e5f, -3e4f, 7e4f)), 35.0f,
                             glm::vec3(1e5f, -3e4f, 7e4f)},
                      Layout{"FewAndSpreadThin", cloud(6, 80, 2.0f, 8.0f, 300.0f), 300.0f}));

TEST(RayGridTest, GrowingFromEmptyAndEmptyingAgain) {
    RayGrid grid;
    Box only{{-1, -1, 4}, {1, 1, 6}};
    const std::vector<Box> nothing;
    Recorder none(nothing, glm::vec3(0.0f), glm::vec3(0, 0, 1), 10.0f, 1e30f);
    EXPECT_TRUE(grid.cast(glm::vec3(0.0f), glm::vec3(0, 0, 1), 10.0f, none));
    EXPECT_TRUE(none.seen.empty());

    // From one box to thousands (the cells are laid out again as the count grows), then
    // back down to one, which is still found.
    std::vector<Box> boxes{only};
    grid.set(0, only.lo, only.hi);
    for (int round = 0; round < 3; ++round) {
        const std::vector<Box> more = cloud(10 + round, 1000, 0.2f, 1.0f, 30.0f, glm::vec3(0, 0, 40));
        for (const Box& b : more) {
            grid.set(static_cast<uint32_t>(boxes.size()), b.lo, b.hi);
            boxes.push_back(b);
        }
        Recorder ray(boxes, glm::vec3(0.0f), glm::vec3(0, 0, 1), 10.0f, 1e30f);
        ASSERT_TRUE(grid.cast(glm::vec3(0.0f), glm::vec3(0, 0, 1), 10.0f, ray));
        EXPECT_EQ(ray.seen.count(0), 1u) << "round " << round;
    }
    for (uint32_t key = 1; key < boxes.size(); ++key) grid.remove(key);
    grid.remove(12345);  // never there
    EXPECT_EQ(grid.size(), 1u);
    EXPECT_FALSE(grid.contains(1));
    Recorder ray(boxes, glm::vec3(0.0f), glm::vec3(0, 0, 1), 10.0f, 1e30f);
    ASSERT_TRUE(grid.cast(glm::vec3(0.0f), glm::vec3(0, 0, 1), 10.0f, ray));
    EXPECT_EQ(ray.seen, std::set<uint32_t>{0});
    // Rays that cannot be walked are turned down rather than walked forever.
    Recorder bad(boxes, glm::vec3(0.0f), glm::vec3(0, 0, 1), 10.0f, 1e30f);
    EXPECT_TRUE(grid.cast(glm::vec3(NAN, 0, 0), glm::vec3(0, 0, 1), 10.0f, bad));
    EXPECT_TRUE(bad.seen.empty());
}

TEST(RayGridTest, GivesUpOnAWalkThroughTooManyCells) {
    RayGrid grid;
    // Small boxes a long way apart: a ray from one to the other crosses about 10^5 cells.
    grid.set(0, glm::vec3(-0.5f), glm::vec3(0.5f));
    grid.set(1, glm::vec3(1e5f - 0.5f, -0.5f, -0.5f), glm::vec3(1e5f + 0.5f, 0.5f, 0.5f));
    std::vector<Box> boxes{{glm::vec3(-0.5f), glm::vec3(0.5f)},
                           {glm::vec3(1e5f - 0.5f, -0.5f, -0.5f), glm::vec3(1e5f + 0.5f, 0.5f, 0.5f)}};
    Recorder far(boxes, glm::vec3(-5, 0, 0), glm::vec3(1, 0, 0), 2e5f, 1e30f);
    EXPECT_FALSE(grid.cast(glm::vec3(-5, 0, 0), glm::vec3(1, 0, 0), 2e5f, far));
    // A short one is walked.
    Recorder near(boxes, glm::vec3(-5, 0, 0), glm::vec3(1, 0, 0), 20.0f, 1e30f);
    EXPECT_TRUE(grid.cast(glm::vec3(-5, 0, 0), glm::vec3(1, 0, 0), 20.0f, near));
    EXPECT_EQ(near.seen, std::set<uint32_t>{0});
}

}  // namespace
}  // namespace eng
