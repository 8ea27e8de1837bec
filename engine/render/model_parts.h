// Small helpers for writing model builders: a part of a primitive mesh, then its
// paint, role and material, each taking the part and giving it back changed.
#pragma once

#include <initializer_list>

#include "engine/render/model.h"

namespace eng::parts {

using V = glm::vec3;

inline ModelPart part(MeshKind mesh, V offset, V size, V rotation = V(0.0f)) {
    ModelPart p;
    p.mesh = mesh;
    p.offset = offset;
    p.size = size;
    p.rotation = rotation;
    return p;
}
// In its own colour rather than the Renderer's.
inline ModelPart fixed(ModelPart p, V color) {
    p.paint = Paint::Fixed;
    p.color = color;
    return p;
}
// In the Renderer's colour times `shade`.
inline ModelPart shaded(ModelPart p, float shade) {
    p.color = V(shade);
    return p;
}
inline ModelPart role(ModelPart p, PartRole r, V pivot, float phase = 0.0f) {
    p.role = r;
    p.pivot = pivot;
    p.phase = phase;
    return p;
}
// Unlit and translucent, in its own colour.
inline ModelPart glow(ModelPart p, V color, float alpha) {
    p = fixed(p, color);
    p.material = Material::Glow;
    p.alpha = alpha;
    return p;
}

inline void add(Model& m, std::initializer_list<ModelPart> parts) { m.parts.insert(m.parts.end(), parts); }

}  // namespace eng::parts
