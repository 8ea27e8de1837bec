#include "game/player/jump_button_enable_script.h"

#include "engine/collider.h"
#include "engine/game_object.h"

namespace game {

namespace {
bool isPlayerShark(eng::Collider& other) {
    return other.gameObject().root().tag() == JumpButtonEnableScript::kSharkTag;
}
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

TB_REGISTER_CLASS(JumpButtonEnableScript, b) {
    b.field("jumpButton", &JumpButtonEnableScript::jumpButton)
        .field("isShark", &JumpButtonEnableScript::isShark);
}

}  // namespace game
