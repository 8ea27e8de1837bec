// Transform conventions of engine/core/transform_math.h and the object transform built on
// them: Euler angles, own-axis turns, parent/child poses and lookAt.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform_math.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::GameObject;
using eng::World;

// Compares each component by plain difference, so angles do not wrap: 0 and 359.999 count as far
// apart. Callers that check angles pass a wider tolerance.
void expectNear(glm::vec3 got, glm::vec3 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST(TransformMath, EulerConventions) {
    const glm::vec3 fwd = eng::kWorldForward;
    expectNear(eng::eulerToQuat({0, 90, 0}) * fwd, {1, 0, 0});  // yaw right
    const glm::vec3 pitched = eng::eulerToQuat({30, 0, 0}) * fwd;
    // A pitch of 30 gives y = -sin 30 = -0.5; the bound of 0.49 leaves room for rounding while
    // still fixing the sign.
    EXPECT_LT(pitched.y, -0.49f) << "positive pitch tips forward down";
    EXPECT_GT((eng::eulerToQuat({0, 0, 30}) * eng::kWorldRight).y, 0.49f)
        << "positive roll lifts the right axis";
    // Order: roll, then pitch, then yaw, about fixed axes.
    const glm::vec3 e{20, 50, 10};
    // A quaternion product applies its rightmost factor first, so roll stands last here and yaw
    // first.
    const glm::quat composed = glm::angleAxis(glm::radians(e.y), eng::kWorldUp) *
                               glm::angleAxis(glm::radians(e.x), eng::kWorldRight) *
                               glm::angleAxis(glm::radians(e.z), eng::kWorldForward);
    // q and -q describe the same rotation, so the dot product may be 1 or -1; the absolute value
    // accepts both.
    EXPECT_NEAR(std::abs(glm::dot(eng::eulerToQuat(e), composed)), 1.0f, 1e-6f);
}

TEST(TransformMath, RoundTripReadsAnglesInZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 450, 0}, {0, 90, 0}},
        {{300, 200, 100}, {300, 200, 100}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}},
        {{0, -0.001f, 0}, {0, 359.999f, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec3 got = eng::quatToEuler(eng::eulerToQuat(c.in));
        SCOPED_TRACE(testing::Message() << c.in.x << " " << c.in.y << " " << c.in.z);
        expectNear(got, c.out, 2e-3f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(got[i], 0.0f);
            // Strictly below 360: a full turn must read as 0, so that each angle has one form.
            EXPECT_LT(got[i], 360.0f);
        }
    }
    // Pitch beyond 90 reads back as another triple for the same rotation.
    const glm::quat q = eng::eulerToQuat({120, 10, 0});
    // The rotations are compared, not the angles, because {120, 10, 0} may come back as {60, 190,
    // 180}, which turns the same way.
    EXPECT_NEAR(std::abs(glm::dot(eng::eulerToQuat(eng::quatToEuler(q)), q)), 1.0f, 1e-5f);
    const glm::vec3 straightDown = eng::quatToEuler(eng::eulerToQuat({90, 30, 0}));
    EXPECT_NEAR(straightDown.x, 90.0f, 1e-2f);
    // At pitch 90, yaw and roll turn about the same line, so the split between them is arbitrary;
    // roll is fixed at exactly 0.
    EXPECT_EQ(straightDown.z, 0.0f) << "at pitch 90 the turn is reported as yaw";
    // Adding 360 to so small a negative number rounds to exactly 360 in a float, which would break
    // the range below 360, so the result has to be 0.
    EXPECT_EQ(eng::wrapDegrees(-1e-9f), 0.0f);
    EXPECT_EQ(eng::wrapDegrees(720.0f), 0.0f);
}

TEST(Transform, RotateInSelfAndWorldSpace) {
    World world(tbtest::services());
    GameObject* a = world.createObject("A");
    a->rotate({0, 90, 0});
    // After the yaw, forward is +X and the object's own right axis is -Z, so this pitch tips
    // forward straight down. The same two turns on B, with the second about world X, leave forward
    // alone and swing up to +Z.
    a->rotate({90, 0, 0}, eng::Space::Self);  // pitch about its own right axis
    expectNear(a->forward(), {0, -1, 0});
    GameObject* b = world.createObject("B");
    b->rotate({0, 90, 0});
    b->rotate({90, 0, 0}, eng::Space::World);  // about world X: forward (1,0,0) stays
    expectNear(b->forward(), {1, 0, 0});
    expectNear(b->up(), {0, 0, 1});
    GameObject* c = world.createObject("C");
    // Turns add to the current rotation: four times 45 is 180.
    for (int i = 0; i < 4; ++i) c->rotate({0, 45, 0});
    expectNear(c->eulerAngles(), {0, 180, 0}, 1e-3f);
    c->translate({0, 0, 2});  // own forward is -Z now
    expectNear(c->position(), {0, 0, -2});
    c->translate({1, 0, 0}, eng::Space::World);
    expectNear(c->position(), {1, 0, -2});
}

TEST(Transform, ChildPoseFollowsItsParent) {
    World world(tbtest::services());
    GameObject* parent = world.createObject("Parent");
    parent->setPosition({10, 0, 0});
    parent->setEulerAngles({0, 90, 0});
    parent->setLocalScale({2, 2, 2});
    GameObject* child = world.createObject("Child", parent);
    child->setLocalPosition({0, 0, 1});
    child->setLocalEulerAngles({0, 90, 0});
    // Worked through: local (0,0,1) is scaled to (0,0,2), turned by the parent's yaw to (2,0,0),
    // then moved by (10,0,0).
    expectNear(child->position(), {12, 0, 0});  // local forward is the parent's +X, scaled
    expectNear(child->eulerAngles(), {0, 180, 0}, 1e-3f);
    expectNear(child->forward(), {0, 0, -1});
    expectNear(child->lossyScale(), {2, 2, 2});

    child->setPosition({10, 4, 0});
    // The world setter undoes the parent's pose: the offset (0,4,0) is unchanged by the yaw, and
    // dividing by the scale of 2 leaves (0,2,0).
    expectNear(child->localPosition(), {0, 2, 0});
    child->setEulerAngles({0, 0, 0});
    // World yaw 0 under a parent at yaw 90 needs a local yaw of -90, which reads back as 270.
    expectNear(child->localEulerAngles(), {0, 270, 0}, 1e-3f);

    // Re-parenting keeps the world pose unless asked not to.
    child->setParent(nullptr);
    expectNear(child->position(), {10, 4, 0});
    expectNear(child->eulerAngles(), {0, 0, 0}, 1e-3f);
    // With false the local numbers are kept, so (10,4,0), until now a world position, is taken
    // relative to the parent and the child moves in the world.
    child->setParent(parent, false);
    expectNear(child->localPosition(), {10, 4, 0});
    // `child` hangs under `parent` again at this point, so the call has to leave `parent` without
    // a parent.
    parent->setParent(child);  // would make a cycle: refused
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    World world(tbtest::services());
    GameObject* o = world.createObject("Eye");
    o->setPosition({1, 1, 1});
    o->lookAt({4, 1, 1});
    expectNear(o->forward(), {1, 0, 0});
    expectNear(o->up(), {0, 1, 0});
    expectNear(o->eulerAngles(), {0, 90, 0}, 1e-3f);
    o->lookAt({1, 0, 2});  // down and ahead: pitch 45
    expectNear(o->forward(), glm::normalize(glm::vec3(0, -1, 1)));
    expectNear(o->eulerAngles(), {45, 0, 0}, 1e-3f);
    // The direction is parallel to world up, so up cannot settle the roll; the test checks only
    // forward.
    o->lookAt({1, 9, 1});  // straight up: forward still right
    expectNear(o->forward(), {0, 1, 0});
    const glm::quat before = o->rotation();
    o->lookAt(o->position());  // no direction: unchanged
    // Exact equality, without a tolerance: a zero-length direction must leave the rotation
    // untouched, not recompute it.
    EXPECT_EQ(o->rotation(), before);
}

}  // namespace
