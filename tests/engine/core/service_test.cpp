// Services: how a world takes them, where their phases fall in the frame, what they
// hear of objects, and that they are cleared after the objects let go of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world_internal.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::FramePhase;
using eng::GameObject;
using eng::World;
using Lines = std::vector<std::string>;

// Writes what it hears into the world's log, tagged with its name.
class Probe : public eng::Service {
public:
    Probe(std::string name, uint32_t hooks)
        : Service(eng::serviceSlot<Probe>(), hooks), name_(std::move(name)) {}
    void runPhase(FramePhase phase) override {
        static const char* const kNames[] = {"controls", "physics step", "end frame"};
        note(kNames[static_cast<int>(phase)]);
    }
    void joined() override { note("joined"); }
    void objectMoved(GameObject& object) override { note("moved " + object.name()); }
    void behaviourAttached(eng::Behaviour& behaviour) override {
        note("attached on " + behaviour.gameObject().name());
    }
    void cleared() override {
        // Cleared after every object is freed: the recorder's onDestroy is already logged.
        if (log_) log_->push_back(name_ + " cleared after " + std::string(world().log().lines().back()));
    }
    Lines* log_ = nullptr;  // where cleared() writes, as the world is gone by then

private:
    void note(const std::string& what) { world().log().write(name_ + " " + what); }
    std::string name_;
};

// A second type, to see that each type has a slot of its own.
class Other : public eng::Service {
public:
    Other() : Service(eng::serviceSlot<Other>(), 0) {}
    void cleared() override {
        if (log_) log_->push_back("other cleared");
    }
    Lines* log_ = nullptr;
};

constexpr uint32_t kAllPhases = eng::phaseHook(FramePhase::Controls) |
                                eng::phaseHook(FramePhase::PhysicsStep) |
                                eng::phaseHook(FramePhase::EndFrame);

TEST(Services, AreFoundByTypeAndATypeGivenTwiceKeepsTheLaterOne) {
    eng::WorldServices services = tbtest::services();
    services.add(std::make_unique<Probe>("first", 0)).add(std::make_unique<Probe>("second", 0));
    World world(std::move(services));
    EXPECT_EQ(world.log().lines(), (Lines{"second joined"}));
    EXPECT_EQ(world.findService<Other>(), nullptr);

    Other& other = world.addService(std::make_unique<Other>());
    EXPECT_EQ(world.findService<Other>(), &other);
    // A type the world has already is kept.
    Probe& kept = world.addService(std::make_unique<Probe>("third", 0));
    EXPECT_EQ(&kept, world.findService<Probe>());
    EXPECT_EQ(world.log().lines(), (Lines{"second joined"}));
}

TEST(Services, PhasesRunInTheFrameOrderWithOneStepPerWholePhysicsStep) {
    eng::WorldServices services = tbtest::services();
    services.add(std::make_unique<Probe>("p", kAllPhases));
    World world(std::move(services));
    world.createObject("T")->addComponent<tbtest::TestRecorder>();
    const size_t from = world.log().lines().size();
    world.runFrame();  // 1/60 s: no whole step yet
    world.runFrame();  // 2/60 s: one step, after the start and before the tick
    EXPECT_EQ(tbtest::linesFrom(world, from),
              (Lines{"T start", "p controls", "T update", "p end frame", "p controls", "p physics step",
                     "T update", "p end frame"}));
    // A paused game makes no steps.
    world.time().setTimeScale(0.0f);
    const size_t paused = world.log().lines().size();
    for (int i = 0; i < 10; ++i) world.runFrame();
    const Lines lines = tbtest::linesFrom(world, paused);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "p physics step"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "p controls"), 10);
}

TEST(Services, HearMovesBelowAListenedObjectAndBehavioursJoining) {
    eng::WorldServices services = tbtest::services();
    services.add(std::make_unique<Probe>("p", eng::kHearsMoves | eng::kHearsBehaviours));
    World world(std::move(services));
    GameObject* root = world.createObject("Root");
    GameObject* child = world.createObject("Child", root);
    GameObject* other = world.createObject("Other");
    const size_t from = world.log().lines().size();

    other->setLocalPosition({1, 0, 0});  // nobody listens
    eng::internals(world).addMoveListener(*child);
    root->setLocalPosition({0, 1, 0});  // the child moves with its root
    child->addComponent<tbtest::TestRecorder>();
    eng::internals(world).removeMoveListener(*child);
    root->setLocalPosition({0, 2, 0});
    EXPECT_EQ(tbtest::linesFrom(world, from), (Lines{"p moved Root", "p moved Child", "p attached on Child",
                                                     "Child awake", "Child onEnable"}));
}

TEST(Services, AreClearedAfterTheObjectsInTheReverseOrderTheyJoined) {
    Lines cleared;
    {
        eng::WorldServices services = tbtest::services();
        auto probe = std::make_unique<Probe>("p", 0);
        probe->log_ = &cleared;
        services.add(std::move(probe));
        World world(std::move(services));
        world.addService(std::make_unique<Other>()).log_ = &cleared;
        world.createObject("A")->addComponent<tbtest::TestRecorder>();
    }
    EXPECT_EQ(cleared, (Lines{"other cleared", "p cleared after A onDestroy"}));
}

}  // namespace
