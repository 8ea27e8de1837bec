// Where a scenario script is read from: a file, or standard input for "-". A folder
// (named, or given as standard input) or a file that cannot be opened is a bad
// script, said in one line before anything runs.
#pragma once

#include <fstream>
#include <istream>
#include <string>

namespace app {

// Opens `path` ("-": standard input). Returns the stream to read, or nullptr with
// `error` saying why not; `file` holds the opened file.
std::istream* openScript(const std::string& path, std::ifstream& file, std::string& error);

}  // namespace app
