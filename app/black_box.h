// The black box: the windowed game keeps its input since the session began in memory,
// as a replay (app/session_recorder.h writes into it), and writes it to the data
// folder on demand (F12) or when the game crashes (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT). The crash path only calls write(2) and open(2) on what was formatted
// beforehand: the lines in a buffer reserved at start, the file's name, and the
// number of the last frame recorded.
//
// It keeps the whole session rather than its last minutes: a replay must start from
// a state the game can start from again, and only the session's start is one (the
// ads and the menu music outlive scene loads, so a scene load is no such point).
// Input is small (a minute of steady play is a few hundred KiB with its hashes), so
// the buffer holds hours; once it is full, recording stops, the file then holding
// the session up to that tick, and the log says so once.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/session_recorder.h"

namespace app {

class BlackBox final : public ReplaySink {
public:
    static constexpr size_t kCapacity = 64u << 20;

    // Files go to `folder` (made when first written).
    explicit BlackBox(std::filesystem::path folder, size_t capacity = kCapacity);
    ~BlackBox() override;
    BlackBox(const BlackBox&) = delete;
    BlackBox& operator=(const BlackBox&) = delete;

    void write(std::string_view text) override;
    void frameDone(uint64_t tick, bool hashed) override { lastTick_.store(tick, std::memory_order_release); }
    bool full() const { return full_; }

    // Writes the replay so far to a new file in the folder; its path, or an empty
    // text with `error` set.
    std::string save(std::string& error) const;
    // From now on a crash signal writes the replay to the crash file, says where on
    // standard error, and lets the signal end the game as it would have.
    void catchCrashes();
    const std::string& crashPath() const { return crashPath_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<char[]> buffer_;
    size_t capacity_;
    std::atomic<size_t> size_{0};
    std::atomic<uint64_t> lastTick_{0};
    bool full_ = false;
    std::string crashPath_;
    std::string crashMessage_;
};

}  // namespace app
