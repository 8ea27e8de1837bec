// Our local video network: the default placement and the rewarded placement, each
// ready once the LocalAdBackend filled it after initialize(), and again after each
// show. A shown video is the game's own ad screen; closing it before the settings'
// videoSeconds counts as skipped, later as finished. Showing a placement that is not
// ready reports a failed show.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/ads/local_ad_backend.h"
#include "game/ads/video_network.h"

namespace game::ads {

class LocalVideoNetwork : public VideoNetwork {
public:
    explicit LocalVideoNetwork(LocalAdBackend& backend) : backend_(backend) {}

    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady(const std::string& placement = "") const override;
    void show(const std::string& placement = "", ShowOptions options = {}) override;

    bool initialized() const { return !placements_.empty(); }

private:
    LocalAdBackend& backend_;
    std::map<std::string, std::shared_ptr<LocalAd>> placements_;
};

}  // namespace game::ads
