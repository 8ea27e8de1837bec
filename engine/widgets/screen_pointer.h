// Routes pointer input to on-screen controls: a finger or the mouse going down on a
// control presses it (onPress), lifting it on the same control releases it (onRelease,
// then onClick), lifting it elsewhere cancels it (onRelease only). Which control is
// under a pixel is decided by layoutScreen() / controlAt(), the same list the window
// draws. The world runs dispatch() once per frame, before the frame ticks (see
// engine/core/frame.h), so a behaviour sees the presses of the frame in its tick.
// The mouse presses controls only while no finger touches the screen (a window may
// report one tap as both), and the window itself presses nothing under the pointer.
// The back key clicks the latest made usable control marked backKey, and the frame's
// behaviours do not see it go down.
//
// A service of the world, eng::pointer(world), in phase 2b; a world gets one when
// its first Button joins it (nothing can be pressed before that).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/service.h"
#include "engine/core/world.h"

namespace eng {

class Button;

class ScreenPointer final : public Service {
public:
    // The finger id the mouse's primary button uses.
    static constexpr int32_t kMouseFinger = -1;

    ScreenPointer() : Service(serviceSlot<ScreenPointer>(), phaseHook(FramePhase::Controls)) {}

    void dispatch(World& world);
    void runPhase(FramePhase phase) override {
        if (phase == FramePhase::Controls) dispatch(world());
    }
    // Controls pressed and not yet released, one per finger.
    int heldCount() const { return static_cast<int>(held_.size()); }

private:
    struct Held {
        int32_t finger;
        CompRef<Button> control;
    };
    void down(World& world, int32_t finger, glm::vec2 pixel);
    void up(World& world, int32_t finger, glm::vec2 pixel);
    std::vector<Held> held_;
};

// The on-screen pointer of `world`.
inline ScreenPointer& pointer(World& world) { return world.service<ScreenPointer>(); }

}  // namespace eng
