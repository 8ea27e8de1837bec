/*
 * Scales lengths laid out for an 800 x 480 screen to the real one: getX(400, 1600) gives 800.
 */
#include "game/player/utils.h"

namespace game {

float Utils::getX(float valX, int32_t screenWidth) {
    const float percent = (valX / kDesignWidth) * 100.0f;
    return percent / 100.0f * static_cast<float>(screenWidth);
}

float Utils::getY(float valY, int32_t screenHeight) {
    const float percent = (valY / kDesignHeight) * 100.0f;
    return percent / 100.0f * static_cast<float>(screenHeight);
}

}  // namespace game
