// The game log keeps a bounded window in memory while every line still reaches the
// sink (the log file), in order and exactly as written.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_log.h"

namespace {

TEST(GameLog, KeepsABoundedWindowAndStreamsEveryLine) {
    eng::GameLog log;
    // Counts the lines that reached the sink and is also the number expected in the next one, so a
    // lost, repeated or swapped line clears `inOrder`.
    uint64_t streamed = 0;
    bool inOrder = true;
    log.setSink([&](const std::string& line) {
        inOrder = inOrder && line == "line " + std::to_string(streamed);
        ++streamed;
    });
    // Enough lines to overflow the window several times, with 17 extra so that the end does not
    // fall on a multiple of kKeptLines.
    const uint64_t total = 5 * eng::GameLog::kKeptLines + 17;
    for (uint64_t i = 0; i < total; ++i) {
        log.write("line " + std::to_string(i));
        // The window may grow to twice kKeptLines before old lines are dropped. It is checked
        // after each write because a look at the end alone could miss a peak.
        ASSERT_LE(log.lines().size(), 2 * eng::GameLog::kKeptLines) << "after line " << i;
    }
    EXPECT_EQ(streamed, total);
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(log.lineCount(), total);
    ASSERT_GE(log.lines().size(), eng::GameLog::kKeptLines);
    // firstKept is the running number of the oldest line still held, so dropped and held lines
    // together make up the total.
    EXPECT_EQ(log.firstKept() + log.lines().size(), total);
    EXPECT_EQ(log.lines().front(), "line " + std::to_string(log.firstKept()));
    EXPECT_EQ(log.lines().back(), "line " + std::to_string(total - 1));
}

TEST(GameLog, WarningsKeepABoundedWindow) {
    eng::GameLog log;
    uint64_t seen = 0;
    log.setWarningSink([&](const std::string&) { ++seen; });
    for (size_t i = 0; i < 3 * eng::GameLog::kKeptLines; ++i) log.warn("w" + std::to_string(i));
    EXPECT_EQ(seen, 3 * eng::GameLog::kKeptLines);
    EXPECT_LE(log.warnings().size(), 2 * eng::GameLog::kKeptLines);
    EXPECT_EQ(log.warnings().back(), "w" + std::to_string(3 * eng::GameLog::kKeptLines - 1));
}

}  // namespace
