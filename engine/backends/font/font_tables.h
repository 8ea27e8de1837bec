// A TrueType file checked before stb_truetype reads it. stb_truetype trusts every
// offset and count in the file, so a cut or damaged font reads past its buffer (or
// recurses for ever through a composite letter made of itself). The check walks the
// same tables the way stb_truetype will for the letters we ask of it: the table
// directory, head, maxp, hhea, hmtx, cmap, loca and glyf, each read kept inside its
// table and each table inside the file; and it bounds what a letter may cost to draw.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

struct CheckedFont {
    int fontStart = 0;  // the offset stbtt_InitFont wants
    // The glyph index of each asked-for letter the font has (absent: it lacks it).
    std::unordered_map<char32_t, int> glyphs;
};

// Checks `data` for the letters `codepoints`, drawn `pixelHeight` pixels a line.
// False with `problem` naming what is damaged ("its glyf table is cut short").
bool checkFontTables(const std::vector<unsigned char>& data, const std::vector<char32_t>& codepoints,
                     float pixelHeight, CheckedFont& out, std::string& problem);

}  // namespace eng
