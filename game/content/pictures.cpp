// The screens' pictures: the dialog and button looks, joystick, loading and mode
// pictures, health bar, radar and its marks, the logo, and stand-ins for the level
// pictures (the window renders those from their scenes).
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/content/picture_shapes.h"
#include "game/content/pictures.h"

namespace game::content {
namespace pictures {
namespace {

// The box is painted three times, each inset further than the last, so the earlier layers survive
// only as bands at the edge: the darkened rim out to 0.008, then the rim to 0.02. On the dialog's
// 256-pixel side those are about 2 and 3 pixels wide.
Picture panel(int w, int h, Color top, Color bottom, Color rim, float corner) {
    Picture p = blank(w, h);
    Canvas c(p);
    // The longer side becomes 1 and the other its fraction: a 192 by 80 button gives ax = 1 and ay
    // = 0.417. An inset is then the same number of pixels on both axes.
    const float ax = static_cast<float>(w) / static_cast<float>(std::max(w, h));
    const float ay = static_cast<float>(h) / static_cast<float>(std::max(w, h));
    // Work in pixels-of-the-long-side so corners stay round on wide panels.
    auto rbox = [ax, ay, corner](float inset) {
        return [ax, ay, corner, inset](vec2 q) {
            const vec2 m{q.x * ax, q.y * ay};
            return s::box(m, {ax * 0.5f, ay * 0.5f}, {ax * 0.5f - inset, ay * 0.5f - inset}, corner);
        };
    };
    c.fill(rbox(0.0f), {rim.r * 0.4f, rim.g * 0.4f, rim.b * 0.4f, 0.9f});
    c.fill(rbox(0.008f), rim);
    c.gradient(rbox(0.02f), top, bottom);
    // A soft light along the top edge.
    c.fill(
        [ax, ay, corner](vec2 q) {
            const vec2 m{q.x * ax, q.y * ay};
            // The larger of two distances is negative only where both are, so the light keeps to
            // the top 22% of the height, about 42 of the dialog's 192 pixels.
            return std::max(s::box(m, {ax * 0.5f, ay * 0.5f}, {ax * 0.5f - 0.03f, ay * 0.5f - 0.03f}, corner),
                            m.y - ay * 0.22f);
        },
        {1, 1, 1, 0.10f});
    return p;
}

// The shark seen from the side, nose to the right: body, tail, fins. Unit square.
float sharkSide(vec2 q, vec2 at, float size) {
    // The outline is drawn for size 1 around the origin, so the point is brought into that space
    // and the distance scaled back by size at the end; without that it would not be in the
    // caller's units.
    const vec2 p = (q - at) / size;
    const float body = s::polygon(
        p, {{-0.5f, 0.0f}, {-0.2f, -0.12f}, {0.25f, -0.1f}, {0.5f, 0.02f}, {0.3f, 0.1f}, {-0.2f, 0.09f}});
    const float tail = s::polygon(p, {{-0.45f, 0.0f}, {-0.62f, -0.2f}, {-0.56f, 0.0f}, {-0.62f, 0.16f}});
    // The fin's base at y = -0.1 lies just inside the back, which is at about -0.11 there, so the
    // union leaves no gap. Tail and flipper overlap the body likewise.
    const float fin = s::polygon(p, {{-0.05f, -0.1f}, {0.05f, -0.3f}, {0.12f, -0.1f}});
    const float flipper = s::polygon(p, {{0.05f, 0.07f}, {-0.05f, 0.22f}, {0.15f, 0.08f}});
    return unite(unite(body, tail), unite(fin, flipper)) * size;
}

// Layers go from back to front, so their order decides what hides what. The seed feeds plain
// arithmetic, not a random generator, so the same arguments give the same picture; it moves only
// the rays and bubbles. A larger depth lowers the shark and takes red out of the water's top
// colour.
Picture seascape(int w, int h, float sharkX, float depth, uint32_t seed) {
    Picture p = blank(w, h);
    Canvas c(p);
    c.gradient([](vec2) { return -1.0f; }, {0.10f + 0.1f * (1 - depth), 0.50f, 0.70f, 1.0f},
               {0.01f, 0.10f, 0.22f, 1.0f});
    // Light rays from the surface.
    for (int k = 0; k < 5; ++k) {
        const float x = 0.1f + 0.2f * static_cast<float>(k) +
                        0.03f * static_cast<float>((seed + static_cast<uint32_t>(k)) % 3);
        c.fill(
            [x](vec2 q) {
                return s::polygon(q, {{x, 0.0f}, {x + 0.06f, 0.0f}, {x + 0.2f, 1.0f}, {x + 0.1f, 1.0f}});
            },
            {0.7f, 0.9f, 1.0f, 0.06f});
    }
    // Negative above a wavy line between y = 0.03 and 0.05, so the strip at the surface is filled.
    // The sand has the opposite sign and fills downward.
    c.fill([](vec2 q) { return q.y - 0.04f - 0.01f * std::sin(q.x * 40.0f); }, {0.8f, 0.95f, 1.0f, 0.35f});
    // Sand and weed.
    c.fill([](vec2 q) { return 0.9f + 0.03f * std::sin(q.x * 9.0f) - q.y; }, {0.55f, 0.48f, 0.32f, 1.0f});
    for (int k = 0; k < 7; ++k) {
        const float x = 0.07f + 0.14f * static_cast<float>(k);
        c.fill(
            [x](vec2 q) {
                // The tip's x depends on the row being painted, so each row measures against a
                // slightly different segment and the frond looks bent while its foot stays put.
                return s::segment(q, {x, 0.92f}, {x + 0.02f * std::sin(q.y * 20.0f), 0.72f}, 0.018f);
            },
            {0.15f, 0.45f, 0.25f, 0.9f});
    }
    c.fill(
        [sharkX, depth](vec2 q) {
            return sharkSide(q, {sharkX, 0.35f + 0.3f * depth}, 0.55f);
        },
        {0.35f, 0.45f, 0.55f, 1.0f});
    c.fill(
        [sharkX, depth](vec2 q) {
            // These offsets from the shark's position fit its size of 0.55: 0.19 ahead is 0.345 in
            // the outline's own units. If that size changes, they must change too.
            return s::circle(q, {sharkX + 0.19f, 0.335f + 0.3f * depth}, 0.012f);
        },
        {0.02f, 0.02f, 0.05f, 1.0f});
    // Bubbles.
    for (int k = 0; k < 9; ++k) {
        // Remainders scatter the bubbles: seed 1 and k = 1 give x = 1.04, wrapped to 0.04, and y =
        // 1.68, wrapped to 0.08 and raised to 0.13. Centres stay above y = 0.85, clear of the
        // highest sand at 0.87.
        const float x = std::fmod(0.13f * static_cast<float>(k * 7 + static_cast<int>(seed)), 1.0f);
        const float y =
            std::fmod(0.21f * static_cast<float>(k * 5 + static_cast<int>(seed) * 3), 0.8f) + 0.05f;
        c.fill([x, y](vec2 q) { return s::ring(q, {x, y}, 0.012f, 0.004f); }, {0.9f, 0.97f, 1.0f, 0.7f});
    }
    return p;
}

}  // namespace

// Stores functions by name; the painting happens when one is called. Assigning a name twice would
// keep the later maker.
void addScreenPictures(Makers& m) {
    m["dialog"] = [] {
        return panel(256, 192, {0.10f, 0.35f, 0.55f, 0.96f}, {0.03f, 0.14f, 0.28f, 0.96f},
                     {0.6f, 0.85f, 1.0f, 1.0f}, 0.06f);
    };
    m["button"] = [] {
        return panel(192, 80, {1.0f, 0.72f, 0.25f, 1.0f}, {0.88f, 0.42f, 0.08f, 1.0f},
                     {1.0f, 0.9f, 0.6f, 1.0f}, 0.12f);
    };
    m["joystick_knob"] = [] {
        Picture p = blank(128, 128);
        Canvas c(p);
        // Lower and slightly larger than the knob painted over it, so the shadow shows mainly
        // underneath: it reaches y = 0.98, the knob 0.92.
        c.fill([](vec2 q) { return s::circle(q, {0.5f, 0.54f}, 0.44f); }, kShadow);
        c.gradient(
            [](vec2 q) {
                return s::circle(q, {0.5f, 0.5f}, 0.42f);
            },
            {0.95f, 0.97f, 1.0f, 0.95f}, {0.55f, 0.65f, 0.75f, 0.95f});
        c.fill([](vec2 q) { return s::ring(q, {0.5f, 0.5f}, 0.3f, 0.03f); }, {0.3f, 0.4f, 0.5f, 0.5f});
        return p;
    };
    m["joystick_base"] = [] {
        Picture p = blank(128, 128);
        Canvas c(p);
        c.fill([](vec2 q) { return s::circle(q, {0.5f, 0.5f}, 0.47f); }, {0.02f, 0.1f, 0.2f, 0.35f});
        c.fill([](vec2 q) { return s::ring(q, {0.5f, 0.5f}, 0.46f, 0.025f); }, {0.8f, 0.95f, 1.0f, 0.6f});
        return p;
    };
    for (int k = 1; k <= 6; ++k)
        m["loading_" + std::to_string(k)] = [k] {
            // k is captured by value because the loop variable is gone when this runs. The shark
            // moves right from x = 0.27 to 0.87 over the six pictures, while the remainder varies
            // its depth between 0.30, 0.38 and 0.46.
            return seascape(320, 192, 0.15f + 0.12f * static_cast<float>(k),
                            0.3f + 0.08f * static_cast<float>(k % 3), static_cast<uint32_t>(k));
        };
    for (int k = 1; k <= 10; ++k)
        m["level_" + std::to_string(k)] = [k] {
            Picture p = seascape(256, 154, 0.3f + 0.04f * static_cast<float>(k),
                                 0.2f + 0.06f * static_cast<float>(k % 5), static_cast<uint32_t>(k + 10));
            return p;
        };
    m["mode_survival"] = [] {
        Picture p =
            panel(256, 192, {0.75f, 0.2f, 0.15f, 1}, {0.35f, 0.05f, 0.05f, 1}, {1.0f, 0.7f, 0.6f, 1}, 0.06f);
        Canvas c(p);
        c.fill([](vec2 q) { return s::ring(q, {0.5f, 0.45f}, 0.22f, 0.05f); }, kWhite);
        c.fill(
            [](vec2 q) {
                return unite(s::segment(q, {0.5f, 0.45f}, {0.5f, 0.3f}, 0.04f),
                             s::segment(q, {0.5f, 0.45f}, {0.6f, 0.5f}, 0.04f));
            },
            kWhite);
        return p;
    };
    m["mode_story"] = [] {
        Picture p =
            panel(256, 192, {0.2f, 0.55f, 0.3f, 1}, {0.05f, 0.25f, 0.12f, 1}, {0.7f, 1.0f, 0.75f, 1}, 0.06f);
        Canvas c(p);
        c.fill([](vec2 q) { return sharkSide(q, {0.5f, 0.45f}, 0.7f); }, kWhite);
        return p;
    };
    m["health_bar"] = [] {
        return panel(256, 40, {0.05f, 0.08f, 0.12f, 0.85f}, {0.15f, 0.2f, 0.25f, 0.85f},
                     {0.8f, 0.9f, 1.0f, 1.0f}, 0.15f);
    };
    m["radar"] = [] {
        Picture p = blank(192, 192);
        Canvas c(p);
        c.gradient(
            [](vec2 q) {
                return s::circle(q, {0.5f, 0.5f}, 0.48f);
            },
            {0.02f, 0.25f, 0.2f, 0.75f}, {0.01f, 0.12f, 0.1f, 0.75f});
        for (float r : {0.16f, 0.32f})
            c.fill([r](vec2 q) { return s::ring(q, {0.5f, 0.5f}, r, 0.008f); }, {0.4f, 1.0f, 0.7f, 0.35f});
        c.fill(
            [](vec2 q) {
                // Both lines go into one fill: painted separately, these translucent colours would
                // blend twice where they cross and leave a brighter centre.
                return unite(s::segment(q, {0.5f, 0.04f}, {0.5f, 0.96f}, 0.006f),
                             s::segment(q, {0.04f, 0.5f}, {0.96f, 0.5f}, 0.006f));
            },
            {0.4f, 1.0f, 0.7f, 0.25f});
        c.fill([](vec2 q) { return s::ring(q, {0.5f, 0.5f}, 0.475f, 0.02f); }, {0.6f, 1.0f, 0.85f, 0.9f});
        return p;
    };
    // Radar marks: a blip, and the player's own arrow.
    m["dot"] = [] {
        Picture p = blank(32, 32);
        Canvas c(p);
        c.fill([](vec2 q) { return s::circle(q, {0.5f, 0.5f}, 0.45f); }, {0, 0, 0, 0.6f});
        c.fill([](vec2 q) { return s::circle(q, {0.5f, 0.5f}, 0.35f); }, kWhite);
        return p;
    };
    m["radar_self"] = [] {
        Picture p = blank(32, 32);
        Canvas c(p);
        c.fill(
            [](vec2 q) {
                return s::polygon(q, {{0.5f, 0.05f}, {0.9f, 0.9f}, {0.5f, 0.7f}, {0.1f, 0.9f}});
            },
            kWhite);
        return p;
    };
    m["logo"] = [] {
        Picture p = blank(512, 192);
        Canvas c(p);
        // Fills everything below the waterline, which waves around y = 0.78; above it the canvas
        // stays transparent except for the fin.
        c.fill([](vec2 q) { return q.y - 0.78f - 0.025f * std::sin(q.x * 28.0f); },
               {0.2f, 0.6f, 0.85f, 0.9f});
        c.fill(
            [](vec2 q) {
                return s::polygon(q, {{0.42f, 0.78f}, {0.55f, 0.18f}, {0.66f, 0.78f}});
            },
            {0.3f, 0.38f, 0.45f, 1});
        c.fill(
            [](vec2 q) {
                return s::polygon(q, {{0.55f, 0.18f}, {0.59f, 0.4f}, {0.66f, 0.78f}});
            },
            {0.2f, 0.26f, 0.32f, 1});
        return p;
    };
}

}  // namespace pictures

void registerPictures(eng::PictureLibrary& library) {
    // One map collects all three groups, so a name used in two of them reaches the library once,
    // with the maker added last.
    pictures::Makers m;
    pictures::addIcons(m);
    pictures::addScreenPictures(m);
    pictures::addHudPictures(m);
    // The binding is a non-const reference, so the makers are moved out, not copied; the map is
    // discarded right after. Names arrive in sorted order.
    for (auto& [name, make] : m) library.add(name, std::move(make));
}

}  // namespace game::content
