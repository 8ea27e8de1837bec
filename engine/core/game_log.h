// The game's log and the engine's diagnostics.
//
// Game log lines are what the behaviours write, kept in order and passed to the
// sink exactly as written. Diagnostics (a missing object, a refused field) are the
// engine's own; they go to the warning sink with no effect on the game log.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace eng {

class GameLog {
public:
    using Sink = std::function<void(const std::string&)>;

    void write(const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }
    void setSink(Sink sink) { sink_ = std::move(sink); }

    // A diagnostic; the default sink prints "warning: <text>" to standard error.
    void warn(const std::string& text);
    // The same, but only the first time `key` is seen.
    void warnOnce(const std::string& key, const std::string& text);
    const std::vector<std::string>& warnings() const { return warnings_; }
    void setWarningSink(Sink sink) { warnSink_ = std::move(sink); }

private:
    std::vector<std::string> lines_;
    std::vector<std::string> warnings_;
    std::set<std::string> warnedKeys_;
    Sink sink_;
    Sink warnSink_;
};

}  // namespace eng
