// Text from outside the program (scripts, stored keys, hand-edited files) is bytes,
// not necessarily UTF-8. These helpers make it safe to show or to put into JSON.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool isValidUtf8(std::string_view text);

// `text` with every byte that is not part of a well-formed UTF-8 sequence replaced by
// U+FFFD; valid text comes back unchanged.
std::string toValidUtf8(std::string_view text);

}  // namespace eng
