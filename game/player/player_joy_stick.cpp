/*
 * Steers the shark from a touch on the knob and runs the timed jump and attack sequences. Each
 * tick, update settles whether the knob is held; then moveJoyStick turns the watched touch into a
 * knob position, joyDelta and speed, and moveHorseWithRotation applies these to the shark, so the
 * two must run in that order. The sequences steer update through shared flags, mainly IsAttack.
 * MoveUpdown also writes isJoyStickTouched, so a held joystick does not imply a valid
 * touchToWatch.
 */
#include "game/player/player_joy_stick.h"

#include "engine/core/class_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/device/input.h"
#include "engine/widgets/widgets.h"
#include "game/core/player_preferences.h"
#include "game/player/joystick_knob.h"
#include "game/player/joystick_shark.h"

namespace game {

// --- start and steering -------------------------------------------------------------

void PlayerJoyStick::start() {
    jumpAnimation = "jump";
    joyTrans = &gameObject();
    // This is the position letGo returns the knob to, so the knob must be at rest when start runs.
    joystickOrigionalpos = gameObject().position();
    eng::GameObject* shark = player.get();
    // The controller is looked up only here; giving player another object later leaves the old
    // controller in use.
    controller = shark ? shark->getComponent<eng::CharacterController>() : nullptr;
    AnimationClipsIdle = defaultIdleClips();
    AnimationClipsWalk = defaultSwimClips();
    mAudioScript = findSoundBoard(world());
}

void PlayerJoyStick::update() {
    once = false;
    if (once_ani) {
        // Cleared before the sequence starts, so one request starts one attack.
        once_ani = false;
        startSequence(call_attack_animation());
    }

    const std::vector<eng::Touch>& touches = eng::input(world()).touches();
    // A joystick already marked held skips this search, even with touchToWatch at -1; the validity
    // check further down picks the touch in that case.
    if (!touches.empty() && !isJoyStickTouched) {
        const int32_t grabbed = touchOnKnob();
        if (grabbed >= 0) {
            isJoyStickTouched = true;
            touchToWatch = grabbed;
        }
    } else if (touches.empty() && isJoyStickTouched) {
        touchToWatch = -1;
        letGo();
    }
    if (!isJoyStickTouched) return;

    // Restarted on every tick while the joystick is held.
    playSwimSound(world(), "PlayerJoyStick");
    if (touches.empty()) return;

    if (leftOfQuarterLine(touches[0].position.x, eng::device(world()).screenWidth())) {
        // The lock leaves the knob held and in place, so steering resumes without a new grab once
        // IsAttack clears. Lifting the last finger is handled above and still releases the knob
        // during a lock.
        if (IsAttack) return;
        if (!watchedTouchValid()) {
            // The watched index is -1 or past the end of the touch list: the joystick
            // was made Held without a grab (depth button released, Wait_For_jump ended)
            // or a finger listed before the one on the knob lifted. Watch the touch that
            // lies on the knob now; with none there, let the joystick go like a release.
            touchToWatch = touchOnKnob();
            if (touchToWatch < 0) {
                letGo();
                return;
            }
        }
        const glm::vec3 placedAt = moveJoyStick();
        if (eng::GameObject* k = joyTrans.get()) k->setPosition(placedAt);
        moveHorseWithRotation();
    } else {
        // touchToWatch keeps its value; a later tick grabs again.
        letGo();
    }
}

glm::vec3 PlayerJoyStick::moveJoyStick() {
    if (!watchedTouchValid()) return knob().position();
    // The check above rules out -1 and indices past the end, so the cast and the access stay in
    // range.
    const eng::Touch& touch = eng::input(world()).touches()[static_cast<size_t>(touchToWatch)];
    const KnobPlacement placed = placeKnobFor(touch.position, kSlowSpeed, kFastSpeed);
    runWalkAnim(swimClipIndex(placed.band));
    return placed.position;
}

// With joyDelta.z at 0.1, speed 3 and steering 1, the turn is 0.1 * 3 * 4 = 1.2 degrees per tick.
// The turn comes before the move, so the displacement uses the new heading.
void PlayerJoyStick::moveHorseWithRotation() {
    eng::GameObject* shark = player.get();
    if (!shark) return;
    // Degrees per tick, not scaled by the frame time.
    // The player's steering sensitivity scales the turn (1 unless they changed it).
    shark->rotate(shark->up() * joyDelta.z * speed * kTurnFactor * PlayerPreferences::steering,
                  eng::Space::Self);
    const float dt = world().time().deltaTime();
    // The factor -1 flips both axes: a negative joyDelta.x moves the shark forward and a positive
    // joyDelta.z moves it to its right.
    const glm::vec3 displacement = (shark->forward() * joyDelta.x - shark->right() * joyDelta.z) *
                                   playerSpeed * dt * -1.0f * speed * kMoveFactor;
    if (eng::CharacterController* mover = controller.get()) mover->move(displacement);
}

// The clip is recorded before animIndex advances, so a jump or attack that ends later restores the
// clip started here, not the next one in the rotation.
void PlayerJoyStick::runIdleAnim() {
    previous_State_ani = clipAt(AnimationClipsIdle, animIndex);
    playSharkClip(player.get(), previous_State_ani);
    animIndex = nextIdleIndex(animIndex);
}

void PlayerJoyStick::runWalkAnim(int32_t animIndexX) {
    // Records the idle clip, not the swim clip, as the one to restore.
    previous_State_ani = clipAt(AnimationClipsIdle, animIndex);
    playSharkClip(player.get(), clipAt(AnimationClipsWalk, animIndexX));
}

// --- entry points ---------------------------------------------------------------------

void PlayerJoyStick::isAttacking_call_anim() { once_ani = true; }

void PlayerJoyStick::PauseForAttack() {
    IsAttack = true;
    eng::GameObject* shark = player.get();
    // The attack look is placed before it is activated so that it appears where the shark is. The
    // pose is copied once and not followed afterwards.
    if (eng::GameObject* look = AttackShark.get(); look && shark) {
        look->setPosition(shark->position());
        look->setEulerAngles(shark->eulerAngles());
    }
    if (eng::GameObject* o = shark_backgrd.get()) o->setActive(false);
    if (eng::GameObject* o = AttackShark_back.get()) o->setActive(true);
    if (eng::GameObject* o = AttackShark.get()) o->setActive(true);
    // Enable_Shark4 brings the normal look back and releases the lock set above.
    startSequence(Enable_Shark4());
}

void PlayerJoyStick::isJumping_call_anim() { once = true; }

// The attack button stays disabled until call_jump_animation enables it again at its end.
void PlayerJoyStick::pointerup() {
    once = false;
    if (eng::GameObject* o = AttackButton.get())
        if (auto* button = o->getComponent<eng::Button>()) button->interactable = false;
}

// IsAttack is a plain flag shared with PauseForAttack, not a count, so when two locks overlap the
// first to end releases the steering.
void PlayerJoyStick::Pause() {
    IsAttack = true;
    startSequence(PauseForAMovement());
}

// --- timed sequences ----------------------------------------------------------------

eng::Sequence PlayerJoyStick::call_jump_animation() {
    if (once) co_return;
    isJumping = true;
    playSharkClip(player.get(), "jump");
    Pause();
    co_await eng::Wait{kSplashDelay};

    if (eng::GameObject* o = water_splash.get()) o->setActive(true);
    // Runs as its own sequence so that the 1.5 s of the splash pass alongside the rest of the jump
    // instead of delaying it.
    startSequence(Splash_on_of());
    if (eng::GameObject* body = jumpingBody(controller.get(), player.get())) {
        body->setLocalPosition(body->position() + glm::vec3{0.0f, 1.0f, 0.0f});
        const glm::vec3 p = body->position();
        // Only the height is replaced, so the body ends at kJumpHeight however deep the jump
        // began.
        body->setPosition({p.x, kJumpHeight, p.z});
    }
    co_await eng::Wait{sharkClipLength(player.get(), "jump")};

    if (eng::GameObject* o = AttackButton.get())
        if (auto* button = o->getComponent<eng::Button>()) button->interactable = true;
    playSharkClip(player.get(), restoreClip(previous_State_ani, AnimationClipsIdle));
    isJumping = false;
}

eng::Sequence PlayerJoyStick::Splash_on_of() {
    co_await eng::Wait{kLookSwap};
    if (eng::GameObject* o = water_splash.get()) o->setActive(false);
}

eng::Sequence PlayerJoyStick::call_attack_animation() {
    // Clears the hold without letGo, so the knob is not sent to rest and no idle clip starts at
    // this point.
    isJoyStickTouched = false;
    isAttacking = true;
    if (eng::GameObject* o = waterfall.get()) o->setActive(false);
    co_await eng::Wait{sharkClipLength(player.get(), "attack")};
    playSharkClip(player.get(), restoreClip(previous_State_ani, AnimationClipsIdle));
    isAttacking = false;
}

eng::Sequence PlayerJoyStick::PauseForAMovement() {
    co_await eng::Wait{sharkClipLength(player.get(), "jump")};
    IsAttack = false;
}

// The lock is released last, after the normal look is active again.
eng::Sequence PlayerJoyStick::Enable_Shark4() {
    co_await eng::Wait{kLookSwap};
    if (eng::GameObject* o = AttackShark_back.get()) o->setActive(false);
    if (eng::GameObject* o = shark_backgrd.get()) o->setActive(true);
    if (eng::GameObject* o = waterfall.get()) o->setActive(false);
    IsAttack = false;
}

// --- helpers ----------------------------------------------------------------------------

int32_t PlayerJoyStick::touchOnKnob() const {
    const int32_t w = eng::device(world()).screenWidth();
    const int32_t h = eng::device(world()).screenHeight();
    const std::vector<eng::Touch>& touches = eng::input(world()).touches();
    // The lowest index wins when several touches lie on the knob. The index refers to the current
    // touch list and can go stale when a finger lifts.
    for (size_t i = 0; i < touches.size(); ++i)
        if (onKnob(joyTrans.get(), touches[i].position, w, h)) return static_cast<int32_t>(i);
    return -1;
}

// touchToWatch is left as it is; update resets it, grabs anew or checks its range before use.
void PlayerJoyStick::letGo() {
    isJoyStickTouched = false;
    returnKnobToRest(joyTrans.get(), joystickOrigionalpos);
    runIdleAnim();
}

// Checks the range only, not that the index still means the same finger. With the knob finger at
// index 1, lifting the finger at index 0 leaves one touch, and 1 < 1 fails.
bool PlayerJoyStick::watchedTouchValid() const {
    return touchToWatch >= 0 && touchToWatch < eng::input(world()).touchCount();
}

void describeClass(eng::ClassBuilder<PlayerJoyStick>& b) {
    // The fields shared by both joysticks come first; a new field or operation of this class must
    // join the lists below to be registered.
    describeJoystickState(b);
    TB_FIELDS(b, waterfall, touchToWatch, IsAttack, AttackButton, water_splash, AttackShark, AttackShark_back,
              shark_backgrd);
    TB_OPS(b, moveJoyStick, moveHorseWithRotation, runIdleAnim, runWalkAnim, isAttacking_call_anim,
           PauseForAttack, isJumping_call_anim, pointerup, Pause, call_jump_animation, Splash_on_of,
           call_attack_animation, PauseForAMovement, Enable_Shark4);
}

}  // namespace game
