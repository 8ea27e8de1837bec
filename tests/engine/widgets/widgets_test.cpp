// On-screen controls: buttons call their bindings when usable, sliders clamp, and
// screen images place themselves from screen fractions.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/widgets/widgets.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::Button;
using eng::World;
using tbtest::TestRecorder;

// The arguments follow the order of the binding's members: target object, component class,
// operation, arguments. The class is looked up on the target by name at call time, which is why a
// test can bind one the target does not have.
eng::Binding bind(eng::GameObject* target, std::string cls, std::string op,
                  std::vector<eng::Value> args = {}) {
    return {target, std::move(cls), std::move(op), std::move(args)};
}

// The counter tells the calls apart: a click adds 2 and a press 100, while onRelease only logs.
// The release takes it from 102 to 104 because it ends in a click; on the locked button the press
// gives 204 and the release adds nothing, since its click is refused.
TEST(Button, CallsItsBindingsOnlyWhenUsable) {
    World world(tbtest::services());
    tbtest::quiet(world);
    auto* rec = world.createObject("Target")->addComponent<TestRecorder>();
    auto* button = world.createObject("Go")->addComponent<Button>();
    button->onClick = {bind(&rec->gameObject(), "TestRecorder", "Add", {2})};
    button->onPress = {bind(&rec->gameObject(), "TestRecorder", "Add", {100})};
    button->onRelease = {bind(&rec->gameObject(), "TestRecorder", "Ping")};

    EXPECT_TRUE(button->click());
    EXPECT_EQ(rec->counter, 2);
    EXPECT_TRUE(button->press());
    EXPECT_EQ(rec->counter, 102);
    EXPECT_TRUE(button->release());  // onRelease, then onClick
    EXPECT_EQ(rec->counter, 104);
    EXPECT_EQ(world.log().lines().back(), "Target Ping");

    button->interactable = false;
    EXPECT_FALSE(button->click());
    EXPECT_TRUE(button->press()) << "press and release ignore interactable";
    EXPECT_TRUE(button->release());
    EXPECT_EQ(rec->counter, 204);
    button->interactable = true;
    // An inactive object refuses even the press, which a locked button still accepts, so the
    // counter stays at 204.
    button->gameObject().setActive(false);
    EXPECT_FALSE(button->click());
    EXPECT_FALSE(button->press());
    EXPECT_EQ(rec->counter, 204);
    EXPECT_TRUE(world.log().warnings().empty());
}

// A binding that cannot be called warns and the others still run; click reports true either way,
// as it tells whether the button was usable. The first click warns once, for the missing
// component. After the target is destroyed both bindings warn, which makes 1 + 2 = 3.
TEST(Button, GoneTargetWarnsInsteadOfCalling) {
    World world(tbtest::services());
    tbtest::quiet(world);
    eng::GameObject* target = world.createObject("Target");
    target->addComponent<TestRecorder>();
    auto* button = world.createObject("Go")->addComponent<Button>();
    button->onClick = {bind(target, "TestRecorder", "Ping"), bind(target, "TestPinger", "Ping")};
    EXPECT_TRUE(button->click());
    ASSERT_EQ(world.log().warnings().size(), 1u);
    EXPECT_NE(world.log().warnings()[0].find("has no TestPinger"), std::string::npos)
        << world.log().warnings()[0];
    world.destroy(target);
    world.runFrame();
    EXPECT_TRUE(button->click());
    ASSERT_EQ(world.log().warnings().size(), 3u);
    EXPECT_NE(world.log().warnings()[1].find("target object is gone"), std::string::npos);
}

TEST(Slider, ClampsToItsRange) {
    World world(tbtest::services());
    auto* s = world.createObject("S")->addComponent<eng::Slider>();
    s->minValue = 1;
    s->maxValue = 3;
    // Only the first entry names its type; the list's element type is deduced from it and the
    // braces after it are converted. The three cases lie inside, below and above the range 1 to 3.
    for (auto [in, out] : {std::pair{2.5f, 2.5f}, {-4.0f, 1.0f}, {9.0f, 3.0f}}) {
        s->setValue(in);
        EXPECT_EQ(s->value, out) << in;
    }
}

// The position is a fraction of the screen and the inset is added in pixels: x = 0.25 * 800 - 10 =
// 190 and y = 0.5 * 480 - 20 = 220. The rectangle therefore ends at x = 230 and y = 280, which
// still hit, while 231 and 219 lie one pixel outside. The depth of 3 plays no part.
TEST(ScreenImage, PlacedByScreenFractionsWithAPixelInset) {
    World world(tbtest::services());
    auto* img = world.createObject("Pad")->addComponent<eng::ScreenImage>();
    img->gameObject().setPosition({0.25f, 0.5f, 3});
    img->pixelInset = {-10, -20, 40, 60};
    EXPECT_EQ(img->screenRect(800, 480), (eng::Rect{190, 220, 40, 60}));
    EXPECT_TRUE(img->hitTest({190, 220}, 800, 480)) << "edges count";
    EXPECT_TRUE(img->hitTest({230, 280}, 800, 480));
    EXPECT_FALSE(img->hitTest({231, 250}, 800, 480));
    EXPECT_FALSE(img->hitTest({200, 219}, 800, 480));
}

}  // namespace
