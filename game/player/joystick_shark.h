// What PlayerJoyStick and PlayerJoyStickMouse both do to the shark they steer: its
// idle and swim clip lists, playing and restoring clips on its eng::Animation, clip
// lengths, the body that jumps, the swim sound and the sound board. The rules for
// when to play which clip stay with each joystick.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/player/audio_script.h"

namespace game {

// The clip lists both joysticks start with: "idle" x3 and "Swim" x3.
std::vector<std::string> defaultIdleClips();
std::vector<std::string> defaultSwimClips();

// list[index], or an empty name (which plays nothing) when `index` is out of range.
const std::string& clipAt(const std::vector<std::string>& list, int32_t index);

// The idle rotation: the index after `animIndex`, from 1 up to 2 and back to 1.
int32_t nextIdleIndex(int32_t animIndex);

// The clip played when a jump or attack wait ends: `previous`, or when that is empty
// idleClips[2], or "idle" when the list is shorter.
const std::string& restoreClip(const std::string& previous, const std::vector<std::string>& idleClips);

// Plays `clip` on the shark's eng::Animation; nothing when `shark` is null, it has no
// animation or `clip` is empty.
void playSharkClip(eng::GameObject* shark, const std::string& clip);

// Length in seconds of `clip` on the shark's eng::Animation; 0 when `shark` is null or
// has no animation.
float sharkClipLength(const eng::GameObject* shark, const std::string& clip);

// The object a jump lifts: the one holding `controller`, else `shark` (may be null).
eng::GameObject* jumpingBody(eng::CharacterController* controller, eng::GameObject* shark);

// Restarts the swim sound on the first active object named "SWIM". Without one, warns
// once per `owner` (the joystick's class name, which leads the warning).
void playSwimSound(eng::World& world, const std::string& owner);

// The sound board on the first active "HudCamera", or null.
AudioScript* findSoundBoard(eng::World& world);

}  // namespace game
