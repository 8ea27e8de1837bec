// The 2D pictures the scenes name, each made in code by its maker: the game adds
// them (game/content) before the first scene loads. The level pictures
// "level_1" .. "level_10" are rendered from their level scenes by the window; the
// picture made here stands in until then, and for levels with no scene.
//
// Makers run on any thread (the overlay makes a scene's pictures ahead on a worker),
// so the library is read-only once a scene is loaded.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/widgets/picture.h"

namespace eng {

using PictureMaker = std::function<Picture()>;

class PictureLibrary {
public:
    // The process-wide library, which makePicture() reads.
    static PictureLibrary& global();

    // Adds the picture `name`, or replaces the maker of that name.
    void add(const std::string& name, PictureMaker make) { makers_[name] = std::move(make); }
    // Makes the picture `name`. False, leaving `out` untouched, for an unknown name.
    bool make(const std::string& name, Picture& out) const;
    bool knows(const std::string& name) const { return makers_.count(name) != 0; }
    // Every name, in alphabetical order.
    std::vector<std::string> names() const;

private:
    std::map<std::string, PictureMaker> makers_;
};

// PictureLibrary::global().make(name, out).
bool makePicture(const std::string& name, Picture& out);
// PictureLibrary::global().names().
std::vector<std::string> pictureNames();

}  // namespace eng
