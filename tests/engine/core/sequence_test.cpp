// Timed sequences: the first step runs at once, waits count game time, several run
// side by side, and they end for good when their object is deactivated or destroyed.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::GameObject;
using eng::Sequence;
using eng::Wait;
using eng::World;
using Lines = std::vector<std::string>;
using tbtest::TestRecorder;

// Logs "<tag> <step>" before each wait of `seconds`, `steps` times.
Sequence steps(TestRecorder* self, std::string tag, int count, double seconds) {
    // The tag is taken by value because the body outlives the call that made it: a coroutine keeps
    // its parameters between waits, and a reference to the caller's temporary would dangle. With a
    // count of 0 there is no wait, so "done" is logged in the first step.
    for (int i = 0; i < count; ++i) {
        self->note(tag + " " + std::to_string(i));
        co_await Wait{seconds};
    }
    self->note(tag + " done");
}

struct SequenceTest : ::testing::Test {
    World world{tbtest::services()};
    TestRecorder* rec = nullptr;
    void SetUp() override {
        tbtest::quiet(world);
        rec = world.createObject("S")->addComponent<TestRecorder>();
        world.log().write("--");
    }
    // The lines of object S without its start, awake, update and onEnable lines. The search minds
    // case, so "onDisable" does not match "Enable" and stays, as does "onDestroy"; tests use both
    // to see where a sequence ended.
    Lines seqLines() {
        Lines out;
        for (const auto& l : tbtest::linesStarting(world, "S "))
            if (l.find("update") == std::string::npos && l.find("start") == std::string::npos &&
                l.find("awake") == std::string::npos && l.find("Enable") == std::string::npos)
                out.push_back(l);
        return out;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame();
    }
};

TEST_F(SequenceTest, FirstStepRunsAtOnceAndWaitsCountGameTime) {
    rec->startSequence(steps(rec, "a", 2, 0.5));
    EXPECT_EQ(seqLines(), (Lines{"S a 0"}));
    frames(29);
    EXPECT_EQ(seqLines(), (Lines{"S a 0"}));
    frames(1);  // 30 frames = 0.5 s
    EXPECT_EQ(seqLines(), (Lines{"S a 0", "S a 1"}));
    // Set as the second wait begins. Each frame now adds 1/120 s of game time, so the same 0.5 s
    // needs 60 frames.
    world.time().setTimeScale(0.5f);
    frames(59);
    EXPECT_EQ(seqLines().size(), 2u) << "at half speed 0.5 s takes 60 frames";
    frames(1);
    EXPECT_EQ(seqLines(), (Lines{"S a 0", "S a 1", "S a done"}));
    EXPECT_EQ(world.runningSequenceCount(), 0);
}

TEST_F(SequenceTest, WaitZeroMeansNextFrameAndSequencesRunSideBySide) {
    // The zero waits end in frames 1 and 2, the 0.1 s wait in frame 6, which is why the frames
    // below are run as 1, 1 and 4.
    rec->startSequence(steps(rec, "zero", 2, 0.0));
    rec->startSequence(steps(rec, "tenth", 1, 0.1));
    EXPECT_EQ(world.runningSequenceCount(), 2);
    EXPECT_EQ(seqLines(), (Lines{"S zero 0", "S tenth 0"}));
    frames(1);
    EXPECT_EQ(seqLines(), (Lines{"S zero 0", "S tenth 0", "S zero 1"})) << "one step per frame";
    frames(1);
    EXPECT_EQ(seqLines().back(), "S zero done");
    frames(4);
    EXPECT_EQ(seqLines().back(), "S tenth done");
}

TEST_F(SequenceTest, SequenceStartedInATickWaitsFromThatFrame) {
    rec->onUpdate = [](TestRecorder& self) {
        // Starts the sequence from inside the first frame's tick; the other tests start theirs
        // between frames.
        if (self.world().time().frameCount() == 1) self.startSequence(steps(&self, "t", 1, 0.0));
    };
    frames(1);
    EXPECT_EQ(seqLines(), (Lines{"S t 0"})) << "Wait{0} begun in a tick does not end in the same frame";
    frames(1);
    EXPECT_EQ(seqLines(), (Lines{"S t 0", "S t done"}));
}

TEST_F(SequenceTest, DeactivationEndsEverySequenceForGood) {
    GameObject* child = world.createObject("Child", &rec->gameObject());
    auto* childRec = child->addComponent<TestRecorder>();
    rec->startSequence(steps(rec, "a", 3, 0.1));
    rec->startSequence(steps(rec, "b", 3, 0.1));
    // The body belongs to the parent's recorder and logs as "S", but the sequence is owned by the
    // child's recorder that starts it. Its end therefore depends on the child being active.
    childRec->startSequence(rec->Blink(0.1f));
    EXPECT_EQ(world.runningSequenceCount(), 3);
    rec->gameObject().setActive(false);  // the parent: the child's sequence ends too
    EXPECT_EQ(world.runningSequenceCount(), 0);
    rec->gameObject().setActive(true);
    // One second, well past the 0.3 s that the longest sequences would have needed, so any that
    // came back with the reactivation would show up in the log.
    frames(60);
    EXPECT_EQ(seqLines(), (Lines{"S a 0", "S b 0", "S blink on", "S onDisable"}));
    EXPECT_EQ(world.runningSequenceCount(), 0);

    // Starting on an inactive object is refused with a warning.
    rec->gameObject().setActive(false);
    rec->startSequence(steps(rec, "late", 1, 0.0));
    EXPECT_EQ(world.runningSequenceCount(), 0);
    EXPECT_EQ(world.log().warnings().size(), 1u);
}

TEST_F(SequenceTest, DestroyEndsTheSequencesAtFrameEnd) {
    rec->startSequence(steps(rec, "a", 5, 0.0));
    world.destroy(&rec->gameObject());
    frames(1);  // the step of this frame still runs: the object lives until the frame's end
    EXPECT_EQ(seqLines(), (Lines{"S a 0", "S a 1", "S onDisable", "S onDestroy"}));
    EXPECT_EQ(world.runningSequenceCount(), 0);
    // Three more waits of zero would have logged further steps by now if the sequence had outlived
    // its object.
    frames(3);
    EXPECT_EQ(seqLines().size(), 4u);
}

TEST_F(SequenceTest, DeactivationEndsTheSequencesLeftAfterOthersEnded) {
    // A second recorder on the same object. Both log as "S", which is why "S onDisable" appears
    // twice at the end.
    auto* other = rec->gameObject().addComponent<TestRecorder>();
    rec->startSequence(steps(rec, "quick", 0, 0.0));  // ends in its first step
    rec->startSequence(steps(rec, "stopped", 3, 0.0));
    rec->startSequence(steps(rec, "short", 1, 0.0));
    other->startSequence(steps(other, "kept", 3, 0.1));
    rec->stopAllSequences();  // ends "stopped" and "short"
    rec->stopAllSequences();  // nothing left of its own
    // "kept" is still in its first wait of 0.1 s after this frame, so it is the one sequence
    // counted.
    frames(1);
    EXPECT_EQ(world.runningSequenceCount(), 1);
    rec->gameObject().setActive(false);  // "kept" ends here, though three others ended before
    EXPECT_EQ(world.runningSequenceCount(), 0);
    rec->gameObject().setActive(true);
    // 20 frames are about 0.33 s, more than the three waits of "kept" together, so a surviving
    // sequence would have logged.
    frames(20);
    EXPECT_EQ(seqLines(),
              (Lines{"S quick done", "S stopped 0", "S short 0", "S kept 0", "S onDisable", "S onDisable"}));
}

Sequence hideSelf(TestRecorder* self) {
    self->note("hiding");
    // onDisable runs inside this call, so its line falls between "hiding" and "after hide". The
    // sequence is ended while its own body is still executing, so the coroutine must stay alive
    // until the step reaches its wait.
    self->gameObject().setActive(false);
    self->note("after hide");  // the current step finishes
    co_await Wait{0.0};
    self->note("never");
}

TEST_F(SequenceTest, SequenceThatDeactivatesItsOwnObjectFinishesThatStepOnly) {
    rec->startSequence(steps(rec, "other", 2, 0.0));
    // Brings "other" to its second wait, so that hideSelf has a waiting sequence to end besides
    // itself.
    world.runFrame();
    rec->startSequence(hideSelf(rec));
    // Already zero when startSequence returns: the first step ran inside it and ended both
    // sequences, and the wait that hideSelf then reached did not enlist it again.
    EXPECT_EQ(world.runningSequenceCount(), 0);
    rec->gameObject().setActive(true);
    frames(3);
    EXPECT_EQ(seqLines(), (Lines{"S other 0", "S other 1", "S hiding", "S onDisable", "S after hide"}));
}

TEST_F(SequenceTest, StopAllSequencesEndsOnlyThatBehavioursSequences) {
    auto* other = rec->gameObject().addComponent<TestRecorder>();
    rec->startSequence(steps(rec, "mine", 3, 0.0));
    other->startSequence(steps(other, "theirs", 1, 0.0));
    // The object stays active, so no "S onDisable" is logged, and the sequence of the other
    // recorder goes on.
    rec->stopAllSequences();
    EXPECT_EQ(world.runningSequenceCount(), 1);
    frames(2);
    EXPECT_EQ(seqLines(), (Lines{"S mine 0", "S theirs 0", "S theirs done"}));
}

Sequence stopsItself(TestRecorder* self) {
    self->note("one");
    // The same situation as in hideSelf, but reached without deactivating the object: the sequence
    // is stopped from within its running step, and the wait below is where it ends.
    self->stopAllSequences();
    self->note("rest of step");
    co_await Wait{0.0};
    self->note("never");
}

TEST_F(SequenceTest, SequenceStoppingItselfFinishesItsStep) {
    rec->startSequence(stopsItself(rec));
    // A zero wait would be over in the first of these frames, so "never" would have been logged by
    // now.
    frames(2);
    EXPECT_EQ(seqLines(), (Lines{"S one", "S rest of step"}));
    EXPECT_EQ(world.runningSequenceCount(), 0);
}

}  // namespace
