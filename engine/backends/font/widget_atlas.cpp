/*
 * Packs pictures, glyph fields and a white square into one texture layout and queues their pixels
 * for upload. Every new item goes through put(), which reserves a place in the skyline and appends
 * the pixels to pending_, while two maps remember the places so that a repeated request finds the
 * first one. init() comes first, because glyph lookups need the font's metrics. Items made on
 * demand and items adopted ready-made share the same placement helpers, and a placed item never
 * moves or gives its room back.
 */
#include "engine/backends/font/widget_atlas.h"

#include <algorithm>

#include "engine/widgets/picture_library.h"

namespace eng {

// Tries the item's left edge at the start of each span and rests it on the highest top beneath it.
// In an empty atlas a 4 x 4 item takes 6 x 6 with its air and lands at (1, 1); a 10 x 10 item then
// fits lower at x = 6 than on top of it, and lands at (7, 1).
bool WidgetAtlas::Skyline::place(int w, int h, AtlasRect& out) {
    const int need = w + 2, tall = h + 2;
    int bestY = height_, bestX = 0;
    size_t best = tops_.size();
    for (size_t i = 0; i < tops_.size(); ++i) {
        const int x = tops_[i].x;
        // Spans run left to right, so once one start is too far right the later ones are too.
        if (x + need > width_) break;
        int y = 0;
        for (size_t j = i; j < tops_.size() && tops_[j].x < x + need; ++j) y = std::max(y, tops_[j].y);
        // The strict comparison keeps the leftmost of equally low places.
        if (y + tall <= height_ && y < bestY) {
            bestY = y;
            bestX = x;
            best = i;
        }
    }
    // No place was found; the skyline and `out` are unchanged.
    if (best == tops_.size()) return false;
    out = {bestX + 1, bestY + 1, w, h};
    // The new top covers [bestX, bestX + need); spans under it go, a partly covered one is cut.
    std::vector<Span> next(tops_.begin(), tops_.begin() + static_cast<std::ptrdiff_t>(best));
    next.push_back({bestX, bestY + tall, need});
    for (size_t j = best; j < tops_.size(); ++j) {
        const Span& s = tops_[j];
        const int end = s.x + s.width;
        // In the example above the second item covers 6 to 18, so the span from 6 to 2048 is cut
        // to start at 18 with width 2030.
        if (end <= bestX + need) continue;
        const int from = std::max(s.x, bestX + need);
        next.push_back({from, s.y, end - from});
    }
    // Neighbours at one height become one span.
    tops_.clear();
    for (const Span& s : next) {
        if (!tops_.empty() && tops_.back().y == s.y)
            tops_.back().width += s.width;
        else
            tops_.push_back(s);
    }
    return true;
}

namespace {

// `rgba` (w x h texels) inside a one-texel frame of copies of its edge texels.
std::vector<uint8_t> framed(const std::vector<uint8_t>& rgba, int w, int h) {
    std::vector<uint8_t> out(static_cast<size_t>((w + 2) * (h + 2) * 4));
    for (int y = 0; y < h + 2; ++y)
        for (int x = 0; x < w + 2; ++x) {
            // Clamping repeats the border: output columns 0 and 1 both read source column 0, and
            // the last two both read w - 1.
            const int sx = std::clamp(x - 1, 0, w - 1), sy = std::clamp(y - 1, 0, h - 1);
            std::copy_n(&rgba[static_cast<size_t>((sy * w + sx) * 4)], 4,
                        &out[static_cast<size_t>((y * (w + 2) + x) * 4)]);
        }
    return out;
}

bool allOpaque(const std::vector<uint8_t>& rgba, int w, int h) {
    // Starts at the first alpha byte and steps a whole texel.
    for (size_t i = 3; i < static_cast<size_t>(w * h * 4); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

}  // namespace

bool WidgetAtlas::init(const std::string& fontFile, std::string& error) {
    if (!font_.load(fontFile, error)) return false;
    // A white square (not a single texel, so filtering at its edges stays white).
    if (!put(4, 4, std::vector<uint8_t>(4 * 4 * 4, 255), white_)) {
        error = "the widget atlas has no room for its white square";
        return false;
    }
    // Narrowed to the inner 2 x 2 texels, leaving one white texel on every side for filtering.
    white_ = {white_.x + 1, white_.y + 1, 2, 2, true};
    return true;
}

// `rgba` must hold w * h * 4 bytes, as the upload entry carries no other size than its rect.
bool WidgetAtlas::put(int w, int h, std::vector<uint8_t> rgba, AtlasRect& out) {
    if (!skyline_.place(w, h, out)) return false;
    pending_.push_back({out, std::move(rgba)});
    return true;
}

bool WidgetAtlas::putPicture(int w, int h, const std::vector<uint8_t>& rgba, AtlasRect& out) {
    if (!put(w + 2, h + 2, framed(rgba, w, h), out)) return false;
    out = {out.x + 1, out.y + 1, w, h, allOpaque(rgba, w, h)};
    return true;
}

// The returned pointer stays valid as more pictures arrive, since std::map does not move its
// elements on insertion.
const AtlasRect* WidgetAtlas::picture(const std::string& name) {
    if (const auto it = pictures_.find(name); it != pictures_.end()) return &it->second;
    Picture p;
    if (!makePicture(name, p)) return nullptr;
    ++madeOnFirstUse_;
    if (!adoptPicture(name, p)) return nullptr;
    return &pictures_.at(name);
}

bool WidgetAtlas::adoptPicture(const std::string& name, const Picture& p) {
    // A name already placed counts as success and keeps its pixels; replace() is the way to change
    // them.
    if (pictures_.count(name)) return true;
    if (p.width <= 0 || p.height <= 0 || p.rgba.size() < static_cast<size_t>(p.width * p.height * 4))
        return false;
    AtlasRect r;
    if (!putPicture(p.width, p.height, p.rgba, r)) return false;
    pictures_.emplace(name, r);
    return true;
}

bool WidgetAtlas::replace(const std::string& name, const Picture& p) {
    if (p.width <= 0 || p.height <= 0 || p.rgba.size() < static_cast<size_t>(p.width * p.height * 4))
        return false;
    // Checked against the library's own list, so a name that was never drawn can still be given a
    // picture ahead of its first use.
    const std::vector<std::string> known = pictureNames();
    if (std::find(known.begin(), known.end(), name) == known.end()) return false;
    const auto it = pictures_.find(name);
    if (it == pictures_.end()) {
        AtlasRect r;
        if (!putPicture(p.width, p.height, p.rgba, r)) return false;
        pictures_.emplace(name, r);
        return true;
    }
    // The place and size stay as they are, so pointers handed out by picture() and the packing
    // around it still hold.
    AtlasRect& r = it->second;
    std::vector<uint8_t> px(static_cast<size_t>(r.width * r.height * 4));
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            // Nearest-texel sampling: from 128 columns into 64, x = 63 reads column 126. As x is
            // below r.width, the result stays below p.width.
            const int sx = x * p.width / r.width, sy = y * p.height / r.height;
            std::copy_n(&p.rgba[static_cast<size_t>((sy * p.width + sx) * 4)], 4,
                        &px[static_cast<size_t>((y * r.width + x) * 4)]);
        }
    r.opaque = allOpaque(px, r.width, r.height);
    // The frame is sent again too, or the old picture's edge texels would bleed in. An earlier
    // upload of this place still waiting comes first in the queue, so the new pixels win.
    pending_.push_back({{r.x - 1, r.y - 1, r.width + 2, r.height + 2}, framed(px, r.width, r.height)});
    return true;
}

AtlasRect WidgetAtlas::glyphCell(char32_t codepoint) {
    const char32_t c = font_.shown(codepoint);
    if (const auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
    ++madeOnFirstUse_;
    return placeGlyph(c, font_.glyph(c).width > 0 ? font_.distanceField(c) : std::vector<uint8_t>());
}

void WidgetAtlas::adoptGlyph(char32_t codepoint, const std::vector<uint8_t>& field) {
    const char32_t c = font_.shown(codepoint);
    if (!glyphs_.count(c)) placeGlyph(c, field);
}

AtlasRect WidgetAtlas::placeGlyph(char32_t c, const std::vector<uint8_t>& field) {
    const Glyph& g = font_.glyph(c);
    AtlasRect r;
    // A blank glyph, or a field whose size disagrees with the metrics, gets an empty cell.
    if (g.width > 0 && field.size() == static_cast<size_t>(g.width) * static_cast<size_t>(g.height)) {
        std::vector<uint8_t> rgba(field.size() * 4, 255);
        // Colour stays white and only alpha carries the distance.
        for (size_t i = 0; i < field.size(); ++i) rgba[i * 4 + 3] = field[i];
        if (!put(g.width, g.height, std::move(rgba), r)) r = {};
    }
    // Empty cells are stored as well, so a blank or a glyph without room is not rasterised again
    // at each use.
    glyphs_[c] = r;
    return r;
}

}  // namespace eng
