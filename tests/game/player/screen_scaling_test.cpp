// Scaling from the 800 x 480 design screen: Utils::getX / getY and the start-time
// rescaling of a screen-space image's pixel rectangle.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/widgets/widgets.h"
#include "game/player/multiresolution_object.h"
#include "game/player/utils.h"

namespace {

using game::Utils;

TEST(ScreenScaling, UtilsScalesByTheShareOfTheDesignSize) {
    struct Case {
        float value;
        int32_t screen;
        float x, y;  // getX(value, screen), getY(value, screen)
    };
    // getX scales by screen / 800 and getY by screen / 480. For 10 on 1600 that is 10 * 2 = 20 and
    // 10 * 3.3333 = 33.3333. Negative values keep their sign, and 0 stays 0.
    const Case cases[] = {
        {10.0f, 1600, 20.0f, 33.333332f},    {100.0f, 800, 100.0f, 166.66667f}, {480.0f, 480, 288.0f, 480.0f},
        {-32.0f, 1280, -51.2f, -85.333336f}, {0.0f, 1600, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " on " + std::to_string(c.screen));
        EXPECT_FLOAT_EQ(Utils::getX(c.value, c.screen), c.x);
        EXPECT_FLOAT_EQ(Utils::getY(c.value, c.screen), c.y);
    }
}

// Equal within a few float steps: the scaling divides, multiplies by 100 and divides
// again, so 20 on a 960-pixel screen comes out as 40.000004.
void expectRect(const eng::Rect& got, const eng::Rect& want) {
    // EXPECT_FLOAT_EQ accepts a difference of up to four float steps, which covers the rounding of
    // the scaling; an exact comparison would not.
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.width, want.width);
    EXPECT_FLOAT_EQ(got.height, want.height);
}

// Runs one frame on a screen of the given size and returns the rescaled rectangle. Screen size and
// inset are both set before that frame, since the rescaling reads them there. The result is
// returned by value because the world, and the image with it, ends with this function.
eng::Rect rescaledOn(int32_t width, int32_t height, eng::Rect inset) {
    eng::World world;
    eng::device(world).setScreenSize(width, height);
    eng::GameObject* knob = world.createObject("Joystick");
    auto* image = knob->addComponent<eng::ScreenImage>();
    image->pixelInset = inset;
    auto* fit = knob->addComponent<game::MultiresolutionObject>();
    world.runFrame();
    // The test never assigns texture: the component has to find the image on its own object.
    EXPECT_EQ(fit->texture.get(), image);
    return image->pixelInset;
}

TEST(ScreenScaling, MultiresolutionObjectRescalesThePixelRectangleAtStart) {
    expectRect(rescaledOn(1600, 960, {10, 20, 100, 50}), {20, 40, 200, 100});
    expectRect(rescaledOn(800, 480, {10, 20, 100, 50}), {10, 20, 100, 50});
    // Width and height scale separately: 1280 / 800 = 1.6 for x and width, 720 / 480 = 1.5 for y
    // and height. So -32 becomes -51.2 and -48, and 64 becomes 102.4 and 96.
    expectRect(rescaledOn(1280, 720, {-32, -32, 64, 64}), {-51.2f, -48, 102.4f, 96});
}

TEST(ScreenScaling, RescalesOnceAndLeavesObjectsWithoutAnImageAlone) {
    eng::World world;
    world.log().setWarningSink([](const std::string&) {});
    eng::device(world).setScreenSize(1600, 960);
    eng::GameObject* knob = world.createObject("Joystick");
    auto* image = knob->addComponent<eng::ScreenImage>();
    image->pixelInset = {10, 20, 100, 50};
    knob->addComponent<game::MultiresolutionObject>();
    auto* bare = world.createObject("Bare")->addComponent<game::MultiresolutionObject>();
    // Several frames are needed to show that the scaling isn't repeated: both factors are 2 here,
    // so a second pass would double the rectangle again.
    for (int i = 0; i < 5; ++i) world.runFrame();
    expectRect(image->pixelInset, {20, 40, 200, 100});  // not 40 x 80 x 400 x 200
    // Without an image on its object the component leaves texture empty, and the five frames must
    // still run through.
    EXPECT_FALSE(bare->texture);
}

}  // namespace
