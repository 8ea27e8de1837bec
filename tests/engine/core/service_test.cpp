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

TEST(Services, HearBehavioursJoining) {
    eng::WorldServices services = tbtest::services();
    services.add(std::make_unique<Probe>("p", eng::kHearsBehaviours));
    World world(std::move(services));
    GameObject* child = world.createObject("Child", world.createObject("Root"));
    const size_t from = world.log().lines().size();
    child->addComponent<tbtest::TestRecorder>();
    EXPECT_EQ(tbtest::linesFrom(world, from),
              (Lines{"p attached on Child", "Child awake", "Child onEnable"}));
}

// What services that keep copies of poses read: the objects with move listeners that
// moved, each once, until the list is cleared.
TEST(MovedObjects, ListListenedObjectsMovedThemselvesOrByAnAncestorOnce) {
    World world(tbtest::services());
    eng::WorldInternals kernel = eng::internals(world);
    using List = std::vector<GameObject*>;
    GameObject* root = world.createObject("Root");
    GameObject* child = world.createObject("Child", root);
    GameObject* other = world.createObject("Other");
    GameObject* still = world.createObject("Still");
    kernel.clearMoved();

    other->setLocalPosition({1, 0, 0});  // nobody listens
    EXPECT_EQ(kernel.movedObjects(), List{});
    kernel.addMoveListener(*child);
    kernel.addMoveListener(*other);
    kernel.addMoveListener(*still);
    root->setLocalPosition({0, 1, 0});  // the child moves with its root
    other->setLocalEulerAngles({0, 90, 0});
    root->setLocalScale({2, 2, 2});
    child->setLocalPosition({0, 0, 1});
    EXPECT_EQ(kernel.movedObjects(), (List{child, other}));

    kernel.clearMoved();
    EXPECT_EQ(kernel.movedObjects(), List{});
    child->setLocalPosition({0, 0, 2});
    kernel.listMoved(*still);  // a service's own reason
    kernel.listMoved(*child);
    EXPECT_EQ(kernel.movedObjects(), (List{child, still}));

    // Once its listeners are gone an object is no longer listed.
    kernel.clearMoved();
    kernel.removeMoveListener(*child);
    root->setLocalPosition({0, 2, 0});
    child->setLocalPosition({0, 0, 3});
    EXPECT_EQ(kernel.movedObjects(), List{});
}

TEST(MovedObjects, AFreedObjectLeavesTheList) {
    World world(tbtest::services());
    eng::WorldInternals kernel = eng::internals(world);
    GameObject* doomed = world.createObject("Doomed");
    GameObject* kept = world.createObject("Kept");
    kernel.addMoveListener(*doomed);
    kernel.addMoveListener(*kept);
    doomed->setLocalPosition({1, 0, 0});
    kept->setLocalPosition({1, 0, 0});
    world.destroy(doomed);
    world.runFrame();  // freed at the end of the frame, after the list was read
    kept->setLocalPosition({2, 0, 0});
    world.destroy(world.createObject("Unlisted"));
    world.runFrame();  // no physics step reads the list in this frame
    EXPECT_EQ(kernel.movedObjects(), std::vector<GameObject*>{kept});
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
