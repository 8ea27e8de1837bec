// Clip-driven motion: what the Animation plays moves the model's parts, paced by the
// clip's own time, and reading it changes nothing.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/animation.h"
#include "engine/render/model_motion.h"
#include "engine/render/scene_components.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::Animation;
using eng::AnimationClip;

// Plays clips or idle life in a small world, steps it frame by frame, and checks the pose that
// motionOf derives from it. Readings are taken on a child object while the Animation or Animator
// sits on its parent, so each one also depends on the lookup up to the animated owner. The
// expected numbers rest on 60 ticks to a second of game time. A frame has to run between starting
// a clip and reading it, as motion advances with the world and not with the reads.
struct ModelMotion : ::testing::Test {
    eng::World world{tbtest::services()};
    eng::GameObject* shark = nullptr;
    eng::GameObject* look = nullptr;
    Animation* anim = nullptr;
    void SetUp() override {
        tbtest::quiet(world);
        shark = world.createObject("Shark");
        // The object stays inactive while its clips are filled in, so the Animation first becomes
        // active with the whole list in place.
        shark->setActive(false);
        anim = shark->addComponent<Animation>();
        anim->clips = {AnimationClip{"Swim", 0.8f, 1.0f, eng::WrapMode::Loop, {}, {}},
                       AnimationClip{"attack", 0.8f, 1.0f, eng::WrapMode::Once, {}, {}},
                       AnimationClip{"die", 1.0f, 1.0f, eng::WrapMode::Once, {}, {}},
                       AnimationClip{"idle", 1.0f, 1.0f, eng::WrapMode::Loop, {}, {}}};
        shark->setActive(true);
        look = world.createObject("Look", shark);  // the Renderer sits on a child, as in the prefabs
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame();
    }
    // Despite the name this is no angle in radians: it is the cosine between axis and the
    // direction from the origin to the moved part, from -1 to 1. A tail at rest points along -z
    // and gives 0 against +x; a result of 0.2 is a swing of about 11.5 degrees.
    float partAngle(eng::PartRole role, glm::vec3 axis) {
        eng::ModelPart p;
        p.role = role;
        p.offset = {0, 0, -1};  // a part behind (or ahead of) its pivot
        if (role == eng::PartRole::Jaw) p.offset = {0, 0, 1};
        const glm::vec3 tip =
            glm::vec3(eng::partMatrix(p, eng::motionOf(*look, world)) * glm::vec4(0, 0, 0, 1));
        return glm::dot(glm::normalize(tip), axis);
    }
};

TEST_F(ModelMotion, SwimSwaysTheTailAtTheClipsSpeed) {
    // One beat of the tail per clip length of clip time: in 12 ticks a 0.8 s clip at
    // speed 1 goes a quarter beat, at speed 2 half a beat.
    for (const float speed : {1.0f, 2.0f}) {
        anim->stop();
        anim->setSpeed("Swim", speed);
        anim->play("Swim");
        // This frame comes before the first reading, so the phase difference below covers exactly
        // the twelve ticks of the loop.
        world.runFrame();
        const float before = eng::motionOf(*look, world).phase;
        // The widest of the twelve samples is kept, because on a single tick the tail may be just
        // passing the middle.
        float widest = 0.0f;
        for (int i = 0; i < 12; ++i) {
            world.runFrame();
            widest = std::max(widest, std::abs(partAngle(eng::PartRole::Tail, {1, 0, 0})));
        }
        const eng::MotionState m = eng::motionOf(*look, world);
        EXPECT_EQ(m.kind, eng::MotionKind::Swim);
        // Twelve ticks are 0.2 s, a quarter of the 0.8 s clip, so the phase grows by half pi at
        // speed 1 and by pi at speed 2.
        EXPECT_NEAR(m.phase - before, speed * glm::half_pi<float>(), 1e-3f) << "speed " << speed;
        EXPECT_GT(widest, 0.2f) << "the tail swings out to the side";
    }
}

TEST_F(ModelMotion, AttackOpensTheJawAndClosesItAgain) {
    anim->play("attack");
    world.runFrame();
    const float start = partAngle(eng::PartRole::Jaw, {0, -1, 0});
    // With the frame above this makes 24 ticks, or 0.4 s of the 0.8 s clip; the next 30 bring it
    // to 54, past the clip's 48.
    frames(23);  // mid-clip
    const float middle = partAngle(eng::PartRole::Jaw, {0, -1, 0});
    frames(30);  // past the end: the clip has stopped
    const float after = partAngle(eng::PartRole::Jaw, {0, -1, 0});
    EXPECT_GT(middle, 0.4f) << "the jaw tips down mid-attack";
    EXPECT_LT(start, 0.1f);
    EXPECT_LT(after, 0.05f);
}

TEST_F(ModelMotion, DieRollsBellyUpAndStaysThere) {
    anim->play("die");
    frames(90);  // the one-second clip is over
    const glm::mat4 body = eng::bodyMotion(eng::motionOf(*look, world));
    // The w of 0 leaves out any translation, so only the roll counts: a y of -1 is a full half
    // turn.
    const glm::vec3 up = glm::vec3(body * glm::vec4(0, 1, 0, 0));
    EXPECT_NEAR(up.y, -1.0f, 1e-3f);
}

TEST_F(ModelMotion, IdleDriftsGentlyAndReadingChangesNothing) {
    anim->play("idle");
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 240; ++i) {
        world.runFrame();
        const eng::MotionState m = eng::motionOf(*look, world);
        EXPECT_EQ(m.kind, eng::MotionKind::Idle);
        lowest = std::min(lowest, m.bob);
        highest = std::max(highest, m.bob);
    }
    EXPECT_GT(highest - lowest, 0.1f) << "idle drifts";
    EXPECT_LT(highest - lowest, 0.5f) << "but gently";
    EXPECT_EQ(anim->currentClip(), "idle");
    // Four seconds loop the one-second clip several times, yet the count stays at 1: neither
    // looping nor the 240 reads count as a new play.
    EXPECT_EQ(anim->playCount(), 1);
}

// Idle life: a creature waiting for the shark wanders about its place and turns to
// and fro, but only while it idles and no path moves it, and never while paused.
struct IdleLifeTest : ::testing::Test {
    static constexpr eng::IdleLife kLife{0.2f, 0.5f, 0.1f, 0.5f, 0.05f, 0.6f, 0.04f};
    eng::World world{tbtest::services()};
    void SetUp() override { tbtest::quiet(world); }
    // Drift or turn alone is enough. The comparison with zero is exact, so a creature that keeps
    // its place must get precisely zero for both.
    bool lives(const eng::GameObject& o, const eng::IdleLife& life = kLife) {
        const eng::MotionState m = eng::motionOf(o, world, life);
        return m.drift != glm::vec3(0.0f) || m.turn != 0.0f;
    }
};

TEST_F(IdleLifeTest, WandersNearItsPlaceTurnsAndStandsStillWhenPaused) {
    eng::GameObject* diver = world.createObject("Diver");
    float farthest = 0.0f, left = 0.0f, right = 0.0f, lowest = 0.0f, highest = 0.0f;
    for (int i = 0; i < 60 * 60; ++i) {  // a minute of game time
        world.runFrame();
        const eng::MotionState m = eng::motionOf(*diver, world, kLife);
        // Only x and z count as wandering; the height is tracked apart as the bob.
        farthest = std::max(farthest, glm::length(glm::vec2(m.drift.x, m.drift.z)));
        left = std::min(left, m.turn);
        right = std::max(right, m.turn);
        lowest = std::min(lowest, m.drift.y);
        highest = std::max(highest, m.drift.y);
    }
    EXPECT_GT(farthest, 0.5f * kLife.drift) << "it wanders";
    // Full drift on x and z at once would reach about 1.41 times the amount, which this limit
    // still admits.
    EXPECT_LE(farthest, 1.5f * kLife.drift) << "but stays by its place";
    // Neither side may pass kLife.turn by more than the small tolerance below, so a spread wider
    // than that needs turns to both sides.
    EXPECT_GT(right - left, kLife.turn) << "it turns both ways";
    EXPECT_LE(std::max(right, -left), kLife.turn + 1e-4f);
    EXPECT_GT(highest - lowest, kLife.bob) << "it bobs";
    EXPECT_EQ(diver->position(), glm::vec3(0.0f)) << "drawn only";

    // Time all but stops: thirty ticks now add about 5e-8 s, and the readings must come out
    // exactly equal.
    world.time().setTimeScale(1e-7f);
    world.runFrame();
    const eng::MotionState paused = eng::motionOf(*diver, world, kLife);
    for (int i = 0; i < 30; ++i) world.runFrame();
    const eng::MotionState later = eng::motionOf(*diver, world, kLife);
    EXPECT_EQ(later.drift, paused.drift) << "paced by game time";
    EXPECT_EQ(later.turn, paused.turn);
    EXPECT_EQ(later.phase, paused.phase);
}

TEST_F(IdleLifeTest, OnlyWhileItIdlesAndNoPathMovesIt) {
    eng::GameObject* dolphin = world.createObject("Dolphin");
    auto* animator = dolphin->addComponent<eng::Animator>();
    animator->parameters = {"IsSwim"};
    animator->states = {{"idle", 1.5f, ""}, {"swim", 1.0f, "IsSwim"}};
    auto* path = dolphin->addComponent<eng::PathFollower>();
    // A single point offers no route to travel, so the cases below hinge on whether the follower
    // is enabled.
    path->points = {{0, 0, 0}};
    eng::GameObject* body = world.createObject("Body", dolphin);
    eng::GameObject* diver = world.createObject("Diver");  // nothing animates it
    const struct {
        const char* what;
        bool swim, pathOn;
        bool lives;
    } cases[] = {
        {"idling", false, false, true},
        {"on its path", false, true, false},
        {"swimming", true, false, false},
        {"swimming on its path", true, true, false},
    };
    for (const auto& c : cases) {
        animator->setBool("IsSwim", c.swim);
        path->setEnabled(c.pathOn);
        // Half a second lets the animator act on the changed parameter before the pose is judged,
        // since the cases share one dolphin.
        for (int i = 0; i < 30; ++i) world.runFrame();
        EXPECT_EQ(lives(*body, kLife), c.lives) << c.what;
        EXPECT_EQ(&eng::motionOwner(*body), dolphin) << "the body moves with the animated root";
    }
    EXPECT_TRUE(lives(*diver)) << "a creature nothing animates idles";
    // Same diver and same frame as the line above, so only the idle-life settings can make the
    // difference.
    EXPECT_FALSE(lives(*diver, eng::IdleLife{})) << "a model with no idle life keeps its place";
}

}  // namespace
