// Text: UTF-8 decoding (malformed input never stops it), the DejaVu atlas covers the
// letters the game writes, and a missing font is a clear error.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/backends/font/font_atlas.h"

namespace {

// A bad byte gives one U+FFFD and decoding goes on with the next byte, so the count of
// replacements matters. In ED A0 80 the A0 may not follow ED, which leaves A0 and 80 as stray
// continuation bytes: three replacements. After C3 the '(' is kept, because it is no part of the
// broken sequence.
TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // The literal with \xff is split in two because a hex escape takes in each hex digit that
    // follows, and 'b' is one.
    const Case cases[] = {
        {"Hunt 2/3", U"Hunt 2/3"},
        {"caf\xc3\xa9 \xe2\x80\xa6 \xf0\x9f\xa6\x88", U"caf\u00e9 \u2026 \U0001F988"},
        {"a\xff"
         "b",
         U"a\ufffdb"},                            // not a lead byte
        {"\xc3", U"\ufffd"},                      // cut short at the end
        {"\xc3(", U"\ufffd("},                    // bad continuation
        {"\xc0\xaf", U"\ufffd\ufffd"},            // overlong '/'
        {"\xed\xa0\x80", U"\ufffd\ufffd\ufffd"},  // a surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(eng::decodeUtf8(c.in), c.out) << c.in;
}

TEST(FontAtlas, CoversTheGamesLettersAndFallsBackForOthers) {
    eng::FontAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.load(eng::defaultFontFile(), error)) << error;
    for (char32_t c : std::u32string(U"AZaz09/.!?+\u2212\u00e9\u00fc\u0142\u2026\u2190"))
        EXPECT_TRUE(atlas.has(c)) << static_cast<uint32_t>(c);
    // Held by reference across the glyph calls below and used again for the field's size, so
    // looking up other letters must leave this entry in place.
    const eng::Glyph& w = atlas.glyph(U'W');
    EXPECT_GT(w.width, 10);
    EXPECT_GT(w.advance, 20.0f);
    // U+4E00 is a Chinese character outside the font; it has to measure like U+FFFD, the
    // replacement character.
    EXPECT_EQ(atlas.glyph(U'\u4e00').advance, atlas.glyph(U'\ufffd').advance)
        << "unknown letters show a stand-in";
    EXPECT_GT(atlas.measure(U"WWW"), atlas.measure(U"iii"));
    // The field has the size the metrics promise, and the outline value lies inside
    // 'W': the field is filled in.
    const std::vector<uint8_t> field = atlas.distanceField(U'W');
    ASSERT_EQ(field.size(), static_cast<size_t>(w.width * w.height));
    int inside = 0;
    // Adds 1 for each value above 128, the inner side of the outline. More than a tenth of the
    // cell must be inside: for a field of 30 by 40 that is more than 120 of 1200.
    for (uint8_t v : field) inside += v > 128;
    EXPECT_GT(inside, w.width * w.height / 10);
    // A space has an advance but no outline, so an empty field is its proper result and not an
    // error.
    EXPECT_TRUE(atlas.distanceField(U' ').empty());
    EXPECT_EQ(atlas.distanceField(U'\u4e00'), atlas.distanceField(U'\ufffd'));
}

TEST(FontAtlas, AMissingOrBadFontIsAClearError) {
    eng::FontAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.load("/nonexistent/NoFont.ttf", error));
    // The message for a missing file names the package to install, while the one for a file of the
    // wrong kind says what is wrong with it.
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
    EXPECT_FALSE(atlas.load(TIDEBITE_SOURCE_SCENES "/sounds.json", error));
    EXPECT_NE(error.find("is not a TrueType font"), std::string::npos) << error;
}

// Damaged copies of the shipped font: each is refused with the one error a bad font
// gets, and nothing reads outside the file (the sanitizer build runs this too).
class DamagedFont : public ::testing::Test {
protected:
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty vector,
    // which the size check in the test below catches.
    static std::vector<unsigned char> shipped() {
        std::ifstream in(eng::defaultFontFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // TrueType numbers are big-endian: the bytes 12 34 (hex) read as 0x1234. A position past the
    // end throws from at() instead of reading outside the vector.
    static uint32_t get(const std::vector<unsigned char>& f, size_t at, int bytes) {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v = v << 8 | f.at(at + static_cast<size_t>(i));
        return v;
    }
    // The reverse of get: the lowest byte goes in last place and the loop walks back. With two
    // bytes, 0x1234 puts 34 at `at + 1`, then 12 at `at`; higher bits that do not fit are dropped.
    static void put(std::vector<unsigned char>& f, size_t at, int bytes, uint32_t v) {
        for (int i = bytes - 1; i >= 0; --i, v >>= 8)
            f.at(at + static_cast<size_t>(i)) = static_cast<unsigned char>(v);
    }
    // The directory entry of a table: tag, checksum, offset, length.
    static size_t entry(const std::vector<unsigned char>& f, const char* tag) {
        // The table count is at byte 4, the directory starts at byte 12 and an entry takes 16
        // bytes, so the third one is at 44. The result is the position of the entry, not of the
        // table: callers add 8 for the offset field and 12 for the length field. `tag` must have
        // four characters.
        for (size_t i = 0; i < get(f, 4, 2); ++i)
            if (std::equal(tag, tag + 4, f.begin() + static_cast<long>(12 + 16 * i))) return 12 + 16 * i;
        ADD_FAILURE() << "no " << tag << " table";
        return 0;
    }
    // Where the table's data starts, counted from the start of the file, as the directory holds
    // it.
    static size_t offset(const std::vector<unsigned char>& f, const char* tag) {
        return get(f, entry(f, tag) + 8, 4);
    }

    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::string path = ::testing::TempDir() + "damaged-" + name + ".ttf";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a caller loads it. No bytes at all still make a file, an empty one.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

// Each case damages its own copy of the font, writes it to a file and loads it in a new atlas, so
// neither the damage nor a failed load carries over to the next case.
TEST_F(DamagedFont, IsRefusedWithOneClearError) {
    using Bytes = std::vector<unsigned char>;
    struct Case {
        const char* name;
        void (*damage)(Bytes&);
    };
    // The cases go from coarse to fine: cuts and scrambled bytes, then a directory that points or
    // counts too far (65535 entries alone would take 1,048,572 bytes), then single fields inside
    // tables that are otherwise whole. The later ones get past a check of the file's header alone.
    const Case cases[] = {
        {"cut-1000", [](Bytes& f) { f.resize(1000); }},
        {"cut-10000", [](Bytes& f) { f.resize(10000); }},
        {"garbage",
         [](Bytes& f) {
             // Taken modulo 256 this changes each byte, as no value maps to itself, and keeps the
             // length. The leading 00 01 becomes 0D 6E, so the font's signature is gone.
             std::transform(f.begin(), f.end(), f.begin(),
                            [](unsigned char b) { return static_cast<unsigned char>(b * 97 + 13); });
         }},
        {"directory-past-the-end",
         [](Bytes& f) { put(f, entry(f, "cmap") + 8, 4, static_cast<uint32_t>(f.size() - 8)); }},
        {"table-count-past-the-end", [](Bytes& f) { put(f, 4, 2, 0xffff); }},
        {"letter-map-outside-cmap",
         [](Bytes& f) {
             // After a header of 4 bytes, cmap has records of 8 bytes with the subtable's offset
             // in their last four, hence 8 + 8 * i. The value written is just below 2^31, so
             // adding the table's own offset to it leaves the signed 32-bit range.
             const size_t cmap = offset(f, "cmap");
             for (size_t i = 0; i < get(f, cmap + 2, 2); ++i) put(f, cmap + 8 + 8 * i, 4, 0x7ffffff0);
         }},
        {"letter-map-counts-too-many-groups",
         [](Bytes& f) {
             const size_t cmap = offset(f, "cmap");
             for (size_t i = 0; i < get(f, cmap + 2, 2); ++i) {
                 const size_t map = cmap + get(f, cmap + 8 + 8 * i, 4);
                 // Only a format 12 map has its group count at byte 12; other formats keep
                 // something else there. At 12 bytes a group, 0x10000000 groups would need 3 GiB.
                 if (get(f, map, 2) == 12) put(f, map + 12, 4, 0x10000000);
             }
         }},
        {"no-letter-widths", [](Bytes& f) { put(f, offset(f, "hhea") + 34, 2, 0); }},
        {"glyf-cut-short", [](Bytes& f) { put(f, entry(f, "glyf") + 12, 4, 64); }},
        {"letters-made-of-themselves",
         [](Bytes& f) {
             // Every composite letter's first part is the letter itself.
             const size_t loca = offset(f, "loca"), glyf = offset(f, "glyf");
             // This field of head tells how loca stores its offsets: 1 means 32-bit values,
             // otherwise 16-bit values holding half the offset, so that a stored 100 means byte
             // 200.
             const bool longLoca = get(f, offset(f, "head") + 50, 2) == 1;
             int patched = 0;
             for (uint32_t g = 0; g < get(f, offset(f, "maxp") + 4, 2); ++g) {
                 const size_t from = longLoca ? get(f, loca + 4 * g, 4) : 2 * get(f, loca + 2 * g, 2);
                 // A negative contour count marks a composite letter. get returns it unsigned, so
                 // without the cast 0xFFFF would read as 65535 and no letter would be patched.
                 if (static_cast<int16_t>(get(f, glyf + from, 2)) >= 0) continue;
                 // The letter's header takes 10 bytes and the first part's flags 2, so the part's
                 // number is at 12. A letter without an outline shares its start with the next one
                 // and may write there first; the next letter's turn then puts in the right
                 // number.
                 put(f, glyf + from + 12, 2, g);
                 ++patched;
             }
             EXPECT_GT(patched, 0);
         }},
    };
    const Bytes font = shipped();
    // Also makes sure that both cuts shorten the font: on a smaller file, resize would add zeros
    // instead.
    ASSERT_GT(font.size(), 10000u);
    for (const Case& c : cases) {
        Bytes damaged = font;
        c.damage(damaged);
        eng::FontAtlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.load(write(c.name, damaged), error)) << c.name;
        EXPECT_NE(error.find("is not a TrueType font"), std::string::npos) << c.name << ": " << error;
        // The message must stay on one line, whichever kind of damage caused it.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": " << error;
    }
    // The shipped font written the same way still loads: the cases fail for their damage.
    eng::FontAtlas atlas;
    std::string error;
    EXPECT_TRUE(atlas.load(write("intact", font), error)) << error;
}

// A folder may open like a file and fail only when read, so it has a message of its own. The empty
// file is loaded into the same atlas after that failure.
TEST_F(DamagedFont, AFolderOrAnEmptyFileIsNotAFont) {
    eng::FontAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.load(::testing::TempDir(), error));
    EXPECT_NE(error.find("is not a TrueType font (it is a folder)"), std::string::npos) << error;
    EXPECT_FALSE(atlas.load(write("empty", {}), error));
    EXPECT_NE(error.find("is not a TrueType font"), std::string::npos) << error;
}

}  // namespace

#include "engine/backends/font/widget_atlas.h"
#include "engine/widgets/picture_library.h"

namespace {

// Rectangles that only touch count as apart: one at x 0 with width 10 and one at x 10 share no
// texel.
bool apart(const eng::AtlasRect& a, const eng::AtlasRect& b) {
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
}

// Nothing is made before it is asked for; then every picture and every letter fits,
// none over another, and each placed item waits for its upload with its pixels.
TEST(WidgetAtlas, FillsOnDemandAndHoldsEveryPictureAndGlyphWithoutOverlap) {
    eng::WidgetAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.init(eng::defaultFontFile(), error)) << error;
    ASSERT_EQ(atlas.pending().size(), 1u) << "only the white square is placed at start";
    EXPECT_EQ(atlas.pending()[0].rgba[3], 255);
    // The white square is kept for the overlap check, but its upload is taken here; this is the
    // one item by which rects exceeds the uploads at the end.
    std::vector<eng::AtlasRect> rects{atlas.pending()[0].rect};
    atlas.takePending();
    // Glyphs and pictures asked for in turns, as a screen of text and icons does.
    const std::vector<std::string> names = eng::pictureNames();
    std::vector<char32_t> letters;
    // 352 code points up to the end of Latin Extended-A. Those the font lacks, such as control
    // codes, are passed over in the loop below.
    for (char32_t c = 0x20; c < 0x180; ++c) letters.push_back(c);
    for (char32_t c : std::u32string(U"\u2013\u2014\u2212\u2018\u2019\u201c\u201d\u2022\u2026\u20ac\u2190"
                                     U"\u2191\u2192\u2193\u2605\u266a"))
        letters.push_back(c);
    size_t placedGlyphs = 0;
    // Runs to the longer list, so pictures and letters alternate until the shorter one is used up.
    for (size_t i = 0; i < std::max(names.size(), letters.size()); ++i) {
        if (i < names.size()) {
            const eng::AtlasRect* r = atlas.picture(names[i]);
            ASSERT_NE(r, nullptr) << names[i];
            rects.push_back(*r);
            // Compares addresses, not contents: the second request has to return the same entry.
            EXPECT_EQ(atlas.picture(names[i]), r) << "made once, found again";
        }
        // Letters without pixels, such as the space, need no cell and would fail the width check
        // below.
        if (i < letters.size() && atlas.font().has(letters[i]) && atlas.font().glyph(letters[i]).width > 0) {
            const eng::AtlasRect r = atlas.glyphCell(letters[i]);
            ASSERT_GT(r.width, 0) << "no room for letter " << static_cast<uint32_t>(letters[i]);
            EXPECT_EQ(r.width, atlas.font().glyph(letters[i]).width);
            rects.push_back(r);
            ++placedGlyphs;
        }
    }
    // Guards against the condition above skipping nearly all letters and leaving little to check.
    EXPECT_GT(placedGlyphs, 300u);
    for (size_t i = 0; i < rects.size(); ++i) {
        const eng::AtlasRect& r = rects[i];
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, atlas.width());
        EXPECT_LE(r.y + r.height, atlas.height());
        for (size_t j = 0; j < i; ++j) EXPECT_TRUE(apart(r, rects[j])) << i << " overlaps " << j;
    }
    const std::vector<eng::AtlasUpload> uploads = atlas.takePending();
    ASSERT_EQ(uploads.size() + 1, rects.size()) << "one upload for each placed item";
    // Letters too are uploaded as four bytes a texel, though a distance field has one.
    for (const eng::AtlasUpload& u : uploads)
        EXPECT_EQ(u.rgba.size(), static_cast<size_t>(u.rect.width * u.rect.height * 4));
    EXPECT_TRUE(atlas.pending().empty());
    EXPECT_EQ(atlas.picture("no such picture"), nullptr);
    const eng::AtlasRect again = atlas.glyphCell(U'A');
    EXPECT_TRUE(atlas.pending().empty()) << "a letter is rasterised once";
    EXPECT_EQ(atlas.glyphCell(U'\u4e00').x, atlas.glyphCell(U'\ufffd').x)
        << "unknown letters share the stand-in";
    EXPECT_GT(again.width, 0);
}

// Made ahead on another thread and adopted, a picture or letter sits in the atlas as
// if made on first use (same size, same pixels, counted apart), and asking for it then
// makes nothing; adopting what is placed already changes nothing.
TEST(WidgetAtlas, AdoptsWhatWasMadeAheadAsIfMadeOnFirstUse) {
    // One atlas adopts finished items and the other makes the same two itself, picture first in
    // both, so that their uploads can be compared by index.
    eng::WidgetAtlas ahead, onDemand;
    std::string error;
    ASSERT_TRUE(ahead.init(eng::defaultFontFile(), error)) << error;
    ASSERT_TRUE(onDemand.init(eng::defaultFontFile(), error)) << error;
    ahead.takePending();
    onDemand.takePending();
    eng::Picture dialog;
    ASSERT_TRUE(eng::makePicture("dialog", dialog));
    EXPECT_FALSE(ahead.hasPicture("dialog"));
    ASSERT_TRUE(ahead.adoptPicture("dialog", dialog));
    ahead.adoptGlyph(U'Q', ahead.font().distanceField(U'Q'));
    EXPECT_TRUE(ahead.hasPicture("dialog"));
    EXPECT_TRUE(ahead.hasGlyph(U'Q'));
    EXPECT_EQ(ahead.madeOnFirstUse(), 0);
    const std::vector<eng::AtlasUpload> adopted = ahead.takePending();
    const eng::AtlasRect madeRect = *onDemand.picture("dialog");
    onDemand.glyphCell(U'Q');
    // The picture and the letter; the white square placed by init is not counted.
    EXPECT_EQ(onDemand.madeOnFirstUse(), 2);
    const std::vector<eng::AtlasUpload> made = onDemand.takePending();
    ASSERT_EQ(adopted.size(), 2u);
    ASSERT_EQ(made.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(adopted[i].rect.width, made[i].rect.width) << i;
        EXPECT_EQ(adopted[i].rect.height, made[i].rect.height) << i;
        EXPECT_EQ(adopted[i].rgba, made[i].rgba) << i;
    }
    const eng::AtlasRect* kept = ahead.picture("dialog");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->width, madeRect.width);
    EXPECT_EQ(kept->opaque, madeRect.opaque);
    EXPECT_GT(ahead.glyphCell(U'Q').width, 0);
    EXPECT_EQ(ahead.madeOnFirstUse(), 0) << "found, not made again";
    // An empty picture is accepted here only because the name already has its place; the same
    // picture under a new name is refused below.
    EXPECT_TRUE(ahead.adoptPicture("dialog", eng::Picture{})) << "placed already: nothing to do";
    ahead.adoptGlyph(U'Q', {});
    EXPECT_TRUE(ahead.pending().empty());
    EXPECT_FALSE(ahead.adoptPicture("button", eng::Picture{})) << "an empty picture is refused";
    EXPECT_FALSE(ahead.hasPicture("button"));
}

// A rendered picture takes the place of the painted one (resampled to it), or a
// place of its own size when the painted one was never drawn.
TEST(WidgetAtlas, ReplacesPicturesInPlaceOrAtTheirOwnSize) {
    eng::WidgetAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.init(eng::defaultFontFile(), error)) << error;
    eng::Picture big;
    big.width = 64;
    big.height = 32;
    // One value throughout, so resampling to another size must give 200 again, whatever the
    // filter.
    big.rgba.assign(64 * 32 * 4, 200);
    // A copy, as the painted place is still needed for comparison after the entry is replaced.
    const eng::AtlasRect painted = *atlas.picture("level_1");
    atlas.takePending();
    ASSERT_TRUE(atlas.replace("level_1", big));
    ASSERT_EQ(atlas.pending().size(), 1u);
    // The upload covers the frame of one texel on each side: a picture at x 11 with width 20 is
    // uploaded at x 10 with width 22.
    EXPECT_EQ(atlas.pending()[0].rect.x, painted.x - 1) << "in its frame";
    EXPECT_EQ(atlas.pending()[0].rect.width, painted.width + 2);
    EXPECT_EQ(atlas.pending()[0].rgba.size(),
              static_cast<size_t>((painted.width + 2) * (painted.height + 2) * 4));
    EXPECT_EQ(atlas.pending()[0].rgba[0], 200);
    atlas.takePending();
    // "level_2" has not been asked for yet, so there is no painted place to fit and the picture
    // keeps its width of 64.
    ASSERT_TRUE(atlas.replace("level_2", big));
    EXPECT_EQ(atlas.picture("level_2")->width, 64);
    EXPECT_TRUE(apart(*atlas.picture("level_2"), painted));
    EXPECT_FALSE(atlas.replace("no such picture", big));
    EXPECT_FALSE(atlas.replace("level_3", eng::Picture{}));
}

// Each picture sits in a frame of copies of its edge texels, so a filtered edge never
// takes in its neighbour; whether every texel is opaque is known (a picture that covers
// the screen then hides what is under it).
TEST(WidgetAtlas, PicturesSitInAFrameOfTheirEdgeTexelsAndKnowWhetherTheyAreOpaque) {
    eng::WidgetAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.init(eng::defaultFontFile(), error)) << error;
    EXPECT_TRUE(atlas.white().opaque);
    // Takes the white square's upload away, so that each picture below leaves exactly one.
    atlas.takePending();
    for (const auto& [name, opaque] : {std::pair{"loading_1", true}, std::pair{"dot", false}}) {
        const eng::AtlasRect r = *atlas.picture(name);
        EXPECT_EQ(r.opaque, opaque) << name;
        const std::vector<eng::AtlasUpload> up = atlas.takePending();
        ASSERT_EQ(up.size(), 1u) << name;
        const eng::AtlasRect& f = up[0].rect;
        ASSERT_EQ(f.x + 1, r.x);
        ASSERT_EQ(f.y + 1, r.y);
        ASSERT_EQ(f.width, r.width + 2);
        ASSERT_EQ(f.height, r.height + 2);
        const auto texel = [&](int x, int y) {
            const size_t i = static_cast<size_t>((y * f.width + x) * 4);
            return std::vector<uint8_t>(up[0].rgba.begin() + static_cast<long>(i),
                                        up[0].rgba.begin() + static_cast<long>(i) + 4);
        };
        const int w = f.width - 1, h = f.height - 1;
        for (int x = 0; x <= w; ++x) {
            // Moves a corner inwards along x as well, so the frame's texel (0, 0) is compared with
            // the picture's first texel at (1, 1).
            const int inside = std::clamp(x, 1, w - 1);
            EXPECT_EQ(texel(x, 0), texel(inside, 1)) << name << " top, x " << x;
            EXPECT_EQ(texel(x, h), texel(inside, h - 1)) << name << " bottom, x " << x;
        }
        // The rows of the corners were checked above, so this runs over the picture's own rows
        // only.
        for (int y = 1; y < h; ++y) {
            EXPECT_EQ(texel(0, y), texel(1, y)) << name << " left, y " << y;
            EXPECT_EQ(texel(w, y), texel(w - 1, y)) << name << " right, y " << y;
        }
    }
    eng::Picture seeThrough;
    seeThrough.width = seeThrough.height = 4;
    seeThrough.rgba.assign(4 * 4 * 4, 255);
    // One texel with alpha one step below 255 is enough to make the picture count as not opaque.
    seeThrough.rgba[3] = 254;
    ASSERT_TRUE(atlas.replace("loading_1", seeThrough));
    EXPECT_FALSE(atlas.picture("loading_1")->opaque) << "a replaced picture is looked at again";
}

}  // namespace
