/*
 * Collects work under a mutex and runs it in batches on the thread that calls runPending().
 */
#include "game/ads/main_thread_queue.h"

namespace game::ads {

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(work));
}

int MainThreadQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Emptying the list here releases the lock before the work runs, so work may itself call
        // post().
        batch.swap(pending_);
    }
    for (auto& work : batch) work();
    return static_cast<int>(batch.size());
}

void MainThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.clear();
}

}  // namespace game::ads
