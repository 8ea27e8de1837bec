// The trigger scan's grid against a check of every pair, on layouts that stress its
// cells: shared borders, sizes far apart, far-away and clamped coordinates, crowds.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <glm/vector_relational.hpp>

#include "engine/physics/overlap_grid.h"

namespace eng {
namespace {

using Item = OverlapGrid::Item;
using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

Item box(glm::vec3 center, glm::vec3 half, bool trigger = true) {
    return {center - half, center + half, 0, trigger};
}

Pairs everyPair(const std::vector<Item>& items) {
    Pairs pairs;
    for (uint32_t i = 0; i < items.size(); ++i)
        for (uint32_t j = i + 1; j < items.size(); ++j) {
            const Item& a = items[i];
            const Item& b = items[j];
            const bool touch =
                glm::all(glm::lessThanEqual(a.lo, b.hi)) && glm::all(glm::lessThanEqual(b.lo, a.hi));
            if (touch && (a.trigger || b.trigger)) pairs.emplace_back(i, j);
        }
    return pairs;
}

Pairs gridPairs(OverlapGrid& grid, const std::vector<Item>& items) {
    grid.items() = items;
    Pairs pairs;
    grid.findPairs(pairs);
    std::sort(pairs.begin(), pairs.end());  // duplicates stay, so that they fail the comparison
    return pairs;
}

// A seeded cloud: `count` boxes of half size between minHalf and maxHalf (log-uniform)
// in a cube of half size `spread` around `at`; every third is solid.
std::vector<Item> cloud(unsigned seed, int count, float minHalf, float maxHalf, float spread,
                        glm::vec3 at = glm::vec3(0.0f)) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(-spread, spread);
    std::uniform_real_distribution<float> size(std::log(minHalf), std::log(maxHalf));
    std::vector<Item> items;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 half(std::exp(size(random)), std::exp(size(random)), std::exp(size(random)));
        items.push_back(box(at + glm::vec3(place(random), place(random), place(random)), half, i % 3 != 0));
    }
    return items;
}

// Unit boxes on an integer lattice, so that neighbours share faces, edges and corners
// exactly and every face lies on a cell border (cells are twice the median size).
std::vector<Item> lattice(int side, float spacing, glm::vec3 at = glm::vec3(0.0f)) {
    std::vector<Item> items;
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            for (int z = 0; z < side; ++z)
                items.push_back(
                    box(at + spacing * glm::vec3(x, y, z), glm::vec3(0.5f), (x + y + z) % 2 == 0));
    return items;
}

struct Layout {
    const char* name;
    std::vector<Item> items;
};

void PrintTo(const Layout& c, std::ostream* os) { *os << c.name; }

class OverlapGridLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(OverlapGridLayouts, FindsEveryTouchingPairWithATriggerOnce) {
    const std::vector<Item>& items = GetParam().items;
    OverlapGrid grid;
    const Pairs expected = everyPair(items);
    EXPECT_EQ(gridPairs(grid, items), expected);
    // Buffers kept from the first call must not leak into the second.
    EXPECT_EQ(gridPairs(grid, items), expected);
}

std::vector<Item> withHugeFloor(std::vector<Item> items) {
    items.push_back(box({0, -2, 0}, {1e4f, 0.5f, 1e4f}, false));
    items.push_back(box({0, 2, 0}, {1e4f, 0.5f, 1e4f}, true));
    return items;
}

std::vector<Item> farApart() {
    // Beyond the clamped cell range and next to each other out there.
    std::vector<Item> items{box({3e37f, 0, 0}, glm::vec3(1)),
                            box({3e37f, 0, 0}, glm::vec3(1), false),
                            box({-3e37f, 0, 0}, glm::vec3(1)),
                            box({0, 0, 2e38f}, glm::vec3(1)),
                            box({0, 0, 2e38f}, glm::vec3(1e37f), false),
                            box({0, 0, 0}, glm::vec3(1))};
    return items;
}

std::vector<Item> crowd() {
    // Everything at one spot: all pairs touch.
    std::vector<Item> items;
    for (int i = 0; i < 40; ++i) items.push_back(box(glm::vec3(0.001f * i), glm::vec3(0.5f), i % 4 != 0));
    return items;
}

std::vector<Item> solidsOnly() {
    std::vector<Item> items = lattice(3, 1.0f);
    for (Item& item : items) item.trigger = false;
    return items;
}

std::vector<Item> concat(std::vector<Item> a, const std::vector<Item>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, OverlapGridLayouts,
    ::testing::Values(
        Layout{"Empty", {}}, Layout{"One", {box({0, 0, 0}, glm::vec3(1))}},
        Layout{"FacesOnCellBorders", lattice(5, 1.0f)}, Layout{"JustApartOnCellBorders", lattice(4, 1.0001f)},
        Layout{"LatticeAroundTheOrigin", lattice(5, 1.0f, glm::vec3(-2.0f))},
        Layout{"MixedSizes", cloud(1, 300, 0.05f, 2.0f, 20.0f)},
        Layout{"TinyAndHuge", cloud(2, 200, 1e-4f, 1e3f, 50.0f)},
        Layout{"FlatLayerLikeALevel", cloud(3, 400, 0.3f, 1.2f, 30.0f)},
        Layout{"FarFromTheOrigin", cloud(4, 200, 0.5f, 2.0f, 30.0f, glm::vec3(1e6f, -3e5f, 7e5f))},
        Layout{"HugeFloorAndCeiling", withHugeFloor(cloud(5, 200, 0.2f, 1.0f, 10.0f))},
        Layout{"ClampedCoordinates", farApart()}, Layout{"Crowd", crowd()},
        Layout{"SolidsNeverPairWithSolids", solidsOnly()},
        Layout{"TwoClustersFarApart",
               concat(cloud(6, 100, 0.2f, 1.0f, 5.0f), cloud(7, 100, 0.2f, 1.0f, 5.0f, glm::vec3(1e5f)))}),
    [](const ::testing::TestParamInfo<Layout>& c) { return std::string(c.param.name); });

TEST(OverlapGridTest, FollowsItemsThatMoveBetweenCalls) {
    // The grid keeps nothing of the last layout: a box teleported far, one grown huge and
    // one removed are all seen at the next call.
    OverlapGrid grid;
    std::vector<Item> items = cloud(8, 150, 0.2f, 1.0f, 8.0f);
    ASSERT_EQ(gridPairs(grid, items), everyPair(items));
    items[0] = box({1e7f, 0, 0}, glm::vec3(0.5f));
    items[1] = box({0, 0, 0}, glm::vec3(500.0f), false);
    items.pop_back();
    EXPECT_EQ(gridPairs(grid, items), everyPair(items));
    items.resize(2);
    EXPECT_EQ(gridPairs(grid, items), everyPair(items));
}

}  // namespace
}  // namespace eng
