// Floating-point numbers to and from text exactly as std::to_chars and std::from_chars
// do it (the shortest form that reads back as the same number, fixed or scientific,
// whichever is shorter), for standard libraries that lack them; charconv.h puts these
// in their place. Built on every platform so that they can be checked against the
// standard library where it has them.
#pragma once

#include <system_error>

namespace eng::compat {

struct ToCharsResult {
    char* ptr;
    std::errc ec;
};

struct FromCharsResult {
    const char* ptr;
    std::errc ec;
};

// The shortest round-trip text of `value` in [first, last): "0.1", "1e+23", "-0",
// "1573913886720" (a whole number in fixed form is written exactly), "inf", "-nan".
// {last, value_too_large} when it does not fit.
ToCharsResult toChars(char* first, char* last, float value);
ToCharsResult toChars(char* first, char* last, double value);

// Reads the longest prefix of [first, last) that is a number in the general form:
// an optional '-', digits with an optional point, an optional exponent, or "inf",
// "infinity", "nan", "nan(...)" in any case. No blanks, no '+', no hex. A number that
// does not fit the type is result_out_of_range; no number is invalid_argument; in
// both cases `value` is left as it was.
FromCharsResult fromChars(const char* first, const char* last, float& value);
FromCharsResult fromChars(const char* first, const char* last, double& value);

}  // namespace eng::compat
