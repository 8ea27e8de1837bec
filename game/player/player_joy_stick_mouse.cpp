/*
 * Steers the shark from the mouse or a touch and takes jump and attack from the keyboard. Each
 * tick, update handles the keys, then decides whether the knob is held, and only then moves the
 * knob and the shark. Touches reach moveJoyStick through TouchPosition, while the mouse is read
 * directly. While isJumping or isAttacking is set, idle and swim clips are not played, so steering
 * does not replace the clip of a running sequence.
 */
#include "game/player/player_joy_stick_mouse.h"

#include "engine/core/class_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/device/input.h"
#include "game/core/player_preferences.h"
#include "game/player/joystick_knob.h"
#include "game/player/joystick_shark.h"

namespace game {

void PlayerJoyStickMouse::start() {
    joyTrans = &gameObject();
    joystickOrigionalpos = gameObject().position();
    eng::GameObject* shark = player.get();
    controller = shark ? shark->getComponent<eng::CharacterController>() : nullptr;
    AnimationClipsIdle = defaultIdleClips();
    AnimationClipsWalk = defaultSwimClips();
    jumpAnimation = "jump";
    mAudioScript = findSoundBoard(world());
}

void PlayerJoyStickMouse::update() {
    eng::Input& in = eng::input(world());
    if (in.keyHeld(eng::Key::Space)) isJumping_call_anim();
    if (in.keyHeld(eng::Key::D)) {
        // Drops a waiting request as well, so the key and the button together start one attack in
        // this tick, not two.
        once_ani = false;
        startSequence(call_attack_animation());
    } else if (once_ani) {
        once_ani = false;
        startSequence(call_attack_animation());
    }

    const eng::Platform platform = in.platform();
    // On iPhone a running jump or attack sends the tick to the mouse branches below, so the hold
    // is not rebuilt from touches; Android has no such exception.
    const bool touchMode = platform == eng::Platform::Android ||
                           (platform == eng::Platform::IPhone && !isJumping && !isAttacking);
    if (touchMode) {
        // The hold is proved afresh from this tick's touches. With no touch on the knob, steering
        // stops at once, but the knob goes back to rest only when the finger's Ended phase
        // arrives.
        isJoyStickTouched = false;
        for (const eng::Touch& touch : in.touches()) {
            if (!isJoyStickTouched && onKnob(touch.position)) {
                TouchPosition = {touch.position.x, touch.position.y, 0.0f};
                isJoyStickTouched = true;
                fingerId = touch.fingerId;
            }
            // Tested after the grab, so a touch that ends on the knob is taken and released in the
            // same pass, leaving the joystick not held.
            if (touch.phase == eng::TouchPhase::Ended && touch.fingerId == fingerId) {
                fingerId = -1;
                letGo();
            }
        }
    } else if (in.mouseButtonDown() && onKnob(in.mousePosition())) {
        // With the mouse the hold lasts across ticks until a release, so the pointer may leave the
        // knob while dragging.
        isJoyStickTouched = true;
    } else if (in.mouseButtonUp()) {
        // Runs whether or not the knob was held, so a release elsewhere also moves the idle
        // rotation on.
        letGo();
    }

    if (!isJoyStickTouched) return;
    // The pointer decides, in touch mode too.
    if (leftOfQuarterLine(in.mousePosition().x, eng::device(world()).screenWidth())) {
        const glm::vec3 placedAt = moveJoyStick();
        if (eng::GameObject* k = joyTrans.get()) k->setPosition(placedAt);
        moveHorseWithRotation();
    } else {
        letGo();
    }
}

glm::vec3 PlayerJoyStickMouse::moveJoyStick() {
    // Chosen by platform alone, unlike touchMode in update: an iPhone in mid-jump or mid-attack
    // still uses the last TouchPosition.
    const glm::vec2 pixel =
        touchPlatform() ? glm::vec2{TouchPosition.x, TouchPosition.y} : eng::input(world()).mousePosition();
    const KnobPlacement placed = placeKnobFor(pixel, kSlowSpeed, kFastSpeed);
    // Played here and again by runWalkAnim when no jump or attack runs.
    playSwimSound(world(), "PlayerJoyStickMouse");
    runWalkAnim(swimClipIndex(placed.band));
    return placed.position;
}

void PlayerJoyStickMouse::moveHorseWithRotation() {
    eng::GameObject* shark = player.get();
    if (!shark) return;
    // The player's steering sensitivity scales the turn (1 unless they changed it).
    shark->rotate(shark->up() * joyDelta.z * speed * kTurnFactor * PlayerPreferences::steering,
                  eng::Space::Self);
    const float dt = world().time().deltaTime();
    // Backing up ignores both playerSpeed and the speed band: at 0.02 s per tick it is 7 * 0.02 =
    // 0.14 units. Forward motion scales with both.
    const glm::vec3 displacement = isMovingBackWard ? shark->forward() * dt * kBackwardSpeed * -1.0f
                                                    : shark->forward() * dt * playerSpeed * speed;
    if (eng::CharacterController* mover = controller.get()) mover->move(displacement);
}

// The clip is recorded and the rotation advances even when a jump or attack keeps the clip from
// playing, so the sequence restores this clip when it ends.
void PlayerJoyStickMouse::runIdleAnim() {
    previous_State_ani = clipAt(AnimationClipsIdle, animIndex);
    if (!isJumping && !isAttacking) playSharkClip(player.get(), previous_State_ani);
    animIndex = nextIdleIndex(animIndex);
}

void PlayerJoyStickMouse::runWalkAnim(int32_t animIndexX) {
    // The swim list indexed by the idle rotation, so the restore clip is "Swim".
    previous_State_ani = clipAt(AnimationClipsWalk, animIndex);
    if (isJumping || isAttacking) return;
    playSwimSound(world(), "PlayerJoyStickMouse");
    playSharkClip(player.get(), clipAt(AnimationClipsWalk, animIndexX));
}

// Nothing here waits, unlike call_jump_animation: clip, lift and restore happen within one call,
// and isJumping is false again before update goes on to the knob.
void PlayerJoyStickMouse::isJumping_call_anim() {
    once = true;
    isJoyStickTouched = false;
    isJumping = true;
    playSharkClip(player.get(), jumpAnimation);
    startSequence(Wait_For_jump());
    if (eng::GameObject* b = jumpingBody(controller.get(), player.get()))
        b->setLocalPosition(b->position() + glm::vec3{0.0f, kJumpLift, 0.0f});
    startSequence(Wait_For_jump());
    playSharkClip(player.get(), restoreClip(previous_State_ani, AnimationClipsIdle));
    isJumping = false;
}

void PlayerJoyStickMouse::isAttacking_call_anim() { once_ani = true; }

void PlayerJoyStickMouse::pointerup() { once = false; }

// During a jump or attack runIdleAnim plays nothing, so a release then only moves the knob and
// updates the clip to restore.
void PlayerJoyStickMouse::letGo() {
    isJoyStickTouched = false;
    returnKnobToRest(joyTrans.get(), joystickOrigionalpos);
    runIdleAnim();
}

eng::Sequence PlayerJoyStickMouse::call_attack_animation() {
    isJoyStickTouched = false;
    isAttacking = true;
    co_await eng::Wait{sharkClipLength(player.get(), "Attack")};
    // previous_State_ani is read after the wait, so a clip recorded by steering or a release
    // during the attack is the one restored.
    playSharkClip(player.get(), restoreClip(previous_State_ani, AnimationClipsIdle));
    isAttacking = false;
}

// Spans two jump-clip lengths: with a clip of 1.2 s the lift comes at about 1.2 s and isJumping
// clears at about 2.4 s.
eng::Sequence PlayerJoyStickMouse::call_jump_animation() {
    isJoyStickTouched = false;
    isJumping = true;
    playSharkClip(player.get(), jumpAnimation);
    co_await eng::Wait{sharkClipLength(player.get(), "jump")};
    if (eng::GameObject* b = jumpingBody(controller.get(), player.get()))
        b->setLocalPosition(b->position() + glm::vec3{0.0f, kJumpLift, 0.0f});
    co_await eng::Wait{sharkClipLength(player.get(), "jump")};
    playSharkClip(player.get(), restoreClip(previous_State_ani, AnimationClipsIdle));
    isJumping = false;
}

bool PlayerJoyStickMouse::touchPlatform() const {
    const eng::Platform p = eng::input(world()).platform();
    return p == eng::Platform::Android || p == eng::Platform::IPhone;
}

bool PlayerJoyStickMouse::onKnob(glm::vec2 pixel) const {
    // The game:: qualifier is needed because this member hides the shared function of the same
    // name.
    return game::onKnob(joyTrans.get(), pixel, eng::device(world()).screenWidth(),
                        eng::device(world()).screenHeight());
}

void describeClass(eng::ClassBuilder<PlayerJoyStickMouse>& b) {
    // Shared joystick fields are registered first, then those this class adds.
    describeJoystickState(b);
    TB_FIELDS(b, TouchPosition, fingerId);
    TB_OPS(b, moveJoyStick, moveHorseWithRotation, runIdleAnim, runWalkAnim, isJumping_call_anim,
           isAttacking_call_anim, pointerup, call_attack_animation, call_jump_animation);
}

}  // namespace game
