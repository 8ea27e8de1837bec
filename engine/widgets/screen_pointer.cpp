#include "engine/widgets/screen_pointer.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/device/input.h"
#include "engine/widgets/screen_layout.h"
#include "engine/widgets/widgets.h"

namespace eng {

namespace {

// The latest made usable control that the back key clicks, or nullptr.
Button* backKeyControl(World& world) {
    Button* found = nullptr;
    for (GameObject* o : world.objects()) {
        if (!o->activeInHierarchy()) continue;
        Button* b = o->getComponent<Button>();
        if (b && b->backKey && b->enabled() && b->interactable) found = b;
    }
    return found;
}

}  // namespace

void ScreenPointer::dispatch(World& world) {
    Input& in = input(world);
    if (in.keyDown(Key::Back))
        if (Button* b = backKeyControl(world)) {
            in.takeKeyDown(Key::Back);
            b->click();
        }
    for (const Touch& t : in.touches()) {
        // A tap that went down and up between two frames presses, then releases.
        if (t.landed) down(world, t.fingerId, t.position);
        if (t.phase == TouchPhase::Ended) up(world, t.fingerId, t.position);
    }
    // A finger on the screen also moves the platform's pointer; only a mouse of its
    // own presses controls, so one tap never presses twice.
    if (in.mouseButtonDown() && in.touches().empty()) down(world, kMouseFinger, in.mousePosition());
    if (in.mouseButtonUp()) up(world, kMouseFinger, in.mousePosition());
}

void ScreenPointer::down(World& world, int32_t finger, glm::vec2 pixel) {
    up(world, finger, pixel);  // a finger that went down twice lets go of its old control
    Button* control = controlAt(layoutScreen(world, ScreenMetrics::of(device(world))), pixel);
    if (!control) return;
    held_.push_back({finger, control});
    control->press();
}

void ScreenPointer::up(World& world, int32_t finger, glm::vec2 pixel) {
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.finger == finger; });
    if (it == held_.end()) return;
    CompRef<Button> control = it->control;
    held_.erase(it);
    Button* button = control.get();
    if (!button) return;  // its object is gone
    if (controlAt(layoutScreen(world, ScreenMetrics::of(device(world))), pixel) == button) {
        button->release();
    } else {
        button->cancel();
    }
}

}  // namespace eng
