// The --log file: the game's own lines exactly as written, one a line, each flushed
// as it is written. A game left running (a lost survival game logs every frame) would
// fill the disk, so the file is capped: before a line would take it past the cap, FILE
// becomes FILE.1 (replacing the one before) and FILE starts again empty. At most the
// cap twice over stays on disk, the newest lines always in FILE. The first time it
// happens the warning sink hears of it once.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace app {

class LogFile {
public:
    static constexpr uint64_t kDefaultMaxBytes = uint64_t{16} << 20;  // 16 MiB

    // Opens `path` emptied. False when it cannot be written. `warn` hears of the
    // first rotation, and of a log that cannot be written any more.
    bool open(const std::string& path, uint64_t maxBytes, std::function<void(const std::string&)> warn);
    void write(std::string_view line);

private:
    void rotate();

    std::string path_;
    uint64_t maxBytes_ = kDefaultMaxBytes;
    uint64_t bytes_ = 0;  // in the current file
    std::ofstream out_;
    std::function<void(const std::string&)> warn_;
    bool rotated_ = false;
    bool broken_ = false;
};

// The cap for the log file: TIDEBITE_LOG_MAX_BYTES (a count of bytes, at least 1) when
// set, else the default; `problem` is set when the variable is not such a count.
uint64_t logMaxBytes(std::string& problem);

}  // namespace app
