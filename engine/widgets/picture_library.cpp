/*
 * Finds a maker by name in one process-wide table and runs it anew on each request, keeping no
 * finished picture.
 */
#include "engine/widgets/picture_library.h"

namespace eng {

PictureLibrary& PictureLibrary::global() {
    // Built on the first call; the language guarantees a single construction even when several
    // threads arrive at once.
    static PictureLibrary library;
    return library;
}

bool PictureLibrary::make(const std::string& name, Picture& out) const {
    const auto it = makers_.find(name);
    if (it == makers_.end()) return false;
    out = it->second();
    return true;
}

std::vector<std::string> PictureLibrary::names() const {
    std::vector<std::string> names;
    for (const auto& [name, maker] : makers_) names.push_back(name);
    return names;
}

bool makePicture(const std::string& name, Picture& out) { return PictureLibrary::global().make(name, out); }

std::vector<std::string> pictureNames() { return PictureLibrary::global().names(); }

}  // namespace eng
