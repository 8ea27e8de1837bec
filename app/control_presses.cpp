/*
 * Turns recorded press and release events back into presses of on-screen buttons. A down event
 * looks up the control as the world stands at that moment, presses it and keeps a reference; the
 * matching up event releases that same control, even if the lookup would now give another. Lookups
 * accept a button only when its object is active in the hierarchy and the button is enabled, so
 * otherwise nothing is pressed.
 */
#include "app/control_presses.h"

#include "engine/device/device.h"

namespace app {

namespace {

const char* padControlName(eng::PadAction a) {
    switch (a) {
        case eng::PadAction::Attack:
            return "AttackButton";
        case eng::PadAction::Jump:
            return "JumpButton";
        case eng::PadAction::Rise:
            return "UpButton";
        case eng::PadAction::Dive:
            return "DownButton";
        case eng::PadAction::Pause:
            return "Pause Button";
    }
    return "";
}

}  // namespace

eng::Button* usableButton(eng::GameObject* o) {
    if (!o || !o->activeInHierarchy()) return nullptr;
    eng::Button* b = o->getComponent<eng::Button>();
    return b && b->enabled() ? b : nullptr;
}

eng::Button* padControl(eng::World& world, eng::PadAction action) {
    return usableButton(world.find(padControlName(action)));
}

eng::Button* screenImageControlAt(eng::World& world, glm::vec2 pixel) {
    const int w = eng::device(world).screenWidth(), h = eng::device(world).screenHeight();
    eng::Button* hit = nullptr;
    for (eng::GameObject* o : world.objects()) {
        const auto* img = o->getComponent<eng::ScreenImage>();
        if (!img || !o->activeInHierarchy() || !img->hitTest(pixel, w, h)) continue;
        // Later objects in the world's order overwrite earlier hits, while an image without a
        // usable button leaves the earlier hit standing.
        if (eng::Button* b = usableButton(o)) hit = b;
    }
    return hit;
}

bool ControlPresses::apply(eng::World& world, const eng::InputEvent& e) {
    using Kind = eng::InputEvent::Kind;
    switch (e.kind) {
        case Kind::PadDown:
        case Kind::PadUp: {
            // A code past the table counts as handled but does nothing, since it would index
            // outside pad_ and padDown_.
            if (e.code >= eng::kPadActions) return true;
            const auto action = static_cast<eng::PadAction>(e.code);
            if (e.kind == Kind::PadDown) {
                eng::Button* b = padControl(world, action);
                pad_[e.code] = b;
                padDown_[e.code] = true;
                if (b) b->press();
            } else if (padDown_[e.code]) {
                // Only an up that follows a down gets here, so a second up in a row does nothing.
                padDown_[e.code] = false;
                if (eng::Button* b = pad_[e.code].get()) b->release();
                pad_[e.code] = nullptr;
            }
            return true;
        }
        case Kind::ControlDown:
            clicked_ = screenImageControlAt(world, e.position);
            if (eng::Button* b = clicked_.get()) b->press();
            return true;
        case Kind::ControlUp:
            if (eng::Button* b = clicked_.get()) b->release();
            clicked_ = nullptr;
            return true;
        default:
            return false;
    }
}

}  // namespace app
