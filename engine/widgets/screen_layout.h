// Where widgets sit on the screen, and which control a pointer lands on.
//
// A widget (Image, Text, Button, Slider) is drawn where the ScreenPlacement of its
// object, or of its nearest placed ancestor, puts it. Placements nest: a placement's
// anchors are fractions of its placed parent's rectangle, or of the screen's safe
// area for the outermost one. Offsets and sizes are reference pixels of the 800 x 480
// design screen, scaled by ScreenMetrics::scale(), so a layout keeps its proportions
// on every screen. Objects with widgets but no placed ancestor are not on the screen.
//
// layoutScreen() is the one answer to "what is where": the window draws its list
// front to back in order, and controlAt() hit-tests the same list from the top, so a
// touch always presses what the picture shows at that pixel.
//
// Screen space: pixels from the bottom-left corner, as Input's positions.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/value_types.h"

namespace eng {

class Button;
class Device;
class GameObject;
class Image;
class RadarDisplay;
class ScreenImage;
class Slider;
class Text;
class World;

// The screen a layout is made for.
struct ScreenMetrics {
    static constexpr float kReferenceWidth = 800.0f;     // design screen, pixels
    static constexpr float kReferenceHeight = 480.0f;    // design screen, pixels
    static constexpr float kFingerMillimetres = 7.0f;    // smallest control side
    static constexpr float kReadableMillimetres = 2.2f;  // smallest text height

    int width = 800, height = 480;  // pixels
    float dpi = 160.0f;             // pixels per inch
    Rect safeArea{0, 0, 800, 480};  // pixels; the part no notch or rounded corner covers

    static ScreenMetrics of(const Device& device);
    // Screen pixels per reference pixel: the layout scales with the smaller side ratio.
    float scale() const;
    // Physical millimetres in screen pixels.
    float millimetres(float mm) const { return mm * dpi / 25.4f; }
};

// Placement of a widget object; see the file comment.
class ScreenPlacement : public Component {
public:
    // Anchors: fractions (0..1, from the bottom-left) of the parent rectangle. Equal
    // anchors pin the widget to one point; different anchors stretch it between them
    // (`size` is then added to that span).
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};     // point of the widget on the anchor, fractions of its size
    glm::vec2 offset{0.0f, 0.0f};    // reference pixels, from the anchor point
    glm::vec2 size{100.0f, 100.0f};  // reference pixels
    // Outermost placements only: true measures anchors in the safe area, false in the
    // whole screen (backgrounds, loading pictures).
    bool safeArea = true;
    // Drawing order between placement trees: higher layers draw later (on top) and
    // are hit first. Children draw after their parent, in child order.
    int layer = 0;
};

// One widget as it appears on the screen this frame.
struct PlacedWidget {
    GameObject* object = nullptr;
    Rect rect;  // screen pixels
    int layer = 0;
    const Image* image = nullptr;  // each null when the object has no such widget
    const Text* text = nullptr;
    const Button* button = nullptr;  // on the object itself
    const Slider* slider = nullptr;
    const ScreenImage* screenImage = nullptr;
    const RadarDisplay* radar = nullptr;
    // The control a touch on this widget operates: its own Button or the nearest
    // one among its ancestors within the same placement tree; null for none.
    Button* control = nullptr;
    float textPixels = 0.0f;  // text height in screen pixels (readable minimum applied)
    // An opaque-to-touch widget (an Image, Button or Slider) stops a touch from
    // reaching the widgets below it, even when it is no control itself.
    bool catchesTouch() const;
};

// Every widget on an active object, in drawing order (first drawn first). Screen
// images are listed at their place in the hierarchy, positioned by their own
// screenRect(), and never catch touches (their behaviours hit-test them). A radar
// display sits where its placement puts it, or without one in the top-right corner
// of the safe area (kRadarSize reference pixels, kRadarMargin in from the edges);
// it catches no touches either. Reads the world and writes nothing.
inline constexpr float kRadarSize = 120.0f;
inline constexpr float kRadarMargin = 10.0f;
std::vector<PlacedWidget> layoutScreen(const World& world, const ScreenMetrics& screen);
// The same into `out` (replaced), whose storage is kept: for the layout of every frame.
void layoutScreen(const World& world, const ScreenMetrics& screen, std::vector<PlacedWidget>& out);

// The control under `pixel`: the topmost widget that catches touches there decides.
// Null when that widget is no control, or nothing is there. Edges count as inside.
Button* controlAt(const std::vector<PlacedWidget>& widgets, glm::vec2 pixel);

bool contains(const Rect& r, glm::vec2 pixel);

}  // namespace eng
