// Trigger contacts through the Bullet backend: enter / stay / exit go to behaviours
// on both objects with the other collider, after the physics steps of the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "engine/backends/bullet/bullet_physics.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::Collider;
using eng::GameObject;
using eng::World;
using Lines = std::vector<std::string>;
using tbtest::TestRecorder;

// Mouth is a trigger sphere of radius 1 at z 1, a child of Shark; Fish is a solid sphere of radius
// 0.5 waiting at z 20. They touch once their centres are less than 1.5 apart, which on the z axis
// means a fish between z -0.5 and 2.5.
struct Triggers : ::testing::Test {
    World world{[] {
        auto s = tbtest::services();
        s.add(std::make_unique<eng::PhysicsWorld>(eng::makeBulletPhysics()));
        return s;
    }()};
    GameObject* shark = nullptr;
    GameObject* mouth = nullptr;
    GameObject* fish = nullptr;
    TestRecorder* mouthRec = nullptr;
    TestRecorder* fishRec = nullptr;

    // The two frames at the end let both objects join the world while they are far apart, so a
    // test starts with no contact and makes one by moving the fish.
    void SetUp() override {
        tbtest::quiet(world);
        shark = world.createObject("Shark");
        shark->setTag("Player");
        mouth = world.createObject("Mouth", shark);
        mouth->setLocalPosition({0, 0, 1});
        mouthRec = mouth->addComponent<TestRecorder>();
        auto* trigger = mouth->addComponent<Collider>();
        trigger->isTrigger = true;
        trigger->radius = 1.0f;
        fish = world.createObject("Fish");
        fish->setTag("Fishes");
        fish->setPosition({0, 0, 20});
        fishRec = fish->addComponent<TestRecorder>();
        fish->addComponent<Collider>();  // solid sphere of radius 0.5
        // Stay lines would come once per step and make the line counts depend on timing. The flag
        // silences the log alone: the onStay callback still runs.
        mouthRec->logTriggerStay = fishRec->logTriggerStay = false;
        world.runFrame();
        world.runFrame();
    }
    // Lines about contacts only.
    Lines contacts() {
        // The log is never cleared here, so the result holds all contacts since the world began,
        // in the order they were logged. Counts expected later in a test therefore include the
        // earlier ones.
        Lines out;
        for (const auto& l : world.log().lines())
            if (l.find(" enter ") != std::string::npos || l.find(" exit ") != std::string::npos ||
                l.find(" stay ") != std::string::npos)
                out.emplace_back(l);
        return out;
    }
    // Which side hears first is not fixed; compare without order.
    static Lines sorted(Lines lines) {
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame();
    }
};

TEST_F(Triggers, EnterStayExitReachBothSidesWithTheOtherCollider) {
    // The fish is handed Mouth's collider, whose own object is not the tagged one; the tag is
    // found by going up to the root, Shark.
    std::string rootTagSeenByFish;
    fishRec->onEnter = [&](TestRecorder&, Collider& other) {
        rootTagSeenByFish = other.gameObject().root().tag();
    };
    int mouthStays = 0;
    mouthRec->onStay = [&](TestRecorder&, Collider& other) {
        EXPECT_EQ(&other.gameObject(), fish);
        ++mouthStays;
    };
    EXPECT_TRUE(contacts().empty());
    fish->setPosition({0, 0, 1.5f});
    frames(6);  // 0.1 s: 5 steps
    EXPECT_EQ(sorted(contacts()), (Lines{"Fish enter Mouth", "Mouth enter Fish"}));
    EXPECT_EQ(rootTagSeenByFish, "Player");
    // Of the 5 steps the first reports the enter and the other 4 report a stay.
    EXPECT_EQ(mouthStays, 4);
    fish->setPosition({0, 0, 10});
    frames(2);
    EXPECT_EQ(sorted(contacts()),
              (Lines{"Fish enter Mouth", "Fish exit Mouth", "Mouth enter Fish", "Mouth exit Fish"}));
    // The unsorted log is used on purpose: entries 0 and 1 must be the enters, so entry 2 has to
    // be the first exit.
    EXPECT_NE(contacts()[2].find("exit"), std::string::npos) << "exits come after the enters";
    // Staying apart must not repeat the exit, so the count remains at 4.
    frames(10);
    EXPECT_EQ(contacts().size(), 4u);
}

TEST_F(Triggers, ReportsComeAfterStartAndBeforeTheFramesTicks) {
    GameObject* late = world.createObject("Late");
    // This is the very centre of Mouth, so the two overlap from the first step that knows the new
    // collider.
    late->setPosition({0, 0, 1});
    late->addComponent<TestRecorder>()->logTriggerStay = false;
    late->addComponent<Collider>();
    // Late's lines are looked up only from here on, since Mouth has already logged updates during
    // SetUp.
    const size_t before = world.log().lines().size();
    frames(2);  // the first frame has no step (1/60 s < 0.02 s)
    const Lines got = tbtest::linesFrom(world, before);
    // Gives the position of the first such line, or got.size() when there is none. The two
    // ASSERT_LT checks rule out a missing line before positions are compared.
    const auto at = [&](const std::string& l) { return std::find(got.begin(), got.end(), l) - got.begin(); };
    ASSERT_LT(at("Late enter Mouth"), static_cast<long>(got.size()));
    ASSERT_LT(at("Mouth enter Late"), static_cast<long>(got.size()));
    EXPECT_LT(at("Late start"), at("Late enter Mouth"));
    EXPECT_LT(at("Late start"), at("Mouth enter Late"));
    EXPECT_LT(at("Late enter Mouth"), at("Late update"));
    EXPECT_LT(at("Mouth enter Late"), at("Mouth update"));
}

TEST_F(Triggers, CallbacksMayUseThePhysicsWorldAndSwitchCollidersOff) {
    // Reports are not delivered from inside the backend: a ray cast and switching the
    // other side off are safe here.
    bool rayHit = false;
    // The ray runs along the z axis through Mouth and Fish, both centred at z 1. Fish is then
    // switched off while its own enter may still be waiting, and that report must arrive all the
    // same, with no exit after it.
    mouthRec->onEnter = [&](TestRecorder& self, Collider& other) {
        rayHit = eng::physics(self.world()).raycast({0, 0, -5}, {0, 0, 1}, 20.0f).has_value();
        other.gameObject().setActive(false);
    };
    fish->setPosition({0, 0, 1});
    frames(3);
    EXPECT_TRUE(rayHit);
    EXPECT_EQ(sorted(contacts()), (Lines{"Fish enter Mouth", "Mouth enter Fish"}))
        << "the fish still hears of it";
    EXPECT_FALSE(fish->activeSelf());
}

// One enter adds two lines, one from each side, so the total goes 2, 4, 6 with each new contact
// and stands still whenever a collider leaves by being switched off or destroyed.
TEST_F(Triggers, SwitchedOffColliderLeavesWithoutAReportAndEntersAgainWhenBack) {
    fish->setPosition({0, 0, 1});
    frames(3);
    ASSERT_EQ(contacts().size(), 2u);
    EXPECT_EQ(sorted(contacts()), (Lines{"Fish enter Mouth", "Mouth enter Fish"}));
    fish->getComponent<Collider>()->setEnabled(false);
    frames(3);
    EXPECT_EQ(contacts().size(), 2u) << "no exit for a collider switched off";
    fish->getComponent<Collider>()->setEnabled(true);
    frames(3);
    EXPECT_EQ(sorted(contacts()),
              (Lines{"Fish enter Mouth", "Fish enter Mouth", "Mouth enter Fish", "Mouth enter Fish"}));
    // Mouth itself is not touched: switching off the parent must take the child's collider out as
    // well.
    shark->setActive(false);  // the trigger's parent
    frames(3);
    EXPECT_EQ(contacts().size(), 4u);
    shark->setActive(true);
    frames(3);
    EXPECT_EQ(contacts().size(), 6u) << "back in contact";
    // The pointer to the fish must not be used after this.
    world.destroy(fish);
    frames(3);
    EXPECT_EQ(contacts().size(), 6u) << "a freed collider leaves without a report";
}

TEST_F(Triggers, TwoSolidCollidersMakeNoContact) {
    GameObject* rock = world.createObject("Rock");
    // Same place as the fish, so the two solid spheres overlap fully. The rock's recorder keeps
    // its stay logging, so a stay would show up too.
    rock->setPosition({0, 0, 20});
    rock->addComponent<TestRecorder>();
    rock->addComponent<Collider>();
    frames(5);
    EXPECT_TRUE(contacts().empty());
}

// The collider is added first here, unlike in SetUp, so finding the behaviours to tell must not
// depend on the order of the components.
TEST_F(Triggers, BehaviourAddedAfterItsColliderHearsContacts) {
    GameObject* eel = world.createObject("Eel");
    eel->setPosition({0, 0, 20});
    eel->addComponent<Collider>();
    eel->addComponent<TestRecorder>()->logTriggerStay = false;
    frames(2);
    eel->setPosition({0, 0, 1.5f});
    frames(3);
    EXPECT_EQ(sorted(contacts()), (Lines{"Eel enter Mouth", "Mouth enter Eel"}));
}

TEST_F(Triggers, RebuiltCollidersKeepTheirRegistrationOrderWhateverOrderTheyWereEditedIn) {
    // Contacts are reported in body order, and a rebuild makes a new body: colliders
    // edited together must be rebuilt in the order they joined, not in the order of edits.
    auto addFish = [&](const char* name) {
        GameObject* o = world.createObject(name);
        o->setPosition({0, 0, 30});
        o->addComponent<Collider>();
        return o;
    };
    GameObject* first = addFish("First");
    GameObject* second = addFish("Second");
    frames(2);
    // Edited in reverse order and put in the same spot, both start touching Mouth in the same
    // step, so only the order of their bodies decides who is reported first.
    for (GameObject* o : {second, first}) {
        o->setPosition({0, 0, 1.5f});
        o->getComponent<Collider>()->radius = 0.6f;
    }
    frames(3);
    Lines heard;
    // First and Second have no recorder, so Mouth's side is the one that shows the order; the log
    // is read unsorted for the same reason.
    for (const auto& l : contacts())
        if (l.rfind("Mouth enter", 0) == 0) heard.push_back(l);
    EXPECT_EQ(heard, (Lines{"Mouth enter First", "Mouth enter Second"}));
}

// Moves and shape edits made between two physics steps, in any mix, reach the next step.
struct EditCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // Takes the fixture as an argument because the table of cases is not tied to any one fixture
    // object.
    std::function<void(Triggers&)> act;
    Lines contacts;  // sorted, after the act and three more frames
};

// SetUp of Triggers runs for each case, so every edit starts from a fresh world with the fish at z
// 20.
class TriggerEdits : public Triggers, public ::testing::WithParamInterface<EditCase> {};

TEST_P(TriggerEdits, NextStepSeesThem) {
    GetParam().act(*this);
    frames(3);
    EXPECT_EQ(sorted(contacts()), GetParam().contacts);
}

const Lines kEntered{"Fish enter Mouth", "Mouth enter Fish"};
// A collider that is rebuilt while touching enters anew without an exit in between, hence two
// enters per side and no exit line.
const Lines kEnteredTwice{"Fish enter Mouth", "Fish enter Mouth", "Mouth enter Fish", "Mouth enter Fish"};

Collider& fishBody(Triggers& t) { return *t.fish->getComponent<Collider>(); }

INSTANTIATE_TEST_SUITE_P(
    Triggers, TriggerEdits,
    ::testing::Values(
        // 2.2 apart: the radii (1 and 0.5) do not reach, 1 and 1.5 do.
        EditCase{"GrownAfterAMove",
                 [](Triggers& scene) {
                     scene.fish->setPosition({0, 0, 3.2f});
                     fishBody(scene).radius = 1.5f;
                 },
                 kEntered},
        EditCase{"GrownThenMoved",
                 [](Triggers& scene) {
                     fishBody(scene).radius = 1.5f;
                     scene.fish->setPosition({0, 0, 3.2f});
                 },
                 kEntered},
        // A ray brings the backend up to date; a move after it must still be pushed.
        EditCase{"MovedAgainAfterARay",
                 [](Triggers& scene) {
                     scene.fish->setPosition({0, 0, 3.2f});
                     // The ray comes in from the side at z 3.2, so it hits only if the fish's move
                     // there has already reached the backend.
                     EXPECT_FALSE(eng::physics(scene.world).raycast({5, 0, 3.2f}, {-1, 0, 0}, 20.0f, false) ==
                                  std::nullopt);
                     // Now 1.0 apart, within the reach of 1.5 without any growth.
                     scene.fish->setPosition({0, 0, 2.0f});
                 },
                 kEntered},
        EditCase{"GrownAfterARayAndAMove",
                 [](Triggers& scene) {
                     scene.fish->setPosition({0, 0, 3.2f});
                     // Cast for its side effect: the move is taken up by the ray, and the growth
                     // after it must still reach the next step.
                     eng::physics(scene.world).raycast({5, 0, 3.2f}, {-1, 0, 0}, 20.0f, false);
                     fishBody(scene).radius = 1.5f;
                 },
                 kEntered},
        // Set and set back before a step: the body is as it was, so nothing enters again.
        EditCase{"SetBackWhileTouching",
                 [](Triggers& scene) {
                     scene.fish->setPosition({0, 0, 2.0f});
                     scene.frames(3);
                     // No frame runs between the two assignments, so the step finds the radius it
                     // already had.
                     fishBody(scene).radius = 0.7f;
                     fishBody(scene).radius = 0.5f;
                 },
                 kEntered},
        EditCase{"ChangedWhileTouching",
                 [](Triggers& scene) {
                     scene.fish->setPosition({0, 0, 2.0f});
                     scene.frames(3);
                     // The spheres touch before and after the change, so the second enter comes
                     // from the rebuilt body and not from a new approach.
                     fishBody(scene).radius = 0.6f;
                 },
                 kEnteredTwice},
        // Through the registry, as scene files and scripts set fields.
        EditCase{"GrownThroughItsRegisteredField",
                 [](Triggers& scene) {
                     scene.fish->setPosition({0, 0, 3.2f});
                     // Setting a field needs a resolver for references to objects and clips. A
                     // radius is a plain number, so this one may refuse whatever it is asked.
                     struct NoObjects : eng::RefResolver {
                         GameObject* resolve(const std::string&, GameObject&, std::string& error) override {
                             error = "no objects here";
                             return nullptr;
                         }
                         bool clipLength(const std::string&, float&) override { return false; }
                     } refs;
                     Collider& body = fishBody(scene);
                     // The write must mark the shape as changed just as a direct assignment does;
                     // otherwise the body would keep radius 0.5 and never reach Mouth at 2.2.
                     body.classInfo().field("radius")->set(body, 1.5, refs);
                 },
                 kEntered}),
    [](const ::testing::TestParamInfo<EditCase>& which) { return std::string(which.param.name); });

}  // namespace
