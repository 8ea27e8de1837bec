// The --log file's cap: the lines are kept exactly and in order across the current
// file and the one older file, neither grows past the cap, and the first rotation is
// said once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/log_file.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as stored, so sizes compared with the cap are true file sizes. A
// file that cannot be opened reads as an empty string, not as an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The process id in the name keeps test processes running at once apart; the constructor clears
// what an earlier process with the same id left.
struct LogDir {
    fs::path path = fs::temp_directory_path() / ("tidebite-log-" + std::to_string(getpid()));
    LogDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~LogDir() { fs::remove_all(path); }
};

TEST(LogFile, RotatesAtItsCapKeepingOneOlderFileAndSaysSoOnce) {
    LogDir dir;
    const std::string file = (dir.path / "game.log").string();
    std::ofstream(file + ".1") << "a file from an earlier run\n";
    // Declared before the log, as `dir` is, so both outlive it: the callback holds a reference to
    // this vector.
    std::vector<std::string> warnings;
    app::LogFile log;
    ASSERT_TRUE(log.open(file, 100, [&](const std::string& w) { warnings.push_back(w); }));
    EXPECT_EQ(readFile(file + ".1"), "a file from an earlier run\n") << "opening rotates nothing";

    std::string all;
    // Lines of 19 or 20 bytes, 790 in all, while two files may hold 200 at most: the log must
    // rotate several times, yet warn once.
    for (int i = 0; i < 40; ++i) {
        const std::string line = "player not found " + std::to_string(i);
        log.write(line);
        all += line + '\n';
    }
    // The log is still open here, so a line must have reached the file by the time write returns.
    const std::string older = readFile(file + ".1"), newest = readFile(file);
    EXPECT_LE(older.size(), 100u);
    EXPECT_LE(newest.size(), 100u);
    EXPECT_FALSE(newest.empty());
    EXPECT_TRUE(all.ends_with(older + newest)) << "the latest lines, whole and in order";
    EXPECT_EQ(older.find("earlier run"), std::string::npos);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("the log file " + file + " reached 100 bytes"), std::string::npos)
        << warnings[0];

    // A line longer than the cap gets a file of its own.
    const std::string longLine(300, 'x');
    log.write(longLine);
    EXPECT_EQ(readFile(file), longLine + '\n');
    log.write("after");
    EXPECT_EQ(readFile(file), "after\n");
    EXPECT_EQ(readFile(file + ".1"), longLine + '\n');
    EXPECT_EQ(warnings.size(), 1u);
}

TEST(LogFile, TheCapComesFromTheEnvironment) {
    struct Case {
        const char* value;
        uint64_t cap;
        bool problem;
    };
    // Empty counts as unset, with no problem reported. A suffix or a number past 64 bits gives the
    // default and a message, not 16 or a wrapped value.
    const Case cases[] = {
        {"", app::LogFile::kDefaultMaxBytes, false},
        {"4096", 4096, false},
        {"0", app::LogFile::kDefaultMaxBytes, true},
        {"-5", app::LogFile::kDefaultMaxBytes, true},
        {"16M", app::LogFile::kDefaultMaxBytes, true},
        {"99999999999999999999", app::LogFile::kDefaultMaxBytes, true},
    };
    for (const Case& c : cases) {
        setenv("TIDEBITE_LOG_MAX_BYTES", c.value, 1);
        std::string problem;
        EXPECT_EQ(app::logMaxBytes(problem), c.cap) << c.value;
        EXPECT_EQ(!problem.empty(), c.problem) << c.value << ": " << problem;
    }
    unsetenv("TIDEBITE_LOG_MAX_BYTES");
}

}  // namespace
