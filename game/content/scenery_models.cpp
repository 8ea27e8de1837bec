// The sea around the creatures: rocks, weed, the seabed, and the short-lived
// effects (splashes, bubbles, gun flashes, search beams).
#include <cmath>
#include <cstdint>

#include "engine/render/mesh.h"
#include "engine/render/model_parts.h"
#include "game/content/models.h"

namespace game::content {

using namespace eng::parts;
using eng::MeshKind;
using eng::Model;
using eng::ModelPart;
using eng::Paint;
using eng::PartRole;

// --- scenery and effects --------------------------------------------------------------

void rock(Model& m) {
    add(m, {part(MeshKind::Rock, {0, 0, 0}, {3.0f, 2.4f, 2.6f}),
            shaded(part(MeshKind::Rock, {1.2f, -0.4f, 0.8f}, {1.6f, 1.2f, 1.5f}, {0, 70, 0}), 0.85f),
            shaded(part(MeshKind::Rock, {-1.0f, -0.6f, -0.6f}, {1.3f, 1.0f, 1.2f}, {0, 140, 0}), 1.1f)});
}

void weed(Model& m) {
    // Seven fronds from one holdfast; each bends on its own phase.
    for (int i = 0; i < 7; ++i) {
        const float a = 0.9f * static_cast<float>(i);
        const float h = 2.4f + 0.5f * static_cast<float>(i % 3);
        const V base{0.35f * std::cos(a), 0, 0.35f * std::sin(a)};
        add(m,
            {role(shaded(part(MeshKind::Box, base + V(0, h * 0.5f, 0), {0.16f, h, 0.05f}, {0, a * 57.0f, 0}),
                         0.8f + 0.07f * static_cast<float>(i % 4)),
                  PartRole::Weed, base, a)});
    }
}

void seabed(Model& m) {
    // 320 units square, so it covers a 300-unit play area; the relief stays below the
    // object's height (hills up to it, hollows 9 units down), so a flat floor collider at
    // that height never lets a creature sink into sand. Rocks and weed grow on it.
    const float size = 320.0f, height = 60.0f, lift = -0.06f * height;
    for (int row = 0; row < eng::kSeabedTilesPerSide; ++row)
        for (int column = 0; column < eng::kSeabedTilesPerSide; ++column)
            add(m, {part(eng::seabedTile(column, row), {0, lift, 0}, {size, height, size})});
    uint32_t seed = 12345u;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    const auto ground = [&](float x, float z) {
        return V(x, lift + height * eng::seabedHeight(x / size, z / size), z);
    };
    Model rockParts, weedParts;
    rock(rockParts);
    weed(weedParts);
    for (int i = 0; i < 36; ++i) {
        const V at = ground((next() - 0.5f) * size * 0.9f, (next() - 0.5f) * size * 0.9f);
        const float scale = 0.8f + 1.6f * next();
        for (const ModelPart& p : rockParts.parts) {
            ModelPart q = p;
            q.offset = at + p.offset * scale;
            q.size = p.size * scale;
            q.rotation.y += 360.0f * next();
            q.color = V(0.55f) * p.color.x;  // darker than the sand under the same paint
            m.parts.push_back(q);
        }
    }
    for (int i = 0; i < 48; ++i) {
        const V at = ground((next() - 0.5f) * size * 0.9f, (next() - 0.5f) * size * 0.9f);
        const float scale = 1.0f + 1.5f * next();
        for (const ModelPart& p : weedParts.parts) {
            ModelPart q = fixed(p, V(0.12f, 0.38f + 0.15f * next(), 0.14f));
            q.offset = at + p.offset * scale;
            q.pivot = at + p.pivot * scale;
            q.size = p.size * scale;
            q.phase = p.phase + 6.28f * next();
            m.parts.push_back(q);
        }
    }
}

void splash(Model& m) {
    for (int i = 0; i < 7; ++i) {
        const float a = 0.9f * static_cast<float>(i);
        const float r = 0.3f + 0.25f * static_cast<float>(i % 3);
        add(m, {glow(part(MeshKind::Sphere,
                          {r * std::cos(a), 0.4f + 0.35f * static_cast<float>(i % 4), r * std::sin(a)},
                          V(0.5f + 0.15f * static_cast<float>(i % 2))),
                     {0.9f, 0.97f, 1.0f}, 0.55f)});
    }
    add(m, {glow(part(MeshKind::Cone, {0, 0.8f, 0}, {1.2f, 1.2f, 1.6f}, {-90, 0, 0}), {0.9f, 0.97f, 1.0f},
                 0.35f)});
}

void bubbles(Model& m) {
    for (int i = 0; i < 9; ++i) {
        const float a = 1.7f * static_cast<float>(i);
        add(m, {role(glow(part(MeshKind::Sphere,
                               {0.3f * std::cos(a), 0.3f * static_cast<float>(i), 0.3f * std::sin(a)},
                               V(0.12f + 0.04f * static_cast<float>(i % 3))),
                          {0.85f, 0.95f, 1.0f}, 0.6f),
                     PartRole::Weed, {0, 0, 0}, a)});
    }
}

void gunFlash(Model& m) {
    add(m, {glow(part(MeshKind::Cone, {0, 0, 0.4f}, {0.5f, 0.5f, 0.8f}), {1.0f, 0.85f, 0.3f}, 0.9f),
            glow(part(MeshKind::Sphere, {0, 0, 0}, V(0.5f)), {1.0f, 0.95f, 0.6f}, 0.9f)});
}

void beamCone(Model& m) {
    // A search light from the lamp at the apex, opening along +Z: 30 units long, 6 wide
    // at the end. Five faint shells that share the apex and the angle but end 6 units
    // apart make it brightest at the lamp and fade out along its length, with no hard
    // rim at the end; a narrower core makes its middle brighter than its edges.
    const auto shell = [&m](float length, float radius, float alpha) {
        m.parts.push_back(glow(part(MeshKind::Beam, {0, 0, 0}, {radius, radius, length}), V(1.0f), alpha));
        m.parts.back().paint = Paint::Body;  // in the colour the hunter's beam shows
    };
    for (float length = 30.0f; length > 1.0f; length -= 6.0f) shell(length, length * 0.1f, 0.035f);
    shell(24.0f, 1.0f, 0.04f);
    add(m, {glow(part(MeshKind::Sphere, {0, 0, 0.3f}, V(0.7f)), {1.0f, 1.0f, 0.9f}, 0.6f)});  // the lamp
}

}  // namespace game::content
