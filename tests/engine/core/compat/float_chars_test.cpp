// The wasm build's own float <-> text conversions write and read what the standard
// library does here, character for character: the logs depend on it.
#include "engine/core/compat/float_chars.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks one float writer and reader against std::to_chars and std::from_chars, which serve as the
// reference. A value goes through both writers, the two texts must be equal, and that text then
// goes through both readers, which must agree on error, stopping place and number. Values come
// from a fixed table and from seeded random bit patterns, for float and for double. Separate cases
// cover what such round trips can't reach: a buffer that is too small and texts that no writer
// produces.
template <class T>
std::string ours(T v) {
    // Neither writer ends its text with a zero, so the string is cut at r.ptr. The 64 bytes leave
    // room to spare: the longest shortest-form double, such as -1.7976931348623157e+308, takes 24.
    char buf[64];
    const auto r = eng::compat::toChars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

template <class T>
std::string library(T v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

// Plain == is too strict for NaN, which never equals itself, and too loose for zero, where 0 == -0
// holds. Comparing the sign bits as well tells "0" from "-0" and "nan" from "-nan".
template <class T>
bool sameNumber(T a, T b) {
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

// Both writers agree, and what ours writes reads back as the same number through both
// readers, ending at the same place.
template <class T>
void expectSame(T v) {
    const std::string text = ours(v);
    // A failed ASSERT leaves only this call, so the caller's loop goes on to its next value. The
    // bits are printed because two neighbouring numbers can look alike in decimal.
    ASSERT_EQ(text, library(v)) << "bits " << std::hex
                                << std::bit_cast<std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>(v);
    T a{}, b{};
    const auto ra = eng::compat::fromChars(text.data(), text.data() + text.size(), a);
    const auto rb = std::from_chars(text.data(), text.data() + text.size(), b);
    ASSERT_EQ(ra.ec, rb.ec) << text;
    ASSERT_EQ(ra.ptr, rb.ptr) << text;
    ASSERT_TRUE(sameNumber(a, v)) << text;
    ASSERT_TRUE(sameNumber(a, b)) << text;
}

template <class T>
std::vector<T> tableValues() {
    using L = std::numeric_limits<T>;
    // Some entries change on their way in: T(16777217) is 16777216 as a float but exact as a
    // double, and the literal 9007199254740993.0 is already 9007199254740992 before T sees it.
    std::vector<T> values = {T(1573913886720.0),
                             T(0.1),
                             T(0.2),
                             T(1) / T(3),
                             T(100),
                             T(100000),
                             T(1e7),
                             T(1e-4),
                             T(1e-5),
                             T(123456.7),
                             T(8388607.5),
                             T(16777216),
                             T(16777217),
                             T(1e22),
                             T(1e23),
                             T(9007199254740993.0),
                             T(0.3),
                             T(2.5),
                             T(-7.25),
                             T(0),
                             -T(0),
                             L::infinity(),
                             -L::infinity(),
                             L::quiet_NaN(),
                             -L::quiet_NaN(),
                             L::min(),
                             L::denorm_min(),
                             -L::denorm_min(),
                             L::max(),
                             L::lowest(),
                             L::epsilon(),
                             std::nextafter(L::min(), T(0))};
    // Powers of two: the numbers below them lie twice as close as those above, the
    // one place where the nearest short decimal may not read back.
    for (int e = L::min_exponent - L::digits; e < L::max_exponent; ++e) values.push_back(std::ldexp(T(1), e));
    // Whole numbers beyond the significand's reach, written exactly in fixed form.
    for (int e = L::digits; e < L::digits + 50; ++e) {
        // Adds three steps of the last significand bit, so the sum is exact and not a bare power
        // of two. For float at e = 24 a step is 2, giving 16777216 + 6 = 16777222.
        values.push_back(std::ldexp(T(1), e) + std::ldexp(T(1), e - L::digits + 1) * 3);
    }
    return values;
}

TEST(FloatChars, TableOfValuesMatchesTheLibrary) {
    for (float v : tableValues<float>()) expectSame(v);
    for (double v : tableValues<double>()) expectSame(v);
}

// Fixed form is used when it is no longer than the scientific one, and then shows the number's
// exact digits. As a float, 1573913886720 needs eight digits to read back, and 1.5739139e+12 is 13
// characters, the same as the whole number, so fixed wins. For 1e23 the scientific form is far
// shorter.
TEST(FloatChars, LargeWholeFloatIsWrittenExactly) {
    EXPECT_EQ(ours(1573913886720.0f), "1573913886720");
    EXPECT_EQ(ours(-0.0f), "-0");
    EXPECT_EQ(ours(1e23), "1e+23");
}

// Random bit patterns of every class: any pattern, subnormals, whole numbers between
// the significand's reach and 2^64, and numbers near one.
template <class T, class Bits>
void randomPatterns(int count) {
    // The seed is fixed, so a failing pattern comes up again on the next run.
    std::mt19937_64 rng(20270101);
    // digits counts the implied leading bit, which is not stored, hence the minus one: 23 stored
    // bits for float, 52 for double.
    constexpr int kMantissa = std::numeric_limits<T>::digits - 1;
    constexpr Bits kMantissaMask = (Bits(1) << kMantissa) - 1;
    constexpr int kBias = std::numeric_limits<T>::max_exponent - 1;
    // Puts a number together from its fields: a random sign in the top bit, the given biased
    // exponent, and random significand bits. The exponent must fit its field, or it would run into
    // the sign.
    auto withExponent = [&](int biased) {
        const Bits sign = (rng() & 1) ? Bits(1) << (sizeof(Bits) * 8 - 1) : 0;
        return std::bit_cast<T>(sign | (Bits(biased) << kMantissa) | (Bits(rng()) & kMantissaMask));
    };
    for (int i = 0; i < count; ++i) {
        expectSame(std::bit_cast<T>(static_cast<Bits>(rng())));
        // A biased exponent of 0 means a subnormal, or a zero if the significand bits happen to be
        // all clear.
        expectSame(withExponent(0));
        // From exponent kMantissa up, the last significand bit is worth at least 1, so the number
        // is whole. For float the exponents run from 23 to 63, for double from 52 to 63.
        expectSame(withExponent(kBias + kMantissa + static_cast<int>(rng() % (64 - kMantissa))));
        // Exponents -4 to 3, so magnitudes from 1/16 to just under 16.
        expectSame(withExponent(kBias - 4 + static_cast<int>(rng() % 8)));
    }
}

TEST(FloatChars, RandomFloatsMatchTheLibrary) { randomPatterns<float, uint32_t>(20000); }
TEST(FloatChars, RandomDoublesMatchTheLibrary) { randomPatterns<double, uint64_t>(20000); }

// "0.125" needs five characters and the buffer has four. The error comes with ptr at the buffer's
// end, so ptr alone does not show that the write failed.
TEST(FloatChars, TooSmallBufferIsReported) {
    char buf[4];
    const auto r = eng::compat::toChars(buf, buf + sizeof buf, 0.125);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
}

// Reading: where it stops, what it refuses and what it leaves alone, as the library.
TEST(FloatChars, ReadingMatchesTheLibrary) {
    const char* texts[] = {"1",         "-0",
                           "0.5",       ".5",
                           "5.",        ".",
                           "-",         "",
                           "+1",        " 1",
                           "1e",        "1e+",
                           "1e-3x",     "1.5E+08",
                           "2e-45",     "1e-46",
                           "1e39",      "1e400",
                           "1e-400",    "5e-324",
                           "0e999",     "inf",
                           "-Infinity", "INFx",
                           "infinit",   "nan",
                           "-NaN",      "nan(123)",
                           "nan(",      "0x10",
                           "12abc",     "1,5",
                           "00012.50",  "9999999999999999999999999999"};
    for (const char* t : texts) {
        const std::string s = t;
        for (int kind = 0; kind < 2; ++kind) {
            SCOPED_TRACE(s + (kind ? " as double" : " as float"));
            // 42 is what none of the texts says, so a reader that writes to its output on a
            // refused text shows up as a difference from one that leaves it alone.
            float fa = 42, fb = 42;
            double da = 42, db = 42;
            const char* first = s.data();
            const char* last = s.data() + s.size();
            // The same text can end differently by type: 1e39 is out of range for float and an
            // ordinary number for double.
            auto ra =
                kind ? eng::compat::fromChars(first, last, da) : eng::compat::fromChars(first, last, fa);
            auto rb = kind ? std::from_chars(first, last, db) : std::from_chars(first, last, fb);
            EXPECT_EQ(ra.ec, rb.ec);
            EXPECT_EQ(ra.ptr - first, rb.ptr - first);
            EXPECT_TRUE(kind ? sameNumber(da, db) : sameNumber(fa, fb))
                << da << " " << db << " " << fa << " " << fb;
        }
    }
}

}  // namespace
