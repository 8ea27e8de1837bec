#include "game/player/player_joy_stick_mouse.h"

#include <glm/geometric.hpp>

#include "engine/animation.h"
#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/widgets.h"
#include "engine/world.h"

namespace game {

namespace {

const std::string kNoClip;
const std::string kIdleClip = "idle";

const std::string& entryOr(const std::vector<std::string>& list, int32_t index, const std::string& fallback) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return fallback;
    return list[static_cast<size_t>(index)];
}

}  // namespace

void PlayerJoyStickMouse::start() {
    joyTrans = &gameObject();
    joystickOrigionalpos = gameObject().position();
    eng::GameObject* shark = player.get();
    controller = shark ? shark->getComponent<eng::CharacterController>() : nullptr;
    AnimationClipsIdle = {"idle", "idle", "idle"};
    AnimationClipsWalk = {"Swim", "Swim", "Swim"};
    jumpAnimation = "jump";
    eng::GameObject* hud = world().find("HudCamera");
    mAudioScript = hud ? hud->getComponent<AudioScript>() : nullptr;
    controller = shark ? shark->getComponent<eng::CharacterController>() : nullptr;
}

void PlayerJoyStickMouse::update() {
    eng::Input& in = world().input();
    if (in.keyHeld(eng::Key::Space)) isJumping_call_anim();
    if (in.keyHeld(eng::Key::D)) {
        once_ani = false;
        startSequence(call_attack_animation());
    } else if (once_ani) {
        once_ani = false;
        startSequence(call_attack_animation());
    }

    const eng::Platform platform = in.platform();
    const bool touchMode = platform == eng::Platform::Android ||
                           (platform == eng::Platform::IPhone && !isJumping && !isAttacking);
    if (touchMode) {
        isJoyStickTouched = false;
        for (const eng::Touch& touch : in.touches()) {
            if (!isJoyStickTouched && onKnob(touch.position)) {
                TouchPosition = {touch.position.x, touch.position.y, 0.0f};
                isJoyStickTouched = true;
                fingerId = touch.fingerId;
            }
            if (touch.phase == eng::TouchPhase::Ended && touch.fingerId == fingerId) {
                isJoyStickTouched = false;
                releaseKnob();
                fingerId = -1;
                runIdleAnim();
            }
        }
    } else if (in.mouseButtonDown() && onKnob(in.mousePosition())) {
        isJoyStickTouched = true;
    } else if (in.mouseButtonUp()) {
        isJoyStickTouched = false;
        releaseKnob();
        runIdleAnim();
    }

    if (!isJoyStickTouched) return;
    // The pointer decides, in touch mode too.
    const int32_t quarterLine = world().device().screenWidth() / 4;
    if (in.mousePosition().x < static_cast<float>(quarterLine)) {
        const glm::vec3 knob = moveJoyStick();
        if (eng::GameObject* k = joyTrans.get()) k->setPosition(knob);
        moveHorseWithRotation();
    } else {
        isJoyStickTouched = false;
        releaseKnob();
        runIdleAnim();
    }
}

glm::vec3 PlayerJoyStickMouse::moveJoyStick() {
    eng::GameObject* knob = joyTrans.get();
    if (!knob) knob = &gameObject();
    const glm::vec2 pixel =
        touchPlatform() ? glm::vec2{TouchPosition.x, TouchPosition.y} : world().input().mousePosition();
    const float fx = pixel.x / static_cast<float>(world().device().screenWidth());
    const float fy = pixel.y / static_cast<float>(world().device().screenHeight());
    glm::vec3 offset{fx - joystickOrigionalpos.x, fy - joystickOrigionalpos.y, 0.0f};
    if (glm::length(offset) > maxJoyDelta) offset = glm::normalize(offset) * maxJoyDelta;
    const glm::vec3 placed = offset + joystickOrigionalpos;

    joyDelta = {-(placed.y - joystickOrigionalpos.y), 0.0f, placed.x - joystickOrigionalpos.x};
    distanceSpeed = eng::distance(placed, joystickOrigionalpos);
    isMovingBackWard = static_cast<double>(knob->position().y) < kBackwardHeight;

    const double d = static_cast<double>(distanceSpeed);
    if (d < kSlowBelow || isMovingBackWard) {
        speed = kSlowSpeed;
        playSwimSound();
        runWalkAnim(2);
    } else if (d >= kSlowBelow && d <= kFastAbove) {
        speed = kFastSpeed;
        playSwimSound();
        runWalkAnim(0);
    } else {
        speed = kFastSpeed;
        playSwimSound();
        runWalkAnim(1);
    }
    return placed;
}

void PlayerJoyStickMouse::moveHorseWithRotation() {
    eng::GameObject* shark = player.get();
    if (!shark) return;
    shark->rotate(shark->up() * joyDelta.z * speed * kTurnFactor, eng::Space::Self);
    const float dt = world().time().deltaTime();
    const glm::vec3 displacement = isMovingBackWard ? shark->forward() * dt * kBackwardSpeed * -1.0f
                                                    : shark->forward() * dt * playerSpeed * speed;
    if (eng::CharacterController* mover = controller.get()) mover->move(displacement);
}

void PlayerJoyStickMouse::runIdleAnim() {
    previous_State_ani = entryOr(AnimationClipsIdle, animIndex, kNoClip);
    if (!isJumping && !isAttacking) playClip(previous_State_ani);
    animIndex = animIndex + 1 > 2 ? 1 : animIndex + 1;
}

void PlayerJoyStickMouse::runWalkAnim(int32_t animIndexX) {
    // The swim list indexed by the idle rotation, so the restore clip is "Swim".
    previous_State_ani = entryOr(AnimationClipsWalk, animIndex, kNoClip);
    if (isJumping || isAttacking) return;
    playSwimSound();
    playClip(entryOr(AnimationClipsWalk, animIndexX, kNoClip));
}

void PlayerJoyStickMouse::isJumping_call_anim() {
    once = true;
    isJoyStickTouched = false;
    isJumping = true;
    playClip(jumpAnimation);
    startSequence(Wait_For_jump());
    if (eng::GameObject* b = body()) b->setLocalPosition(b->position() + glm::vec3{0.0f, kJumpLift, 0.0f});
    startSequence(Wait_For_jump());
    playPreviousClip();
    isJumping = false;
}

void PlayerJoyStickMouse::isAttacking_call_anim() { once_ani = true; }

void PlayerJoyStickMouse::pointerup() { once = false; }

eng::Sequence PlayerJoyStickMouse::call_attack_animation() {
    isJoyStickTouched = false;
    isAttacking = true;
    co_await eng::Wait{clipLength("Attack")};
    playPreviousClip();
    isAttacking = false;
}

eng::Sequence PlayerJoyStickMouse::Wait_For_jump() {
    co_await eng::Wait{clipLength("jump")};
    isJoyStickTouched = true;
    once = false;
}

eng::Sequence PlayerJoyStickMouse::call_jump_animation() {
    isJoyStickTouched = false;
    isJumping = true;
    playClip(jumpAnimation);
    co_await eng::Wait{clipLength("jump")};
    if (eng::GameObject* b = body()) b->setLocalPosition(b->position() + glm::vec3{0.0f, kJumpLift, 0.0f});
    co_await eng::Wait{clipLength("jump")};
    playPreviousClip();
    isJumping = false;
}

bool PlayerJoyStickMouse::touchPlatform() const {
    const eng::Platform p = world().input().platform();
    return p == eng::Platform::Android || p == eng::Platform::IPhone;
}

void PlayerJoyStickMouse::playClip(const std::string& clip) {
    eng::GameObject* shark = player.get();
    if (!shark || clip.empty()) return;
    if (auto* anim = shark->getComponent<eng::Animation>()) anim->play(clip);
}

void PlayerJoyStickMouse::playPreviousClip() {
    playClip(previous_State_ani.empty() ? entryOr(AnimationClipsIdle, 2, kIdleClip) : previous_State_ani);
}

float PlayerJoyStickMouse::clipLength(const std::string& clip) const {
    eng::GameObject* shark = player.get();
    auto* anim = shark ? shark->getComponent<eng::Animation>() : nullptr;
    return anim ? anim->clipLength(clip) : 0.0f;
}

void PlayerJoyStickMouse::playSwimSound() {
    if (eng::GameObject* swim = world().find("SWIM")) {
        if (auto* sound = swim->getComponent<eng::AudioSource>()) sound->play();
    } else {
        world().log().warnOnce(
            "PlayerJoyStickMouse|SWIM",
            "PlayerJoyStickMouse: the scene has no active object \"SWIM\" with the swim sound");
    }
}

void PlayerJoyStickMouse::releaseKnob() {
    if (eng::GameObject* knob = joyTrans.get()) knob->setPosition(joystickOrigionalpos);
}

bool PlayerJoyStickMouse::onKnob(glm::vec2 pixel) const {
    eng::GameObject* knob = joyTrans.get();
    auto* image = knob ? knob->getComponent<eng::ScreenImage>() : nullptr;
    return image && image->hitTest(pixel, world().device().screenWidth(), world().device().screenHeight());
}

eng::GameObject* PlayerJoyStickMouse::body() const {
    if (eng::CharacterController* c = controller.get()) return &c->gameObject();
    return player.get();
}

TB_REGISTER_CLASS(PlayerJoyStickMouse, b) {
    b.field("player", &PlayerJoyStickMouse::player)
        .field("isMovingBackWard", &PlayerJoyStickMouse::isMovingBackWard)
        .field("speed", &PlayerJoyStickMouse::speed)
        .field("playerSpeed", &PlayerJoyStickMouse::playerSpeed)
        .field("maxJoyDelta", &PlayerJoyStickMouse::maxJoyDelta)
        .field("joystickOrigionalpos", &PlayerJoyStickMouse::joystickOrigionalpos)
        .field("joyDelta", &PlayerJoyStickMouse::joyDelta)
        .field("joyTrans", &PlayerJoyStickMouse::joyTrans)
        .field("isJoyStickTouched", &PlayerJoyStickMouse::isJoyStickTouched)
        .field("distanceSpeed", &PlayerJoyStickMouse::distanceSpeed)
        .field("AnimationClipsIdle", &PlayerJoyStickMouse::AnimationClipsIdle)
        .field("AnimationClipsWalk", &PlayerJoyStickMouse::AnimationClipsWalk)
        .field("jumpAnimation", &PlayerJoyStickMouse::jumpAnimation)
        .field("animIndex", &PlayerJoyStickMouse::animIndex)
        .field("TouchPosition", &PlayerJoyStickMouse::TouchPosition)
        .field("controller", &PlayerJoyStickMouse::controller)
        .field("fingerId", &PlayerJoyStickMouse::fingerId)
        .field("mAudioScript", &PlayerJoyStickMouse::mAudioScript)
        .field("isJumping", &PlayerJoyStickMouse::isJumping)
        .field("once", &PlayerJoyStickMouse::once)
        .field("isAttacking", &PlayerJoyStickMouse::isAttacking)
        .field("once_ani", &PlayerJoyStickMouse::once_ani)
        .field("previous_State_ani", &PlayerJoyStickMouse::previous_State_ani)
        .op("moveJoyStick", &PlayerJoyStickMouse::moveJoyStick)
        .op("moveHorseWithRotation", &PlayerJoyStickMouse::moveHorseWithRotation)
        .op("runIdleAnim", &PlayerJoyStickMouse::runIdleAnim)
        .op("runWalkAnim", &PlayerJoyStickMouse::runWalkAnim)
        .op("isJumping_call_anim", &PlayerJoyStickMouse::isJumping_call_anim)
        .op("isAttacking_call_anim", &PlayerJoyStickMouse::isAttacking_call_anim)
        .op("pointerup", &PlayerJoyStickMouse::pointerup)
        .op("call_attack_animation", &PlayerJoyStickMouse::call_attack_animation)
        .op("Wait_For_jump", &PlayerJoyStickMouse::Wait_For_jump)
        .op("call_jump_animation", &PlayerJoyStickMouse::call_jump_animation);
}

}  // namespace game
