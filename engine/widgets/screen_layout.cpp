/*
 * Walks the object tree from its roots and lists the widgets it meets with their rectangles in
 * screen pixels; hit-testing reads the same list backwards. Each object's rectangle is handed down
 * as the base for its children, along with the layer and the button that a touch would operate.
 * The list is sorted by layer only after the walk, so controlAt() needs the finished list. Entries
 * hold plain pointers into the world and are good only while those objects and components live.
 */
#include "engine/widgets/screen_layout.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/widgets/radar_display.h"
#include "engine/widgets/widgets.h"

namespace eng {

ScreenMetrics ScreenMetrics::of(const Device& device) {
    ScreenMetrics m;
    m.width = device.screenWidth();
    m.height = device.screenHeight();
    m.dpi = device.pixelDensity();
    const Device::Insets& in = device.safeInsets();
    const float w = static_cast<float>(m.width), h = static_cast<float>(m.height);
    // Insets larger than the screen are cut to it, and the sizes below stop at zero, so the area
    // never has a negative side. A width of 800 with insets of 40 left and 20 right leaves 740.
    const float left = std::min(in.left, w), bottom = std::min(in.bottom, h);
    m.safeArea = {left, bottom, std::max(0.0f, w - left - in.right), std::max(0.0f, h - bottom - in.top)};
    return m;
}

float ScreenMetrics::scale() const {
    // The smaller ratio keeps the whole design on the screen: 1600 x 720 gives min(2, 1.5) = 1.5.
    return std::min(static_cast<float>(width) / kReferenceWidth,
                    static_cast<float>(height) / kReferenceHeight);
}

bool contains(const Rect& r, glm::vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

bool PlacedWidget::catchesTouch() const {
    if (screenImage || radar) return false;
    // An image that shows nothing lets touches through, unless a button shares its object: an
    // invisible button can still be pressed.
    if (image && (image->color.a <= 0.0f || !image->drawn()) && !button) return false;
    return image || button || slider;
}

namespace {

// Takes the anchor span, adds the scaled size, then sets the pivot on the anchor point. In a
// parent 800 wide at scale 1, anchors and pivot of 0.5 with size 100 give x = 400 - 50 = 350.
// Anchors 0 to 1 with size -20 give a width of 780 starting at 10.
Rect placeIn(const Rect& parent, const ScreenPlacement& p, float scale) {
    const float spanW = (p.anchorMax.x - p.anchorMin.x) * parent.width;
    const float spanH = (p.anchorMax.y - p.anchorMin.y) * parent.height;
    const float w = std::max(0.0f, spanW + p.size.x * scale);
    const float h = std::max(0.0f, spanH + p.size.y * scale);
    // The pivot's point on the anchor span, then the widget around it.
    const float ax = parent.x + (p.anchorMin.x + (p.anchorMax.x - p.anchorMin.x) * p.pivot.x) * parent.width;
    const float ay = parent.y + (p.anchorMin.y + (p.anchorMax.y - p.anchorMin.y) * p.pivot.y) * parent.height;
    return {ax + p.offset.x * scale - p.pivot.x * w, ay + p.offset.y * scale - p.pivot.y * h, w, h};
}

// A control at least a fingertip wide and tall (grown about its centre), then moved
// inside the safe area when it fits there.
Rect fingerSized(Rect r, const ScreenMetrics& screen) {
    // At 160 dpi, 7 mm is about 44 pixels.
    const float finger = screen.millimetres(ScreenMetrics::kFingerMillimetres);
    if (r.width < finger) {
        r.x -= (finger - r.width) * 0.5f;
        r.width = finger;
    }
    if (r.height < finger) {
        r.y -= (finger - r.height) * 0.5f;
        r.height = finger;
    }
    const Rect& safe = screen.safeArea;
    // The test also keeps clamp valid, since its upper bound must not be below its lower one. A
    // control wider than the safe area stays where it was placed.
    if (r.width <= safe.width) r.x = std::clamp(r.x, safe.x, safe.x + safe.width - r.width);
    if (r.height <= safe.height) r.y = std::clamp(r.y, safe.y, safe.y + safe.height - r.height);
    return r;
}

struct Walker {
    const ScreenMetrics& screen;
    std::vector<PlacedWidget>& out;
    const Rect whole;

    // `parent` is null outside any placement tree.
    void visit(GameObject& obj, const Rect* parent, Button* parentControl, int layer) {
        if (!obj.activeInHierarchy()) return;
        Rect rect;
        const Rect* here = nullptr;
        auto* placement = obj.getComponent<ScreenPlacement>();
        if (placement && placement->enabled()) {
            // Only the outermost placement chooses the layer; nested ones inherit it, whatever
            // their own field says.
            if (!parent) layer = placement->layer;
            const Rect& base = parent ? *parent : (placement->safeArea ? screen.safeArea : whole);
            rect = placeIn(base, *placement, screen.scale());
            here = &rect;
        } else if (parent) {
            rect = *parent;  // an unplaced child fills its parent
            here = &rect;
        }
        PlacedWidget w;
        w.object = &obj;
        w.layer = layer;
        w.image = live(obj.getComponent<Image>());
        w.text = live(obj.getComponent<Text>());
        auto* button = obj.getComponent<Button>();
        w.button = live(button);
        w.slider = live(obj.getComponent<Slider>());
        w.screenImage = live(obj.getComponent<ScreenImage>());
        // An object without an enabled button passes on the one above it, so a label on a button
        // still operates that button.
        w.control = w.button ? button : parentControl;
        // `here` points at this rectangle, so children are laid out in the enlarged and shifted
        // one.
        if (here && w.button) rect = fingerSized(rect, screen);
        if (w.text && here) {
            const float minimum = screen.millimetres(ScreenMetrics::kReadableMillimetres);
            w.textPixels = std::max(w.text->fontSize * screen.scale(), minimum);
        }
        // Gets an entry of its own, because it takes its rectangle from its own component and is
        // listed even without a placement.
        if (w.screenImage) {
            PlacedWidget s;
            s.object = &obj;
            s.layer = layer;
            s.screenImage = w.screenImage;
            s.rect = w.screenImage->screenRect(screen.width, screen.height);
            out.push_back(s);
        }
        if (const RadarDisplay* radar = live(obj.getComponent<RadarDisplay>())) {
            PlacedWidget r;
            r.object = &obj;
            r.layer = layer;
            r.radar = radar;
            if (here) {
                r.rect = rect;
            } else {
                const float side = kRadarSize * screen.scale(), margin = kRadarMargin * screen.scale();
                const Rect& safe = screen.safeArea;
                r.rect = {safe.x + safe.width - side - margin, safe.y + safe.height - side - margin, side,
                          side};
            }
            out.push_back(r);
        }
        if (here && (w.image || w.text || w.button || w.slider)) {
            // Cleared because catchesTouch() refuses an entry with a screen image, which would
            // make a button on the same object untouchable.
            w.screenImage = nullptr;
            w.rect = rect;
            out.push_back(w);
        }
        // Outside a placement null is passed as the control, so a tree starting further down
        // inherits no button from above.
        for (int i = 0; i < obj.childCount(); ++i)
            visit(*obj.child(i), here, here ? w.control : nullptr, layer);
    }

    template <class T>
    static const T* live(const T* c) {
        return c && c->enabled() ? c : nullptr;
    }
};

}  // namespace

std::vector<PlacedWidget> layoutScreen(const World& world, const ScreenMetrics& screen) {
    std::vector<PlacedWidget> out;
    layoutScreen(world, screen, out);
    return out;
}

void layoutScreen(const World& world, const ScreenMetrics& screen, std::vector<PlacedWidget>& out) {
    out.clear();
    Walker walker{screen, out,
                  Rect{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)}};
    // Only roots start a walk, as visit() reaches the children itself; starting from them too
    // would list them twice.
    for (GameObject* root : world.objectSlots())
        if (root && !root->parent()) walker.visit(*root, nullptr, nullptr, 0);
    // By layer, widgets of one layer in the order visited: an insertion sort, which
    // needs no buffer (a screen has a few dozen widgets, mostly in order already).
    for (auto it = out.begin(); it != out.end(); ++it) {
        // upper_bound finds the place after the entries of an equal layer, which keeps their
        // visiting order. Layers 0, 2, 0 become 0, 0, 2 with the two zeros in their old order.
        const auto to =
            std::upper_bound(out.begin(), it, *it,
                             [](const PlacedWidget& a, const PlacedWidget& b) { return a.layer < b.layer; });
        std::rotate(to, it, it + 1);
    }
}

Button* controlAt(const std::vector<PlacedWidget>& widgets, glm::vec2 pixel) {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if (!it->catchesTouch() || !contains(it->rect, pixel)) continue;
        // Returned even when null: a plain image lying over a button blocks it.
        return it->control;
    }
    return nullptr;
}

}  // namespace eng
