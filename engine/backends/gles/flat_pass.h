// The GL state of a flat pass over what is already drawn (the overlay, a kept picture):
// no depth test, no culling, the whole drawable, and premultiplied-alpha blending when
// asked for. Needs a current GL context.
#pragma once

#include <GLES3/gl3.h>

namespace eng::gles {

inline void beginFlatPass(GLuint framebuffer, int drawableWidth, int drawableHeight, bool blend) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

}  // namespace eng::gles
