#include "engine/core/game_log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace eng {

namespace {

constexpr size_t kSpanSlots = 2 * GameLog::kKeptLines;

// Drops the older half once the window is full, so each line is moved at most once
// on average.
void trim(std::vector<std::string>& kept) {
    if (kept.size() < 2 * GameLog::kKeptLines) return;
    const size_t dropped = kept.size() - GameLog::kKeptLines;
    kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(dropped));
}

}  // namespace

size_t LogLines::size() const { return log_.count_; }

std::string_view LogLines::operator[](size_t i) const {
    const GameLog::Span s = log_.spans_[(log_.start_ + i) % kSpanSlots];
    return {log_.text_.get() + s.offset, s.length};
}

bool operator==(const LogLines& a, const std::vector<std::string>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

void GameLog::dropOldest() {
    start_ = (start_ + 1) % kSpanSlots;
    --count_;
    ++firstKept_;
    if (count_ == 0) {
        head_ = tail_ = 0;
    } else {
        tail_ = spans_[start_].offset;
    }
}

size_t GameLog::makeRoom(size_t length) {
    for (;;) {
        if (count_ == 0) {
            head_ = tail_ = 0;
            return 0;
        }
        if (head_ >= tail_) {
            // The text runs from tail_ to head_: room after it, else at the start. (A
            // wrapped text never has head_ == tail_: the room taken is always short of it.)
            if (kKeptBytes - head_ >= length) return head_;
            if (tail_ > length) return 0;
        } else if (tail_ - head_ > length) {
            // The text wrapped: the room lies between head_ and tail_.
            return head_;
        }
        dropOldest();
    }
}

void GameLog::write(std::string_view line) {
    if (!spans_) {
        // Left unset: a page of either is only touched (and so made resident) once
        // lines reach it.
        spans_.reset(new Span[kSpanSlots]);
        text_.reset(new char[kKeptBytes]);
    }
    // As many lines as a full window: the older half goes at once.
    if (count_ == kSpanSlots)
        while (count_ > kKeptLines) dropOldest();
    const size_t length = std::min(line.size(), kLongestKept);
    const size_t at = makeRoom(length);
    std::memcpy(text_.get() + at, line.data(), length);
    spans_[(start_ + count_) % kSpanSlots] = {static_cast<uint32_t>(at), static_cast<uint32_t>(length)};
    if (count_ == 0) tail_ = at;
    ++count_;
    head_ = at + length;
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
