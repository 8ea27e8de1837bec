/*
 * Moves the shark up or down while a button flag is set. The press and release operations only
 * change isup and isDown, and update does the moving, so a held button needs no repeated calls.
 * Steering is suspended by clearing the joystick's isJoyStickTouched, and release sets it again.
 */
#include "game/player/move_updown.h"

#include "engine/core/class_builder.h"

#include "engine/animation/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

void MoveUpdown::start() {
    eng::GameObject* knob = joystik.get();
    joystick = knob ? knob->getComponent<PlayerJoyStick>() : nullptr;
}

void MoveUpdown::playClip(const char* clip) {
    eng::GameObject* shark = player.get();
    if (!shark) return;
    if (auto* anim = shark->getComponent<eng::Animation>()) anim->play(clip);
}

// Marks the joystick held even when no finger is on it; PlayerJoyStick::update then finds a touch
// on the knob or lets go.
void MoveUpdown::resumeSteering() {
    if (PlayerJoyStick* js = joystick.get()) js->isJoyStickTouched = true;
}

void MoveUpdown::IsMoveup() { isup = true; }

void MoveUpdown::IsMoveupstop() {
    isup = false;
    playClip("idle");
    resumeSteering();
}

void MoveUpdown::IsMoveDown() { isDown = true; }

void MoveUpdown::IsMoveDownStop() {
    isDown = false;
    playClip("idle");
    resumeSteering();
}

void MoveUpdown::update() {
    eng::GameObject* shark = player.get();
    if (!shark) return;
    const float dt = world().time().deltaTime();
    // The height is tested before the step, so the last step may pass the limit by up to kSpeed *
    // dt, 0.16 units at 0.02 s.
    if (isup && shark->position().y < kTopLimit) {
        if (PlayerJoyStick* js = joystick.get()) js->isJoyStickTouched = false;
        playClip("Up");
        shark->translate(shark->up() * kSpeed * dt, eng::Space::Self);
    }
    if (isDown && shark->position().y > kBottomLimit) {
        if (PlayerJoyStick* js = joystick.get()) js->isJoyStickTouched = false;
        playClip("Down");
        shark->translate(-shark->up() * kSpeed * dt, eng::Space::Self);
    }
    if (eng::GameObject* effect = bubbles.get()) effect->setActive(shark->position().y < kBubblesBelow);
}

void describeClass(eng::ClassBuilder<MoveUpdown>& b) {
    TB_FIELDS(b, player, isup, isDown, bubbles, joystick, joystik);
    TB_OPS(b, IsMoveup, IsMoveupstop, IsMoveDown, IsMoveDownStop);
}

}  // namespace game
