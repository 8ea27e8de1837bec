// <charconv> with its floating-point std::to_chars and std::from_chars, also where the
// standard library lacks them (the libc++ 13 of the wasm toolchain has only the
// integer ones). Include this instead of <charconv>. The replacements are in
// float_chars.h; what they print is what std::to_chars prints, to the character, so a
// log reads the same on every build.
#pragma once

#include <charconv>
#include <version>

#if !defined(__cpp_lib_to_chars)
#include "engine/core/compat/float_chars.h"

namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
    const auto r = eng::compat::toChars(first, last, value);
    return {r.ptr, r.ec};
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    const auto r = eng::compat::toChars(first, last, value);
    return {r.ptr, r.ec};
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    const auto r = eng::compat::fromChars(first, last, value);
    return {r.ptr, r.ec};
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    const auto r = eng::compat::fromChars(first, last, value);
    return {r.ptr, r.ec};
}
}  // namespace std
#endif
