// Screen layout: placements scale with the screen, nest, keep controls finger-sized
// inside the safe area, and a touch lands on the control drawn at that pixel.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/device/input.h"
#include "engine/render/scene_components.h"
#include "engine/widgets/screen_layout.h"
#include "engine/widgets/widgets.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::GameObject;
using eng::Rect;
using eng::ScreenMetrics;
using eng::ScreenPlacement;
using eng::World;

// The safe area is the whole screen here; a test that needs a notch or a rounded corner overwrites
// it on the returned metrics. The default of 160 dpi puts the 7 mm finger minimum at about 44 px
// (7 * 160 / 25.4), below the explicit control sizes in the tests that use it, so their expected
// rectangles follow from the scale alone.
ScreenMetrics screenOf(int w, int h, float dpi = 160.0f) {
    ScreenMetrics m;
    m.width = w;
    m.height = h;
    m.dpi = dpi;
    m.safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    return m;
}

// Both anchors get the same value, so the widget hangs on a single point of its parent and its
// size is taken as given, in reference pixels. A test that wants stretching moves anchorMax on the
// returned component, and one that wants another layer sets it there too.
ScreenPlacement* place(GameObject* obj, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 offset, glm::vec2 size) {
    auto* p = obj->addComponent<ScreenPlacement>();
    p->anchorMin = p->anchorMax = anchor;
    p->pivot = pivot;
    p->offset = offset;
    p->size = size;
    return p;
}

// Takes the first widget with that object name and passes over entries made for a screen image,
// since one object may appear in the list for more than one reason. The result points into the
// list, so the list must stay alive and unchanged while it is used; an absent name gives nullptr.
const eng::PlacedWidget* find(const std::vector<eng::PlacedWidget>& list, const std::string& name) {
    for (const auto& w : list)
        if (w.object->name() == name && !w.screenImage) return &w;
    return nullptr;
}

// The scale is the lesser of width / 800 and height / 480, and y grows upwards from the bottom. At
// 1600 x 960 the scale is 2: the right edge lies at 1600 - 20 and the left one 200 further in, at
// 1380; the bottom is 960 - 20 - 100 = 840. At 1200 x 480 the scale is min(1.5, 1) = 1, so only
// the distance from the left changes: 1200 - 10 - 100 = 1090.
TEST(ScreenLayout, PlacementsScaleWithTheSmallerSideOfTheScreen) {
    struct Case {
        int w, h;
        Rect expected;
    };
    // A 100 x 50 image, its top-right corner 10 reference pixels in from the screen's
    // top-right corner.
    const Case cases[] = {
        {800, 480, {690, 420, 100, 50}},     // the design screen
        {1600, 960, {1380, 840, 200, 100}},  // twice as big
        {1200, 480, {1090, 420, 100, 50}},   // wider: same scale, still at the right edge
        {800, 960, {690, 900, 100, 50}},     // taller: scale of the width
    };
    // Each case gets a world of its own, so the list holds exactly one widget and no case sees
    // another's object.
    for (const Case& c : cases) {
        World world(tbtest::services());
        GameObject* obj = world.createObject("Corner");
        obj->addComponent<eng::Image>();
        place(obj, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
        auto list = eng::layoutScreen(world, screenOf(c.w, c.h));
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].rect, c.expected) << c.w << "x" << c.h;
    }
}

// The screen scale here is 2. The panel is 800 x 400 about the backdrop's centre (800, 480), which
// puts its corner at (400, 280). OK hangs from the middle of the panel's bottom edge: 20 reference
// pixels up is y = 280 + 40 = 320, and half of its 240 px width left of 800 is x = 680.
TEST(ScreenLayout, StretchedAnchorsNestedPlacementsAndUnplacedChildren) {
    World world(tbtest::services());
    GameObject* backdrop = world.createObject("Backdrop");
    backdrop->addComponent<eng::Image>();
    // A size of zero with anchors at opposite corners leaves exactly the span between the anchors,
    // which is the whole screen once the safe area is switched off below.
    auto* full = place(backdrop, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    full->anchorMax = {1, 1};
    full->safeArea = false;
    GameObject* panel = world.createObject("Panel", backdrop);
    panel->addComponent<eng::Image>();
    place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    GameObject* title = world.createObject("Title", panel);
    // The title has no placement on purpose: it takes over the panel's rectangle, while its font
    // still follows the screen scale, 30 * 2 = 60 px.
    title->addComponent<eng::Text>()->fontSize = 30;
    GameObject* ok = world.createObject("OK", panel);
    ok->addComponent<eng::Button>();
    place(ok, {0.5f, 0}, {0.5f, 0}, {0, 20}, {120, 60});
    GameObject* hidden = world.createObject("Hidden", panel);
    hidden->addComponent<eng::Image>();
    hidden->setActive(false);
    world.createObject("Loose")->addComponent<eng::Image>();  // no placement anywhere: not shown

    ScreenMetrics screen = screenOf(1600, 960);
    screen.safeArea = {100, 0, 1400, 960};  // a notch on each side
    auto list = eng::layoutScreen(world, screen);
    std::vector<std::string> names;
    for (const auto& w : list) names.push_back(w.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Backdrop", "Panel", "Title", "OK"}));
    EXPECT_EQ(find(list, "Backdrop")->rect, (Rect{0, 0, 1600, 960})) << "ignores the safe area";
    EXPECT_EQ(find(list, "Panel")->rect, (Rect{400, 280, 800, 400}));
    EXPECT_EQ(find(list, "Title")->rect, find(list, "Panel")->rect) << "an unplaced child fills its parent";
    EXPECT_FLOAT_EQ(find(list, "Title")->textPixels, 60.0f);
    EXPECT_EQ(find(list, "OK")->rect, (Rect{680, 320, 240, 120}));
}

// Layer comes before creation order: the dialog is made first but lies on layer 1, so the later
// button on layer 0 is drawn under it. The dialog's own button has no placement and so no layer to
// set; it takes the dialog's and must still come after its parent.
TEST(ScreenLayout, LayersDrawLaterAndChildrenAfterTheirParent) {
    World world(tbtest::services());
    GameObject* dialog = world.createObject("Dialog");
    dialog->addComponent<eng::Image>();
    place(dialog, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300})->layer = 1;
    world.createObject("Dialog Button", dialog)->addComponent<eng::Button>();
    GameObject* hud = world.createObject("Hud Button");  // created later, lower layer
    hud->addComponent<eng::Button>();
    place(hud, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto list = eng::layoutScreen(world, screenOf(800, 480));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].object->name(), "Hud Button");
    EXPECT_EQ(list[1].object->name(), "Dialog");
    EXPECT_EQ(list[2].object->name(), "Dialog Button");
    EXPECT_EQ(list[2].layer, 1) << "children share their tree's layer";
}

// Many trees over three layers, made out of layer order: each layer's widgets keep
// the order they were made in; laid out again into the same list, the list is the same.
TEST(ScreenLayout, WidgetsOfALayerKeepTheirOrderInAKeptList) {
    // The expected order is gathered per layer while the objects are made, then joined from layer
    // 0 up to layer 2.
    World world(tbtest::services());
    std::vector<std::vector<std::string>> byLayer(3);
    for (int i = 0; i < 30; ++i) {
        // Seven leaves a remainder of 1 when divided by 3, so the layers run 0, 1, 2, 0, 1, 2 and
        // so on, and neighbours in creation order never share one. Layer 0 gets widgets 0, 3, 6 up
        // to 27, layer 1 gets 1, 4, 7 up to 28, and a sort that is not stable would mix up these
        // runs.
        const int layer = (i * 7) % 3;
        const std::string name = "Widget " + std::to_string(i);
        GameObject* o = world.createObject(name);
        o->addComponent<eng::Image>();
        place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10})->layer = layer;
        byLayer[static_cast<size_t>(layer)].push_back(name);
    }
    std::vector<std::string> expected;
    for (const auto& names : byLayer) expected.insert(expected.end(), names.begin(), names.end());
    std::vector<eng::PlacedWidget> kept;
    // The second pass hands in the list already filled by the first. Entries left over from before
    // would show as 60 names instead of 30.
    for (int pass = 0; pass < 2; ++pass) {
        eng::layoutScreen(world, screenOf(800, 480), kept);
        std::vector<std::string> names;
        for (const eng::PlacedWidget& w : kept) names.push_back(w.object->name());
        EXPECT_EQ(names, expected) << "pass " << pass;
    }
}

// Both minimums are physical lengths, turned into pixels by dpi / 25.4, so they do not depend on
// the screen scale, which is 1 on the dense screen and 3 on the large one.
TEST(ScreenLayout, ControlsStayFingerSizedAndInsideTheSafeArea) {
    World world(tbtest::services());
    GameObject* obj = world.createObject("Tiny");
    obj->addComponent<eng::Button>();
    place(obj, {1, 0}, {1, 0}, {0, 0}, {20, 20});  // bottom-right corner
    GameObject* label = world.createObject("Label");
    // At scale 1 this font would be 4 px high; 2.2 mm at 400 dpi is about 34.6 px, so the minimum
    // decides.
    label->addComponent<eng::Text>()->fontSize = 4;
    place(label, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 20});

    // A small, dense screen: 20 reference pixels are 20 px, far below 7 mm at 400 dpi.
    ScreenMetrics screen = screenOf(800, 480, 400.0f);
    screen.safeArea = {0, 30, 760, 450};  // rounded corner on the right, home bar below
    auto list = eng::layoutScreen(world, screen);
    // About 110.2 px, so the 20 px button grows more than fivefold. Its right edge must then end
    // at 760 and its bottom at 30, the limits of the safe area, rather than in the screen's
    // corner.
    const float finger = 7.0f * 400.0f / 25.4f;
    const Rect r = find(list, "Tiny")->rect;
    EXPECT_FLOAT_EQ(r.width, finger);
    EXPECT_FLOAT_EQ(r.height, finger);
    EXPECT_FLOAT_EQ(r.x + r.width, 760.0f) << "pushed back inside the safe area";
    EXPECT_FLOAT_EQ(r.y, 30.0f);
    EXPECT_FLOAT_EQ(find(list, "Label")->textPixels, 2.2f * 400.0f / 25.4f) << "readable minimum";

    // On a large screen the same control is bigger than a finger and left alone.
    auto big = eng::layoutScreen(world, screenOf(2400, 1440, 160.0f));
    // Three times 20 is 60 px, above the 44.1 px minimum at 160 dpi, so the rectangle is pure
    // scaling: x = 2400 - 60 and y = 0.
    EXPECT_EQ(find(big, "Tiny")->rect, (Rect{2340, 0, 60, 60}));
}

// All four widgets share layer 0, so they are drawn in the order made, each child after its
// parent. The touch is settled from the top down: a picture belongs to the button it sits on, text
// lets the touch through, and a picture without any button above it in its tree swallows the touch
// and yields nullptr.
TEST(ScreenLayout, ATouchLandsOnTheTopmostWidgetDrawnThere) {
    World world(tbtest::services());
    GameObject* attack = world.createObject("Attack");
    attack->addComponent<eng::Image>();
    auto* attackButton = attack->addComponent<eng::Button>();
    place(attack, {0.9f, 0.2f}, {0.5f, 0.5f}, {0, 0}, {100, 100});  // 670..770 x 46..146
    GameObject* icon = world.createObject("Icon", attack);          // a picture on the button
    icon->addComponent<eng::Image>();
    place(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    GameObject* caption = world.createObject("Caption");  // text over the button: no blocker
    caption->addComponent<eng::Text>();
    place(caption, {0.9f, 0.2f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // It spans y 144 to 194, so it overlaps only the button's uppermost 2 px, from 144 to 146. The
    // probe at y = 145 falls into that strip, inside both rectangles, and so depends on the
    // drawing order alone.
    GameObject* panel = world.createObject("Panel");  // a picture covering the button's top
    panel->addComponent<eng::Image>();
    place(panel, {0.9f, 0.3f}, {0.5f, 0}, {0, 0}, {200, 50});  // y from 144

    auto list = eng::layoutScreen(world, screenOf(800, 480));
    struct Probe {
        glm::vec2 pixel;
        eng::Button* expected;
    };
    const Probe probes[] = {
        {{720, 96}, attackButton},  // the icon at the centre operates its button
        {{670, 46}, attackButton},  // edges count
        {{680, 60}, attackButton},  // button face, under the caption
        {{720, 145}, nullptr},      // the panel above covers it
        {{669, 96}, nullptr},       // just outside
        {{100, 100}, nullptr},      // nothing
    };
    for (const Probe& p : probes)
        EXPECT_EQ(eng::controlAt(list, p.pixel), p.expected) << p.pixel.x << "," << p.pixel.y;

    // With the panel gone the same pixel reaches the button. The layout is made anew for this,
    // because a list already made does not follow changes to the world.
    panel->setActive(false);
    EXPECT_EQ(eng::controlAt(eng::layoutScreen(world, screenOf(800, 480)), {720, 145}), attackButton);
    // Only the button component is switched off; its object and the icon stay active, yet the
    // touch on the icon no longer finds a control to operate.
    attackButton->setEnabled(false);
    EXPECT_EQ(eng::controlAt(eng::layoutScreen(world, screenOf(800, 480)), {720, 96}), nullptr)
        << "a switched-off control neither shows nor takes touches";
}

// At scale 2 an unplaced radar measures 240 px and keeps 20 px from the safe area's top and right
// edges, giving x = 1500 - 260 = 1240 and y = 960 - 260 = 700. Adding a placement replaces that
// default entirely: offset 5 and size 100 double to 10 and 200.
TEST(ScreenLayout, ARadarSitsInTheTopRightUnlessPlacedAndTakesNoTouch) {
    World world(tbtest::services());
    GameObject* radar = world.createObject("killer_Whale");
    radar->addComponent<eng::RadarDisplay>();
    ScreenMetrics screen = screenOf(1600, 960);
    screen.safeArea = {0, 0, 1500, 960};
    auto list = eng::layoutScreen(world, screen);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].rect, (Rect{1500 - 240 - 20, 960 - 240 - 20, 240, 240}));
    EXPECT_FALSE(list[0].catchesTouch());
    place(radar, {0, 0}, {0, 0}, {5, 5}, {100, 100});
    EXPECT_EQ(eng::layoutScreen(world, screen)[0].rect, (Rect{10, 10, 200, 200}));
    radar->getComponent<eng::RadarDisplay>()->setEnabled(false);
    EXPECT_TRUE(eng::layoutScreen(world, screen).empty()) << "hidden while switched off";
}

// Each binding adds its own decimal digit to the recorder's counter, 1 for a press, 10 for a
// release and 100 for a click, so one number tells which of them ran and how often: 111 is one of
// each, 11 is a press and release without a click. The world owns the recorder and the button; the
// pointers here only refer to them.
class PointerTest : public ::testing::Test {
protected:
    PointerTest() : world(tbtest::services()) {
        tbtest::quiet(world);
        rec = tbtest::addRecorder(world, "Target");
        GameObject* obj = world.createObject("Go");
        obj->addComponent<eng::Image>();
        button = obj->addComponent<eng::Button>();
        place(obj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});  // 350..450 x 190..290
        button->onPress = {{&rec->gameObject(), "TestRecorder", "Add", {1}}};
        button->onRelease = {{&rec->gameObject(), "TestRecorder", "Add", {10}}};
        button->onClick = {{&rec->gameObject(), "TestRecorder", "Add", {100}}};
        // One frame runs before any input is fed, so the touches of a test arrive in a world
        // already under way.
        world.runFrame();
    }
    World world;
    tbtest::TestRecorder* rec = nullptr;
    eng::Button* button = nullptr;
};

TEST_F(PointerTest, PressBeforeTheTickReleaseAndClickOnTheSameControl) {
    // Keeps the counter as the recorder's first tick after the press sees it. It is checked after
    // a single frame, so a press handled behind the tick would leave it at -1.
    int seenInTick = -1;
    rec->onUpdate = [&](tbtest::TestRecorder& r) {
        if (seenInTick < 0 && r.counter > 0) seenInTick = r.counter;
    };
    eng::input(world).touchDown(3, {400, 240});
    world.runFrame();
    EXPECT_EQ(seenInTick, 1) << "the press runs before the frame ticks";
    EXPECT_TRUE(button->isHeld());
    // The finger moves but stays within the button, so the lift below adds both the release and
    // the click: 1 + 10 + 100.
    eng::input(world).touchMove(3, {420, 250});
    world.runFrame();
    eng::input(world).touchUp(3, {420, 250});
    world.runFrame();
    EXPECT_EQ(rec->counter, 111);
    EXPECT_FALSE(button->isHeld());
}

// A click needs both ends of the touch on the same control. The first finger presses and lifts at
// x = 600, outside the button, which gives 1 + 10. The second finger starts outside, so no control
// is held and its lift over the button adds nothing.
TEST_F(PointerTest, LiftingElsewhereOnlyReleases) {
    eng::input(world).touchDown(0, {400, 240});
    world.runFrame();
    eng::input(world).touchUp(0, {600, 240});
    world.runFrame();
    EXPECT_EQ(rec->counter, 11);

    eng::input(world).touchDown(1, {100, 100});  // down beside it, up on it: nothing
    world.runFrame();
    eng::input(world).touchUp(1, {400, 240});
    world.runFrame();
    EXPECT_EQ(rec->counter, 11);
}

// The counter is never reset, so each stage adds to the last: 111 for a full click, then 11 for
// the locked button to reach 122, then 111 again to reach 233. Handling finger and mouse
// separately in the last stage would count the tap twice.
TEST_F(PointerTest, TheMouseClicksAndALockedControlOnlyPressesAndReleases) {
    eng::input(world).mouseMove({360, 200});
    eng::input(world).mousePress();
    world.runFrame();
    eng::input(world).mouseRelease();
    world.runFrame();
    EXPECT_EQ(rec->counter, 111);
    button->interactable = false;
    // The mouse has not moved since the first click, so it is still over the button at (360, 200).
    eng::input(world).mousePress();
    world.runFrame();
    eng::input(world).mouseRelease();
    world.runFrame();
    EXPECT_EQ(rec->counter, 122);

    button->interactable = true;  // a tap reported as a finger and as the mouse presses once
    eng::input(world).touchDown(0, {360, 200});
    eng::input(world).mousePress();
    world.runFrame();
    eng::input(world).touchUp(0, {360, 200});
    eng::input(world).mouseRelease();
    world.runFrame();
    EXPECT_EQ(rec->counter, 233);
}

// The counter stays at 1, the press alone: the lift finds the button gone and neither releases nor
// clicks, without a warning. The button pointer must not be used once the frame after destroy has
// run.
TEST_F(PointerTest, AControlDestroyedWhileHeldIsForgotten) {
    eng::input(world).touchDown(0, {400, 240});
    world.runFrame();
    world.destroy(&button->gameObject());
    world.runFrame();
    eng::input(world).touchUp(0, {400, 240});
    world.runFrame();
    EXPECT_EQ(rec->counter, 1);
    EXPECT_TRUE(world.log().warnings().empty());
}

}  // namespace
