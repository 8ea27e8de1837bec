// The game log keeps a bounded window in memory while every line still reaches the
// sink (the log file), in order and exactly as written.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "engine/core/game_log.h"
#include "tests/app/allocation_counter.h"

namespace {

// Writes far more lines than the log keeps and checks both ends: the sink must get each line as it
// is written, while the window in memory stays bounded and holds the latest ones. Lines are
// numbered from 0 over the log's whole life, so firstKept() plus the window's size must equal the
// number written. The tests vary line length, count allocations during writing, and put warnings,
// which have a sink of their own, under the same bound.
TEST(GameLog, KeepsABoundedWindowAndStreamsEveryLine) {
    eng::GameLog log;
    uint64_t streamed = 0;
    bool inOrder = true;
    log.setSink([&](std::string_view line) {
        // The expected number is the count of lines seen so far, so a lost, repeated or swapped
        // line breaks the match, and the && keeps the result false from then on.
        inOrder = inOrder && line == "line " + std::to_string(streamed);
        ++streamed;
    });
    const uint64_t total = 5 * eng::GameLog::kKeptLines + 17;
    for (uint64_t i = 0; i < total; ++i) {
        log.write("line " + std::to_string(i));
        // The window may grow to twice kKeptLines before old lines go, so its size moves between
        // the two bounds.
        ASSERT_LE(log.lines().size(), 2 * eng::GameLog::kKeptLines) << "after line " << i;
    }
    EXPECT_EQ(streamed, total);
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(log.lineCount(), total);
    ASSERT_GE(log.lines().size(), eng::GameLog::kKeptLines);
    // With 100 lines written and 30 kept, the first kept would be number 70: no gap between the
    // dropped lines and the window.
    EXPECT_EQ(log.firstKept() + log.lines().size(), total);
    EXPECT_EQ(log.lines().front(), "line " + std::to_string(log.firstKept()));
    EXPECT_EQ(log.lines().back(), "line " + std::to_string(total - 1));
}

// Lines of many lengths go round the text's storage several times; every kept line
// reads back as written (cut to kLongestKept), the window is the latest lines, and
// short lines keep at least kKeptLines of them.
TEST(GameLog, KeptLinesReadBackExactlyWhateverTheirLengths) {
    struct Case {
        const char* what;
        size_t shortest, longest;
        bool fullWindow;  // short enough that kKeptLines of them always fit
    };
    const Case cases[] = {
        {"short lines of one length", 40, 40, true},
        {"empty and short lines", 0, 120, true},
        {"lines of a few hundred bytes", 0, 400, false},
        {"lines longer than are kept", eng::GameLog::kLongestKept - 10, eng::GameLog::kLongestKept + 5000,
         false},
    };
    for (const Case& c : cases) {
        eng::GameLog log;
        std::mt19937 random(7);
        std::uniform_int_distribution<size_t> length(c.shortest, c.longest);
        std::deque<std::string> written;
        size_t bytes = 0;
        uint64_t n = 0;
        // Runs until both limits are passed three times over. Short lines reach the line count
        // long before the byte count, and long lines the other way round.
        while (bytes < 3 * eng::GameLog::kKeptBytes || n < 3 * eng::GameLog::kKeptLines) {
            // The letter changes with each line and the first one is a capital, so text read from
            // a neighbour or from a shifted start does not match. An empty line has no first
            // letter to change.
            std::string line(length(random), static_cast<char>('a' + n % 26));
            if (!line.empty()) line[0] = static_cast<char>('A' + n % 26);
            bytes += line.size();
            log.write(line);
            written.push_back(std::move(line));
            // The log can't keep more lines than this, so the copy to compare with needn't either.
            if (written.size() > 2 * eng::GameLog::kKeptLines) written.pop_front();
            ++n;
        }
        const eng::LogLines kept = log.lines();
        ASSERT_GE(kept.size(), 1u) << c.what;
        // Also keeps the subtraction for `skip` below from wrapping round.
        ASSERT_LE(kept.size(), written.size()) << c.what;
        EXPECT_EQ(log.firstKept() + kept.size(), n) << c.what;
        if (c.fullWindow) {
            EXPECT_GE(kept.size(), eng::GameLog::kKeptLines) << c.what;
        }
        // Both sequences end with the latest line, so they are matched from the end: with 200
        // written and 150 kept, kept[0] is written[50].
        const size_t skip = written.size() - kept.size();
        size_t keptBytes = 0;
        for (size_t i = 0; i < kept.size(); ++i) {
            const std::string& w = written[skip + i];
            const std::string_view expected(w.data(), std::min(w.size(), eng::GameLog::kLongestKept));
            ASSERT_EQ(kept[i], expected) << c.what << ", kept line " << i;
            keptBytes += kept[i].size();
        }
        EXPECT_LE(keptBytes, eng::GameLog::kKeptBytes) << c.what;
    }
}

TEST(GameLog, WritingALineAllocatesNothing) {
    std::vector<std::string> lines;
    // The texts are built before counting starts, so their own allocations stay out of the count.
    // Six windows' worth makes the log drop old lines while it is being counted.
    for (int i = 0; i < 6 * static_cast<int>(eng::GameLog::kKeptLines); ++i)
        lines.push_back("Detection " + std::string(static_cast<size_t>(i % 97), '.') + std::to_string(i));
    eng::GameLog log;
    uint64_t streamed = 0;
    log.setSink([&](std::string_view) { ++streamed; });
    // The window's storage is allocated on the first write, so that write is made before the
    // counter exists.
    log.write("the first line makes the window's storage");
    tbtest::AllocationCounter counter;
    for (const std::string& line : lines) log.write(line);
    // Stopped before the checks, so that what the test framework allocates is not counted.
    counter.disarm();
    EXPECT_EQ(counter.count(), 0u);
    // One more than `lines` holds, for the line written before counting.
    EXPECT_EQ(streamed, lines.size() + 1);
}

TEST(GameLog, WarningsKeepABoundedWindow) {
    eng::GameLog log;
    uint64_t seen = 0;
    log.setWarningSink([&](const std::string&) { ++seen; });
    // Three times kKeptLines is past the upper bound of two, so older warnings must have been
    // dropped by the end, while the sink has seen them all.
    for (size_t i = 0; i < 3 * eng::GameLog::kKeptLines; ++i) log.warn("w" + std::to_string(i));
    EXPECT_EQ(seen, 3 * eng::GameLog::kKeptLines);
    EXPECT_LE(log.warnings().size(), 2 * eng::GameLog::kKeptLines);
    EXPECT_EQ(log.warnings().back(), "w" + std::to_string(3 * eng::GameLog::kKeptLines - 1));
}

}  // namespace
