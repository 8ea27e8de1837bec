/*
 * Runs each placement through a loop of load, show and reload. initialize() starts the first
 * loads, show() presents a loaded ad, and its closing handler reports the result and starts the
 * next load. Results go through backend.deliver().
 */
#include "game/ads/local_video_network.h"

namespace game::ads {

namespace {

std::string placementOf(const std::string& placement) {
    return placement.empty() ? kDefaultPlacement : placement;
}

}  // namespace

void LocalVideoNetwork::initialize(const std::string& gameId, bool testMode) {
    backend_.record("video.initialize " + gameId + (testMode ? " test" : " live"));
    if (initialized()) return;  // the network starts once per run
    for (const char* name : {kDefaultPlacement, kRewardedPlacement}) {
        auto ad = backend_.makeAd(AdKind::Video);
        backend_.startLoad(*ad);
        // A filled placements_ is also what initialized() tests, so these entries block a second
        // start.
        placements_[name] = std::move(ad);
    }
}

bool LocalVideoNetwork::isReady(const std::string& placement) const {
    auto it = placements_.find(placementOf(placement));
    return it != placements_.end() && it->second->loaded;
}

void LocalVideoNetwork::show(const std::string& placement, ShowOptions options) {
    const std::string name = placementOf(placement);
    backend_.record("video.show " + name);
    auto result = options.resultCallback;
    auto report = [this, result](ShowResult r) {
        if (result) backend_.deliver({[result, r] { result(r); }});
    };
    if (!isReady(name)) {
        report(ShowResult::Failed);
        return;
    }
    const double needed = backend_.settings().videoSeconds;
    std::shared_ptr<LocalAd> ad = placements_[name];
    LocalAdBackend& backend = backend_;
    auto closed = [&backend, ad, result, needed](double seconds) {
        // With 5 seconds needed, 4.9999999995 counts as finished thanks to the tolerance, and 4.99
        // as skipped.
        const ShowResult r = seconds + 1e-9 >= needed ? ShowResult::Finished : ShowResult::Skipped;
        if (result) backend.deliver({[result, r] { result(r); }});
        backend.startLoad(*ad);  // the next video of this placement
    };
    if (!backend_.present({AdKind::Video, name}, closed)) {
        report(ShowResult::Failed);
        return;
    }
    // Cleared only after the screen was accepted; a refused show keeps the video ready.
    ad->loaded = false;
}

}  // namespace game::ads
