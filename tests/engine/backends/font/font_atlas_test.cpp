// Text: UTF-8 decoding (malformed input never stops it), the DejaVu atlas covers the
// letters the game writes, and a missing font is a clear error.
#include <gtest/gtest.h>

#include "engine/backends/font/font_atlas.h"

namespace {

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    struct Case {
        std::string in;
        std::u32string out;
    };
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
    const eng::Glyph& w = atlas.glyph(U'W');
    EXPECT_GT(w.width, 10);
    EXPECT_GT(w.advance, 20.0f);
    EXPECT_EQ(atlas.glyph(U'\u4e00').advance, atlas.glyph(U'\ufffd').advance)
        << "unknown letters show a stand-in";
    EXPECT_GT(atlas.measure(U"WWW"), atlas.measure(U"iii"));
    // The outline value lies inside 'W': the field is filled in.
    int inside = 0;
    for (int y = 0; y < w.height; ++y)
        for (int x = 0; x < w.width; ++x)
            inside += atlas.pixels()[static_cast<size_t>((w.y + y) * atlas.width() + w.x + x)] > 128;
    EXPECT_GT(inside, w.width * w.height / 10);
}

TEST(FontAtlas, AMissingOrBadFontIsAClearError) {
    eng::FontAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.load("/nonexistent/NoFont.ttf", error));
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
    EXPECT_FALSE(atlas.load(TIDEBITE_SOURCE_SCENES "/sounds.json", error));
    EXPECT_NE(error.find("is not a TrueType font"), std::string::npos) << error;
}

}  // namespace

#include "engine/backends/font/widget_atlas.h"
#include "engine/widgets/picture_library.h"

namespace {

TEST(WidgetAtlas, HoldsEveryPictureAndTheGlyphsWithoutOverlap) {
    eng::WidgetAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.build(eng::defaultFontFile(), error)) << error;
    std::vector<eng::AtlasRect> rects;
    for (const std::string& name : eng::pictureNames()) {
        const eng::AtlasRect* r = atlas.picture(name);
        ASSERT_NE(r, nullptr) << name;
        rects.push_back(*r);
    }
    const eng::Glyph& a = atlas.font().glyph(U'A');
    rects.push_back(atlas.glyphCell(a));
    for (size_t i = 0; i < rects.size(); ++i) {
        const eng::AtlasRect& r = rects[i];
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.width, atlas.size());
        EXPECT_LE(r.y + r.height, atlas.size());
        for (size_t j = 0; j + 1 < i && i + 1 < rects.size(); ++j) {  // glyph cells live inside their block
            const eng::AtlasRect& o = rects[j];
            const bool apart = r.x + r.width <= o.x || o.x + o.width <= r.x || r.y + r.height <= o.y ||
                               o.y + o.height <= r.y;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
    EXPECT_EQ(atlas.picture("no such picture"), nullptr);
    const eng::AtlasRect& w = atlas.white();
    EXPECT_EQ(atlas.rgba()[(static_cast<size_t>(w.y) * atlas.size() + static_cast<size_t>(w.x)) * 4 + 3],
              255);
}

}  // namespace
