// Input quoted in a message: a script's word, a name or key from a scene file, an
// argument. Quoted whole when short; a long one is cut, so that one bad word of a
// hundred megabytes gives a line of a few hundred bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// Characters quoted before the cut (UTF-8 sequences, counted by their first bytes).
inline constexpr size_t kExcerptCharacters = 200;

// `text` itself when it has at most kExcerptCharacters characters; else its first
// kExcerptCharacters followed by "... (N characters)", N the length of the whole.
std::string excerpt(std::string_view text);

}  // namespace eng
