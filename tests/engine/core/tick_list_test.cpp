// What the tick phase sees when behaviours switch, deactivate or add one another
// during it, and after freed behaviours have been squeezed out of the tick list.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::GameObject;
using eng::World;
using Lines = std::vector<std::string>;
using tbtest::addRecorder;
using tbtest::TestRecorder;

// Ticking in this order: A, B, D (the child of P, which has no behaviour), C, and E,
// which is disabled from the start and so has never started.
struct Cast {
    World& world;
    TestRecorder *a, *b, *d, *c, *e;
    GameObject* p;
};

struct TickCase {
    const char* what;
    std::function<void(Cast&)> before;  // after the first frame, outside any frame
    std::function<void(Cast&)> inTick;  // run by A's update in the second frame
    Lines secondFrame, thirdFrame;
};

TEST(TickList, ChangesMadeByAnEarlierTickAreSeenByTheLaterOnesOfTheSamePhase) {
    const Lines allTick{"A update", "B update", "D update", "C update"};
    const std::vector<TickCase> cases = {
        {"disabling a later behaviour",
         nullptr,
         [](Cast& s) { s.b->setEnabled(false); },
         {"A update", "B onDisable", "D update", "C update"},
         {"A update", "D update", "C update"}},
        {"enabling a later behaviour that has started",
         [](Cast& s) { s.b->setEnabled(false); },
         [](Cast& s) { s.b->setEnabled(true); },
         {"A update", "B onEnable", "B update", "D update", "C update"},
         allTick},
        {"disabling and enabling again",
         nullptr,
         [](Cast& s) {
             s.b->setEnabled(false);
             s.b->setEnabled(true);
         },
         {"A update", "B onDisable", "B onEnable", "B update", "D update", "C update"},
         allTick},
        {"disabling itself",
         nullptr,
         [](Cast& s) { s.a->setEnabled(false); },
         {"A update", "A onDisable", "B update", "D update", "C update"},
         {"B update", "D update", "C update"}},
        {"deactivating a parent",
         nullptr,
         [](Cast& s) { s.p->setActive(false); },
         {"A update", "D onDisable", "B update", "C update"},
         {"A update", "B update", "C update"}},
        {"reactivating a parent",
         [](Cast& s) { s.p->setActive(false); },
         [](Cast& s) { s.p->setActive(true); },
         {"A update", "D onEnable", "B update", "D update", "C update"},
         allTick},
        {"enabling one that never started",
         nullptr,
         [](Cast& s) { s.e->setEnabled(true); },
         {"A update", "E onEnable", "B update", "D update", "C update"},
         {"E start", "A update", "B update", "D update", "C update", "E update"}},
        {"adding a behaviour to a later object",
         nullptr,
         [](Cast& s) { s.b->gameObject().addComponent<TestRecorder>(); },
         {"A update", "B awake", "B onEnable", "B update", "D update", "C update"},
         {"B start", "A update", "B update", "D update", "C update", "B update"}},
    };
    for (const TickCase& tc : cases) {
        SCOPED_TRACE(tc.what);
        World world(tbtest::services());
        TestRecorder* a = addRecorder(world, "A");
        TestRecorder* b = addRecorder(world, "B");
        GameObject* p = world.createObject("P");
        TestRecorder* d = addRecorder(world, "D", p);
        TestRecorder* c = addRecorder(world, "C");
        GameObject* eObj = world.createObject("E");
        eObj->setActive(false);
        TestRecorder* e = eObj->addComponent<TestRecorder>();
        e->setEnabled(false);
        eObj->setActive(true);
        Cast cast{world, a, b, d, c, e, p};
        a->onUpdate = [&cast, &tc](TestRecorder& self) {
            if (self.world().time().frameCount() == 2) tc.inTick(cast);
        };
        world.runFrame();
        if (tc.before) tc.before(cast);
        size_t from = world.log().lines().size();
        world.runFrame();
        EXPECT_EQ(tbtest::linesFrom(world, from), tc.secondFrame);
        from = world.log().lines().size();
        world.runFrame();
        EXPECT_EQ(tbtest::linesFrom(world, from), tc.thirdFrame);
    }
}

// Freeing most behaviours squeezes their entries out of the tick list; the ones left
// are switched through their new places, and later ones join at the end.
TEST(TickList, BehavioursLeftAfterMostAreFreedStillTickAndSwitchInOrder) {
    World world(tbtest::services());
    std::vector<TestRecorder*> r;
    for (const char* name : {"o1", "o2", "o3", "o4", "o5", "o6", "o7", "o8"})
        r.push_back(addRecorder(world, name));
    world.runFrame();
    for (int gone : {0, 1, 3, 5, 6}) world.destroy(&r[gone]->gameObject());
    world.runFrame();

    r[7]->setEnabled(false);
    r[2]->setEnabled(false);
    r[2]->setEnabled(true);
    addRecorder(world, "o9");
    size_t from = world.log().lines().size();
    world.runFrame();
    EXPECT_EQ(tbtest::linesFrom(world, from), (Lines{"o9 start", "o3 update", "o5 update", "o9 update"}));

    r[4]->gameObject().setActive(false);
    r[7]->setEnabled(true);
    from = world.log().lines().size();
    world.runFrame();
    EXPECT_EQ(tbtest::linesFrom(world, from), (Lines{"o3 update", "o8 update", "o9 update"}));
}

}  // namespace
