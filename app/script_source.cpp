#include "app/script_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "engine/core/input_excerpt.h"

namespace app {

std::istream* openScript(const std::string& path, std::ifstream& file, std::string& error) {
    struct stat st {};
    if (path == "-") {
        if (::fstat(STDIN_FILENO, &st) == 0 && S_ISDIR(st.st_mode)) {
            error = "standard input is a folder, not a scenario file";
            return nullptr;
        }
        return &std::cin;
    }
    const std::string shown = eng::excerpt(path);
    // A folder opens as a file and reads as nothing: it would run no line and pass.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = "the scenario file " + shown + " is a folder";
        return nullptr;
    }
    file.open(path, std::ios::binary);
    if (!file) {
        error = "cannot read the scenario file " + shown;
        return nullptr;
    }
    return &file;
}

}  // namespace app
