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

std::string defaultFontFile() {
    if (const char* f = std::getenv("TIDEBITE_FONT"); f && *f) return f;
    return TIDEBITE_FONT_FILE;
}

bool FontAtlas::load(const std::string& fontFile, std::string& error) {
    std::ifstream in(fontFile, std::ios::binary);
    if (!in) {
        error = "the font " + fontFile +
                " cannot be read (install fonts-dejavu-core, or name a TrueType font in TIDEBITE_FONT)";
        return false;
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (data.empty() || offset < 0 || !stbtt_InitFont(&font, data.data(), offset)) {
        error = "the font " + fontFile + " is not a TrueType font";
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&font, kRasterPixels);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * scale;
    descent_ = static_cast<float>(desc) * scale;
    lineGap_ = static_cast<float>(gap) * scale;

    struct Cell {
        char32_t code;
        Glyph g;
        std::vector<uint8_t> sdf;
    };
    std::vector<Cell> cells;
    for (char32_t c : repertoire()) {
        if (!stbtt_FindGlyphIndex(&font, static_cast<int>(c))) continue;
        Cell cell{c, {}, {}};
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&font, static_cast<int>(c), &adv, &lsb);
        cell.g.advance = static_cast<float>(adv) * scale;
        int w = 0, h = 0, xo = 0, yo = 0;
        unsigned char* sdf = stbtt_GetCodepointSDF(&font, scale, static_cast<int>(c), kPadding, 128,
                                                   128.0f / static_cast<float>(kPadding), &w, &h, &xo, &yo);
        if (sdf) {
            cell.sdf.assign(sdf, sdf + w * h);
            stbtt_FreeSDF(sdf, nullptr);
            cell.g.width = w;
            cell.g.height = h;
            cell.g.left = static_cast<float>(xo);
            cell.g.top = static_cast<float>(-yo);
        }
        cells.push_back(std::move(cell));
    }
    if (cells.empty()) {
        error = "the font " + fontFile + " has none of the letters the game writes";
        return false;
    }
    // Shelf packing, tallest first.
    std::vector<Cell*> order;
    for (Cell& c : cells) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(),
                     [](const Cell* a, const Cell* b) { return a->g.height > b->g.height; });
    width_ = 1024;
    int x = 0, y = 0, shelf = 0;
    for (Cell* c : order) {
        if (x + c->g.width + 1 > width_) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        c->g.x = x;
        c->g.y = y;
        x += c->g.width + 1;
        shelf = std::max(shelf, c->g.height);
    }
    height_ = y + shelf + 1;
    pixels_.assign(static_cast<size_t>(width_ * height_), 0);
    glyphs_.clear();
    for (const Cell& c : cells) {
        for (int row = 0; row < c.g.height; ++row)
            std::copy_n(c.sdf.begin() + row * c.g.width, c.g.width,
                        pixels_.begin() + (c.g.y + row) * width_ + c.g.x);
        glyphs_[c.code] = c.g;
    }
    auto fallback = glyphs_.find(0xfffd);
    if (fallback == glyphs_.end()) fallback = glyphs_.find(U'?');
    missing_ = fallback != glyphs_.end() ? fallback->second : Glyph{};
    return true;
}

const Glyph& FontAtlas::glyph(char32_t c) const {
    const auto it = glyphs_.find(c);
    return it != glyphs_.end() ? it->second : missing_;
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
    static constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
    for (size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        const int extra = b < 0x80             ? 0
                          : (b & 0xe0) == 0xc0 ? 1
                          : (b & 0xf0) == 0xe0 ? 2
                          : (b & 0xf8) == 0xf0 ? 3
                                               : -1;
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < n;
        char32_t c = ok ? static_cast<char32_t>(b & (0x7f >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char next = s[i + static_cast<size_t>(k)];
            ok = (next & 0xc0) == 0x80;
            c = (c << 6) | (next & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (!ok || c < kLeast[extra] || (c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace eng
