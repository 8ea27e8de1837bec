#include "engine/core/compat/float_chars.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace eng::compat {
namespace {

template <class T>
T readBack(const char* text) {
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

// Adds one to the last place of a string of decimal digits; a carry out of the first
// digit makes it "1" followed by zeros and raises the exponent.
void increment(std::string& digits, int& exponent) {
    for (auto i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    digits.pop_back();
    ++exponent;
}

std::string scientific(const std::string& digits, int exponent) {
    std::string s(1, digits[0]);
    if (digits.size() > 1) s += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return s + e;
}

// The fewest significant digits that read back as `value` (positive and finite), and
// among those the nearest: the value is `digits` with its point after the first digit,
// times ten to `exponent`.
template <class T>
void shortestDigits(T value, std::string& digits, int& exponent) {
    constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
    char buf[64];
    for (int p = 1; p <= kMaxDigits; ++p) {
        // printf rounds to the nearest p-digit decimal; that one reads back whenever
        // any p-digit decimal does, except just above a power of two, where the numbers
        // below lie twice as close: there the next decimal up may read back instead.
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, static_cast<double>(value));
        const char* e = std::strchr(buf, 'e');
        const char* first = buf;
        digits.assign(1, buf[0]);
        if (p > 1) digits.append(first + 2, e);
        exponent = std::atoi(e + 1);
        if (readBack<T>(scientific(digits, exponent).c_str()) == value) break;
        std::string up = digits;
        int upExponent = exponent;
        increment(up, upExponent);
        if (readBack<T>(scientific(up, upExponent).c_str()) == value) {
            digits = up;
            exponent = upExponent;
            break;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

template <class T>
std::string shortestText(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return std::signbit(value) ? "-inf" : "inf";
    std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + "0";
    std::string digits;
    int exponent = 0;
    shortestDigits(std::fabs(value), digits, exponent);
    const int n = static_cast<int>(digits.size());
    std::string fixed;
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (exponent < n - 1) {
        fixed = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                digits.substr(static_cast<size_t>(exponent) + 1);
    } else {
        // A whole number: of all texts this long, its exact digits are the nearest.
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", std::fabs(static_cast<double>(value)));
        fixed = buf;
    }
    const std::string sci = scientific(digits, exponent);
    return sign + (fixed.size() <= sci.size() ? fixed : sci);
}

template <class T>
ToCharsResult write(char* first, char* last, T value) {
    const std::string text = shortestText(value);
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

bool startsWithNoCase(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p) {
        if (p == last || std::tolower(static_cast<unsigned char>(*p)) != *word) return false;
    }
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

template <class T>
FromCharsResult read(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    bool nonZero = false;  // a digit other than 0 in the significand
    bool special = false;
    if (startsWithNoCase(p, last, "inf")) {
        p += startsWithNoCase(p, last, "infinity") ? 8 : 3;
        special = true;
    } else if (startsWithNoCase(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        special = true;
    } else {
        int count = 0;
        for (; p != last && isDigit(*p); ++p, ++count) nonZero |= *p != '0';
        if (p != last && *p == '.') {
            ++p;
            for (; p != last && isDigit(*p); ++p, ++count) nonZero |= *p != '0';
        }
        if (count == 0) return {first, std::errc::invalid_argument};
        if (p != last && (*p == 'e' || *p == 'E')) {
            const char* q = p + 1;
            if (q != last && (*q == '+' || *q == '-')) ++q;
            if (q != last && isDigit(*q)) {
                while (q != last && isDigit(*q)) ++q;
                p = q;
            }
        }
    }
    const std::string text(first, p);
    const T parsed = readBack<T>(text.c_str());
    if (!special && (std::isinf(parsed) || (parsed == 0 && nonZero))) {
        return {p, std::errc::result_out_of_range};
    }
    value = parsed;
    return {p, std::errc()};
}

}  // namespace

ToCharsResult toChars(char* first, char* last, float value) { return write(first, last, value); }
ToCharsResult toChars(char* first, char* last, double value) { return write(first, last, value); }

FromCharsResult fromChars(const char* first, const char* last, float& value) {
    return read(first, last, value);
}
FromCharsResult fromChars(const char* first, const char* last, double& value) {
    return read(first, last, value);
}

}  // namespace eng::compat
