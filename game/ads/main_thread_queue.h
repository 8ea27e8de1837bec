// Hands work from any thread to the main thread: network event handlers post, the
// ad manager runs what was posted at its next frame tick. post() may be called from
// any thread at any time; runPending() and clear() only on the main thread.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace game::ads {

class MainThreadQueue {
public:
    void post(std::function<void()> work);
    // Runs everything posted so far, in the order posted. Work posted while it runs
    // waits for the next call. Returns how many ran.
    int runPending();
    void clear();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace game::ads
