#include "game/player/joystick_state.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "game/player/joystick_shark.h"

namespace game {

eng::GameObject& JoystickState::knob() {
    eng::GameObject* k = joyTrans.get();
    return k ? *k : gameObject();
}

KnobPlacement JoystickState::placeKnobFor(glm::vec2 pixel, float slowSpeed, float fastSpeed) {
    // The knob has not moved yet this tick: the backing-up test reads the previous
    // tick's height, as an absolute height on screen.
    const KnobPlacement placed =
        placeKnob(pixel, eng::device(world()).screenWidth(), eng::device(world()).screenHeight(),
                  joystickOrigionalpos, maxJoyDelta, knob().position().y);
    joyDelta = placed.joyDelta;
    distanceSpeed = placed.distance;
    isMovingBackWard = placed.movingBackward;
    speed = placed.band == SpeedBand::Slow ? slowSpeed : fastSpeed;
    return placed;
}

eng::Sequence JoystickState::Wait_For_jump() {
    co_await eng::Wait{sharkClipLength(player.get(), "jump")};
    isJoyStickTouched = true;
    once = false;
}

}  // namespace game
