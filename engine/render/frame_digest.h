// A digest of what a frame shows, so that a game at rest can tell that the frame it
// is about to draw looks exactly like the one on screen and skip drawing it.
//
// Equal digests mean equal draw data with near certainty; different ones say nothing
// about how much changed. 0 is never a digest: it stands for "unknown, draw it".
#pragma once

#include <cstddef>
#include <cstdint>

namespace eng {

struct SceneView;

// FNV-1a over bytes, folded into `digest` (start from kDigestSeed).
inline constexpr uint64_t kDigestSeed = 1469598103934665603ull;
uint64_t digestBytes(uint64_t digest, const void* bytes, size_t size);
template <class T>
uint64_t digestValue(uint64_t digest, const T& value) {
    return digestBytes(digest, &value, sizeof value);
}

// Everything of `view` a renderer draws from: camera, light, fog, water and every
// part with its mesh, detail, material, transform and colour.
uint64_t digestOf(const SceneView& view);

}  // namespace eng
