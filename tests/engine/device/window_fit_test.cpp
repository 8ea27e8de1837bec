/*
 * Checks, from a table of sizes, that a wanted window size is scaled down in proportion until it
 * fits the usable area together with its frame, and is left alone when that area is unknown.
 */
#include "engine/device/window_fit.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    const char* what;
    glm::ivec2 wanted, usable;
    eng::WindowFrame frame;
    glm::ivec2 fitted;
};

TEST(WindowFit, ShrinksWithItsShapeUntilItAndItsFrameFit) {
    // Sizes round down: 1280 * 655 / 720 = 1164.4 gives 1164, and 1016 * 720 / 1280 = 571.5 gives
    // 571.
    const FitCase cases[] = {
        {"room to spare", {1280, 720}, {1920, 1050}, {37, 0, 0, 0}, {1280, 720}},
        // A 1280 x 720 screen with a 28 px panel and a 37 px title bar: 655 rows are left.
        {"title bar on a 720-row screen", {1280, 720}, {1280, 692}, {37, 0, 0, 0}, {1164, 655}},
        {"side borders on a narrow screen", {1280, 720}, {1024, 768}, {30, 4, 4, 4}, {1016, 571}},
        {"exactly fits", {1280, 720}, {1284, 761}, {37, 2, 4, 2}, {1280, 720}},
        {"usable area unknown", {1280, 720}, {0, 0}, {37, 0, 0, 0}, {1280, 720}},
        {"frame larger than the screen", {1280, 720}, {20, 20}, {37, 0, 0, 0}, {1, 1}},
    };
    for (const FitCase& c : cases) {
        const glm::ivec2 got = eng::fitWindow(c.wanted, c.usable, c.frame);
        EXPECT_EQ(got, c.fitted) << c.what << ": got " << got.x << " x " << got.y;
    }
}

}  // namespace
