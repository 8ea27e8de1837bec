// Work posted from several threads at once all runs on the thread that drains the
// queue, each poster's work in the order it was posted.
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/main_thread_queue.h"

namespace {

TEST(MainThreadQueue, RunsWorkFromOtherThreadsOnTheDrainingThreadInPostingOrder) {
    game::ads::MainThreadQueue queue;
    constexpr int kThreads = 4, kPerThread = 500;
    std::vector<std::vector<int>> seen(kThreads);
    bool offMain = false;
    const auto mainId = std::this_thread::get_id();
    std::vector<std::thread> posters;
    // The task and the poster both copy t, and the task copies i as well, because the posting loop
    // has moved on by the time the work runs. seen and offMain have no lock, so they rely on the
    // queue running its work on the draining thread alone.
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                queue.post([&, t, i, mainId] {
                    if (std::this_thread::get_id() != mainId) offMain = true;
                    seen[static_cast<size_t>(t)].push_back(i);
                });
        });
    // Draining ends on the count, 4 x 500 = 2000 runs, so the joins come after the last item has
    // run and the final runPending must find nothing.
    int ran = 0;
    while (ran < kThreads * kPerThread) ran += queue.runPending();  // drains while they post
    for (auto& p : posters) p.join();
    EXPECT_EQ(queue.runPending(), 0);
    EXPECT_FALSE(offMain);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(s[static_cast<size_t>(i)], i);
    }
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextDrainAndClearDropsIt) {
    game::ads::MainThreadQueue queue;
    int runs = 0;
    queue.post([&] {
        ++runs;
        // The nested post is held back, so the first drain returns 1 and runs stays at 1 until
        // clear drops it.
        queue.post([&] { ++runs; });
    });
    EXPECT_EQ(queue.runPending(), 1);
    EXPECT_EQ(runs, 1);
    queue.clear();
    EXPECT_EQ(queue.runPending(), 0);
    EXPECT_EQ(runs, 1);
}

}  // namespace
