// The autopilot's hands: an Intent (pilot.h) turned into the input a player makes, written
// into the world's eng::Input where the window's and the scripts' input is written, and
// nowhere deeper. With touch: one finger stays on the joystick knob and drags it, a
// second holds a depth button, a third taps controls. With the mouse: the pointer holds
// the knob and drags it, and lets go of it to hold a depth button or click a control.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "engine/device/input.h"
#include "game/autopilot/pilot.h"

namespace game::autopilot {

class Hands {
public:
    // Finger ids of the bot's touches, apart from the ones a window hands out from 0.
    static constexpr int32_t kKnobFinger = 9001, kRiseFinger = 9002, kDiveFinger = 9003, kTapFinger = 9004;
    // How far the knob is dragged, in screen fractions: past its reach, so that it sits
    // at its limit in the direction asked for.
    static constexpr float kDrag = 0.06f;

    explicit Hands(eng::Pointer pointer) : pointer_(pointer) {}

    void apply(const Intent& intent, const Perception& p, eng::Input& input);
    // Every finger lifted and the mouse's button up (the player takes over).
    void letGo(eng::Input& input);

private:
    void applyTouch(const Intent& intent, const Perception& p, eng::Input& input);
    void applyMouse(const Intent& intent, const Perception& p, eng::Input& input);
    glm::vec2 dragTo(const Intent& intent, const Perception& p) const;

    enum class Hold { None, Knob, Rise, Dive };
    eng::Pointer pointer_;
    bool knobDown_ = false;
    int depthDown_ = 0;
    glm::vec2 rest_{0.0f}, knobAt_{0.0f}, depthAt_{0.0f};
    Hold mouseHolds_ = Hold::None;
    std::string pendingTap_;
};

}  // namespace game::autopilot
