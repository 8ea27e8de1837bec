#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "engine/core/registry.h"
#include "engine/scene/builtin_components.h"
#include "game/game_classes.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

std::map<std::string, fs::path>& folders() {
    static std::map<std::string, fs::path> made;
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            for (const auto& [name, path] : folders()) fs::remove_all(path, ec);
        });
        return true;
    }();
    (void)cleanup;
    return made;
}

}  // namespace

const fs::path& scratchFolder(const char* name) {
    auto& made = folders();
    auto it = made.find(name);
    if (it != made.end()) return it->second;
    std::string pattern =
        (fs::temp_directory_path() / (std::string("tidebite-fuzz-") + name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    return made.emplace(name, fs::path(pattern)).first->second;
}

const fs::path& scratchContent() {
    static const fs::path& root = []() -> const fs::path& {
        const fs::path& dir = scratchFolder("content");
        fs::copy(TIDEBITE_SOURCE_SCENES, dir,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return dir;
    }();
    return root;
}

void writeFile(const fs::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void registerClasses() {
    static const bool done = [] {
        eng::registerBuiltinComponents(eng::Registry::global());
        game::registerClasses(eng::Registry::global());
        return true;
    }();
    (void)done;
}

}  // namespace fuzz
