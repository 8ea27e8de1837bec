#include "game/hud/water_motes.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

namespace {

using game::hud::kMoteBox;
using game::hud::kMotes;
using game::hud::moteFade;
using game::hud::motePosition;

bool inBox(glm::vec3 p, glm::vec3 centre) {
    const glm::vec3 d = p - centre;
    const float half = kMoteBox * 0.5f + 1e-3f;
    return std::abs(d.x) <= half && std::abs(d.y) <= half && std::abs(d.z) <= half;
}

TEST(WaterMotes, EverySpeckLiesInTheBoxWhereverItIs) {
    for (const glm::vec3 centre :
         {glm::vec3(0.0f), glm::vec3(3.2f, -30.0f, 41.7f), glm::vec3(-250.0f, -1.0f, 9.9f)})
        for (int i = 0; i < kMotes; ++i) EXPECT_TRUE(inBox(motePosition(i, centre), centre)) << i;
}

TEST(WaterMotes, SpecksStayPutInTheWorldAsTheBoxMovesAShortWay) {
    // A swim of a few centimetres a tick moves the box, not the specks (but for the
    // few that it leaves behind at a face, which come back at the other).
    const glm::vec3 from{1.0f, -30.0f, 2.0f}, step{0.0f, 0.0f, 0.02f};
    int stayed = 0;
    for (int i = 0; i < kMotes; ++i) {
        const glm::vec3 a = motePosition(i, from), b = motePosition(i, from + step);
        if (glm::length(a - b) < 1e-4f) {
            ++stayed;
        } else {
            EXPECT_NEAR(glm::length(a - b), kMoteBox, 1e-3f) << i;  // wrapped across the box
        }
    }
    EXPECT_GE(stayed, kMotes - 2);
}

TEST(WaterMotes, SpecksAreSpreadThroughTheBox) {
    // Each eighth of the box holds some: no clump that leaves part of the view empty.
    int octant[8] = {};
    for (int i = 0; i < kMotes; ++i) {
        const glm::vec3 p = motePosition(i, glm::vec3(0.0f));
        ++octant[(p.x > 0 ? 1 : 0) + (p.y > 0 ? 2 : 0) + (p.z > 0 ? 4 : 0)];
    }
    for (int n : octant) EXPECT_GE(n, 1);
}

TEST(WaterMotes, FadeIsFullAtTheCentreAndNoneAtTheFaces) {
    const glm::vec3 c{5.0f, -20.0f, 0.0f};
    const float half = kMoteBox * 0.5f;
    const struct {
        glm::vec3 at;
        float low, high;
    } cases[] = {
        {c, 1.0f, 1.0f},
        {c + glm::vec3(half * 0.5f, 0, 0), 1.0f, 1.0f},
        {c + glm::vec3(0, half * 0.8f, 0), 0.2f, 0.8f},
        {c + glm::vec3(0, 0, -half), 0.0f, 0.0f},
        {c + glm::vec3(half * 0.1f, half * 0.1f, half * 0.99f), 0.0f, 0.05f},
    };
    for (const auto& k : cases) {
        const float f = moteFade(k.at, c);
        EXPECT_GE(f, k.low);
        EXPECT_LE(f, k.high);
    }
}

}  // namespace
