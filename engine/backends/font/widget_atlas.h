// Everything the 2D layer draws, in one RGBA texture so a frame's widgets go out in
// one draw call: the pictures of the picture library, a white texel for plain
// colours, and the text glyphs (their distance field in the alpha channel of white).
//
// Filled on demand: a picture is made, and a glyph's field rasterised, the first time
// it is asked for, and placed in a free part of the atlas. The pixels of what was
// placed wait in pending() until the owner of the texture uploads them; the atlas
// keeps no copy of the whole texture. Atlas pixels have rows from the top. A picture
// sits in a frame of copies of its edge texels (its rect is the inside), so filtering
// at its edges never takes in a neighbour.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backends/font/font_atlas.h"
#include "engine/core/value_types.h"
#include "engine/widgets/picture.h"

namespace eng {

struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;  // pixels, y from the top
    bool opaque = false;                      // every texel fully opaque (pictures, the white square)
};

// Pixels placed in the atlas and not yet uploaded: `rgba` holds rect.width x
// rect.height RGBA texels, rows from the top.
struct AtlasUpload {
    AtlasRect rect;
    std::vector<uint8_t> rgba;
};

class WidgetAtlas {
public:
    static constexpr int kWidth = 2048, kHeight = 1280;  // pixels

    // Reads the font's metrics; false with `error` set when the font fails.
    bool init(const std::string& fontFile, std::string& error);

    // The picture's place, made now if it is new; nullptr for a name the library does
    // not make, or when the atlas has no room left for it.
    const AtlasRect* picture(const std::string& name);
    // Puts `p` in as the picture `name`: resampled to the place the name has, or at its
    // own size when the name was not placed yet. False for a name the library does not
    // make, an empty picture, or no room.
    bool replace(const std::string& name, const Picture& p);
    // Places a picture made ahead (on another thread, with makePicture) as picture(name)
    // would have made it on first use; nothing when `name` is placed already. False when
    // it was new and there is no room for it.
    bool adoptPicture(const std::string& name, const Picture& p);
    // The same for a glyph: `field` is font().distanceField(codepoint).
    void adoptGlyph(char32_t codepoint, const std::vector<uint8_t>& field);
    // Pictures made and glyphs rasterised on first use (by picture() and glyphCell())
    // so far; adopted ones are not counted.
    int madeOnFirstUse() const { return madeOnFirstUse_; }
    bool hasPicture(const std::string& name) const { return pictures_.count(name) != 0; }
    bool hasGlyph(char32_t codepoint) const { return glyphs_.count(font_.shown(codepoint)) != 0; }
    const AtlasRect& white() const { return white_; }
    // The cell of the glyph shown for `codepoint`, rasterised now if it is new; an empty
    // cell for a blank glyph or when the glyph rows are full.
    AtlasRect glyphCell(char32_t codepoint);
    const FontAtlas& font() const { return font_; }

    int width() const { return kWidth; }
    int height() const { return kHeight; }
    // What was placed since the last takePending(), oldest first.
    std::vector<AtlasUpload> takePending() { return std::move(pending_); }
    const std::vector<AtlasUpload>& pending() const { return pending_; }

    // Skyline packer (lowest place first, then leftmost), which keeps little room
    // lost when items of mixed sizes arrive in any order. One pixel of air around each
    // item keeps filtering from bleeding between neighbours.
    class Skyline {
    public:
        Skyline(int width, int height) : width_(width), height_(height), tops_{{0, 0, width}} {}
        bool place(int w, int h, AtlasRect& out);

    private:
        struct Span {
            int x, y, width;
        };
        int width_, height_;
        std::vector<Span> tops_;  // left to right, covering the whole width
    };

private:
    // A picture of w x h texels placed in its frame; `out` is the inside.
    bool putPicture(int w, int h, const std::vector<uint8_t>& rgba, AtlasRect& out);
    bool put(int w, int h, std::vector<uint8_t> rgba, AtlasRect& out);
    AtlasRect placeGlyph(char32_t shown, const std::vector<uint8_t>& field);

    FontAtlas font_;
    Skyline skyline_{kWidth, kHeight};
    std::map<std::string, AtlasRect> pictures_;
    std::unordered_map<char32_t, AtlasRect> glyphs_;
    AtlasRect white_;
    std::vector<AtlasUpload> pending_;
    int madeOnFirstUse_ = 0;
};

}  // namespace eng
