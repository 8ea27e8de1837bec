#include "engine/backends/font/font_atlas.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace eng {

namespace {

std::vector<char32_t> repertoire() {
    std::vector<char32_t> out;
    for (char32_t c = 0x20; c < 0x7f; ++c) out.push_back(c);
    for (char32_t c = 0xa0; c < 0x180; ++c) out.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2212, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2026, 0x20ac, 0x2190,
                       0x2191, 0x2192, 0x2193, 0x2605, 0x266a, 0xfffd})
        out.push_back(c);
    return out;
}

}  // namespace

// A variable that is set but empty counts as unset.
std::string defaultFontFile() {
    if (const char* f = std::getenv("TIDEBITE_FONT"); f && *f) return f;
    return TIDEBITE_FONT_FILE;
}

// The font file's bytes and stb_truetype's view of them.
struct FontAtlas::Font {
    // stbtt_fontinfo keeps a pointer into these bytes, so they must stay unchanged for as long as
    // info is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 0;
};

// Defined here because destroying the unique_ptr needs the complete Font, which the header only
// declares.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::load(const std::string& fontFile, std::string& error) {
    std::ifstream in(fontFile, std::ios::binary);
    if (!in) {
        error = "the font " + fontFile +
                " cannot be read (install fonts-dejavu-core, or name a TrueType font in TIDEBITE_FONT)";
        return false;
    }
    auto font = std::make_unique<Font>();
    font->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo& info = font->info;
    // An empty file has no bytes to hand to stb_truetype, so it takes the same error path as a bad
    // one.
    const int offset = font->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, font->data.data(), offset)) {
        error = "the font " + fontFile + " is not a TrueType font";
        return false;
    }
    // Pixels per font unit, such that ascent minus descent spans kRasterPixels. With an ascent of
    // 1900 and a descent of -500 units it is 40 / 2400, or 1/60.
    const float scale = stbtt_ScaleForPixelHeight(&info, kRasterPixels);
    font->scale = scale;
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * scale;
    descent_ = static_cast<float>(desc) * scale;
    lineGap_ = static_cast<float>(gap) * scale;

    glyphs_.clear();
    for (char32_t c : repertoire()) {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        if (!index) continue;
        Glyph g;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, index, &adv, &lsb);
        g.advance = static_cast<float>(adv) * scale;
        // The box stbtt_GetGlyphSDF makes: the bitmap box grown by the padding.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
        // A space has an empty box: it keeps its advance, and its width of 0 marks it as blank.
        if (x0 != x1 && y0 != y1) {
            g.width = x1 - x0 + 2 * kPadding;
            g.height = y1 - y0 + 2 * kPadding;
            // The box has y growing downwards, hence the sign change for top. A box of x 2 to 20
            // and y -28 to 0 gives a 28 x 38 field with left -3 and top 33.
            g.left = static_cast<float>(x0 - kPadding);
            g.top = static_cast<float>(kPadding - y0);
        }
        glyphs_[c] = g;
    }
    if (glyphs_.empty()) {
        error = "the font " + fontFile + " has none of the letters the game writes";
        return false;
    }
    font_ = std::move(font);
    missingCode_ = glyphs_.count(0xfffd) ? 0xfffd : glyphs_.count(U'?') ? U'?' : 0;
    const auto fallback = glyphs_.find(missingCode_);
    missing_ = fallback != glyphs_.end() ? fallback->second : Glyph{};
    return true;
}

const Glyph& FontAtlas::glyph(char32_t c) const {
    const auto it = glyphs_.find(c);
    return it != glyphs_.end() ? it->second : missing_;
}

std::vector<uint8_t> FontAtlas::distanceField(char32_t c) const {
    const Glyph& g = glyph(c);
    if (!font_ || g.width <= 0) return {};
    int w = 0, h = 0, xo = 0, yo = 0;
    // The outline is 128 and each pixel of distance changes the value by 128 / 5 = 25.6, so it
    // falls to 0 at the padding's outer edge and saturates about as far inside.
    unsigned char* sdf =
        stbtt_GetCodepointSDF(&font_->info, font_->scale, static_cast<int>(shown(c)), kPadding, 128,
                              128.0f / static_cast<float>(kPadding), &w, &h, &xo, &yo);
    if (!sdf) return {};
    std::vector<uint8_t> out(static_cast<size_t>(g.width) * static_cast<size_t>(g.height), 0);
    // The field has the size the metrics promised; copy defensively all the same.
    for (int row = 0; row < std::min(h, g.height); ++row)
        std::copy_n(sdf + row * w, std::min(w, g.width), out.begin() + row * g.width);
    stbtt_FreeSDF(sdf, nullptr);
    return out;
}

float FontAtlas::measure(const std::u32string& text) const {
    float w = 0;
    for (char32_t c : text) w += glyph(c).advance;
    return w;
}

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    // Smallest code point that needs 0, 1, 2 or 3 continuation bytes; anything lower is an
    // overlong form.
    static constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
    for (size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        const int extra = b < 0x80             ? 0
                          : (b & 0xe0) == 0xc0 ? 1
                          : (b & 0xf0) == 0xe0 ? 2
                          : (b & 0xf8) == 0xf0 ? 3
                                               : -1;
        // A sequence cut off by the end of the text fails here, before any byte past the end is
        // read.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < n;
        // The mask keeps the payload bits plus the lead byte's zero marker bit, which adds
        // nothing. For e2 82 ac it leaves 2, and the loop makes 0x82 and then 0x20ac.
        char32_t c = ok ? static_cast<char32_t>(b & (0x7f >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char next = s[i + static_cast<size_t>(k)];
            ok = (next & 0xc0) == 0x80;
            c = (c << 6) | (next & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (!ok || c < kLeast[extra] || (c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff) {
            out.push_back(0xfffd);
            // Steps over one byte only, so a valid letter after a broken lead survives: c3 41
            // gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace eng
