#include "engine/core/game_log.h"

#include <algorithm>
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

void GameLog::writeText(std::string_view line) {
    if (lines_.size() >= 2 * kKeptLines) {
        // Drop the older half, keeping its strings for the lines to come.
        const auto dropped = static_cast<std::ptrdiff_t>(lines_.size() - kKeptLines);
        std::rotate(lines_.begin(), lines_.begin() + dropped, lines_.end());
        spareTexts_.reserve(kKeptLines * 2);
        for (auto it = lines_.end() - dropped; it != lines_.end(); ++it)
            spareTexts_.push_back(std::move(*it));
        lines_.resize(lines_.size() - static_cast<size_t>(dropped));
        firstKept_ += static_cast<uint64_t>(dropped);
    }
    if (lines_.capacity() < 2 * kKeptLines) lines_.reserve(2 * kKeptLines);
    if (spareTexts_.empty()) {
        lines_.emplace_back(line);
    } else {
        lines_.push_back(std::move(spareTexts_.back()));
        spareTexts_.pop_back();
        lines_.back().assign(line);
    }
    if (sink_) sink_(lines_.back());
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
