/*
 * Turns a TrueType file into per-letter metrics and, on request, distance-field bitmaps, and
 * decodes UTF-8 into the code points those lookups take. Loading reads the whole file into memory,
 * checks its tables, hands the bytes to stb_truetype and records a Glyph for each letter of a
 * fixed repertoire that the font has. Metric lookups then use only that map, while distance fields
 * are rasterised from the retained font, so a successful load has to come first. Letters without
 * an entry share one fallback glyph, and malformed text becomes U+FFFD, which takes the same
 * route.
 */
#include "engine/backends/font/font_atlas.h"

#include "engine/backends/font/font_tables.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace eng {

namespace {

// The control codes 0x7f to 0x9f are left out. The list must keep U+FFFD and '?', since load()
// picks its fallback glyph from them.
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
    // A variable set to an empty string counts as unset.
    if (const char* f = std::getenv("TIDEBITE_FONT"); f && *f) return f;
    return TIDEBITE_FONT_FILE;
}

// The font file's bytes and stb_truetype's view of them.
struct FontAtlas::Font {
    // info keeps pointers into these bytes, so they must not be resized or replaced once
    // stbtt_InitFont has run.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 0;
    std::unordered_map<char32_t, int> index;  // glyph index of each letter it has
};

// Defaulted here, below Font's definition, so that code destroying a Font sees the complete type.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

namespace {

// Larger than any text font; a bigger file is not read into memory.
constexpr std::uintmax_t kMostFontBytes = 64u << 20;

// The whole of a regular file, or false with why not (a folder, a device, too big).
bool readFontFile(const std::string& path, std::vector<unsigned char>& data, std::string& why) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        // load() compares this exact word to choose the message with installation advice; any
        // other reason is quoted to the user.
        why = "missing";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        why = std::filesystem::is_directory(status) ? "it is a folder" : "it is not a file";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMostFontBytes) {
        why = ec ? ec.message() : "it is too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "missing";
        return false;
    }
    data.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // A file cut while we read it is read as far as it goes.
    data.resize(static_cast<size_t>(in.gcount()));
    return true;
}

}  // namespace

// Builds into a local Font and moves it into font_ only on success; on failure it returns false
// with the reason in error.
bool FontAtlas::load(const std::string& fontFile, std::string& error) {
    auto font = std::make_unique<Font>();
    std::string why;
    if (!readFontFile(fontFile, font->data, why)) {
        if (why == "missing") {
            error = "the font " + fontFile +
                    " cannot be read (install fonts-dejavu-core, or name a TrueType font in TIDEBITE_FONT)";
        } else {
            error = "the font " + fontFile + " is not a TrueType font (" + why + ")";
        }
        return false;
    }
    const std::vector<char32_t> letters = repertoire();
    CheckedFont checked;
    if (font->data.empty()) {
        error = "the font " + fontFile + " is not a TrueType font";
        return false;
    }
    // This has to precede stbtt_InitFont, because stb_truetype follows offsets in the file without
    // range checks. It also yields the font's start offset and the glyph indices used below.
    if (!checkFontTables(font->data, letters, kRasterPixels, checked, why)) {
        error = "the font " + fontFile + " is not a TrueType font (" + why + ")";
        return false;
    }
    stbtt_fontinfo& info = font->info;
    if (!stbtt_InitFont(&info, font->data.data(), checked.fontStart)) {
        error = "the font " + fontFile + " is not a TrueType font";
        return false;
    }
    // Factor from font units to pixels that makes ascent minus descent span kRasterPixels.
    const float scale = stbtt_ScaleForPixelHeight(&info, kRasterPixels);
    font->scale = scale;
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * scale;
    descent_ = static_cast<float>(desc) * scale;
    lineGap_ = static_cast<float>(gap) * scale;

    glyphs_.clear();
    // Only the letters checked, by the glyph index the check found: stb_truetype's own
    // lookup is never asked.
    for (char32_t c : letters) {
        const auto found = checked.glyphs.find(c);
        if (found == checked.glyphs.end()) continue;
        const int index = found->second;
        Glyph g;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, index, &adv, &lsb);
        g.advance = static_cast<float>(adv) * scale;
        // The box stbtt_GetGlyphSDF makes: the bitmap box grown by the padding.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
        // A letter with no outline, such as a space, has an empty box and gets only its advance.
        if (x0 != x1 && y0 != y1) {
            g.width = x1 - x0 + 2 * kPadding;
            g.height = y1 - y0 + 2 * kPadding;
            g.left = static_cast<float>(x0 - kPadding);
            // stb_truetype's y grows downwards, so the sign flips: a box starting 20 pixels above
            // the baseline has y0 = -20 and top = kPadding + 20.
            g.top = static_cast<float>(kPadding - y0);
        }
        glyphs_[c] = g;
        font->index[c] = index;
    }
    if (glyphs_.empty()) {
        error = "the font " + fontFile + " has none of the letters the game writes";
        return false;
    }
    // Moving the pointer leaves the Font at its address, so info's pointers stay good.
    font_ = std::move(font);
    // Code 0 is not in the repertoire, so with neither U+FFFD nor '?' the lookup below finds
    // nothing and the fallback is a default Glyph.
    missingCode_ = glyphs_.count(0xfffd) ? 0xfffd : glyphs_.count(U'?') ? U'?' : 0;
    const auto fallback = glyphs_.find(missingCode_);
    missing_ = fallback != glyphs_.end() ? fallback->second : Glyph{};
    return true;
}

// The reference points into this object, so a later load() can invalidate or change it.
const Glyph& FontAtlas::glyph(char32_t c) const {
    const auto it = glyphs_.find(c);
    return it != glyphs_.end() ? it->second : missing_;
}

// Returns width times height bytes, row by row without gaps, or an empty vector when no font is
// loaded or the glyph has no outline.
std::vector<uint8_t> FontAtlas::distanceField(char32_t c) const {
    const Glyph& g = glyph(c);
    if (!font_ || g.width <= 0) return {};
    int w = 0, h = 0, xo = 0, yo = 0;
    // The outline's edge is 128 and values fall by 128 / kPadding per pixel outwards: half the
    // padding away gives 64, the full padding 0.
    unsigned char* sdf = stbtt_GetGlyphSDF(&font_->info, font_->scale, font_->index.at(shown(c)), kPadding,
                                           128, 128.0f / static_cast<float>(kPadding), &w, &h, &xo, &yo);
    if (!sdf) return {};
    std::vector<uint8_t> out(static_cast<size_t>(g.width) * static_cast<size_t>(g.height), 0);
    // The field has the size the metrics promised; copy defensively all the same.
    for (int row = 0; row < std::min(h, g.height); ++row)
        std::copy_n(sdf + row * w, std::min(w, g.width), out.begin() + row * g.width);
    stbtt_FreeSDF(sdf, nullptr);
    return out;
}

// Sums advances at the raster size, without kerning; a line break is not special and counts as the
// fallback glyph.
float FontAtlas::measure(const std::u32string& text) const {
    float w = 0;
    for (char32_t c : text) w += glyph(c).advance;
    return w;
}

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    decodeUtf8(text, out);
    return out;
}

// Replaces out's contents, letting a caller reuse one string's storage. It never fails: malformed
// bytes each yield a U+FFFD.
void decodeUtf8(const std::string& text, std::u32string& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    // Smallest code point that needs each count of extra bytes; a lower value is an overlong form.
    static constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
    for (size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        const int extra = b < 0x80             ? 0
                          : (b & 0xe0) == 0xc0 ? 1
                          : (b & 0xf0) == 0xe0 ? 2
                          : (b & 0xf8) == 0xf0 ? 3
                                               : -1;
        // The last continuation byte must lie inside the text, so a sequence cut off by the end is
        // malformed.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < n;
        // Strips the length bits. For E2 82 AC this leaves 0x02, and the loop makes 0x82 and then
        // 0x20AC.
        char32_t c = ok ? static_cast<char32_t>(b & (0x7f >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char next = s[i + static_cast<size_t>(k)];
            ok = (next & 0xc0) == 0x80;
            c = (c << 6) | (next & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (!ok || c < kLeast[extra] || (c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff) {
            out.push_back(0xfffd);
            // Steps over one byte only, so a valid letter right after a broken lead byte is still
            // decoded. C0 80 therefore gives two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
}

}  // namespace eng
