// The game's log and the engine's diagnostics.
//
// Game log lines are what the behaviours write, kept in order and passed to the
// sink exactly as written (the sink streams them to the log file). Memory keeps only
// a window of the most recent lines: between kKeptLines and 2 * kKeptLines of them,
// so a long run (a line every frame tick) stays flat. Lines are numbered from 0 in
// the order written; lines()[0] is line firstKept().
//
// Diagnostics (a missing object, a refused field) are the engine's own; they go to
// the warning sink with no effect on the game log, and a window of them is kept the
// same way.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameLog {
public:
    using Sink = std::function<void(const std::string&)>;

    static constexpr size_t kKeptLines = 10000;

    // A line. Once the window is full, the texts of dropped lines are reused for new
    // ones, so a steady run that logs allocates nothing (a literal is taken as it is,
    // with no string made for it).
    void write(const std::string& line) { writeText(line); }
    void write(const char* line) { writeText(line); }
    // The kept window of lines, oldest first.
    const std::vector<std::string>& lines() const { return lines_; }
    // Lines written so far, kept or not.
    uint64_t lineCount() const { return firstKept_ + lines_.size(); }
    // The number of lines()[0].
    uint64_t firstKept() const { return firstKept_; }
    void setSink(Sink sink) { sink_ = std::move(sink); }

    // A diagnostic; the default sink prints "warning: <text>" to standard error.
    void warn(const std::string& text);
    // The same, but only the first time `key` is seen.
    void warnOnce(const std::string& key, const std::string& text);
    // The kept window of diagnostics, oldest first.
    const std::vector<std::string>& warnings() const { return warnings_; }
    void setWarningSink(Sink sink) { warnSink_ = std::move(sink); }

private:
    void writeText(std::string_view line);
    std::vector<std::string> lines_;
    std::vector<std::string> spareTexts_;  // dropped lines' strings, kept for their storage
    uint64_t firstKept_ = 0;
    std::vector<std::string> warnings_;
    std::set<std::string> warnedKeys_;
    Sink sink_;
    Sink warnSink_;
};

}  // namespace eng
