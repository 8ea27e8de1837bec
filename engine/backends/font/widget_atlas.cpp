#include "engine/backends/font/widget_atlas.h"

#include <algorithm>

#include "engine/widgets/picture_library.h"

namespace eng {

namespace {

// Shelf packer over a square; one pixel of air around each item keeps filtering from
// bleeding between neighbours.
class Shelves {
public:
    explicit Shelves(int size) : size_(size) {}
    bool place(int w, int h, AtlasRect& out) {
        if (x_ + w + 2 > size_) {
            x_ = 0;
            y_ += shelf_;
            shelf_ = 0;
        }
        if (y_ + h + 2 > size_ || w + 2 > size_) return false;
        out = {x_ + 1, y_ + 1, w, h};
        x_ += w + 2;
        shelf_ = std::max(shelf_, h + 2);
        return true;
    }

private:
    int size_, x_ = 0, y_ = 0, shelf_ = 0;
};

}  // namespace

bool WidgetAtlas::build(const std::string& fontFile, std::string& error) {
    if (!font_.load(fontFile, error)) return false;
    rgba_.assign(static_cast<size_t>(kSize) * kSize * 4, 0);
    Shelves shelves(kSize);
    auto blit = [&](const AtlasRect& r, const uint8_t* src, int channels) {
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                uint8_t* d =
                    &rgba_[(static_cast<size_t>(r.y + y) * kSize + static_cast<size_t>(r.x + x)) * 4];
                const uint8_t* s =
                    src + (static_cast<size_t>(y) * static_cast<size_t>(r.width) + static_cast<size_t>(x)) *
                              static_cast<size_t>(channels);
                if (channels == 4) {
                    std::copy_n(s, 4, d);
                } else {
                    d[0] = d[1] = d[2] = 255;
                    d[3] = s[0];
                }
            }
    };
    // The glyph block first: the widest item.
    AtlasRect glyphs;
    if (!shelves.place(font_.width(), font_.height(), glyphs)) {
        error = "the text glyphs do not fit the widget atlas";
        return false;
    }
    glyphX_ = glyphs.x;
    glyphY_ = glyphs.y;
    blit(glyphs, font_.pixels().data(), 1);
    // Tallest pictures first pack tighter.
    std::vector<std::pair<std::string, Picture>> made;
    for (const std::string& name : pictureNames()) {
        Picture p;
        if (!makePicture(name, p) || p.width <= 0) {
            error = "the picture \"" + name + "\" could not be made";
            return false;
        }
        made.emplace_back(name, std::move(p));
    }
    std::stable_sort(made.begin(), made.end(),
                     [](const auto& a, const auto& b) { return a.second.height > b.second.height; });
    for (const auto& [name, p] : made) {
        AtlasRect r;
        if (!shelves.place(p.width, p.height, r)) {
            error = "the picture \"" + name + "\" does not fit the widget atlas";
            return false;
        }
        blit(r, p.rgba.data(), 4);
        pictures_[name] = r;
    }
    // A white square (not a single texel, so filtering at its edges stays white).
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    if (!shelves.place(4, 4, white_)) {
        error = "the widget atlas is full";
        return false;
    }
    blit(white_, white.data(), 4);
    white_ = {white_.x + 1, white_.y + 1, 2, 2};
    return true;
}

const AtlasRect* WidgetAtlas::picture(const std::string& name) const {
    const auto it = pictures_.find(name);
    return it != pictures_.end() ? &it->second : nullptr;
}

}  // namespace eng
