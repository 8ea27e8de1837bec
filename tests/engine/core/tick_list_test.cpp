// What the tick phase sees when behaviours switch, deactivate or add one another
// during it, and after freed behaviours have been squeezed out of the tick list.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <set>

#include "engine/core/class_builder.h"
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

// --- runs of one class over a long list --------------------------------------------

// What the tickers of a long list heard in the current frame, and a hook run after
// each tick. Plain statics: the test runs on one thread, and Fixture resets them.
std::vector<int> heardTicks, heardHidden, heardStarts;
std::function<void(int)> afterTick;

// A ticker whose update is public: its runs call it by name.
class RunTicker : public eng::Behaviour {
public:
    int32_t index = 0;
    void start() override { heardStarts.push_back(index); }
    void update() override {
        heardTicks.push_back(index);
        if (afterTick) afterTick(index);
    }
};

// A ticker whose update is not public: its runs call it through the virtual table.
class HiddenTicker : public eng::Behaviour {
public:
    int32_t index = 0;

protected:
    void start() override { heardStarts.push_back(index); }
    void update() override {
        heardTicks.push_back(index);
        heardHidden.push_back(index);
        if (afterTick) afterTick(index);
    }
};

void describeClass(eng::ClassBuilder<RunTicker>& b) { TB_FIELDS(b, index); }
void describeClass(eng::ClassBuilder<HiddenTicker>& b) { TB_FIELDS(b, index); }

// These classes belong to this file alone, so they are registered on first use here.
void registerRunTickers() {
    static const bool registered = [] {
        TB_REGISTER(eng::Registry::global(), RunTicker);
        TB_REGISTER(eng::Registry::global(), HiddenTicker);
        return true;
    }();
    (void)registered;
}

// 4200 objects, past one summary word (4096 behaviours), in stretches of 7 of one
// class: RunTicker, HiddenTicker, then a behaviour with no update, so runs begin and
// end inside words and at their borders, and a run is cut by a class that never ticks.
// 55 and 4087 are HiddenTickers, 63, 64, 3003, 4095, 4096 and 4100 RunTickers, 4192
// the last ticker (a HiddenTicker), 4193 to 4199 have no update.
// With stretches of 300 instead, a run fills whole words (0 to 299 are RunTickers).
constexpr int kLong = 4200;
constexpr int kLastTicker = 4192;
int stretch = 7;  // set by each case, like the statics above
bool ticks(int index) { return (index / stretch) % 3 != 2; }
bool hidden(int index) { return (index / stretch) % 3 == 1; }

struct LongList {
    World world{tbtest::services()};
    std::vector<eng::Behaviour*> at;
    // `remade`: the list is made, freed and made again, so that its behaviours take
    // the memory the first ones gave back (the pool hands it out the other way round).
    explicit LongList(bool remade = false) {
        registerRunTickers();
        heardTicks.clear();
        heardStarts.clear();
        afterTick = nullptr;
        if (remade) {
            for (int i = 0; i < kLong; ++i) world.destroy(&make(i)->gameObject());
            world.runFrame();
        }
        heardStarts.clear();
        for (int i = 0; i < kLong; ++i) at.push_back(make(i));
    }
    ~LongList() { afterTick = nullptr; }
    eng::Behaviour* make(int i) {
        GameObject* o = world.createObject("o" + std::to_string(i));
        switch ((i / stretch) % 3) {
            case 0: {
                auto* r = o->addComponent<RunTicker>();
                r->index = i;
                return r;
            }
            case 1: {
                auto* h = static_cast<HiddenTicker*>(o->addComponent("HiddenTicker"));
                h->index = i;
                return h;
            }
            default:
                return o->addComponent<tbtest::TestPinger>();
        }
    }
    std::vector<int> frame() {
        heardTicks.clear();
        heardHidden.clear();
        world.runFrame();
        return heardTicks;
    }
};

std::vector<int> among(const std::vector<int>& indices, bool (*which)(int)) {
    std::vector<int> out;
    for (int i : indices)
        if (which(i)) out.push_back(i);
    return out;
}
std::vector<int> allBut(const std::set<int>& left) {
    std::vector<int> all(kLong);
    std::iota(all.begin(), all.end(), 0);
    std::vector<int> out;
    for (int i : all)
        if (!left.count(i)) out.push_back(i);
    return out;
}

std::set<int> offBut(const std::set<int>& on) {
    const std::vector<int> off = allBut(on);
    return {off.begin(), off.end()};
}

struct RunCase {
    const char* what;
    std::set<int> offBefore;                     // switched off after the first frame
    std::function<void(LongList&, int)> inTick;  // after each tick of the second frame
    std::vector<int> secondFrame, thirdFrame;    // of every class; among() keeps the tickers
    int stretch = 7;
    bool remade = false;
};

// A tick that switches `off` off and `on` on when the behaviour `at` ticks.
std::function<void(LongList&, int)> switchesAt(int at, std::set<int> off, std::set<int> on) {
    return [at, off, on](LongList& l, int index) {
        if (index != at) return;
        for (int i : off) l.at[static_cast<size_t>(i)]->setEnabled(false);
        for (int i : on) l.at[static_cast<size_t>(i)]->setEnabled(true);
    };
}

TEST(TickList, RunsOfEachClassTickInCreationOrderAndSeeChangesAcrossWordBorders) {
    const std::set<int> borders{0, 63, 64, 127, 128, 4095, 4096, kLastTicker, 4199};
    const std::vector<int> all = allBut({});
    const std::vector<RunCase> cases = {
        {"every ticker", {}, nullptr, all, all},
        {"all but the ones at word and summary borders switched off", offBut(borders), nullptr,
         std::vector<int>(borders.begin(), borders.end()), std::vector<int>(borders.begin(), borders.end())},
        {"a tick switches a later one off and one past the word border on",
         {64},
         [](LongList& l, int index) {
             if (index != 55) return;
             l.at[63]->setEnabled(false);
             l.at[64]->setEnabled(true);
         },
         allBut({63}),
         allBut({63})},
        {"a tick switches off the last of its summary word and on one in the next",
         {4100},
         [](LongList& l, int index) {
             if (index != 4087) return;
             l.at[4095]->setEnabled(false);
             l.at[4100]->setEnabled(true);
         },
         allBut({4095}),
         allBut({4095})},
        {"a tick switches on an earlier one: it ticks from the next frame",
         {10},
         [](LongList& l, int index) {
             if (index == 3003) l.at[10]->setEnabled(true);
         },
         allBut({10}),
         all},
        {"the last tick deactivates the first object and adds a ticker at the end",
         {},
         [](LongList& l, int index) {
             if (index != kLastTicker) return;
             l.at[0]->gameObject().setActive(false);
             l.at.push_back(l.make(kLong));
         },
         all,
         allBut({0})},
        // Runs that fill whole words, walked without reading their bits.
        {"long runs: every ticker", {}, nullptr, all, all, 300},
        {"long runs: a tick switches off later ones in its word and the next, and on one after them",
         {130},
         switchesAt(10, {20, 100}, {130}),
         allBut({20, 100}),
         allBut({20, 100}),
         300},
        {"long runs: the last tick of a word switches off the first of the next and itself",
         {},
         switchesAt(63, {63, 64}, {}),
         allBut({64}),
         allBut({63, 64}),
         300},
        {"long runs on memory given back by an earlier list", {}, nullptr, all, all, 300, true},
        {"long runs on memory given back: a tick switches off a later one in its word",
         {},
         switchesAt(130, {140, 190}, {}),
         allBut({140, 190}),
         allBut({140, 190}),
         300,
         true},
        {"short runs on memory given back", {}, nullptr, all, all, 7, true},
    };
    for (const RunCase& rc : cases) {
        SCOPED_TRACE(rc.what);
        stretch = rc.stretch;
        LongList list(rc.remade);
        list.frame();
        EXPECT_EQ(heardStarts, among(all, ticks)) << "starts in creation order";
        for (int i : rc.offBefore) list.at[static_cast<size_t>(i)]->setEnabled(false);
        const uint64_t second = list.world.time().frameCount() + 1;
        if (rc.inTick)
            afterTick = [&list, &rc, second](int index) {
                if (list.world.time().frameCount() == second) rc.inTick(list, index);
            };
        EXPECT_EQ(list.frame(), among(rc.secondFrame, ticks));
        EXPECT_EQ(heardHidden, among(rc.secondFrame, hidden)) << "each ticker's own update";
        std::vector<int> third = among(rc.thirdFrame, ticks);
        if (list.at.size() > kLong) third.push_back(kLong);  // started at the third frame's start
        EXPECT_EQ(list.frame(), third);
    }
}

}  // namespace
