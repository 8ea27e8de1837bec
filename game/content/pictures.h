#pragma once

namespace eng {
class PictureLibrary;
}

namespace game::content {
// Adds every picture of the game to `library`.
void registerPictures(eng::PictureLibrary& library);
}  // namespace game::content
