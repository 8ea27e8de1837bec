// Scene bases (what several scenes share) and prefab uses added to a running scene.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world_internal.h"
#include "engine/widgets/widgets.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::GameObject;
using eng::World;

// Each test writes its files first and then calls open(), after which it uses `world` and `lib`.
// Keep that order when adding a test.
struct SceneBase : ::testing::Test, tbtest::ContentWorld {
    // For scenes that must be refused. If one loads after all, the failure is recorded here and
    // the test carries on with whatever `error` holds.
    std::string loadError(const std::string& name) {
        std::string error;
        EXPECT_FALSE(world->loadSceneNow(name, error));
        return error;
    }
};

TEST_F(SceneBase, BaseObjectsComeFirstAndOverridesReachThemByPath) {
    content.write(
        "prefabs/panel.json",
        R"({"name": "Panel", "children": [{"name": "Label", "components": [{"type": "Text", "text": "p"}]}]})");
    content.write("bases/common.json", R"({"objects": [{"name": "Shared"}, {"prefab": "panel"}]})");
    // The bases form a chain, Level to level to common. The deepest one contributes its objects
    // first, which gives Shared and Panel, then Tracker, then Own.
    content.write("bases/level.json", R"({"base": "common", "objects": [{"name": "Tracker"}]})");
    // The overrides reach through both bases, and "Panel/Label" also goes into a prefab that the
    // deepest one uses. "Text.text" names a component and its field, while "active" belongs to the
    // object itself.
    content.write("Level.json", R"({"base": "level", "objects": [{"name": "Own"}],
        "overrides": {"Panel/Label": {"Text.text": "changed"}, "Shared": {"active": false}}})");
    open();
    std::string error;
    ASSERT_TRUE(world->loadSceneNow("Level", error)) << error;
    std::vector<std::string> names;
    for (GameObject* r : world->roots()) names.push_back(r->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Shared", "Panel", "Tracker", "Own"}));
    EXPECT_EQ(world->find("Label")->getComponent<eng::Text>()->text, "changed");
    // Root 0 is Shared, as the order of names above has just shown.
    EXPECT_FALSE(world->roots()[0]->activeSelf());
    EXPECT_EQ(lib->sceneNames(), (std::vector<std::string>{"Level"})) << "bases are not scenes";
}

TEST_F(SceneBase, BadBasesAreRefusedWithTheFile) {
    // The scene only enters the loop; the base is what names itself. That is why the message must
    // carry bases/loop.json and not Loop.json.
    content.write("bases/loop.json", R"({"base": "loop", "objects": []})");
    content.write("Loop.json", R"({"base": "loop", "objects": []})");
    content.write("Missing.json", R"({"base": "nowhere", "objects": []})");
    // "A" exists but has no child "B", so the path fails at its second step.
    content.write("BadPath.json", R"({"objects": [{"name": "A"}], "overrides": {"A/B": {"active": false}}})");
    content.write("BadKey.json", R"({"objects": [], "object": []})");
    open();
    EXPECT_NE(loadError("Loop").find("bases/loop.json: base: scene base \"loop\" uses itself"),
              std::string::npos);
    EXPECT_NE(loadError("Missing").find("no scene base file bases/nowhere.json"), std::string::npos);
    EXPECT_NE(loadError("BadPath").find("the scene has no object at this path"), std::string::npos);
    EXPECT_NE(loadError("BadKey").find("object: unknown scene key"), std::string::npos);
}

TEST_F(SceneBase, PrefabAddedToARunningSceneSeesTheScenesObjects) {
    // The target lies outside the prefab, so it can be found only among the objects already in the
    // running scene.
    content.write(
        "prefabs/pointer.json",
        R"({"name": "Pointer", "components": [{"type": "TestRecorder", "target": "Anchor/Inner"}]})");
    content.write("prefabs/broken.json",
                  R"({"name": "Broken", "components": [{"type": "TestRecorder", "target": "Nobody"}]})");
    content.write("Room.json", R"({"objects": [{"name": "Anchor", "children": [{"name": "Inner"}]}]})");
    open();
    std::string error;
    ASSERT_TRUE(world->loadSceneNow("Room", error)) << error;
    std::vector<GameObject*> created;
    ASSERT_TRUE(lib->buildPrefab(*world, "pointer", created, error)) << error;
    ASSERT_EQ(created.size(), 1u);
    // Waking is a separate step after buildPrefab, and it takes the list that the build filled.
    eng::internals(*world).wakeObjects(created);
    auto* rec = created[0]->getComponent<tbtest::TestRecorder>();
    EXPECT_EQ(rec->target.get(), world->find("Inner"));

    // Counted after the good prefab has been added, so the number covers Room's objects and the
    // Pointer.
    const size_t before = world->objects().size();
    EXPECT_FALSE(lib->buildPrefab(*world, "broken", created, error));
    EXPECT_NE(error.find("no object named \"Nobody\""), std::string::npos) << error;
    // The count is compared after a frame, so objects whose removal waits for the frame to run do
    // not count as left behind.
    world->runFrame();
    EXPECT_EQ(world->objects().size(), before) << "a refused prefab leaves nothing behind";
    // A prefab name may not be a path, so this is refused as a name.
    EXPECT_FALSE(lib->buildPrefab(*world, "../etc", created, error));
}

}  // namespace
