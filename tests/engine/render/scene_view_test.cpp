// What a frame shows, worked out without GL: which camera, what is culled, the detail
// of each part, the translucent order, the light under water, and that looking
// changes nothing.
#include <gtest/gtest.h>

#include <map>

#include "app/state_dump.h"
#include "engine/animation/animation.h"
#include "engine/render/frame_digest.h"
#include "engine/render/model.h"
#include "engine/render/model_join.h"
#include "engine/render/scene_components.h"
#include "engine/render/scene_view.h"
#include "engine/render/transform_history.h"
#include "tests/engine/engine_test_support.h"

namespace {

// Builds small worlds of cameras and named models, turns them into a SceneView and checks the
// lists and values in it; nothing is drawn. A test places objects, calls build() and reads the
// result, often moving something and building again into the same view, so a build must replace
// what the last one left. Draw items lead back to object names through the view's owners, which is
// how the tests tell who was drawn. The last test leaves the view aside and checks how
// TransformHistory blends recorded poses.
struct SceneViewTest : ::testing::Test {
    eng::World world{tbtest::services()};
    eng::SceneView view;
    void SetUp() override { tbtest::quiet(world); }

    // The camera is never turned, so all tests look along +Z, and depth alone decides between
    // several cameras.
    eng::Camera* camera(const std::string& name, glm::vec3 at, int depth) {
        eng::GameObject* o = world.createObject(name);
        o->setPosition(at);
        auto* c = o->addComponent<eng::Camera>();
        c->depth = depth;
        return c;
    }
    // The shape is a model name from the library. Alpha is set on the renderer's colour: 0 hides
    // the object, and a value between 0 and 1 moves an otherwise solid model to the translucent
    // list.
    eng::GameObject* thing(const std::string& name, const std::string& shape, glm::vec3 at,
                           float alpha = 1.0f) {
        eng::GameObject* o = world.createObject(name);
        o->setPosition(at);
        auto* r = o->addComponent<eng::Renderer>();
        r->shape = shape;
        r->color.a = alpha;
        return o;
    }
    // Names come in the order of the view's owners, so comparing them checks the order as well as
    // the choice.
    std::vector<std::string> drawnNames() const {
        std::vector<std::string> out;
        for (eng::ObjectId id : view.owners) out.push_back(world.objectAt(id)->name());
        return out;
    }
    // No history is given, so objects are seen where the test has just put them, without a tick
    // having to run.
    void build() { eng::buildSceneView(world, nullptr, 1.0f, {800, 480}, view); }
};

TEST_F(SceneViewTest, SeenFromTheLowestDepthActiveCamera) {
    camera("HudCamera", {0, 0, 0}, 1);
    eng::Camera* main = camera("Main Camera", {0, -25, -12}, 0);
    // Has the lowest depth of the three, so it would win if inactive objects were not passed over.
    eng::Camera* off = camera("Second Camera", {5, 5, 5}, -1);
    off->gameObject().setActive(false);
    build();
    ASSERT_TRUE(view.hasCamera);
    EXPECT_EQ(view.eye, main->gameObject().position());

    // Here only the component is switched off while its object stays active; that must rule the
    // camera out just the same.
    main->setEnabled(false);
    build();
    EXPECT_EQ(view.eye, glm::vec3(0.0f)) << "the HUD camera is all that is left";
}

TEST_F(SceneViewTest, CullsWhatIsOutsideTheViewAndHidesClearColours) {
    camera("Cam", {0, 0, 0}, 0);  // looks along +Z
    thing("Ahead", "player_shark", {0, 0, 20});
    thing("Behind", "player_shark", {0, 0, -20});
    thing("FarLeft", "fish", {-200, 0, 20});
    thing("Invisible", "rock", {0, 0, 30}, 0.0f);
    // Kept only if the whole bounding sphere is tested against the view and not just its centre.
    thing("EdgeOfView", "rock", {21, 0, 20});  // centre just outside the view, body inside
    build();
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"Ahead", "EdgeOfView"}));
    // Counts Behind and FarLeft. Invisible is left out for its clear colour and is not counted as
    // culled.
    EXPECT_EQ(view.objectsCulled, 2);
}

// Seabed and water squares far off are drawn coarser: from over (or under) the corner,
// looking along the field, the square by the eye is drawn in full, each row further on
// no finer than the one before, and some coarser than full; a larger picture never asks
// for less detail. Water squares behind the eye are not drawn.
TEST_F(SceneViewTest, FarSeabedAndWaterSquaresAreDrawnCoarser) {
    thing("Sea", "water_surface", {0, 0, 0});
    thing("Floor", "seabed", {0, -97, 0});
    eng::Camera* cam = camera("Cam", {}, 0);  // looks along +Z
    struct Case {
        const char* name;
        float eyeHeight, field;  // the field's side: 4 squares
        bool water;
    };
    for (const Case& c : {Case{"seabed", -80.0f, 320.0f, false}, Case{"water", -10.0f, 400.0f, true}}) {
        SCOPED_TRACE(c.name);
        const float square = c.field / 4.0f;
        cam->gameObject().setPosition(
            {-0.5f * c.field + 0.5f * square, c.eyeHeight, -0.5f * c.field + 10.0f});
        std::map<int, eng::Detail> small;  // by square
        for (const glm::ivec2 size : {glm::ivec2(800, 480), glm::ivec2(1600, 960)}) {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
            eng::buildSceneView(world, nullptr, 1.0f, size, view);
            std::map<int, eng::Detail> byRow, bySquare;  // the finest in each row
            for (const eng::DrawItem& d : c.water ? view.translucent : view.opaque) {
                if (c.water ? d.mesh != eng::MeshKind::Water : !eng::isSeabed(d.mesh)) continue;
                const glm::vec3 at(d.transform * glm::vec4(eng::meshBox(d.mesh).centre, 1.0f));
                const int row = static_cast<int>(std::floor((at.z + 0.5f * c.field) / square));
                const int column = static_cast<int>(std::floor((at.x + 0.5f * c.field) / square));
                bySquare[row * 4 + column] = d.detail;
                if (!byRow.count(row) || d.detail < byRow[row]) byRow[row] = d.detail;
            }
            ASSERT_TRUE(bySquare.count(0));
            EXPECT_EQ(bySquare.at(0), eng::Detail::Full) << "the square by the eye";
            ASSERT_GE(byRow.size(), 3u);
            for (auto it = std::next(byRow.begin()); it != byRow.end(); ++it)
                EXPECT_GE(it->second, std::prev(it)->second) << "row " << it->first;
            EXPECT_TRUE(!c.water || bySquare.size() < 16u) << "squares out of view are not drawn";
            if (small.empty()) {
                EXPECT_GT(byRow.rbegin()->second, eng::Detail::Full) << "the far rows are coarser";
                small = bySquare;
                continue;
            }
            for (const auto& [at, detail] : small) {
                if (!bySquare.count(at)) continue;
                EXPECT_LE(bySquare[at], detail) << "square " << at;
            }
        }
    }
}

TEST_F(SceneViewTest, PartsOfAWideModelOutOfViewOrLostInTheFogAreNotDrawn) {
    // The seabed's rocks and weed spread over 320 units: from its middle, looking along
    // +Z, those behind the camera are out of view.
    thing("Sea", "water_surface", {0, 0, 0});
    camera("Cam", {0, -80, 0}, 0);
    thing("Floor", "seabed", {0, -97, 0});
    build();
    const size_t parts = eng::modelFor("seabed").parts.size();
    EXPECT_GT(view.partsCulled, 0);
    // The water's squares out of view are culled too.
    const size_t waterParts = eng::modelFor("water_surface").parts.size();
    EXPECT_EQ(view.opaque.size() + static_cast<size_t>(view.partsCulled),
              parts + waterParts - view.translucent.size());
    bool floorKept = false;
    for (const eng::DrawItem& d : view.opaque) {
        floorKept = floorKept || eng::isSeabed(d.mesh);
        // Rocks and weed are a few units across: none kept lies well behind the eye.
        if (!eng::isSeabed(d.mesh)) {
            EXPECT_GT((view.view * d.transform[3]).z, -12.0f);
        }
    }
    EXPECT_TRUE(floorKept) << "the floor itself reaches into the view";

    // Under water the fog hides a lit model 300 units away, not one 150 away; the same
    // distances in the clearer air show both. Glowing parts never fade out.
    world.find("Floor")->setActive(false);
    eng::GameObject* nearRock = thing("Near", "rock", {});
    eng::GameObject* farRock = thing("Far", "rock", {});
    eng::GameObject* farGlow = thing("FarGlow", "splash", {});
    for (const auto& [y, farDrawn] : {std::pair{-80.0f, false}, std::pair{40.0f, true}}) {
        world.find("Cam")->setPosition({0, y, 0});
        nearRock->setPosition({0, y, 150});
        farRock->setPosition({0, y, 300});
        farGlow->setPosition({0, y, 300});
        build();
        std::map<std::string, size_t> opaque, translucent;
        for (const eng::DrawItem& d : view.opaque) ++opaque[world.objectAt(view.owners[d.owner - 1])->name()];
        for (const eng::DrawItem& d : view.translucent)
            ++translucent[world.objectAt(view.owners[d.owner - 1])->name()];
        // Drawn by its parts or, seen this small, as their join in one item.
        EXPECT_GT(opaque["Near"], 0u) << "camera at y " << y;
        EXPECT_EQ(opaque["Far"] > 0u, farDrawn) << "camera at y " << y;
        EXPECT_GT(translucent["FarGlow"], 0u) << "camera at y " << y;
    }
}

TEST_F(SceneViewTest, PartsSeenSmallGetCoarserMeshesAndMirroredOnesAreMarked) {
    camera("Cam", {0, 0, 0}, 0);
    thing("Near", "sphere", {0, 0, 2});
    thing("Middle", "sphere", {0, 0, 20});
    thing("Small", "sphere", {0, 0, 60});
    // One negative axis turns the winding of every triangle round. The mark tells the renderer,
    // which would otherwise skip the outer faces and show the inner ones.
    thing("Far", "sphere", {0, 0, 400})->setLocalScale({-1, 1, 1});
    build();
    // Must hold before the lookups below: a missing name would give a null pointer. The pointers
    // lead into the view's list and last only until the next build.
    ASSERT_EQ(view.opaque.size(), 4u);
    std::map<std::string, const eng::DrawItem*> by;
    for (const eng::DrawItem& d : view.opaque) by[world.objectAt(view.owners[d.owner - 1])->name()] = &d;
    EXPECT_EQ(by["Near"]->detail, eng::Detail::Full);
    EXPECT_EQ(by["Middle"]->detail, eng::Detail::Half);
    EXPECT_EQ(by["Small"]->detail, eng::Detail::Small);
    EXPECT_EQ(by["Far"]->detail, eng::Detail::Quarter);
    EXPECT_FALSE(by["Near"]->mirrored);
    EXPECT_TRUE(by["Far"]->mirrored);
}

// A model's lit parts come as one item of its join, in the band its size asks for
// (nearer, a finer one) and swung by its motion, while glowing parts stay parts; a
// see-through model never joins, and with joins off every model is its parts.
TEST_F(SceneViewTest, ModelsDrawTheirJoinedPartsAsOneItem) {
    camera("Cam", {0, 0, 0}, 0);
    thing("Near", "scuba_diver", {0, 0, 4});
    thing("Far", "scuba_diver", {0, 0, 60});
    thing("Farther", "scuba_diver", {0, 0, 160});
    thing("Ghost", "scuba_diver", {0, 0, 60}, 0.5f);
    const eng::Model& diver = eng::modelFor("scuba_diver");
    ASSERT_TRUE(diver.joined);
    std::map<std::string, std::vector<const eng::DrawItem*>> opaque;
    std::map<std::string, size_t> translucent;
    const auto sort = [&] {
        opaque.clear();
        translucent.clear();
        for (const eng::DrawItem& d : view.opaque)
            opaque[world.objectAt(view.owners[d.owner - 1])->name()].push_back(&d);
        for (const eng::DrawItem& d : view.translucent)
            ++translucent[world.objectAt(view.owners[d.owner - 1])->name()];
    };
    eng::setJoinsDrawn(false);
    build();
    eng::setJoinsDrawn(true);
    sort();
    const size_t nearParts = opaque["Near"].size(), nearGlowing = translucent["Near"];
    EXPECT_GT(nearParts, 1u);
    for (const eng::DrawItem* d : opaque["Near"]) EXPECT_EQ(d->join, -1);
    build();
    sort();
    for (const char* name : {"Near", "Far", "Farther"}) {
        ASSERT_EQ(opaque[name].size(), 1u) << name;
        EXPECT_EQ(opaque[name][0]->join, diver.index) << name;
        EXPECT_GT(opaque[name][0]->swing.y, 0.0f) << name << ": its fins beat";
        EXPECT_EQ(translucent[name], nearGlowing) << name << ": its glowing parts";
    }
    EXPECT_LT(opaque["Near"][0]->band, opaque["Far"][0]->band);
    EXPECT_LT(opaque["Far"][0]->band, opaque["Farther"][0]->band);
    EXPECT_TRUE(opaque["Ghost"].empty());
    EXPECT_GT(translucent["Ghost"], nearGlowing);
}

TEST_F(SceneViewTest, TranslucentPartsComeBackToFrontAfterTheWater) {
    camera("Cam", {0, -10, 0}, 0);
    thing("Near", "bubbles", {0, -10, 10});
    thing("Far", "splash", {0, -10, 40});
    thing("Mid", "sphere", {0, -10, 25}, 0.5f);
    thing("Sea", "water_surface", {0, 0, 0});
    build();
    ASSERT_FALSE(view.translucent.empty());
    // Water goes first whatever its distance: its origin is 10 from the eye, much nearer than the
    // splash at 40.
    EXPECT_EQ(view.translucent.front().material, eng::Material::Water);
    std::vector<std::string> order;
    for (const eng::DrawItem& d : view.translucent) {
        const std::string n = world.objectAt(view.owners[d.owner - 1])->name();
        // Joins neighbouring parts of one object into a single name. If parts of two objects were
        // mixed, a name would come up twice and the comparison would fail.
        if (order.empty() || order.back() != n) order.push_back(n);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Sea", "Far", "Mid", "Near"}));
    // Half-clear colours must not slip into the opaque list, where the order from back to front
    // isn't kept.
    for (const eng::DrawItem& d : view.opaque) EXPECT_EQ(d.color.a, 1.0f);
}

// The model is looked up once per shape name, so a name changed between frames, in
// code or as a field the way a scene or a script sets it, must draw the new model.
TEST_F(SceneViewTest, AShapeChangedBetweenFramesDrawsItsNewModel) {
    camera("Cam", {0, 0, 0}, 0);
    eng::GameObject* o = thing("Thing", "box", {0, 0, 20});
    auto* r = o->getComponent<eng::Renderer>();
    const auto meshes = [this] {
        std::vector<eng::MeshKind> out;
        for (const eng::DrawItem& d : view.opaque) out.push_back(d.mesh);
        return out;
    };
    build();
    EXPECT_EQ(meshes(), std::vector<eng::MeshKind>{eng::MeshKind::Box});
    r->shape = "sphere";
    build();
    EXPECT_EQ(meshes(), std::vector<eng::MeshKind>{eng::MeshKind::Sphere});

    struct NoRefs : eng::RefResolver {
        eng::GameObject* resolve(const std::string&, eng::GameObject&, std::string&) override {
            return nullptr;
        }
        bool clipLength(const std::string&, float&) override { return false; }
    } refs;
    const eng::FieldInfo* field = r->classInfo().field("shape");
    ASSERT_NE(field, nullptr);
    field->set(*r, eng::Value("capsule"), refs);
    build();
    EXPECT_EQ(meshes(), std::vector<eng::MeshKind>{eng::MeshKind::Capsule});
    EXPECT_EQ(field->get(*r), eng::Value("capsule"));
    field->set(*r, eng::Value("no such model"), refs);
    build();
    EXPECT_EQ(meshes(), std::vector<eng::MeshKind>{eng::MeshKind::Box}) << "an unknown name draws the box";
}

// Parts at the same depth (a model's translucent parts share its centre's) keep the
// order they were listed in, frame after frame.
TEST_F(SceneViewTest, TranslucentPartsAtOneDepthKeepTheirOrder) {
    camera("Cam", {0, -10, 0}, 0);
    std::vector<std::string> expected{"Behind"};
    for (int i = 0; i < 40; ++i) {  // enough that a sort that is not stable shows it
        expected.push_back("Glass " + std::to_string(i));
        thing(expected.back(), "sphere", {0, -10, 25}, 0.5f);
    }
    thing("Behind", "sphere", {0, -10, 30}, 0.5f);
    for (int frame = 0; frame < 2; ++frame) {
        build();
        std::vector<std::string> order;
        for (const eng::DrawItem& d : view.translucent)
            order.push_back(world.objectAt(view.owners[d.owner - 1])->name());
        EXPECT_EQ(order, expected);
    }
}

TEST_F(SceneViewTest, UnderTheSurfaceTheLightIsUnderwater) {
    eng::Camera* cam = camera("Cam", {0, -25, 0}, 0);
    thing("Sea", "water_surface", {0, 2, 0});
    build();
    EXPECT_TRUE(view.underwater);
    EXPECT_FLOAT_EQ(view.waterLevel, 2.0f);
    // Copied now because the next build overwrites the view.
    const float underFog = view.fogDensity;
    cam->gameObject().setPosition({0, 10, 0});
    build();
    EXPECT_FALSE(view.underwater);
    EXPECT_LT(view.fogDensity, underFog) << "air is clearer than water";
}

TEST_F(SceneViewTest, LookingChangesNothingInTheWorld) {
    camera("Cam", {0, 0, 0}, 0);
    eng::GameObject* shark = thing("Shark", "player_shark", {0, 0, 10});
    auto* anim = shark->addComponent<eng::Animation>();
    anim->clips = {eng::AnimationClip{"Swim", 0.8f, 1.0f, eng::WrapMode::Loop, {}, {}}};
    anim->play("Swim");
    eng::TransformHistory history;
    for (int i = 0; i < 10; ++i) {
        world.runFrame();
        history.capture(world);
    }
    const eng::Value before = app::dumpWorld(world);
    const size_t logLines = world.log().lines().size();
    for (float alpha : {0.0f, 0.5f, 1.0f}) eng::buildSceneView(world, &history, alpha, {1280, 720}, view);
    EXPECT_EQ(app::dumpWorld(world), before);
    EXPECT_EQ(world.log().lines().size(), logLines);
}

TEST_F(SceneViewTest, AnIdleCreatureLivesInPlaceAsOneAndAPausedFrameStaysTheSame) {
    // A dolphin as the prefabs make it: the animator on the root, its body and a trail
    // (here a plain sphere, which has no idle life of its own) on children.
    camera("Cam", {0, 0, 0}, 0);
    eng::GameObject* dolphin = world.createObject("Dolphin");
    dolphin->setPosition({0, 0, 20});
    auto* animator = dolphin->addComponent<eng::Animator>();
    animator->states = {{"idle", 1.5f, ""}};
    eng::GameObject* body = thing("Body", "dolphin", {0, 0, 20});
    body->setParent(dolphin);
    eng::GameObject* trail = thing("Trail", "sphere", {0, 0.6f, 18.5f});
    trail->setParent(dolphin);
    ASSERT_TRUE(eng::modelFor("dolphin").idle.any());
    const auto firstPart = [&](const std::string& name) {
        for (const eng::DrawItem& d : view.opaque)
            if (world.objectAt(view.owners[d.owner - 1])->name() == name) return d.transform;
        ADD_FAILURE() << name << " not drawn";
        return glm::mat4(1.0f);
    };
    float wandered = 0.0f, turned = 0.0f;
    for (int i = 0; i < 60 * 30; ++i) {
        world.runFrame();
        if (i % 30) continue;
        build();
        const glm::mat4 b = firstPart("Body");  // the body's join, in the model's own space
        wandered = std::max(wandered, glm::length(glm::vec3(b[3]) - glm::vec3(0, 0, 20)));
        turned = std::max(turned, std::abs(glm::normalize(glm::vec3(b[2])).x));
        // The trail keeps its place behind the body, however the body has turned.
        const glm::vec3 trailInBody = glm::inverse(b) * firstPart("Trail")[3];
        EXPECT_NEAR(glm::distance(trailInBody, glm::vec3(0, 0.6f, -1.5f)), 0.0f, 1e-3f) << "frame " << i;
    }
    EXPECT_GT(wandered, 0.2f);
    EXPECT_LT(wandered, 1.5f);
    EXPECT_GT(turned, 0.2f) << "it turns in place";
    EXPECT_EQ(dolphin->position(), glm::vec3(0, 0, 20)) << "drawn only";

    world.time().setTimeScale(1e-7f);
    world.runFrame();
    build();
    const uint64_t paused = eng::digestOf(view);
    for (int i = 0; i < 60; ++i) world.runFrame();
    build();
    EXPECT_EQ(eng::digestOf(view), paused) << "a paused frame at rest is the one on screen";
}

TEST(TransformHistory, InterpolatesBetweenTheLastTwoTicksButNotAcrossTeleports) {
    eng::World world{tbtest::services()};
    tbtest::quiet(world);
    eng::GameObject* o = world.createObject("Fish");
    o->addComponent<eng::Renderer>();
    eng::TransformHistory h;
    o->setPosition({0, 0, 0});
    h.capture(world);
    EXPECT_EQ(h.pose(*o, 0.5f).position, glm::vec3(0.0f)) << "one record: its pose";
    o->setPosition({2, 0, 0});
    h.capture(world);
    EXPECT_EQ(h.pose(*o, 0.25f).position, glm::vec3(0.5f, 0, 0));
    o->setPosition({100, 0, 0});
    h.capture(world);
    EXPECT_EQ(h.pose(*o, 0.25f).position, glm::vec3(100, 0, 0)) << "a jump of 98 units is a teleport";

    eng::GameObject* late = world.createObject("Late");
    late->setPosition({7, 7, 7});
    EXPECT_EQ(h.pose(*late, 0.5f).position, glm::vec3(7, 7, 7)) << "never recorded: its pose now";

    // An object made in the slot of a freed one is not given the freed one's poses.
    const eng::ObjectId freed = o->id();
    world.destroy(o);
    world.runFrame();
    eng::GameObject* heir = world.createObject("Heir");
    ASSERT_EQ(heir->id().index, freed.index) << "the freed slot is taken again";
    heir->addComponent<eng::Renderer>();
    heir->setPosition({-3, 0, 0});
    EXPECT_EQ(h.pose(*heir, 0.5f).position, glm::vec3(-3, 0, 0));
    h.capture(world);
    EXPECT_EQ(h.pose(*heir, 0.5f).position, glm::vec3(-3, 0, 0)) << "one record of its own";
    heir->setPosition({-1, 0, 0});
    h.capture(world);
    EXPECT_EQ(h.pose(*heir, 0.5f).position, glm::vec3(-2, 0, 0));
    h.clear();
    EXPECT_EQ(h.pose(*heir, 0.5f).position, glm::vec3(-1, 0, 0)) << "cleared: its pose now";
}

}  // namespace
