// Numbers on the command line and in scenario scripts: plain decimal text, nothing
// around it ("12", "-0.5", "1e-3"; no blanks, no leading '+', no hex).
#pragma once

#include <string_view>
#include "engine/core/compat/charconv.h"

namespace app {

// True when the whole of `text` is a number of type T; false (and `out` untouched) for
// empty text, trailing characters or a value outside T's range.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    T value{};
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || p != end || text.empty()) return false;
    out = value;
    return true;
}

}  // namespace app
