/*
 * Runs the operations bound to a button and does the arithmetic of sliders and screen images. The
 * button's entry points check whether it can be used, update the held state and pass one of its
 * three lists to fire(). A binding that can't be carried out is logged and skipped, so the
 * remaining ones still run.
 */
#include "engine/widgets/widgets.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/widgets/screen_pointer.h"

namespace eng {

bool Button::fire(const std::vector<Binding>& bindings) {
    const std::vector<Binding> copy = bindings;  // a handler may rebind
    for (const Binding& b : copy) {
        // Looked up when its turn comes, since an earlier binding may have removed the object or
        // the component.
        GameObject* target = b.target.get();
        if (!target) {
            world().log().warn("control \"" + gameObject().name() + "\": its target object is gone");
            continue;
        }
        Component* c = target->getComponent(b.className);
        if (!c) {
            world().log().warn("control \"" + gameObject().name() + "\": \"" + target->name() + "\" has no " +
                               b.className);
            continue;
        }
        std::string error;
        if (!world().callOperation(*c, b.operation, b.args, error))
            world().log().warn("control \"" + gameObject().name() + "\": " + error);
    }
    return true;
}

void Button::onAttached() { pointer(world()); }

bool Button::click() {
    if (!isActiveAndEnabled() || !interactable) return false;
    return fire(onClick);
}

bool Button::press() {
    if (!isActiveAndEnabled()) return false;
    held_ = true;
    return fire(onPress);
}

bool Button::cancel() {
    // Cleared before the check, so a control switched off during a press does not stay drawn as
    // held.
    held_ = false;
    if (!isActiveAndEnabled()) return false;
    return fire(onRelease);
}

bool Button::release() {
    held_ = false;
    if (!isActiveAndEnabled()) return false;
    fire(onRelease);
    // Checked again because the onRelease handlers may have just disabled the control.
    if (interactable && isActiveAndEnabled()) fire(onClick);
    return true;
}

float Slider::fraction() const {
    const float span = maxValue - minValue;
    // A value of 15 between 10 and 20 gives 0.5.
    return span > 0.0f ? std::clamp((value - minValue) / span, 0.0f, 1.0f) : 0.0f;
}

// With the limits reversed, the upper bound becomes minValue, so clamp stays valid and the result
// is minValue.
void Slider::setValue(float v) { value = std::clamp(v, minValue, std::max(minValue, maxValue)); }

Rect ScreenImage::screenRect(int screenWidth, int screenHeight) const {
    const glm::vec3 p = gameObject().position();
    // At x = 0.5 on a screen 800 wide, an inset x of -50 puts the left edge at 350.
    return {p.x * static_cast<float>(screenWidth) + pixelInset.x,
            p.y * static_cast<float>(screenHeight) + pixelInset.y, pixelInset.width, pixelInset.height};
}

bool ScreenImage::hitTest(glm::vec2 pixel, int screenWidth, int screenHeight) const {
    const Rect r = screenRect(screenWidth, screenHeight);
    return pixel.x >= r.x && pixel.x <= r.x + r.width && pixel.y >= r.y && pixel.y <= r.y + r.height;
}

}  // namespace eng
