// Loading scenes: objects that survive a switch, failed switches that keep the old
// scene, prefabs with overrides and the reference forms of scene files.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/widgets/widgets.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::GameObject;
using eng::World;
using tbtest::TestRecorder;

// Checks scene loading end to end against a real World: a test writes JSON scenes and prefabs
// through content, calls open(), loads a scene and then compares the live object tree, object
// references and log with what the JSON described. Two routes are exercised: loadSceneNow, used by
// load(), switches before it returns, while loadScene only asks for a switch that runFrame carries
// out. The content is written before open() in each test. The ASSERT inside load() leaves just
// that helper, so a test goes on after a failed load with the scene it had.
struct SceneLoad : ::testing::Test, tbtest::ContentWorld {
    void load(const std::string& name) {
        std::string error;
        ASSERT_TRUE(world->loadSceneNow(name, error)) << error;
    }
};

TEST_F(SceneLoad, SurvivorsKeepTheirChildrenAndComponentsTheRestIsFreed) {
    content.write("First.json", R"({"objects": [
        {"name": "Keeper", "survivesSceneLoad": true, "components": [{"type": "TestRecorder", "counter": 7}],
         "children": [{"name": "Pocket", "components": [{"type": "Text", "text": "kept"}]}]},
        {"name": "Local", "components": [{"type": "TestRecorder"}]},
        {"name": "Code made later"}
    ]})");
    content.write("Second.json",
                  R"({"objects": [{"name": "Fresh", "components": [{"type": "TestRecorder"}]}]})");
    open();
    load("First");
    // Objects made by code have no scene file behind them, so the flag set here is what carries
    // this one over the switch.
    GameObject* code = world->createObject("ByCode");
    code->setSurvivesSceneLoad(true);
    GameObject* codeChild = world->createObject("ByCodeChild", code);
    codeChild->setSurvivesSceneLoad(true);  // a child's flag is its root's
    // Both references are taken before the switch, because afterwards they must tell a destroyed
    // object from a surviving one: local turns false and keeper still resolves.
    eng::ObjectRef local = world->find("Local");
    eng::ObjectRef keeper = world->find("Keeper");
    world->runFrame();
    // Marks the end of the log so far, so the order checks below don't match lines from the first
    // scene's own start.
    const size_t before = world->log().lines().size();

    world->loadScene("Second");
    EXPECT_EQ(world->loadedSceneName(), "First") << "takes effect at the end of the frame";
    world->runFrame();
    EXPECT_EQ(world->loadedSceneName(), "Second");
    EXPECT_FALSE(local);
    ASSERT_TRUE(keeper);
    EXPECT_EQ(keeper->getComponent<TestRecorder>()->counter, 7);
    ASSERT_NE(keeper->findChild("Pocket"), nullptr);
    EXPECT_EQ(keeper->findChild("Pocket")->getComponent<eng::Text>()->text, "kept");
    EXPECT_NE(world->find("ByCodeChild"), nullptr);
    EXPECT_EQ(world->find("Code made later"), nullptr);
    // The three roots are Keeper, ByCode and Fresh. Pocket and ByCodeChild came along too, but as
    // children they don't count here.
    EXPECT_EQ(world->roots().size(), 3u);
    // The old scene's objects leave before the new ones wake; the keeper goes on ticking.
    const auto lines = tbtest::linesFrom(*world, before);
    // Gives the index of the first matching line, or lines.size() when there is none. A missing
    // "Local onDestroy" therefore fails the comparison below, since no index is larger than the
    // size.
    const auto at = [&](const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) - lines.begin();
    };
    EXPECT_LT(at("Local onDestroy"), at("Fresh awake"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Keeper onDisable"), 0);
    world->runFrame();
    EXPECT_EQ(tbtest::linesFrom(*world, before).back(), "Fresh update");
}

TEST_F(SceneLoad, FailedSwitchKeepsTheOldSceneRunning) {
    content.write("Good.json",
                  R"({"objects": [{"name": "Stay", "components": [{"type": "TestRecorder"}]}]})");
    content.write("Broken.json", R"({"objects": [{"name": "X", "components": [{"type": "NoSuchClass"}]}]})");
    open();
    load("Good");
    eng::ObjectRef stay = world->find("Stay");
    // Three ways to fail: a scene with an unknown component type, a scene without a file, and a
    // name with a path in it. Each round starts from the state the previous failure left, so it
    // also shows that failures don't add up.
    for (const std::string bad : {"Broken", "Missing", "../Good"}) {
        world->loadScene(bad);
        world->runFrame();
        EXPECT_EQ(world->loadedSceneName(), "Good") << bad;
        EXPECT_TRUE(stay) << bad;
        EXPECT_FALSE(world->sceneError().empty()) << bad;
        EXPECT_EQ(world->objects().size(), 1u) << bad << ": nothing of the bad scene is left";
    }
    // The loop ended with "../Good", so the error is about that name. Good.json does exist, which
    // shows the name itself is refused.
    EXPECT_NE(world->sceneError().find("not a scene name"), std::string::npos) << world->sceneError();
    std::string error;
    // The immediate route reports failure by its return value and must spare the old scene as
    // well.
    EXPECT_FALSE(world->loadSceneNow("Broken", error));
    EXPECT_TRUE(stay);
    load("Good");
    EXPECT_TRUE(world->sceneError().empty()) << "a good load clears the last error";
    EXPECT_FALSE(stay) << "loading the same scene again replaces its objects";
}

TEST_F(SceneLoad, PrefabsWithOverridesAndNestedPrefabs) {
    content.write("prefabs/fin.json", R"({"name": "Fin", "components": [{"type": "Text", "text": "fin"}]})");
    // The target path starts at the prefab's root, so two uses of this prefab must each resolve it
    // to their own Tail. The nested fin below has its own, inner root.
    content.write("prefabs/fish.json", R"({"name": "Fish", "tag": "Fishes", "position": [1, 2, 3],
        "components": [{"type": "TestRecorder", "counter": 1, "target": "^/Body/Tail"}],
        "children": [{"name": "Body", "children": [
            {"name": "Tail", "components": [{"type": "Text", "text": "tail"}]},
            {"prefab": "fin", "components": [{"type": "TestRecorder", "target": "^"}]}]}]})");
    // Keys under "overrides" are paths from the prefab root, with the empty key meaning the root
    // itself. Inside them "TestRecorder.counter" names a component's field, while "active" belongs
    // to the object.
    content.write("Pond.json", R"({"objects": [
        {"prefab": "fish"},
        {"prefab": "fish", "name": "Big Fish", "position": [0, 0, 9],
         "overrides": {"": {"TestRecorder.counter": 5},
                       "Body/Tail": {"active": false, "Text.text": "big tail"}},
         "children": [{"name": "Extra"}]}
    ]})");
    open();
    load("Pond");
    const auto roots = world->roots();
    ASSERT_EQ(roots.size(), 2u);
    GameObject& plain = *roots[0];
    GameObject& big = *roots[1];
    EXPECT_EQ(plain.name(), "Fish");
    EXPECT_EQ(plain.tag(), "Fishes");
    EXPECT_EQ(plain.position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(plain.getComponent<TestRecorder>()->counter, 1);
    EXPECT_EQ(plain.getComponent<TestRecorder>()->target.get(), plain.findPath("Body/Tail"))
        << "^/ is the prefab root of its own use";
    EXPECT_EQ(big.name(), "Big Fish");
    EXPECT_EQ(big.position(), glm::vec3(0, 0, 9));
    EXPECT_EQ(big.getComponent<TestRecorder>()->counter, 5);
    EXPECT_EQ(big.getComponent<TestRecorder>()->target.get(), big.findPath("Body/Tail"));
    EXPECT_FALSE(big.findPath("Body/Tail")->activeSelf());
    EXPECT_EQ(big.findPath("Body/Tail")->getComponent<eng::Text>()->text, "big tail");
    EXPECT_EQ(plain.findPath("Body/Tail")->getComponent<eng::Text>()->text, "tail")
        << "the other use is untouched";
    EXPECT_NE(big.findChild("Extra"), nullptr);
    // Fin was named by the nested prefab file, and its parent Body by the outer one, so this path
    // crosses both levels. Its recorder was added where fin is used, next to the Text from fin's
    // own file.
    GameObject* fin = big.findPath("Body/Fin");
    ASSERT_NE(fin, nullptr);
    EXPECT_EQ(fin->getComponent<eng::Text>()->text, "fin");
    EXPECT_EQ(fin->getComponent<TestRecorder>()->target.get(), fin)
        << "inside the nested prefab ^ is its root";
}

TEST_F(SceneLoad, ReferenceForms) {
    // Two roots share the name Hub, and only the first has children, so a lookup that picked the
    // second would give a wrong object or none.
    content.write("Refs.json", R"({"objects": [
        {"name": "Hub", "children": [
            {"name": "Left", "components": [{"type": "TestRecorder",
                "target": "../Right", "targets": [".", "./Leaf", "..", "Hub/Right", "^/Hub", null, ""]}],
             "children": [{"name": "Leaf"}]},
            {"name": "Right"}]},
        {"name": "Hub"}
    ]})");
    open();
    load("Refs");
    GameObject* hub = world->roots()[0];
    GameObject* left = hub->findChild("Left");
    auto* rec = left->getComponent<TestRecorder>();
    EXPECT_EQ(rec->target.get(), hub->findChild("Right"));
    std::vector<GameObject*> got;
    for (const auto& r : rec->targets) got.push_back(r.get());
    // In order: "." is Left itself, "./Leaf" its child, ".." its parent, "Hub/Right" a path from a
    // root, and "^/Hub" the first Hub again. Both null and the empty string give an empty
    // reference that still takes up its place in the list.
    EXPECT_EQ(got, (std::vector<GameObject*>{left, left->findChild("Leaf"), hub, hub->findChild("Right"), hub,
                                             nullptr, nullptr}))
        << "plain names and ^/ outside a prefab take the scene's first object of that name";
}

}  // namespace
