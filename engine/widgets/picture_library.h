// Every 2D picture the scenes name, made in code: control icons, the dialog and
// button looks, joystick, loading pictures, mode pictures, health bar, radar, logo.
// The level pictures "level_1" .. "level_10" are rendered from their level scenes by
// the window (a picture made here stands in until then, and for levels with no scene).
#pragma once

#include <string>
#include <vector>

#include "engine/widgets/picture.h"

namespace eng {

// Makes the picture `name`. False, leaving `out` untouched, for an unknown name.
bool makePicture(const std::string& name, Picture& out);

// Every name makePicture() knows, level pictures included.
std::vector<std::string> pictureNames();

}  // namespace eng
