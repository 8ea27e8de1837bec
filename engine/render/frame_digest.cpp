/*
 * Hashes a scene's values in a fixed order, each result seeding the next, so order counts as well
 * as content. digestOf() takes the camera data, then both draw lists through digestItem(), and
 * every value ends in digestBytes().
 */
#include "engine/render/frame_digest.h"

#include "engine/render/scene_view.h"

namespace eng {

uint64_t digestBytes(uint64_t digest, const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        // Xor comes before the multiply, whose product wraps modulo 2^64.
        digest ^= p[i];
        digest *= 1099511628211ull;
    }
    return digest;
}

namespace {

// Field by field: the structs have padding, whose bytes are not the picture's.
uint64_t digestItem(uint64_t d, const DrawItem& item) {
    d = digestValue(d, item.mesh);
    d = digestValue(d, item.detail);
    d = digestValue(d, item.join);
    d = digestValue(d, item.band);
    d = digestValue(d, item.swing);
    d = digestValue(d, item.material);
    d = digestValue(d, item.transform);
    d = digestValue(d, item.mirrored);
    d = digestValue(d, item.color);
    return d;
}

}  // namespace

uint64_t digestOf(const SceneView& view) {
    uint64_t d = digestValue(kDigestSeed, view.hasCamera);
    // Without a camera, changes in these fields leave the digest alone.
    if (view.hasCamera) {
        d = digestValue(d, view.view);
        d = digestValue(d, view.projection);
        d = digestValue(d, view.eye);
        d = digestValue(d, view.underwater);
        d = digestValue(d, view.waterLevel);
        d = digestValue(d, view.clearColor);
        d = digestValue(d, view.fogColor);
        d = digestValue(d, view.fogDensity);
        d = digestValue(d, view.sunDirection);
        d = digestValue(d, view.sunColor);
        d = digestValue(d, view.ambient);
        d = digestValue(d, view.waterColor);
        d = digestValue(d, view.time);
    }
    // Each count precedes its items, so moving the last opaque item to the front of translucent
    // still feeds different bytes.
    d = digestValue(d, view.opaque.size());
    for (const DrawItem& item : view.opaque) d = digestItem(d, item);
    d = digestValue(d, view.translucent.size());
    for (const DrawItem& item : view.translucent) d = digestItem(d, item);
    // A hash landing on the reserved 0 becomes 1.
    return d == 0 ? 1 : d;
}

}  // namespace eng
