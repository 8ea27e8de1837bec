/*
 * Converts an image's pixel rectangle through Utils with the current screen width and height, and
 * leaves the object alone after a warning if it has no image.
 */
#include "game/player/multiresolution_object.h"

#include "engine/core/class_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "game/player/utils.h"

namespace game {

void MultiresolutionObject::start() {
    texture = gameObject().getComponent<eng::ScreenImage>();
    eng::ScreenImage* image = texture.get();
    if (!image) {
        world().log().warnOnce("MultiresolutionObject|" + gameObject().path(),
                               "MultiresolutionObject on \"" + gameObject().path() +
                                   "\": the object has no ScreenImage to rescale");
        return;
    }
    const int32_t w = eng::device(world()).screenWidth();
    const int32_t h = eng::device(world()).screenHeight();
    const eng::Rect r = image->pixelInset;
    // The result overwrites the rectangle it was computed from, so running start again would
    // convert values that are already converted.
    image->pixelInset = {Utils::getX(r.x, w), Utils::getY(r.y, h), Utils::getX(r.width, w),
                         Utils::getY(r.height, h)};
}

void describeClass(eng::ClassBuilder<MultiresolutionObject>& b) { TB_FIELDS(b, texture); }

}  // namespace game
