// Numbers that are not finite (NaN, infinity) stop at the engine's edge: transforms
// keep their last finite value, touches ignore such positions, and the physics
// backend (which refuses them by throwing) never sees one. Never an abort.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/backends/bullet/bullet_physics.h"
#include "engine/core/game_object.h"
#include "engine/device/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::GameObject;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Exact on purpose: a setter that refuses its value must leave the pose untouched to the bit. A
// NaN equals nothing, itself included, so one that slipped through would fail the comparison as
// well.
bool same(glm::vec3 a, glm::vec3 b) { return a == b; }

// Adds a physics world on the Bullet backend to the usual test services, so that bad values have a
// real backend to reach, and collects the world's warnings where a test can count and clear them.
struct NonFinite : ::testing::Test {
    // The lambda is called on the spot because the world takes its services when it is
    // constructed; SetUp would be too late to hand them over this way.
    eng::World world{[] {
        auto s = tbtest::services();
        s.add(std::make_unique<eng::PhysicsWorld>(eng::makeBulletPhysics()));
        return s;
    }()};
    std::vector<std::string> warnings;
    void SetUp() override {
        world.log().setWarningSink([this](const std::string& w) { warnings.push_back(w); });
    }
};

TEST_F(NonFinite, TransformSettersKeepTheLastFiniteValue) {
    // Each setter gets one bad component among good ones, which shows that the whole value is
    // refused and not just the bad part.
    const std::pair<const char*, std::function<void(GameObject&)>> setters[] = {
        {"position NaN",
         [](GameObject& o) {
             o.setPosition({kNaN, 0, 0});
         }},
        {"position inf",
         [](GameObject& o) {
             o.setPosition({0, -kInf, 0});
         }},
        {"local position",
         [](GameObject& o) {
             o.setLocalPosition({0, 0, kInf});
         }},
        {"scale",
         [](GameObject& o) {
             o.setLocalScale({1, kNaN, 1});
         }},
        {"euler angles",
         [](GameObject& o) {
             o.setEulerAngles({kNaN, 0, 0});
         }},
        {"local euler angles",
         [](GameObject& o) {
             o.setLocalEulerAngles({0, kInf, 0});
         }},
        {"rotation", [](GameObject& o) { o.setRotation(glm::quat(kNaN, 0, 0, 0)); }},
        {"translate",
         [](GameObject& o) {
             o.translate({kInf, 0, 0});
         }},
        {"rotate",
         [](GameObject& o) {
             o.rotate({0, kNaN, 0});
         }},
    };
    int n = 0;
    for (const auto& [what, set] : setters) {
        SCOPED_TRACE(what);
        // The number makes the path in the expected warning differ from case to case: "Parent1/O"
        // for the first, "Parent2/O" for the second.
        const std::string name = "Parent" + std::to_string(++n);
        GameObject* parent = world.createObject(name);
        // Parent and child get poses away from the defaults, so a setter that fell back to zero or
        // to unit scale would be noticed too.
        parent->setPosition({1, 2, 3});
        GameObject* o = world.createObject("O", parent);
        o->setLocalPosition({4, 5, 6});
        o->setLocalEulerAngles({0, 30, 0});
        o->setLocalScale({2, 2, 2});
        // Read back through the getters instead of written out by hand, so rounding in the world
        // pose cannot upset the exact comparison.
        const glm::vec3 p = o->position(), e = o->eulerAngles(), s = o->lossyScale();
        warnings.clear();
        set(*o);
        EXPECT_TRUE(same(o->position(), p));
        EXPECT_TRUE(same(o->eulerAngles(), e));
        EXPECT_TRUE(same(o->lossyScale(), s));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("\"" + name + "/O\""), std::string::npos) << warnings[0];
        world.destroy(parent);
        // Destroyed objects are freed at the end of a frame, so this one clears the parent and its
        // child away before the next case.
        world.runFrame();
    }
}

TEST_F(NonFinite, PhysicsNeverSeesAValueThatIsNotFinite) {
    // A world pose that overflows although every local value is finite.
    GameObject* big = world.createObject("Big");
    big->setLocalScale({1e30f, 1e30f, 1e30f});
    GameObject* far = world.createObject("Far", big);
    // The world position is 1e30 times 1e30, or 1e60, far over the largest float of about 3.4e38,
    // so it becomes infinite.
    far->setLocalPosition({1e30f, 0, 0});
    far->addComponent<eng::Collider>()->isTrigger = true;
    // Collider sizes set by code.
    GameObject* odd = world.createObject("Odd");
    auto* sizes = odd->addComponent<eng::Collider>();
    // The bad radius gets a frame with the collider's starting shape before the box with an
    // infinite side takes its place.
    sizes->radius = kNaN;
    world.runFrame();
    sizes->shape = eng::ShapeKind::Box;
    sizes->size = {1, kInf, 1};
    // A character asked to move by NaN or out of float range.
    GameObject* shark = world.createObject("Shark");
    auto* controller = shark->addComponent<eng::CharacterController>();
    world.runFrame();
    controller->move({kNaN, 0, 0});
    // 3e38 is still a finite float, so the setter takes it. The move below would lead to 6e38,
    // which is not, and x has to stay where it was.
    shark->setPosition({3e38f, 0, 0});
    controller->move({3e38f, 0, 0});
    EXPECT_EQ(shark->position().x, 3e38f);
    // Several frames, because a single one need not contain a physics step. The backend throws on
    // a bad value, so a frame without an exception means none reached it.
    for (int i = 0; i < 5; ++i) EXPECT_NO_THROW(world.runFrame());
    EXPECT_FALSE(eng::physics(world).raycast({kNaN, 0, 0}, {1, 0, 0}, 10, true));
    EXPECT_FALSE(eng::physics(world).raycast({0, 0, 0}, {0, kInf, 0}, 10, true));
    // An infinite range is only required not to throw; whether the ray hits something is left
    // open.
    EXPECT_NO_THROW(eng::physics(world).raycast({0, 0, 0}, {1, 0, 0}, kInf, true));
    EXPECT_FALSE(warnings.empty());
}

TEST_F(NonFinite, TouchesIgnorePositionsThatAreNotFinite) {
    eng::Input& in = eng::input(world);
    in.touchDown(1, {kNaN, 5});
    EXPECT_TRUE(in.touches().empty());
    in.touchDown(2, {10, 20});
    // True although the position is refused: finger 2 is known, and it keeps its last good place.
    EXPECT_TRUE(in.touchMove(2, {kInf, 0}));
    EXPECT_EQ(in.touches().at(0).position, glm::vec2(10, 20));
    // The phase changes even though the position is dropped. Ignoring the whole event would leave
    // the finger down for good.
    EXPECT_TRUE(in.touchUp(2, {kNaN, kNaN}));
    EXPECT_EQ(in.touches().at(0).phase, eng::TouchPhase::Ended) << "a finger going up still goes up";
    EXPECT_EQ(in.touches().at(0).position, glm::vec2(10, 20));
    in.mouseMove({3, 4});
    // One bad component rejects the pair: the result is (3, 4), not (3, 0).
    in.mouseMove({kNaN, 0});
    EXPECT_EQ(in.mousePosition(), glm::vec2(3, 4));
}

}  // namespace
