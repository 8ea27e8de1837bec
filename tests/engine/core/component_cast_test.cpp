// Finding components by class through the classes' cast tables: the same answers as a
// dynamic_cast of each component in turn, for bases, derived classes and classes a
// component is only beside (a second base), learnt once per class and never from a
// component that is being destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/class_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "tests/engine/engine_test_support.h"

namespace {

// Not a component: components that carry one have it beside their Component part.
struct Marker {
    virtual ~Marker() = default;
    int mark = 7;
};
struct Plain : eng::Component {};
struct Base : eng::Component {
    int base = 1;
};
struct Derived : Base {
    double derived = 2.0;
};
struct Marked : eng::Component, Marker {};
struct MarkedFirst : Marker, eng::Component {};  // its Component part is not at its start
struct Unrelated : eng::Component {};            // never on any object

// Looks at itself from its destructor, when the object being destroyed is a Watcher
// and no longer a Watched.
struct Watched;
struct Watcher : eng::Component {
    static inline int destroyed = 0;
    static inline int seenAsWatched = 0;
    ~Watcher() override {
        ++destroyed;
        if (eng::componentAs<Watched>(this)) ++seenAsWatched;
    }
};
struct Watched : Watcher {};

template <class T>
void describeClass(eng::ClassBuilder<T>&) {}

void registerCastClasses() {
    static const bool registered = [] {
        TB_REGISTER(eng::Registry::global(), Plain);
        TB_REGISTER(eng::Registry::global(), Base);
        TB_REGISTER(eng::Registry::global(), Derived);
        TB_REGISTER(eng::Registry::global(), Marked);
        TB_REGISTER(eng::Registry::global(), MarkedFirst);
        TB_REGISTER(eng::Registry::global(), Watched);
        return true;
    }();
    (void)registered;
}

// The first component of `object` that dynamic_cast makes a T.
template <class T>
T* firstByCast(const eng::GameObject& object) {
    for (const auto& c : object.components())
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class... T>
void expectSameAsCast(const eng::GameObject& object, const std::string& what) {
    (
        [&] {
            const std::string label = what + " as " + typeid(T).name();
            EXPECT_EQ(object.getComponent<T>(), firstByCast<T>(object)) << label;
            for (const auto& c : object.components())
                EXPECT_EQ(eng::componentAs<T>(c.get()), dynamic_cast<T*>(c.get())) << label;
        }(),
        ...);
}

TEST(ComponentCast, FindsWhatDynamicCastFindsInObjectOrder) {
    registerCastClasses();
    eng::World world(tbtest::services());
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"Plain"},
        {"Plain", "Derived", "Base"},  // a base finds the derived component first
        {"Base", "Derived"},
        {"Marked", "MarkedFirst", "Base"},
        {"MarkedFirst", "Marked"},
        {"TestRecorder", "Plain", "Marked"},
    };
    for (int round = 0; round < 2; ++round) {  // the second round reads what the first learnt
        for (size_t i = 0; i < cases.size(); ++i) {
            eng::GameObject* o = world.createObject("O" + std::to_string(i));
            for (const std::string& name : cases[i]) ASSERT_NE(o->addComponent(name), nullptr) << name;
            const std::string what = "case " + std::to_string(i) + " round " + std::to_string(round);
            expectSameAsCast<Base, Derived, Marker, Plain, Unrelated, MarkedFirst, eng::Component,
                             eng::Behaviour, tbtest::TestRecorder, const Base>(*o, what);
        }
    }
    eng::GameObject* o = world.createObject("Order");
    o->addComponent("Plain");
    auto* derived = o->addComponent<Derived>();
    o->addComponent("Base");
    EXPECT_EQ(o->getComponent<Base>(), derived);
    auto* marked = o->addComponent<MarkedFirst>();
    EXPECT_EQ(o->getComponent<Marker>(), static_cast<Marker*>(marked));
    EXPECT_EQ(o->getComponent<Marker>()->mark, 7);
}

// A cast that counts how often it is asked.
int castsAsked = 0;
template <class T>
void* countedCast(eng::Component* c) {
    ++castsAsked;
    return dynamic_cast<T*>(c);
}

TEST(ComponentCast, EachSlotIsLearntOnceAndQueriesPastTheTableStillAnswer) {
    struct Case {
        const char* what;
        uint32_t query;
        int asked;  // casts asked over three lookups on each of two components
    };
    for (const Case& k :
         {Case{"in the table", 3, 1}, Case{"past the table", eng::ComponentCasts::kSlots + 2, 6}}) {
        eng::ComponentCasts casts;
        Marked a, b;  // two of one class, at different places
        castsAsked = 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(casts.find(k.query, &a, &countedCast<Marker>), static_cast<Marker*>(&a)) << k.what;
            EXPECT_EQ(casts.find(k.query, &b, &countedCast<Marker>), static_cast<Marker*>(&b)) << k.what;
        }
        EXPECT_EQ(castsAsked, k.asked) << k.what;

        eng::ComponentCasts misses;
        castsAsked = 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(misses.find(k.query, &a, &countedCast<Base>), nullptr) << k.what;
            EXPECT_EQ(misses.find(k.query, &b, &countedCast<Base>), nullptr) << k.what;
        }
        EXPECT_EQ(castsAsked, k.asked) << k.what;
    }
}

TEST(ComponentCast, NothingIsLearntFromAComponentBeingDestroyed) {
    registerCastClasses();
    Watcher::destroyed = Watcher::seenAsWatched = 0;
    eng::World world(tbtest::services());
    eng::GameObject* first = world.createObject("First");
    first->addComponent<Watched>();
    world.destroy(first);
    world.runFrame();
    ASSERT_EQ(Watcher::destroyed, 1);
    EXPECT_EQ(Watcher::seenAsWatched, 0) << "in its base's destructor it is no longer a Watched";

    eng::GameObject* second = world.createObject("Second");
    auto* watched = second->addComponent<Watched>();
    EXPECT_EQ(second->getComponent<Watched>(), watched);
    EXPECT_EQ(eng::componentAs<Watched>(watched), watched);
}

}  // namespace
