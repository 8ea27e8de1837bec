#include "game/player/player_joy_stick.h"

#include <glm/geometric.hpp>

#include "engine/animation.h"
#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/widgets.h"
#include "engine/world.h"

namespace game {

namespace {

const std::string& entryOr(const std::vector<std::string>& list, int32_t index, const std::string& fallback) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return fallback;
    return list[static_cast<size_t>(index)];
}

const std::string kNoClip;
const std::string kIdleClip = "idle";

}  // namespace

// --- start and steering -------------------------------------------------------------

void PlayerJoyStick::start() {
    jumpAnimation = "jump";
    joyTrans = &gameObject();
    joystickOrigionalpos = gameObject().position();
    eng::GameObject* shark = player.get();
    controller = shark ? shark->getComponent<eng::CharacterController>() : nullptr;
    AnimationClipsIdle = {"idle", "idle", "idle"};
    AnimationClipsWalk = {"Swim", "Swim", "Swim"};
    eng::GameObject* hud = world().find("HudCamera");
    mAudioScript = hud ? hud->getComponent<AudioScript>() : nullptr;
    controller = shark ? shark->getComponent<eng::CharacterController>() : nullptr;
}

void PlayerJoyStick::update() {
    once = false;
    if (once_ani) {
        once_ani = false;
        startSequence(call_attack_animation());
    }

    const std::vector<eng::Touch>& touches = world().input().touches();
    if (!touches.empty() && !isJoyStickTouched) {
        const int32_t grabbed = touchOnKnob();
        if (grabbed >= 0) {
            isJoyStickTouched = true;
            touchToWatch = grabbed;
        }
    } else if (touches.empty() && isJoyStickTouched) {
        isJoyStickTouched = false;
        releaseKnob();
        touchToWatch = -1;
        runIdleAnim();
    }
    if (!isJoyStickTouched) return;

    // Restarted on every tick while the joystick is held.
    if (eng::GameObject* swim = world().find("SWIM")) {
        if (auto* sound = swim->getComponent<eng::AudioSource>()) sound->play();
    } else {
        world().log().warnOnce("PlayerJoyStick|SWIM",
                               "PlayerJoyStick: the scene has no active object \"SWIM\" "
                               "with the swim sound");
    }
    if (touches.empty()) return;

    const int32_t quarterLine = world().device().screenWidth() / 4;
    if (touches[0].position.x < static_cast<float>(quarterLine)) {
        if (IsAttack) return;
        if (!watchedTouchValid()) {
            // The watched index is -1 or past the end of the touch list: the joystick
            // was made Held without a grab (depth button released, Wait_For_jump ended)
            // or a finger listed before the one on the knob lifted. Watch the touch that
            // lies on the knob now; with none there, let the joystick go like a release.
            touchToWatch = touchOnKnob();
            if (touchToWatch < 0) {
                isJoyStickTouched = false;
                releaseKnob();
                runIdleAnim();
                return;
            }
        }
        const glm::vec3 knob = moveJoyStick();
        if (eng::GameObject* k = joyTrans.get()) k->setPosition(knob);
        moveHorseWithRotation();
    } else {
        // touchToWatch keeps its value; a later tick grabs again.
        isJoyStickTouched = false;
        releaseKnob();
        runIdleAnim();
    }
}

glm::vec3 PlayerJoyStick::moveJoyStick() {
    eng::GameObject* knob = joyTrans.get();
    if (!knob) knob = &gameObject();
    if (!watchedTouchValid()) return knob->position();

    const eng::Touch& touch = world().input().touches()[static_cast<size_t>(touchToWatch)];
    const float fx = touch.position.x / static_cast<float>(world().device().screenWidth());
    const float fy = touch.position.y / static_cast<float>(world().device().screenHeight());
    glm::vec3 offset{fx - joystickOrigionalpos.x, fy - joystickOrigionalpos.y, 0.0f};
    if (glm::length(offset) > maxJoyDelta) offset = glm::normalize(offset) * maxJoyDelta;
    const glm::vec3 placed = offset + joystickOrigionalpos;

    joyDelta = {-(placed.y - joystickOrigionalpos.y), 0.0f, placed.x - joystickOrigionalpos.x};
    distanceSpeed = eng::distance(placed, joystickOrigionalpos);
    // The knob's height from the previous tick, as an absolute height on screen.
    isMovingBackWard = static_cast<double>(knob->position().y) < kBackwardHeight;

    // Single-precision distance against double-precision bounds.
    const double d = static_cast<double>(distanceSpeed);
    if (d < kSlowBelow || isMovingBackWard) {
        speed = kSlowSpeed;
        runWalkAnim(2);
    } else if (d >= kSlowBelow && d <= kFastAbove) {
        speed = kFastSpeed;
        runWalkAnim(0);
    } else {
        speed = kFastSpeed;
        runWalkAnim(1);
    }
    return placed;
}

void PlayerJoyStick::moveHorseWithRotation() {
    eng::GameObject* shark = player.get();
    if (!shark) return;
    // Degrees per tick, not scaled by the frame time.
    shark->rotate(shark->up() * joyDelta.z * speed * kTurnFactor, eng::Space::Self);
    const float dt = world().time().deltaTime();
    const glm::vec3 displacement = (shark->forward() * joyDelta.x - shark->right() * joyDelta.z) *
                                   playerSpeed * dt * -1.0f * speed * kMoveFactor;
    if (eng::CharacterController* mover = controller.get()) mover->move(displacement);
}

void PlayerJoyStick::runIdleAnim() {
    previous_State_ani = entryOr(AnimationClipsIdle, animIndex, kNoClip);
    playClip(previous_State_ani);
    animIndex = animIndex + 1 > 2 ? 1 : animIndex + 1;
}

void PlayerJoyStick::runWalkAnim(int32_t animIndexX) {
    previous_State_ani = entryOr(AnimationClipsIdle, animIndex, kNoClip);
    playClip(entryOr(AnimationClipsWalk, animIndexX, kNoClip));
}

// --- entry points ---------------------------------------------------------------------

void PlayerJoyStick::isAttacking_call_anim() { once_ani = true; }

void PlayerJoyStick::PauseForAttack() {
    IsAttack = true;
    eng::GameObject* shark = player.get();
    if (eng::GameObject* look = AttackShark.get(); look && shark) {
        look->setPosition(shark->position());
        look->setEulerAngles(shark->eulerAngles());
    }
    if (eng::GameObject* o = shark_backgrd.get()) o->setActive(false);
    if (eng::GameObject* o = AttackShark_back.get()) o->setActive(true);
    if (eng::GameObject* o = AttackShark.get()) o->setActive(true);
    startSequence(Enable_Shark4());
}

void PlayerJoyStick::isJumping_call_anim() { once = true; }

void PlayerJoyStick::pointerup() {
    once = false;
    if (eng::GameObject* o = AttackButton.get())
        if (auto* button = o->getComponent<eng::Button>()) button->interactable = false;
}

void PlayerJoyStick::Pause() {
    IsAttack = true;
    startSequence(PauseForAMovement());
}

// --- timed sequences ----------------------------------------------------------------

eng::Sequence PlayerJoyStick::call_jump_animation() {
    if (once) co_return;
    isJumping = true;
    playClip("jump");
    Pause();
    co_await eng::Wait{kSplashDelay};

    if (eng::GameObject* o = water_splash.get()) o->setActive(true);
    startSequence(Splash_on_of());
    eng::GameObject* body = controller.get() ? &controller.get()->gameObject() : player.get();
    if (body) {
        body->setLocalPosition(body->position() + glm::vec3{0.0f, 1.0f, 0.0f});
        const glm::vec3 p = body->position();
        body->setPosition({p.x, kJumpHeight, p.z});
    }
    co_await eng::Wait{clipLength("jump")};

    if (eng::GameObject* o = AttackButton.get())
        if (auto* button = o->getComponent<eng::Button>()) button->interactable = true;
    playPreviousClip();
    isJumping = false;
}

eng::Sequence PlayerJoyStick::Splash_on_of() {
    co_await eng::Wait{kLookSwap};
    if (eng::GameObject* o = water_splash.get()) o->setActive(false);
}

eng::Sequence PlayerJoyStick::call_attack_animation() {
    isJoyStickTouched = false;
    isAttacking = true;
    if (eng::GameObject* o = waterfall.get()) o->setActive(false);
    co_await eng::Wait{clipLength("attack")};
    playPreviousClip();
    isAttacking = false;
}

eng::Sequence PlayerJoyStick::Wait_For_jump() {
    co_await eng::Wait{clipLength("jump")};
    isJoyStickTouched = true;
    once = false;
}

eng::Sequence PlayerJoyStick::PauseForAMovement() {
    co_await eng::Wait{clipLength("jump")};
    IsAttack = false;
}

eng::Sequence PlayerJoyStick::Enable_Shark4() {
    co_await eng::Wait{kLookSwap};
    if (eng::GameObject* o = AttackShark_back.get()) o->setActive(false);
    if (eng::GameObject* o = shark_backgrd.get()) o->setActive(true);
    if (eng::GameObject* o = waterfall.get()) o->setActive(false);
    IsAttack = false;
}

// --- helpers ----------------------------------------------------------------------------

void PlayerJoyStick::playClip(const std::string& clip) {
    eng::GameObject* shark = player.get();
    if (!shark || clip.empty()) return;
    if (auto* anim = shark->getComponent<eng::Animation>()) anim->play(clip);
}

void PlayerJoyStick::playPreviousClip() {
    playClip(previous_State_ani.empty() ? entryOr(AnimationClipsIdle, 2, kIdleClip) : previous_State_ani);
}

float PlayerJoyStick::clipLength(const std::string& clip) const {
    eng::GameObject* shark = player.get();
    auto* anim = shark ? shark->getComponent<eng::Animation>() : nullptr;
    return anim ? anim->clipLength(clip) : 0.0f;
}

void PlayerJoyStick::releaseKnob() {
    if (eng::GameObject* knob = joyTrans.get()) knob->setPosition(joystickOrigionalpos);
}

int32_t PlayerJoyStick::touchOnKnob() const {
    eng::GameObject* knob = joyTrans.get();
    auto* image = knob ? knob->getComponent<eng::ScreenImage>() : nullptr;
    if (!image) return -1;
    const int32_t w = world().device().screenWidth();
    const int32_t h = world().device().screenHeight();
    const std::vector<eng::Touch>& touches = world().input().touches();
    for (size_t i = 0; i < touches.size(); ++i)
        if (image->hitTest(touches[i].position, w, h)) return static_cast<int32_t>(i);
    return -1;
}

bool PlayerJoyStick::watchedTouchValid() const {
    return touchToWatch >= 0 && touchToWatch < world().input().touchCount();
}

TB_REGISTER_CLASS(PlayerJoyStick, b) {
    b.field("player", &PlayerJoyStick::player)
        .field("controller", &PlayerJoyStick::controller)
        .field("speed", &PlayerJoyStick::speed)
        .field("isMovingBackWard", &PlayerJoyStick::isMovingBackWard)
        .field("jumpAnimation", &PlayerJoyStick::jumpAnimation)
        .field("playerSpeed", &PlayerJoyStick::playerSpeed)
        .field("maxJoyDelta", &PlayerJoyStick::maxJoyDelta)
        .field("joystickOrigionalpos", &PlayerJoyStick::joystickOrigionalpos)
        .field("joyDelta", &PlayerJoyStick::joyDelta)
        .field("waterfall", &PlayerJoyStick::waterfall)
        .field("joyTrans", &PlayerJoyStick::joyTrans)
        .field("isJoyStickTouched", &PlayerJoyStick::isJoyStickTouched)
        .field("touchToWatch", &PlayerJoyStick::touchToWatch)
        .field("distanceSpeed", &PlayerJoyStick::distanceSpeed)
        .field("AnimationClipsIdle", &PlayerJoyStick::AnimationClipsIdle)
        .field("AnimationClipsWalk", &PlayerJoyStick::AnimationClipsWalk)
        .field("animIndex", &PlayerJoyStick::animIndex)
        .field("mAudioScript", &PlayerJoyStick::mAudioScript)
        .field("isJumping", &PlayerJoyStick::isJumping)
        .field("once", &PlayerJoyStick::once)
        .field("previous_State_ani", &PlayerJoyStick::previous_State_ani)
        .field("isAttacking", &PlayerJoyStick::isAttacking)
        .field("once_ani", &PlayerJoyStick::once_ani)
        .field("IsAttack", &PlayerJoyStick::IsAttack)
        .field("AttackButton", &PlayerJoyStick::AttackButton)
        .field("water_splash", &PlayerJoyStick::water_splash)
        .field("AttackShark", &PlayerJoyStick::AttackShark)
        .field("AttackShark_back", &PlayerJoyStick::AttackShark_back)
        .field("shark_backgrd", &PlayerJoyStick::shark_backgrd)
        .op("moveJoyStick", &PlayerJoyStick::moveJoyStick)
        .op("moveHorseWithRotation", &PlayerJoyStick::moveHorseWithRotation)
        .op("runIdleAnim", &PlayerJoyStick::runIdleAnim)
        .op("runWalkAnim", &PlayerJoyStick::runWalkAnim)
        .op("isAttacking_call_anim", &PlayerJoyStick::isAttacking_call_anim)
        .op("PauseForAttack", &PlayerJoyStick::PauseForAttack)
        .op("isJumping_call_anim", &PlayerJoyStick::isJumping_call_anim)
        .op("pointerup", &PlayerJoyStick::pointerup)
        .op("Pause", &PlayerJoyStick::Pause)
        .op("call_jump_animation", &PlayerJoyStick::call_jump_animation)
        .op("Splash_on_of", &PlayerJoyStick::Splash_on_of)
        .op("call_attack_animation", &PlayerJoyStick::call_attack_animation)
        .op("Wait_For_jump", &PlayerJoyStick::Wait_For_jump)
        .op("PauseForAMovement", &PlayerJoyStick::PauseForAMovement)
        .op("Enable_Shark4", &PlayerJoyStick::Enable_Shark4);
}

}  // namespace game
