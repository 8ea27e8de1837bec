// Text glyphs from a TrueType font (DejaVu Sans), rasterised once with stb_truetype
// into a signed-distance atlas, so one atlas draws crisp text at every size.
//
// Units: glyph metrics are in atlas pixels of the raster size kRasterPixels (a line
// of text kRasterPixels tall); scale by drawnHeight / kRasterPixels. y grows upwards
// from the baseline.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;  // cell in the atlas, pixels, y from the top
    float left = 0, top = 0;                  // cell's top-left corner from the pen, y up
    float advance = 0;
};

class FontAtlas {
public:
    static constexpr float kRasterPixels = 40.0f;
    static constexpr int kPadding = 5;  // distance field reach outside each glyph, pixels

    // Loads the font file and rasterises its glyphs for Latin text (ASCII, Latin-1,
    // Latin Extended-A, common punctuation and arrows). False with `error` naming the
    // file and what is wrong when it is missing or not a font.
    bool load(const std::string& fontFile, std::string& error);

    // The glyph of `codepoint`, or of U+FFFD / '?' when the atlas lacks it.
    const Glyph& glyph(char32_t codepoint) const;
    bool has(char32_t codepoint) const { return glyphs_.count(codepoint) != 0; }
    float ascent() const { return ascent_; }    // above the baseline, raster pixels
    float descent() const { return descent_; }  // below the baseline (negative)
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    // Single-channel distance field: 128 on the outline, higher inside.
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // Width in raster pixels of one line of `text` (no line breaks inside).
    float measure(const std::u32string& text) const;

private:
    std::unordered_map<char32_t, Glyph> glyphs_;
    Glyph missing_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

// UTF-8 to code points; a malformed sequence becomes U+FFFD and decoding goes on.
std::u32string decodeUtf8(const std::string& text);

// The font file the build found (DejaVu Sans), overridable with TIDEBITE_FONT.
std::string defaultFontFile();

}  // namespace eng
