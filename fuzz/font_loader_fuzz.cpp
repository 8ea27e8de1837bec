// Fuzz target: the font file (TIDEBITE_FONT names one): loaded as the game loads it,
// then a line measured and a few letters' distance fields made, as the text layer
// draws them. Its seed is the game's own font.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/backends/font/font_atlas.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = fuzz::scratchFolder("font") / "font.ttf";
    fuzz::writeFile(file, data, size);
    eng::FontAtlas font;
    std::string error;
    if (!font.load(file.string(), error)) return 0;
    font.measure(U"Level 3 \u00e9\u2192 42");
    for (char32_t c : {U'A', U'g', U' ', U'\u00e9', U'\u2192', U'\ufffd'}) font.distanceField(c);
    return 0;
}
