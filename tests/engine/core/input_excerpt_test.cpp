#include "engine/core/input_excerpt.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string times(const std::string& piece, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += piece;
    return s;
}

// Short input is quoted byte for byte; long input keeps its first 200 characters
// (never half a UTF-8 sequence) and says how long it was.
TEST(InputExcerpt, CutsLongInputAtACharacter) {
    const std::string e = "\xc3\xa9";  // é, two bytes
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {times("a", 200), times("a", 200)},
        {times("a", 201), times("a", 200) + "... (201 characters)"},
        {times(e, 150), times(e, 150)},  // 300 bytes, 150 characters
        {times(e, 250), times(e, 200) + "... (250 characters)"},
        {"x" + times(e, 300), "x" + times(e, 199) + "... (301 characters)"},
        {times("\xff", 300), times("\xff", 200) + "... (300 characters)"},  // not UTF-8: a byte each
    };
    for (const auto& c : cases) EXPECT_EQ(eng::excerpt(c.in), c.out) << c.in.size() << " bytes";
}

}  // namespace
