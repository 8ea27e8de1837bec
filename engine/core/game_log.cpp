#include "engine/core/game_log.h"

#include <cstdio>

namespace eng {

namespace {

// Drops the older half once the window is full, so each line is moved at most once
// on average.
size_t trim(std::vector<std::string>& kept) {
    if (kept.size() < 2 * GameLog::kKeptLines) return 0;
    const size_t dropped = kept.size() - GameLog::kKeptLines;
    kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(dropped));
    return dropped;
}

}  // namespace

void GameLog::write(const std::string& line) {
    firstKept_ += trim(lines_);
    lines_.push_back(line);
    if (sink_) sink_(line);
}

void GameLog::warn(const std::string& text) {
    trim(warnings_);
    warnings_.push_back(text);
    if (warnSink_) {
        warnSink_(text);
    } else {
        std::fprintf(stderr, "warning: %s\n", text.c_str());
    }
}

void GameLog::warnOnce(const std::string& key, const std::string& text) {
    if (warnedKeys_.insert(key).second) warn(text);
}

}  // namespace eng
