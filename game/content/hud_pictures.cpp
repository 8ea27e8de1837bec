// The play screen's feedback: markers on the creatures that count, the arrows that pin
// them to the screen's edge, bubbles, the red flash at the edge and the low-health glow.
// White shapes on a dark rim, tinted by their Image's colour.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/content/picture_shapes.h"

namespace game::content::pictures {
namespace {

constexpr Color kRim{0.0f, 0.0f, 0.0f, 0.55f};

float diamond(vec2 q, vec2 c, float r) { return (std::abs(q.x - c.x) + std::abs(q.y - c.y) - r) * 0.7071f; }

// An arrow head pointing along `dir` (unit, y down) with its tip at `tip`.
float head(vec2 q, vec2 tip, vec2 dir, float len) {
    const vec2 side{-dir.y, dir.x};
    const vec2 back = tip - dir * len;
    return s::polygon(q, {tip, back + side * len * 0.8f, back - side * len * 0.8f});
}

Picture marker(float arrowDir) {
    Picture p = blank(64, 64);
    Canvas c(p);
    const vec2 centre{0.5f, arrowDir < 0 ? 0.62f : arrowDir > 0 ? 0.38f : 0.5f};
    Sdf shape = [centre](vec2 q) { return s::ring(q, centre, 0.2f, 0.07f); };
    if (arrowDir != 0.0f) {
        const vec2 tip{0.5f, arrowDir < 0 ? 0.04f : 0.96f};
        shape = [shape, tip, arrowDir](vec2 q) {
            return unite(shape(q), head(q, tip, {0, arrowDir}, 0.22f));
        };
    }
    c.fill([shape](vec2 q) { return shape(q) - 0.035f; }, kRim);
    // A dark disc inside the ring, so that the marker stands out over the shark's body.
    c.fill([centre](vec2 q) { return s::circle(q, centre, 0.2f); }, kRim);
    c.fill(shape, kWhite);
    c.fill([centre](vec2 q) { return diamond(q, centre, 0.07f); }, kWhite);
    return p;
}

Picture edgeArrow(vec2 dir) {
    Picture p = blank(64, 64);
    Canvas c(p);
    const vec2 centre{0.5f, 0.5f};
    const Sdf shape = [=](vec2 q) {
        return unite(head(q, centre + dir * 0.42f, dir, 0.3f), s::circle(q, centre - dir * 0.08f, 0.17f));
    };
    c.fill([shape](vec2 q) { return shape(q) - 0.04f; }, kRim);
    c.fill(shape, kWhite);
    return p;
}

// Alpha from `alphaAt` (0..1) over a white picture: soft shapes the canvas cannot paint.
Picture soft(int w, int h, float (*alphaAt)(vec2)) {
    Picture p = blank(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const vec2 q{(static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                         (static_cast<float>(y) + 0.5f) / static_cast<float>(h)};
            uint8_t* px = &p.rgba[static_cast<size_t>((y * w + x) * 4)];
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<uint8_t>(std::clamp(alphaAt(q), 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return p;
}

}  // namespace

void addHudPictures(Makers& m) {
    m["marker"] = [] { return marker(0.0f); };
    m["marker_above"] = [] { return marker(-1.0f); };
    m["marker_below"] = [] { return marker(1.0f); };
    m["marker_left"] = [] { return edgeArrow({-1, 0}); };
    m["marker_right"] = [] { return edgeArrow({1, 0}); };
    m["marker_top"] = [] { return edgeArrow({0, -1}); };
    m["marker_bottom"] = [] { return edgeArrow({0, 1}); };
    m["bubble"] = [] {
        Picture p = blank(32, 32);
        Canvas c(p);
        c.fill([](vec2 q) { return s::circle(q, {0.5f, 0.5f}, 0.42f); }, {1, 1, 1, 0.25f});
        c.fill([](vec2 q) { return s::ring(q, {0.5f, 0.5f}, 0.4f, 0.06f); }, kWhite);
        c.fill([](vec2 q) { return s::circle(q, {0.36f, 0.34f}, 0.09f); }, kWhite);
        return p;
    };
    // Clear in the middle, strongest at the edges: stretched over the whole screen.
    m["edge_flash"] = [] {
        return soft(64, 64, [](vec2 q) {
            const float edge = std::min({q.x, q.y, 1.0f - q.x, 1.0f - q.y});
            const float t = std::clamp(1.0f - edge / 0.18f, 0.0f, 1.0f);
            return t * t;
        });
    };
    // A soft halo around a bar, drawn a little larger than the bar.
    m["bar_glow"] = [] {
        return soft(64, 32, [](vec2 q) {
            const float dx = std::max(std::abs(q.x - 0.5f) - 0.36f, 0.0f) / 0.14f;
            const float dy = std::max(std::abs(q.y - 0.5f) - 0.22f, 0.0f) / 0.28f;
            const float d = std::sqrt(dx * dx + dy * dy);
            return std::clamp(1.0f - d, 0.0f, 1.0f);
        });
    };

    // The controls card of the first level: the knob with the four ways it steers, a
    // key cap (its letter is a Text on it) and a mouse with its button held.
    m["steer_touch"] = [] {
        Picture p = blank(96, 96);
        Canvas c(p);
        c.gradient(
            [](vec2 q) {
                return s::circle(q, {0.5f, 0.5f}, 0.22f);
            },
            {0.95f, 0.97f, 1.0f, 1.0f}, {0.55f, 0.65f, 0.75f, 1.0f});
        for (const vec2 d : {vec2{1, 0}, vec2{-1, 0}, vec2{0, 1}, vec2{0, -1}})
            c.fill([d](vec2 q) { return head(q, vec2{0.5f, 0.5f} + d * 0.46f, d, 0.14f); }, kWhite);
        return p;
    };
    m["key"] = [] {
        Picture p = blank(96, 96);
        Canvas c(p);
        c.fill([](vec2 q) { return s::box(q, {0.5f, 0.55f}, {0.44f, 0.4f}, 0.1f); }, kShadow);
        c.gradient(
            [](vec2 q) {
                return s::box(q, {0.5f, 0.5f}, {0.44f, 0.4f}, 0.1f);
            },
            {0.93f, 0.95f, 0.98f, 1.0f}, {0.62f, 0.68f, 0.75f, 1.0f});
        c.fill(
            [](vec2 q) {
                return s::box(q, {0.5f, 0.46f}, {0.36f, 0.3f}, 0.07f);
            },
            {0.98f, 0.99f, 1.0f, 0.5f});
        return p;
    };
    m["mouse_drag"] = [] {
        Picture p = blank(96, 96);
        Canvas c(p);
        const Sdf body = [](vec2 q) { return s::box(q, {0.5f, 0.55f}, {0.24f, 0.36f}, 0.22f); };
        c.fill([body](vec2 q) { return body(q) - 0.03f; }, kRim);
        c.fill(body, kWhite);
        c.fill(
            [](vec2 q) {
                return s::box(q, {0.38f, 0.34f}, {0.1f, 0.13f}, 0.05f);
            },
            {1.0f, 0.6f, 0.15f, 1.0f});
        c.fill([](vec2 q) { return s::segment(q, {0.5f, 0.2f}, {0.5f, 0.45f}, 0.012f); }, kRim);
        for (const vec2 d : {vec2{1, 0}, vec2{-1, 0}})
            c.fill([d](vec2 q) { return head(q, vec2{0.5f, 0.55f} + d * 0.47f, d, 0.12f); }, kWhite);
        return p;
    };
}

}  // namespace game::content::pictures
