/*
 * Holds the clip choices and scene lookups that the joysticks share for their shark. The clip
 * helpers pass names by reference, and an empty name means that nothing plays. Lookups by object
 * name run again on each call, and a missing object or component is skipped or returned as null.
 */
#include "game/player/joystick_shark.h"

#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"

namespace game {

namespace {

// clipAt and restoreClip return references, so their fallback names must outlive the call.
const std::string kNoClip;
const std::string kIdleClip = "idle";

}  // namespace

std::vector<std::string> defaultIdleClips() { return {"idle", "idle", "idle"}; }

std::vector<std::string> defaultSwimClips() { return {"Swim", "Swim", "Swim"}; }

const std::string& clipAt(const std::vector<std::string>& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return kNoClip;
    return list[static_cast<size_t>(index)];
}

// Index 0 gives 1, 1 gives 2 and 2 gives 1, so slot 0 plays only if the rotation starts there.
int32_t nextIdleIndex(int32_t animIndex) { return animIndex + 1 > 2 ? 1 : animIndex + 1; }

// The result may refer into either argument, so use it before previous or the list changes.
const std::string& restoreClip(const std::string& previous, const std::vector<std::string>& idleClips) {
    if (!previous.empty()) return previous;
    return idleClips.size() > 2 ? idleClips[2] : kIdleClip;
}

void playSharkClip(eng::GameObject* shark, const std::string& clip) {
    if (!shark || clip.empty()) return;
    if (auto* anim = shark->getComponent<eng::Animation>()) anim->play(clip);
}

float sharkClipLength(const eng::GameObject* shark, const std::string& clip) {
    auto* anim = shark ? shark->getComponent<eng::Animation>() : nullptr;
    return anim ? anim->clipLength(clip) : 0.0f;
}

eng::GameObject* jumpingBody(eng::CharacterController* controller, eng::GameObject* shark) {
    if (controller) return &controller->gameObject();
    return shark;
}

void playSwimSound(eng::World& world, const std::string& owner) {
    if (eng::GameObject* swim = world.find("SWIM")) {
        if (auto* sound = swim->getComponent<eng::AudioSource>()) sound->play();
    } else {
        world.log().warnOnce(owner + "|SWIM",
                             owner + ": the scene has no active object \"SWIM\" with the swim sound");
    }
}

AudioScript* findSoundBoard(eng::World& world) {
    eng::GameObject* hud = world.find("HudCamera");
    return hud ? hud->getComponent<AudioScript>() : nullptr;
}

}  // namespace game
