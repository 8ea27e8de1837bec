/*
 * Keeps a colour texture, with a depth renderbuffer if asked, behind a framebuffer and shows it
 * later as textured triangles. bind() makes or reuses that target and leaves it bound for the
 * caller to render into; drawOnto() then fills corners_, and submit() draws them. The shader,
 * vertex array and buffer come from program(), built at the first bind() or submit() that needs
 * them, and they outlive release(), which frees the picture alone.
 */
#include "engine/backends/gles/offscreen_picture.h"

#include <GLES3/gl3.h>

#include <iostream>
#include <string>

#include "engine/backends/gles/flat_pass.h"
#include "engine/backends/gles/gl_program.h"

namespace eng::gles {

namespace {

// Texture coordinates are the corner's place on the drawable: the picture covers it all.
// highp, so that a kept picture of the drawable's size lands texel on pixel.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
out highp vec2 vUv;
void main() {
    vUv = aCorner;
    gl_Position = vec4(aCorner * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kFragment = R"(#version 300 es
precision mediump float;
in highp vec2 vUv;
uniform sampler2D uPicture;
out vec4 oColor;
void main() {
    oColor = texture(uPicture, vUv);
}
)";

}  // namespace

OffscreenPicture::~OffscreenPicture() {
    release();
    if (program_) glDeleteProgram(program_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void OffscreenPicture::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zero marks the picture as not made: made(), bind() and drawOnto() test framebuffer_, and a
    // second release(), as from the destructor, then deletes nothing.
    framebuffer_ = texture_ = depth_ = 0;
    size_ = {0, 0};
    hasDepth_ = false;
}

bool OffscreenPicture::bind(glm::ivec2 size, bool depth) {
    // Without its shader the picture could not be shown: the caller draws directly.
    if (size.x <= 0 || size.y <= 0 || !program()) {
        release();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    // With the same size and depth the picture is reused and its contents stay, as nothing here
    // clears it. Any difference remakes every attachment, since they must agree in size.
    if (framebuffer_ && (size != size_ || depth != hasDepth_)) release();
    if (!framebuffer_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // A null pointer only reserves storage: the texels are undefined until the caller clears
        // or covers them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        const GLint filter = linear_ ? GL_LINEAR : GL_NEAREST;
        // The minifying filter has to be set: GL's default samples mipmaps, and a texture with
        // only level 0 would then be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        if (depth) {
            glGenRenderbuffers(1, &depth_);
            glBindRenderbuffer(GL_RENDERBUFFER, depth_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        }
        size_ = size;
        hasDepth_ = depth;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // release() also takes back the size_ and hasDepth_ set just above, so the next bind()
            // starts from nothing.
            release();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_.x, size_.y);
    return true;
}

bool OffscreenPicture::program() {
    // A failed build is remembered, so that it is neither tried nor reported again each frame.
    if (program_ || failed_) return program_ != 0;
    std::string error;
    if (!buildProgram(kVertex, kFragment, "offscreen picture", program_, error)) {
        std::cerr << "warning: " << error << "; frames at rest are drawn in full\n";
        failed_ = true;
        return false;
    }
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uPicture"), 0);
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // The vertex array remembers vbo_ together with this layout, so submit() can refill the buffer
    // without describing it again.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

void OffscreenPicture::drawOnto(glm::ivec2 drawable, bool blend, const std::vector<Region>* regions) {
    if (!framebuffer_ || drawable.x <= 0 || drawable.y <= 0) return;
    corners_.clear();
    const float w = static_cast<float>(drawable.x), h = static_cast<float>(drawable.y);
    const auto rectangle = [&](float x0, float y0, float x1, float y1) {
        // Two triangles that share the diagonal from bottom left to top right. A region at x =
        // 320, 64 wide, on a drawable 1280 wide runs from 0.25 to 0.3, both as position and as
        // texture coordinate.
        corners_.insert(corners_.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    };
    if (!regions) {
        rectangle(0, 0, 1, 1);
    } else {
        for (const Region& r : *regions)
            rectangle(static_cast<float>(r.x) / w, static_cast<float>(r.y) / h,
                      static_cast<float>(r.x + r.width) / w, static_cast<float>(r.y + r.height) / h);
    }
    submit(drawable, blend);
}

void OffscreenPicture::warm(glm::ivec2 drawable) {
    if (drawable.x <= 0 || drawable.y <= 0) return;
    // Six floats are three corners, all at 0,0. They go straight to submit(), because drawOnto()
    // returns early while no picture is made.
    corners_.assign(6, 0.0f);  // one triangle of no area
    for (const bool blend : {false, true}) submit(drawable, blend);
}

void OffscreenPicture::submit(glm::ivec2 drawable, bool blend) {
    // An empty list of regions ends here, with nothing drawn.
    if (corners_.empty() || !program()) return;
    beginFlatPass(0, drawable.x, drawable.y, blend);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners_.size() * sizeof(float)), corners_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners_.size() / 2));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glUseProgram(0);
}

}  // namespace eng::gles
