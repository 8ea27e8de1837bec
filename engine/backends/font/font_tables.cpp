/*
 * Walks the tables of a TrueType font held in memory and turns a read outside its table into a
 * thrown Damaged, which checkFontTables catches and hands back as text. FontChecker::check first
 * finds the font's start and its table directory, then fills the members the letter checks share:
 * hmtx_, loca_, glyf_, the counts and the scale. Only then does it take the letters one by one,
 * from code point to glyph index through the cmap, and on to the glyph's metrics, box and outline.
 * Table does the bounds checking for them all, and Outline carries the cost and extent of a glyph
 * up through composite letters.
 */
#include "engine/backends/font/font_tables.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

namespace {

// Thrown inside the check with what is wrong; caught once at the top.
struct Damaged {
    // A phrase such as "its glyf table is cut short"; it reaches the caller's `problem` unchanged.
    std::string what;
};

// Letters bigger than this many lines, or with more outline vertices than this, are
// not text (DejaVu Sans's largest letter we draw has 59 vertices and is under a line
// tall); their distance fields would take seconds and megabytes each.
constexpr float kMostLinesPerLetter = 4.0f;
// Holds for a whole letter: compositeOutline adds up the vertices of its parts against it.
constexpr int kMostVertices = 1024;
// The letter itself is depth 0, so parts may nest eight levels below it and the ninth is refused.
constexpr int kMostComponentDepth = 8;

// One table of the file: every read is checked against the table's own length, and
// the table was checked to lie inside the file.
struct Table {
    // Points at the start of the whole file, not of this table, and is not owned: the bytes must
    // outlive the Table. Reads add `start` to it.
    const unsigned char* file = nullptr;
    uint64_t start = 0, length = 0;
    std::string tag;

    // The order of the two tests matters: once `at` is known to be no more than `length`, `length
    // - at` cannot wrap below zero. With length 10, reading 4 bytes at 8 fails because 4 > 2, and
    // reading at 12 fails on the first test.
    void need(uint64_t at, uint64_t n) const {
        if (at > length || n > length - at) throw Damaged{"its " + tag + " is cut short"};
    }
    uint32_t u8(uint64_t at) const {
        need(at, 1);
        return file[start + at];
    }
    uint32_t u16(uint64_t at) const {
        need(at, 2);
        // The file is big-endian: bytes 1, 2 read as 1 * 256 + 2 = 258.
        return static_cast<uint32_t>(file[start + at] << 8 | file[start + at + 1]);
    }
    // The 16 bits are taken as two's complement, so 0xfffe reads as -2.
    int32_t s16(uint64_t at) const { return static_cast<int16_t>(u16(at)); }
    uint32_t u32(uint64_t at) const {
        need(at, 4);
        return u16(at) << 16 | u16(at + 2);
    }
    // Narrows a table to a stretch of itself, so a glyph's reads cannot run on into the next
    // glyph. `name` only says which offset was bad; the part keeps the parent's tag for later
    // errors.
    Table part(uint64_t at, uint64_t n, const std::string& name) const {
        if (at > length || n > length - at) throw Damaged{"its " + name + " points outside its " + tag};
        return Table{file, start + at, n, tag};
    }
};

// What one glyph's outline costs and where its points lie (0,0 always included,
// as stb_truetype's control points of straight lines are there).
struct Outline {
    // 0 means there is nothing to draw, and compositeOutline then ignores the box.
    int vertices = 0;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Holds the state of a single check() call: tables_ is filled once and not cleared, and the byte
// vector given to the constructor must outlive the checker.
class FontChecker {
public:
    FontChecker(const std::vector<unsigned char>& data)
        : file_{data.data(), 0, data.size(), "table directory"} {}

    CheckedFont check(const std::vector<char32_t>& codepoints, float pixelHeight) {
        CheckedFont out;
        out.fontStart = static_cast<int>(fontStart());
        readDirectory(static_cast<uint64_t>(out.fontStart));
        const Table head = table("head"), maxp = table("maxp"), hhea = table("hhea");
        hmtx_ = table("hmtx");
        loca_ = table("loca");
        // fontStart() lets "OTTO" fonts through, but one without a glyf table is refused here,
        // since the outline checks read nothing else.
        glyf_ = table("glyf");
        head.need(0, 54);
        // Decides how glyphData reads loca: 0 for 16-bit entries, 1 for 32-bit ones.
        locaFormat_ = head.u16(50);
        if (locaFormat_ > 1) throw Damaged{"its head table names no known glyph location format"};
        numGlyphs_ = maxp.u16(4);
        hhea.need(0, 36);
        // The second value is the descent, normally negative, so the difference is the full
        // height: 1900 - (-500) = 2400 units. At 40 pixels a line that makes scale_ 40 / 2400, or
        // 60 units to a pixel. Zero would divide by zero below.
        const int height = hhea.s16(4) - hhea.s16(6);
        if (height <= 0) throw Damaged{"its hhea table gives the letters no height"};
        longMetrics_ = hhea.u16(34);
        // checkMetrics subtracts 1 from this unsigned count, so zero must not get past here.
        if (longMetrics_ == 0) throw Damaged{"its hhea table counts no letter widths"};
        pixelHeight_ = pixelHeight;
        scale_ = pixelHeight / static_cast<float>(height);
        const Table map = characterMap();
        for (char32_t c : codepoints) {
            const int glyph = glyphIndex(map, static_cast<int>(c));
            // Index 0 is the font's "missing" glyph; the letter is left out of `glyphs`, which is
            // how the caller learns the font lacks it.
            if (glyph == 0) continue;
            // A negative index comes from a 32-bit glyph number too big for an int, in map formats
            // 12 and 13.
            if (glyph < 0 || static_cast<uint32_t>(glyph) >= numGlyphs_)
                throw Damaged{"its cmap table names letters the font does not have"};
            checkMetrics(static_cast<uint32_t>(glyph));
            checkBox(static_cast<uint32_t>(glyph));
            if (outline(static_cast<uint32_t>(glyph), 0).vertices > kMostVertices)
                throw Damaged{"its glyf table holds letters of too many points"};
            out.glyphs[c] = glyph;
        }
        return out;
    }

private:
    uint64_t fontStart() const {
        const uint32_t tag = file_.u32(0);
        if (tag == 0x74746366) {  // "ttcf": a collection; the game takes its first font
            const uint32_t version = file_.u32(4);
            if ((version != 0x10000 && version != 0x20000) || file_.u32(8) == 0)
                throw Damaged{"its collection header is damaged"};
            return file_.u32(12);
        }
        // TrueType 1.0, "true", "typ1", "OTTO": the tags stb_truetype takes for a font.
        if (tag != 0x00010000 && tag != 0x74727565 && tag != 0x74797031 && tag != 0x4f54544f)
            throw Damaged{"it does not start as a font"};
        return 0;
    }

    void readDirectory(uint64_t start) {
        const uint32_t count = file_.u16(start + 4);
        // Proves the whole directory readable before the loop; the 64-bit product keeps the entry
        // count from overflowing.
        file_.need(start + 12, uint64_t{16} * count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint64_t entry = start + 12 + uint64_t{16} * i;
            std::string tag(4, ' ');
            for (int k = 0; k < 4; ++k) tag[static_cast<size_t>(k)] = static_cast<char>(file_.u8(entry + k));
            // stb_truetype takes the first table of a tag; so do we.
            if (tables_.count(tag)) continue;
            // Offset and length are stored unchecked. table() checks them when a table is asked
            // for, so a bad entry for a table nobody reads does not condemn the font.
            tables_[tag] = {file_.u32(entry + 8), file_.u32(entry + 12)};
        }
    }

    Table table(const std::string& tag) const {
        const auto it = tables_.find(tag);
        // An offset of 0 counts as absent, as it does in stb_truetype, whose table search returns
        // 0 for "not found".
        if (it == tables_.end() || it->second.first == 0) throw Damaged{"it has no " + tag + " table"};
        const auto [offset, length] = it->second;
        if (offset > file_.length || length > file_.length - offset)
            throw Damaged{"its " + tag + " table lies outside the file"};
        return Table{file_.file, offset, length, tag + " table"};
    }

    // The encoding stb_truetype settles on: the last Unicode one of the cmap table.
    Table characterMap() const {
        const Table cmap = table("cmap");
        const uint32_t count = cmap.u16(2);
        cmap.need(4, uint64_t{8} * count);
        uint64_t chosen = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const uint64_t record = 4 + uint64_t{8} * i;
            const uint32_t platform = cmap.u16(record), encoding = cmap.u16(record + 2);
            // There is no break: each later match overwrites the choice, which is what makes the
            // last one win.
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
                chosen = cmap.u32(record + 4);
        }
        if (chosen == 0) throw Damaged{"its cmap table has no Unicode letters"};
        if (chosen >= cmap.length) throw Damaged{"its cmap table points outside itself"};
        const uint32_t format = cmap.u16(chosen);
        if (format != 0 && format != 4 && format != 6 && format != 12 && format != 13)
            throw Damaged{"its cmap table has no letter map the game reads"};
        // The map runs to the end of the cmap table: reads are kept inside that.
        Table map = cmap.part(chosen, cmap.length - chosen, "letter map");
        // Groups are 12 bytes each after a 16-byte header. Checking them all here lets glyphIndex
        // search without meeting a short table halfway.
        if (format == 12 || format == 13) map.need(16, uint64_t{12} * map.u32(12));
        return map;
    }

    // stbtt_FindGlyphIndex's own walk, with every read checked.
    static int glyphIndex(const Table& m, int codepoint) {
        const uint32_t format = m.u16(0);
        if (format == 0) {
            const int32_t bytes = static_cast<int32_t>(m.u16(2));
            // The stored length includes the 6 header bytes, so a length of 262 covers code points
            // 0 to 255.
            return codepoint < bytes - 6 ? static_cast<int>(m.u8(6 + static_cast<uint64_t>(codepoint))) : 0;
        }
        if (format == 6) {
            const uint32_t first = m.u16(6), count = m.u16(8), c = static_cast<uint32_t>(codepoint);
            // Glyph numbers for one unbroken run of letters. With first 32 and count 100, letter
            // 65 is entry 33, at byte 10 + 33 * 2 = 76.
            return c >= first && c < first + count ? static_cast<int>(m.u16(10 + (c - first) * 2)) : 0;
        }
        if (format == 4) {
            if (codepoint > 0xffff) return 0;
            const uint32_t c = static_cast<uint32_t>(codepoint);
            const uint32_t segcount = m.u16(6) >> 1;
            uint32_t searchRange = m.u16(8) >> 1;
            uint32_t entrySelector = m.u16(10);
            const uint32_t rangeShift = m.u16(12) >> 1;
            const uint64_t endCount = 14;
            uint64_t search = endCount;
            if (c >= m.u16(search + rangeShift * 2)) search += rangeShift * 2;
            search -= 2;
            // For letter 100 with segment ends 90, 122, 255 and 65535 (searchRange 4,
            // entrySelector 2, rangeShift 0), search starts at 12. The end at 16 (122) is not
            // below 100, the end at 14 (90) is, so search becomes 14. The step of 2 after the loop
            // gives 16, which is item 1, the segment ending at 122.
            while (entrySelector) {
                searchRange >>= 1;
                if (c > m.u16(search + searchRange * 2)) search += searchRange * 2;
                --entrySelector;
            }
            search += 2;
            const uint32_t item = static_cast<uint16_t>((search - endCount) >> 1);
            const uint32_t start = m.u16(14 + segcount * 2 + 2 + 2 * item);
            const uint32_t last = m.u16(endCount + 2 * item);
            // The search only finds a segment by its end, so a letter in the gap before that
            // segment's start must be turned away here.
            if (c < start || c > last) return 0;
            const uint32_t offset = m.u16(14 + segcount * 6 + 2 + 2 * item);
            // Without an offset the glyph is the letter plus the segment's delta, modulo 65536:
            // letter 100 with delta -68 gives 32. The unsigned sum wraps and the cast keeps its
            // low 16 bits.
            if (offset == 0)
                return static_cast<uint16_t>(c +
                                             static_cast<uint32_t>(m.s16(14 + segcount * 4 + 2 + 2 * item)));
            // A nonzero offset counts from the place in the file where the offset itself is
            // stored, so that position is added back in.
            return static_cast<int>(
                m.u16(uint64_t{offset} + (c - start) * 2 + 14 + segcount * 6 + 2 + 2 * item));
        }
        // 12 or 13: groups of letters, searched by halves (all inside, checked above).
        const uint32_t groups = m.u32(12), c = static_cast<uint32_t>(codepoint);
        // The half-open range [low, high) shrinks on every turn, so the loop ends even when the
        // groups are out of order.
        int64_t low = 0, high = groups;
        while (low < high) {
            const int64_t mid = low + ((high - low) >> 1);
            const uint64_t group = 16 + static_cast<uint64_t>(mid) * 12;
            const uint32_t first = m.u32(group), last = m.u32(group + 4);
            if (c < first)
                high = mid;
            else if (c > last)
                low = mid + 1;
            else
                return static_cast<int>(format == 12 ? m.u32(group + 8) + c - first : m.u32(group + 8));
        }
        return 0;
    }

    void checkMetrics(uint32_t glyph) const {
        if (glyph < longMetrics_) {
            hmtx_.need(uint64_t{4} * glyph, 4);
        } else {
            // Glyphs past the long entries share the last one's width and keep only a 2-byte
            // bearing of their own. With 100 long entries, glyph 103 needs the 4 bytes at 396 and
            // the 2 bytes at 400 + 3 * 2 = 406.
            hmtx_.need(uint64_t{4} * (longMetrics_ - 1), 4);
            hmtx_.need(uint64_t{4} * longMetrics_ + uint64_t{2} * (glyph - longMetrics_), 2);
        }
    }

    // The glyph's bytes in glyf; empty when it has no outline (a space).
    Table glyphData(uint32_t glyph) const {
        // check() has tested the letters themselves, but compositeOutline passes part numbers
        // straight from the file.
        if (glyph >= numGlyphs_) throw Damaged{"its glyf table names letters the font does not have"};
        uint64_t from = 0, to = 0;
        if (locaFormat_ == 0) {
            // Short entries hold half the byte offset. The entry after the glyph's own marks its
            // end, so loca needs one entry more than there are glyphs.
            from = uint64_t{loca_.u16(uint64_t{2} * glyph)} * 2;
            to = uint64_t{loca_.u16(uint64_t{2} * glyph + 2)} * 2;
        } else {
            from = loca_.u32(uint64_t{4} * glyph);
            to = loca_.u32(uint64_t{4} * glyph + 4);
        }
        if (from == to) return Table{glyf_.file, 0, 0, "glyf table"};
        if (from > to) throw Damaged{"its loca table is out of order"};
        Table g = glyf_.part(from, to - from, "loca table");
        // The 10 bytes are the contour count and the four box values that checkBox and outline
        // read.
        g.need(0, 10);
        return g;
    }

    // The box stb_truetype sizes a letter's distance field by.
    void checkBox(uint32_t glyph) const {
        const Table g = glyphData(glyph);
        if (g.length == 0) return;
        // These are the box values the glyph declares, in font units; they are not worked out from
        // its points.
        const int x0 = g.s16(2), y0 = g.s16(4), x1 = g.s16(6), y1 = g.s16(8);
        if (x0 > x1 || y0 > y1) throw Damaged{"its glyf table holds letters of negative size"};
        const float most = kMostLinesPerLetter * pixelHeight_;
        // At 40 pixels a line the limit is 4 * 40 = 160 pixels, which at 60 units to a pixel is
        // 9600 units either way.
        if (static_cast<float>(x1 - x0) * scale_ > most || static_cast<float>(y1 - y0) * scale_ > most)
            throw Damaged{"its glyf table holds letters many lines tall"};
    }

    Outline outline(uint32_t glyph, int depth) const {
        // A composite that contains itself would recurse without end; the depth limit is what
        // stops it.
        if (depth > kMostComponentDepth) throw Damaged{"its glyf table has letters made of themselves"};
        const Table g = glyphData(glyph);
        if (g.length == 0) return {};
        const int contours = g.s16(0);
        if (contours > 0) return simpleOutline(g, contours);
        if (contours < 0) return compositeOutline(g, depth);
        return {};
    }

    // stbtt__GetGlyphShapeTT's reading of a simple glyph, counted rather than made.
    static Outline simpleOutline(const Table& g, int contours) {
        const uint64_t ends = 10;
        const uint64_t nc = static_cast<uint64_t>(contours);
        const uint64_t instructions = g.u16(ends + nc * 2);
        // The contours' end points come first, 2 bytes each, then the instruction length and the
        // instructions, which are skipped; the flags start here.
        uint64_t at = ends + nc * 2 + 2 + instructions;
        // The last contour's end is the index of the last point, so the point count is one more,
        // at most 65536.
        const int n = 1 + static_cast<int>(g.u16(ends + nc * 2 - 2));
        std::vector<uint8_t> flags(static_cast<size_t>(n));
        uint32_t flag = 0, repeat = 0;
        for (int i = 0; i < n; ++i) {
            if (repeat == 0) {
                flag = g.u8(at++);
                // Bit 8 says the next byte counts further points with the same flag: a count of 3
                // covers four points in all.
                if (flag & 8) repeat = g.u8(at++);
            } else {
                --repeat;
            }
            flags[static_cast<size_t>(i)] = static_cast<uint8_t>(flag);
        }
        Outline out;
        // x then y, each a byte or a short per point, or nothing when it repeats.
        for (const auto& [shortBit, sameBit] : {std::pair{2u, 16u}, std::pair{4u, 32u}}) {
            // Coordinates are stored as differences from the previous point, so each axis starts
            // again from 0.
            int32_t v = 0;
            for (uint8_t f : flags) {
                if (f & shortBit) {
                    const int32_t d = static_cast<int32_t>(g.u8(at++));
                    // For a one-byte difference the second bit is its sign; for the others it
                    // means "unchanged", and no bytes are read.
                    v += (f & sameBit) ? d : -d;
                } else if (!(f & sameBit)) {
                    v += g.s16(at);
                    at += 2;
                }
                // stb_truetype keeps points in 16 bits, so the box must follow the wrapped value:
                // a running sum of 40000 is stored as -25536.
                const int stored = static_cast<int16_t>(v);
                int& lo = shortBit == 2 ? out.minX : out.minY;
                int& hi = shortBit == 2 ? out.maxX : out.maxY;
                lo = std::min(lo, stored);
                hi = std::max(hi, stored);
            }
        }
        // The contour walk: where stb_truetype starts a contour on an off-curve point
        // it looks at the next point, which must exist; and it may make no more
        // vertices than it allotted (n + 2 per contour).
        int nextMove = 0, contour = 0, made = 0;
        bool wasOff = false, startOff = false;
        // A contour that both starts and ends off the curve needs two closing curves; otherwise
        // one line or curve closes it.
        const auto close = [&] { made += startOff && wasOff ? 2 : 1; };
        for (int i = 0; i < n; ++i) {
            const bool off = !(flags[static_cast<size_t>(i)] & 1);
            if (nextMove == i) {
                if (i != 0) close();
                startOff = off;
                if (startOff) {
                    if (i + 1 >= n) throw Damaged{"its glyf table has a contour that ends off its curve"};
                    // An on-curve second point serves as the contour's start and is used up here;
                    // otherwise the start is a midpoint and that point is still to be walked.
                    if (flags[static_cast<size_t>(i) + 1] & 1) ++i;
                }
                ++made;
                wasOff = false;
                if (contour >= contours) throw Damaged{"its glyf table miscounts a letter's contours"};
                nextMove = 1 + static_cast<int>(g.u16(ends + static_cast<uint64_t>(contour) * 2));
                ++contour;
            } else if (off) {
                // Two off-curve points in a row imply an on-curve point midway, which finishes a
                // curve. A single one only waits for the next point.
                if (wasOff) ++made;
                wasOff = true;
            } else {
                ++made;
                wasOff = false;
            }
        }
        close();
        // A plain triangle makes 3 vertices in the walk and 1 on closing, 4 in all, against a
        // limit of 3 + 2 = 5.
        if (made > n + 2 * contours) throw Damaged{"its glyf table has a letter of tangled contours"};
        out.vertices = made;
        return out;
    }

    // A letter made of others, each moved and scaled: the parts must exist, be no
    // deeper than a few levels, and stay inside the 16-bit coordinates they are kept in.
    Outline compositeOutline(const Table& g, int depth) const {
        Outline out;
        uint64_t at = 10;
        for (bool more = true; more;) {
            const uint32_t flags = g.u16(at), part = g.u16(at + 2);
            at += 4;
            float mtx[6] = {1, 0, 0, 1, 0, 0};
            // Only parts placed by an x, y offset are taken; matching points of two parts is
            // refused.
            if (!(flags & 2)) throw Damaged{"its glyf table places a letter's part by its points"};
            if (flags & 1) {
                mtx[4] = static_cast<float>(g.s16(at));
                mtx[5] = static_cast<float>(g.s16(at + 2));
                at += 4;
            } else {
                mtx[4] = static_cast<float>(static_cast<int8_t>(g.u8(at)));
                mtx[5] = static_cast<float>(static_cast<int8_t>(g.u8(at + 1)));
                at += 2;
            }
            // Fixed point with 14 fraction bits: 8192 reads as 0.5, and the range is -2 to just
            // under 2.
            const auto f2dot14 = [&](uint64_t pos) { return static_cast<float>(g.s16(pos)) / 16384.0f; };
            if (flags & (1 << 3)) {
                mtx[0] = mtx[3] = f2dot14(at);
                at += 2;
            } else if (flags & (1 << 6)) {
                mtx[0] = f2dot14(at);
                mtx[3] = f2dot14(at + 2);
                at += 4;
            } else if (flags & (1 << 7)) {
                mtx[0] = f2dot14(at);
                mtx[1] = f2dot14(at + 2);
                mtx[2] = f2dot14(at + 4);
                mtx[3] = f2dot14(at + 6);
                at += 8;
            }
            const float m = std::sqrt(mtx[0] * mtx[0] + mtx[1] * mtx[1]);
            const float n = std::sqrt(mtx[2] * mtx[2] + mtx[3] * mtx[3]);
            const Outline inner = outline(part, depth + 1);
            if (inner.vertices > 0) {
                // A linear map takes its extremes at the corners of a box, so testing four corners
                // covers every point of the part.
                for (int x : {inner.minX, inner.maxX}) {
                    for (int y : {inner.minY, inner.maxY}) {
                        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
                        const float tx = m * (mtx[0] * fx + mtx[2] * fy + mtx[4]);
                        const float ty = n * (mtx[1] * fx + mtx[3] * fy + mtx[5]);
                        // Written as a negated "inside" test so that a NaN is refused too.
                        if (!(tx > -32768.0f && tx < 32768.0f && ty > -32768.0f && ty < 32768.0f))
                            throw Damaged{"its glyf table moves a letter's part out of range"};
                        out.minX = std::min(out.minX, static_cast<int>(tx));
                        out.maxX = std::max(out.maxX, static_cast<int>(tx));
                        out.minY = std::min(out.minY, static_cast<int>(ty));
                        out.maxY = std::max(out.maxY, static_cast<int>(ty));
                    }
                }
                out.vertices += inner.vertices;
                // Tested after each part, so a letter with a long list of parts stops as soon as
                // the sum is too high.
                if (out.vertices > kMostVertices)
                    throw Damaged{"its glyf table holds letters of too many points"};
            }
            more = flags & (1 << 5);
        }
        return out;
    }

    Table file_;
    // Tag to offset and length as the directory gives them; go through table() to get a checked
    // view.
    std::unordered_map<std::string, std::pair<uint64_t, uint64_t>> tables_;
    Table hmtx_, loca_, glyf_;
    uint32_t locaFormat_ = 0, numGlyphs_ = 0, longMetrics_ = 0;
    float scale_ = 0, pixelHeight_ = 0;
};

}  // namespace

bool checkFontTables(const std::vector<unsigned char>& data, const std::vector<char32_t>& codepoints,
                     float pixelHeight, CheckedFont& out, std::string& problem) {
    try {
        // check() builds its result apart, so when it throws, `out` keeps what it held before.
        out = FontChecker(data).check(codepoints, pixelHeight);
        return true;
    } catch (const Damaged& d) {
        problem = d.what;
        return false;
    }
}

}  // namespace eng
