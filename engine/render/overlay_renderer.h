// The 2D layer drawn over the 3D view in the same window (widgets, text, pictures).
//
// The window calls drawOverlay once for every frame it draws, right after the 3D
// pass and before the frame is shown, with the drawable size in pixels. The GL state
// it finds: framebuffer 0 bound, viewport the whole drawable, depth test off,
// blending off, no program bound. It may change any GL state; the 3D pass sets what
// it needs itself on the next frame. It must only read the world: the picture never
// changes the game.
//
// controlAt answers which on-screen control lies under a pixel, so the window can
// press it for a mouse click (as a touch would press it). Pixels are from the
// bottom-left corner, as eng::Input has them.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace eng {

class World;
class Button;

class OverlayRenderer {
public:
    virtual ~OverlayRenderer() = default;
    // The GL context is current. Errors of its own (a missing picture) it reports to
    // the world's log as warnings; it never throws. Returns the draw calls it made.
    virtual int drawOverlay(const World& world, int drawableWidth, int drawableHeight) = 0;
    // Lays out this frame's overlay ahead of the 3D pass; true when opaque pictures
    // cover the whole drawable, so nothing of the 3D pass would show. The next
    // drawOverlay draws what was laid out.
    virtual bool layOut(const World& world, int drawableWidth, int drawableHeight) { return false; }
    // A digest (engine/render/frame_digest.h) of what the last layOut() laid out, textures
    // included: equal to the one before when the overlay would draw the same picture
    // again. 0 when unknown (the overlay must then be drawn).
    virtual uint64_t layoutDigest() const { return 0; }
    // Draws what drawOverlay would, for a frame at rest: from a picture of the overlay
    // kept while its layout digest stays the same (made again when it changes), so a
    // frame whose only change is the 3D view under it draws the overlay as one picture.
    virtual int drawOverlayKept(const World& world, int drawableWidth, int drawableHeight) {
        return drawOverlay(world, drawableWidth, drawableHeight);
    }
    // Frees the kept picture (once frames are no longer at rest).
    virtual void releaseKept() {}
    // The topmost usable control at `pixel`, or nullptr.
    virtual Button* controlAt(World& world, glm::vec2 pixel) { return nullptr; }

    // What the frame last laid out and drawn did for the first time, for a trace of slow
    // frames: pictures and letters made because it showed them, those made ahead and put
    // in its texture now (and whether they are all in now), the texture grown, draws in
    // a GL state (program, blending) not drawn with before.
    struct Firsts {
        int madeOnFirstUse = 0;
        int madeAhead = 0;
        bool allMadeAheadIn = false;
        bool textureGrown = false;
        int states = 0;
    };
    virtual Firsts lastFirsts() const { return {}; }
};

}  // namespace eng
