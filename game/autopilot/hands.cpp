#include "game/autopilot/hands.h"

#include <glm/geometric.hpp>

namespace game::autopilot {

glm::vec2 Hands::dragTo(const Intent& intent, const Perception& p) const {
    return rest_ + intent.stick * kDrag * p.screen;
}

void Hands::apply(const Intent& intent, const Perception& p, eng::Input& input) {
    if (pointer_ == eng::Pointer::Touch)
        applyTouch(intent, p, input);
    else
        applyMouse(intent, p, input);
}

void Hands::applyTouch(const Intent& intent, const Perception& p, eng::Input& input) {
    // The knob's finger lands before any other, so that it is the first touch: a first
    // touch right of the knob's quarter of the screen would let the joystick go.
    if (intent.hold && p.knobShown) {
        if (!knobDown_) {
            rest_ = p.knob;
            knobAt_ = rest_;
            input.touchDown(kKnobFinger, knobAt_);
            knobDown_ = true;
        } else if (glm::length(p.knob - knobAt_) > p.knobSide * 0.45f && depthDown_ == 0) {
            // The knob went back to rest without this finger (the game let the joystick
            // go): lift it, to land on the knob again next tick.
            input.touchUp(kKnobFinger, knobAt_);
            knobDown_ = false;
        } else {
            knobAt_ = dragTo(intent, p);
            input.touchMove(kKnobFinger, knobAt_);
        }
    } else if (knobDown_) {
        input.touchUp(kKnobFinger, knobAt_);
        knobDown_ = false;
    }
    if (intent.depth != depthDown_) {
        if (depthDown_ != 0) input.touchUp(depthDown_ > 0 ? kRiseFinger : kDiveFinger, depthAt_);
        depthDown_ = 0;
        const Control* c = intent.depth > 0   ? p.control("UpButton")
                           : intent.depth < 0 ? p.control("DownButton")
                                              : nullptr;
        if (c) {
            depthAt_ = c->centre();
            depthDown_ = intent.depth;
            input.touchDown(depthDown_ > 0 ? kRiseFinger : kDiveFinger, depthAt_);
        }
    }
    if (!intent.tap.empty())
        if (const Control* c = p.control(intent.tap)) {
            // Down and up between two ticks: the control is pressed, then released on itself.
            input.touchDown(kTapFinger, c->centre());
            input.touchUp(kTapFinger, c->centre());
        }
}

void Hands::applyMouse(const Intent& intent, const Perception& p, eng::Input& input) {
    if (!intent.tap.empty()) pendingTap_ = intent.tap;
    // One pointer: a click or a depth button comes before the knob, and the button goes
    // up on one thing before it goes down on the next (never both in one tick, which
    // would click what it went down on).
    const Hold want = !pendingTap_.empty()         ? Hold::None
                      : intent.depth > 0           ? Hold::Rise
                      : intent.depth < 0           ? Hold::Dive
                      : intent.hold && p.knobShown ? Hold::Knob
                                                   : Hold::None;
    if (mouseHolds_ != want && mouseHolds_ != Hold::None) {
        input.mouseRelease();
        mouseHolds_ = Hold::None;
        return;
    }
    if (mouseHolds_ == Hold::None && !pendingTap_.empty()) {
        if (const Control* c = p.control(pendingTap_)) {
            input.mouseMove(c->centre());
            input.mousePress();
            input.mouseRelease();
        }
        pendingTap_.clear();
        return;
    }
    if (mouseHolds_ == Hold::Knob) {
        input.mouseMove(dragTo(intent, p));
        return;
    }
    if (want == Hold::None) return;
    const Control* c = want == Hold::Rise   ? p.control("UpButton")
                       : want == Hold::Dive ? p.control("DownButton")
                                            : nullptr;
    if (want == Hold::Knob) {
        rest_ = p.knob;
        input.mouseMove(rest_);
    } else if (c) {
        input.mouseMove(c->centre());
    } else {
        return;
    }
    input.mousePress();
    mouseHolds_ = want;
}

void Hands::letGo(eng::Input& input) {
    if (knobDown_) input.touchUp(kKnobFinger, knobAt_);
    if (depthDown_ != 0) input.touchUp(depthDown_ > 0 ? kRiseFinger : kDiveFinger, depthAt_);
    if (mouseHolds_ != Hold::None) input.mouseRelease();
    knobDown_ = false;
    depthDown_ = 0;
    mouseHolds_ = Hold::None;
    pendingTap_.clear();
}

}  // namespace game::autopilot
