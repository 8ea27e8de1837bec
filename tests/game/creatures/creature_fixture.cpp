/*
 * Builds a running level around an empty scene and hands tests raw pointers into its world.
 * Construction relies on the header's member order: the scene file is written to `content` first,
 * `library` is then built over that directory, and `world` gets a pointer to the library, which
 * must therefore outlive it. One frame has already run when the constructor returns, so objects a
 * test adds start after it. From there runFor advances game time and warningsWith searches the
 * log.
 */
#include "tests/game/creatures/creature_fixture.h"

#include <stdexcept>

#include "engine/store/store_service.h"
#include "game/core/levels.h"

namespace tbtest {

namespace {

eng::WorldServices withScenes(eng::WorldServices services, const eng::SceneLibrary& library) {
    services.scenes = &library;
    return services;
}

}  // namespace

CreatureLevel::CreatureLevel(const std::string& scene, eng::WorldServices services)
    : library((content.write(scene + ".json", R"({"objects": []})"),
               std::make_unique<eng::SceneLibrary>(content.root()))),
      world(withScenes(std::move(services), *library)) {
    world.log().setWarningSink([](const std::string&) {});
    std::string error;
    if (!world.loadSceneNow(scene, error)) throw std::runtime_error(error);
    // The store entry is written only for a scene with a positive story number; for others it is
    // left alone.
    if (const int level = game::levels::storyLevelNumber(scene); level > 0)
        eng::store(world).setInt("object_no", level);
    bar = world.createObject("Health Bar")->addComponent<eng::Slider>();
    bar->maxValue = 100.0f;
    bar->value = 100.0f;
    controller = world.createObject("Gameplay Script")->addComponent<game::GamePlay_Script>();
    eng::GameObject* tally = world.createObject("Target_count_script");
    // Inactive while the component is added, so both lists hold their kTallyEntries zeros before
    // the tally is activated.
    tally->setActive(false);
    tracker = tally->addComponent<game::NoOfKilled>();
    tracker->MaxNo_Killed.assign(game::levels::kTallyEntries, 0.0f);
    tracker->NoOf_Killed.assign(game::levels::kTallyEntries, 0.0f);
    tally->setActive(true);
    shark = world.createObject("Player");
    shark->setTag("Shark");
    sharkBody = shark->addComponent<eng::Collider>();
    sharkBody->isTrigger = true;
    world.runFrame();
}

void CreatureLevel::runFor(double seconds) {
    // A result dialog all but stops game time: never more frames than the seconds
    // would take at half speed.
    const double end = world.time().time() + seconds;
    // For 5 s this allows 602 frames; if game time stalls, the loop stops there short of `end` and
    // reports nothing.
    const int most = static_cast<int>(seconds * 120.0) + 2;
    for (int i = 0; i < most && world.time().time() + 1e-9 < end; ++i) world.runFrame();
}

int CreatureLevel::warningsWith(const std::string& text) {
    int n = 0;
    for (const std::string& w : world.log().warnings())
        if (w.find(text) != std::string::npos) ++n;
    return n;
}

eng::AnimationClip clip(const std::string& name, float seconds, bool loop) {
    eng::AnimationClip c;
    c.name = name;
    c.length = seconds;
    c.wrap = loop ? eng::WrapMode::Loop : eng::WrapMode::Once;
    return c;
}

eng::Collider& taggedCollider(eng::World& world, const std::string& name, const std::string& tag,
                              eng::GameObject* parent) {
    eng::GameObject* obj = world.createObject(name, parent);
    obj->setTag(tag);
    auto* collider = obj->addComponent<eng::Collider>();
    collider->isTrigger = true;
    return *collider;
}

}  // namespace tbtest
