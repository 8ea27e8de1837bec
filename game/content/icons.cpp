// The control icons: a glyph on a round badge each, and the lock.
#include <cmath>
#include <vector>

#include "game/content/picture_shapes.h"

namespace game::content::pictures {
namespace {

// Fills the maker table with one painter per icon name, so a picture is painted when its maker is
// called, not when it is registered. Each glyph is a distance function over a unit square with y
// pointing down, negative inside the shape, built by joining and cutting simple shapes. Every icon
// but the lock hands its glyph to badge, which adds the shared background, rim and shadow; the
// lock paints its own coloured layers on a clear canvas.
constexpr Color kInk{0.97f, 0.98f, 1.0f, 1.0f};
constexpr Color kBadgeTop{0.10f, 0.42f, 0.62f, 0.85f};
constexpr Color kBadgeBottom{0.03f, 0.16f, 0.30f, 0.85f};

Sdf offset(const Sdf& f, vec2 by) {
    // Subtracting the offset from the sample point moves the shape by plus that offset. The
    // function is captured by copy, so the result does not depend on the argument staying alive.
    return [f, by](vec2 p) { return f(p - by); };
}

// A round badge with a glyph on it: what every control icon looks like.
Picture badge(const Sdf& glyph) {
    Picture p = blank(128, 128);
    Canvas c(p);
    // Layers go from back to front, each painting over the last: badge shadow, disc, rim, glyph
    // shadow, glyph. The badge shadow reaches down to 0.98, just inside the picture.
    c.fill([](vec2 q) { return s::circle(q, {0.5f, 0.53f}, 0.45f); }, kShadow);
    c.gradient([](vec2 q) { return s::circle(q, {0.5f, 0.5f}, 0.44f); }, kBadgeTop, kBadgeBottom);
    c.fill([](vec2 q) { return s::ring(q, {0.5f, 0.5f}, 0.43f, 0.035f); }, {0.8f, 0.95f, 1.0f, 0.9f});
    c.fill(offset(glyph, {0.0f, 0.02f}), kShadow);
    c.fill(glyph, kInk);
    return p;
}

// dirY is -1 for up and 1 for down, and the rest is laid out backwards from the tip: with the tip
// at y = 0.24 pointing up, the head's base is at 0.44 and the shaft's centre at 0.54.
float arrow(vec2 q, vec2 tip, float dirY) {
    const float head = s::polygon(
        q, {{tip.x, tip.y}, {tip.x + 0.2f, tip.y - dirY * 0.2f}, {tip.x - 0.2f, tip.y - dirY * 0.2f}});
    return unite(head, s::box(q, {tip.x, tip.y - dirY * 0.3f}, {0.07f, 0.13f}, 0.02f));
}

}  // namespace

void addIcons(Makers& m) {
    m["attack"] = [] {
        return badge([](vec2 q) {
            // Open jaws: two rows of teeth.
            float d = 1e9f;
            // Upper teeth stand at x = 0.26, 0.42, 0.58 and 0.74, pointing down to y = 0.5. The
            // huge starting distance lets the first tooth win the join.
            for (int k = 0; k < 4; ++k) {
                const float x = 0.26f + 0.16f * static_cast<float>(k);
                d = unite(d, s::polygon(q, {{x - 0.07f, 0.33f}, {x + 0.07f, 0.33f}, {x, 0.5f}}));
                // Lower teeth are shifted by 0.08 to point into the gaps between upper ones; four
                // teeth have three gaps, so the last round adds none.
                if (k < 3)
                    d = unite(d, s::polygon(q, {{x + 0.01f, 0.69f}, {x + 0.15f, 0.69f}, {x + 0.08f, 0.52f}}));
            }
            // The two bars are the gums that tie each row of separate teeth into one jaw.
            return unite(d, unite(s::box(q, {0.5f, 0.31f}, {0.27f, 0.03f}, 0.02f),
                                  s::box(q, {0.5f, 0.71f}, {0.27f, 0.03f}, 0.02f)));
        });
    };
    m["jump"] = [] {
        return badge([](vec2 q) {
            // The leap is an arch from 20 to 160 degrees, with the arrow head at its right end and
            // a level line below to jump from.
            const float path = s::arc(q, {0.5f, 0.62f}, 0.24f, 0.07f, 20.0f, 160.0f);
            const float head = s::polygon(q, {{0.78f, 0.62f}, {0.64f, 0.5f}, {0.84f, 0.44f}});
            return unite(unite(path, head), s::box(q, {0.5f, 0.76f}, {0.28f, 0.025f}, 0.02f));
        });
    };
    m["up"] = [] { return badge([](vec2 q) { return arrow(q, {0.5f, 0.24f}, -1.0f); }); };
    // The tips at 0.24 and 0.76 mirror each other about the middle, so the two icons match as a
    // pair.
    m["down"] = [] { return badge([](vec2 q) { return arrow(q, {0.5f, 0.76f}, 1.0f); }); };
    m["pause"] = [] {
        return badge([](vec2 q) {
            return unite(s::box(q, {0.4f, 0.5f}, {0.055f, 0.19f}, 0.02f),
                         s::box(q, {0.6f, 0.5f}, {0.055f, 0.19f}, 0.02f));
        });
    };
    m["camera"] = [] {
        return badge([](vec2 q) {
            const float body = s::box(q, {0.5f, 0.55f}, {0.24f, 0.16f}, 0.04f);
            const float top = s::box(q, {0.42f, 0.37f}, {0.08f, 0.04f}, 0.02f);
            const float lens = s::ring(q, {0.5f, 0.55f}, 0.09f, 0.04f);
            // The order matters: the hole is cut from the joined body first and the lens ring
            // added afterwards, or the cut would take the ring away too.
            return unite(cut(unite(body, top), s::circle(q, {0.5f, 0.55f}, 0.11f)), lens);
        });
    };
    m["sound"] = [] {
        return badge([](vec2 q) {
            const float box = s::box(q, {0.3f, 0.5f}, {0.06f, 0.08f}, 0.01f);
            const float cone = s::polygon(q, {{0.3f, 0.42f}, {0.46f, 0.28f}, {0.46f, 0.72f}, {0.3f, 0.58f}});
            // Both sound waves are centred on the cone's mouth at x = 0.46, so they spread from it
            // as concentric arcs, 50 degrees either side of straight right.
            const float w1 = s::arc(q, {0.46f, 0.5f}, 0.1f, 0.045f, -50.0f, 50.0f);
            const float w2 = s::arc(q, {0.46f, 0.5f}, 0.2f, 0.045f, -50.0f, 50.0f);
            return unite(unite(box, cone), unite(w1, w2));
        });
    };
    m["home"] = [] {
        return badge([](vec2 q) {
            const float roof = s::polygon(q, {{0.5f, 0.22f}, {0.78f, 0.48f}, {0.22f, 0.48f}});
            // The doorway is cut from the walls before the roof is joined on, so it cannot bite
            // into the roof.
            const float walls = cut(s::box(q, {0.5f, 0.6f}, {0.18f, 0.15f}, 0.01f),
                                    s::box(q, {0.5f, 0.68f}, {0.05f, 0.08f}, 0.0f));
            return unite(roof, walls);
        });
    };
    m["restart"] = [] {
        return badge([](vec2 q) {
            // The sweep is 300 degrees; 420 is the same direction as 60, so going past 360 leaves
            // the gap at the top, between 60 and 120. The arrow head sits at the 120 end.
            const float a = s::arc(q, {0.5f, 0.52f}, 0.2f, 0.07f, 120.0f, 420.0f);
            const float head = s::polygon(q, {{0.3f, 0.2f}, {0.44f, 0.36f}, {0.24f, 0.42f}});
            return unite(a, head);
        });
    };
    m["next"] = [] {
        return badge([](vec2 q) {
            return unite(s::polygon(q, {{0.33f, 0.28f}, {0.63f, 0.5f}, {0.33f, 0.72f}}),
                         s::box(q, {0.7f, 0.5f}, {0.045f, 0.22f}, 0.015f));
        });
    };
    m["back"] = [] {
        return badge([](vec2 q) {
            return unite(s::polygon(q, {{0.24f, 0.5f}, {0.48f, 0.28f}, {0.48f, 0.72f}}),
                         s::box(q, {0.6f, 0.5f}, {0.16f, 0.075f}, 0.02f));
        });
    };
    m["play"] = [] {
        // The corners average to (0.5, 0.5), so the triangle looks centred although its box leans
        // to the right.
        return badge([](vec2 q) { return s::polygon(q, {{0.38f, 0.27f}, {0.74f, 0.5f}, {0.38f, 0.73f}}); });
    };
    m["rate"] = [] {
        return badge([](vec2 q) {
            std::vector<vec2> star;
            // Ten corners, 36 degrees apart, switch between radius 0.28 and 0.12 to make five
            // points. The start at -90 degrees puts the first at the top, (0.5, 0.25).
            for (int k = 0; k < 10; ++k) {
                const float a = -1.5708f + 0.6283f * static_cast<float>(k);
                const float r = k % 2 ? 0.12f : 0.28f;
                // The centre is lowered to 0.53 because a five-pointed star reaches further up
                // than down; this way it fills about 0.25 to 0.76.
                star.push_back({0.5f + r * std::cos(a), 0.53f + r * std::sin(a)});
            }
            return s::polygon(q, star);
        });
    };
    m["more_games"] = [] {
        return badge([](vec2 q) {
            float d = 1e9f;
            // The remainder picks the column and the whole division the row: k = 2 gives (0.39,
            // 0.61), the lower left tile.
            for (int k = 0; k < 4; ++k)
                d = unite(d, s::box(q,
                                    {0.39f + 0.22f * static_cast<float>(k % 2),
                                     0.39f + 0.22f * static_cast<float>(k / 2)},
                                    {0.085f, 0.085f}, 0.03f));
            return d;
        });
    };
    m["invite"] = [] {
        return badge([](vec2 q) {
            const float head = s::circle(q, {0.42f, 0.37f}, 0.1f);
            // Taking the larger distance keeps only what lies in both shapes: the circle above y =
            // 0.7, which leaves a domed pair of shoulders with a flat base.
            const float body = std::max(s::circle(q, {0.42f, 0.72f}, 0.2f), q.y - 0.7f);
            const float plus = unite(s::box(q, {0.72f, 0.45f}, {0.1f, 0.03f}, 0.01f),
                                     s::box(q, {0.72f, 0.45f}, {0.03f, 0.1f}, 0.01f));
            return unite(unite(head, body), plus);
        });
    };
    m["lock"] = [] {
        Picture p = blank(128, 128);
        Canvas c(p);
        // The shackle goes first so that the body, painted next, covers its ends where they meet.
        c.fill(
            [](vec2 q) {
                return s::arc(q, {0.5f, 0.42f}, 0.16f, 0.07f, 0.0f, 180.0f);
            },
            {0.85f, 0.85f, 0.9f, 1});
        c.gradient(
            [](vec2 q) {
                return s::box(q, {0.5f, 0.62f}, {0.25f, 0.2f}, 0.05f);
            },
            {1.0f, 0.82f, 0.3f, 1}, {0.8f, 0.55f, 0.1f, 1});
        // The keyhole, a round hole joined to a slot, comes last because the body would hide it.
        c.fill(
            [](vec2 q) {
                return unite(s::circle(q, {0.5f, 0.58f}, 0.05f),
                             s::box(q, {0.5f, 0.67f}, {0.02f, 0.07f}, 0.01f));
            },
            {0.3f, 0.2f, 0.05f, 1});
        return p;
    };
}

}  // namespace game::content::pictures
