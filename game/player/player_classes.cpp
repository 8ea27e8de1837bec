/*
 * Passes the behaviour classes of this folder to the caller's registry. A new behaviour here needs
 * its header included above and its own TB_REGISTER line below.
 */
#include "game/player/player_classes.h"

#include "engine/core/class_builder.h"
#include "game/player/audio_script.h"
#include "game/player/joystick_choice.h"
#include "game/player/jump_button_enable_script.h"
#include "game/player/move_updown.h"
#include "game/player/multiresolution_object.h"
#include "game/player/player_joy_stick.h"
#include "game/player/player_joy_stick_mouse.h"

namespace game::player {

// The attribute keeps the compiler quiet should TB_REGISTER expand to code that does not use the
// parameter.
void registerClasses([[maybe_unused]] eng::Registry& registry) {
    TB_REGISTER(registry, JumpButtonEnableScript);
    TB_REGISTER(registry, PlayerJoyStick);
    TB_REGISTER(registry, AudioScript);
    TB_REGISTER(registry, MoveUpdown);
    TB_REGISTER(registry, MultiresolutionObject);
    TB_REGISTER(registry, PlayerJoyStickMouse);
    TB_REGISTER(registry, JoystickChoice);
}

}  // namespace game::player
