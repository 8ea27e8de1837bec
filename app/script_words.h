// Splitting a scenario line into words, like a shell: blanks separate words, double
// quotes keep blanks ("Gameplay Script"), a backslash inside quotes escapes '"' and
// '\', and '#' outside quotes starts a comment.
#pragma once

#include <string>
#include <vector>

namespace app {

// False with `error` set for an unterminated quote.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

}  // namespace app
