/*
 * Turns banner network calls into records, loads and ad screens of the LocalAdBackend. Each ad
 * object holds a LocalAd made by the backend: load() starts it, and its onResult later passes the
 * answer to the handlers set in events. Interstitials and the rewarded video show only when
 * loaded, while a banner just switches a visibility flag shared with the network. Handlers go
 * through backend.deliver() rather than being called here. The backend is held by reference and
 * must outlive the network and its ads.
 */
#include "game/ads/local_banner_network.h"

#include <array>

namespace game::ads {

namespace {

constexpr const char* kNoFill = "No fill";

// Both tables are in enum order, because a name's index is the numeric value of its enumerator:
// "center" sits at index 6 and stands for value 6. A new enumerator needs its name at the matching
// index.
constexpr std::array<const char*, 2> kSizeNames = {"smart", "banner"};
constexpr std::array<const char*, 7> kPositionNames = {"top",         "bottom",       "top-left", "top-right",
                                                       "bottom-left", "bottom-right", "center"};

// Matches the whole text, case included, and casts the index found to E: "bottom" in the position
// table gives value 1. Without a match, out keeps what it held, so callers must test the result
// before reading it.
template <size_t N, class E>
bool parseName(const std::array<const char*, N>& names, const std::string& text, E& out) {
    for (size_t i = 0; i < N; ++i) {
        if (text == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

// Delivers a load's answer to the handlers set on the ad.
template <class Events>
void deliverResult(LocalAdBackend& backend, const Events& events, bool filled) {
    if (filled) {
        backend.deliver({events.loaded});
    } else if (events.failedToLoad) {
        // Copied, because the lambda may run after the ad is gone. The handler is tested before
        // wrapping, since the wrapper is never empty itself and calling an empty std::function
        // throws.
        auto failed = events.failedToLoad;
        backend.deliver({[failed] { failed(kNoFill); }});
    }
}

class LocalBanner : public BannerView {
public:
    LocalBanner(LocalAdBackend& backend, std::shared_ptr<bool> visible)
        : backend_(backend), ad_(backend.makeAd(AdKind::Banner)), visible_(std::move(visible)) {
        // events is read when the answer comes, so handlers set after load() still count. The
        // lambda captures this, so it relies on the banner staying at its address.
        ad_->onResult = [this](bool filled) { deliverResult(backend_, events, filled); };
    }
    ~LocalBanner() override { destroy(); }
    void load(const AdRequest& request) override {
        if (!ad_->alive) return;
        backend_.record("banner.load " + request.describe());
        backend_.startLoad(*ad_);
    }
    void show() override { setVisible(true, "banner.show"); }
    void hide() override { setVisible(false, "banner.hide"); }
    void destroy() override {
        // Makes a repeated destroy() do nothing, so an explicit call followed by the destructor
        // records banner.destroy once.
        if (!ad_->alive) return;
        backend_.record("banner.destroy");
        ad_->alive = false;
        *visible_ = false;
    }

private:
    void setVisible(bool on, const char* call) {
        if (!ad_->alive) return;
        backend_.record(call);
        *visible_ = on;
    }
    LocalAdBackend& backend_;
    std::shared_ptr<LocalAd> ad_;
    std::shared_ptr<bool> visible_;
};

class LocalInterstitial : public InterstitialAd {
public:
    explicit LocalInterstitial(LocalAdBackend& backend)
        : backend_(backend), ad_(backend.makeAd(AdKind::Interstitial)) {
        ad_->onResult = [this](bool filled) { deliverResult(backend_, events, filled); };
    }
    ~LocalInterstitial() override { destroy(); }
    void load(const AdRequest& request) override {
        if (!ad_->alive) return;
        backend_.record("interstitial.load " + request.describe());
        backend_.startLoad(*ad_);
    }
    bool isLoaded() const override { return ad_->alive && ad_->loaded; }
    void show() override {
        if (!isLoaded()) return;
        backend_.record("interstitial.show");
        // The handlers as they are now: the ad may be destroyed while it is up.
        const AdEvents shownEvents = events;
        // A local reference lets the closing handler work without capturing this.
        LocalAdBackend& backend = backend_;
        if (!backend_.present({AdKind::Interstitial, ""},
                              [&backend, shownEvents](double) { backend.deliver({shownEvents.closed}); }))
            return;
        // Cleared only after the screen was accepted: a refused show leaves the ad loaded for
        // another try.
        ad_->loaded = false;
        backend_.deliver({shownEvents.opening});
    }
    void destroy() override {
        if (!ad_->alive) return;
        backend_.record("interstitial.destroy");
        ad_->alive = false;
    }

private:
    LocalAdBackend& backend_;
    std::shared_ptr<LocalAd> ad_;
};

class LocalRewardedVideo : public RewardBasedVideoAd {
public:
    explicit LocalRewardedVideo(LocalAdBackend& backend)
        : backend_(backend), ad_(backend.makeAd(AdKind::Rewarded)) {
        ad_->onResult = [this](bool filled) { deliverResult(backend_, events, filled); };
    }
    void load(const AdRequest& request, const std::string& unitId) override {
        backend_.record("rewarded.load " + unitId + " " + request.describe());
        backend_.startLoad(*ad_);
    }
    bool isLoaded() const override { return ad_->loaded; }
    void show() override {
        if (!isLoaded()) return;
        backend_.record("rewarded.show");
        // Handlers, reward and needed seconds are fixed here, so changing them while the video is
        // up does not alter this showing.
        const RewardedEvents shown = events;
        LocalAdBackend& backend = backend_;
        const Reward reward{backend.settings().rewardAmount, backend.settings().rewardType};
        const double needed = backend.settings().videoSeconds;
        auto closed = [&backend, shown, reward, needed](double seconds) {
            std::function<void()> rewarded;
            // The 1e-9 absorbs rounding in the time watched: with 5 needed, 4.9999999995 earns the
            // reward and 4.99 does not. If unearned, rewarded stays empty and is still handed
            // over, ahead of closed.
            if (seconds + 1e-9 >= needed && shown.rewarded) {
                auto handler = shown.rewarded;
                rewarded = [handler, reward] { handler(reward); };
            }
            backend.deliver({rewarded, shown.closed});
        };
        if (!backend_.present({AdKind::Rewarded, ""}, closed)) return;
        ad_->loaded = false;
        backend_.deliver({shown.opening, shown.started});
    }

private:
    LocalAdBackend& backend_;
    std::shared_ptr<LocalAd> ad_;
};

}  // namespace

const char* adSizeName(AdSize size) { return kSizeNames[static_cast<size_t>(size)]; }
const char* adPositionName(AdPosition pos) { return kPositionNames[static_cast<size_t>(pos)]; }
bool parseAdSize(const std::string& text, AdSize& out) { return parseName(kSizeNames, text, out); }
bool parseAdPosition(const std::string& text, AdPosition& out) {
    return parseName(kPositionNames, text, out);
}

LocalBannerNetwork::LocalBannerNetwork(LocalAdBackend& backend)
    : backend_(backend), rewarded_(std::make_unique<LocalRewardedVideo>(backend)) {}

LocalBannerNetwork::~LocalBannerNetwork() = default;

void LocalBannerNetwork::initialize(const std::string& appId) {
    backend_.record("banner.initialize " + appId);
}

std::unique_ptr<BannerView> LocalBannerNetwork::createBanner(const std::string& unitId, AdSize size,
                                                             AdPosition position) {
    backend_.record("banner.create " + unitId + " " + adSizeName(size) + " " + adPositionName(position));
    return std::make_unique<LocalBanner>(backend_, bannerVisible_);
}

std::unique_ptr<InterstitialAd> LocalBannerNetwork::createInterstitial(const std::string& unitId) {
    backend_.record("interstitial.create " + unitId);
    // unitId goes into the record only; the ad itself does not know it.
    return std::make_unique<LocalInterstitial>(backend_);
}

RewardBasedVideoAd& LocalBannerNetwork::rewardBasedVideo() { return *rewarded_; }

bool LocalBannerNetwork::bannerVisible() const { return *bannerVisible_; }

}  // namespace game::ads
