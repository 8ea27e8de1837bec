// Text glyphs from a TrueType font (DejaVu Sans) as signed-distance fields made with
// stb_truetype, so one raster draws crisp text at every size. Loading reads only the
// metrics; a glyph's field is made when the text layer first draws that letter.
//
// Units: glyph metrics are in pixels of the raster size kRasterPixels (a line of text
// kRasterPixels tall); scale by drawnHeight / kRasterPixels. y grows upwards from the
// baseline.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

struct Glyph {
    int width = 0, height = 0;  // size of its distance field, pixels (0 for a blank)
    float left = 0, top = 0;    // the field's top-left corner from the pen, y up
    float advance = 0;
};

class FontAtlas {
public:
    static constexpr float kRasterPixels = 40.0f;
    static constexpr int kPadding = 5;  // distance field reach outside each glyph, pixels

    FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    ~FontAtlas();

    // Loads the font file and the metrics of its glyphs for Latin text (ASCII,
    // Latin-1, Latin Extended-A, common punctuation and arrows). False with `error`
    // naming the file and what is wrong when it is missing or not a font.
    bool load(const std::string& fontFile, std::string& error);

    // The glyph of `codepoint`, or of U+FFFD / '?' when the atlas lacks it.
    const Glyph& glyph(char32_t codepoint) const;
    bool has(char32_t codepoint) const { return glyphs_.count(codepoint) != 0; }
    float ascent() const { return ascent_; }    // above the baseline, raster pixels
    float descent() const { return descent_; }  // below the baseline (negative)
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    // The distance field of the glyph of `codepoint` (of its stand-in when the font
    // lacks it): glyph().width x glyph().height bytes, rows from the top, 128 on the
    // outline, higher inside. Empty for a blank glyph (a space).
    std::vector<uint8_t> distanceField(char32_t codepoint) const;

    // Width in raster pixels of one line of `text` (no line breaks inside).
    float measure(const std::u32string& text) const;

    // The code point whose field glyph(codepoint) shows (itself, or the stand-in's).
    char32_t shown(char32_t codepoint) const { return has(codepoint) ? codepoint : missingCode_; }

private:
    struct Font;
    std::unique_ptr<Font> font_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    Glyph missing_;
    char32_t missingCode_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// UTF-8 to code points; a malformed sequence becomes U+FFFD and decoding goes on.
std::u32string decodeUtf8(const std::string& text);
// The same into `out` (replaced), whose storage is kept: for text drawn every frame.
void decodeUtf8(const std::string& text, std::u32string& out);

// The font file the build found (DejaVu Sans), overridable with TIDEBITE_FONT.
std::string defaultFontFile();

}  // namespace eng
