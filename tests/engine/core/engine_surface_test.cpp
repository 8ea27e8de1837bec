// Game code and the driver see only the engine's public surface: the engine-only
// side of World (engine/core/world_internal.h) is included from engine/ and the
// engine tests alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(EngineSurface, GameAndAppDoNotIncludeTheWorldInternals) {
    const fs::path root = fs::path(TIDEBITE_SOURCE_SCENES).parent_path();
    int files = 0;
    for (const char* folder : {"game", "app"}) {
        ASSERT_TRUE(fs::is_directory(root / folder)) << root / folder;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            ++files;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);)
                EXPECT_EQ(line.find("engine/core/world_internal.h"), std::string::npos)
                    << entry.path() << " includes the engine-only side of World";
        }
    }
    EXPECT_GT(files, 10);
}

}  // namespace
