// Everything the 2D layer draws, in one RGBA picture so a frame's widgets go out in
// one draw call: every picture of the picture library, a white texel for plain
// colours, and the text glyphs (their distance field in the alpha channel of white).
//
// Atlas pixels have rows from the top. Made once at start; a picture that cannot be
// made or a font that cannot be read is a start-up error.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/backends/font/font_atlas.h"
#include "engine/core/value_types.h"

namespace eng {

struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;  // pixels, y from the top
};

class WidgetAtlas {
public:
    static constexpr int kSize = 2048;  // square, pixels

    // Builds the atlas; false with `error` set when the font or a picture fails.
    bool build(const std::string& fontFile, std::string& error);

    // The picture's place, or nullptr for a name the library does not make.
    const AtlasRect* picture(const std::string& name) const;
    const AtlasRect& white() const { return white_; }
    // A glyph's cell in the atlas (its own x, y are within the glyph block).
    AtlasRect glyphCell(const Glyph& g) const { return {glyphX_ + g.x, glyphY_ + g.y, g.width, g.height}; }
    const FontAtlas& font() const { return font_; }

    int size() const { return kSize; }
    const std::vector<uint8_t>& rgba() const { return rgba_; }

private:
    FontAtlas font_;
    std::map<std::string, AtlasRect> pictures_;
    AtlasRect white_;
    int glyphX_ = 0, glyphY_ = 0;
    std::vector<uint8_t> rgba_;
};

}  // namespace eng
