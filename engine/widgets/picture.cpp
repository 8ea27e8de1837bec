/*
 * Turns signed distance functions into blended pixels. The shape functions measure from a point to
 * an outline; a fill or gradient pairs one with a colour function and hands both to paint(), which
 * turns distance into cover and passes the touched pixels to blend(). Canvas writes straight into
 * the picture it was given, so call order is drawing order.
 */
#include "engine/widgets/picture.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace eng {

float Picture::coverage() const {
    if (width <= 0 || height <= 0) return 0.0f;
    size_t lit = 0;
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] > 8) ++lit;
    return static_cast<float>(lit) / static_cast<float>(width * height);
}

void Canvas::paint(const std::function<float(glm::vec2)>& sdf,
                   const std::function<Color(glm::vec2)>& colorAt) {
    const float px = 1.0f / static_cast<float>(std::max(p_.width, p_.height));
    const float fw = static_cast<float>(p_.width), fh = static_cast<float>(p_.height);
    // Distances grow at most as fast as the point moves, so a block whose centre lies
    // further outside than its half diagonal (plus the smoothing pixel) is skipped.
    constexpr int kBlock = 8;
    // On a 128 x 128 picture this is 0.0442 for the half diagonal plus 0.0078 for one pixel, so
    // blocks centred more than 0.052 outside are skipped.
    const float reach = std::hypot(kBlock / fw, kBlock / fh) * 0.5f + px;
    for (int by = 0; by < p_.height; by += kBlock)
        for (int bx = 0; bx < p_.width; bx += kBlock) {
            const glm::vec2 centre{(static_cast<float>(bx) + kBlock * 0.5f) / fw,
                                   (static_cast<float>(by) + kBlock * 0.5f) / fh};
            if (sdf(centre) > reach) continue;
            for (int y = by; y < std::min(by + kBlock, p_.height); ++y)
                for (int x = bx; x < std::min(bx + kBlock, p_.width); ++x) {
                    const glm::vec2 u{(static_cast<float>(x) + 0.5f) / fw,
                                      (static_cast<float>(y) + 0.5f) / fh};
                    // Cover falls from 1 to 0 across one pixel of the longer side: 1 at half a
                    // pixel inside, 0.5 on the outline, 0 at half a pixel outside.
                    const float cover = std::clamp(0.5f - sdf(u) / px, 0.0f, 1.0f);
                    if (cover <= 0.0f) continue;
                    blend(x, y, colorAt(u), cover);
                }
        }
}

// Source-over blending with straight alpha, so the summed colour is divided by the new alpha.
// White at cover 0.5 over opaque black is stored as 128; over an empty pixel it stays white with
// alpha 128.
void Canvas::blend(int x, int y, Color c, float cover) {
    uint8_t* d =
        &p_.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p_.width) + static_cast<size_t>(x)) * 4];
    const float a = c.a * cover;
    const float da = static_cast<float>(d[3]) / 255.0f;
    const float outA = a + da * (1.0f - a);
    auto mix = [&](uint8_t dst, float src) {
        if (outA <= 0.0f) return uint8_t{0};
        const float v = (src * a + static_cast<float>(dst) / 255.0f * da * (1.0f - a)) / outA;
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    d[0] = mix(d[0], c.r);
    d[1] = mix(d[1], c.g);
    d[2] = mix(d[2], c.b);
    d[3] = static_cast<uint8_t>(std::lround(outA * 255.0f));
}

void Canvas::fill(const std::function<float(glm::vec2)>& sdf, Color color) {
    paint(sdf, [&](glm::vec2) { return color; });
}

// The ramp follows the picture's height, not the shape's: a shape starting at y = 0.06 begins 6%
// of the way from `top`.
void Canvas::gradient(const std::function<float(glm::vec2)>& sdf, Color top, Color bottom) {
    paint(sdf, [&](glm::vec2 u) {
        return Color{top.r + (bottom.r - top.r) * u.y, top.g + (bottom.g - top.g) * u.y,
                     top.b + (bottom.b - top.b) * u.y, top.a + (bottom.a - top.a) * u.y};
    });
}

namespace shape {

float circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

float ring(glm::vec2 p, glm::vec2 c, float r, float t) {
    return std::fabs(glm::length(p - c) - r) - t * 0.5f;
}

// `h` already includes the corner: the box is shrunk by `r`, measured, then grown back. The first
// term is the distance outside, the second the negative depth inside.
float box(glm::vec2 p, glm::vec2 c, glm::vec2 h, float r) {
    const glm::vec2 q = glm::abs(p - c) - h + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float t) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / std::max(1e-9f, glm::dot(ba, ba)), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - t * 0.5f;
}

// The sign flips at each edge that a sideways ray from `p` crosses, so either winding works.
// Neighbouring corners must differ, since an edge's squared length is a divisor.
float polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float arc(glm::vec2 p, glm::vec2 c, float r, float t, float fromDeg, float toDeg) {
    const glm::vec2 d = p - c;
    float a = std::atan2(-d.y, d.x) * 57.2957795f;  // screen y grows down
    // Angles are measured from `fromDeg` and wrapped at 360. For -50 to 50 the span is 100: -30
    // becomes 20 and is inside, 60 becomes 110 and is not. The added 720 keeps fmod's operand
    // positive for the negative angles atan2 gives.
    auto inside = [&](float deg) {
        float x = std::fmod(deg - fromDeg + 720.0f, 360.0f);
        return x <= std::fmod(toDeg - fromDeg + 720.0f, 360.0f);
    };
    if (inside(a)) return ring(p, c, r, t);
    auto endPoint = [&](float deg) {
        const float rad = deg / 57.2957795f;
        return c + glm::vec2{std::cos(rad), -std::sin(rad)} * r;
    };
    return std::min(glm::length(p - endPoint(fromDeg)), glm::length(p - endPoint(toDeg))) - t * 0.5f;
}

}  // namespace shape

}  // namespace eng
