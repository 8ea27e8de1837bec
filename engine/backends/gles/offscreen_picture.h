// A picture drawn off screen, then onto the window's drawable: a frame at rest draws
// its moving 3D view into a smaller one and scales it up (filtered linearly), and the
// overlay keeps its own picture in one of the drawable's size while its layout stays
// the same (drawn over the 3D view, premultiplied, in the regions it covers).
//
// Needs the current GLES 3 context from the first bind() or warm() to its end.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace eng::gles {

class OffscreenPicture {
public:
    // A rectangle of the drawable, in pixels from its bottom-left corner.
    struct Region {
        int x, y, width, height;
    };

    // `linear`: scaled with linear filtering (else each pixel shows its nearest texel,
    // exact when the picture has the drawable's size).
    explicit OffscreenPicture(bool linear) : linear_(linear) {}
    OffscreenPicture(const OffscreenPicture&) = delete;
    OffscreenPicture& operator=(const OffscreenPicture&) = delete;
    ~OffscreenPicture();

    // Makes the picture `size` pixels large (with a depth buffer when `depth`) unless it
    // is already, and binds its framebuffer with the viewport over it. False, with
    // nothing kept and framebuffer 0 bound, when the driver cannot make it or the
    // shader that shows it did not build (then draw directly instead).
    bool bind(glm::ivec2 size, bool depth);
    unsigned framebuffer() const { return framebuffer_; }
    glm::ivec2 size() const { return size_; }
    bool made() const { return framebuffer_ != 0; }

    // Draws the picture stretched over the whole drawable of `drawable` pixels into
    // framebuffer 0: replacing what is there, or with `blend` over it (the picture's
    // colours premultiplied). With `regions`, only those (each shows the same part of
    // the picture as the whole would). Leaves depth test, blending and program off.
    void drawOnto(glm::ivec2 drawable, bool blend, const std::vector<Region>* regions = nullptr);

    // Frees the picture (the shader stays).
    void release();
    // Compiles the shader and draws nothing with it in both blend states, so that the
    // first picture drawn compiles nothing.
    void warm(glm::ivec2 drawable);

private:
    bool program();
    void submit(glm::ivec2 drawable, bool blend);  // the triangles of corners_

    bool linear_;
    unsigned framebuffer_ = 0, texture_ = 0, depth_ = 0;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    bool failed_ = false;  // the shader did not build: nothing is drawn
    glm::ivec2 size_{0, 0};
    bool hasDepth_ = false;
    std::vector<float> corners_;  // x, y of each triangle's corners, in 0..1 of the drawable
};

}  // namespace eng::gles
