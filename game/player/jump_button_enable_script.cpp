/*
 * Holds the zone state in isShark, which the trigger callbacks write and update copies to the
 * button. Because update writes on each tick, a change made to the button's active state elsewhere
 * lasts only until the next update.
 */
#include "game/player/jump_button_enable_script.h"

#include "engine/core/class_builder.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/core/creature_tags.h"

namespace game {

namespace {
bool isPlayerShark(eng::Collider& other) { return other.gameObject().root().tag() == tags::kShark; }
}  // namespace

void JumpButtonEnableScript::update() {
    if (eng::GameObject* button = jumpButton.get()) button->setActive(isShark);
}

void JumpButtonEnableScript::onTriggerEnter(eng::Collider& other) {
    if (isPlayerShark(other)) isShark = true;
}

void JumpButtonEnableScript::onTriggerExit(eng::Collider& other) {
    if (isPlayerShark(other)) isShark = false;
}

void describeClass(eng::ClassBuilder<JumpButtonEnableScript>& b) { TB_FIELDS(b, jumpButton, isShark); }

}  // namespace game
