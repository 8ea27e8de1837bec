// A small level for the creature tests: a named loaded scene, a health bar, the
// gameplay controller and the kill tally, and a player shark root tagged "Shark" with
// a collider that can be handed to contact handlers directly.
#pragma once

#include <memory>
#include <string>

#include "engine/animation/animation.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/widgets/widgets.h"
#include "game/play/gameplay_script.h"
#include "game/play/no_of_killed.h"
#include "tests/engine/engine_test_support.h"

namespace tbtest {

struct CreatureLevel {
    explicit CreatureLevel(const std::string& scene, eng::WorldServices services = {});

    // Runs frames until `seconds` of game time have passed (at most seconds x 120 frames).
    void runFor(double seconds);
    // Warnings that contain `text`.
    int warningsWith(const std::string& text);
    bool failRequested() const { return controller->level_complete_or_fail_event; }
    float kills(int level) const { return tracker->NoOf_Killed[static_cast<size_t>(level)]; }

    ScratchContent content;  // holds an empty scene of the level's name, so that it can be loaded
    std::unique_ptr<eng::SceneLibrary> library;
    eng::World world;
    eng::Slider* bar = nullptr;
    game::GamePlay_Script* controller = nullptr;
    game::NoOfKilled* tracker = nullptr;
    eng::GameObject* shark = nullptr;
    eng::Collider* sharkBody = nullptr;
};

// A clip with a length only (wrap: once unless `loop`).
eng::AnimationClip clip(const std::string& name, float seconds, bool loop = false);

// A new object tagged `tag` with a trigger sphere, for contacts.
eng::Collider& taggedCollider(eng::World& world, const std::string& name, const std::string& tag,
                              eng::GameObject* parent = nullptr);

}  // namespace tbtest
