// The video network as the game sees it: video ads by placement, with an optional
// result callback. Calls on the main thread; the result callback may arrive on any
// thread.
#pragma once

#include <functional>
#include <string>

namespace game::ads {

enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;  // may be empty
};

inline constexpr const char* kDefaultPlacement = "video";
inline constexpr const char* kRewardedPlacement = "rewardedVideo";

class VideoNetwork {
public:
    virtual ~VideoNetwork() = default;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    // An empty placement is the default placement.
    virtual bool isReady(const std::string& placement = "") const = 0;
    virtual void show(const std::string& placement = "", ShowOptions options = {}) = 0;
};

}  // namespace game::ads
