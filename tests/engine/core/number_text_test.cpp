// The number form of the game's log lines and on-screen counters.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/number_text.h"

namespace {

struct FloatCase {
    float value;
    const char* text;
};

TEST(FloatText, WritesTheGeneralDecimalForm) {
    const float inf = std::numeric_limits<float>::infinity();
    const FloatCase cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},  // no "-0"
        {1.0f, "1"},
        {2.0f, "2"},
        {75.0f, "75"},  // whole numbers carry no point
        {0.5f, "0.5"},
        {-2.5f, "-2.5"},
        {1.0f / 3.0f, "0.3333333"},  // 7 significant digits
        {0.0001f, "0.0001"},         // the smallest plain form
        {0.00001f, "1E-05"},         // below it: upper-case E, signed two-digit exponent
        {1e-7f, "1E-07"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {std::nanf(""), "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
    };
    for (const FloatCase& c : cases) EXPECT_EQ(eng::floatText(c.value), c.text) << "for " << c.text;
}

TEST(IntText, WritesPlainDecimal) {
    EXPECT_EQ(eng::intText(0), "0");
    EXPECT_EQ(eng::intText(-3), "-3");
    EXPECT_EQ(eng::intText(std::numeric_limits<int32_t>::min()), "-2147483648");
}

}  // namespace
