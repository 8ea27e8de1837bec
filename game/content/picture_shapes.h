// What the game's pictures share: their colours and a few shape helpers. Internal
// to game/content.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "engine/widgets/picture.h"
#include "engine/widgets/picture_library.h"

namespace game::content::pictures {

using eng::Canvas;
using eng::Color;
using eng::Picture;
using glm::vec2;
using Sdf = std::function<float(vec2)>;
namespace s = eng::shape;
using Makers = std::map<std::string, eng::PictureMaker>;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kShadow{0.0f, 0.05f, 0.1f, 0.45f};

inline Picture blank(int w, int h) {
    Picture p;
    p.width = w;
    p.height = h;
    p.rgba.assign(static_cast<size_t>(w * h * 4), 0);
    return p;
}

inline float unite(float a, float b) { return std::min(a, b); }
inline float cut(float a, float b) { return std::max(a, -b); }

// The control icons (icons.cpp), the screens' pictures (pictures.cpp) and the play
// screen's feedback (hud_pictures.cpp).
void addIcons(Makers& m);
void addScreenPictures(Makers& m);
void addHudPictures(Makers& m);

}  // namespace game::content::pictures
