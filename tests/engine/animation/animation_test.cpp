// Animation clips by name: playing, continuing, ending, looping, speed, keyed
// positions, and the scene-file form of clips.
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/core/game_object.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::Animation;
using eng::AnimationClip;
using eng::World;

// Drives an Animation component through whole frames of a real World and checks what it reports
// and where it moves its object. The fixture gives one object three clips, each with a different
// wrap mode, and makes it live with the looping one as default, so a fixture test starts with one
// play already counted. Time moves on only through runFrame, so the expected values follow from
// frame counts. The last test takes its clips from scene JSON instead and checks the errors for
// malformed ones.
struct AnimationTest : ::testing::Test {
    World world{tbtest::services()};
    Animation* anim = nullptr;
    void SetUp() override {
        tbtest::quiet(world);
        eng::GameObject* o = world.createObject("Diver");
        o->setActive(false);  // clips first, then it goes live, as a scene does
        anim = o->addComponent<Animation>();
        // A key is a time in seconds and a position, so dive goes from y 0 to y -10 in one second.
        // swim has no keys and serves for timing alone.
        AnimationClip dive{"dive", 1.0f, 1.0f, eng::WrapMode::Once, {{0, {0, 0, 0}}, {1, {0, -10, 0}}}, {}};
        AnimationClip swim{"swim", 0.5f, 1.0f, eng::WrapMode::Loop, {}, {}};
        AnimationClip bob{"bob", 1.0f, 1.0f, eng::WrapMode::PingPong, {{0, {0, 0, 0}}, {1, {0, 1, 0}}}, {}};
        anim->clips = {dive, swim, bob};
        anim->defaultClip = "swim";
        o->setActive(true);
    }
    // Runs whole frames at 60 to the second. Adding 0.5 before the cut rounds to the nearest
    // frame, so a product just under a whole number loses none: 0.25 gives 15 frames.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) world.runFrame();
    }
    float y() const { return anim->gameObject().localPosition().y; }
};

TEST_F(AnimationTest, DefaultClipPlaysWhenLiveAndPlayContinuesTheSameClip) {
    EXPECT_TRUE(anim->isPlaying("swim"));
    seconds(0.25);
    EXPECT_TRUE(anim->play("swim"));
    EXPECT_EQ(anim->playCount(), 1) << "already playing: it goes on";
    EXPECT_NEAR(anim->clipTime(), 0.25f, 1e-4f);
    seconds(1.0);
    EXPECT_TRUE(anim->isPlaying("swim")) << "a loop does not end";
    anim->gameObject().setActive(false);
    anim->gameObject().setActive(true);
    EXPECT_EQ(anim->playCount(), 1) << "the default clip starts once";
}

TEST_F(AnimationTest, OnceClipEndsAtItsLengthOnItsLastKey) {
    ASSERT_TRUE(anim->play("dive"));
    EXPECT_EQ(anim->currentClip(), "dive");
    seconds(0.5);
    EXPECT_NEAR(y(), -5.0f, 0.01f);
    EXPECT_TRUE(anim->isPlaying());
    seconds(0.5);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->currentClip(), "dive") << "the last clip started stays current";
    EXPECT_FLOAT_EQ(y(), -10.0f);
    ASSERT_TRUE(anim->play("dive"));
    // The default swim was play 1, the first dive play 2, this restart play 3.
    EXPECT_EQ(anim->playCount(), 3) << "an ended clip starts again";
    // No frame has run since play, so play itself must apply the first key.
    EXPECT_FLOAT_EQ(y(), 0.0f);
}

TEST_F(AnimationTest, SpeedPingPongAndGameTime) {
    anim->setSpeed("bob", 2.0f);
    EXPECT_EQ(anim->speedOf("bob"), 2.0f);
    anim->play("bob");
    seconds(0.25);  // clip time 0.5
    EXPECT_NEAR(y(), 0.5f, 0.01f);
    seconds(0.5);  // clip time 1.5: on the way back
    EXPECT_NEAR(y(), 0.5f, 0.01f);
    // clipTime is not folded back at the turn: 0.75 s at speed 2 reads 1.5, past the length of 1,
    // while the position is that of time 0.5.
    EXPECT_NEAR(anim->clipTime(), 1.5f, 1e-3f);
    world.time().setTimeScale(0.0f);
    seconds(1.0);
    EXPECT_NEAR(anim->clipTime(), 1.5f, 1e-3f) << "clips run on game time";
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, UnknownClipsWarnOnce) {
    EXPECT_FALSE(anim->play("fly"));
    EXPECT_FALSE(anim->play("fly"));
    EXPECT_EQ(anim->clipLength("fly"), 0.0f);
    EXPECT_TRUE(anim->isPlaying("swim")) << "the current clip goes on";
    EXPECT_EQ(anim->clipLength("dive"), 1.0f);
    // Comparing the whole list shows that two refused plays and a length query left a single
    // warning between them.
    EXPECT_EQ(world.log().warnings(), (std::vector<std::string>{"\"Diver\" has no animation clip \"fly\""}));
}

// Starts the clip and the wait in the same step, so both run from the same moment. The raw
// pointers are used across the wait, so both components must outlive the sequence.
eng::Sequence waitForClip(tbtest::TestRecorder* self, Animation* anim) {
    anim->play("dive");
    co_await eng::Wait{anim->clipLength("dive")};
    self->note("wait over");
}

TEST_F(AnimationTest, ClipAndAWaitOfItsLengthEndInTheSameFrame) {
    auto* rec = anim->gameObject().addComponent<tbtest::TestRecorder>();
    rec->startSequence(waitForClip(rec, anim));
    int frames = 0;
    // The cap ends the loop should the clip never stop. No frame runs between the loop and the log
    // checks, so the note must already be there in the frame that ended the clip.
    while (anim->isPlaying("dive") && frames < 200) {
        world.runFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(world.log().lines().back(), "Diver wait over");
    EXPECT_EQ(tbtest::linesStarting(world, "Diver wait over").size(), 1u);
}

TEST(AnimationClips, SceneFormAndItsErrors) {
    tbtest::ScratchContent content;
    // A bare number is a clip's length; an object adds other settings. A rotation key is a time
    // followed by x, y and z angles.
    content.write("A.json", R"({"objects": [{"name": "Bird", "components": [{"type": "Animation",
        "defaultClip": "fly", "clips": {"jump": 1.2, "fly": {"length": 2, "speed": 0.5, "wrap": "loop",
        "rotation": [[0, 0, 0, 0], [2, 0, 90, 0]]}}}]}]})");
    content.write("B.json", R"({"objects": [{"name": "Bird", "components": [{"type": "Animation",
        "clips": {"fly": {"length": 2, "wrap": "sometimes"}}}]}]})");
    content.write("C.json", R"({"objects": [{"name": "Bird", "components": [{"type": "Animation",
        "clips": {"fly": 0}}]}]})");
    eng::SceneLibrary lib(content.root());
    auto s = tbtest::services();
    s.scenes = &lib;
    World world(std::move(s));
    std::string error;
    ASSERT_TRUE(world.loadSceneNow("A", error)) << error;
    auto* anim = world.find("Bird")->getComponent<Animation>();
    EXPECT_EQ(anim->clipLength("jump"), 1.2f);
    EXPECT_TRUE(anim->isPlaying("fly"));
    EXPECT_EQ(anim->speedOf("fly"), 0.5f);
    for (int i = 0; i < 120; ++i) world.runFrame();  // 2 s at speed 0.5: clip time 1
    // Clip time 1 is half way between the keys at 0 and 2, so y is half of 90.
    EXPECT_NEAR(world.find("Bird")->localEulerAngles().y, 45.0f, 0.5f);

    EXPECT_FALSE(lib.validate("B", error));
    EXPECT_NE(error.find("Animation.clips: fly.wrap: unknown or malformed clip setting \"sometimes\""),
              std::string::npos)
        << error;
    EXPECT_FALSE(lib.validate("C", error));
    EXPECT_NE(error.find("fly.length: expected a length above 0 seconds"), std::string::npos) << error;
}

}  // namespace
